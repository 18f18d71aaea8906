// Representations of a file or URL named by a path. The file is opened again at every header
// read and frame decode, so what is decoded is what the disk holds then; a path the disk does
// not serve is fetched once as a URL, and the fetched bytes are kept for the
// representation's life, also when the fetch failed.
#include <cstdlib>
#include <cstring>
#include <new>

#include "controls/image/image_rep_cache.h"
#include "foundation/values/owned.h"
#include "objects/object/handle.h"
#include "objects/object/object.h"
#include "objects/system/facade.h"
#include "objects/utilities/utilities.h"
#include "script/exec_context.h"
#include "script/secure_mode_mask.h"
#include "script/value_helpers.h"

namespace
{

class RyReferencedImageRep final : public RyLoaderImageRep
{
  public:
    RyReferencedImageRep(RyStringRef path, RyStringRef key)
        : m_path(RyValueRetain(path)), m_key(RyValueRetain(key))
    {
    }
    ~RyReferencedImageRep() override { std::free(m_fetched); }
    uint32_t GetType() override { return kRyImageRepTypeReferenced; }
    RyStringRef GetSearchKey() override { return m_key; }

  protected:
    bool OpenStream(RyIOHandle *&r_stream) override
    {
        if (RySecureModeCanAccessDisk())
            if (RyIOHandle *file = RySystemOpenFile(m_path, kRySystemOpenRead, false, false, 0))
            {
                r_stream = file;
                return true;
            }
        if (!m_url_tried)
        {
            m_url_tried = true;
            Fetch();
        }
        return m_fetched != nullptr &&
               RyIOHandleCreateWithData(m_fetched, m_fetched_length, r_stream);
    }

  private:
    void Fetch()
    {
        RyObject *stack = RyObjectHandle::Get(RyDefaultStack);
        RyExecContext context(stack);
        RyValueRef value = nullptr;
        RyGetUrlContents(context, m_path, value);
        RyOwned<RyValue> contents(value);
        if (context.HasError() || value == nullptr || RyValueIsEmpty(value)) return;
        RyOwned<RyData> data;
        if (!context.ConvertToData(value, data.out())) return;
        uint32_t length = RyDataGetLength(data);
        auto *copy = static_cast<uint8_t *>(std::malloc(size_t{length} + 1));
        if (copy == nullptr) return;
        if (length != 0) std::memcpy(copy, RyDataGetBytePtr(data), length);
        m_fetched = copy;
        m_fetched_length = length;
    }

    RyOwned<RyString> m_path;
    RyOwned<RyString> m_key;
    bool m_url_tried = false;
    uint8_t *m_fetched = nullptr;
    uint32_t m_fetched_length = 0;
};

} // namespace

bool RyImageRepCreateReferenced(RyStringRef path, RyStringRef key, RyImageRep *&r_rep)
{
    auto *rep = new (std::nothrow) RyReferencedImageRep(path, key);
    if (rep == nullptr) return false;
    RyImageRepCacheAdd(rep);
    r_rep = rep->Retain();
    return true;
}

bool RyImageRepGetReferenced(RyStringRef name, RyImageRep *&r_rep)
{
    RyCachedImageRep *found = nullptr;
    if (RyImageRepCacheFind(name, found))
    {
        r_rep = found->Retain();
        return true;
    }
    return RyImageRepCreateReferenced(name, name, r_rep);
}

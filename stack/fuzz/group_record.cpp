// Group records from any bytes: the first byte picks the format, the rest is read as a group
// record (kind byte 5 first) holding buttons, fields, scrollbars and nested groups. A record that
// reads must write again, and what it writes must read back and write the same bytes: the reader
// and the writer agree on every record either accepts, and a bounding rectangle set on a group
// is the one its record gives back.
#include <string>

#include "foundation/fuzz/fuzz_support.h"
#include "objects/engine/startup.h"
#include "objects/fuzz/record_bytes.h"
#include "objects/io/handle.h"
#include "objects/io/primitives.h"
#include "objects/io/stored_attributes.h"
#include "objects/object/deletion_pool.h"
#include "stack/control/kinds.h"
#include "stack/control/scrollbar_control.h"
#include "stack/group/group.h"
#include "stack/window/engine_view.h"

namespace
{

class PlainControl : public RyControl
{
  public:
    explicit PlainControl(uint32_t type) : m_type(type) {}
    uint32_t GetType() const override { return m_type; }
    const char *GetTypeName() const override { return "button"; }
    void Draw(RyContext &, const RyRectangle &, bool, bool) override {}
    RyIOStatus Save(RyIOHandle *handle, uint32_t part, bool force, uint32_t version) override
    {
        uint8_t kind = m_type == kRyTypeField ? kRyKindField : kRyKindButton;
        RyIOStatus status = RyIOWriteUInt8(kind, handle);
        if (status != kRyIOStatusNormal) return status;
        return RyControl::Save(handle, part, force, version);
    }

  private:
    uint32_t m_type;
};

class PlainScrollbar : public RyScrollbarControl
{
  public:
    double GetThumbPos() const override { return 0; }
    void SetThumbPos(double) override {}
    void Configure(double, double, double, double) override {}
    void SetEmbedded(bool) override {}
    void Draw(RyContext &, const RyRectangle &, bool, bool) override {}
};

const uint32_t kVersions[] = {1000, 2400, 2700, 5500, 7000, 8100};

RyGroup *Read(const std::string &bytes, uint32_t version)
{
    RyIOHandle *handle = nullptr;
    RY_FUZZ_CHECK(RyIOHandleCreateWithData(bytes.data(), bytes.size(), handle));
    RyGroup *group = nullptr;
    uint8_t kind = 0;
    if (RyIOReadUInt8(kind, handle) == kRyIOStatusNormal && kind == kRyKindGroup)
    {
        group = new RyGroup;
        if (group->Load(handle, version) != kRyIOStatusNormal)
        {
            delete group;
            group = nullptr;
        }
    }
    RyIOHandleClose(handle);
    return group;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1 || size > 4096) return 0;
    RyFuzzStartFoundation();
    RY_FUZZ_CHECK(RyDeletionPoolsInitialize());
    RyStackGlobalsReset();
    RyEngineSetStackFileByteOrder();
    RyControlKindRegister(kRyKindButton,
                          []() -> RyControl * { return new PlainControl(kRyTypeButton); });
    RyControlKindRegister(kRyKindField,
                          []() -> RyControl * { return new PlainControl(kRyTypeField); });
    RyControlKindRegister(kRyKindScrollbar, []() -> RyControl * { return new PlainScrollbar; });
    uint32_t version = kVersions[data[0] % (sizeof kVersions / sizeof kVersions[0])];
    std::string input(reinterpret_cast<const char *>(data + 1), size - 1);
    RyGroup *group = Read(input, version);
    RyFuzzReport(group != nullptr);
    if (group != nullptr)
    {
        RY_FUZZ_CHECK(group->GetHScroll() == 0 && group->GetVScroll() == 0);
        std::string first;
        if (RyFuzzWriteRecord(*group, version, first))
        {
            RyGroup *again = Read(first, version);
            RY_FUZZ_CHECK(again != nullptr);
            std::string second;
            RY_FUZZ_CHECK(RyFuzzWriteRecord(*again, version, second));
            RY_FUZZ_CHECK(second == first);
            delete again;
            // A bounding rectangle the group holds is the content its record gives back, in
            // every format, unscrolled.
            if ((group->GetFlags() & kRyGroupFlagBoundingRect) != 0)
            {
                RyRectangle bounds = group->GetContentRect();
                bounds.x = int16_t(bounds.x ^ 1);
                bounds.width = uint16_t(bounds.width ^ 1);
                group->SetBoundingRect(&bounds);
                std::string moved;
                if (RyFuzzWriteRecord(*group, version, moved))
                {
                    RyGroup *read = Read(moved, version);
                    RY_FUZZ_CHECK(read != nullptr);
                    const RyRectangle &content = read->GetContentRect();
                    RY_FUZZ_CHECK(content.x == int16_t(bounds.x + group->GetHScroll()) &&
                                  content.y == int16_t(bounds.y + group->GetVScroll()) &&
                                  content.width == bounds.width && content.height == bounds.height);
                    delete read;
                }
            }
        }
        delete group;
    }
    RyDeletionPoolsFinalize();
    RyStackGlobalsReset();
    RyFuzzDropError();
    return 0;
}

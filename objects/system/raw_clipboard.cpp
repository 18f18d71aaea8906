// The board's item and its representations. Another program's bytes are fetched when first read
// and kept, so a reader who asks twice costs the other program one answer.
#include "objects/system/raw_clipboard.h"

#include <cstring>
#include <string_view>

#include "foundation/collections/data.h"
#include "foundation/strings/string_encoding.h"
#include "foundation/strings/strings.h"
#include "foundation/values/error.h"
#include "foundation/values/owned.h"

RyRawClipboardItem::~RyRawClipboardItem()
{
    for (Representation &representation : m_representations)
        RyValueRelease(representation.data);
}

const char *RyRawClipboardItem::CopyTypeString(uint32_t index) const
{
    return index < m_representations.size() ? m_representations[index].type.c_str() : nullptr;
}

bool RyRawClipboardItem::FindRepresentation(const char *type, uint32_t &r_index) const
{
    // Measured once: most type strings differ in length, which settles them without a compare.
    std::string_view wanted(type);
    for (uint32_t i = 0; i < m_representations.size(); i++)
        if (m_representations[i].type == wanted)
        {
            r_index = i;
            return true;
        }
    return false;
}

bool RyRawClipboardItem::CopyData(uint32_t index, RyDataRef &r_data)
{
    if (index >= m_representations.size()) return false;
    Representation &representation = m_representations[index];
    if (representation.data == nullptr && m_external && !representation.failed)
    {
        RyDataRef fetched = nullptr;
        if (m_board.FetchExternalData(representation.type, fetched))
            representation.data = fetched;
        else
        {
            RyErrorReset();
            representation.failed = true;
        }
    }
    if (representation.data == nullptr) return false;
    r_data = representation.data;
    return true;
}

bool RyRawClipboardItem::AddRepresentation(const char *type, RyDataRef data)
{
    if (m_external || type == nullptr || data == nullptr) return false;
    m_board.SetDirty();
    RyValueRetain(data);
    uint32_t index = 0;
    if (FindRepresentation(type, index))
    {
        RyValueRelease(m_representations[index].data);
        m_representations[index].data = data;
        return true;
    }
    m_representations.push_back({type, data, false});
    return true;
}

void RyRawClipboardItem::AddExternalType(std::string type)
{
    uint32_t index = 0;
    if (!FindRepresentation(type.c_str(), index)) m_representations.push_back({std::move(type)});
}

RyRawClipboard::~RyRawClipboard() = default;

void RyRawClipboard::Clear()
{
    m_item.reset();
    m_external = false;
    m_dirty = true;
}

RyRawClipboardItem *RyRawClipboard::CreateNewItem()
{
    if (m_item != nullptr) return nullptr;
    m_new_item = std::make_unique<RyRawClipboardItem>(*this, false);
    return m_new_item.get();
}

bool RyRawClipboard::AddItem(RyRawClipboardItem *item)
{
    if (item == nullptr || item != m_new_item.get() || m_item != nullptr) return false;
    m_item = std::move(m_new_item);
    m_external = false;
    m_dirty = true;
    return true;
}

bool RyRawClipboard::FetchExternalData(const std::string &, RyDataRef &)
{
    return false;
}

void RyRawClipboard::TakeExternalItem(std::vector<std::string> types)
{
    m_item = std::make_unique<RyRawClipboardItem>(*this, true);
    for (std::string &type : types)
        m_item->AddExternalType(std::move(type));
    m_external = true;
}

namespace
{

bool DataOfString(const std::string &bytes, RyDataRef &r_data)
{
    return RyDataCreateWithBytes(bytes.data(), uint32_t(bytes.size()), r_data);
}

} // namespace

bool RyRawClipboard::EncodeFileListForTransfer(RyStringRef paths, RyDataRef &r_data) const
{
    RyOwned<RyData> utf8;
    if (!RyStringEncode(paths, kRyStringEncodingUTF8, false, utf8.out())) return false;
    std::string_view text(reinterpret_cast<const char *>(RyDataGetBytePtr(utf8)),
                          RyDataGetLength(utf8));
    return DataOfString(RyClipboardEncodeFileList(text), r_data);
}

bool RyRawClipboard::DecodeTransferredFileList(RyDataRef data, RyStringRef &r_paths) const
{
    std::string_view list(reinterpret_cast<const char *>(RyDataGetBytePtr(data)),
                          RyDataGetLength(data));
    std::string paths = RyClipboardDecodeFileList(list);
    return RyStringCreateWithBytes(paths.data(), uint32_t(paths.size()), kRyStringEncodingUTF8,
                                   false, r_paths);
}

bool RyRawClipboard::EncodeBMPForTransfer(RyDataRef bmp, RyDataRef &r_data) const
{
    r_data = RyValueRetain(bmp);
    return true;
}

bool RyRawClipboard::DecodeTransferredBMP(RyDataRef data, RyDataRef &r_bmp) const
{
    r_bmp = RyValueRetain(data);
    return true;
}

// A board over an X selection. The engine's item is offered while the engine owns the
// selection: each target is served from the item at the moment a client asks, so what a client
// reads is what the board holds. When another client owns it, the pull lists that client's
// targets in its order and each one's bytes are fetched when first read.
#include "objects/system/clipboard_x11.h"

#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "foundation/collections/data.h"
#include "foundation/values/error.h"
#include "foundation/values/owned.h"
#include "objects/system/clipboard.h"
#include "platform/host/host_x11.h"
#include "platform/host/host_x11_selection.h"

namespace
{

class X11Clipboard final : public RyRawClipboard
{
  public:
    explicit X11Clipboard(const char *selection) : m_selection(selection) {}
    ~X11Clipboard() override { HostX11SelectionDisown(m_selection.c_str()); }

    bool IsOwned() override
    {
        if (IsExternalData()) return false;
        return GetItemCount() == 0 ? !HostX11SelectionHasForeignOwner(m_selection.c_str())
                                   : HostX11SelectionIsOwned(m_selection.c_str());
    }

    bool PushUpdates() override
    {
        ClearDirty();
        RyRawClipboardItem *item = GetItemAtIndex(0);
        // No item gives the selection up; another program's item is that program's to offer.
        if (item == nullptr)
        {
            HostX11SelectionDisown(m_selection.c_str());
            return true;
        }
        if (item->IsExternal()) return true;
        std::vector<std::string> targets;
        for (uint32_t i = 0; i < item->GetRepresentationCount(); i++)
            targets.emplace_back(item->CopyTypeString(i));
        // Many programs read PNG alone: a GIF or JPEG is offered as PNG too.
        uint32_t index = 0;
        const char *png = GetKnownTypeString(kRyClipboardTypePNG);
        if (RyClipboardImages.to_png != nullptr && !item->FindRepresentation(png, index) &&
            ConvertibleImage(*item, index))
            targets.emplace_back(png);
        return HostX11SelectionOwn(m_selection.c_str(), targets,
                                   [this](const std::string &target, std::vector<uint8_t> &r_bytes)
                                   { return Provide(target, r_bytes); });
    }

    bool PullUpdates() override
    {
        if (GetItemCount() != 0 && !IsExternalData() &&
            HostX11SelectionIsOwned(m_selection.c_str()))
            return true;
        if (!HostX11SelectionHasForeignOwner(m_selection.c_str()))
        {
            // Nobody holds the selection: an empty board, the engine's to fill.
            if (IsExternalData() || GetItemCount() != 0) ClearItem();
            return true;
        }
        std::vector<std::string> targets;
        // An owner that does not answer leaves an empty board of its own.
        if (!HostX11SelectionTargets(m_selection.c_str(), targets)) targets.clear();
        TakeExternalItem(std::move(targets));
        return true;
    }

    bool FlushData() override
    {
        if (m_selection != "CLIPBOARD" || GetItemCount() == 0 || IsExternalData()) return true;
        return HostX11SelectionSave(m_selection.c_str());
    }

  protected:
    bool FetchExternalData(const std::string &type, RyDataRef &r_data) override
    {
        std::vector<uint8_t> bytes;
        if (!HostX11SelectionFetch(m_selection.c_str(), type.c_str(), bytes)) return false;
        return RyDataCreateWithBytes(bytes.data(), uint32_t(bytes.size()), r_data);
    }

  private:
    void ClearItem()
    {
        Clear();
        ClearDirty();
    }

    // The representation a PNG is made from: the JPEG, else the GIF.
    bool ConvertibleImage(RyRawClipboardItem &item, uint32_t &r_index) const
    {
        return item.FindRepresentation(GetKnownTypeString(kRyClipboardTypeJPEG), r_index) ||
               item.FindRepresentation(GetKnownTypeString(kRyClipboardTypeGIF), r_index);
    }

    bool Provide(const std::string &target, std::vector<uint8_t> &r_bytes)
    {
        RyRawClipboardItem *item = GetItemAtIndex(0);
        uint32_t index = 0;
        RyDataRef data = nullptr;
        if (item == nullptr || item->IsExternal()) return false;
        RyOwned<RyData> converted;
        if (!item->FindRepresentation(target.c_str(), index))
        {
            // The PNG offered beside a GIF or JPEG is made when it is asked for.
            if (target != GetKnownTypeString(kRyClipboardTypePNG) ||
                RyClipboardImages.to_png == nullptr || !ConvertibleImage(*item, index) ||
                !item->CopyData(index, data) || !RyClipboardImages.to_png(data, converted.out()))
            {
                RyErrorReset();
                return false;
            }
            data = converted;
        }
        else if (!item->CopyData(index, data))
            return false;
        const uint8_t *bytes = RyDataGetBytePtr(data);
        r_bytes.assign(bytes, bytes + RyDataGetLength(data));
        return true;
    }

    std::string m_selection;
};

} // namespace

std::unique_ptr<RyRawClipboard> RyX11ClipboardCreate(const char *selection)
{
    if (!HostX11IsOpen()) return nullptr;
    return std::unique_ptr<RyRawClipboard>(new (std::nothrow) X11Clipboard(selection));
}

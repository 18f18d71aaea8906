// Drags out of the engine on the X11 screen: the drag board's item offered to other programs in
// its types, read from the board at the moment a target asks, and the engine's own windows
// answering through the dispatch root as they answer other programs' drags.
#include <algorithm>
#include <string>
#include <vector>

#include "controls/image/bitmap.h"
#include "controls/image/image.h"
#include "controls/image/image_rep.h"
#include "foundation/collections/data.h"
#include "foundation/values/error.h"
#include "objects/object/type_codes.h"
#include "objects/system/clipboard.h"
#include "platform/host/host_messages.h"
#include "platform/host/host_x11.h"
#include "platform/linux/window_proc.h"
#include "platform/linux/windows_screen.h"

namespace
{

void *Handle(uint64_t window)
{
    return reinterpret_cast<void *>(uintptr_t(window));
}

bool Provide(const std::string &type, std::vector<uint8_t> &r_bytes)
{
    RyRawClipboardItem *item = RyDragBoard != nullptr ? RyDragBoard->GetItem() : nullptr;
    uint32_t index = 0;
    RyDataRef data = nullptr;
    if (item == nullptr || !item->FindRepresentation(type.c_str(), index) ||
        !item->CopyData(index, data))
        return false;
    const uint8_t *bytes = RyDataGetBytePtr(data);
    r_bytes.assign(bytes, bytes + RyDataGetLength(data));
    return true;
}

// The image's first frame as the drag shows it; nothing when it has no pixels.
void TakeImage(RyObject *object, RyPoint offset, HostX11DragSource &r_drag)
{
    if (object == nullptr || object->GetType() != kRyTypeImage) return;
    RyImageRep *rep = static_cast<RyImage *>(object)->GetRep();
    RyBitmap *frame = nullptr;
    if (rep == nullptr || !RyImageRepLockBitmapFrame(rep, 0, 1.0f, frame))
    {
        RyErrorReset();
        return;
    }
    r_drag.image.resize(size_t(frame->width) * frame->height);
    for (uint32_t y = 0; y < frame->height; y++)
    {
        const uint32_t *row = RyBitmapRow(frame, y);
        std::copy(row, row + frame->width, r_drag.image.begin() + ptrdiff_t(y) * frame->width);
    }
    r_drag.image_width = frame->width;
    r_drag.image_height = frame->height;
    r_drag.image_x = offset.x;
    r_drag.image_y = offset.y;
    RyImageRepUnlockBitmapFrame(rep, 0, frame);
}

} // namespace

uint32_t RyWindowsScreen::DoDragDrop(uint32_t allowed, RyObject *image, RyPoint offset)
{
    RyRawClipboardItem *item = RyDragBoard != nullptr ? RyDragBoard->GetItem() : nullptr;
    if (!m_display_open || item == nullptr) return 0;
    HostX11DragSource drag;
    for (uint32_t i = 0; i < item->GetRepresentationCount(); i++)
        drag.types.emplace_back(item->CopyTypeString(i));
    drag.provide = Provide;
    drag.allowed = allowed;
    TakeImage(image, offset, drag);
    auto own = [this](uint32_t message)
    {
        return [this, message](uint64_t window, int32_t x, int32_t y, uint64_t modifiers)
        { return RyWindowOwnDrag(*this, Handle(window), message, modifiers, x, y); };
    };
    drag.enter = [this](uint64_t window)
    { (void)RyWindowOwnDrag(*this, Handle(window), kHostMessageDragEnter, 0, 0, 0); };
    drag.move = own(kHostMessageDragOver);
    drag.leave = [this](uint64_t window)
    { (void)RyWindowOwnDrag(*this, Handle(window), kHostMessageDragLeave, 0, 0, 0); };
    drag.drop = own(kHostMessageDrop);
    // The drag starts in the window the press went to: the one holding the pointer.
    uint64_t source = HostX11GrabWindow();
    if (source == 0) source = HostX11PointerWindow();
    if (source == 0) source = uint64_t(reinterpret_cast<uintptr_t>(m_hidden_window));
    uint32_t action = HostX11RunDrag(source, drag);
    // The drag's grab ended the press's.
    ForgetPointerGrab();
    return action;
}

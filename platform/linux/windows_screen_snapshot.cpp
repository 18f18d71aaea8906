// Screen snapshots: what a person sees, read from the root window, of a rectangle, a window's
// client area or a part of it, or an area the user drags out; scaled to the size asked.
#include <algorithm>

#include "controls/image/bitmap.h"
#include "controls/image/bitmap_scale.h"
#include "graphics/image_limits.h"
#include "platform/host/host_x11.h"
#include "platform/linux/windows_screen.h"

namespace
{

// Settles one device-pixel area from the request, clips it to the union of the displays, reports
// it back through r_rect, then reads and if need be scales the pixels. The area comes from the
// user's drag, from the rectangle as given, or from a window's client area found by id or by the
// point under an empty rectangle. Arithmetic is in 64-bit Area values, narrowed only after
// clipping. A null result means no picture, and a bitmap returned is the caller's to destroy.
constexpr int16_t kAskTheUser = -32768;

struct Area
{
    // Wide enough that x + width cannot overflow for the 16-bit and 32-bit values put in here.
    int64_t x = 0, y = 0, width = 0, height = 0;
    bool Empty() const { return width <= 0 || height <= 0; }
};

Area Intersect(const Area &a, const Area &b)
{
    // Areas that do not meet come out with zero size, not a negative one: spans 0 to 100 and 150
    // to 200 give 100 - 150, raised to 0.
    int64_t left = std::max(a.x, b.x), top = std::max(a.y, b.y);
    int64_t right = std::min(a.x + a.width, b.x + b.width);
    int64_t bottom = std::min(a.y + a.height, b.y + b.height);
    return {left, top, std::max<int64_t>(0, right - left), std::max<int64_t>(0, bottom - top)};
}

bool ClientArea(uint64_t window, Area &r_area)
{
    int32_t x = 0, y = 0;
    uint32_t width = 0, height = 0;
    if (!HostX11GetWindowRect(window, x, y, width, height)) return false;
    r_area = {x, y, width, height};
    return true;
}

} // namespace

RyBitmap *RyWindowsScreen::Snapshot(RyRectangle &r_rect, uint32_t window, const RyPoint *size)
{
    if (!m_display_open) return nullptr;
    (void)FlushPaintMessages();
    // The paints just flushed must have reached the server before the root window is read.
    HostX11Sync();
    // The virtual screen: every display's viewport, in screen pixels.
    Area screen_area;
    bool any = false;
    for (const RyDisplayInfo &display : GetDisplays(false))
    {
        RyRectangle viewport = LogicalToScreenRect(display.viewport);
        Area next = {viewport.x, viewport.y, viewport.width, viewport.height};
        if (!any)
            screen_area = next;
        else
        {
            // The far edges are worked out before x and y move, since they need the old origin: 0
            // to 1920 joined with -1280 to 0 gives x -1280 and width 3200.
            int64_t right = std::max(screen_area.x + screen_area.width, next.x + next.width);
            int64_t bottom = std::max(screen_area.y + screen_area.height, next.y + next.height);
            screen_area.x = std::min(screen_area.x, next.x);
            screen_area.y = std::min(screen_area.y, next.y);
            screen_area.width = right - screen_area.x;
            screen_area.height = bottom - screen_area.y;
        }
        any = true;
    }
    Area area;
    RyRectangle rect = r_rect;
    if (window == 0 && rect.x == kAskTheUser)
    {
        int32_t x = 0, y = 0;
        uint32_t width = 0, height = 0;
        if (!HostX11SelectScreenArea(x, y, width, height)) return nullptr;
        area = {x, y, width, height};
    }
    else
    {
        // With a window named, the marker means its origin instead of a drag; the width and height
        // given still count.
        if (window != 0 && rect.x == kAskTheUser) rect.x = rect.y = 0;
        RyRectangle device = LogicalToScreenRect(rect);
        Area asked = {device.x, device.y, device.width, device.height};
        uint64_t target = window;
        if (target == 0 && asked.Empty())
        {
            // No window and no size: the point alone picks the window to take.
            target = HostX11TopWindowAt(device.x, device.y);
            if (target == 0) return nullptr;
        }
        if (target == 0)
            area = asked;
        else
        {
            Area client;
            if (!ClientArea(target, client)) return nullptr;
            // A part is relative to the client area's corner: client at (100, 50) and asked (10,
            // 20) start at (110, 70).
            area = asked.Empty()
                       ? client
                       : Area{client.x + asked.x, client.y + asked.y, asked.width, asked.height};
        }
    }
    if (any) area = Intersect(area, screen_area);
    // The rectangle taken, in logical coordinates, even when it holds no pixels.
    r_rect = ScreenToLogicalRect({int16_t(std::clamp<int64_t>(area.x, -32767, 32767)),
                                  int16_t(std::clamp<int64_t>(area.y, -32767, 32767)),
                                  uint16_t(std::clamp<int64_t>(area.width, 0, 65535)),
                                  uint16_t(std::clamp<int64_t>(area.height, 0, 65535))});
    if (area.Empty()) return nullptr;
    // Without a size the picture has the logical one, so it is scaled wherever logical and device
    // pixels differ.
    int64_t width = size != nullptr ? size->x : r_rect.width;
    int64_t height = size != nullptr ? size->y : r_rect.height;
    // A size no bitmap can have gives none.
    if (width <= 0 || height <= 0 || width > kRyImageMaxSide || height > kRyImageMaxSide ||
        uint64_t(width) * uint64_t(height) * 4 > kRyImageMaxBytes)
        return nullptr;
    // The screen's words go straight into the bitmap's rows.
    RyBitmap *taken = nullptr;
    if (!RyBitmapCreate(uint32_t(area.width), uint32_t(area.height), taken)) return nullptr;
    if (!HostX11ReadScreen(int32_t(area.x), int32_t(area.y), uint32_t(area.width),
                           uint32_t(area.height), reinterpret_cast<uint32_t *>(taken->pixels),
                           taken->stride))
    {
        RyBitmapDestroy(taken);
        return nullptr;
    }
    if (width == area.width && height == area.height) return taken;
    RyBitmap *scaled = nullptr;
    bool made =
        RyBitmapScale(taken, uint32_t(width), uint32_t(height), kRyImageResizeQualityGood, scaled);
    // The unscaled picture goes whether or not scaling worked.
    RyBitmapDestroy(taken);
    return made ? scaled : nullptr;
}

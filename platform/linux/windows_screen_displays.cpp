// Displays, pixel scale and DPI on an X server: the DPI is the resource database's Xft.dpi (96
// without it), the displays RandR's monitors with the primary first, each working area the
// monitor less what the desktop's _NET_WORKAREA leaves out. Without a server the base's single
// display of the headless screen stays.
#include <algorithm>
#include <cmath>

#include "foundation/values/error.h"
#include "foundation/values/owned.h"
#include "objects/object/handle.h"
#include "objects/object/object.h"
#include "platform/host/host_x11.h"
#include "platform/linux/windows_screen.h"
#include "platform/linux/x11_resources.h"
#include "stack/card/card.h"
#include "stack/core/engine_lists.h"
#include "stack/core/stack.h"

namespace
{

// The DPI that counts as scale 1: 144 gives 1.5 and 192 gives 2.
constexpr uint32_t kDefaultDpi = 96;
// Enough for the resource text of a desktop and the work areas of many desktops.
constexpr uint32_t kResourceUnits = 65536;
constexpr uint32_t kWorkAreaUnits = 4096;
// A titled window keeps its title bar this far below the top of its bounds.
constexpr int32_t kTitleClearance = 16;
// From this mode up, ConstrainWindowRect keeps a window within the display nearest to it instead
// of the general window bounds.
constexpr uint32_t kModalMode = 5;

int16_t ClampPosition(double value)
{
    // Limited before the cast, because converting a double outside the target's range is
    // undefined: 40000 becomes 32767.
    return int16_t(value < -32768.0 ? -32768 : value > 32767.0 ? 32767 : value);
}

uint16_t ClampSize(double value)
{
    // A negative size becomes 0 and 70000 becomes 65535.
    return uint16_t(value < 0.0 ? 0 : value > 65535.0 ? 65535 : value);
}

RyRectangle Intersect(const RyRectangle &a, const RyRectangle &b)
{
    // Edges are worked out in 32 bits, since x plus width can pass the 16-bit range. A 1920 by
    // 1080 area at 0,0 and a 400 by 300 one at 1800,1000 share 120 by 80 at 1800,1000. Areas that
    // only touch give a zero size.
    int32_t left = std::max<int32_t>(a.x, b.x), top = std::max<int32_t>(a.y, b.y);
    int32_t right = std::min<int32_t>(a.x + a.width, b.x + b.width);
    int32_t bottom = std::min<int32_t>(a.y + a.height, b.y + b.height);
    if (right <= left || bottom <= top) return {int16_t(left), int16_t(top), 0, 0};
    return {int16_t(left), int16_t(top), uint16_t(right - left), uint16_t(bottom - top)};
}

bool SameDisplay(const RyDisplayInfo &a, const RyDisplayInfo &b)
{
    auto same = [](const RyRectangle &l, const RyRectangle &r)
    { return l.x == r.x && l.y == r.y && l.width == r.width && l.height == r.height; };
    // The scale is compared too, so a new DPI counts as a change of display.
    return a.index == b.index && same(a.viewport, b.viewport) &&
           same(a.working_area, b.working_area) && a.pixel_scale == b.pixel_scale;
}

// The current desktop's work area, in device pixels; false when the desktop sets none.
bool ReadWorkArea(RyRectangle &r_area)
{
    HostX11Property current, areas;
    uint32_t desktop = 0;
    // Xlib hands over 32-bit properties as C longs, which are 8 bytes on 64-bit systems; hence
    // sizeof(long). The value is copied out because the byte buffer promises no alignment for a
    // long. Without the property, desktop 0 is assumed.
    if (HostX11GetProperty(0, "_NET_CURRENT_DESKTOP", 1, current) && current.format == 32 &&
        current.count == 1 && current.data.size() >= sizeof(long))
    {
        long value = 0;
        std::copy_n(current.data.data(), sizeof value, reinterpret_cast<uint8_t *>(&value));
        desktop = uint32_t(value);
    }
    if (!HostX11GetProperty(0, "_NET_WORKAREA", kWorkAreaUnits, areas)) return false;
    // If the current desktop has no usable entry, the first desktop's is tried.
    return RyX11WorkArea(areas.data.data(), areas.data.size(), areas.format, sizeof(long), desktop,
                         r_area) ||
           RyX11WorkArea(areas.data.data(), areas.data.size(), areas.format, sizeof(long), 0,
                         r_area);
}

} // namespace

void RyWindowsScreen::ReadSystemDpi()
{
    // Set first, so that each early return and a text without a usable DPI leave the default in
    // force.
    m_dpi = kDefaultDpi;
    HostX11Property resources;
    if (!m_display_open || !HostX11GetProperty(0, "RESOURCE_MANAGER", kResourceUnits, resources) ||
        resources.format != 8)
        return;
    std::string_view text(reinterpret_cast<const char *>(resources.data.data()),
                          resources.data.size());
    uint32_t dpi = 0;
    if (RyX11ResourceDpi(text, dpi)) m_dpi = dpi;
}

float RyWindowsScreen::GetPixelScale() const
{
    return RyUsePixelScaling && m_display_open ? float(m_dpi) / float(kDefaultDpi) : 1.0f;
}

void RyWindowsScreen::SetupPixelScaling()
{
    // The base runs first, so the server's scale replaces whatever it set.
    RyScreenContext::SetupPixelScaling();
    if (m_display_open && RyUsePixelScaling) RyPixelScale = GetPixelScale();
}

RyPoint RyWindowsScreen::LogicalToScreenPoint(RyPoint point)
{
    float scale = GetPixelScale();
    // Points are cut towards zero, while rectangles round down: at 1.5 a point's -3 becomes -4, a
    // rectangle's -5.
    return {ClampPosition(std::trunc(point.x * scale)), ClampPosition(std::trunc(point.y * scale))};
}

RyPoint RyWindowsScreen::ScreenToLogicalPoint(RyPoint point)
{
    float scale = GetPixelScale();
    return {ClampPosition(std::trunc(point.x / scale)), ClampPosition(std::trunc(point.y / scale))};
}

RyRectangle RyWindowsScreen::LogicalToScreenRect(RyRectangle rect)
{
    double scale = GetPixelScale();
    // Rounding down here and up in ScreenToLogicalRect lets a size survive the trip: at 1.5 a
    // width of 101 becomes 151, and 151 / 1.5 = 100.67 comes back as 101.
    return {ClampPosition(std::floor(rect.x * scale)), ClampPosition(std::floor(rect.y * scale)),
            ClampSize(std::floor(rect.width * scale)), ClampSize(std::floor(rect.height * scale))};
}

RyRectangle RyWindowsScreen::ScreenToLogicalRect(RyRectangle rect)
{
    double scale = GetPixelScale();
    return {ClampPosition(std::ceil(rect.x / scale)), ClampPosition(std::ceil(rect.y / scale)),
            ClampSize(std::ceil(rect.width / scale)), ClampSize(std::ceil(rect.height / scale))};
}

std::vector<RyDisplayInfo> RyWindowsScreen::EnumerateDisplays()
{
    std::vector<HostX11Monitor> monitors = HostX11ListMonitors();
    // X allows no primary monitor: the first listed then stands first.
    size_t primary = 0;
    for (size_t i = 0; i < monitors.size(); i++)
        if (monitors[i].primary)
        {
            primary = i;
            break;
        }
    RyRectangle work = {0, 0, 0, 0};
    bool has_work = ReadWorkArea(work);
    // The desktop gives device pixels, so the area is converted before it is cut against the
    // logical viewports.
    RyRectangle logical_work = has_work ? ScreenToLogicalRect(work) : RyRectangle{0, 0, 0, 0};
    // Taken from the DPI directly, so a display reports 1.5 at 144 DPI even when pixel scaling is
    // off and GetPixelScale returns 1.
    float scale = float(m_dpi) / float(kDefaultDpi);
    std::vector<RyDisplayInfo> displays;
    uint32_t next = 1;
    for (size_t i = 0; i < monitors.size(); i++)
    {
        const HostX11Monitor &monitor = monitors[i];
        RyRectangle viewport =
            ScreenToLogicalRect({ClampPosition(monitor.x), ClampPosition(monitor.y),
                                 ClampSize(monitor.width), ClampSize(monitor.height)});
        RyRectangle area = viewport;
        // With the taskbar hidden, each display's working area is its whole viewport.
        if (has_work && !m_taskbar_hidden)
        {
            area = Intersect(viewport, logical_work);
            // A work area that leaves the monitor nothing is no work area for it.
            if (area.width == 0 || area.height == 0) area = viewport;
        }
        // The primary takes 0 and the others count up from 1 in the server's order: if the second
        // of three is primary, they get 1, 0 and 2.
        displays.push_back({i == primary ? 0 : next++, viewport, area, scale});
    }
    // Puts the primary at the front, which BackdropRect and HandleDisplayChange rely on.
    std::stable_sort(displays.begin(), displays.end(),
                     [](const RyDisplayInfo &a, const RyDisplayInfo &b)
                     { return a.index < b.index; });
    return displays;
}

const std::vector<RyDisplayInfo> &RyWindowsScreen::GetDisplays(bool effective)
{
    // An empty list is read again on each call. A refill replaces the elements, so pointers and
    // references into the list hold only until the next refill, refresh or clear.
    if (!m_displays_filled || m_displays_effective != effective || m_displays.empty())
    {
        m_displays = EnumerateDisplays();
        m_displays_filled = true;
        m_displays_effective = effective;
    }
    return m_displays;
}

uint32_t RyWindowsScreen::RefreshDisplays(bool &r_changed)
{
    std::vector<RyDisplayInfo> fresh = EnumerateDisplays();
    // The sizes are compared first because std::equal reads as many elements of the old list as
    // the fresh one has. After ClearDisplays any monitor found counts as a change.
    r_changed = fresh.size() != m_displays.size() ||
                !std::equal(fresh.begin(), fresh.end(), m_displays.begin(), SameDisplay);
    m_displays.swap(fresh);
    m_displays_filled = true;
    return uint32_t(m_displays.size());
}

void RyWindowsScreen::ClearDisplays()
{
    m_displays.clear();
    m_displays_filled = false;
}

float RyWindowsScreen::GetMaxPixelScale()
{
    float largest = 0;
    for (const RyDisplayInfo &display : GetDisplays(false))
        largest = std::max(largest, display.pixel_scale);
    // With no displays the answer is 1, so callers can divide by it.
    return largest > 0 ? largest : 1.0f;
}

const RyDisplayInfo *RyWindowsScreen::GetNearestDisplay(const RyRectangle &rect)
{
    const std::vector<RyDisplayInfo> &displays = GetDisplays(false);
    const RyDisplayInfo *best_overlap = nullptr, *nearest = nullptr;
    int64_t largest_area = 0, smallest_distance = 0;
    for (const RyDisplayInfo &display : displays)
    {
        const RyRectangle &area = display.working_area;
        RyRectangle common = Intersect(area, rect);
        int64_t overlap = int64_t(common.width) * common.height;
        // Distance between the centres, left squared because it is only compared; 64 bits keep the
        // squares from overflowing.
        int64_t dx = int64_t(area.x + area.width / 2) - (rect.x + rect.width / 2);
        int64_t dy = int64_t(area.y + area.height / 2) - (rect.y + rect.height / 2);
        int64_t distance = dx * dx + dy * dy;
        // Only a larger overlap replaces the best, so equal overlaps go to the earlier display,
        // and no overlap at all leaves the choice to distance.
        if (overlap > largest_area) best_overlap = &display, largest_area = overlap;
        if (nearest == nullptr || distance < smallest_distance)
            nearest = &display, smallest_distance = distance;
    }
    // Null only when there are no displays.
    return best_overlap != nullptr ? best_overlap : nearest;
}

bool RyWindowsScreen::ListDisplays(bool effective, RyDisplayInfo *&r_displays, uint32_t &r_count)
{
    if (!m_display_open) return RyScreenContext::ListDisplays(effective, r_displays, r_count);
    // The caller gets a pointer into the screen's own list: it must not free it, nor keep it past
    // the next refill.
    std::vector<RyDisplayInfo> &displays =
        const_cast<std::vector<RyDisplayInfo> &>(GetDisplays(effective));
    if (displays.empty()) return false;
    r_displays = displays.data();
    r_count = uint32_t(displays.size());
    return true;
}

void RyWindowsScreen::ConstrainWindowRect(RyRectangle &x_rect, bool titled, uint32_t mode)
{
    if (!m_display_open) return;
    // Also the fallback for a modal window when there is no display.
    RyRectangle bounds = m_window_bounds;
    if (mode >= kModalMode)
        if (const RyDisplayInfo *display = GetNearestDisplay(x_rect))
            bounds = display->working_area;
    int32_t right = bounds.x + bounds.width, bottom = bounds.y + bounds.height;
    // Only the position changes, never the size. A window too wide for the bounds keeps its left
    // edge inside: in 0 to 1920, a width of 2000 at x = 100 would move to -80 and is held at 0.
    if (x_rect.x < bounds.x)
        x_rect.x = bounds.x;
    else if (x_rect.x + x_rect.width > right)
        x_rect.x = int16_t(std::max<int32_t>(bounds.x, right - x_rect.width));
    int32_t top = bounds.y + (titled ? kTitleClearance : 0);
    // The top wins over the bottom in the same way, keeping a title bar within reach. In bounds
    // 1080 high, a window 300 high at y = 900 moves up to 780.
    if (x_rect.y < top)
        x_rect.y = int16_t(top);
    else if (x_rect.y + x_rect.height > bottom)
        x_rect.y = int16_t(std::max<int32_t>(top, bottom - x_rect.height));
}

void RyWindowsScreen::HideTaskbar()
{
    // Set before the refresh, because EnumerateDisplays reads the flag to choose the working
    // areas.
    m_taskbar_hidden = true;
    bool changed = false;
    if (m_display_open) (void)RefreshDisplays(changed);
}

void RyWindowsScreen::ShowTaskbar(uint32_t, double)
{
    // As in HideTaskbar, the flag goes first so that the refresh cuts the working areas again.
    // Both arguments are ignored.
    m_taskbar_hidden = false;
    bool changed = false;
    if (m_display_open) (void)RefreshDisplays(changed);
}

void RyWindowsScreen::HandleDisplayChange()
{
    if (!m_display_open) return;
    // The DPI must be read before the scale and the displays, as both are derived from it.
    ReadSystemDpi();
    if (RyUsePixelScaling) RyPixelScale = GetPixelScale();
    bool changed = false;
    (void)RefreshDisplays(changed);
    // An empty list leaves the earlier window bounds in place.
    if (!m_displays.empty()) m_window_bounds = m_displays.front().working_area;
    // Done even when the displays compare equal; the backdrop and the message below wait for a
    // real change.
    if (RyOpenStacks != nullptr) RyOpenStacks->RecomputeFonts();
    if (!changed) return;
    // The backdrop follows the first display's working area.
    if (m_backdrop_window != 0 && (m_backdrop_requests[0] || m_backdrop_requests[1]))
    {
        // Uses the list just refreshed. The repaint follows the resize because PaintBackdrop fills
        // the size the window has at that moment.
        RyRectangle rect = BackdropRect();
        HostX11MoveResizeWindow(m_backdrop_window, rect.x, rect.y, rect.width, rect.height);
        PaintBackdrop();
    }
    auto *stack = static_cast<RyStack *>(RyObjectHandle::Get(RyDefaultStack));
    RyCard *card = stack != nullptr ? stack->GetCurrentCard() : nullptr;
    // Owned here, so the name is released on every way out. A failed post is cleared below and
    // does not undo the display change.
    RyOwned<RyName> message(RyNAME("desktopChanged"));
    if (card != nullptr && message != nullptr &&
        !PostMessageNow(card->GetHandle(), message, nullptr))
        RyErrorReset();
}

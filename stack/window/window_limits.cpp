// The sizes a stack's window may take: its size limits scaled to the display it is on, with the
// frame, and a maximised window kept to the working area.
#include <algorithm>

#include "stack/core/stack.h"
#include "stack/window/window_styles.h"

namespace
{

struct Box
{
    int32_t left, top, right, bottom;
};

Box BoxOf(const RyRectangle &rect)
{
    return {rect.x, rect.y, rect.x + rect.width, rect.y + rect.height};
}

bool SameBox(const Box &a, const Box &b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

} // namespace

void RyStack::GetMinMaxInfo(const RyWindowLimitsPlace &place, RyMinMaxInfo &r_info) const
{
    uint16_t limits[4] = {0, 0, 0, 0};
    GetSizeLimits(limits);
    auto scaled = [&](uint16_t size, int32_t frame)
    { return int32_t(double(size) * place.scale + frame); };
    r_info = {};
    r_info.min_track_width = scaled(limits[0], place.frame_width);
    r_info.min_track_height = scaled(limits[1], place.frame_height);
    r_info.max_track_width = scaled(limits[2], place.frame_width);
    r_info.max_track_height = scaled(limits[3], place.frame_height);
    if (GetMode() >= kRyStackModeModal || GetMode() == kRyStackModeClosed) return;
    // Maximised on the main display the window keeps to its working area; elsewhere to its own
    // display's, with half the frame outside on each side where the two differ.
    Box display = BoxOf(place.work), primary = BoxOf(place.primary_work), work = display;
    if (primary.left >= display.left && primary.left < display.right &&
        primary.top >= display.top && primary.top < display.bottom)
        work = {std::max(primary.left, display.left), std::max(primary.top, display.top),
                std::min(primary.right, display.right), std::min(primary.bottom, display.bottom)};
    if (!SameBox(work, display))
    {
        work.left -= place.frame_width / 2;
        work.top -= place.frame_width / 2;
        work.right += place.frame_width / 2;
        work.bottom += place.frame_width / 2;
    }
    r_info.max_width = std::min(r_info.max_track_width, work.right - work.left);
    r_info.max_height = std::min(r_info.max_track_height, work.bottom - work.top);
    r_info.max_x = work.left - place.viewport.x;
    r_info.max_y = work.top - place.viewport.y;
}

// Tool tips in the look: GTK's tip background under the engine's lines, and the tip's window
// cut to that background's outline where no compositing manager blends its transparent corners
// with what lies behind.
#include <cstdint>
#include <vector>

#include "platform/host/host_x11.h"
#include "platform/linux/gtk_theme.h"

bool RyGtkTheme::DrawToolTipBackground(RyGContext *context, const RyRectangle &rect)
{
    RyWidgetInfo tip = {kRyWidgetToolTip, 0, 0, 0, kRyWidgetDataNone, nullptr, nullptr};
    return Started() && DrawWidgetInRect(context, tip, rect);
}

bool RyGtkTheme::ShapeToolTipWindow(const RyPlatformWindow *window, const RyRectangle &rect)
{
    if (window == nullptr || window->kind != 0 || window->handle == nullptr || rect.width == 0 ||
        rect.height == 0 || !Started())
        return false;
    auto id = uint64_t(reinterpret_cast<uintptr_t>(window->handle));
    if (HostX11CompositingManagerRuns())
    {
        // The manager blends the transparent corners; a shape an earlier tip left would cut
        // this one.
        HostX11SetShape(id, {}, true);
        return false;
    }
    // The window is as many pixels as the tip is points at the screen's scale: the background
    // is rendered at that size, so the outline follows the pixels the window shows.
    int32_t x = 0, y = 0;
    uint32_t width = 0, height = 0;
    if (!HostX11GetWindowRect(id, x, y, width, height) || width == 0 || height == 0) return false;
    std::vector<uint32_t> pixels;
    if (!RenderElement(kRyWidgetToolTip, 0, int32_t(width), int32_t(height), pixels)) return false;
    HostX11SetShape(id, HostX11OpaqueRuns(pixels.data(), width, height), false);
    return true;
}

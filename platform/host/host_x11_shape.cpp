// Window shapes through the shape extension: the bounding region of a window, set from
// rectangles or from the alpha of its pixels, and read back; and whether a compositing manager
// blends windows with what lies behind them, which makes shapes of alpha unneeded.
#include <X11/Xlib.h>
#include <X11/extensions/shape.h>

#include <string>

#include "platform/host/host_x11.h"
#include "platform/host/host_x11_internal.h"

void HostX11SetShape(uint64_t window, const std::vector<HostX11Rectangle> &rectangles, bool clear)
{
    Display *display = g_host_x11.display;
    if (display == nullptr || window == 0) return;
    int event = 0, error = 0;
    if (!g_x11.XShapeQueryExtension(display, &event, &error)) return;
    if (clear && rectangles.empty())
    {
        g_x11.XShapeCombineMask(display, Window(window), ShapeBounding, 0, 0, None, ShapeSet);
        g_x11.XFlush(display);
        return;
    }
    std::vector<XRectangle> items;
    items.reserve(rectangles.size());
    for (const HostX11Rectangle &r : rectangles)
        items.push_back({r.x, r.y, r.width, r.height});
    // No rectangle at all is an empty shape: nothing of the window shows.
    g_x11.XShapeCombineRectangles(display, Window(window), ShapeBounding, 0, 0, items.data(),
                                  int(items.size()), ShapeSet, Unsorted);
    g_x11.XFlush(display);
}

std::vector<HostX11Rectangle> HostX11GetShape(uint64_t window)
{
    std::vector<HostX11Rectangle> rectangles;
    Display *display = g_host_x11.display;
    if (display == nullptr || window == 0) return rectangles;
    int count = 0, ordering = 0;
    XRectangle *items =
        g_x11.XShapeGetRectangles(display, Window(window), ShapeBounding, &count, &ordering);
    for (int i = 0; items != nullptr && i < count; i++)
        rectangles.push_back({items[i].x, items[i].y, items[i].width, items[i].height});
    if (items != nullptr) g_x11.XFree(items);
    return rectangles;
}

bool HostX11CompositingManagerRuns(void)
{
    Display *display = g_host_x11.display;
    if (display == nullptr) return false;
    std::string name = "_NET_WM_CM_S" + std::to_string(DefaultScreen(display));
    return g_x11.XGetSelectionOwner(display, HostX11Atom(name.c_str())) != None;
}

std::vector<HostX11Rectangle> HostX11OpaqueRuns(const uint32_t *pixels, uint32_t width,
                                                uint32_t height)
{
    std::vector<HostX11Rectangle> runs;
    // The protocol's coordinates are 16 bits wide.
    if (pixels == nullptr || width > 32767 || height > 32767) return runs;
    for (uint32_t y = 0; y < height; y++)
    {
        const uint32_t *row = pixels + size_t(y) * width;
        uint32_t x = 0;
        while (x < width)
        {
            while (x < width && (row[x] >> 24) < 128)
                x++;
            uint32_t start = x;
            while (x < width && (row[x] >> 24) >= 128)
                x++;
            if (x > start) runs.push_back({int16_t(start), int16_t(y), uint16_t(x - start), 1});
        }
    }
    return runs;
}

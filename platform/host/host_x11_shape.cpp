// Window shapes through the shape extension: the bounding region of a window, set from
// rectangles and read back.
#include <X11/Xlib.h>
#include <X11/extensions/shape.h>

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

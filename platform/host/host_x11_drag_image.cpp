// The image that follows the pointer during a drag out of the engine: a window of its own above
// everything, which the pointer passes through, so that the window under the image is the one
// the drag is over. Its pixels are its background, which the server paints again by itself
// whenever something uncovers it. Where a compositing manager blends windows with what lies
// behind them the window has 32-bit pixels with alpha; elsewhere alpha would only show as black,
// so the window takes the default visual and is cut to the pixels at least half opaque.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/shape.h>

#include <string>
#include <vector>

#include "platform/host/host_x11_internal.h"

namespace
{

// Past this an image is not shown: the protocol's coordinates are 16 bits wide.
constexpr uint32_t kMaxSide = 32767;

bool HasRgbLayout(const Visual *visual)
{
    return visual->c_class == TrueColor && visual->red_mask == 0xff0000 &&
           visual->green_mask == 0x00ff00 && visual->blue_mask == 0x0000ff;
}

// The colour a pixel has alone, its alpha taken out, for a window that cannot blend it.
uint32_t Unpremultiplied(uint32_t pixel)
{
    uint32_t alpha = pixel >> 24;
    if (alpha == 0 || alpha == 255) return pixel & 0xFFFFFF;
    auto channel = [&](uint32_t shift)
    {
        uint32_t value = (((pixel >> shift) & 0xFF) * 255 + alpha / 2) / alpha;
        return (value > 255 ? 255 : value) << shift;
    };
    return channel(16) | channel(8) | channel(0);
}

// A pixmap of the depth holding the image.
Pixmap ImagePixmap(Display *display, const HostX11DragSource &drag, bool alpha)
{
    int depth = alpha ? 32 : DefaultDepth(display, DefaultScreen(display));
    Visual *visual =
        alpha ? g_host_x11.alpha_visual : DefaultVisual(display, DefaultScreen(display));
    std::vector<uint32_t> words = drag.image;
    if (!alpha)
        for (uint32_t &word : words)
            word = Unpremultiplied(word);
    XImage image{};
    image.width = int(drag.image_width);
    image.height = int(drag.image_height);
    image.format = ZPixmap;
    image.data = reinterpret_cast<char *>(words.data());
    // The words are the machine's own; the image says which order that is.
    image.byte_order = __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__ ? LSBFirst : MSBFirst;
    image.bitmap_unit = 32;
    image.bitmap_bit_order = image.byte_order;
    image.bitmap_pad = 32;
    image.depth = depth;
    image.bytes_per_line = int(drag.image_width * 4);
    image.bits_per_pixel = 32;
    image.red_mask = visual->red_mask;
    image.green_mask = visual->green_mask;
    image.blue_mask = visual->blue_mask;
    if (g_x11.XInitImage(&image) == 0) return 0;
    Pixmap pixmap = g_x11.XCreatePixmap(display, DefaultRootWindow(display), drag.image_width,
                                        drag.image_height, unsigned(depth));
    GC gc = g_x11.XCreateGC(display, pixmap, 0, nullptr);
    g_x11.XPutImage(display, pixmap, gc, &image, 0, 0, 0, 0, drag.image_width, drag.image_height);
    g_x11.XFreeGC(display, gc);
    return pixmap;
}

} // namespace

Window HostX11DragImageCreate(const HostX11DragSource &drag)
{
    Display *display = g_host_x11.display;
    int event = 0, error = 0;
    // Without shapes the pointer could not pass through the window: no image then.
    if (display == nullptr || drag.image_width == 0 || drag.image_height == 0 ||
        drag.image_width > kMaxSide || drag.image_height > kMaxSide ||
        drag.image.size() != size_t(drag.image_width) * drag.image_height ||
        !g_x11.XShapeQueryExtension(display, &event, &error))
        return 0;
    bool alpha = HostX11CompositingManagerRuns() && HostX11FindAlphaVisual() &&
                 HasRgbLayout(g_host_x11.alpha_visual);
    if (!alpha && !HasRgbLayout(DefaultVisual(display, DefaultScreen(display)))) return 0;
    Pixmap pixmap = ImagePixmap(display, drag, alpha);
    if (pixmap == 0) return 0;
    XSetWindowAttributes attributes = {};
    attributes.override_redirect = True;
    attributes.save_under = True;
    attributes.background_pixmap = pixmap;
    attributes.border_pixel = 0;
    unsigned long mask = CWOverrideRedirect | CWSaveUnder | CWBackPixmap | CWBorderPixel;
    if (alpha)
    {
        attributes.colormap = g_host_x11.alpha_colormap;
        mask |= CWColormap;
    }
    Window window =
        g_x11.XCreateWindow(display, DefaultRootWindow(display), 0, 0, drag.image_width,
                            drag.image_height, 0, alpha ? 32 : CopyFromParent, InputOutput,
                            alpha ? g_host_x11.alpha_visual : nullptr, mask, &attributes);
    g_x11.XFreePixmap(display, pixmap);
    if (window == 0) return 0;
    Atom type = HostX11Atom("_NET_WM_WINDOW_TYPE_DND");
    g_x11.XChangeProperty(display, window, HostX11Atom("_NET_WM_WINDOW_TYPE"), XA_ATOM, 32,
                          PropModeReplace, reinterpret_cast<unsigned char *>(&type), 1);
    // No input shape at all: the pointer, and the search for the window under it, pass through.
    g_x11.XShapeCombineRectangles(display, window, ShapeInput, 0, 0, nullptr, 0, ShapeSet,
                                  Unsorted);
    if (!alpha)
    {
        std::vector<XRectangle> runs;
        for (const HostX11Rectangle &r :
             HostX11OpaqueRuns(drag.image.data(), drag.image_width, drag.image_height))
            runs.push_back({r.x, r.y, r.width, r.height});
        g_x11.XShapeCombineRectangles(display, window, ShapeBounding, 0, 0, runs.data(),
                                      int(runs.size()), ShapeSet, YXBanded);
    }
    return window;
}

void HostX11DragImageMove(Window window, const HostX11DragSource &drag, int x, int y)
{
    Display *display = g_host_x11.display;
    if (display == nullptr || window == 0) return;
    g_x11.XMoveResizeWindow(display, window, x - drag.image_x, y - drag.image_y, drag.image_width,
                            drag.image_height);
    g_x11.XMapRaised(display, window);
}

// Reading the screen's pixels: the root window's image, which holds every mapped window as it
// shows, and the window under a point.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <unistd.h>

#include <cstring>
#include <vector>

#include "platform/host/host_x11_internal.h"

namespace
{

// The client a window manager's frame holds: the descendant carrying WM_STATE, searched
// breadth first a few levels down; the frame itself when none does.
Window ClientOf(Display *display, Window frame)
{
    Atom state = HostX11Atom("WM_STATE");
    std::vector<Window> level = {frame};
    for (int depth = 0; depth < 4 && !level.empty(); depth++)
    {
        std::vector<Window> next;
        for (Window window : level)
        {
            Atom type = None;
            int format = 0;
            unsigned long count = 0, after = 0;
            unsigned char *data = nullptr;
            if (g_x11.XGetWindowProperty(display, window, state, 0, 0, False, AnyPropertyType,
                                         &type, &format, &count, &after, &data) == Success)
            {
                if (data != nullptr) g_x11.XFree(data);
                if (type != None) return window;
            }
            Window root = 0, parent = 0, *children = nullptr;
            unsigned int child_count = 0;
            if (g_x11.XQueryTree(display, window, &root, &parent, &children, &child_count))
            {
                next.insert(next.end(), children, children + child_count);
                if (children != nullptr) g_x11.XFree(children);
            }
        }
        level.swap(next);
    }
    return frame;
}

} // namespace

bool HostX11ReadScreen(int32_t x, int32_t y, uint32_t width, uint32_t height, uint32_t *r_pixels,
                       size_t stride)
{
    Display *display = g_host_x11.display;
    if (display == nullptr || width == 0 || height == 0 || width > 32767 || height > 32767)
        return false;
    int screen = DefaultScreen(display);
    int64_t right = int64_t(x) + width, bottom = int64_t(y) + height;
    if (x < 0 || y < 0 || right > DisplayWidth(display, screen) ||
        bottom > DisplayHeight(display, screen))
        return false;
    if (r_pixels == nullptr || stride < size_t(width) * 4) return false;
    XImage *image = g_x11.XGetImage(display, DefaultRootWindow(display), x, y, width, height,
                                    AllPlanes, ZPixmap);
    if (image == nullptr) return false;
    HostX11ImageToOpaqueWords(image, width, height, r_pixels, stride);
    XDestroyImage(image);
    return true;
}

void HostX11ImageToOpaqueWords(XImage *image, uint32_t width, uint32_t height, uint32_t *r_pixels,
                               size_t stride)
{
    bool plain = image->bits_per_pixel == 32 && image->red_mask == 0xFF0000 &&
                 image->green_mask == 0xFF00 && image->blue_mask == 0xFF &&
                 image->byte_order == LSBFirst;
    for (uint32_t row = 0; row < height; row++)
    {
        auto *out = reinterpret_cast<uint32_t *>(reinterpret_cast<uint8_t *>(r_pixels) +
                                                 size_t(row) * stride);
        if (plain)
        {
            // One pass: the words as they are, made opaque.
            const auto *in = reinterpret_cast<const uint32_t *>(
                image->data + size_t(row) * size_t(image->bytes_per_line));
            for (uint32_t column = 0; column < width; column++)
                out[column] = in[column] | 0xFF000000u;
            continue;
        }
        for (uint32_t column = 0; column < width; column++)
        {
            unsigned long pixel = XGetPixel(image, int(column), int(row));
            auto channel = [&](unsigned long mask)
            {
                if (mask == 0) return 0u;
                int shift = __builtin_ctzl(mask);
                unsigned long top = mask >> shift;
                return uint32_t(((pixel & mask) >> shift) * 255 / top);
            };
            out[column] = 0xFF000000u | channel(image->red_mask) << 16 |
                          channel(image->green_mask) << 8 | channel(image->blue_mask);
        }
    }
}

uint64_t HostX11TopWindowAt(int32_t x, int32_t y)
{
    Display *display = g_host_x11.display;
    if (display == nullptr) return 0;
    Window root = DefaultRootWindow(display), child = 0;
    int inner_x = 0, inner_y = 0;
    if (!g_x11.XTranslateCoordinates(display, root, root, x, y, &inner_x, &inner_y, &child) ||
        child == 0)
        return 0;
    return uint64_t(ClientOf(display, child));
}

namespace
{

struct Band
{
    Display *display;
    Window root;
    GC gc;
    bool drawn = false;
    int x = 0, y = 0;
    unsigned int width = 0, height = 0;

    void Toggle()
    {
        g_x11.XDrawRectangle(display, root, gc, x, y, width, height);
        drawn = !drawn;
    }
    void Erase()
    {
        if (drawn) Toggle();
    }
    void Span(int ax, int ay, int bx, int by)
    {
        x = ax < bx ? ax : bx;
        y = ay < by ? ay : by;
        width = unsigned(ax < bx ? bx - ax : ax - bx);
        height = unsigned(ay < by ? by - ay : ay - by);
    }
};

constexpr int kClickDistance = 4;

// Another client may hold the pointer or the keyboard for a moment (a press still held, a menu
// closing): the grab is asked for again, for up to a second, before the selection gives up.
template <typename Grab> bool GrabSoon(Display *display, Grab grab)
{
    for (int tries = 0; tries < 100; tries++)
    {
        int answer = grab();
        if (answer == GrabSuccess) return true;
        if (answer != AlreadyGrabbed && answer != GrabFrozen) return false;
        g_x11.XSync(display, False);
        usleep(10000);
    }
    return false;
}

} // namespace

bool HostX11SelectScreenArea(int32_t &r_x, int32_t &r_y, uint32_t &r_width, uint32_t &r_height)
{
    Display *display = g_host_x11.display;
    if (display == nullptr) return false;
    Window root = DefaultRootWindow(display);
    Cursor cross = Cursor(HostX11CreateShapeCursor(kHostX11CursorCross));
    unsigned int mask = ButtonPressMask | ButtonReleaseMask | PointerMotionMask;
    bool grabbed = GrabSoon(display,
                            [&]
                            {
                                return g_x11.XGrabPointer(display, root, False, mask, GrabModeAsync,
                                                          GrabModeAsync, None, cross, CurrentTime);
                            });
    bool keys =
        grabbed && GrabSoon(display,
                            [&] {
                                return g_x11.XGrabKeyboard(display, root, False, GrabModeAsync,
                                                           GrabModeAsync, CurrentTime);
                            });
    XGCValues values = {};
    values.function = GXinvert;
    values.subwindow_mode = IncludeInferiors;
    values.foreground = ~0UL;
    GC gc = g_x11.XCreateGC(display, root, GCFunction | GCSubwindowMode | GCForeground, &values);
    Band band = {display, root, gc};
    bool chosen = false, done = !keys || gc == nullptr, dragging = false;
    int anchor_x = 0, anchor_y = 0;
    while (!done)
    {
        XEvent event;
        g_x11.XMaskEvent(display, mask | KeyPressMask, &event);
        switch (event.type)
        {
        case KeyPress:
            if (g_x11.XLookupKeysym(&event.xkey, 0) != XK_Escape) break;
            band.Erase();
            done = true;
            break;
        case ButtonPress:
            if (event.xbutton.button != Button1) break;
            anchor_x = event.xbutton.x_root;
            anchor_y = event.xbutton.y_root;
            band.Span(anchor_x, anchor_y, anchor_x, anchor_y);
            band.Toggle();
            dragging = true;
            break;
        case MotionNotify:
            if (!dragging) break;
            band.Erase();
            band.Span(anchor_x, anchor_y, event.xmotion.x_root, event.xmotion.y_root);
            band.Toggle();
            break;
        case ButtonRelease:
            if (!dragging || event.xbutton.button != Button1) break;
            band.Erase();
            band.Span(anchor_x, anchor_y, event.xbutton.x_root, event.xbutton.y_root);
            if (int(band.width) < kClickDistance && int(band.height) < kClickDistance)
            {
                band.x = anchor_x;
                band.y = anchor_y;
                band.width = band.height = 0;
            }
            chosen = done = true;
            break;
        default:
            break;
        }
    }
    if (gc != nullptr) g_x11.XFreeGC(display, gc);
    if (keys) g_x11.XUngrabKeyboard(display, CurrentTime);
    if (grabbed) g_x11.XUngrabPointer(display, CurrentTime);
    if (cross != 0) HostX11FreeCursor(cross);
    g_x11.XSync(display, False);
    if (!chosen) return false;
    r_x = band.x;
    r_y = band.y;
    r_width = band.width;
    r_height = band.height;
    return true;
}

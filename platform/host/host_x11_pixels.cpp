// Window pixels put straight from memory: the window layer draws into its own buffer and sends
// what changed, so no drawing library needs an X back end of its own.
#include <X11/Xlib.h>
#include <climits>

#include "platform/host/host_x11.h"
#include "platform/host/host_x11_internal.h"

bool HostX11PutPixels(uint64_t window, int32_t x, int32_t y, uint32_t width, uint32_t height,
                      const void *pixels, uint32_t stride)
{
    Display *display = g_host_x11.display;
    if (display == nullptr || window == 0 || pixels == nullptr || width == 0 || height == 0 ||
        width > INT_MAX || height > INT_MAX || stride > INT_MAX || stride / 4 < width)
        return false;
    int screen = DefaultScreen(display);
    Visual *visual = DefaultVisual(display, screen);
    int depth = DefaultDepth(display, screen);
    if (visual->c_class != TrueColor || (depth != 24 && depth != 32) ||
        visual->red_mask != 0xff0000 || visual->green_mask != 0x00ff00 ||
        visual->blue_mask != 0x0000ff)
        return false;
    XImage image{};
    image.width = int(width);
    image.height = int(height);
    image.format = ZPixmap;
    image.data = static_cast<char *>(const_cast<void *>(pixels));
    // The words are the machine's own; the image says which order that is.
    image.byte_order = __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__ ? LSBFirst : MSBFirst;
    image.bitmap_unit = 32;
    image.bitmap_bit_order = image.byte_order;
    image.bitmap_pad = 32;
    image.depth = depth;
    image.bytes_per_line = int(stride);
    image.bits_per_pixel = 32;
    image.red_mask = visual->red_mask;
    image.green_mask = visual->green_mask;
    image.blue_mask = visual->blue_mask;
    if (g_x11.XInitImage(&image) == 0) return false;
    g_x11.XPutImage(display, Window(window), DefaultGC(display, screen), &image, 0, 0, x, y, width,
                    height);
    return true;
}

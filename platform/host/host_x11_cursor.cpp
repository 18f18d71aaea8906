// Pointer cursors: shapes of the server's cursor font, cursors from pixels (with an alpha channel
// through the render extension, else a 1-bit mask), the blank cursor that hides the pointer, and
// which cursor a window shows.
#include <X11/Xlib.h>
#include <X11/cursorfont.h>
#include <X11/extensions/Xrender.h>

#include "platform/host/host_x11.h"
#include "platform/host/host_x11_internal.h"

namespace
{

// An image over the caller's rows: 32-bit words in the machine's order, or 1-bit rows read as
// bytes, the most significant bit the leftmost pixel.
XImage MakeImage(void *bits, uint32_t width, uint32_t height, uint32_t stride, int depth)
{
    XImage image = {};
    image.width = int(width);
    image.height = int(height);
    image.format = ZPixmap;
    image.data = static_cast<char *>(bits);
    image.byte_order = depth == 1 || __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__ ? MSBFirst : LSBFirst;
    image.bitmap_unit = depth == 1 ? 8 : 32;
    image.bitmap_bit_order = MSBFirst;
    image.bitmap_pad = 32;
    image.depth = depth;
    image.bytes_per_line = int(stride);
    image.bits_per_pixel = depth == 1 ? 1 : 32;
    if (depth != 1)
    {
        image.red_mask = 0xff0000;
        image.green_mask = 0x00ff00;
        image.blue_mask = 0x0000ff;
    }
    return image;
}

// A pixmap of the depth holding the rows; 0 when the server refuses it.
Pixmap MakePixmap(const void *bits, uint32_t width, uint32_t height, uint32_t stride, int depth)
{
    Display *display = g_host_x11.display;
    Pixmap pixmap =
        g_x11.XCreatePixmap(display, DefaultRootWindow(display), width, height, unsigned(depth));
    if (pixmap == 0) return 0;
    XImage image = MakeImage(const_cast<void *>(bits), width, height, stride, depth);
    if (g_x11.XInitImage(&image) == 0)
    {
        g_x11.XFreePixmap(display, pixmap);
        return 0;
    }
    GC gc = g_x11.XCreateGC(display, pixmap, 0, nullptr);
    g_x11.XPutImage(display, pixmap, gc, &image, 0, 0, 0, 0, width, height);
    g_x11.XFreeGC(display, gc);
    return pixmap;
}

// The cursor font's glyph for each shape, in the order of HostX11CursorShape.
constexpr unsigned int kGlyphs[] = {XC_left_ptr,  XC_xterm,          XC_watch,
                                    XC_crosshair, XC_question_arrow, XC_fleur};

bool Fits(uint32_t width, uint32_t height, int32_t hot_x, int32_t hot_y)
{
    return width > 0 && height > 0 && width <= 32767 && height <= 32767 && hot_x >= 0 &&
           hot_y >= 0 && uint32_t(hot_x) < width && uint32_t(hot_y) < height;
}

} // namespace

uint64_t HostX11CreateShapeCursor(HostX11CursorShape shape)
{
    Display *display = g_host_x11.display;
    if (display == nullptr || shape >= sizeof kGlyphs / sizeof kGlyphs[0]) return 0;
    return g_x11.XCreateFontCursor(display, kGlyphs[shape]);
}

uint64_t HostX11CreateBlankCursor(void)
{
    Display *display = g_host_x11.display;
    if (display == nullptr) return 0;
    const uint32_t empty = 0;
    return HostX11CreateMaskCursor(&empty, &empty, 1, 1, 4, 0, 0);
}

bool HostX11CursorsHaveAlpha(void)
{
    Display *display = g_host_x11.display;
    if (display == nullptr || !g_x11.has_render) return false;
    int event_base = 0, error_base = 0, major = 0, minor = 0;
    // Cursors came with version 0.5 of the extension.
    return DefaultDepth(display, DefaultScreen(display)) >= 24 &&
           g_x11.XRenderQueryExtension(display, &event_base, &error_base) &&
           g_x11.XRenderQueryVersion(display, &major, &minor) && (major > 0 || minor >= 5);
}

uint64_t HostX11CreateAlphaCursor(const uint32_t *pixels, uint32_t width, uint32_t height,
                                  uint32_t stride, int32_t hot_x, int32_t hot_y)
{
    Display *display = g_host_x11.display;
    if (display == nullptr || pixels == nullptr || !Fits(width, height, hot_x, hot_y) ||
        !HostX11CursorsHaveAlpha())
        return 0;
    XRenderPictFormat *format = g_x11.XRenderFindStandardFormat(display, PictStandardARGB32);
    if (format == nullptr) return 0;
    Pixmap pixmap = MakePixmap(pixels, width, height, stride, 32);
    if (pixmap == 0) return 0;
    Picture picture = g_x11.XRenderCreatePicture(display, pixmap, format, 0, nullptr);
    Cursor cursor =
        picture != 0 ? g_x11.XRenderCreateCursor(display, picture, unsigned(hot_x), unsigned(hot_y))
                     : 0;
    if (picture != 0) g_x11.XRenderFreePicture(display, picture);
    g_x11.XFreePixmap(display, pixmap);
    return cursor;
}

uint64_t HostX11CreateMaskCursor(const void *source, const void *mask, uint32_t width,
                                 uint32_t height, uint32_t stride, int32_t hot_x, int32_t hot_y)
{
    Display *display = g_host_x11.display;
    if (display == nullptr || source == nullptr || mask == nullptr ||
        !Fits(width, height, hot_x, hot_y))
        return 0;
    Pixmap source_pixmap = MakePixmap(source, width, height, stride, 1);
    Pixmap mask_pixmap = MakePixmap(mask, width, height, stride, 1);
    Cursor cursor = 0;
    if (source_pixmap != 0 && mask_pixmap != 0)
    {
        XColor black = {}, white = {};
        white.red = white.green = white.blue = 0xffff;
        black.flags = white.flags = DoRed | DoGreen | DoBlue;
        cursor = g_x11.XCreatePixmapCursor(display, source_pixmap, mask_pixmap, &black, &white,
                                           unsigned(hot_x), unsigned(hot_y));
    }
    if (source_pixmap != 0) g_x11.XFreePixmap(display, source_pixmap);
    if (mask_pixmap != 0) g_x11.XFreePixmap(display, mask_pixmap);
    return cursor;
}

void HostX11FreeCursor(uint64_t cursor)
{
    Display *display = g_host_x11.display;
    if (display == nullptr || cursor == 0) return;
    // A window that shows the cursor keeps it until it shows another.
    g_x11.XFreeCursor(display, Cursor(cursor));
    g_x11.XFlush(display);
}

void HostX11DefineCursor(uint64_t window, uint64_t cursor)
{
    Display *display = g_host_x11.display;
    if (display == nullptr || window == 0) return;
    if (cursor == 0)
        g_x11.XUndefineCursor(display, Window(window));
    else
        g_x11.XDefineCursor(display, Window(window), Cursor(cursor));
    g_x11.XFlush(display);
}

uint64_t HostX11PointerWindow(void)
{
    return g_host_x11.pointer_window;
}

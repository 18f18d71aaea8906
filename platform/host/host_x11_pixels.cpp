// Window pixels put straight from memory: the window layer draws into a bitmap of the window
// and sends what changed, so no drawing library needs an X back end of its own. The bitmap lies
// in memory shared with the server where it allows that, which spares a large update its trip
// through the socket; otherwise the pixels go in the requests.
#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>
#include <climits>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <vector>

#include "platform/host/host_x11.h"
#include "platform/host/host_x11_internal.h"

namespace
{

struct PixelBuffer
{
    uint32_t width = 0, height = 0;
    void *pixels = nullptr;
    // The shared segment, attached to the server when shared is set.
    XShmSegmentInfo segment{};
    size_t segment_size = 0;
    bool shared = false;
    // Set when the server cannot attach a segment (a remote one), so none is tried again.
    bool sharing_refused = false;
    // The request that last read the segment: it may be written again once the server is past it.
    unsigned long last_put = 0;
    std::vector<uint32_t> own;
};

PixelBuffer s_buffer;

bool HasPixelLayout(Display *display)
{
    int screen = DefaultScreen(display);
    Visual *visual = DefaultVisual(display, screen);
    int depth = DefaultDepth(display, screen);
    return visual->c_class == TrueColor && (depth == 24 || depth == 32) &&
           visual->red_mask == 0xff0000 && visual->green_mask == 0x00ff00 &&
           visual->blue_mask == 0x0000ff;
}

void DropSegment(Display *display)
{
    if (s_buffer.shared)
    {
        g_x11.XShmDetach(display, &s_buffer.segment);
        g_x11.XSync(display, False);
    }
    if (s_buffer.segment.shmaddr != nullptr) (void)shmdt(s_buffer.segment.shmaddr);
    s_buffer.segment = XShmSegmentInfo{};
    s_buffer.segment_size = 0;
    s_buffer.shared = false;
}

// A segment of at least size bytes, attached to the server; false when it cannot be had.
bool ShareSegment(Display *display, size_t size)
{
    if (s_buffer.shared && s_buffer.segment_size >= size) return true;
    DropSegment(display);
    if (s_buffer.sharing_refused || !g_x11.XShmQueryExtension(display)) return false;
    int id = shmget(IPC_PRIVATE, size, IPC_CREAT | 0600);
    if (id < 0) return false;
    void *address = shmat(id, nullptr, 0);
    // Marked for removal at once: it goes when both sides have let go, even if we crash.
    (void)shmctl(id, IPC_RMID, nullptr);
    if (address == reinterpret_cast<void *>(-1)) return false;
    s_buffer.segment.shmid = id;
    s_buffer.segment.shmaddr = static_cast<char *>(address);
    s_buffer.segment.readOnly = True;
    s_buffer.segment_size = size;
    uint32_t errors = HostX11ErrorCount();
    bool attached = g_x11.XShmAttach(display, &s_buffer.segment) != 0;
    g_x11.XSync(display, False);
    if (!attached || HostX11ErrorCount() != errors)
    {
        s_buffer.sharing_refused = true;
        (void)shmdt(address);
        s_buffer.segment = XShmSegmentInfo{};
        s_buffer.segment_size = 0;
        return false;
    }
    s_buffer.shared = true;
    g_host_x11.put_done_event = g_x11.XShmGetEventBase(display) + ShmCompletion;
    return true;
}

XImage ImageOf(Display *display, bool alpha)
{
    int screen = DefaultScreen(display);
    Visual *visual = alpha ? g_host_x11.alpha_visual : DefaultVisual(display, screen);
    XImage image{};
    image.width = int(s_buffer.width);
    image.height = int(s_buffer.height);
    image.format = ZPixmap;
    image.data = static_cast<char *>(s_buffer.pixels);
    // The words are the machine's own; the image says which order that is.
    image.byte_order = __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__ ? LSBFirst : MSBFirst;
    image.bitmap_unit = 32;
    image.bitmap_bit_order = image.byte_order;
    image.bitmap_pad = 32;
    image.depth = alpha ? 32 : DefaultDepth(display, screen);
    image.bytes_per_line = int(s_buffer.width * 4);
    image.bits_per_pixel = 32;
    image.red_mask = visual->red_mask;
    image.green_mask = visual->green_mask;
    image.blue_mask = visual->blue_mask;
    return image;
}

} // namespace

void *HostX11PixelBuffer(uint32_t width, uint32_t height)
{
    Display *display = g_host_x11.display;
    if (display == nullptr || width == 0 || height == 0 || width > INT_MAX / 4 ||
        height > INT_MAX / 4 || !HasPixelLayout(display))
        return nullptr;
    size_t size = size_t(width) * height * 4;
    // What the server has yet to read must stay as it is until it has.
    if (s_buffer.shared && LastKnownRequestProcessed(display) < s_buffer.last_put)
        g_x11.XSync(display, False);
    s_buffer.width = width;
    s_buffer.height = height;
    if (ShareSegment(display, size))
        s_buffer.pixels = s_buffer.segment.shmaddr;
    else
    {
        if (s_buffer.own.size() < size / 4) s_buffer.own.resize(size / 4);
        s_buffer.pixels = s_buffer.own.data();
    }
    return s_buffer.pixels;
}

bool HostX11PutPixels(uint64_t window, int32_t x, int32_t y, uint32_t width, uint32_t height)
{
    Display *display = g_host_x11.display;
    if (display == nullptr || window == 0 || s_buffer.pixels == nullptr || x < 0 || y < 0 ||
        width == 0 || height == 0 || uint32_t(x) > s_buffer.width ||
        uint32_t(y) > s_buffer.height || width > s_buffer.width - uint32_t(x) ||
        height > s_buffer.height - uint32_t(y))
        return false;
    bool alpha = HostX11HasAlpha(window);
    XImage image = ImageOf(display, alpha);
    GC gc = DefaultGC(display, DefaultScreen(display));
    if (alpha)
    {
        // A context of the window's depth, made once and good for every such window.
        if (g_host_x11.alpha_gc == nullptr)
            g_host_x11.alpha_gc = g_x11.XCreateGC(display, Window(window), 0, nullptr);
        gc = g_host_x11.alpha_gc;
    }
    if (s_buffer.shared)
    {
        image.obdata = reinterpret_cast<char *>(&s_buffer.segment);
        s_buffer.last_put = NextRequest(display);
        // The completion event the server sends once it has read the pixels tells the
        // connection how far the server is, so that the next update, after the pump has read
        // it, finds the segment free without a round trip of its own.
        g_x11.XShmPutImage(display, Window(window), gc, &image, x, y, x, y, width, height, True);
        return true;
    }
    if (g_x11.XInitImage(&image) == 0) return false;
    g_x11.XPutImage(display, Window(window), gc, &image, x, y, x, y, width, height);
    return true;
}

void HostX11ReleasePixelBuffer(void)
{
    if (g_host_x11.display != nullptr) DropSegment(g_host_x11.display);
    s_buffer = PixelBuffer{};
}

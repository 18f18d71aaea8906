// Reading a held window's pixels. With the composite extension the window is redirected
// automatically, so the server keeps its whole contents in a pixmap of its own while it is
// viewable, and reading the window reads that pixmap: parts covered by other windows or cut by
// its container still count. Without the extension the window is read where it shows, covered
// parts undefined. libXcomposite is bound at the first use and is a wish.
#include <X11/extensions/Xcomposite.h>

#include "platform/host/host_library.h"
#include "platform/host/host_x11.h"
#include "platform/host/host_x11_internal.h"

namespace
{

struct Composite
{
    bool tried = false;
    decltype(&::XCompositeQueryExtension) query = nullptr;
    decltype(&::XCompositeQueryVersion) version = nullptr;
    decltype(&::XCompositeRedirectWindow) redirect = nullptr;
    decltype(&::XCompositeUnredirectWindow) unredirect = nullptr;
    // The display the extension was found on.
    Display *display = nullptr;
    bool present = false;
};

Composite s_composite;

template <typename T> bool Lookup(void *library, const char *name, T &r_entry)
{
    r_entry = reinterpret_cast<T>(HostLibraryLookup(library, name));
    return r_entry != nullptr;
}

// The extension on the current display, binding the library once; false without it.
bool HasComposite(Display *display)
{
    Composite &c = s_composite;
    if (!c.tried)
    {
        c.tried = true;
        void *library = HostLibraryOpen("libXcomposite.so.1");
        if (library != nullptr && !(Lookup(library, "XCompositeQueryExtension", c.query) &&
                                    Lookup(library, "XCompositeQueryVersion", c.version) &&
                                    Lookup(library, "XCompositeRedirectWindow", c.redirect) &&
                                    Lookup(library, "XCompositeUnredirectWindow", c.unredirect)))
        {
            c = Composite{true};
            HostLibraryClose(library);
        }
    }
    if (c.query == nullptr) return false;
    if (c.display != display)
    {
        c.display = display;
        int event = 0, error = 0, major = 0, minor = 1;
        c.present = c.query(display, &event, &error) != 0 &&
                    c.version(display, &major, &minor) != 0 && (major > 0 || minor >= 1);
    }
    return c.present;
}

} // namespace

bool HostX11KeepWindowContents(uint64_t window, bool kept)
{
    Display *display = g_host_x11.display;
    if (display == nullptr || window == 0 || !HasComposite(display)) return false;
    if (kept)
        s_composite.redirect(display, Window(window), CompositeRedirectAutomatic);
    else
        s_composite.unredirect(display, Window(window), CompositeRedirectAutomatic);
    g_x11.XFlush(display);
    return true;
}

bool HostX11ReadWindowPixels(uint64_t window, uint32_t &r_width, uint32_t &r_height,
                             std::vector<uint32_t> &r_pixels)
{
    Display *display = g_host_x11.display;
    if (display == nullptr || window == 0) return false;
    XWindowAttributes attributes = {};
    // Only a viewable window has contents to read, redirected or not.
    if (g_x11.XGetWindowAttributes(display, Window(window), &attributes) == 0 ||
        attributes.map_state != IsViewable || attributes.width <= 0 || attributes.height <= 0)
        return false;
    auto width = uint32_t(attributes.width), height = uint32_t(attributes.height);
    XImage *image =
        g_x11.XGetImage(display, Window(window), 0, 0, width, height, AllPlanes, ZPixmap);
    if (image == nullptr) return false;
    r_pixels.resize(size_t(width) * height);
    HostX11ImageToOpaqueWords(image, width, height, r_pixels.data(), size_t(width) * 4);
    XDestroyImage(image);
    r_width = width;
    r_height = height;
    return true;
}

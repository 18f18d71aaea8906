// The display connection, its error handlers and the bounded property reads.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <unistd.h>

#include "platform/host/host_messages.h"
#include "platform/host/host_x11.h"
#include "platform/host/host_x11_internal.h"

HostX11State g_host_x11;

namespace
{

uint32_t s_errors = 0;
// The handlers a library with connections of its own (GTK) set as it started, which go on
// serving its connections.
XErrorHandler s_library_errors = nullptr;
XIOErrorHandler s_library_lost = nullptr;

int OnError(Display *display, XErrorEvent *error)
{
    if (display != g_host_x11.display && s_library_errors != nullptr)
        return s_library_errors(display, error);
    // A request about a window or property that is no longer there, or another client's that
    // we may not touch: it has done nothing, which is what the caller is left with.
    s_errors++;
    return 0;
}

[[noreturn]] int OnLostServer(Display *display)
{
    if (display != g_host_x11.display && s_library_lost != nullptr) s_library_lost(display);
    // Nothing more can be drawn or read: end at once, saying why, rather than leave a process
    // that waits for a server that will never answer.
    const char *name = g_host_x11.name.c_str();
    char text[256];
    int length =
        snprintf(text, sizeof text,
                 "vantrel: the connection to the X server \"%s\" was lost; exiting\n", name);
    if (length > 0)
        (void)!write(2, text, size_t(length) < sizeof text ? size_t(length) : sizeof text - 1);
    _exit(1);
}

} // namespace

Atom HostX11Atom(const char *name)
{
    return g_x11.XInternAtom(g_host_x11.display, name, False);
}

bool HostX11Open(const char *name)
{
    if (g_host_x11.display != nullptr) return true;
    if (name == nullptr)
    {
        name = getenv("DISPLAY");
        if (name == nullptr || *name == '\0') return false;
    }
    std::string failure;
    if (!HostX11Bind(kHostX11Sonames, failure))
    {
        // A system without the X libraries runs headless, as one without a server does; the
        // user asked for a display, so say why there is none.
        (void)fprintf(stderr,
                      "vantrel: the X libraries could not be loaded (%s missing); "
                      "running without a display\n",
                      failure.c_str());
        return false;
    }
    Display *display = g_x11.XOpenDisplay(name);
    if (display == nullptr) return false;
    g_x11.XSetErrorHandler(OnError);
    g_x11.XSetIOErrorHandler(OnLostServer);
    g_host_x11.display = display;
    g_host_x11.name = DisplayString(display);
    s_errors = 0;
    Window root = DefaultRootWindow(display);
    g_x11.XSelectInput(display, root, PropertyChangeMask);
    int error_base = 0;
    if (g_x11.XRRQueryExtension(display, &g_host_x11.randr_event_base, &error_base))
    {
        g_host_x11.has_randr = true;
        g_x11.XRRSelectInput(display, root,
                             RRScreenChangeNotifyMask | RRCrtcChangeNotifyMask |
                                 RROutputChangeNotifyMask);
    }
    // Repeats of a held key come as presses only, so that the key's release is its one release.
    Bool detectable = False;
    (void)g_x11.XkbSetDetectableAutoRepeat(display, True, &detectable);
    HostX11SettingsWatch();
    HostMessagesSetSource(ConnectionNumber(display), HostX11Drain);
    return true;
}

void HostX11ReclaimErrorHandlers(void)
{
    if (g_host_x11.display == nullptr) return;
    XErrorHandler errors = g_x11.XSetErrorHandler(OnError);
    if (errors != OnError) s_library_errors = errors;
    XIOErrorHandler lost = g_x11.XSetIOErrorHandler(OnLostServer);
    if (lost != OnLostServer) s_library_lost = lost;
}

bool HostX11IsOpen(void)
{
    return g_host_x11.display != nullptr;
}

void HostX11Close(void)
{
    if (g_host_x11.display == nullptr) return;
    HostMessagesSetSource(-1, nullptr);
    HostX11ReleasePixelBuffer();
    while (!g_host_x11.contexts.empty())
        HostX11ForgetContext(g_host_x11.contexts.begin()->first);
    if (g_host_x11.input_method != nullptr) g_x11.XCloseIM(g_host_x11.input_method);
    if (g_host_x11.spot_fonts != nullptr)
        g_x11.XFreeFontSet(g_host_x11.display, g_host_x11.spot_fonts);
    if (g_host_x11.alpha_gc != nullptr) g_x11.XFreeGC(g_host_x11.display, g_host_x11.alpha_gc);
    if (g_host_x11.alpha_colormap != 0)
        g_x11.XFreeColormap(g_host_x11.display, g_host_x11.alpha_colormap);
    g_x11.XCloseDisplay(g_host_x11.display);
    // The platform's hooks outlive the connection.
    HostX11KeyMapper mapper = g_host_x11.key_mapper;
    bool (*inline_input)(void) = g_host_x11.inline_input;
    g_host_x11 = HostX11State{};
    g_host_x11.key_mapper = mapper;
    g_host_x11.inline_input = inline_input;
}

std::string HostX11DisplayName(void)
{
    return g_host_x11.name;
}

uint32_t HostX11VisualClass(void)
{
    if (g_host_x11.display == nullptr) return 0;
    Visual *visual = DefaultVisual(g_host_x11.display, DefaultScreen(g_host_x11.display));
    return uint32_t(visual->c_class);
}

uint32_t HostX11Depth(void)
{
    if (g_host_x11.display == nullptr) return 0;
    return uint32_t(DefaultDepth(g_host_x11.display, DefaultScreen(g_host_x11.display)));
}

void HostX11ScreenSize(uint32_t &r_width, uint32_t &r_height, uint32_t &r_width_mm,
                       uint32_t &r_height_mm)
{
    Display *display = g_host_x11.display;
    if (display == nullptr)
    {
        r_width = r_height = r_width_mm = r_height_mm = 0;
        return;
    }
    int screen = DefaultScreen(display);
    r_width = uint32_t(DisplayWidth(display, screen));
    r_height = uint32_t(DisplayHeight(display, screen));
    r_width_mm = uint32_t(DisplayWidthMM(display, screen));
    r_height_mm = uint32_t(DisplayHeightMM(display, screen));
}

uint64_t HostX11RootWindow(void)
{
    return g_host_x11.display == nullptr ? 0 : DefaultRootWindow(g_host_x11.display);
}

int HostX11ConnectionDescriptor(void)
{
    return g_host_x11.display == nullptr ? -1 : ConnectionNumber(g_host_x11.display);
}

void *HostX11DisplayHandle(void)
{
    return g_host_x11.display;
}

void HostX11Flush(void)
{
    if (g_host_x11.display != nullptr) g_x11.XFlush(g_host_x11.display);
}

void HostX11Sync(void)
{
    if (g_host_x11.display != nullptr) g_x11.XSync(g_host_x11.display, False);
}

uint32_t HostX11ErrorCount(void)
{
    return s_errors;
}

void HostX11SetKeyMapper(HostX11KeyMapper mapper)
{
    g_host_x11.key_mapper = mapper;
}

bool HostX11GetProperty(uint64_t window, const char *name, uint32_t max_units,
                        HostX11Property &r_property)
{
    Display *display = g_host_x11.display;
    if (display == nullptr) return false;
    if (window == 0) window = DefaultRootWindow(display);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char *data = nullptr;
    if (g_x11.XGetWindowProperty(display, Window(window), HostX11Atom(name), 0, long(max_units),
                                 False, AnyPropertyType, &type, &format, &count, &after,
                                 &data) != Success)
        return false;
    bool present = type != None && data != nullptr;
    if (present)
    {
        // 32-bit items come as longs: the widened size is what the buffer holds.
        size_t item = format == 8 ? 1 : format == 16 ? sizeof(short) : sizeof(long);
        size_t bytes = size_t(count) * item;
        r_property.format = uint32_t(format);
        r_property.count = uint32_t(count);
        r_property.data.assign(data, data + bytes);
        char *type_name = g_x11.XGetAtomName(display, type);
        r_property.type = type_name != nullptr ? type_name : "";
        if (type_name != nullptr) g_x11.XFree(type_name);
    }
    if (data != nullptr) g_x11.XFree(data);
    return present;
}

void HostX11SetStringProperty(uint64_t window, const char *name, const char *type,
                              const std::string &value)
{
    Display *display = g_host_x11.display;
    if (display == nullptr) return;
    if (window == 0) window = DefaultRootWindow(display);
    g_x11.XChangeProperty(display, Window(window), HostX11Atom(name), HostX11Atom(type), 8,
                          PropModeReplace, reinterpret_cast<const unsigned char *>(value.data()),
                          int(value.size()));
}

void HostX11SetCardinalProperty(uint64_t window, const char *name, const char *type,
                                const std::vector<uint64_t> &values)
{
    Display *display = g_host_x11.display;
    if (display == nullptr) return;
    if (window == 0) window = DefaultRootWindow(display);
    std::vector<long> items(values.begin(), values.end());
    g_x11.XChangeProperty(display, Window(window), HostX11Atom(name), HostX11Atom(type), 32,
                          PropModeReplace, reinterpret_cast<const unsigned char *>(items.data()),
                          int(items.size()));
}

void HostX11SetAtomProperty(uint64_t window, const char *name,
                            const std::vector<const char *> &atoms)
{
    Display *display = g_host_x11.display;
    if (display == nullptr) return;
    std::vector<long> items;
    for (const char *atom : atoms)
        items.push_back(long(HostX11Atom(atom)));
    g_x11.XChangeProperty(display, Window(window), HostX11Atom(name), XA_ATOM, 32, PropModeReplace,
                          reinterpret_cast<const unsigned char *>(items.data()), int(items.size()));
}

void HostX11DeleteProperty(uint64_t window, const char *name)
{
    Display *display = g_host_x11.display;
    if (display == nullptr) return;
    if (window == 0) window = DefaultRootWindow(display);
    g_x11.XDeleteProperty(display, Window(window), HostX11Atom(name));
}

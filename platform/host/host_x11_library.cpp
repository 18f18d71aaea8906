// The X libraries' table, filled once from the system's libraries by their sonames. They stay
// loaded for the life of the process, as the connections and windows made through them do.
#include "platform/host/host_x11_library.h"

#include "platform/host/host_library.h"

// Static storage starts each entry null, so a call through the table before a successful bind is a
// call through a null pointer.
HostX11Library g_x11;

namespace
{

struct Binding
{
    // Kept apart from bound, so that a first attempt that failed isn't taken for none made and run
    // again.
    bool tried = false;
    bool bound = false;
    std::string failure;
};

Binding s_binding;

// The render library is a wish: without it (or any of its calls) its entries stay null.
void BindRender(const char *soname)
{
    void *xrender = soname != nullptr ? HostLibraryOpen(soname) : nullptr;
    if (xrender == nullptr) return;
    // One missing call doesn't stop the lookups; the whole set is judged after them, so has_render
    // never stands for a part of it.
    bool complete = true;
#define RY_HOST_XRENDER_LOOKUP(name)                                                               \
    g_x11.name = reinterpret_cast<decltype(&::name)>(HostLibraryLookup(xrender, #name));           \
    complete = complete && g_x11.name != nullptr;
    RY_HOST_XRENDER_FUNCTIONS(RY_HOST_XRENDER_LOOKUP)
#undef RY_HOST_XRENDER_LOOKUP
    if (complete)
    {
        g_x11.has_render = true;
        return;
    }
#define RY_HOST_XRENDER_CLEAR(name) g_x11.name = nullptr;
    // Cleared before the library closes, since the entries that were found would otherwise point
    // into code that may be unmapped.
    RY_HOST_XRENDER_FUNCTIONS(RY_HOST_XRENDER_CLEAR)
#undef RY_HOST_XRENDER_CLEAR
    HostLibraryClose(xrender);
}

bool Fill(const HostX11Sonames &sonames, std::string &r_failure)
{
    void *x11 = HostLibraryOpen(sonames.x11);
    void *xext = x11 != nullptr ? HostLibraryOpen(sonames.xext) : nullptr;
    void *xrandr = xext != nullptr ? HostLibraryOpen(sonames.xrandr) : nullptr;
    // A failed open leaves the later handles null too, so the tests run in opening order: with
    // libX11 gone all three are null, and libX11 is the one named.
    const char *missing = x11 == nullptr      ? sonames.x11
                          : xext == nullptr   ? sonames.xext
                          : xrandr == nullptr ? sonames.xrandr
                                              : nullptr;
    if (missing == nullptr)
    {
#define RY_HOST_X11_LOOKUP(library, name)                                                          \
    g_x11.name = reinterpret_cast<decltype(&::name)>(HostLibraryLookup(library, #name));           \
    if (g_x11.name == nullptr && missing == nullptr) missing = #name;
#define RY_HOST_X11_LOOKUP_X11(name) RY_HOST_X11_LOOKUP(x11, name)
#define RY_HOST_X11_LOOKUP_XEXT(name) RY_HOST_X11_LOOKUP(xext, name)
#define RY_HOST_X11_LOOKUP_XRANDR(name) RY_HOST_X11_LOOKUP(xrandr, name)
        RY_HOST_X11_FUNCTIONS(RY_HOST_X11_LOOKUP_X11)
        RY_HOST_XEXT_FUNCTIONS(RY_HOST_X11_LOOKUP_XEXT)
        RY_HOST_XRANDR_FUNCTIONS(RY_HOST_X11_LOOKUP_XRANDR)
        if (missing == nullptr) BindRender(sonames.xrender);
#undef RY_HOST_X11_LOOKUP_XRANDR
#undef RY_HOST_X11_LOOKUP_XEXT
#undef RY_HOST_X11_LOOKUP_X11
#undef RY_HOST_X11_LOOKUP
        if (missing == nullptr) return true;
    }
    r_failure = missing;
    // Entries found before the failure point into the libraries closed next, so the table goes
    // back to all null first.
    g_x11 = HostX11Library{};
    for (void *library : {xrandr, xext, x11})
        if (library != nullptr) HostLibraryClose(library);
    return false;
}

} // namespace

bool HostX11Bind(const HostX11Sonames &sonames, std::string &r_failure)
{
    if (!s_binding.tried)
    {
        s_binding.tried = true;
        s_binding.bound = Fill(sonames, s_binding.failure);
    }
    // Replaces what the caller's string held: empty after a success, the missing name after a
    // failure.
    r_failure = s_binding.failure;
    return s_binding.bound;
}

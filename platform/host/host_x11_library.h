// The X libraries, bound when the first display opens rather than linked: a headless start
// (an installer, a script run without a screen) then maps none of them, which saves a good part
// of its start-up. The calls go through this table, whose entries carry the libraries' own
// names and types.
#pragma once

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/Xrandr.h>
#include <X11/extensions/Xrender.h>
#include <X11/extensions/shape.h>
#include <string>

// Each list applies the macro it is given to every name in it, so the table's fields and their
// lookups come from one place and cannot drift apart. A name serves three times: as the
// declaration its type is taken from, as the field, and, turned into a string, as the symbol
// looked up. It must therefore be declared by a header included above and be exported by the
// library of its list, here libX11, which also holds the Xkb call. One name that isn't found fails
// the whole bind. Xlib's macros, such as DefaultScreen and NextRequest, read the display structure
// in place and need no entry.
#define RY_HOST_X11_FUNCTIONS(X)                                                                   \
    X(XBell)                                                                                       \
    X(XChangeKeyboardControl)                                                                      \
    X(XChangeProperty)                                                                             \
    X(XChangeSaveSet)                                                                              \
    X(XClearArea)                                                                                  \
    X(XCloseDisplay)                                                                               \
    X(XCloseIM)                                                                                    \
    X(XConfigureWindow)                                                                            \
    X(XCreateColormap)                                                                             \
    X(XCreateFontCursor)                                                                           \
    X(XCreateFontSet)                                                                              \
    X(XCreateGC)                                                                                   \
    X(XCreateIC)                                                                                   \
    X(XCreatePixmap)                                                                               \
    X(XCreatePixmapCursor)                                                                         \
    X(XCreateWindow)                                                                               \
    X(XDefineCursor)                                                                               \
    X(XDeleteProperty)                                                                             \
    X(XDestroyIC)                                                                                  \
    X(XDestroyWindow)                                                                              \
    X(XDrawRectangle)                                                                              \
    X(XEventsQueued)                                                                               \
    X(XFilterEvent)                                                                                \
    X(XFlush)                                                                                      \
    X(XFree)                                                                                       \
    X(XFreeColormap)                                                                               \
    X(XFreeCursor)                                                                                 \
    X(XFreeFontSet)                                                                                \
    X(XFreeGC)                                                                                     \
    X(XFreePixmap)                                                                                 \
    X(XFreeStringList)                                                                             \
    X(XGetAtomName)                                                                                \
    X(XGetImage)                                                                                   \
    X(XGetGeometry)                                                                                \
    X(XGetIMValues)                                                                                \
    X(XGetInputFocus)                                                                              \
    X(XGetKeyboardControl)                                                                         \
    X(XGetSelectionOwner)                                                                          \
    X(XGetWMNormalHints)                                                                           \
    X(XGetWindowAttributes)                                                                        \
    X(XGetWindowProperty)                                                                          \
    X(XGrabKeyboard)                                                                               \
    X(XGrabPointer)                                                                                \
    X(XIconifyWindow)                                                                              \
    X(XInitImage)                                                                                  \
    X(XInternAtom)                                                                                 \
    X(XLookupKeysym)                                                                               \
    X(XLookupString)                                                                               \
    X(XMapRaised)                                                                                  \
    X(XMapWindow)                                                                                  \
    X(XMatchVisualInfo)                                                                            \
    X(XMaskEvent)                                                                                  \
    X(XMoveResizeWindow)                                                                           \
    X(XNextEvent)                                                                                  \
    X(XOpenDisplay)                                                                                \
    X(XOpenIM)                                                                                     \
    X(XPutImage)                                                                                   \
    X(XQueryPointer)                                                                               \
    X(XQueryTree)                                                                                  \
    X(XRaiseWindow)                                                                                \
    X(XReparentWindow)                                                                             \
    X(XSelectInput)                                                                                \
    X(XSendEvent)                                                                                  \
    X(XSetClassHint)                                                                               \
    X(XSetErrorHandler)                                                                            \
    X(XSetICFocus)                                                                                 \
    X(XSetICValues)                                                                                \
    X(XSetIOErrorHandler)                                                                          \
    X(XSetInputFocus)                                                                              \
    X(XSetLocaleModifiers)                                                                         \
    X(XSetWMNormalHints)                                                                           \
    X(XSetWMProtocols)                                                                             \
    X(XSync)                                                                                       \
    X(XTranslateCoordinates)                                                                       \
    X(XUndefineCursor)                                                                             \
    X(XUnmapWindow)                                                                                \
    X(XUngrabKeyboard)                                                                             \
    X(XUngrabPointer)                                                                              \
    X(XUnsetICFocus)                                                                               \
    X(XVaCreateNestedList)                                                                         \
    X(XWarpPointer)                                                                                \
    X(XWithdrawWindow)                                                                             \
    X(XkbSetDetectableAutoRepeat)                                                                  \
    X(Xutf8LookupString)                                                                           \
    X(Xutf8ResetIC)

// The shape and shared-memory extensions' calls, which libXext holds.
#define RY_HOST_XEXT_FUNCTIONS(X)                                                                  \
    X(XShapeCombineMask)                                                                           \
    X(XShapeCombineRectangles)                                                                     \
    X(XShapeGetRectangles)                                                                         \
    X(XShapeQueryExtension)                                                                        \
    X(XShmAttach)                                                                                  \
    X(XShmDetach)                                                                                  \
    X(XShmGetEventBase)                                                                            \
    X(XShmPutImage)                                                                                \
    X(XShmQueryExtension)

// The monitor calls are later additions to libXrandr than its soname, so a library can open under
// the right name and still lack them; the bind then fails and names the first one missing in the
// order written here. Binding shows only that the client library has these functions. Whether the
// server has the extension is a separate question, which XRRQueryExtension answers once a display
// is open.
#define RY_HOST_XRANDR_FUNCTIONS(X)                                                                \
    X(XRRFreeMonitors)                                                                             \
    X(XRRGetMonitors)                                                                              \
    X(XRRQueryExtension)                                                                           \
    X(XRRSelectInput)                                                                              \
    X(XRRUpdateConfiguration)

// The render extension's calls, for cursors with an alpha channel. libXrender is not required:
// without it image cursors have a 1-bit mask.
#define RY_HOST_XRENDER_FUNCTIONS(X)                                                               \
    X(XRenderCreateCursor)                                                                         \
    X(XRenderCreatePicture)                                                                        \
    X(XRenderFindStandardFormat)                                                                   \
    X(XRenderFreePicture)                                                                          \
    X(XRenderQueryExtension)                                                                       \
    X(XRenderQueryVersion)

// A plain aggregate with no initialisers of its own: HostX11Library{} gives null entries and a
// false has_render, which is how a failed bind empties the table, while a local one declared
// without the braces would hold indeterminate pointers. After a successful bind the entries of the
// first three lists are non-null and can be called without a test. Those of the render list are
// non-null only while has_render is true, so callers test that flag once rather than each entry.
struct HostX11Library
{
// For XBell this gives a field XBell of type int (*)(Display *, int). The operand of decltype is
// not evaluated, so naming the function here makes no reference to its symbol and the program
// links without the X libraries. The leading :: picks the library's declaration, as the field
// takes the same name inside the struct. Taking the type from the header also keeps variadic calls
// such as XCreateIC variadic, which their calling convention may depend on.
#define RY_HOST_X11_ENTRY(name) decltype(&::name) name;
    // The four lists share one struct, so a name may stand in one list only: a second would
    // declare the same field twice and not compile. A new function needs just its line in the list
    // of the library that exports it; its field and lookup follow, and, for a render call, its
    // clearing when the set is incomplete.
    RY_HOST_X11_FUNCTIONS(RY_HOST_X11_ENTRY)
    RY_HOST_XEXT_FUNCTIONS(RY_HOST_X11_ENTRY)
    RY_HOST_XRANDR_FUNCTIONS(RY_HOST_X11_ENTRY)
    RY_HOST_XRENDER_FUNCTIONS(RY_HOST_X11_ENTRY)
    // Whether the render entries are filled.
    bool has_render;
#undef RY_HOST_X11_ENTRY
};

// The files of the three libraries, by soname, and of the render library, which may be missing.
struct HostX11Sonames
{
    // Opened first. This name and the next two must not be null: a null one whose library did not
    // open would read as nothing missing. The strings need to last only for the call to
    // HostX11Bind, which keeps its own copy of the name that failed.
    const char *x11;
    // Tried only once libX11 is open, so with both this library and libXrandr absent the failure
    // names this one, and the other shows up only after this one is installed and the program is
    // started again.
    const char *xext;
    // The last library the bind insists on; no function is looked up until all three are open.
    const char *xrandr;
    // The default lets an initialiser of three names still ask for the render library, as the
    // constant below does. A fourth value of nullptr skips it: the bind then succeeds with
    // has_render false, just as when the file is absent or lacks one of the calls. None of these
    // cases reaches r_failure, so has_render is the one place to learn of them.
    const char *xrender = "libXrender.so.1";
};

// The names carry the number of the binary interface, as the bare .so links usually come with
// development packages and may be absent where the program runs. The number also ties the library
// loaded to the interface of the headers the field types are taken from: a library under another
// number could hold the same symbols with other signatures, and the casts in the lookup would not
// notice.
inline constexpr HostX11Sonames kHostX11Sonames = {"libX11.so.6", "libXext.so.6", "libXrandr.so.2"};

// Loads the libraries and fills the table at the first call; later calls answer what the first
// one did, whatever they name. False when a library is missing or lacks a function: r_failure
// then names it, and no library stays loaded.
bool HostX11Bind(const HostX11Sonames &sonames, std::string &r_failure);

// The table, once HostX11Bind has succeeded, which every open display implies.
extern HostX11Library g_x11;

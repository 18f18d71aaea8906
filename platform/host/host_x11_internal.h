// What the files of the X connection share: the display and its input method.
#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/host/host_x11.h"
#include "platform/host/host_x11_drag_session.h"
#include "platform/host/host_x11_library.h"
#include "platform/host/host_xsettings.h"

// The most code points a composition holds; a method that draws more has the rest cut.
inline constexpr size_t kHostX11MaximumComposition = 4096;

// A window's composition as its context's callbacks left it, in code points.
struct HostX11Composition
{
    bool inline_input = false;
    bool over_the_spot = false;
    std::u32string text;
    uint32_t caret = 0;
    std::u32string result;
    std::pair<int32_t, int32_t> spot;
};

// Another client's drag over one of the engine's windows: which messages are followed, the types
// the source offers, the action its last move asked for, the ones it lists, and where the last
// move was in the window.
struct HostX11Drag
{
    HostX11DragSession session;
    std::vector<std::string> types;
    uint32_t asked = 0;
    uint32_t listed = 0;
    int32_t x = 0, y = 0;
};

struct HostX11State
{
    Display *display = nullptr;
    std::string name;
    void *display_change_window = nullptr;
    bool has_randr = false;
    int randr_event_base = 0;
    // Opened by the first input context asked for: its start reads the locale's compose table, a
    // good part of opening the display, which a start that takes no typing never needs.
    XIM input_method = nullptr;
    bool input_method_tried = false;
    // One input context per window, for the text of its key presses, with its composition; the
    // preedit styles the method offers (XIMPreedit… bits) and whether new contexts are inline.
    std::map<Window, XIC> contexts;
    std::map<Window, HostX11Composition> compositions;
    uint32_t input_styles = 0;
    // The fonts a method drawing over the spot draws the composition in.
    XFontSet spot_fonts = nullptr;
    bool (*inline_input)(void) = nullptr;
    HostX11KeyMapper key_mapper = nullptr;
    // The keys held down, by key code: with detectable repeat a held key sends presses only,
    // and each after the first is a repeat.
    std::set<unsigned int> held_keys;
    // The last press, for telling a double click from two presses.
    Window press_window = 0;
    unsigned int press_button = 0;
    Time press_time = 0;
    int press_x = 0, press_y = 0;
    bool press_was_double = false;
    // The windows of 32-bit pixels with alpha, their visual and colormap, and the context that
    // draws on them.
    std::set<Window> alpha_windows;
    Visual *alpha_visual = nullptr;
    Colormap alpha_colormap = 0;
    GC alpha_gc = nullptr;
    // The window the pointer last entered, 0 once it left.
    Window pointer_window = 0;
    // The status icon's window, docked in the tray and again whenever a tray manager starts, and
    // the number of the last balloon message sent to the tray.
    Window tray_icon = 0;
    uint32_t tray_message = 0;
    // The engine's windows' sizes as made, asked for, or configured, so that an update needs no
    // round trip to learn them; a configuration the server told of before the last request for
    // a size (an older serial number) is out of date.
    struct Size
    {
        uint32_t width, height;
        unsigned long serial;
    };
    std::map<Window, Size> window_sizes;
    // The type of the event that tells a shared-memory put done, 0 until one is asked for.
    int put_done_event = 0;
    // The window holding the pointer grab, 0 for none, and the serial number of the request
    // that made it.
    Window grab_window = 0;
    unsigned long grab_serial = 0;
    // The windows that take drops, and the drag over one of them.
    std::set<Window> drop_targets;
    HostX11Drag drag;
    // The desktop's settings manager, 0 while none runs, and the last well-formed settings it
    // published (none while no manager runs).
    Window settings_manager = 0;
    HostXSettings settings;
};

extern HostX11State g_host_x11;

Atom HostX11Atom(const char *name);
// The window's input context, made on first use (the connection's input method opened with the
// first); null without an input method. Forgetting it destroys it with its composition.
XIC HostX11ContextOf(Window window);
void HostX11ForgetContext(Window window);
// Text the method committed: the result of an inline composition (true), or plain characters.
bool HostX11CommitText(Window window, const char *text, int length);
// A key pressed or let go, as key and character messages; a press the input method took.
void HostX11PostKey(XKeyEvent &event, bool press);
void HostX11KeyFiltered(XKeyEvent &event);
// The drag protocol's messages to a window (host_x11_drag.cpp): true when the event was one.
// Marking a new window a drop target; forgetting one that is gone ends a drag over it.
bool HostX11DragHandleMessage(const XClientMessageEvent &event);
void HostX11DragMarkTarget(Window window);
void HostX11DragForget(Window window);
// The desktop's settings (host_x11_settings.cpp): starts following the manager as the
// connection opens; an event of the manager's window, or a manager announcing itself (true when
// the event was that message), reads the settings again and tells the hidden window when they
// changed.
void HostX11SettingsWatch(void);
void HostX11SettingsFollowEvent(const XEvent &event);
bool HostX11SettingsHandleMessage(const XClientMessageEvent &event);
// A tray manager announcing itself (host_x11_tray.cpp): true when the event was its message.
bool HostX11TrayHandleMessage(const XClientMessageEvent &event);
// An event that may end the pointer grab (host_x11_grab.cpp): a loss is told to the window.
void HostX11GrabFollowEvent(const XEvent &event);
// An event read from the connection, as the reader handles it: filtered, served or posted;
// answers whether a message was posted.
bool HostX11HandleEvent(XEvent &event);
// Gives back the pixel buffer, before the connection closes.
void HostX11ReleasePixelBuffer(void);
// The visual of 32-bit pixels with alpha and its colormap, found once; false when the server
// has none.
bool HostX11FindAlphaVisual(void);
// The drag's image (host_x11_drag_image.cpp): an unmapped window of no input holding it, 0 when
// the drag has none or it cannot be shown; moving maps it with the image's point at the root
// point given.
Window HostX11DragImageCreate(const HostX11DragSource &drag);
void HostX11DragImageMove(Window window, const HostX11DragSource &drag, int x, int y);
// The drag actions of the drag protocol and their atoms: 0 and None for anything else.
uint32_t HostX11DragActionOfAtom(Atom atom);
Atom HostX11DragAtomOfAction(uint32_t action);
// An image read from the server as opaque 0xAARRGGBB words, row after row, stride bytes apart.
void HostX11ImageToOpaqueWords(XImage *image, uint32_t width, uint32_t height, uint32_t *r_pixels,
                               size_t stride);

// The connection to an X server, when the process has a display: the one place that speaks
// Xlib. Windows are named by their X ids; events arrive as the window messages of
// host_messages.h, posted when the message queue is read or waited on, so the platform's wait
// and window procedure serve X as they serve any window system. An X error (a window that is
// gone, another client's property) is caught and counted: the request does nothing. Losing the
// server ends the process with a message on standard error and exit code 1, since no window can
// be served any longer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// wParam of kHostMessagePaint: the exposed rectangle, x and y in the low words, width and height
// in the high ones, in window pixels.
inline uint64_t HostX11PackRect(int32_t x, int32_t y, uint32_t width, uint32_t height)
{
    auto word = [](int64_t v) { return uint64_t(uint16_t(v < 0 ? 0 : v > 65535 ? 65535 : v)); };
    return word(x) | word(y) << 16 | word(width) << 32 | word(height) << 48;
}

// Opens the display (null: $DISPLAY); false, with nothing open, when none answers. Events of
// the root window that tell of display changes (monitors, the work area, the resources) are
// selected; each arrives as kHostMessageDisplayChange to the hidden window once one is made.
bool HostX11Open(const char *name);
bool HostX11IsOpen(void);
void HostX11Close(void);
// The connection's descriptor, -1 without one: a wait that does not go through the message
// queue watches it so that a lost server is noticed there too.
int HostX11ConnectionDescriptor(void);
// The display string the connection was opened with (":1").
std::string HostX11DisplayName(void);
// The default visual's class (0 StaticGray … 4 TrueColor, 5 DirectColor) and the depth.
uint32_t HostX11VisualClass(void);
uint32_t HostX11Depth(void);
// The screen's size in pixels and in millimetres.
void HostX11ScreenSize(uint32_t &r_width, uint32_t &r_height, uint32_t &r_width_mm,
                       uint32_t &r_height_mm);
uint64_t HostX11RootWindow(void);
// The connection as an opaque handle, for a benchmark's own requests beside the engine's; null
// without a connection.
void *HostX11DisplayHandle(void);
void HostX11Flush(void);
// Waits until the server has handled every request sent.
void HostX11Sync(void);
// How many X errors the handler has caught since the connection opened.
uint32_t HostX11ErrorCount(void);
// Puts the connection's error and lost-server handlers back after a library that opens
// connections of its own set its handlers for the whole process (GTK does as it starts): the
// engine's connection is handled as before, the library's keep the library's handlers.
void HostX11ReclaimErrorHandlers(void);
// Reads what the server sent into the message queue; answers whether a message was posted.
bool HostX11Drain(void);

// Maps a keysym to the virtual key of the key messages, setting the extended flag for the keys
// that have one (keypad Enter, right Control and Alt, the navigation block); 0 for none. Set
// by the platform, which owns the key table.
using HostX11KeyMapper = uint32_t (*)(uint32_t keysym, bool &r_extended);
void HostX11SetKeyMapper(HostX11KeyMapper mapper);

// The input method. A window's context is made with its first key or focus: with inline input
// (the query, set by the platform, answers at that moment) its composition is kept here and told
// as the composition messages, the committed text as a result; otherwise the method draws the
// composition over the spot set for the window. The preedit operations are what the method's
// callbacks do; they are open for feeding a composition by hand.
void HostX11SetInlineInputQuery(bool (*query)(void));
bool HostX11HasInputContext(uint64_t window);
bool HostX11CompositionIsInline(uint64_t window);
// The composition (which 0) with its caret, or the last result (which 1), in UTF-16 units;
// false when the window has no context.
bool HostX11GetComposition(uint64_t window, uint32_t which, std::u16string &r_text,
                           uint32_t &r_caret);
// The over-the-spot position in window pixels; false for a context of another style.
bool HostX11SetCompositionSpot(uint64_t window, int32_t x, int32_t y);
bool HostX11GetCompositionSpot(uint64_t window, int32_t &r_x, int32_t &r_y);
// Drops the composition the method holds.
void HostX11ResetComposition(uint64_t window);
void HostX11PreeditStart(uint64_t window);
// Replaces length code points at first by the text, caret then at the code point given; a
// change outside the text is cut to it.
void HostX11PreeditDraw(uint64_t window, int32_t caret, int32_t first, int32_t length,
                        const std::u32string &text);
void HostX11PreeditCaret(uint64_t window, int32_t position);
void HostX11PreeditDone(uint64_t window);
// The text the method commits (UTF-8): an inline composition's result; false for a context that
// does not compose inline, whose commits are plain characters.
bool HostX11PreeditCommit(uint64_t window, const std::string &text);

// A property as the server holds it: its type's name, format (8, 16 or 32) and items, 32-bit
// items widened to 64 bits as Xlib hands them over. Reads are bounded.
struct HostX11Property
{
    std::string type;
    uint32_t format = 0;
    uint32_t count = 0;
    std::vector<uint8_t> data;
};
// The property of the window (0: the root), at most the given number of 32-bit units; false
// when it is absent or the window is gone.
bool HostX11GetProperty(uint64_t window, const char *name, uint32_t max_units,
                        HostX11Property &r_property);
// Replaces a property: 8-bit items of type UTF8_STRING, STRING and the like, 32-bit CARDINAL,
// ATOM (names, interned here) or WINDOW items.
void HostX11SetStringProperty(uint64_t window, const char *name, const char *type,
                              const std::string &value);
void HostX11SetCardinalProperty(uint64_t window, const char *name, const char *type,
                                const std::vector<uint64_t> &values);
void HostX11SetAtomProperty(uint64_t window, const char *name,
                            const std::vector<const char *> &atoms);
void HostX11DeleteProperty(uint64_t window, const char *name);

// Windows. A new window is a top-level input-output window of the default visual, unmapped,
// selecting the events the window messages come from, with WM_DELETE_WINDOW among its
// protocols, the class and the process id set. 0 when the server refuses.
uint64_t HostX11CreateWindow(int32_t x, int32_t y, uint32_t width, uint32_t height,
                             const char *class_name);
// A window of the same kind at the window's place and size, unmapped: with alpha, of 32-bit
// pixels that blend with what lies behind (premultiplied, drawn through the pixel buffer), else
// of the default visual. 0 when the window is gone or the server has no 32-bit visual.
uint64_t HostX11CreateWindowLike(uint64_t window, bool alpha, const char *class_name);
bool HostX11HasAlpha(uint64_t window);
// Puts the window just below the old one and maps it when the old one is mapped, so that it
// takes the old one's place.
void HostX11ShowInPlaceOf(uint64_t window, uint64_t old);
// An input-only window that is never mapped: an address for messages and selections, and the
// one the display changes are told to.
uint64_t HostX11CreateHiddenWindow(void);
void HostX11DestroyWindow(uint64_t window);
// A child window of the parent, 1 × 1 at its origin and unmapped, for holding another client's
// window; 0 when the server refuses.
uint64_t HostX11CreateChildWindow(uint64_t parent);
// Makes the window a child of the parent (0: the root) at the place given.
void HostX11ReparentWindow(uint64_t window, uint64_t parent, int32_t x, int32_t y);
// Puts another client's window into the engine's save-set, or takes it out: the server gives a
// window of the set back to the root when the engine's connection ends.
void HostX11SetInSaveSet(uint64_t window, bool kept);
// Maps or unmaps a child window, without raising it.
void HostX11ShowChild(uint64_t window, bool shown);
// Asks the server to keep the whole contents of another client's window while it is mapped,
// covered or not, or to stop; false when the server or the libraries cannot.
bool HostX11KeepWindowContents(uint64_t window, bool kept);
// The pixels of a viewable window at its size, opaque 0xAARRGGBB words row after row: what the
// server keeps of it when asked to, else what shows of it. False when it is not viewable or gone.
bool HostX11ReadWindowPixels(uint64_t window, uint32_t &r_width, uint32_t &r_height,
                             std::vector<uint32_t> &r_pixels);
// Stacks the window just above its sibling, or at the bottom of its siblings for 0.
void HostX11StackChildAbove(uint64_t window, uint64_t sibling);
void HostX11MapWindow(uint64_t window);
void HostX11UnmapWindow(uint64_t window);
void HostX11IconifyWindow(uint64_t window);
void HostX11RaiseWindow(uint64_t window);
void HostX11MoveResizeWindow(uint64_t window, int32_t x, int32_t y, uint32_t width,
                             uint32_t height);
// The window's inner rectangle on the root; false when it is gone.
bool HostX11GetWindowRect(uint64_t window, int32_t &r_x, int32_t &r_y, uint32_t &r_width,
                          uint32_t &r_height);
// The size of one of the engine's windows as the server last told it, with no round trip; another
// window's is asked for. False when it is gone.
bool HostX11GetWindowSize(uint64_t window, uint32_t &r_width, uint32_t &r_height);
// Whether the window is mapped (viewable or not).
bool HostX11IsMapped(uint64_t window);
void HostX11SetFocus(uint64_t window);
// The window that has the keyboard focus, 0 for none (or the root, or pointer-root).
uint64_t HostX11GetFocus(void);
// WM_NORMAL_HINTS: the smallest and largest content sizes.
void HostX11SetSizeHints(uint64_t window, uint32_t min_width, uint32_t min_height,
                         uint32_t max_width, uint32_t max_height);
// Clears the window's exposed rectangle to its background (a region redrawn next).
void HostX11ClearArea(uint64_t window, int32_t x, int32_t y, uint32_t width, uint32_t height);

// The window's bounding shape: the union of the rectangles (window pixels); with none given and
// clear set, the window's own rectangle again.
struct HostX11Rectangle
{
    int16_t x, y;
    uint16_t width, height;
};
void HostX11SetShape(uint64_t window, const std::vector<HostX11Rectangle> &rectangles, bool clear);
// The rectangles of the window's bounding shape as the server has it.
std::vector<HostX11Rectangle> HostX11GetShape(uint64_t window);
// The runs of each row of width × height premultiplied 0xAARRGGBB words that are at least half
// opaque, one rectangle a run, row by row: the shape that shows an image's alpha on a window
// that cannot blend. None for sides past the protocol's 32,767.
std::vector<HostX11Rectangle> HostX11OpaqueRuns(const uint32_t *pixels, uint32_t width,
                                                uint32_t height);
// Whether a compositing manager owns the screen's selection: windows then blend with what lies
// behind them.
bool HostX11CompositingManagerRuns(void);

// A bitmap of width × height pixels to draw a window's update into, 32-bit XRGB words in native
// order, rows width × 4 bytes apart: in memory the server shares where it can, else the
// process's own. Its contents are kept until the next call, which waits until the server has
// read what was put from it; null when there is no display or no room, or when the default
// visual is not a 24-bit true-colour one of that layout.
void *HostX11PixelBuffer(uint32_t width, uint32_t height);
// Puts the rectangle of the last bitmap at the same place on the window; false when it does
// not lie within the bitmap. On a window with alpha the words are premultiplied ARGB.
bool HostX11PutPixels(uint64_t window, int32_t x, int32_t y, uint32_t width, uint32_t height);

// The screen's pixels as a person sees them (the root window's contents), 0xAARRGGBB words with
// alpha 255, row by row into the caller's rows, stride bytes apart; false when the rectangle is
// empty, leaves the screen or cannot be read.
bool HostX11ReadScreen(int32_t x, int32_t y, uint32_t width, uint32_t height, uint32_t *r_pixels,
                       size_t stride);
// Lets the user drag out a rectangle of the screen: the pointer and keyboard grabbed, a cross
// cursor, the band drawn inverting on the root so that drawing it twice puts the pixels back.
// Answers false when Escape ends it (or the grabs are refused); a press and release less than 4
// pixels apart both ways gives a rectangle of no size at the press. Other events wait their
// turn meanwhile.
bool HostX11SelectScreenArea(int32_t &r_x, int32_t &r_y, uint32_t &r_width, uint32_t &r_height);
// The topmost mapped window at the root point, a window manager's frame standing for the
// client it holds: its inner rectangle on the root; 0 when there is none.
uint64_t HostX11TopWindowAt(int32_t x, int32_t y);

// Drag and drop with other clients, version 5 of the X drag protocol. Every top-level window
// the engine makes is a drop target: another client's drag over one arrives as the drag
// messages of host_messages.h. Its messages come from any client, so only a drag that entered
// one of these windows is followed, by the source that began it, one at a time; a type list is
// read up to the limit. The bytes dropped are read through the "XdndSelection" selection.
inline constexpr size_t kHostX11DragMaxTypes = 1024;
// The actions, as bits: move 1, copy 2, link 4; 0 for none.
enum : uint32_t
{
    kHostX11DragMove = 1,
    kHostX11DragCopy = 2,
    kHostX11DragLink = 4,
};
// The types the drag over the window offers (in its order) and the actions its source allows:
// the one it asks for in its last move and those it lists. False when no drag is over it.
bool HostX11DragOffer(uint64_t window, std::vector<std::string> &r_types, uint32_t &r_actions);
// Answers the drag's last move over the window: the action a drop would take, none refusing.
void HostX11DragStatus(uint64_t window, uint32_t action);
// Ends the drop on the window with the action taken (none: refused) and forgets the drag.
void HostX11DragFinish(uint64_t window, uint32_t action);

// A drag out of the engine: the types it offers (in order) and each one's bytes when a target
// asks for them, the actions it allows, and what its moves over the engine's own windows do
// there, which the protocol does not carry: an enter, each move (answering the action a drop
// would take, none refusing), a leave, and the drop (answering the action taken).
struct HostX11DragSource
{
    std::vector<std::string> types;
    std::function<bool(const std::string &type, std::vector<uint8_t> &r_bytes)> provide;
    uint32_t allowed = 0;
    std::function<void(uint64_t window)> enter;
    std::function<uint32_t(uint64_t window, int32_t x, int32_t y, uint64_t modifiers)> move;
    std::function<void(uint64_t window)> leave;
    std::function<uint32_t(uint64_t window, int32_t x, int32_t y, uint64_t modifiers)> drop;
    // The image shown under the pointer meanwhile: premultiplied 0xAARRGGBB words row by row
    // (none when their count is not width × height), and its point that lies under the pointer.
    std::vector<uint32_t> image;
    uint32_t image_width = 0, image_height = 0;
    int32_t image_x = 0, image_y = 0;
};
// Runs the drag from the window until the button is let go or Escape is pressed: the pointer
// and keyboard grabbed, the window taking drops under the pointer told of it as it moves, and
// the one under the release given the drop. Answers the action taken: none when the drop was
// refused, nothing took drops there, Escape cancelled, the grabs were refused, or the target
// did not finish within two seconds. Other events wait their turn meanwhile; requests for the
// drag's selection are served. The image follows the pointer in a window of its own that the
// pointer passes through; it goes when the drag ends.
uint32_t HostX11RunDrag(uint64_t window, const HostX11DragSource &drag);

// The system tray: the manager owning _NET_SYSTEM_TRAY_S<screen> embeds a window of the
// engine's (XEmbed) as the status icon. Docking asks the manager to take the window, and asks
// every manager that starts later, once it is found to own the tray's selection; without a
// manager the window waits, unmapped. The manager is 0 when there is none.
uint64_t HostX11TrayManager(void);
bool HostX11TrayDock(uint64_t window);
// Forgets the window as the icon, before it is destroyed.
void HostX11TrayUndock(uint64_t window);
// A balloon: the text (UTF-8) told to the manager as one message of the icon, shown for the
// time given; false without a manager.
bool HostX11TrayShowMessage(uint64_t window, const std::string &text, uint32_t timeout_ms);

// Pointer.
bool HostX11QueryPointer(int32_t &r_x, int32_t &r_y);
void HostX11WarpPointer(int32_t x, int32_t y);
// The grab: every pointer event goes to the window, in its pixels, wherever the pointer is, until
// it is ungrabbed. False when the server refuses (another client holds a grab, or the window is
// not viewable). When the grab ends without being asked (the window unmapped or gone, the server
// ending it), the window is sent kHostMessageCaptureChanged, once.
bool HostX11GrabPointer(uint64_t window);
void HostX11UngrabPointer(void);
// The window holding the grab, 0 for none.
uint64_t HostX11GrabWindow(void);
// The topmost mapped top-level window under the root point among the ones given, 0 for none.
uint64_t HostX11WindowAtPoint(int32_t x, int32_t y, const std::vector<uint64_t> &candidates);

// Cursors, named by their X ids; 0 is none. The shapes of the server's cursor font that the
// system cursors are.
enum HostX11CursorShape : uint32_t
{
    kHostX11CursorArrow,
    kHostX11CursorIBeam,
    kHostX11CursorWait,
    kHostX11CursorCross,
    kHostX11CursorHelp,
    kHostX11CursorMove,
};
uint64_t HostX11CreateShapeCursor(HostX11CursorShape shape);
// A cursor that shows nothing: the pointer hidden.
uint64_t HostX11CreateBlankCursor(void);
// Whether cursors may carry soft edges: the render extension (0.5 or later, through libXrender)
// on a screen at least 24 bits deep.
bool HostX11CursorsHaveAlpha(void);
// A cursor of premultiplied 0xAARRGGBB words, rows stride bytes apart, with its hot spot; 0
// when the cursors have no alpha, or for an empty size or a hot spot outside the pixels.
uint64_t HostX11CreateAlphaCursor(const uint32_t *pixels, uint32_t width, uint32_t height,
                                  uint32_t stride, int32_t hot_x, int32_t hot_y);
// A two-colour cursor from 1-bit rows (stride bytes apart, the most significant bit the
// leftmost pixel): where the mask is set, black for a set source bit and white otherwise; clear
// elsewhere. 0 for an empty size or a hot spot outside the pixels.
uint64_t HostX11CreateMaskCursor(const void *source, const void *mask, uint32_t width,
                                 uint32_t height, uint32_t stride, int32_t hot_x, int32_t hot_y);
void HostX11FreeCursor(uint64_t cursor);
// The cursor the window shows while the pointer is over it; 0 gives it its parent's.
void HostX11DefineCursor(uint64_t window, uint64_t cursor);
// The window the pointer last entered, 0 once it has left it.
uint64_t HostX11PointerWindow(void);

// The monitors RandR lists, in its order (the whole screen when RandR lists none).
struct HostX11Monitor
{
    int32_t x, y;
    uint32_t width, height;
    bool primary;
};
std::vector<HostX11Monitor> HostX11ListMonitors(void);

// Rings the bell at the pitch (Hz) and duration (ms) given, putting the keyboard's bell
// settings back afterwards; with 0 for both, the server's own bell.
void HostX11Bell(uint32_t pitch, uint32_t duration);

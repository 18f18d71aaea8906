// The screen context: the one object through which every part of the engine reaches the
// platform's screen: windows, displays and pixel scale, the mouse and cursors, the keyboard
// state, beeps, timed messages, the wait, printers and font files. This base is what the engine
// runs on without a user interface: each query answers a fixed value, and the wait still runs
// the run-loop actions, delivers timed messages and the event queue, and sleeps until the next
// one is due. A platform screen derives from it and overrides what a window system answers.
//
// The base also keeps what is the same on every screen: the timed messages (in the order they
// fall due), the run-loop actions, the object motions, the colour operations and the abort flag.
// What of it runs the engine (delivering timed messages, moving objects, the base's wait) is
// defined by the object model, which the base reaches through RyScreenEngineHooks
// (screen_engine.h); the rest is defined on this floor.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/strings/strings.h"
#include "foundation/values/name.h"
#include "platform/interface/screen_types.h"

class RyExecContext;
class RyImage;
class RyObject;
struct RyBitmap;
class RyPrinter;
struct RyPrinterOptions;
class RyScriptEnvironment;
class RyStack;
struct RyCursor;
struct RyCursorRaster;
struct RyGRegion;
class RyStackSurface;

// Draws a window's surface in place of its stack; false when it drew nothing.
using RyWindowPaintCallback = bool (*)(RyStackSurface &surface, const void *context);
struct RyObjectHandle;
struct RySystemColorScheme;

// The colour space an image file declares, for a transform to the screen's.
enum RyColorSpaceKind : uint32_t
{
    kRyColorSpaceCalibrated = 1,
    kRyColorSpaceStandard = 2,
    kRyColorSpaceICC = 3,
};

struct RyColorSpaceInfo
{
    RyColorSpaceKind kind;
    // Calibrated: white point, red, green and blue chromaticities (x, y each), then gamma.
    double white_x, white_y, red_x, red_y, green_x, green_y, blue_x, blue_y, gamma;
    // Standard: the rendering intent.
    uint32_t intent;
    // ICC: the profile's bytes.
    const void *profile;
    uint32_t profile_length;
};

// Opaque to callers: what a screen with colour management makes.
struct RyColorTransform;

// A message due to an object at a time. The entry holds a reference to the handle, the name and
// the parameters: a proper list with one element per parameter, or null for none.
struct RyPendingMessage
{
    RyObjectHandle *target;
    RyNameRef message;
    RyValueRef parameters;
    // Seconds of the screen's clock (RyScreenGetCurrentTime).
    double fire_time;
    // 0 for the engine's own messages; script messages are numbered from 1.
    uint32_t id;
    // The order of adding, which decides between messages due at the same time.
    uint64_t sequence;
    // A script's message with data among its parameters that holds line breaks.
    bool holds_data_lines = false;
};
using RyTimedMessage = RyPendingMessage;

// The order of the pending messages' heap: whether a falls due after b, so that the later entry
// sinks and entries of one time keep the order they were added in.
inline bool RyPendingMessageDueLater(const RyPendingMessage &a, const RyPendingMessage &b)
{
    return a.fire_time != b.fire_time ? a.fire_time > b.fire_time : a.sequence > b.sequence;
}

// A callback run on every pass of a wait; added twice, it must be removed twice.
struct RyRunloopAction
{
    void (*callback)(void *context);
    void *context;
    uint32_t references;
    RyRunloopAction *next;
};

// One object gliding along a path of centre points, a segment at a time.
struct RyObjectMotion
{
    RyObjectMotion *next;
    RyObjectMotion *previous;
    RyObjectHandle *target;
    std::vector<RyPoint> path;
    uint16_t segment;
    // The top-left position at the end of the segment.
    int16_t target_x, target_y;
    double dx, dy;
    double segment_start;
    double segment_duration;
    double speed;
    bool silent;
};

// The clock of timed messages and waits, in seconds; it never steps back.
double RyScreenGetCurrentTime();

// The beep sound setting.
enum RyBeepSound : uint8_t
{
    kRyBeepSoundUnset,
    kRyBeepSoundInternal,
    kRyBeepSoundSystem,
};

// The kinds of queued input FlushEvents discards.
enum RyFlushKind : uint32_t
{
    kRyFlushAll = 0,
    kRyFlushMouseDown = 1,
    kRyFlushMouseUp = 2,
    kRyFlushKeyDown = 3,
    kRyFlushKeyUp = 4,
    kRyFlushFocus = 7,
};

class RyScreenContext
{
  public:
    // Starts the notification queue, which the waits run and sleep on; the destructor shuts it
    // down and lets go of every timed message, action and motion.
    RyScreenContext();
    virtual ~RyScreenContext();
    RyScreenContext(const RyScreenContext &) = delete;
    RyScreenContext &operator=(const RyScreenContext &) = delete;

    // "internal" or "system", caselessly; false, leaving the setting, for anything else.
    [[nodiscard]] virtual bool SetBeepSound(RyStringRef name);
    // The setting in lower case, "system" when none was set.
    [[nodiscard]] virtual bool GetBeepSound(RyStringRef &r_sound);
    virtual bool HasFeature(uint32_t) { return false; }
    [[nodiscard]] virtual bool Open() { return true; }
    virtual bool Close() { return true; }
    virtual RyNameRef GetDisplayName() { return kRyEmptyName; }
    // Builds the record of each engine cursor number again (cursor.h) and shows each open
    // stack's cursor from the new set.
    virtual void ResetCursors() {}
    // The record of the engine cursor number, the screen's; null without one.
    virtual RyCursor *GetEngineCursor(uint32_t) { return nullptr; }
    // What the pointer shows now: over the window it is in (null or kind 0 hides it).
    virtual void SetCursor(RyCursor *) {}
    // What the pointer shows whenever it is over the window; null for the system's default.
    virtual void SetWindowCursor(const RyPlatformWindow &, RyCursor *) {}
    virtual void GrabPointer(const RyPlatformWindow &) {}
    // Ends the grab, wherever it was made.
    virtual void UngrabPointer() {}
    virtual void ReleasePointer() {}
    virtual uint16_t GetWidthMM() { return 1; }
    virtual uint16_t GetHeightMM() { return 1; }
    // The largest polygon point count.
    virtual uint16_t GetMaxPoints() { return 1; }
    // 0-5: StaticGray, GrayScale, StaticColor, PseudoColor, TrueColor, DirectColor.
    virtual uint16_t GetVisualClass() { return 1; }
    virtual uint16_t GetDepth() { return 0; }
    virtual RyPoint LogicalToScreenPoint(RyPoint point) { return point; }
    virtual RyPoint ScreenToLogicalPoint(RyPoint point) { return point; }
    virtual RyRectangle LogicalToScreenRect(RyRectangle rect) { return rect; }
    virtual RyRectangle ScreenToLogicalRect(RyRectangle rect) { return rect; }
    virtual bool DisplaysUnchanged(bool) { return false; }
    virtual uint16_t GetWidth() { return 1; }
    virtual uint16_t GetHeight() { return 1; }
    virtual bool ListDisplays(bool, RyDisplayInfo *&, uint32_t &) { return false; }
    // The window's rectangle in logical screen coordinates; false for no window, or one this
    // screen did not make. Without a window system a window is where its stack last put it.
    virtual bool GetWindowGeometry(const RyPlatformWindow &window, RyRectangle &r_rect);
    // Moves and sizes the window to the rectangle; a window of another screen is left alone.
    virtual void SetWindowGeometry(const RyPlatformWindow &window, const RyRectangle &rect);
    virtual void ConstrainWindowRect(RyRectangle &, bool, uint32_t) {}
    virtual void QueryMouse(int16_t &r_x, int16_t &r_y) { r_x = r_y = 0; }
    virtual void SetMouse(int16_t, int16_t) {}
    virtual RyStack *GetStackAtPoint(int16_t, int16_t) { return nullptr; }
    virtual bool GetNativeDisplay(void *&) { return false; }
    virtual bool HasNativeLayers() { return false; }
    virtual RyRectangle GetDisplayViewport(const RyDisplayInfo &display)
    {
        return display.viewport;
    }
    virtual void ShowWindow(const RyPlatformWindow &, uint32_t) {}
    virtual void HideWindow(const RyPlatformWindow &) {}
    // Takes the window down; its handle names no window afterwards.
    virtual void DestroyWindow(RyPlatformWindow &window);
    virtual void RaiseWindow(const RyPlatformWindow &) {}
    virtual void IconifyWindow(const RyPlatformWindow &) {}
    virtual void UniconifyWindow(const RyPlatformWindow &) {}
    virtual void SetWindowTitle(const RyPlatformWindow &, RyStringRef) {}
    // The region (window coordinates) must be painted again: the window's paint asks its stack
    // to render it. Without a window system nothing is painted.
    virtual void InvalidateWindow(const RyPlatformWindow &, RyGRegion *) {}
    // Repaints the region of the window (window coordinates) at once, the callback drawing the
    // window's surface (device pixels) with the context instead of the window's stack: the
    // frames of visual effects. Without a window system nothing is painted.
    virtual void UpdateWindowWithCallback(const RyPlatformWindow &, RyGRegion *,
                                          RyWindowPaintCallback, const void *)
    {
    }
    // The window's opacity, 0 clear to 255 opaque.
    virtual void SetWindowOpacity(const RyPlatformWindow &, uint8_t) {}
    virtual void Sync() {}
    // The system's alert; without a window system, the terminal's bell on standard error.
    virtual void Beep();
    virtual void SetInputFocus(const RyPlatformWindow &) {}
    virtual void SetInvalidateOnScroll(uint16_t) {}
    virtual void CopyArea(const RyPlatformWindow &, const RyPlatformWindow &, RyRectangle, RyPoint,
                          uint32_t)
    {
    }
    // Colour management of decoded pixels (0xAARRGGBB words). A screen without it, like this
    // base, makes no transform, and images keep the colours their files hold.
    virtual RyColorTransform *CreateColorTransform(const RyColorSpaceInfo &) { return nullptr; }
    virtual void DestroyColorTransform(RyColorTransform *) {}
    [[nodiscard]] virtual bool TransformImageColors(RyColorTransform *, void *, uint32_t, uint32_t,
                                                    uint32_t)
    {
        return false;
    }
    // A record of kind 2 for a cursor of the pixels with the hot spot; null when none is made.
    virtual RyCursor *CreateImageCursor(const RyCursorRaster &, int16_t, int16_t)
    {
        return nullptr;
    }
    // Lets go of the record and what it owns; null allowed.
    virtual void FreeCursor(RyCursor *) {}
    // A window for a stack that opens. Without a window system every new window gets a handle
    // of its own, counting from 2 (1 is the root window), so that ids tell stacks apart.
    [[nodiscard]] virtual bool NewWindow(RyPlatformWindow &r_window);
    // The id scripts see is the window's handle: 0 for none.
    virtual uintptr_t GetWindowId(const RyPlatformWindow &window)
    {
        return reinterpret_cast<uintptr_t>(window.handle);
    }
    virtual bool WindowFromId(uintptr_t id, RyPlatformWindow &r_window)
    {
        r_window = {0, reinterpret_cast<void *>(id)};
        return id != 0;
    }
    virtual void *GetNativeView(const RyPlatformWindow &) { return nullptr; }
    // The menu bar shows the current menu-bar group, else the default one (which the current
    // one becomes when the default is gone): each of its buttons attaches its menu again.
    virtual void UpdateMenuBar();
    virtual void GetBeepProperty(uint32_t, int32_t &r_value) { r_value = 0; }
    virtual void SetBeepProperty(uint32_t, int32_t) {}
    virtual RyNameRef GetWindowingSystemName() { return kRyEmptyName; }
    virtual uint16_t GetImageDepth() { return 32; }
    virtual RyPlatformWindow GetRootWindow() { return {0, reinterpret_cast<void *>(uintptr_t(1))}; }
    // The screen's pixels as a bitmap (owned by the caller), or null: of the rectangle, of a part
    // of the window's client area, or of one the user drags out; the rectangle becomes what was
    // taken, in logical coordinates. The bitmap has the size given, or the rectangle's.
    virtual RyBitmap *Snapshot(RyRectangle &, uint32_t, const RyPoint *) { return nullptr; }
    virtual void ShowBackdrop(uint32_t) {}
    virtual void HideBackdrop(uint32_t) {}
    virtual void SetBackdrop(RyColor, void *, RyImage *) {}
    virtual void HideMenuBar() {}
    virtual void HideTaskbar() {}
    virtual void ShowMenuBar(uint32_t, double) {}
    virtual void ShowTaskbar(uint32_t, double) {}
    virtual const RySystemColorScheme *GetSystemColorScheme() { return nullptr; }
    virtual uint32_t FlushPaintMessages() { return 0; }
    // Whether the running script is to be aborted.
    virtual bool CheckAbortKey() { return false; }
    // Bit 0 Shift, 1 Control, 2 Alt, 7 Caps Lock.
    virtual uint16_t GetModifierState() { return 0; }
    // Whether the button (0 any, 1 left, 2 middle, 3 right) is down; a wait made meanwhile can
    // report abort.
    virtual bool GetMouseButtonState(uint32_t, bool &r_abort)
    {
        r_abort = false;
        return false;
    }
    // Takes one complete click of the button from the queued input.
    virtual bool TakeMouseClick(uint32_t, bool &r_abort)
    {
        r_abort = false;
        return false;
    }
    // Takes over one reference to the handle, the name and the parameters from the caller
    // (references are counted on the main thread only, so a poster on another thread must hand
    // over what it holds), gives the message the next id and queues it. False, with nothing
    // queued and the references released, when the list cannot grow.
    [[nodiscard]] virtual bool AddTimedMessage(RyObjectHandle *target, RyNameRef message,
                                               double fire_time, RyValueRef parameters,
                                               uint32_t &r_id);
    // Queues the message due now with an id, and up to two values as its parameters (the second
    // only with the first).
    [[nodiscard]] virtual bool QueueMessage(RyObjectHandle *target, RyNameRef message,
                                            RyValueRef first, RyValueRef second);
    // Runs passes until the deadline, quit, abort or (with any_event) the first event handled;
    // answers abort. Without dispatch only the engine's own messages are delivered.
    virtual bool Wait(double duration, bool dispatch, bool any_event);
    // Wakes a sleeping wait, from any thread.
    virtual void Wake();
    // Discards queued input of a kind.
    virtual void FlushEvents(RyFlushKind) {}
    virtual bool IsTripleClick() { return false; }
    [[nodiscard]] virtual bool GetKeysDown(RyStringRef &r_list);
    virtual uint8_t GetFontCharset(RyStringRef) { return 0; }
    virtual void CancelComposition(const RyPlatformWindow &) {}
    virtual void SetCompositionPosition(int16_t, int16_t) {}
    virtual void SetApplicationIcon(uint32_t) {}
    virtual void SetIconMenu(RyStringRef) {}
    virtual void SetStatusIcon(uint32_t, RyStringRef, RyStringRef) {}
    // A balloon of the status icon with its title and message; nothing without the icon.
    virtual void ShowBalloon(RyStringRef, RyStringRef) {}
    virtual void SetRaiseWindows(bool) {}
    // A printer with the defaults that prints nothing; null when out of memory.
    virtual RyPrinter *CreatePrinter();
    // A printer of its own for a destination ("pdf" where the desktop has one) writing to the
    // file with the options, set up from the current printer; null for a destination it does
    // not know, or without memory.
    virtual RyPrinter *CreatePrinterForDestination(const char *destination, const char *file,
                                                   const RyPrinterOptions &options,
                                                   const RyPrinter &current);
    // Whether drawing scales logical pixels, and by how much: one to one on this platform.
    virtual void SetupPixelScaling();
    [[nodiscard]] virtual bool ListPrinters(RyStringRef &r_list);
    // Runs a drag of the drag board out of the window holding the pointer, allowing the
    // actions (move 1, copy 2, link 4), with the image (an image object, or null for none)
    // following the pointer, its offset point under it; answers the action taken.
    virtual uint32_t DoDragDrop(uint32_t, RyObject *, RyPoint) { return 0; }
    virtual RyScriptEnvironment *CreateScriptEnvironment(RyStringRef) { return nullptr; }
    virtual bool LoadFontFile(RyStringRef, bool, void *&) { return false; }
    virtual bool UnloadFontFile(RyStringRef, bool, void *) { return false; }
    virtual void SetKeyboardType(RyStack *, uint32_t) {}
    virtual void SetReturnKeyType(RyStack *, uint32_t) {}
    // Called by a field just before it types text.
    virtual void WillTypeText(RyStringRef) {}
    virtual void GetSystemAppearance(uint32_t &r_value) { r_value = 0; }

    // The screen palette's entry; black for an index above 255.
    RyColor GetPaletteColor(uint32_t index) const;
    // A hexadecimal form ("#" and 3, 6, 9 or 12 digits) or a colour name; false when it is
    // neither.
    [[nodiscard]] bool LookupColor(RyStringRef text, RyColor &r_color) const;
    // The colour names LookupColor reads, in its table's order, one a line.
    [[nodiscard]] bool ListColors(RyStringRef &r_list) const;
    // "red,green,blue", a script-palette index, or what LookupColor reads; a name or
    // hexadecimal form is also handed back as the text itself when a name output is given.
    [[nodiscard]] bool ParseColorWithName(RyStringRef text, RyColor &r_color,
                                          RyStringRef *r_name) const;
    [[nodiscard]] bool ParseColor(RyStringRef text, RyColor &r_color) const
    {
        return ParseColorWithName(text, r_color, nullptr);
    }
    RyColor GetWhite() const { return m_white; }
    RyColor GetBlack() const { return m_black; }
    RyColor GetGray() const { return m_gray; }
    RyColor GetLightGray() const { return m_light_gray; }

    // The engine's abort flag: whether the abort key stopped the running script; the answer
    // lowers the flag, so one press stops one script.
    static bool AbortKeyPressed();
    static void SetAbortKeyPressed();
    // Whether the flag is up, leaving it so.
    static bool AbortKeyIsPending();
    // Whether the flag is up, without asking for the interrupt signal: a loop reads it on
    // every pass and polls the signal through AbortKeyPressed only now and then.
    static bool AbortKeyIsRaised() { return s_abort_key; }

    // Timed messages, main thread only. The list retains the handle and the name and its own
    // reference to the parameters; a message goes after every entry of equal fire time.
    [[nodiscard]] bool AddPendingMessage(RyObjectHandle *target, RyNameRef message,
                                         double fire_time, uint32_t id, RyValueRef parameters);
    // A script's "send … in": refused (false, nothing queued) when 65,535 messages are pending;
    // otherwise queued with a new id, which becomes "the result". `holds_data_lines` marks a
    // message whose evaluated parameters hold line breaks.
    [[nodiscard]] bool PostScriptMessage(RyObjectHandle *target, RyNameRef message,
                                         double fire_time, RyValueRef parameters,
                                         bool holds_data_lines = false);
    // The engine's own delayed message (id 0) after the delay in milliseconds, replacing any
    // pending one of that name to the object (every one to it for a null name); entries of dead
    // objects go too.
    [[nodiscard]] bool DelayMessage(RyObjectHandle *target, RyNameRef message, double delay_ms);
    // As DelayMessage with one parameter, replacing only the entries whose first parameter is
    // that very value.
    [[nodiscard]] bool DelayMessageWithParameter(RyObjectHandle *target, RyValueRef value,
                                                 RyNameRef message, double delay_ms);
    // An engine message due now, with the parameters (retained).
    [[nodiscard]] bool PostMessageNow(RyObjectHandle *target, RyNameRef message,
                                      RyValueRef parameters);
    // Removes the entries to the object with that name (caselessly; any name when null) and,
    // with a value, whose first parameter is that very value; entries of dead objects go too.
    void CancelMessages(RyObjectHandle *target, RyNameRef message, RyValueRef value = nullptr);
    void CancelMessageById(uint32_t id);
    // One line per script message of a live object: id, fire time (in the context's number
    // format), name and the object's long id, separated by commas.
    [[nodiscard]] bool ListPendingMessages(RyExecContext &context, RyStringRef &r_text);
    // Fires at most one due message (only the engine's own without dispatch, which also puts a
    // due "idle" off by the idle rate), advances the motions and lowers next to the time the
    // wait must wake up. True when a message was fired; now is then read again.
    bool HandlePendingMessages(double &x_now, double &x_next, bool dispatch);
    uint32_t PendingMessageCount() const { return uint32_t(m_timed.size()); }
    // The pending messages as a heap: the first is the one due next, the others in no order.
    const std::vector<RyPendingMessage> &GetTimedMessages() const { return m_timed; }
    void ClearTimedMessages();

    // Run-loop actions. Adding an action with the same callback and context counts it again.
    [[nodiscard]] bool AddRunloopAction(void (*callback)(void *), void *context,
                                        RyRunloopAction *&r_action);
    void RemoveRunloopAction(RyRunloopAction *action);
    void DoRunloopActions();

    // Object motions along paths of centre points. A duration of 0 takes the move speed and
    // hands back the duration it gives.
    [[nodiscard]] bool AddMove(RyObjectHandle *target, const RyPoint *path, uint16_t count,
                               double &x_duration, bool silent);
    void StopMove(RyObjectHandle *target, bool jump_to_end);
    void HandleMoves(double now, double &x_next);
    bool GetLockMoves() const { return m_motions_paused; }
    void SetLockMoves(bool paused);
    [[nodiscard]] bool ListMoves(RyStringRef &r_text);
    bool HasMoves() const { return m_motions != nullptr; }

    // Delivers the engine's user-signal counters as "signal" messages.
    void HandleSignals();

  protected:
    // Fires the entry at the index: removes it and delivers it to its object when it lives.
    void FireMessage(size_t index);
    uint32_t NextMessageId();
    // The last id given to a timed message.
    uint32_t m_message_id = 0;

  private:
    // The abort flag, one for every screen.
    static inline bool s_abort_key = false;
    // Takes the entry out of the heap; its references stay with the caller.
    void RemoveMessageAt(size_t index);
    // Removes, releasing them, the entries the predicate picks.
    template <typename Picks> void RemoveMessagesIf(Picks picks);
    size_t FindMessageToFire(double now, bool dispatch);
    RyObjectMotion *FindMotion(RyObjectHandle *target) const;
    void UnlinkMotion(RyObjectMotion *motion);

    // A binary heap on (fire time, sequence), so that adding and taking the next due message
    // stay logarithmic however many are pending; equal times still go in the order added.
    std::vector<RyPendingMessage> m_timed;
    uint64_t m_sequence = 0;
    RyObjectMotion *m_motions = nullptr;
    bool m_motions_paused = false;
    double m_pause_start = 0;
    RyBeepSound m_beep_sound = kRyBeepSoundUnset;
    RyRunloopAction *m_actions = nullptr;
    uintptr_t m_last_window = 1;
    // The windows this screen made, each with its rectangle, in the order made.
    struct WindowGeometry
    {
        uintptr_t handle;
        RyRectangle rect;
    };
    std::vector<WindowGeometry> m_windows;
    RyColor m_white = {0xFFFF, 0xFFFF, 0xFFFF};
    RyColor m_black = {0, 0, 0};
    RyColor m_gray = {0x8080, 0x8080, 0x8080};
    RyColor m_light_gray = {0xC0C0, 0xC0C0, 0xC0C0};
};

// The engine's screen: the one the engine made, else a base that answers without a window.
RyScreenContext &RyScreenContextGet();
// Makes the screen the engine's (null goes back to the base); the caller keeps ownership.
void RyScreenContextSet(RyScreenContext *screen);
// The platform's screen, which start-up makes and opens when the engine has a user interface: a
// new, unopened screen, null when memory runs out. Set by the application to the desktop's
// (RyDesktopInstall) before start-up; left null, start-up keeps the base.
extern RyScreenContext *(*RyPlatformScreenCreate)();
// The signal counters that HandleSignals delivers.
extern uint16_t RyUserSignalCounts[2];
// Set by SetupPixelScaling: whether the engine scales, and the logical-to-device factor.
extern bool RyUsePixelScaling;
extern double RyPixelScale;

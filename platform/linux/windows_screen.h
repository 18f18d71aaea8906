// The screen of a window system: a base screen whose wait pumps the thread's window messages
// between timed messages and queued events, keeps input that arrives while a wait does not
// dispatch for later replay, answers the abort key, the modifiers and the mouse buttons from
// that input, and takes timed messages posted from other threads.
#pragma once

#include <atomic>

#include <cstdint>
#include <list>
#include <map>
#include <vector>

#include "foundation/values/owned.h"
#include "platform/interface/cursor.h"
#include "platform/interface/input_state.h"
#include "platform/interface/screen_context.h"
#include "platform/linux/status_menu.h"

struct HostMessage;
struct RyBitmap;
struct RyWindowShape;
struct RyWindowLimitsPlace;
struct HostMutex;

// A window message kept for replay while a wait does not dispatch.
struct RyQueuedInput
{
    void *window;
    uint32_t message;
    uint64_t wparam;
    int64_t lparam;
    // The modifiers as they were when the message came.
    uint16_t modifiers;
    uint32_t time;
};

// The pump call that runs now; nested pumps each save and restore it.
struct RyPumpState
{
    // 0: the window procedure queues input instead of handling it.
    uint8_t dispatch;
    // The abort key was seen.
    uint8_t abort;
    uint8_t input_handled;
    uint8_t handled;
    // 1 for a message from the window system's queue, 0 for a replayed RyQueuedInput.
    uint8_t fresh;
    // 0 after a key-down, 1 after a key-up, 2 for any other message.
    uint32_t key_transition;
    uint32_t key_code;
};
extern RyPumpState *RyCurrentPumpState;

class RyWindowsScreen : public RyScreenContext
{
  public:
    RyWindowsScreen();
    ~RyWindowsScreen() override;

    // Makes the hidden window that other threads wake the pump through, and the screen mutex.
    [[nodiscard]] bool Open() override;
    bool Close() override;
    // The desktop printer (desktop_printer.cpp).
    RyPrinter *CreatePrinter() override;
    // The printing system's queues, one a line (desktop_printer.cpp).
    [[nodiscard]] bool ListPrinters(RyStringRef &r_list) override;
    // The PDF printer (custom_printer.cpp).
    RyPrinter *CreatePrinterForDestination(const char *destination, const char *file,
                                           const RyPrinterOptions &options,
                                           const RyPrinter &current) override;

    bool Wait(double duration, bool dispatch, bool any_event) override;
    // Safe from any thread. From another thread the message goes into a locked inbox that the
    // main thread moves into the list at the top of each pass of its wait, and the pump is woken.
    [[nodiscard]] bool AddTimedMessage(RyObjectHandle *target, RyNameRef message, double fire_time,
                                       RyValueRef parameters, uint32_t &r_id) override;
    uint32_t FlushPaintMessages() override;
    bool CheckAbortKey() override;
    uint16_t GetModifierState() override;
    // The modifier keys as they are held; raw, AltGr's Control and Alt count as themselves.
    uint16_t ReadModifierKeys(bool raw);
    // The keys held now, each as its engine key code in decimal, in virtual-key order.
    bool GetKeysDown(RyStringRef &r_list) override;
    bool GetMouseButtonState(uint32_t button, bool &r_abort) override;
    bool TakeMouseClick(uint32_t button, bool &r_abort) override;
    void FlushEvents(RyFlushKind kind) override;
    bool IsTripleClick() override;
    // The input method drops the composition string it holds for the window, when the window
    // has an input context (window_proc_ime.cpp).
    void CancelComposition(const RyPlatformWindow &window) override;
    // From the root window's pixels, what a person sees (windows_screen_snapshot.cpp). A
    // rectangle whose x is −32768 is dragged out by the user, or with a window the whole client
    // area; a rectangle of no size without a window takes the client area of the window at its
    // point.
    RyBitmap *Snapshot(RyRectangle &r_rect, uint32_t window, const RyPoint *size) override;
    // The spot of a composition the input method draws itself, in the selected field's window.
    void SetCompositionPosition(int16_t x, int16_t y) override;

    // Fonts. Files load for this process only, whatever the flag, and register with the
    // graphics library, which measures and draws with them; the handle is unused.
    uint8_t GetFontCharset(RyStringRef face) override;
    bool LoadFontFile(RyStringRef path, bool globally, void *&r_handle) override;
    RyScriptEnvironment *CreateScriptEnvironment(RyStringRef language) override;
    bool UnloadFontFile(RyStringRef path, bool globally, void *handle) override;

    // The X server (windows_screen_x11.cpp), when one answered at open: stack windows are its
    // windows then, and the displays its monitors. Without one every window operation is the
    // base's, which draws nowhere.
    bool HasDisplay() const { return m_display_open; }
    RyNameRef GetDisplayName() override;
    // Feature 5, a selection clipboard: the X server's PRIMARY selection, while a display is
    // open.
    bool HasFeature(uint32_t feature) override { return feature == 5 && m_display_open; }
    RyNameRef GetWindowingSystemName() override;
    uint16_t GetVisualClass() override;
    uint16_t GetDepth() override;
    uint16_t GetWidth() override;
    uint16_t GetHeight() override;
    uint16_t GetWidthMM() override;
    uint16_t GetHeightMM() override;
    // The most points a curve or polygon drawn by hand may have, which also bounds polySides.
    uint16_t GetMaxPoints() override { return 3500; }
    void Beep() override;
    void GetBeepProperty(uint32_t code, int32_t &r_value) override;
    void SetBeepProperty(uint32_t code, int32_t value) override;
    [[nodiscard]] bool NewWindow(RyPlatformWindow &r_window) override;
    void DestroyWindow(RyPlatformWindow &window) override;
    bool GetWindowGeometry(const RyPlatformWindow &window, RyRectangle &r_rect) override;
    void SetWindowGeometry(const RyPlatformWindow &window, const RyRectangle &rect) override;
    void ShowWindow(const RyPlatformWindow &window, uint32_t without_activation) override;
    void HideWindow(const RyPlatformWindow &window) override;
    void RaiseWindow(const RyPlatformWindow &window) override;
    void IconifyWindow(const RyPlatformWindow &window) override;
    void UniconifyWindow(const RyPlatformWindow &window) override;
    void SetWindowTitle(const RyPlatformWindow &window, RyStringRef title) override;
    void SetInputFocus(const RyPlatformWindow &window) override;
    // The region (the window's logical coordinates) drawn again by the stack and put on the
    // window (windows_screen_paint.cpp).
    void InvalidateWindow(const RyPlatformWindow &window, RyGRegion *region) override;
    void UpdateWindowWithCallback(const RyPlatformWindow &window, RyGRegion *region,
                                  RyWindowPaintCallback paint, const void *context) override;
    // The window's outline: a shape in region form is the window's bounding shape; a soft-edged
    // one makes the window one of 32-bit pixels (made again once, in the same place among the
    // windows, with its title and hints) whose drawing is put under the shape's alpha,
    // premultiplied; none gives the whole rectangle back, on a window of the default visual.
    void SetWindowShape(const RyPlatformWindow &window, const RyWindowShape *shape);
    // The window's outer rectangle, logical: the content grown by the frame the window manager
    // put round it (_NET_FRAME_EXTENTS), the content alone without one; false without a window.
    bool GetWindowFrameRect(const RyPlatformWindow &window, RyRectangle &r_rect);
    // _NET_WM_WINDOW_OPACITY: the alpha over 255, none when opaque.
    void SetWindowOpacity(const RyPlatformWindow &window, uint8_t alpha) override;
    void Sync() override;
    // The pointer grab: while it holds, every pointer event goes to the window it was made for,
    // wherever the pointer is. Made without a window, or refused by the server, it only raises
    // the flag. When the server ends it unasked (the window unmapped, another client's grab),
    // the window procedure tells the window's stack and forgets the grab.
    void GrabPointer(const RyPlatformWindow &window) override;
    void UngrabPointer() override { ReleasePointer(); }
    void ReleasePointer() override;
    bool IsPointerGrabbed() const { return m_pointer_grabbed; }
    void ForgetPointerGrab() { m_pointer_grabbed = false; }
    void QueryMouse(int16_t &r_x, int16_t &r_y) override;
    void SetMouse(int16_t x, int16_t y) override;
    RyStack *GetStackAtPoint(int16_t x, int16_t y) override;

    // Cursors (windows_screen_cursors.cpp). The system cursors are the shapes of the server's
    // cursor font, made on first use; image cursors keep soft edges where the server can show
    // them, else they are two colours under a 1-bit mask. Without a server the records are
    // kept and nothing is shown.
    void ResetCursors() override;
    RyCursor *GetEngineCursor(uint32_t number) override;
    void SetCursor(RyCursor *cursor) override;
    void SetWindowCursor(const RyPlatformWindow &window, RyCursor *cursor) override;
    RyCursor *CreateImageCursor(const RyCursorRaster &raster, int16_t hot_x,
                                int16_t hot_y) override;
    void FreeCursor(RyCursor *cursor) override;

    // Displays, pixel scale and DPI (windows_screen_displays.cpp). Logical coordinates cross
    // the screen's interface; device pixels are the logical ones times the pixel scale.
    void SetupPixelScaling() override;
    RyPoint LogicalToScreenPoint(RyPoint point) override;
    RyPoint ScreenToLogicalPoint(RyPoint point) override;
    RyRectangle LogicalToScreenRect(RyRectangle rect) override;
    RyRectangle ScreenToLogicalRect(RyRectangle rect) override;
    bool DisplaysUnchanged(bool) override { return true; }
    // The cached list, which stays the screen's.
    bool ListDisplays(bool effective, RyDisplayInfo *&r_displays, uint32_t &r_count) override;
    void ConstrainWindowRect(RyRectangle &x_rect, bool titled, uint32_t mode) override;
    // The backdrop (windows_screen_backdrop.cpp): a window below the engine's windows over the
    // first display's working area, filled with the colour; shown while either request (0, 1)
    // holds. Presses on it tell the default stack's card.
    void ShowBackdrop(uint32_t request) override;
    void HideBackdrop(uint32_t request) override;
    void SetBackdrop(RyColor color, void *pattern, RyImage *image) override;
    uint64_t GetBackdropWindow() const { return m_backdrop_window; }
    // With hideBackdrop, a shown backdrop goes while another client is active and comes back
    // below the engine's windows when the application is again.
    void ShowBackdropForActivation(bool deactivating);
    // A message to the backdrop's window; false for any other window.
    bool HandleBackdropMessage(void *window, uint32_t message, int64_t lparam);
    // The status icon (windows_screen_status_icon.cpp): the image's first frame in a window the
    // system tray embeds, scaled to the size the tray gives it, the tip its first 127 UTF-16
    // units (a surrogate pair is not split), the menu read from its text. An image id that names
    // no image (0 among them) removes the icon. Its presses go to the default stack's card.
    void SetStatusIcon(uint32_t image, RyStringRef menu, RyStringRef tip) override;
    uint64_t GetStatusIconWindow() const { return m_status_icon_window; }
    const std::vector<RyStatusMenuItem> &GetStatusMenu() const { return m_status_menu; }
    // A message to the icon's window; false for any other window.
    bool HandleStatusIconMessage(void *window, uint32_t message);
    // The title and the message as one balloon message to the tray, the title on a line of its
    // own when there is one.
    void ShowBalloon(RyStringRef title, RyStringRef message) override;
    // Drags what the drag board holds out of the window holding the pointer, over the X drag
    // protocol to other programs and through the dispatch root's drag operations over the
    // engine's own windows; answers the action taken, none when refused or cancelled.
    uint32_t DoDragDrop(uint32_t allowed, RyObject *image, RyPoint offset) override;
    void HideTaskbar() override;
    void ShowTaskbar(uint32_t, double) override;
    // The resources' DPI (Xft.dpi, 96 without it) and the scale it gives while scaling is on.
    void ReadSystemDpi();
    uint32_t GetSystemDpi() const { return m_dpi; }
    float GetPixelScale() const;
    // The displays cache: filled on first use for the flag, replaced by RefreshDisplays, which
    // tells whether anything in it changed.
    const std::vector<RyDisplayInfo> &GetDisplays(bool effective);
    uint32_t RefreshDisplays(bool &r_changed);
    void ClearDisplays();
    float GetMaxPixelScale();
    // The display whose working area overlaps the rectangle most, else the nearest by centre.
    const RyDisplayInfo *GetNearestDisplay(const RyRectangle &rect);
    // The displays, their work areas or the resources changed: the DPI is read again, the
    // displays refreshed, the stacks' fonts recomputed, and "desktopChanged" queued to the
    // default stack's card when the displays changed.
    void HandleDisplayChange();
    // Where a window at the logical rectangle lies, for its size limits: no frame (the window
    // manager's is not the content's), the main display's working area and the nearest
    // display's, in device pixels.
    RyWindowLimitsPlace GetWindowLimitsPlace(const RyRectangle &rect);

    // A stack's window gained or lost the focus: the application is active while the focus is
    // in one of its windows, and inactive once another client's window has it. A gained focus
    // keeps the palettes above (KeepPalettesAbove). On a change the
    // palettes follow (RyStackList::ActivatePalettes), then the backdrop, and the default
    // stack's card hears "resume" or "suspend". Focus on no window decides nothing.
    void FollowApplicationFocus(bool focus_in);
    // With raisePalettes, the visible palettes go above the engine's other windows in the open
    // stacks' order and the backdrop below them all, after a window of the application gains
    // the focus. A window restored from its icon is raised by the window manager, which keeps
    // the palettes above it.
    void KeepPalettesAbove();

    // The window the cross-thread posts wake the pump through.
    void *GetHiddenWindow() const { return m_hidden_window; }
    // Leaving a window need not bring a move, so while the pointer is over a stack's window a
    // one-shot timer sends the hidden window a tracking message every half second, each asking
    // whether it is still there. Starts the timer unless one runs.
    void StartMouseTracking();
    bool IsTrackingMouse() const { return m_tracking_timer.load() != 0; }
    // Keeps a window message for replay by the next dispatching pump; dropped when memory runs
    // out.
    void QueueInput(const HostMessage &message);
    std::list<RyQueuedInput> &GetPendingInput() { return m_pending_input; }
    // Set while the engine simulates clicks or keys: the modifiers are then the snapshot's.
    void SetSyntheticInput(bool on) { m_synthetic_input = on; }
    bool IsSyntheticInput() const { return m_synthetic_input; }
    // Where the last click taken from the queued input was released, in logical coordinates.
    RyPoint GetClickPosition() const { return m_click_position; }

  private:
    // The region drawn into the window's bitmap and put on the window: by the stack, or by the
    // paint callback when there is one.
    void PaintWindow(const RyPlatformWindow &window, RyGRegion *region, RyWindowPaintCallback paint,
                     const void *context);
    // A soft-edged shape's alpha bytes, kept for each update of its window.
    struct SoftShape
    {
        uint32_t width, height, stride;
        std::vector<uint8_t> mask;
    };
    // Makes the stack's window again, with alpha or without, in the old one's place; the
    // stack's record then names the new window. The new id, 0 when none could be made.
    uint64_t RecreateWindow(const RyPlatformWindow &window, bool alpha);
    // The X cursor a record shows; 0 when none can be made.
    uint64_t ServerCursor(const RyCursor *cursor);
    // Frees the engine cursors and the server's cursors made for records.
    void ReleaseCursors();
    // The window manager's view of the stack's window: type, states, frame, owner and limits.
    void ApplyWindowHints(RyStack &stack, uint64_t window);
    // The displays as the X server lists them now (the one headless display without it).
    std::vector<RyDisplayInfo> EnumerateDisplays();
    // Moves what other threads posted into the timed-message list.
    void DrainInbox();
    // On the timer's thread: the timer has ended; the main thread hears of it by message.
    static void MouseTrackingTick(uint32_t id, void *context);
    void StopMouseTracking();

    std::list<RyQueuedInput> m_pending_input;
    std::vector<RyPendingMessage> m_inbox;
    HostMutex *m_mutex = nullptr;
    void *m_hidden_window = nullptr;
    std::atomic<uint32_t> m_tracking_timer{0};
    uint64_t m_main_thread = 0;
    bool m_synthetic_input = false;
    bool m_pointer_grabbed = false;
    double m_last_abort_check = 0;
    RyPoint m_click_position = {0, 0};
    bool m_display_open = false;
    RyOwned<RyName> m_display_name;
    RyOwned<RyName> m_system_name;
    uint16_t m_beep_pitch = 440;
    uint16_t m_beep_duration = 100;
    uint32_t m_dpi = 96;
    bool m_taskbar_hidden = false;
    uint64_t m_backdrop_window = 0;
    bool m_backdrop_requests[2] = {false, false};
    // hideBackdrop took the backdrop away while another client is active.
    bool m_backdrop_away = false;
    RyColor m_backdrop_color = {0, 0, 0};
    void *m_backdrop_pattern = nullptr;
    uint64_t m_status_icon_window = 0;
    // The icon's picture, unpremultiplied, as the image showed it when set.
    RyBitmap *m_status_icon_bitmap = nullptr;
    std::vector<RyStatusMenuItem> m_status_menu;
    bool m_status_double_click = false;
    // The release of the right press that opened the menu is the menu's, not a click.
    bool m_status_menu_press = false;
    void PaintStatusIcon();
    void RemoveStatusIcon();
    // The menu at the pointer, after "statusIconMenuOpening"; its pick as "statusIconMenuPick".
    void OpenStatusMenu();
    // Where the backdrop goes now, in screen pixels; and its pixels put again.
    RyRectangle BackdropRect();
    void PaintBackdrop();
    void CloseBackdrop();
    std::vector<RyDisplayInfo> m_displays;
    bool m_displays_filled = false;
    bool m_displays_effective = false;
    // Where windows of the modes below modal are kept: the main display's working area.
    RyRectangle m_window_bounds = {0, 0, 0, 0};
    RyCursor *m_engine_cursors[kRyEngineCursorCount] = {};
    // The server's cursors for system cursor identifiers, and the blank one.
    std::map<uint32_t, uint64_t> m_system_cursors;
    std::map<uint64_t, SoftShape> m_soft_shapes;
    uint64_t m_blank_cursor = 0;
};

// Handles at most one window message, or one replayed queued input, waiting up to the timeout
// for one; answers whether the window procedure handled an engine event.
bool RyPumpMessages(RyWindowsScreen &screen, double timeout, bool dispatch, bool any_event,
                    bool &r_abort, bool &r_input_handled);

// The engine time of a window message's tick stamp, from its age on the tick clock.
double RyMessageEngineTime(uint32_t message_time, double now);

// The tick stamp of the last window message pumped.
extern uint32_t RyMessageTime;
// The system services' periodic timer asks for the next abort-key check through it.
extern bool RyAbortCheckRequest;

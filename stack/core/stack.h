// The stack: the object behind every window. It owns its cards, every control its cards place,
// and, for a main stack, its substacks; it hands out the ids of everything made in it (its own
// id field is that counter), keeps the window-level settings, answers the tool in effect for
// its objects and finds its controls by id through a cache. Main stacks but the first are owned
// by the first main stack and the first by the dispatcher; a substack is owned by its main stack
// and sits in its substack list.
#pragma once

#include <cstdint>
#include <unordered_set>

#include "foundation/strings/mutable_strings.h"
#include "graphics/geometry.h"
#include "graphics/paint.h"
#include "objects/object/object.h"
#include "objects/object/type_codes.h"
#include "platform/interface/screen_types.h"
#include "stack/control/control.h"
#include "stack/core/id_cache.h"
#include "stack/core/menu_stack.h"
#include "stack/core/mnemonics.h"

class RyExternalHandlerList;

class RyCard;
class RyGroup;
class RyStackSurface;
struct RyTileCache;
struct RyTileCacheStatistics;
struct RyGRegion;
struct RyMinMaxInfo;
struct RyWindowLimitsPlace;

// Persistent flag bits of a stack.
enum : uint32_t
{
    // Bits 0-2: the style, 0 top-level, 1 modeless, 2 palette, 3 modal.
    kRyStackFlagStyle = 0x7,
    kRyStackFlagCantDelete = 0x4000,
    kRyStackFlagAlwaysBuffer = 0x8000,
    kRyStackFlagCantAbort = 0x10000,
    kRyStackFlagWmPlace = 0x100000,
    kRyStackFlagHcStack = 0x800000,
    kRyStackFlagStartUpIconic = 0x4000000,
    // Closing the window destroys it, or the whole stack, instead of keeping them.
    kRyStackFlagDestroyWindow = 0x10000000,
    kRyStackFlagDestroyStack = 0x20000000,
    kRyStackFlagCantModify = 0x40000,
    kRyStackFlagDecorationsSet = 0x200000,
    kRyStackFlagHcAddressing = 0x400000,
    // dynamicPaths: the card a go shows becomes the first stop of the message path.
    kRyStackFlagDynamicPaths = 0x80000,
    kRyStackFlagResizable = 0x1000000,
    kRyStackFlagFormatForPrinting = 0x8000000,
};

// Run-time state bits of a stack.
enum : uint32_t
{
    // The stack's location changed since it was made or opened.
    kRyStackStateMoved = 1u << 13,
    // The stack lost the keyboard focus while open; "resumeStack" goes out when it comes back.
    kRyStackStateSuspended = 1u << 16,
    // The window is minimised; the stack stays open.
    kRyStackStateIconic = 1u << 18,
    // The stack is sending its open messages: a nested opening or closing does nothing.
    kRyStackStateOpening = 1u << 15,
    // The stack is sending its close messages: no card switch runs meanwhile.
    kRyStackStateClosing = 1u << 22,
    // Brought to the front again under a screen lock: the next screen update raises it.
    kRyStackStateShowPending = 1u << 23,
    // The engine itself is changing the window's geometry: what the window reports meanwhile
    // is its own doing, not the user's.
    kRyStackStateChangingGeometry = 1u << 25,
    // The window title is to be built again at the next screen update.
    kRyStackStateTitleStale = 1u << 26,
    // editMenus: the stack shows no menu bar of its own in a top-level mode.
    kRyStackStateEditMenus = 1u << 27,
    // Visual effects play on the window: an animated image keeps its frame meanwhile.
    kRyStackStateEffectInProgress = 1u << 29,
};

// The window modes a stack opens in.
enum RyStackWindowMode : uint32_t
{
    kRyStackModeClosed = 0,
    kRyStackModeEditable = 1,
    kRyStackModeTopLevel = 2,
    kRyStackModeModeless = 3,
    kRyStackModePalette = 4,
    kRyStackModeModal = 5,
    kRyStackModeSheet = 6,
    // The menu modes a button's menu opens in.
    kRyStackModePulldown = 7,
    kRyStackModePopup = 8,
    kRyStackModeOption = 9,
    // A submenu beside its item, and a combo box's list.
    kRyStackModeCascade = 10,
    kRyStackModeComboBox = 11,
    kRyStackModeDrawer = 13,
    kRyStackModeToolTip = 14,
    // Requests only: centred on the default stack, and the stack's current mode.
    kRyStackModeCentred = 15,
    kRyStackModeCurrent = 16,
};

// The link, hilited-link and visited-link colours of a stack's fields, each with the colour name
// it was given (null for none).
struct RyStackLinkAttributes
{
    struct Entry
    {
        RyColor color = {0, 0, 0};
        RyOwned<RyString> name;
    };
    Entry entries[3];
    uint8_t underline = 1;
};

enum : uint32_t
{
    kRyLinkColor = 0,
    kRyLinkHiliteColor = 1,
    kRyLinkVisitedColor = 2,
};

// How a full-screen stack fills its display.
enum : uint32_t
{
    kRyFullscreenFit = 1,
    kRyFullscreenExactFit = 2,
    kRyFullscreenLetterbox = 3,
    kRyFullscreenNoBorder = 4,
    kRyFullscreenNoScale = 5,
    kRyFullscreenShowAll = 6,
};

class RyStack : public RyObject
{
  public:
    RyStack();
    // A copy keeps the source's ids and counter; it has no substacks and is no menu.
    explicit RyStack(const RyStack &source);
    ~RyStack() override;

    uint32_t GetType() const override { return kRyTypeStack; }
    const char *GetTypeName() const override { return "stack"; }
    // The stack's rows (its externals) ahead of the object rows.
    const RyPropertyTable *GetPropertyTable() const override;
    // Recomputes the stack's font, then the open current card's and open substacks' from it;
    // true unless nothing changed.
    bool ResolveFontOrAdopt(RyFont *font, bool force) override;
    // Fonts and metrics (fonts.cpp). A stack laid out for printing measures text with
    // printer metrics: with formatForPrinting set, or full screen in a mode that scales the
    // stack (neither 1 nor "noscale").
    bool UsesPrinterMetrics() const;
    bool UsesPrinterFonts() const override { return UsesPrinterMetrics(); }
    // The fonts made again from the owner's, down to the current card, and the whole window
    // redrawn.
    void RecomputeFonts();
    bool GetFormatForPrinting() const { return (GetFlags() & kRyStackFlagFormatForPrinting) != 0; }
    // An open stack whose metrics this switches recomputes its fonts.
    void SetFormatForPrinting(bool on);
    // Set when a full-screen change switched an open stack's metrics; the window's next
    // re-creation recomputes the fonts.
    bool AreFontsStale() const { return m_fonts_stale; }
    RyObject *GetStack() override { return this; }
    bool UsesHyperCardAddressing() const override
    {
        return (GetFlags() & kRyStackFlagHcAddressing) != 0;
    }
    void SetHyperCardAddressing(bool on)
    {
        SetFlags(on ? GetFlags() | kRyStackFlagHcAddressing
                    : GetFlags() & ~uint32_t(kRyStackFlagHcAddressing));
    }
    bool CantModify() const { return (GetFlags() & kRyStackFlagCantModify) != 0; }
    RyStringRef GetFileName() const override { return m_file_name.get(); }
    // A script-only stack's file begins with its header line.
    uint16_t GetScriptLinesBefore() const override { return m_script_only ? 1 : 0; }
    // Stored without "." steps, doubled slashes and folder/.. pairs, and only when it changed.
    void SetFileName(RyStringRef name);
    // Setting 0 uses the engine default, 1 shows invisible objects, 2 hides them.
    bool GetShowInvisibles() const override;
    void SetShowInvisibles(uint32_t setting) { m_show_invisibles = setting; }

    // "idle" falling due (stack/window/idle.cpp): for an open stack that wants it, has the focus
    // and is under the browse tool, the idle hook runs, "idle" goes out and the next is queued
    // after the idle rate; a send that fails is reported and ends the cycle. Other messages go
    // the object's way.
    void Timer(RyNameRef message, RyParameter *parameters) override;
    // The hook run with the stack (and the context given with it) before each "idle" it hears;
    // registering one makes the stack want idle messages and queues the first after the idle
    // rate, replacing a pending one. A null hook takes it away.
    using IdleCallback = void (*)(RyStack &stack, void *context);
    void SetIdleCallback(IdleCallback callback, void *context);
    void RunIdleCallback();
    // Whether "idle" has something to do here: the script handles it or a hook is set.
    bool WantsIdle();

    // The message path: the stack's own handlers, its externals, then its owner; a main stack
    // that passes skips the first main stack for the dispatcher.
    RyExecStatus HandleMessage(RyHandlerKind kind, RyNameRef message, RyParameter *parameters,
                               RyObject *pass_from) override;
    [[nodiscard]] bool CanDelete() override { return CanDelete(false); }
    // 347 with the long name when the stack, one of its controls or substacks may not go.
    [[nodiscard]] bool CanDelete(bool check_cant_delete);
    // Deletes the substacks first, then closes the stack, sends "deleteStack" to its current
    // card and removes its references; false, with the 347 of CanDelete, when it may not go.
    // The caller schedules the stack's deletion.
    bool Delete();
    // Out of every list that names it: its main stack's substacks or the main stacks, the
    // engine's stack handles, the library stacks and the queued events; its cards and controls
    // drop theirs.
    void RemoveReferences() override;
    // A pasted stack takes a free name ("Copy of …", "Copy (n) of …"), joins the dispatcher's
    // main stacks and opens, centred on the default stack.
    void AttachPasted();

    // The next id for an object made in the stack; 0 ("no id") once the counter is at the top,
    // and the caller makes nothing.
    uint32_t NextObjectId() override;
    // Whether that many more ids can be handed out.
    bool HasIdsLeft(uint32_t count) const { return GetId() <= 0xFFFFFFFFu - count; }
    // The tool in effect for the object: help stays help, every tool is browse outside an
    // editable top-level window.
    uint32_t GetEffectiveTool(RyObject *object) const;

    // The window (stack/window/window_open.cpp): opening in a mode resolves the mode (16 the
    // current one, or the style's), places the window on the reference rectangle (screen
    // coordinates), opens the current card and sends the pre-open and open messages; a modal
    // mode waits until the stack closes. An open stack asked for its own mode only comes to
    // the front; in another mode, or with an owner, it closes and reopens without a message.
    // 1 when open (or left alone), 0 when an open message failed or a modal wait was aborted.
    int32_t OpenWindow(const RyRectangle &reference, RyStackWindowMode mode, RyStack *owner,
                       uint32_t position, uint32_t alignment);
    // A builder's open: counted and shown in the mode, with no message and no placement.
    int32_t OpenWindow(RyStackWindowMode mode);
    // The stack a sheet or drawer hangs from; null once it has gone.
    RyStack *GetOwnerStack();
    void SetOwnerStack(RyStack *owner);
    // The drawer's edge and its alignment along it, as the last opening gave them.
    uint32_t GetOpenPosition() const { return m_open_position; }
    uint32_t GetOpenAlignment() const { return m_open_alignment; }
    // Closes one opening (stack/window/window_close.cpp): the close messages, then the card
    // closed, the engine's records of the stack forgotten and the window hidden, destroyed at
    // the last close. A close from a close handler only ends the outer one's messages.
    void CloseWindow();
    // Closes every opening of a window of the engine's own, telling no script.
    void CloseQuietly();
    // After a close: the stack's main stack is queued for deletion when it asked for it
    // (destroyStack), nothing of it is open and it is not the first main stack.
    void CheckDestroy();
    // 0 while closed, 12 while iconic, else the mode opened in.
    uint32_t GetMode() const
    {
        if (GetWindowOpenings() == 0) return kRyStackModeClosed;
        return IsIconic() ? 12 : m_mode;
    }
    // How many openings of the window are not yet closed: the open count, which a hold leaves
    // alone (HoldOpen).
    uint32_t GetWindowOpenings() const { return GetOpenCount(); }
    bool IsHeldOpen() const { return (m_flags2 & kFlags2HeldOpen) != 0; }
    uint32_t GetStyle() const { return GetFlags() & kRyStackFlagStyle; }
    // State bit 18, counted in RyIconifiedStackCount.
    void SetIconicState(bool iconic);
    // The rectangle of the window's content. A changed top-left marks the stack moved; then
    // the current card takes the new size.
    void SetRect(const RyRectangle &rect) override;
    // The rectangle the view gave: a changed top-left marks the stack moved, and the current
    // card takes the new size.
    void TakeViewRect(const RyRectangle &rect);
    // The current card takes the stack's size, its height grown by the scroll; when that
    // changed the card's size, it gets "resizeStack" with the new width and height and the old.
    void NotifyResize(uint16_t old_width, uint16_t old_height);
    bool WasMoved() const { return (GetState() & kRyStackStateMoved) != 0; }
    // The platform window: made when the stack opens in a mode, destroyed when it closes.
    bool HasWindow() const { return m_window.handle != nullptr; }
    // The window of an open stack; null while it has none.
    const RyPlatformWindow *GetWindow() const;
    // Makes the window through the screen when there is none; whether one exists.
    bool EnsureWindow();
    void ReleaseWindow();
    // The window destroyed and made again, after a change of style or of full screen: the view
    // is recomputed, stale fonts are made again, and the window takes its geometry back under
    // a screen lock. Nothing without a window.
    void RecreateWindow();
    // Takes the rectangle the window now has, after the user or the system reshaped it, back
    // through the view, then takes the window's geometry. Under the screen lock a rectangle the
    // script set meanwhile wins: the window is put back there at the next update.
    void Reconfigure();
    // The stack takes the size and place its view has from the window: a new size through
    // NotifyResize, then a new place marks the stack moved and, with send_move, the current
    // card hears "moveStack" with the new left and top; each attached stack follows. Nothing
    // without a window, while closed or while the engine changes the geometry itself; under the
    // screen lock it is left to the first update after the last unlock.
    void TakeWindowGeometry(bool send_move);
    // The callback with each substack whose owner stack is this one, in list order, until one
    // answers false; the last answer, true when there is none.
    bool ForEachAttachedStack(bool (*callback)(RyStack &stack, void *context), void *context);
    // This stack when its window has the id, else the first substack whose window has it;
    // null for id 0.
    RyStack *FindStackByWindowId(uintptr_t id);
    // Shows this stack in the other's window (take_over_window.cpp): the other's card hears
    // "closeCard" and "closeStack" with its groups' close messages, then this stack takes the
    // window, its mode, rectangle and view, and the other keeps none. False, with nothing
    // taken, when a close message failed or the other has no window.
    bool TakeOverWindow(RyStack &other);
    // A main stack with substacks is held open as an object while it has them, its ids and
    // fonts set up, yet reads closed (open count 0) until its window opens.
    void HoldOpen();
    void ReleaseHold();

    // Input from the stack's window (stack/window/input.cpp), handed to the current card while the
    // stack is open; each answers whether it was taken.
    bool KeyDown(const char *text, uint32_t key);
    bool KeyUp(const char *text, uint32_t key);
    bool MouseMove(int16_t x, int16_t y);
    void MouseLeave();
    virtual bool MouseDown(uint32_t button);
    bool MouseUp(uint32_t button, bool released_outside);
    bool DoubleDown(uint32_t button);
    bool DoubleUp(uint32_t button);
    // The mouse entered the window: "mouseEnter" to the current card.
    void EnterWindow();
    // The window system ended the window's pointer grab: what was under way ends as if the user
    // had let go and pressed Escape. A release of the button held (0: none), Escape down and up
    // with messages locked (menus and tools give up, scripts hear nothing), then the mouse
    // leaves. Each step is skipped once a handler has deleted the stack.
    void PointerGrabLost(uint32_t button);
    // The window gained or lost the keyboard focus: the stack becomes the focused stack, or
    // stops being it, the current card's focus follows, and a gained focus shows the stack's
    // menu bar.
    void KeyFocusIn();
    void KeyFocusOut();
    // Tab's walk on the current card, forwards or backwards (from its first or last control when
    // asked): whether a control took the focus. Nothing moves in a closed stack, one that
    // cannot be modified, or under a tool other than browse; a scrolled menu keeps the focused
    // item in view.
    bool CanFocusForward(bool from_start);
    bool CanFocusBackward(bool from_start);
    // Keyboard focus to the open stack's window and, when given, to the control on its current
    // card (stack/window/focus.cpp). A field with the selection elsewhere gives it up and loses
    // its focus first; when the control is that field, only the card takes the focus again.
    void FocusControl(RyControl *control);
    // A key the current card left: the stack's editing, card-moving and default-button keys,
    // then the buttons' mnemonics (stack/window/keys.cpp); whether one took it.
    bool TakeKey(uint32_t key);
    // The first visible, enabled button of the stack's mnemonic table under the key, lowered, is
    // activated as by its accelerator; whether there was one.
    bool TakeMnemonic(uint32_t key);
    // A held press moved far enough to start a drag.
    void DragStart();
    // A wheel step, as its key code: to the control under the mouse, else to the card.
    void WheelStep(uint32_t key);
    // The window was minimised ("iconifyStack") or shown again ("uniconifyStack"); each does
    // nothing when the stack is already in that state.
    void Iconify();
    void Uniconify();
    bool IsIconic() const { return (GetState() & kRyStackStateIconic) != 0; }
    // The user asked to close the window: unless the current card's "closeStackRequest"
    // handler takes the message without passing it, the stack loses the focus and closes.
    void CloseRequest();
    // The top-level group of the stack that menubar names; null when there is none.
    RyObject *FindMenubarGroup() const;
    // For the focused, open stack while menus are not locked: its menu bar becomes the engine's
    // current one (none when menubar names no group, editMenus hides it, or another tool than
    // browse is in effect with a default menu bar set), and the screen shows it.
    void UpdateMenubar();

    // Cards.
    RyCard *GetCards() const { return m_cards; }
    RyCard *GetCurrentCard() const { return m_current_card; }
    // A stack without cards gets one, a copy of the card template, made current; the current
    // card, null only when out of memory.
    RyCard *EnsureCard();
    // The plain setter, for a stack being built or taken apart: no message, no redraw.
    void SetCurrentCard(RyCard *card) { m_current_card = card; }
    // Goes to the card (stack/core/card_switch.cpp): the old card and its groups closed, the new
    // one and its groups opened, each step announced to scripts, the queued visual effects
    // played between. Answers 0 when a handler refused or failed while the card it concerned is
    // still current, else 1 (done, nothing to do, or a handler went elsewhere). A card of a
    // closed stack only becomes current.
    uint16_t SetCurrentCard(RyCard *card, bool add_to_recent, bool set_dynamic_path);
    // The start image of a visual effect, taken before a change (stack/core/effect_play.cpp):
    // what the window shows of the area (stack coordinates) within the current card, in device
    // pixels, when the stack is open and visible in a window: the tile cache's picture when its
    // compositor takes one, else the stack drawn. A later snapshot replaces it, and the next
    // window update lets it go.
    void SnapshotForEffect(const RyRectangle &area);
    // Takes over the other stack's snapshot, which is left with none, in place of its own.
    void TakeEffectSnapshot(RyStack &other);
    // The area the snapshot was asked for, while it waits for the effects.
    [[nodiscard]] bool GetEffectSnapshot(RyRectangle &r_area) const;
    // The image, borrowed; null when none was taken.
    RyGImageRef GetEffectImage() const { return m_effect_image; }
    // The stack takes over the image as its snapshot (the last end image of the effects).
    void AdoptEffectImage(RyGImageRef image);
    void ReleaseEffectSnapshot();
    // The image of the device rectangle with the current card, or the target colour, drawn
    // through the device transform within the clip (stack coordinates); null when it cannot
    // be made.
    RyGImageRef DrawEffectImage(const RyRectangle &device, const RyRectangle &clip,
                                uint32_t target);
    // The first card of a stack becomes current as it is; any other is inserted after the
    // current card and gone to. Then the card hears "newCard".
    void AddCard(RyCard *card);
    // Gives a stack that only shows something of the engine's own (a popup) its one card: a
    // copy of the card template, or a plain card, that hears no messages, made current without
    // telling any script. Nothing is made without memory.
    void AddQuietCard();
    // Takes the card out. An open stack first goes to the card after it, or to a fresh card
    // when it has no other; every entry of the card leaves the recent and pushed cards. A stack
    // is never left without a card.
    void RemoveCard(RyCard *card);
    // The card list in the order given, which holds every card of the stack once, as sorting
    // leaves it; the current card stays what it was.
    void ReorderCards(RyCard *const *cards, uint32_t count);
    // The card moved to the 1-based place: 1 or less first, past the count last; the title
    // follows and the screen is dirty.
    void MoveCardToNumber(RyCard *card, uint32_t number);
    // Whether the card of that id, else the current card, places the control.
    bool CardHasControlId(uint32_t card_id, uint32_t control_id) const;
    // Group editing ends; then every control of the stack and of its substacks drops its
    // per-card records of cards that no longer place it.
    void RefreshAllControls();
    // A new main stack copied from this one (the template stack), owned by the first main
    // stack; centred on the default stack and moved by the offset for new objects unless this
    // is the template stack placed away from (0, 0). It hears "newStack". Null when out of
    // memory or without a dispatcher.
    RyStack *CreateFromTemplate();
    // The next count cards after the current one made current in turn, wrapping round; only
    // marked ones when asked. The abort key, asked after each card taken, stops the walk with
    // 488, the card reached staying current. A count of 0 shows nothing, and a whole round
    // without a card that passes ends the walk (stack/core/show_cards.cpp).
    void ShowCards(RyExecContext &context, uint32_t count, bool marked_only);
    // The group being edited in place, null for none.
    RyObject *GetEditingGroup() const { return m_editing_group; }
    // A group of an open stack is edited as below; any other object is only marked as the one
    // edited. None ends any editing, putting the saved lists back
    // (stack/core/group_editing.cpp).
    void SetEditingGroup(RyObject *group);
    // Editing a group of an open stack: the stack keeps its cards, its current card and its
    // top-level controls aside and shows the group's children, as its only controls, on a
    // card of their own with the current card's id; stopping gives the group its children
    // back in that card's layer order and puts the saved lists back. Starting while another
    // group is edited stops that first; a closed stack edits nothing.
    void StartEditingGroup(RyGroup &group);
    void StopEditingGroup();
    // The lists a lookup of the real cards and controls walks: the saved ones while a group
    // is edited.
    RyCard *GetRealCards() const { return m_saved_cards != nullptr ? m_saved_cards : m_cards; }
    RyControl *GetSavedControls() const { return m_saved_controls; }
    RyCard *GetSavedCurrentCard() const { return m_saved_current_card; }

    // Controls and the id cache.
    RyControl *GetControls() const { return m_controls; }
    void AppendControl(RyControl *control);
    void RemoveControl(RyControl *control);
    // The controls of the top-level list, so that many of them can be taken out with one walk
    // of it in all (TakeOutListedControl, for a control of that set still listed) rather than a
    // walk each.
    std::unordered_set<const RyControl *> TopLevelControlSet() const;
    void TakeOutListedControl(RyControl *control);
    // A top-level control of the type (49 any) by id, through the id cache; with in_groups the
    // controls inside groups too. The cached answer, the one asked most often (a script naming
    // a control by id again), is answered here without a call.
    RyControl *FindControlById(uint32_t type, uint32_t id, bool in_groups)
    {
        if (m_controls == nullptr)
            return m_saved_controls != nullptr ? FindSavedControl(type, id) : nullptr;
        uint32_t cached_type = 0;
        RyObject *cached = m_id_cache != nullptr ? m_id_cache->Find(id, cached_type) : nullptr;
        if (cached != nullptr &&
            (cached_type == type || (type == kRyTypeAnyControl && cached_type > kRyTypeCard)))
            return static_cast<RyControl *>(cached);
        return FindControlInList(type, id, in_groups);
    }
    // A card by its own id, not its alternate one: through the id cache, then the card list,
    // a card found there joining the cache. FindCardByIdInList walks the list alone.
    RyCard *FindCardById(uint32_t id);
    RyCard *FindCardByIdInList(uint32_t id) const;
    void IdCacheAdd(RyObject *object);
    // Sizes the cache so that it holds that many entries without filling up.
    void IdCacheReserve(uint32_t count);
    void IdCacheRemove(RyObject *object);
    RyObject *IdCacheFind(uint32_t id);
    void IdCacheDestroy();
    const RyStackIdCache *GetIdCache() const { return m_id_cache; }

    // Substacks of a main stack.
    void AppendSubstack(RyStack *substack);
    // The substacks named one a line (stack/core/substacks.cpp): a substack of the name is kept,
    // else a copy of the stack the dispatcher finds by it is made; each hears "mainStackChanged"
    // with its previous main stack's name and this one's, and the substacks not named are
    // deleted. A name found nowhere records 559 with it and answers false, the other lines
    // applied: once for the last one missing, or with each_missing once for every one.
    bool SetSubstacks(RyStringRef text, bool each_missing = false);
    // The callback for this stack, then each substack in order, up to the first false; the last
    // answer.
    // "mainStack" set: the stack named becomes this one's main stack, or this one becomes a main
    // stack when it names itself; "mainStackChanged" tells the old main stack's name and the
    // new. 565 when no stack has the name, 566 when that is a substack, 560 when this stack
    // cannot move (no owner, the first main stack, or a main stack with substacks of its own).
    void SetMainStackProperty(RyExecContext &context, RyNameRef name);
    using StackCallback = bool (*)(RyStack &stack, void *context);
    bool ForThisAndSubstacks(StackCallback callback, void *context);

    // Audio and video clips (stack_clips.cpp), each list in the order the clips came. Adding
    // gives the clip the next id and the stack as owner, then sends "newAudioclip" (or
    // "newVideoclip"); removing sends "deleteAudioclip" (or "deleteVideoclip"), then takes the
    // clip out, and does nothing to a clip of another list.
    RyObject *GetClips(uint32_t type) const
    {
        return type == kRyTypeAudioClip ? m_audio_clips : m_video_clips;
    }
    void AddAudioClip(RyObject *clip);
    void RemoveAudioClip(RyObject *clip);
    void AddVideoClip(RyObject *clip);
    void RemoveVideoClip(RyObject *clip);
    uint32_t CountClips(uint32_t type) const;
    // A clip of the type (43 audio, else video) by the level's kind: first to tenth, last,
    // middle, any; 27 by id; 28 by name, where a number names the clip at that place. Any
    // other kind, "this" among them, finds none.
    RyObject *FindClip(uint32_t kind, RyStringRef value, uint32_t type);
    RyObject *FindClipById(uint32_t type, uint32_t id);
    [[nodiscard]] bool FindClipByName(uint32_t type, RyNameRef name, RyObject *&r_clip);
    bool IsMainStack() const;
    // This stack when it is a main stack, else its owner.
    RyStack *GetMainStack();

    // Stack lookups (stack/core/stack_lookup.cpp). A name matches the stack's name, or its
    // file name. By name: this stack, else a substack of its main stack; a number counts only
    // this stack's own substacks. By id: this stack or a substack of its main stack whose
    // alternate id it is; 0 and ids above 65535 find none. The FindStack forms go on through
    // the dispatcher (which may load a file for a name).
    bool MatchesStackName(RyNameRef name) const;
    RyStack *FindSubstackByName(RyNameRef name);
    RyStack *FindStackByName(RyNameRef name);
    RyStack *FindSubstackById(uint32_t id);
    RyStack *FindStackById(uint32_t id);
    // Objects of the type (stack/core/object_lookup.cpp): clips of the stack (43, 44) or its
    // top-level controls (images inside groups too), then every stack of its file, main stack
    // first, then every main stack's file; none for id 0 or an empty name. By name, a whole
    // number is tried as an id first.
    RyObject *FindObjectById(uint32_t type, uint32_t id);
    RyObject *FindObjectByName(uint32_t type, RyNameRef name);
    // The same in this stack's file alone, main stack first; a stack already searched is
    // passed over.
    RyObject *FindObjectByIdInFile(uint32_t type, uint32_t id, const RyStack *searched = nullptr);
    RyObject *FindObjectByNameInFile(uint32_t type, RyNameRef name);
    // The first top-level control that answers to the name for the type.
    RyControl *FindControlByName(uint32_t type, RyNameRef name);

    // A path relative to the stack's file (its main stack's for a substack); false when there
    // is none or it holds no folder.
    [[nodiscard]] bool ResolveRelativePath(RyStringRef path, RyStringRef &r_path) const;
    // The stack of the name in the file the stackFiles list gives for it, loaded through the
    // dispatcher's search (else the main stack that file held); null when the list names no
    // file for it or the file does not load.
    RyStack *FindInStackFiles(RyNameRef name);
    // The behaviours of the stack, its cards, its controls and its substacks resolved; false
    // when one of them does not resolve.
    bool ResolveBehaviors();
    // The path taken from the engine's current folder; false for an empty path.
    [[nodiscard]] static bool ResolvePathInDefaultFolder(RyStringRef path, RyStringRef &r_path);
    // For an engine started on a plain script file: the text becomes the script and is
    // compiled; a failure to compile, or a script without handlers, is told on standard error
    // with the executable's path and the file's, and answers false.
    bool ReportScriptParseErrors(RyStringRef script, RyStringRef file);

    const RyStackLinkAttributes *GetLinkAttributes() const { return m_link_colors; }
    // The first write makes the stack's own record.
    void SetLinkColor(uint32_t which, const RyColor &color, RyStringRef name);
    RyStringRef GetTitle() const { return m_title.get(); }
    void SetTitle(RyStringRef title) { m_title.reset(RyValueRetain(title)); }
    // "documentFilename": the file the window stands for, a full path or empty.
    RyStringRef GetDocumentFileName() const
    {
        return m_document_file_name != nullptr ? m_document_file_name.get() : kRyEmptyString;
    }
    void SetDocumentFileName(RyStringRef path) { m_document_file_name.reset(RyValueRetain(path)); }
    // The window title (stack/core/window_title.cpp). Flagged stale, it is built again at the
    // next screen update: the label, else the name with the card number, a "*" in the editable
    // mode, or the background being edited. The screen hears only of a changed title.
    void InvalidateTitle();
    void BuildWindowTitle();
    RyStringRef GetWindowTitle() const
    {
        return m_window_title != nullptr ? m_window_title.get() : kRyEmptyString;
    }
    // A comma in a stack's name becomes "_", as stackFiles and references split names at
    // commas; an empty name becomes "Untitled". An open stack's title follows.
    void SetNameProperty(RyExecContext &context, RyStringRef text) override;
    uint8_t GetAppliedBlendLevel() const { return m_applied_blend; }
    // What the window shows now, after effects faded it.
    void SetAppliedBlendLevel(uint8_t level) { m_applied_blend = level; }
    // The menu stack's operations (menu_stack.cpp). A fresh stack becomes a menu of exactly
    // the size, hearing no messages, with one card made from the template card (a border, and
    // a thin flat one for a list of fields) holding the controls, which get fresh ids and hear
    // no messages; the stack's colours go. Under a theme of kind 6 every menu has the thin
    // flat frame, and a menu of buttons takes the theme's menu colours for those the button
    // that opens it (when given) sets neither as a colour nor as a pattern. False when out of
    // memory.
    [[nodiscard]] bool BuildMenu(RyControl *const *controls, uint32_t count, uint16_t width,
                                 uint16_t height, const RyObject *button = nullptr);
    [[nodiscard]] bool AddMenuButton(RyObject *button) { return m_menu_buttons.Add(button); }
    void RemoveMenuButton(RyObject *button) { m_menu_buttons.Remove(button); }
    size_t GetMenuButtonCount() const { return m_menu_buttons.Count(); }
    // The button whose menu the stack is; null for none.
    RyObject *GetMenuButton() const { return m_menu_buttons.First(); }
    // The item of the current card bound to the key with the modifiers, through cascades:
    // its pick ("File|Open") and whether it is disabled; false when none is.
    // Each menu stack is searched once in one search, so cascades that lead back end.
    bool FindAcceleratorItem(uint32_t key, uint16_t modifiers, RyStringRef &r_pick,
                             bool &r_disabled);
    // The open menu's answers for its button (stack/core/menu_stack.cpp). The item under the
    // point (card coordinates), else the highlighted item (the card's focused one): its pick and
    // its 1-based number on the card, or for a field its selected text and the line the
    // selection starts on; false, with no pick, for none, a separator, a disabled item or a
    // field with no selection.
    bool MenuMouseUp(int16_t x, int16_t y, RyStringRef &r_pick, uint16_t &r_item);
    // The key typed into the open menu: a menu stack reports its highlighted item as above,
    // then its card takes the key and gives up the focus; a stack named as a menu only passes
    // the key to its card and reports nothing.
    bool MenuKeyDown(const char *text, uint32_t key, RyStringRef &r_pick, uint16_t &r_item);
    // The mnemonic keys of the stack's open buttons, in order of registration, lowered as
    // accelerators are compared (stack/core/mnemonics.h). False when out of memory.
    [[nodiscard]] bool AddMnemonic(RyObject *button, uint32_t key)
    {
        return m_mnemonics.Add(button, key);
    }
    void RemoveMnemonic(RyObject *button) { m_mnemonics.Remove(button); }
    uint16_t GetMnemonicCount() const { return m_mnemonics.Count(); }
    // The button first registered under the key, lowered; null for none.
    RyControl *FindMnemonicButton(uint32_t key) const;
    // The highlight moves to the next (or previous) enabled item, wrapping; false when the
    // menu has none.
    bool MoveMenuHighlight(bool forward);
    // An option menu opens with item n's vertical centre over its button; without such an
    // item, the fallback.
    void SetMenuOffsetForItem(uint16_t item, int16_t fallback);
    // Menu scrolling (stack/window/menu_scroll.cpp). A menu whose items are taller than its
    // window, or scrolled: the bars show and the mouse on them scrolls.
    bool IsMenuScrolled() const;
    // Moves every control by delta and adds it to the offset; redraw dirties the window.
    void ScrollMenu(int16_t delta, bool redraw);
    // The focused item in view: its bottom 16 pixels above the window's, its top below the top
    // bar, never scrolling past either end.
    void EnsureMenuItemVisible();
    // The bars and the frame, before the card draws: the dirty rectangle is cut off the bars
    // (emptied when inside one); without a context only the rectangle is cut. A theme of kind 6
    // frames the menu itself: no 3-D border, and its bars reach one pixel further out.
    void DrawMenuFrame(RyContext *context, RyRectangle &x_dirty);
    // The active theme's menu background over the rectangle; false when it draws none.
    bool DrawThemedMenuBackground(RyContext &context, const RyRectangle &rect);
    // A move at the point starts or stops the scrolling by the bars: true when the point is in
    // a bar's zone, and the card should hear a point outside every item instead.
    bool MenuAutoscroll(int16_t x, int16_t y);
    // The "internal" tick: one item's height, back to 0 at the ends, then the next tick.
    void MenuScrollTick();
    int16_t GetMenuScroll() const { return m_menu_scroll; }
    uint8_t GetMenuScrollState() const { return m_menu_scroll_state; }
    uint16_t GetMenuHeight() const { return m_menu_height; }
    void SetMenuHeight(uint16_t height) { m_menu_height = height; }
    // A stack built from a button's menu.
    bool IsMenu() const { return (m_stack_flags & 1) != 0; }
    void SetMenu(bool menu)
    {
        m_stack_flags = uint8_t(menu ? m_stack_flags | 1 : m_stack_flags & ~1);
    }
    // Pending updates (stack/window/update.cpp). The card rectangle joins the window's update
    // region, through the view and inside the visible area, for an open, visible stack with a
    // current card; nothing otherwise.
    void DirtyRect(const RyRectangle &rect);
    // The window rectangle, inside the visible area, joins the update region and the screen is
    // dirty.
    void DirtyWindowRect(const RyRectangle &rect);
    // For an open, visible stack with a current card: the current card's controls compute their
    // layers again and the whole visible area is dirty.
    void DirtyAll();
    // The window is told at once that the region (card coordinates) is damaged, mapped through
    // the view; nothing without a window.
    void InvalidateStackRegion(RyGRegion *region);
    // The deferred window geometry goes to the window, then the update region is handed to it
    // as damaged and emptied.
    void ApplyUpdates();
    // The stack's step of the screen update: its updates, then the window's opacity when the
    // blend level changed.
    void Update();
    // A window geometry change made while the screen was locked goes to the window now.
    void ApplyDeferredGeometry();
    // The view's window rectangle to the window, the engine's own change.
    void SetWindowGeometry();
    bool IsGeometryPending() const { return m_geometry_pending; }
    bool IsUpdatePending() const { return m_update_pending; }
    // The bounds of the update region in window coordinates; empty when nothing is pending.
    RyRectangle GetPendingUpdate() const;
    // Forgets the pending update, once it is drawn.
    void ClearPendingUpdate();
    // The update region and the tile cache go with the stack.
    void DestroyView();

    // The tile cache (stack/compositing/stack_cache.cpp): the window kept as tiles that only
    // the layers that changed draw again. "acceleratedrendering" makes one of 32-pixel tiles
    // within 32 MiB; a compositor type other than none makes one within 4 MiB. Without a
    // cache the getters answer 0 and the setters of the limit and tile size do nothing.
    bool HasTileCache() const { return m_tile_cache != nullptr; }
    RyTileCache *GetTileCache() const { return m_tile_cache; }
    void SetTileCacheEnabled(bool enabled);
    uint32_t GetCompositorType() const;
    void SetCompositorType(uint32_t type);
    uint32_t GetCompositorCacheLimit() const;
    void SetCompositorCacheLimit(uint32_t bytes);
    uint32_t GetCompositorTileSize() const;
    void SetCompositorTileSize(uint32_t size);
    // The tile cache's counts; false without a cache.
    bool GetCompositorStatistics(RyTileCacheStatistics &r_statistics) const;
    // A power of two from 16 to 256.
    static bool IsValidCompositorTileSize(uint32_t size);
    // Only none and the software compositor are here.
    static bool IsCompositorTypeAvailable(uint32_t type);
    // The frame of the current card's layers over the stack's backdrop, for a stack with a
    // cache; a cache that failed is flushed first.
    void RenderTileCacheFrame();
    void FlushTileCache();
    // The grid covers the window in device pixels.
    void UpdateTileCacheViewport();
    // The tile cache's picture of what the window shows of the card's area, in device pixels
    // (a new image); false without a cache or when its compositor takes no snapshots.
    [[nodiscard]] bool SnapshotTileCache(const RyRectangle &area, RyGImageRef &r_image);

    // The window's stored settings.
    uint32_t GetIconId() const { return m_icon_id; }
    void SetIconId(uint32_t id) { m_icon_id = id; }
    uint16_t GetDecorations() const { return m_decorations; }
    void SetDecorations(uint16_t decorations) { m_decorations = decorations; }
    // Mouse input passes through the window to what lies below.
    bool GetIgnoreMouseEvents() const { return m_ignore_mouse_events; }
    void SetIgnoreMouseEvents(bool ignore) { m_ignore_mouse_events = ignore; }
    // The window's style words (stack/window/window_styles.h) for the mode, the decorations
    // (or the mode's defaults when none are set), the resizable flag, the blend and the mouse
    // pass-through.
    void ComputeWindowStyles(uint32_t &r_style, uint32_t &r_ex_style) const;
    // The sizes the window may take, for where it lies (stack/window/window_styles.h).
    void GetMinMaxInfo(const RyWindowLimitsPlace &place, RyMinMaxInfo &r_info) const;
    // The view: card coordinates to stack ones (the vertical scroll), to the window's logical
    // pixels (the view transform, set by the view when it fits the stack to its window) and to
    // the window's device pixels.
    RyGAffineTransform GetScrollTransform() const;
    RyGAffineTransform GetViewTransform() const;
    RyGAffineTransform GetDeviceTransform() const;
    // Device pixels per card unit: the larger of the device transform's two scales.
    float GetDeviceScale() const;
    // Card coordinates to the screen's: the view, then the window's place on the screen.
    RyGAffineTransform GetWindowOriginTransform() const;
    RyGAffineTransform GetGlobalTransform() const;
    // The card's area: the stack's size, its height grown by the scroll.
    RyRectangle GetCardRect() const;
    // The current card takes that area, without "resizeStack".
    void UpdateCardRect();
    int32_t GetScroll() const { return m_scroll; }
    // The view scrolls down by the amount: the card grows by it and is drawn that much higher.
    void SetScroll(int32_t scroll);
    void SetViewTransform(const RyGAffineTransform &transform) { m_view_transform = transform; }
    // Set by the window layer when the window is made or moves to a display of another scale;
    // a scale of 0 or less counts as 1.
    void SetPixelScale(float scale);
    float GetPixelScale() const { return m_pixel_scale; }
    // The card rectangle in window coordinates, rounded inwards.
    RyRectangle StackRectToWindow(const RyRectangle &rect) const;
    // A window rectangle in card coordinates, rounded outwards so that every card pixel a window
    // pixel shows is in it.
    RyRectangle WindowRectToStack(const RyRectangle &rect) const;
    // Draws the region of the window (device pixels) into the surface: one graphics context over
    // the region's bounds, the current card drawn into it.
    void Render(RyStackSurface &surface, RyGRegion *region);
    // What the window shows of the dirty rectangle (card coordinates): the current card, or
    // what a stack that draws itself paints.
    virtual void DrawContent(RyContext &context, const RyRectangle &dirty);
    uint32_t GetWindowShapeId() const { return m_window_shape_id; }
    // The window's shape follows the shape image at the window's scale.
    void UpdateWindowShape();
    void SetWindowShapeId(uint32_t id) { m_window_shape_id = id; }
    // The built-in cursor the window shows, by its place in the table of 29; 0 before any.
    uint32_t GetCursorId() const { return m_cursor_id; }
    void SetCursorId(uint32_t cursor) { m_cursor_id = cursor; }
    // Minimum width and height, then maximum width and height; 65535 is no maximum.
    void GetSizeLimits(uint16_t r_limits[4]) const;
    void SetSizeLimits(const uint16_t limits[4]);
    RyStringRef GetExternals() const { return m_externals.get(); }
    void SetExternals(RyStringRef externals) { m_externals.reset(RyValueRetain(externals)); }
    // The libraries named by externals, one a line, loaded when the window is made and
    // externals are allowed; a changed text takes effect with the next window.
    void LoadExternals();
    void UnloadExternals();
    RyExternalHandlerList *GetExternalHandlers() const { return m_external_handlers; }
    // The path's step after the stack's own script: its externals take what is left.
    RyExecStatus HandleInExternals(RyHandlerKind kind, RyNameRef message, RyParameter *parameters,
                                   RyExecStatus status);
    RyNameRef GetMenubar() const { return m_menubar.get(); }
    void SetMenubar(RyNameRef menubar) { m_menubar.reset(RyValueRetain(menubar)); }
    // The stackFiles pairs, one "name,path" line each; lines without a path are dropped.
    // False, with the list left empty, for more pairs than a file can count.
    [[nodiscard]] bool SetStackFiles(RyStringRef text);
    RyStringRef GetStackFiles() const
    {
        return m_stack_files != nullptr ? m_stack_files.get() : kRyEmptyString;
    }
    uint32_t GetStackFileCount() const { return m_stack_file_count; }
    // The path stackFiles lists for the name (compared caselessly), taken from the folder of
    // the stack's file unless it is absolute ("/..." or a drive "X:..."); empty for none.
    [[nodiscard]] bool ResolveStackFilePath(RyNameRef name, RyStringRef &r_path) const;
    // Full screen on the display given: the stack keeps the rectangle it had before, which is
    // what a file stores and what it goes back to; the view fits it to the display by the
    // full-screen mode. The window is made again; when the change switched an open stack
    // between screen and printer metrics, its fonts are made again with it.
    void SetFullScreen(bool on, const RyRectangle &screen);
    bool IsFullScreen() const { return m_full_screen; }
    const RyRectangle &GetSavedRect() const { return m_saved_rect; }

    // The view (stack/window/view_state.cpp): from the rectangle last asked for, the scale factor
    // and the full-screen mode, the stack's rectangle, the window's on the screen, the part of the
    // stack the window shows and the transform from stack to window.
    // Stores the rectangle, recomputes the view and answers the stack's rectangle.
    RyRectangle SetRequestedRect(const RyRectangle &rect);
    void UpdateView(bool keep_on_screen);
    void ComputeView(const RyRectangle &requested, RyRectangle &r_stack, RyRectangle &r_window,
                     RyGAffineTransform &r_transform) const;
    // Moves the window there, when it has one and is elsewhere.
    void SetWindowRect(const RyRectangle &rect);
    const RyRectangle &GetRequestedRect() const { return m_requested_rect; }
    const RyRectangle &GetViewStackRect() const { return m_view_stack_rect; }
    const RyRectangle &GetWindowRect() const { return m_window_rect; }
    const RyRectangle &GetVisibleRect() const { return m_visible_rect; }
    // The visible part of the stack in card coordinates.
    RyRectangle GetVisibleCardRect() const;
    // A resizable stack's size held to its maximum width and height.
    RyRectangle ConstrainToMaximumSize(const RyRectangle &rect) const;
    // 1 fits the stack to the display, 2 "exactfit", 3 "letterbox", 4 "noborder", 5
    // "noscale", 6 "showAll".
    void SetFullscreenMode(uint32_t mode);
    uint32_t GetFullscreenMode() const { return m_fullscreen_mode; }
    double GetScaleFactorSetting() const { return m_scale_factor; }
    // Above 0; the window grows or shrinks by it and stays on its display.
    void SetScaleFactorSetting(float scale);
    RyPoint StackToWindowLoc(RyPoint point) const;
    RyPoint WindowToStackLoc(RyPoint point) const;
    // Card points and screen points through the global transform, held to 16 bits.
    RyPoint StackToGlobalLoc(RyPoint point) const;
    RyPoint GlobalToStackLoc(RyPoint point) const;
    // A point of this stack's card in the other stack's, through the screen.
    void TranslateLocToStack(const RyStack &other, int16_t &x_x, int16_t &x_y) const;
    // The full rectangle of the display the rectangle lies on most, else of the one whose
    // centre is nearest; the screen's size when it lists no display.
    static RyRectangle FindDisplayRect(const RyRectangle &rect);

    // Stack files (stack_file*.cpp): the stack's record, its body with every card and
    // top-level control, and, for a main stack, its substacks.
    RyIOStatus Save(RyIOHandle *handle, uint32_t part, bool force_extensions,
                    uint32_t version) override;
    RyIOStatus SaveBody(RyIOHandle *handle, uint32_t part, uint32_t version);
    RyIOStatus SaveExtensions(RyObjectOutputStream &stream, uint32_t part,
                              uint32_t version) override;
    RyIOStatus LoadExtensions(RyObjectInputStream &stream, uint32_t version,
                              uint32_t byte_count) override;
    // A top-level group referenced by exactly one card stays unshared; on none or on several
    // it becomes shared. The groups are counted through a table sorted by id, in one walk of
    // the cards; without memory for the table, group by group (the same answer, slower).
    void FlagSharedGroups();
    void FlagSharedGroupsByScan();
    // Kind 3: the record, four ignored bytes and the body; any other kind is an error.
    RyIOStatus LoadWithKind(RyIOHandle *handle, uint32_t version, uint8_t kind);
    RyIOStatus LoadBody(RyIOHandle *handle, uint32_t version);
    // The record, its cards and its top-level controls, without substacks or font table.
    RyIOStatus SaveRecord(RyIOHandle *handle, uint32_t part, uint32_t version);
    // Cards and top-level controls until a byte of no such kind, which is put back.
    RyIOStatus LoadObjects(RyIOHandle *handle, uint32_t version);
    // Kind byte 3 and a stack each, until another byte, which is put back.
    RyIOStatus LoadSubstacks(RyIOHandle *handle, uint32_t version);
    bool VisitChildren(uint32_t options, uint32_t part, RyObjectVisitor &visitor) override;
    // The substacks of a main stack, in file order.
    RyStack *GetFirstSubstack() const;
    RyStack *GetNextSubstack(RyStack *substack) const;
    uint32_t GetSubstackCount() const;
    // A script-only stack keeps its script text and the line endings its file had.
    bool IsScriptOnly() const { return m_script_only; }
    void InitializeScriptOnly(RyStringRef script);
    RyLineEndingKind GetLineEnding() const { return m_line_ending; }
    void SetLineEnding(RyLineEndingKind kind) { m_line_ending = kind; }

  private:
    bool SearchAccelerators(uint32_t key, uint16_t modifiers, RyStringRef &r_pick,
                            bool &r_disabled);
    bool MoveFocus(bool forward, bool from_start);
    RyMenuButtons m_menu_buttons;
    RyMnemonicTable m_mnemonics;
    friend struct RyStackPropertyAccessors;
    // The card a stack left without cards shows.
    RyCard *NewDefaultCard();
    // The window's place for the mode on the reference rectangle (window_placement.cpp), and a
    // menu then kept inside its work area.
    void PlaceWindow(const RyRectangle &reference, RyStackWindowMode mode, uint32_t position);
    void FitMenuWindow(const RyRectangle &reference, RyStackWindowMode mode);
    // The window kept on the screen for its mode, unless laid out for printing or moved since
    // it was placed; a title bar counts unless the decorations leave it out.
    void FitToScreen(RyStackWindowMode mode);
    // A menu the fit shortened takes its whole height and limits back.
    void RestoreMenuHeight();
    // The steps of an opening (window_open.cpp).
    int32_t OpenAgain(RyStackWindowMode mode);
    // One opening or closing counted: by the object's open and close, or directly while held.
    void CountOpening();
    uint32_t CountClosing();
    void ShowOpenedWindow();
    // A lookup the id cache could not answer: the control list walked and cached, groups
    // searched through when asked. A miss is final without the walk while the cache holds
    // every top-level control under its id.
    RyControl *FindControlInList(uint32_t type, uint32_t id, bool in_groups);
    bool IdCacheHoldsAllControls() const;
    // While a group is edited: the real top-level controls, each by its own find.
    RyControl *FindSavedControl(uint32_t type, uint32_t id);
    RyCard *m_cards = nullptr;
    bool m_script_only = false;
    RyLineEndingKind m_line_ending = kRyLineEndingLF;
    RyCard *m_current_card = nullptr;
    RyControl *m_controls = nullptr;
    RyStack *m_substacks = nullptr;
    RyObject *m_audio_clips = nullptr;
    RyObject *m_video_clips = nullptr;
    RyObject *m_editing_group = nullptr;
    // What group editing set aside, null when no group is edited.
    RyCard *m_saved_cards = nullptr;
    RyCard *m_saved_current_card = nullptr;
    RyControl *m_saved_controls = nullptr;
    uint32_t m_mode = 0;
    RyObjectHandle *m_owner_stack = nullptr;
    uint32_t m_open_position = 0;
    uint32_t m_open_alignment = 0;
    RyPlatformWindow m_window = {0, nullptr};
    RyOwned<RyString> m_title;
    RyOwned<RyString> m_window_title;
    uint16_t m_min_width = 32, m_min_height = 32, m_max_width = 65535, m_max_height = 65535;
    // Title, menu, minimize, maximize, close and live resizing.
    uint16_t m_decorations = 543;
    int16_t m_menu_item_offset = 0;
    // A button's menu's height before the opening fitted it to the screen; 0 until then.
    uint16_t m_menu_height = 0;
    int16_t m_menu_scroll = 0;
    uint8_t m_menu_scroll_state = 0;
    uint8_t m_applied_blend = 100;
    bool m_ignore_mouse_events = false;
    RyStackLinkAttributes *m_link_colors = nullptr;
    RyOwned<RyString> m_externals;
    RyExternalHandlerList *m_external_handlers = nullptr;
    IdleCallback m_idle_callback = nullptr;
    void *m_idle_context = nullptr;
    RyOwned<RyString> m_file_name;
    RyOwned<RyString> m_document_file_name;
    RyOwned<RyName> m_menubar;
    // Bit 22: a main stack held open while it has substacks.
    static constexpr uint32_t kFlags2HeldOpen = 1u << 22;
    uint32_t m_flags2 = 0;
    // deferScreenUpdates: a stack with a tile cache draws only at the next screen update.
    bool m_defer_updates = false;
    int32_t m_scroll = 0;
    RyStackIdCache *m_id_cache = nullptr;
    // Set by a walk that left every top-level control in the id cache as the entry for its
    // id, with the change count of rings and ids (RyDListNode::GetGeneration) at its start:
    // while the count stays there, no control has joined the list or changed its id.
    bool m_id_cache_holds_controls = false;
    uint64_t m_id_cache_controls_generation = 0;
    // Bit 0 a menu built from a button, bit 1 script-only.
    uint8_t m_stack_flags = 0;
    uint32_t m_show_invisibles = 0;
    uint32_t m_window_shape_id = 0;
    uint32_t m_icon_id = 0;
    uint32_t m_cursor_id = 0;
    RyOwned<RyString> m_stack_files;
    uint32_t m_stack_file_count = 0;
    // The stack's own section of the extension block as a file held it, when not empty: its
    // kind and bytes. Nothing reads them, but a save writes them back, so loading and saving
    // a stack loses none of its bytes.
    uint32_t m_own_section_kind = 0;
    RyOwned<RyData> m_own_section;
    bool m_full_screen = false;
    RyRectangle m_saved_rect = {0, 0, 0, 0};
    // The window's update region, made by the first dirty rectangle after an update.
    RyGRegion *m_update_region = nullptr;
    RyTileCache *m_tile_cache = nullptr;
    uint32_t m_backdrop_layer_id = 0;
    bool m_update_pending = false;
    bool m_geometry_pending = false;
    // The window reported a new geometry under the screen lock: the stack takes it at the next
    // update.
    bool m_geometry_to_take = false;
    bool m_fonts_stale = false;
    RyGAffineTransform m_view_transform = {1, 0, 0, 1, 0, 0};
    float m_pixel_scale = 1.0f;
    uint32_t m_fullscreen_mode = 1;
    RyRectangle m_requested_rect = {0, 0, 0, 0};
    RyRectangle m_view_stack_rect = {0, 0, 0, 0};
    RyRectangle m_window_rect = {0, 0, 0, 0};
    RyRectangle m_visible_rect = {0, 0, 0, 0};
    RyRectangle m_fullscreen_display = {0, 0, 0, 0};
    float m_scale_factor = 1.0f;
    RyRectangle m_effect_snapshot = {0, 0, 0, 0};
    bool m_has_effect_snapshot = false;
    RyGImageRef m_effect_image = nullptr;
};

// The clock stacks are named by when they are copied unnamed: seconds of the system time.
extern double (*RyStackClock)();
// The open stacks whose windows are minimised; the main loop does not end while there are any.
extern uint16_t RyIconifiedStackCount;
// The lookup of a stack by name, for the names a pasted stack may not take: the dispatcher's
// main stacks and their substacks; null finds nothing.
extern RyObject *(*RyStackFindByName)(RyNameRef name);
// "navigationarrows": the arrow keys a card leaves move through the cards.
extern bool RyNavigationArrows;

// The stack the object lies in, or null when it lies in none.
inline RyStack *RyStackOf(RyObject *object)
{
    RyObject *stack = object != nullptr ? object->GetStack() : nullptr;
    return stack != nullptr && stack->GetType() == kRyTypeStack ? static_cast<RyStack *>(stack)
                                                                : nullptr;
}

// The base of everything that sits on a card. A control remembers where the mouse last was,
// keeps its margins and its layer attributes, speaks the browse-mode message protocol (focus,
// mouse enter, move, leave, press, double click, idle), answers the hit tests and lookups that
// cards make, and draws focus borders and scroll arrows. Concrete controls draw themselves and
// copy themselves; this class is never made on its own.
#pragma once

#include <cstdint>

#include "objects/object/object.h"
#include "objects/object/type_codes.h"
#include "platform/interface/native_theme.h"
#include "stack/drawing/context.h"

class RyCard;
class RyControl;
class RyStack;
struct RyBitmapEffects;
struct RyCardData;
struct RyUndoRecord;

// Run-time state bits of controls.
enum : uint32_t
{
    kRyControlStateCreating = 0x4,
    kRyControlStateSelected = 0x8,
    kRyControlStateFocused = 0x10,
    kRyControlStatePressed = 0x20,
    kRyControlStateDraggingSelection = 0x80,
    kRyControlStateResizeLeft = 0x100,
    kRyControlStateResizeRight = 0x200,
    kRyControlStateResizeTop = 0x400,
    kRyControlStateResizeBottom = 0x800,
    kRyControlStateResizing = 0xF00,
    kRyControlStateHScrollbarMouse = 0x4000,
    kRyControlStateVScrollbarMouse = 0x8000,
    kRyControlStateReopening = 0x20000000,
    kRyControlStateGrabbed = 0x40000000,
};

// Persistent flag bits controls read.
enum : uint32_t
{
    kRyObjectFlagShowBorder = 0x20,
    kRyObjectFlagOpaque = 0x40,
    kRyObjectFlagThreeD = 0x100,
    kRyObjectFlagTraversalOn = 0x2000,
    kRyObjectFlagLockLocation = 0x8000000,
};

// How a control is composited as a layer of its card: drawn into scenery shared with its
// static neighbours, a sprite of its own, a group whose content is a sprite that scrolls without
// being drawn again, or a group whose children are the card's layers.
enum RyLayerMode : uint32_t
{
    kRyLayerModeStatic = 0,
    kRyLayerModeDynamic = 1,
    kRyLayerModeScrolling = 2,
    kRyLayerModeContainer = 3,
};

// Where a scroll arrow points.
enum RyArrowDirection : uint32_t
{
    kRyArrowUp = 0,
    kRyArrowDown = 1,
    kRyArrowLeft = 2,
    kRyArrowRight = 3,
};

// Object colour numbers.
enum RyObjectColor : uint32_t
{
    kRyColorFore = 0,
    kRyColorBack = 1,
    kRyColorHilite = 2,
    kRyColorBorder = 3,
    kRyColorTop = 4,
    kRyColorBottom = 5,
    kRyColorShadow = 6,
    kRyColorFocus = 7,
};

// The "margins" property: one value for all four, or four in the order left, top, right,
// bottom.
enum RyControlMarginsKind : uint32_t
{
    kRyMarginsOne = 0,
    kRyMarginsFour = 1,
};
// What a native theme needs to draw a control's part: the state word (1 disabled, 2 pressed
// with the mouse inside), three words the part fills in, and the control. A bar (a
// scrollbar, progress bar or slider) also hands over its range and thumb, which the theme
// lays its pieces out by; other controls leave it zero.
struct RyThemeDrawInfo
{
    uint32_t state;
    uint32_t words[3];
    RyControl *control;
    RyWidgetRange range;
};
enum : uint32_t
{
    kRyThemeDrawDisabled = 1,
    kRyThemeDrawPressed = 2,
};

struct RyControlMargins
{
    uint32_t kind;
    int16_t values[4];
};

// How far beyond the focus border a control's rings (a button's default ring) may reach.
constexpr uint16_t kRyControlRingOutsetBound = 4;

class RyControl : public RyObject, private RyNativeViewOwner
{
  public:
    RyControl();
    ~RyControl() override;

    uint32_t GetType() const override { return kRyTypeNone; }
    const char *GetTypeName() const override { return "control"; }

    uint32_t Open() override;
    uint32_t Close() override;
    [[nodiscard]] bool CanDelete() override { return RyObject::CanDelete(); }

    // Browse-mode events. Each answers whether the control took it.
    virtual void KeyFocusIn();
    virtual void KeyFocusOut();
    virtual bool KeyDown(const char *text, uint32_t key);
    // The key's release: "rawKeyUp" and "keyUp" to the control; a group passes it to its
    // focused child.
    virtual bool KeyUp(const char *text, uint32_t key);
    // Whether the control takes the keyboard focus as a Tab walk reaches it going forward
    // (backward): its traversalOn set, shown, enabled and not focused already. A group hands
    // the question to its children, from_start asking it to begin again at its first (last).
    virtual bool FocusNext(bool from_start);
    virtual bool FocusPrevious(bool from_start);
    // Whether the focus meant for the target stops here: the target is this control; a group
    // finds the child that holds it and remembers it.
    virtual bool ClaimKeyFocus(RyControl *target);
    // A drag from the press: the control hears "dragStart" and becomes the drag's source; a
    // group hands it to the child pressed.
    virtual void DragStart();
    // The control moved to another layer of its card (after the native views were restacked).
    virtual void LayerChanged() {}
    virtual bool MouseMove(int16_t x, int16_t y);
    // The mouse has left the control.
    virtual void MouseUnfocus();
    virtual bool MouseDoubleDown(uint32_t button);
    virtual bool MouseDoubleUp(uint32_t button);
    // A press and its release under the browse tool (press.cpp): the control is pressed
    // from the one to the other; a release away from it is a "mouseRelease".
    virtual bool MouseDown(uint32_t button);
    virtual bool MouseUp(uint32_t button, bool released_outside);
    // The grab command: while a button is down in the control, it follows the mouse, keeping
    // the offset of the last mouse position from its top-left (in the engine's grab offsets),
    // until the button goes up or the mouse leaves it.
    void BeginGrab();
    // The pointer tool's press (press.cpp): "mouseDown", then, unless a script took
    // it, the control is selected (Shift adds or takes away) and, while the button is still
    // down and start drag is set, a handle under the mouse starts a resize (an undo record
    // of the rectangle before it) and anywhere else a move of the selection (Control, or Alt
    // in the Macintosh look, moving copies instead).
    void PointerMouseDown(bool start_drag);
    // A control a creation tool has just made at the press: sized from the grid-snapped
    // point by its bottom-right handle while the button is held (stack/card/tools.cpp).
    void BeginCreation(int16_t x, int16_t y);
    // Ends the move ("moveControl" when something moved), creation (the new-control
    // messages) or resize ("resizeControl"), redraws the control, and when asked sends
    // "mouseUp" or, released elsewhere, "mouseRelease" with "1".
    void PointerMouseUp(bool send_message, bool released_outside);
    // "new" and the type name; a group hears "newBackground" as well.
    void SendNewMessage();
    // The button went up while the grab command had the control follow the mouse: it stops
    // following, is drawn again where it ended and gets "mouseUp".
    void MouseUpAfterDrag(uint32_t button);
    // Pointer editing (resize.cpp). The eight handle squares of a selected control
    // around the rectangle, top row first, left to right, skipping the centre.
    static void GetHandleRects(const RyRectangle &rect, RyRectangle r_handles[8]);
    // The resize-edge bits of the handle under the point, recording the grab offsets; 0 for
    // none and for a control whose location is locked.
    uint16_t HitSelectionHandle(int16_t x, int16_t y);
    // One step of a resize by the edges the state names, the mouse at (x, y): snapped to the
    // grid, with Shift keeping the proportions the resize began with, Alt making a square,
    // "centered" mirroring the change, and an edge dragged past its opposite one flipping the
    // control and taking over as the edge dragged.
    void Resize(int16_t x, int16_t y);
    // A control that mirrors its content when turned over by a resize (graphics) overrides
    // these.
    virtual void FlipHorizontally() {}
    virtual void FlipVertically() {}
    // The built-in scrollbars of groups and fields (scrollbars.cpp). A bar that took
    // a press keeps the mouse until the release; otherwise a move over a bar counts for a group
    // or under the browse tool, and the bars are told the mouse left when it does not. Each
    // answers whether a bar took the event; the control then takes its scroll position from
    // the bars.
    bool ScrollbarMouseMove(int16_t x, int16_t y, RyControl *horizontal, RyControl *vertical);
    bool ScrollbarMouseDown(uint32_t button, RyControl *horizontal, RyControl *vertical);
    bool ScrollbarMouseUp(uint32_t button, RyControl *horizontal, RyControl *vertical);
    bool ScrollbarDoubleDown(uint32_t button, RyControl *horizontal, RyControl *vertical);
    bool ScrollbarDoubleUp(uint32_t button, RyControl *horizontal, RyControl *vertical);
    // Groups and fields take their scroll position from their built-in scrollbars.
    virtual void ReadScrollbars() {}
    // An owning group follows a change of the control's rectangle; true when it recomputed
    // its own.
    bool ResizeParentGroup();
    // "idle" is the control's own; anything else goes to the object's delivery.
    void Timer(RyNameRef message, RyParameter *parameters) override;
    // Unlinks the control from its owner after its delete message; false, with nothing sent
    // and nothing unlinked, when it may not go or its owner cannot let it go.
    virtual bool Delete(bool undoable);
    // A deletion record undone puts the control back on the current card of its stack at the
    // layer it had and selects it; undone once more it deletes the control again. Each turns
    // the record into the other kind; a control whose stack is gone stays as it is. Controls
    // with records of their own answer those.
    virtual void Undo(RyUndoRecord &x_record);
    // After a deletion is undone: the control and every control nested in it are reachable
    // again, each owned by its group.
    void ResetNestedOwners();

    // The mouse has entered the control: it becomes the mouse control.
    void MouseEnter();
    // Tells the current mouse control that the mouse has left it and forgets it.
    static void ReleaseMouseControl();
    // Replaces the tool-tip text; a tip showing for this control as the mouse control shows
    // the new text at once. The same text does nothing.
    void SetToolTip(RyStringRef text);

    // Control-only operations.
    virtual void Draw(RyContext &context, const RyRectangle &dirty, bool isolated, bool sprite) = 0;
    // A copy of the control, placed when attach is set; null for the base.
    virtual RyControl *Clone(bool attach, uint32_t placement, bool invisible);
    // The counter'th control of the type (49 any), counting down; null with the counter
    // unchanged when this one is not of the type.
    virtual RyControl *FindByNumber(uint32_t type, uint16_t &x_counter);
    virtual RyControl *FindByName(uint32_t type, RyNameRef name);
    virtual RyControl *FindById(uint32_t type, uint32_t id, bool alternate);
    // Counts the control when of the type; answers whether it is the stop object.
    virtual bool CountUpTo(uint32_t type, const RyObject *stop, uint16_t &x_count);
    // Whether the shown control meets a rectangle; the object's Intersects compares objects.
    virtual bool Intersects(const RyRectangle &rect);
    using RyObject::Intersects;
    virtual RyControl *FindAtPoint(int16_t x, int16_t y);
    // Groups with backgroundbehavior on answer true.
    virtual bool ActsAsBackground() const { return false; }
    // The per-card data: a copy of the record for the card (fields and buttons), handing over
    // the next record of the list re-keyed to the card, and pasting's re-key of the first.
    virtual RyCardData *TakeCardData(uint32_t card_id, bool copy);
    virtual void ReplaceCardData(RyCardData *&x_list, uint32_t card_id);
    virtual void CollapseCardData() {}
    virtual void RekeyFirstCardData(uint32_t card_id);
    // A card's new id: the record kept for the old id now belongs to the new one.
    virtual void ChangeCardDataId(uint32_t, uint32_t) {}
    // Controls with per-card data drop the records of cards that no longer place them; a
    // group asks its children.
    virtual void PruneCardData() {}
    // A control this one owns (a built-in scrollbar) is being deleted: it is forgotten.
    virtual void ChildRemoved(RyControl &) {}
    virtual uint16_t GetFocusOutset() const;
    // No control's focus outset reaches further than this: the focus border's width and a
    // default ring's outset beyond it.
    static uint16_t GetFocusOutsetBound();
    virtual RyRectangle GetEffectiveRect() const;
    // The theme-drawing record of the control as it stands.
    using RyObject::GetThemeState;
    virtual void GetThemeState(RyThemeDrawInfo &r_info);

    // Draws the control into the context when it is open and visible and meets the dirty area.
    void DrawIfVisible(RyContext &context, const RyRectangle &dirty);
    // Off screen, where no window shows it, a native view is drawn from its pixels at the
    // control's rectangle.
    void PaintNativeView(RyContext &context);
    // The keyboard-focus border around the focused control: none in the "Windows 95" look or
    // while the control hides it; the theme's own when it draws one; else a plain border of
    // the focus border width in the focus colour, one pixel in where the look's ring sits
    // inside (the "Macintosh" look, or a theme of kind 7 in its usual style).
    void DrawFocusBorder(RyContext &context, const RyRectangle &dirty);
    // The scroll-arrow glyph of scrollbars and button menus in the square at (x, y).
    void DrawArrow(RyContext &context, int16_t x, int16_t y, uint16_t size,
                   RyArrowDirection direction, bool box, bool pressed);
    // Placing a new control on its card (unset positions recognised); selection.
    void Place(uint32_t placement, bool invisible);
    // A control made for the container joins it (a card on top, a group last) with a new id
    // of the stack, and takes its place; false, with the control left to the caller, when the
    // stack has no id left or the container cannot take it.
    [[nodiscard]] bool AttachAsNew(RyObject &container, RyStack &stack, bool invisible);
    // A pasted control joins the default stack's current card, only when that stack is open as
    // an editable top-level window: moved to the card's middle when its own middle lies off the
    // card, with a new id, and, under the pointer tool, alone in the selection. False, with the
    // control left unattached to the caller, otherwise.
    [[nodiscard]] bool AttachAfterPaste();
    // Selected: the handles' area is redrawn and the keyboard focus dropped. Deselected (only
    // a selected control): the area redrawn, then no longer selected, created, dragged or
    // resized.
    void Select() override;
    void Deselect() override;
    // The marquee round a selected control and its eight handles, stippled when its location
    // is locked; nothing while the handles are hidden.
    void DrawSelectionHandles(RyContext &context);
    // lockLocation is clear.
    bool IsMovable() const;

    int16_t GetLastMouseX() const { return m_mouse_x; }
    int16_t GetLastMouseY() const { return m_mouse_y; }
    void SetLastMouse(int16_t x, int16_t y)
    {
        m_mouse_x = x;
        m_mouse_y = y;
    }
    const int16_t (&GetMargins() const)[4] { return m_margins; }
    // The margins in the order left, right, top, bottom.
    virtual void SetMargin(uint32_t which, int16_t margin)
    {
        if (which < 4) m_margins[which] = margin;
    }
    // The property setters: store, then redraw an open control.
    void SetLeftMargin(int16_t margin);
    void SetRightMargin(int16_t margin);
    void SetTopMargin(int16_t margin);
    void SetBottomMargin(int16_t margin);
    // One value when the four are equal, else left, top, right and bottom.
    void GetMargins(RyControlMargins &r_margins) const;
    void SetMargins(const RyControlMargins &margins);
    void RedrawIfOpen() { RedrawAll(); }
    const RyPropertyTable *GetPropertyTable() const override;
    // Set by the setters of the properties that decide the layer kind.
    bool LayerAttributesDirty() const { return m_layer_dirty; }
    void MarkLayerAttributesDirty() { m_layer_dirty = true; }
    // The layer mode asked for; a different one marks the layer attributes and redraws an open
    // control (control_layer_properties.cpp).
    RyLayerMode GetRequestedLayerMode() const { return RyLayerMode(m_layer_mode & 7); }
    void SetLayerMode(RyLayerMode mode);
    // The clip rectangle of the layer, or none (null); an open control is redrawn when either
    // changed. The layer attributes stay as they are.
    void SetLayerClipRect(const RyRectangle *clip);
    // The requested layer mode (the low 3 bits of the layer word); a file's byte keeps only its
    // low 3 bits and marks the layer attributes to be worked out again.
    uint8_t GetStoredLayerMode() const override { return uint8_t(m_layer_mode & 7); }
    void SetStoredLayerMode(uint8_t mode) override
    {
        m_layer_mode = (m_layer_mode & ~7u) | (mode & 7u);
        m_layer_dirty = true;
    }
    // The effects the control owns, null for none; setting takes the set over and frees the
    // one before.
    const RyBitmapEffects *GetBitmapEffects() const { return m_effects; }
    void SetBitmapEffects(RyBitmapEffects *effects);
    uint32_t GetBitmapEffectsSaveSize() const override;
    RyIOStatus SaveBitmapEffects(RyObjectOutputStream &stream) const override;
    RyIOStatus LoadBitmapEffects(RyObjectInputStream &stream) override;
    void ResetLayerAttributes();
    // The layer mode the control is composited in, from the requested one and what the
    // control shows (layers.cpp); store keeps it, with whether the layer is opaque and
    // needs a sprite, until something that enters the choice changes.
    RyLayerMode ComputeLayerAttributes(bool store);
    RyLayerMode GetEffectiveLayerMode() const { return RyLayerMode((m_layer_mode >> 3) & 7); }
    bool IsLayerOpaque() const { return m_layer_opaque; }
    bool IsLayerSprite() const { return m_layer_sprite; }
    // The control's layer in its stack's tile cache, 0 for none.
    uint32_t GetLayerId() const { return m_layer_id; }
    void SetLayerId(uint32_t id) { m_layer_id = id; }
    // The rectangle the layer is cut to, when the control has one.
    bool GetLayerClip(RyRectangle &r_clip) const
    {
        r_clip = m_layer_clip;
        return m_has_layer_clip;
    }
    // Neighbours in the card's layer order, bottom to top with each group followed by its
    // children: below is the group itself for its first child, else the topmost descendant of
    // the previous sibling; above is a group's first child, else the next sibling of the
    // nearest owner that has one. Null past either end of the card and for a stack's control.
    RyControl *GetLayerBelow();
    RyControl *GetLayerAbove();
    // A group's last child, repeated while that is a group with children; else the control.
    RyControl *GetTopmostDescendant();
    // Moves a scrolling layer's content by the change of its scroll, in card units, without
    // drawing it again.
    void ScrollLayer(int32_t dx, int32_t dy);
    // Before the control takes the rectangle: the area it covers now and the one it will.
    void RedrawForRectChange(const RyRectangle &rect, bool force);
    // The control's area; a scrolling layer keeps its content and only its window area is
    // drawn again.
    void RedrawLayerArea();
    // The card the control sits on, through its owners; null when none.
    RyCard *GetCard() const;
    // An open control asks its stack to draw its whole rectangle again.
    void RedrawAll();
    // Part of the control, grown by its effects.
    void RedrawRect(const RyRectangle &rect);
    // The old area of a forced change: the rectangle grown by the width, then by the effects.
    void RedrawWithOutset(uint16_t width);
    // The old effective rectangle and the current one, the content drawn again.
    void RedrawFromOldRect(const RyRectangle &old);
    // After the visible flag changed: the new area when shown, the old one when hidden.
    void RedrawForVisibility(const RyRectangle &before);
    // Takes the rectangle and redraws the old and the new area; a new size always redraws.
    void SetRectAndRedraw(const RyRectangle &rect, bool force);
    // Sets an effect property (the key empty for the whole effect); a change marks the layer
    // attributes and redraws from the old effective rectangle to the new one.
    [[nodiscard]] bool SetBitmapEffect(RyExecContext &context, RyNameRef key, uint32_t property,
                                       RyValueRef value);
    // The control's stack, or null.
    RyStack *GetControlStack();
    // The tool in effect for this control.
    uint32_t GetEffectiveTool();
    bool HasState(uint32_t bits) const { return (GetState() & bits) != 0; }
    void ChangeState(bool on, uint32_t bits)
    {
        SetState(on ? GetState() | bits : GetState() & ~bits);
    }
    // The colour the object's colour number resolves to, with the pressed variant.
    RyColor GetDrawingColor(RyObjectColor color, bool pressed) const;
    // The control's rectangle or its group's area has changed without the control being told
    // (its group scrolled, moved or resized): its view, and a group's children's views, take
    // the rectangle and clip as they are now.
    virtual void NativeViewClipChanged();

  protected:
    // The copy a concrete class's clone starts from.
    RyControl(const RyControl &source);
    RyNativeViewOwner *GetNativeViewOwner() override { return this; }
    void SyncNativeView(RyNativeView &view) override;
    // The clipping a native view of the control takes: the part of its group's viewport that
    // its enclosing groups leave visible, or none outside a group.
    RyRectangle GetNativeViewContentRect();
    uint64_t GetNativeViewWindow() override;
    RyRectangle MapNativeViewRect(const RyRectangle &rect) override;
    void RedrawNativeViewOwner() override { RedrawIfOpen(); }
    uint32_t GetNativeViewTool() override { return GetEffectiveTool(); }
    // Queues "idle" after the idle rate, replacing a pending one.
    void QueueIdle();
    // The mouse has come to the control: under the browse tool its tool tip starts waiting.
    void TrackToolTip();
    // Whether the control can be seen: visible with its groups, or its stack shows invisibles.
    bool ShowsInWindow();
    bool WantsRedraw();
    void RedrawRectInLayer(const RyRectangle &rect, bool window);
    void RedrawRectChange(const RyRectangle &old, bool force, bool window);
    // A scrolling group's sprite gives up the part; the window shows the part within it.
    void RedrawScrollingLayerRect(const RyRectangle &rect, bool window);

    // Visible, or its stack shows invisible objects.
    bool IsShown();

  private:
    // The selection-handle area of the control on its card.
    void RedrawSelectionHandles();
    uint32_t GetLook() const;
    // The press (or double press) goes to the bar under the mouse; the release to the bar that
    // has it.
    bool PressScrollbar(RyControl *horizontal, RyControl *vertical, bool twice, uint32_t button);
    bool ReleaseScrollbar(RyControl *horizontal, RyControl *vertical, bool twice, uint32_t button);
    // A raised border in the top and bottom colours (sunken exchanges them), and a plain one
    // in the border colour.
    void Draw3DBorder(RyContext &context, const RyRectangle &rect, bool sunken, uint16_t width);
    void DrawPlainBorder(RyContext &context, const RyRectangle &rect);
    // The filled and bevelled triangle the "Motif" look draws under the arrow.
    void DrawMotifTriangle(RyContext &context, int16_t x, int16_t y, int32_t s,
                           RyArrowDirection direction, bool pressed);

    int16_t m_mouse_x = 0;
    int16_t m_mouse_y = 0;
    int16_t m_margins[4];
    uint32_t m_layer_id = 0;
    RyRectangle m_layer_clip = {0, 0, 0, 0};
    bool m_layer_dirty = true;
    bool m_layer_opaque = false;
    bool m_layer_sprite = false;
    bool m_has_layer_clip = false;
    uint32_t m_layer_mode = 0;
    RyBitmapEffects *m_effects = nullptr;
};

// A key as the card hands it down: a group routes it itself; any other control hears the key
// messages first and takes the key itself when no handler did.
bool RyControlDeliverKeyDown(RyControl &control, const char *text, uint32_t key);

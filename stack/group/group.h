// The group: the control that holds other controls. It owns its children in a ring (bottom
// layer first), follows their bounds unless it is locked, can scroll them under two built-in
// scrollbars, and acts as a background when it sits on several cards. Card and stack lookups
// descend into it; a child that leaves it takes every focus and mouse reference to it along,
// up to the card.
#pragma once

#include <cstdint>

#include "stack/control/control.h"

class RyButtonControl;
class RyScrollbarControl;

// Persistent flag bits of a group.
enum : uint32_t
{
    kRyGroupFlagRadioBehavior = 0x4000,
    kRyGroupFlagTabGroupBehavior = 0x8000,
    kRyGroupFlagCantDelete = 0x10000,
    kRyGroupFlagDontSearch = 0x20000,
    kRyGroupFlagShowName = 0x40000,
    kRyGroupFlagMargins = 0x80000,
    kRyGroupFlagLabel = 0x200000,
    kRyGroupFlagHScrollbar = 0x400000,
    kRyGroupFlagVScrollbar = 0x800000,
    kRyGroupFlagNotBackground = 0x1000000,
    kRyGroupFlagBoundingRect = 0x2000000,
    kRyGroupFlagNotSelectGrouped = 0x4000000,
    kRyGroupFlagLockLocation = 0x8000000,
    kRyGroupFlagUnboundedHScroll = 0x10000000,
    kRyGroupFlagUnboundedVScroll = 0x20000000,
    kRyGroupFlagSharedBehavior = 0x40000000,
};

// The group's own flag byte.
enum : uint8_t
{
    kRyGroupLockUpdates = 1,
    kRyGroupClipsToRect = 2,
};

// Run-time bits of a group beyond the control's.
enum : uint32_t
{
    kRyGroupStateHScrollPressed = 0x4000,
    kRyGroupStateVScrollPressed = 0x8000,
    kRyGroupStateResizeMessage = 0x10000,
};

// How deep group records may nest, written or read.
constexpr uint32_t kRyGroupNestingLimit = 256;

// The scrollbar width a new group takes.
extern uint16_t RyDefaultScrollbarWidth;
// The ascent and descent of the object's font, for the label a group shows in its top border.
extern void (*RyControlFontMetrics)(RyObject &object, int32_t &r_ascent, int32_t &r_descent);

class RyGroup : public RyControl
{
  public:
    RyGroup();
    RyGroup(const RyGroup &source, bool keep_ids);
    ~RyGroup() override;

    // When the group's font changed, its open children adopt it; answers whether a shown
    // label or any child changed.
    bool ResolveFontOrAdopt(RyFont *font, bool force) override;

    uint32_t GetType() const override { return kRyTypeGroup; }
    const char *GetTypeName() const override { return "group"; }
    bool Accept(RyObjectVisitor &visitor) override;
    bool VisitChildren(uint32_t options, uint32_t part, RyObjectVisitor &visitor) override;
    uint32_t Open() override;
    uint32_t Close() override;
    void SetRect(const RyRectangle &rect) override;
    [[nodiscard]] bool CanDelete() override { return CanDelete(false); }
    // 347 with the long name when the group may not go; otherwise every child must agree.
    [[nodiscard]] bool CanDelete(bool check_cant_delete);
    bool Delete(bool undoable) override;
    void RemoveReferences() override;
    void ScheduleDeletion(bool keep) override;
    bool ResolveBehavior() override;
    // The record: kind byte 5 to the end byte 6. A kind byte that does not belong to a group
    // ends it and is left in the stream for the enclosing reader.
    RyIOStatus Save(RyIOHandle *handle, uint32_t part, bool force_extensions,
                    uint32_t version) override;
    RyIOStatus SaveExtensions(RyObjectOutputStream &stream, uint32_t part,
                              uint32_t version) override;
    RyIOStatus Load(RyIOHandle *handle, uint32_t version) override;
    RyIOStatus LoadExtensions(RyObjectInputStream &stream, uint32_t version,
                              uint32_t byte_count) override;
    bool ActsAsBackground() const override { return (GetFlags() & kRyGroupFlagNotBackground) == 0; }
    bool IsShared() const { return (GetFlags() & kRyGroupFlagSharedBehavior) != 0; }

    const RyPropertyTable *GetPropertyTable() const override;
    void Draw(RyContext &context, const RyRectangle &dirty, bool isolated, bool sprite) override;
    RyControl *Clone(bool attach, uint32_t placement, bool invisible) override;
    RyControl *FindByNumber(uint32_t type, uint16_t &x_counter) override;
    RyControl *FindByName(uint32_t type, RyNameRef name) override;
    RyControl *FindById(uint32_t type, uint32_t id, bool alternate) override;
    bool CountUpTo(uint32_t type, const RyObject *stop, uint16_t &x_count) override;
    bool Intersects(const RyRectangle &rect) override;
    using RyObject::Intersects;
    RyControl *FindAtPoint(int16_t x, int16_t y) override;
    RyCardData *TakeCardData(uint32_t card_id, bool copy) override;
    void ReplaceCardData(RyCardData *&x_list, uint32_t card_id) override;
    void CollapseCardData() override;
    void PruneCardData() override;
    void RekeyFirstCardData(uint32_t card_id) override;
    uint16_t GetFocusOutset() const override { return 0; }
    // The frame: without a label the plain or sunken border when showBorder is set; with
    // showName and a label or name, a frame broken by the gap its text is drawn in.
    void DrawBorderAndLabel(RyContext &context, const RyRectangle &clip);
    // The native theme's group box, which takes the place of the 3-D border of width 2 when
    // a theme is active and draws the element: as the background of an opaque group without a
    // background of its own (with_label false), and in the border pass, where the element is
    // drawn only when it was not the background, and the label's text over the gap it leaves.
    // False, drawing nothing, when the theme does not draw the box.
    bool DrawThemedBox(RyContext &context, const RyRectangle &rect, bool with_label);
    bool UsesThemedBox() const;
    // The theme's menu-bar background over the group, when a theme is active and the stack's
    // menubar names the group: false when it draws none and the group draws its own.
    bool DrawMenuBarBackground(RyContext &context);
    // The theme's metal background under an opaque group of a stack with the metal look.
    bool DrawMetalBackground(RyContext &context, const RyRectangle &dirty);
    // The group sets its own background colour or pattern, which the themed box leaves alone.
    bool HasOwnBackground() const;
    virtual RyRectangle GetVisibleRect() const;
    // What the children's native views are clipped to: the viewport, cut by the enclosing
    // groups' own.
    RyRectangle GetNativeViewClip();
    void NativeViewClipChanged() override;
    void NativeViewVisibilityChanged() override;

    // Copying: the copy is placed when attach is set, and "newBackground" goes to the current
    // card of the source's stack.
    RyGroup *CopyGroup(bool attach, uint32_t placement, bool keep_ids, bool invisible);

    // Children.
    RyControl *GetControls();
    // The first child, with no layer hint worked out on the way.
    RyControl *GetChildList() const { return m_controls; }
    void SetControls(RyControl *chain);
    void AppendControl(RyControl *control);
    void RemoveControl(RyControl *control, bool drop_references);
    void MoveControl(RyControl *control, RyControl *before);
    void DetachControl(RyControl *control);
    void AttachControl(RyControl *control, RyControl *before);
    void AdoptControls(RyControl *chain, RyObject *owner);
    void DropChildReferences(RyControl *child);
    void AssignMissingIds();
    RyControl *GetFocusedControl() const { return m_focused; }
    void SetFocusedControl(RyControl *child);
    // Whether the child is still one of the group's after scripts ran: at once when no ring
    // changed since the generation was read, else by looking.
    bool HoldsChild(RyControl *child, uint64_t generation) const;
    RyControl *GetMouseControl() const;
    void SetMouseControl(RyControl *child);
    void SetRememberedControl(RyControl *child) { m_remembered = child; }
    RyControl *GetRememberedControl() const { return m_remembered; }

    // Lookups among the descendants.
    RyControl *FindControlDeep(uint32_t type, uint32_t id);
    RyControl *FindControlByOrdinal(uint32_t ordinal, uint32_t type);
    RyControl *FindControlById(uint32_t id, uint32_t type);
    RyControl *FindControlByNameOrNumber(RyNameRef name, uint32_t type);

    // The open and close messages of the child groups, conditionally sent; false at the first
    // failure.
    bool SendOpenControlMessages(bool pre);
    bool SendCloseControlMessages();

    // Geometry. ComputeRect answers whether the group's whole area was redrawn.
    bool ComputeRect(bool recenter);
    RyRectangle GetViewportRect();
    const RyRectangle &GetContentRect() const { return m_content; }
    // What the group's sprite holds as a scrolling layer: its content, and its own area when
    // it fills that.
    RyRectangle GetScrollingLayerRect() const;
    void SetBoundingRect(const RyRectangle *rect);
    RyExecStatus ScrollHorizontally(int32_t delta, bool redraw);
    RyExecStatus ScrollVertically(int32_t delta, bool redraw);
    // The hScroll and vScroll setters: only an open group scrolls.
    RyExecStatus SetHScroll(int32_t offset);
    RyExecStatus SetVScroll(int32_t offset);
    int32_t GetHScroll() const { return m_h_scroll; }
    int32_t GetVScroll() const { return m_v_scroll; }
    void ReadScrollbars() override;
    // The mouse (mouse.cpp): a shown built-in scrollbar takes the events over it, and a
    // bar that took a press keeps the mouse until the release; the rest goes to the child
    // under the mouse, the group's mouse child.
    bool MouseMove(int16_t x, int16_t y) override;
    bool MouseDown(uint32_t button) override;
    bool MouseUp(uint32_t button, bool released_outside) override;
    bool MouseDoubleDown(uint32_t button) override;
    bool MouseDoubleUp(uint32_t button) override;
    // The mouse left the group: its mouse child hears the leave, else the group itself.
    void MouseUnfocus() override;
    void DragStart() override;
    // The child under the mouse, from the top down, becomes the mouse child: the one before
    // hears the leave, the new one the enter and the move. With handles (the pointer tool)
    // only a selection handle of a selected child counts, or a nested group's own find.
    bool TrackMouseChild(int16_t x, int16_t y, bool handles);
    void ResetMouseState();
    // Keyboard focus (focus.cpp): the group holds it for one child and remembers that child
    // when it leaves; a tab group is one stop of the card's walk, and the arrows move the
    // focus among its children.
    void KeyFocusIn() override;
    void KeyFocusOut() override;
    bool FocusNext(bool from_start) override;
    bool FocusPrevious(bool from_start) override;
    bool ClaimKeyFocus(RyControl *target) override;
    bool KeyDown(const char *text, uint32_t key) override;
    bool KeyUp(const char *text, uint32_t key) override;
    void LayoutScrollbars();
    void UpdateScrollbars(bool thumb_only);
    // Shows or hides a built-in scrollbar, making one when first shown.
    void SetScrollbarShown(bool horizontal, bool shown);
    RyScrollbarControl *GetHScrollbar() const { return m_h_scrollbar; }
    RyScrollbarControl *GetVScrollbar() const { return m_v_scrollbar; }
    uint16_t GetScrollbarWidth() const { return m_scrollbar_width; }
    // A new width lays the scrollbars out again and redraws the group.
    void SetScrollbarWidth(uint16_t width);
    void SetMargin(uint32_t which, int16_t margin) override;

    // Radio behaviour on a card (part 0 the current one): once button counts as hilited there,
    // every other radio button of the group is unhilited there.
    void UpdateRadioHilites(uint32_t part, RyControl *button);
    // The first child button hilited on the card, passing over the one being pressed; null
    // when none is.
    RyButtonControl *GetHilitedButton(uint32_t part);
    // Buttons are numbered from 1 among the children (other controls are not counted): the
    // number of the first hilited one, 0 when none is; the one being pressed counts but is
    // not asked.
    uint32_t GetHilitedButtonNumber(uint32_t part);
    // Hilites exactly the child buttons the test picks on the card and unhilites the others;
    // false when out of memory.
    [[nodiscard]] bool SetHilitedButtons(uint32_t part,
                                         bool (*picks)(RyButtonControl &, uint32_t, const void *),
                                         const void *data);

    RyStringRef GetLabel() const { return m_label.get(); }
    void SetLabel(RyStringRef label);
    uint8_t GetGroupFlags() const { return m_group_flags; }
    void SetGroupFlag(bool on, uint8_t bit)
    {
        m_group_flags = on ? uint8_t(m_group_flags | bit) : uint8_t(m_group_flags & ~bit);
    }
    int16_t GetLayerHint() const { return m_layer_hint; }

  private:
    // The walk among the children for the focus, from the focused child or an end.
    bool Walk(bool forward, bool from_start);
    RyCard *GetStackCard();
    // Under the pointer tool the group is pressed as one control.
    bool SelectsAsOne();
    bool PressChild(uint32_t button, bool twice);
    // The mouse child is forgotten and hears the leave.
    void LeaveMouseChild();
    RyIOStatus SaveInside(RyIOHandle *handle, uint32_t part, bool force_extensions,
                          uint32_t version);
    RyIOStatus LoadChild(RyIOHandle *handle, uint32_t version, uint8_t kind);
    RyExecStatus Scroll(bool horizontal, int32_t delta, bool redraw);
    RyRectangle ComputeChildBounds();
    void AlignContentToOrigin();
    void MoveChildren(int32_t dx, int32_t dy);
    void InsertChild(RyControl *control, RyControl *before);
    RyControl *UnlinkChild(RyControl *control);
    // The label allowance of the font: ascent and descent, 0 without showName.
    void LabelMetrics(int32_t &r_ascent, int32_t &r_descent);
    void RedrawArea(const RyRectangle &rect);
    bool HasScrollbarShown() const;
    RyScrollbarControl *MakeScrollbar(const RyScrollbarControl *source);
    void DeleteScrollbars();

    RyControl *m_controls = nullptr;
    RyControl *m_focused = nullptr;
    RyControl *m_remembered = nullptr;
    RyControl *m_forwarding = nullptr;
    RyObjectHandle *m_mouse_child = nullptr;
    RyScrollbarControl *m_v_scrollbar = nullptr;
    RyScrollbarControl *m_h_scrollbar = nullptr;
    int32_t m_h_scroll = 0;
    int32_t m_v_scroll = 0;
    uint16_t m_scrollbar_width;
    RyOwned<RyString> m_label;
    RyRectangle m_content = {0, 0, 0, 0};
    int16_t m_layer_hint = -1;
    uint8_t m_child_pressed = 0;
    uint8_t m_group_flags = 0;
    // While a move carries the children along, scrolls neither redraw nor send messages.
    bool m_quiet = false;
};

// The object as a group, or null when it is none.
inline RyGroup *RyObjectAsGroup(RyObject *object)
{
    return dynamic_cast<RyGroup *>(object);
}

// A card is one page of a stack. It owns none of its controls: every control lives in the
// stack's control list, and the card keeps an ordered ring of references to them by id, bottom
// layer first. Each reference caches the control's handle; a card that is not open drops those
// caches after every lookup, so a closed card holds no control alive. The card also remembers
// which of its references has the keyboard focus and which the mouse.
#pragma once

#include <cstdint>

#include "objects/object/dlist_node.h"
#include "objects/object/object.h"

class RyCard;
class RyCardControlIndex;
class RyCardDrawIndex;
class RyControl;
class RyObjectVisitor;
class RyStack;
struct RyCardCounts;
struct RyCardData;

// Persistent flag bits of a card.
enum : uint32_t
{
    kRyCardFlagCantDelete = 0x4000,
    kRyCardFlagMarked = 0x8000,
    kRyCardFlagDontSearch = 0x10000,
};

// Chunk ordinals a card resolves.
enum : uint32_t
{
    kRyOrdinalThis = 10,
    kRyOrdinalFirst = 11,
    kRyOrdinalTenth = 20,
    kRyOrdinalLast = 21,
    kRyOrdinalNext = 22,
    kRyOrdinalPrevious = 23,
    kRyOrdinalMiddle = 24,
    kRyOrdinalAny = 25,
    kRyOrdinalById = 27,
    kRyOrdinalByExpression = 28,
};

// One entry of a card's control list.
class RyCardControlRef : public RyDListNode
{
  public:
    RyCardControlRef() = default;
    ~RyCardControlRef() override;

    uint32_t GetId() const { return m_id; }
    // Drops the cached handle and takes the new id.
    void SetId(uint32_t id);
    // The id after byte 7, the card having read the 7. The card writes its references itself.
    RyIOStatus Load(RyIOHandle *handle);
    void SetCard(RyObject *card) { RyObjectHandle::AssignFromObject(m_card, card); }
    // Caches the control's handle and takes its id.
    void SetControl(RyControl *control);
    void DropCache();
    // The control, looked up in the card's stack when nothing is cached; null when gone.
    RyControl *GetControl();
    bool HasCache() const { return m_control != nullptr; }
    RyCardControlRef *GetNext() const { return static_cast<RyCardControlRef *>(Next()); }
    RyCardControlRef *GetPrev() const { return static_cast<RyCardControlRef *>(Prev()); }

  private:
    friend class RyCard;
    // Takes the id, keeping the card's index, when it has one, in step.
    void TakeId(uint32_t id);

    uint32_t m_id = 0;
    RyObjectHandle *m_control = nullptr;
    RyObjectHandle *m_card = nullptr;
    // The card whose index holds this entry, so that a new id or the entry's deletion reaches it.
    RyCard *m_indexed_in = nullptr;
};

class RyCard : public RyObject
{
  public:
    RyCard();
    ~RyCard() override;

    uint32_t GetType() const override { return kRyTypeCard; }
    const char *GetTypeName() const override { return "card"; }
    // What the long ids of the controls on the card end with, kept between namings.
    LongIdTail *GetLongIdTail() override { return &m_long_id_tail; }
    // The card's rows (stack/card/properties.cpp) ahead of the object rows.
    const RyPropertyTable *GetPropertyTable() const override;
    // When the card's font changed, its open controls adopt it; answers whether any changed.
    bool ResolveFontOrAdopt(RyFont *font, bool force) override;
    bool Accept(RyObjectVisitor &visitor) override;
    // A walk for another card's id visits nothing and answers true.
    bool Visit(uint32_t options, uint32_t part, RyObjectVisitor &visitor) override;
    // Each control in layer order; an entry that does not resolve counts as visited.
    bool VisitChildren(uint32_t options, uint32_t part, RyObjectVisitor &visitor) override;
    uint32_t Open() override;
    uint32_t Close() override;
    [[nodiscard]] bool CanDelete() override { return CanDelete(false); }
    [[nodiscard]] bool CanDelete(bool check_cant_delete);
    // Closes the card's controls away and takes the card out of its stack; false, with 347
    // recorded and nothing changed, when the card may not go.
    bool Delete(bool force);
    // The card's own groups (not backgrounds), from the top down, each after its nested
    // groups, get "closeControl" where a handler is declared; false once one ends in an error.
    bool CloseCardGroups();
    // The other steps of a card switch (switch_steps.cpp), each false once a message it sends
    // ends in an error. The backgrounds the next card shares, bottom first, are left out; the
    // others' nested groups, then each group, get "closeControl", and the card
    // "closeBackground" with the group's id.
    bool CloseBackgrounds(RyCard *next);
    // The backgrounds the previous card did not have, bottom first: "preOpenBackground" (or
    // "openBackground") with the group's id to the card, then "preOpenControl" (or
    // "openControl") to the group and its nested groups, parents first.
    bool OpenBackgrounds(bool pre_open, RyCard *previous);
    // The card's own groups in layer order, each with its nested groups after it.
    bool OpenCardGroups(bool pre_open);
    // The record: kind byte 4 to the last reference; the byte after it is left unread.
    RyIOStatus Save(RyIOHandle *handle, uint32_t part, bool force_extensions,
                    uint32_t version) override;
    RyIOStatus SaveExtensions(RyObjectOutputStream &stream, uint32_t part,
                              uint32_t version) override;
    RyIOStatus Load(RyIOHandle *handle, uint32_t version) override;
    RyIOStatus LoadExtensions(RyObjectInputStream &stream, uint32_t version,
                              uint32_t byte_count) override;
    // The records of the card's controls in a pickle, one per entry in layer order; any kind
    // byte but a control's fails the read.
    RyIOStatus SaveControls(RyIOHandle *handle, uint32_t part, uint32_t version);
    RyIOStatus LoadControls(RyIOHandle *handle, uint32_t version);
    // A card read from a pickle joins the default stack with new ids.
    void Paste();
    // The copy of the card; with new ids it joins its stack after the current card.
    RyCard *Clone(bool new_ids, bool copy_controls, RyStack *target);

    // List maintenance.
    RyCardControlRef *AddControlOnTop(RyControl *control);
    void AttachControl(RyControl *control, RyControl *before);
    void DetachControl(RyControl *control);
    void MoveControl(RyControl *control, RyControl *before);
    [[nodiscard]] bool RemoveControl(RyControl *control, bool clear_pointers);
    void ClearRefPointers(RyControl *control);
    void ForgetButton(RyObject *button);
    [[nodiscard]] bool SetControlLayer(RyControl *control, uint16_t layer);
    RyCardControlRef *GetControlRef(const RyControl *control) const;
    bool HasControlId(uint32_t id) const;
    void ReplaceControlId(uint32_t old_id, uint32_t new_id);
    void ResolveControls();
    void DropControlCaches();
    RyCardControlRef *GetControls() const { return m_controls; }

    // Lookups under the part filter (0, 45 background, 46 card).
    bool CountControls(uint32_t type, uint32_t part, const RyObject *up_to, uint16_t &r_count,
                       bool use_default_part);
    RyControl *FindControlByNumber(int32_t number, uint32_t type, uint32_t part);
    RyControl *FindControlByOrdinal(uint32_t ordinal, uint32_t type, uint32_t part);
    RyControl *FindControlById(uint32_t id, uint32_t type, uint32_t part);
    RyControl *FindControlByName(RyNameRef name, uint32_t type, uint32_t part);
    RyControl *FindControl(uint32_t ordinal, RyStringRef value, uint32_t type, uint32_t part);
    RyControl *FindControlByLayer(uint32_t layer);
    RyControl *GetFocusedControl();
    RyControl *GetMouseControl();
    RyObject *GetControlAtPoint(int16_t x, int16_t y);
    bool PassesFilter(uint32_t control_id, bool marked_only) const;
    // The card itself when asked for a card of that name or id (or alternate id), else null.
    RyCard *MatchesName(uint32_t type, RyNameRef name);
    RyCard *MatchesId(uint32_t type, uint32_t id, bool use_alt_id);
    void SetMarked(bool marked);

    // Keyboard focus and the mouse.
    void KeyFocusOut();
    // Browse input from the card's stack (input.cpp); each answers whether it was taken.
    // Keys go to the focused control, else the card sends the key messages itself; the mouse
    // goes to the control under it, which becomes the mouse control, else to the card.
    bool KeyDown(const char *text, uint32_t key);
    bool KeyUp(const char *text, uint32_t key);
    // The focus comes back to the entry that had it, else goes to the first control that
    // takes it (focus.cpp).
    void KeyFocusIn();
    // The Tab walk from the focused entry (or the bottom, or the top, with from_start), going
    // up or down and wrapping: the first control that takes the focus gets it. When none does
    // forward, the card hears "focusIn". False on a closed card, a card without controls, or
    // when the control losing the focus went away in its "focusOut" handler.
    bool FocusNext(bool from_start);
    bool FocusPrevious(bool from_start);
    bool MouseMove(int16_t x, int16_t y);
    void MouseLeave();
    // Only while the mouse is held with the browse tool: the control the press began on, else
    // the card, hears "dragStart" and becomes the drag's source.
    void DragStart();
    bool MouseDown(uint32_t button);
    bool MouseUp(uint32_t button, bool released_outside);
    bool DoubleDown(uint32_t button);
    bool DoubleUp(uint32_t button);
    // "idle" while the card is open (idle.cpp): "mouseStillDown" while a button is held
    // off any control, then the card's own "idle", each queueing the next after the idle rate.
    void Timer(RyNameRef message, RyParameter *parameters) override;
    // The press's "idle" goes to the control under the mouse when it handles "mouseStillDown",
    // else to the card when it does.
    void QueueStillDownIdle();
    // The button return activates: the acting default button, else the default one.
    RyObject *GetDefaultButton() const
    {
        return m_acting_default_button != nullptr ? m_acting_default_button : m_default_button;
    }
    // The button acting as default while it has the focus or has just opened as one, and the
    // card's own default, remembered as the card opens.
    RyObject *GetActingDefaultButton() const { return m_acting_default_button; }
    RyObject *GetDesignatedDefaultButton() const { return m_default_button; }
    void SetActingDefaultButton(RyObject *button) { m_acting_default_button = button; }
    void SetFocusedControl(RyControl *control);
    // The focus moves to the control, or to the group on the card that holds it: a focused
    // control other than it is unfocused first (focus.cpp). Nothing on a card without
    // controls, or for a control the card does not place.
    void FocusControl(RyControl *control);
    // Forgets the control as the focused one, when it is.
    void ForgetFocusedControl(RyControl *control);
    void SetMouseControl(RyControl *control, bool held);
    bool IsMouseHeld() const { return m_mouse_held; }
    // Whether a pointer press on the card's empty space is drawing out a rubber band.
    bool IsRubberBanding() const { return m_rubber_band; }
    // The card in the dirty rectangle (drawing.cpp): what lies under the controls, the controls
    // in layer order, what lies over them.
    void Draw(RyContext &context, const RyRectangle &dirty);
    // Under the controls: the look's pop-up menu over a menu stack's card, frame and all, or
    // else the card's background. The tile cache draws it as the card's bottom layer.
    void DrawUnderControls(RyContext &context, const RyRectangle &dirty);
    // Over the controls: the card's border, unless the look drew the menu's frame under them,
    // and the selection. The tile cache draws it as the card's top layer.
    void DrawOverControls(RyContext &context, const RyRectangle &dirty);
    // The back colour or pattern of the card, over its stack's where the card's lets it show.
    void DrawBackground(RyContext &context, const RyRectangle &dirty);
    // The look's pop-up menu background over a menu stack's card; false when there is no look,
    // the card shows no menu or the look draws none, and the card draws its own.
    bool DrawMenuBackground(RyContext &context);
    // The card's border, or the frame of a menu window, unless the dirty rectangle lies
    // inside it or the context prints.
    void DrawBorder(RyContext &context, const RyRectangle &dirty);
    using RyObject::DrawBorder;
    // The selection overlay, drawn over the controls (input.cpp): the rubber band's
    // marquee while one is drawn out.
    void DrawSelection(RyContext &context, const RyRectangle &dirty);
    // The rectangle, grown by the selection handles' reach, is redrawn in the stack's window.
    void RedrawSelectionArea(const RyRectangle &rect);
    // The area redrawn in the stack's window only, no layer.
    void DirtyRect(const RyRectangle &rect);
    // The card takes the stack's new size: only what it gained is drawn again, the whole card
    // when it shows a border (which moved).
    void Resize(uint16_t width, uint16_t height);
    // The rubber band's rectangle as last drawn out (one for the whole engine).
    static const RyRectangle &GetRubberBand();
    // The paint tools' image (tools.cpp): a new image the size of the card, on top of it
    // and under the mouse; null when the card's stack is gone or this build has no images.
    RyControl *GetPaintImage();

    // The tile-cache hooks, told the layers directly below and above what joined or left:
    // the control and, for a group, everything in it.
    void LayerAdded(RyControl *control, RyControl *below, RyControl *above);
    void LayerRemoved(RyControl *control, RyControl *below, RyControl *above);
    // The card's layers for the stack's tile-cache frame, topmost first: its border and
    // selection, every control by its layer mode (descending into container groups), its
    // background (stack/compositing/card_layers.cpp).
    void RenderLayers();
    uint32_t GetLayerAddedCount() const { return m_layers_added; }
    uint32_t GetLayerRemovedCount() const { return m_layers_removed; }

    // Per-card data held while the card is copied.
    RyCardData *GetCardData() const { return m_card_data; }
    void CollectCardData(RyCard &source);
    void HandOutCardData(bool other_stack);
    // A new card continues the background groups of the card it is made from.
    void AddBackgroundsOf(RyCard *card);

    RyStack *GetCardStack() const;
    // Whether the list keeps its rules: each control referenced once, the focus and mouse
    // pointers only on entries of this list, no cached handle while the card is closed.
    bool CheckInvariants() const;
    // The entry that held focus, for the entry it is replaced by.
    void HandOverRefPointers(const void *old_entry, RyCardControlRef *new_entry);

  private:
    friend class RyCardControlRef;
    // The id index of a large card (control_index.h): an entry joining the ring is indexed, an
    // indexed entry is dropped as it is deleted and moved when its id changes.
    void IndexEntry(RyCardControlRef *entry) const;
    void UnindexEntry(RyCardControlRef *entry, uint32_t id) const;
    void BuildIndex() const;
    void DropIndex();
    // The first entry in ring order for the control, and how many entries the walk passed.
    RyCardControlRef *ScanForControlRef(const RyControl *control, uint32_t &r_walked) const;
    // Stacks the native views of the card's controls in the card's order, bottom first.
    void SyncNativeLayers();
    // The controls that may draw in the dirty rectangle, in layer order (drawing.cpp): those
    // the drawing index finds, else every one.
    void DrawControls(RyContext &context, const RyRectangle &dirty);
    // Byte 7 and the id per entry of the control list, bottom first.
    RyIOStatus SaveReferences(RyIOHandle *handle) const;
    // The copy constructor: entries carry ids only.
    explicit RyCard(const RyCard &source);
    bool PassesPart(RyControl *control, uint32_t type, uint32_t part) const;
    uint32_t DefaultPart(uint32_t type, uint32_t part) const;
    void InsertEntry(RyCardControlRef *entry, RyControl *before);
    void ClearPointersTo(const void *entry);
    // Balances the opening of a lookup on a closed card.
    void EndLookup();
    RyControl *FindByNumberIn(RyCardControlRef *head, uint16_t index, uint32_t type, uint32_t part);
    // A count of the whole card from the record of the last walk, made again when stale;
    // false for the counts it does not keep.
    bool CountFromMemory(uint32_t type, const RyObject *up_to, uint16_t &r_count, bool &r_reached);
    void DeleteCounts();
    // The rubber band (input.cpp): one control in or out of the selection as it moves
    // from the old rectangle to the new.
    // Focusing and unfocusing the control of an entry; the card is marked as holding the focus
    // while one of its controls does.
    void FocusEntry(RyCardControlRef *entry);
    void UnfocusControl(RyControl &control);
    bool Walk(bool forward, bool from_start);
    // Whether the entry is still on the card after scripts ran: at once when no ring changed
    // since the generation was read, else by looking.
    bool HoldsEntry(RyCardControlRef *entry, uint64_t generation) const;
    // The control under the mouse becomes the mouse entry, entered and given the move; with
    // handles (first) only a group's own handle find or a selected control's handle counts.
    bool FindMouseControl(int16_t x, int16_t y, bool handles);
    void SelectInRect(RyControl *control, const RyRectangle &old_rect, const RyRectangle &new_rect);
    // A press with a creation tool on the card's empty space (tools.cpp) makes a control
    // of the tool's kind there and draws it out; false for the other tools.
    bool BeginCreationTool(uint32_t tool, int16_t x, int16_t y);
    // A press with a paint tool on the card's empty space paints into a new image the size of
    // the card, unless the card holds an image already (false then).
    bool BeginPaintTool(int16_t x, int16_t y);

    LongIdTail m_long_id_tail;
    RyCardControlRef *m_controls = nullptr;
    // Built by a lookup that had a long walk; null on a small card.
    mutable RyCardControlIndex *m_index = nullptr;
    RyCardControlRef *m_focused = nullptr;
    RyCardControlRef *m_old_focused = nullptr;
    RyCardControlRef *m_mouse_entry = nullptr;
    RyObject *m_acting_default_button = nullptr;
    RyObject *m_default_button = nullptr;
    bool m_mouse_held = false;
    // The card heard "focusIn" itself, no control taking the focus; it hears "focusOut" once.
    bool m_holds_own_focus = false;
    bool m_rubber_band = false;
    // "objectSelectionStarted" was sent for this rubber band.
    bool m_selection_started = false;
    RyCardData *m_card_data = nullptr;
    uint32_t m_layers_added = 0;
    uint32_t m_foreground_layer_id = 0;
    uint32_t m_background_layer_id = 0;
    uint32_t m_layers_removed = 0;
    // The last drawing under the controls was the look's menu, whose frame is its own: the
    // border over them is left out while it stands (the tile cache may draw either alone).
    bool m_look_drew_menu = false;
    RyCardCounts *m_counts = nullptr;
    RyCardDrawIndex *m_draw_index = nullptr;
    // Where the last lookup by number found its control: the entry it sits under and how many
    // controls of the type came before that entry, good while the rings are as they were.
    struct NumberMemo
    {
        uint64_t generation;
        const RyStack *stack;
        uint32_t type;
        uint32_t part;
        RyCardControlRef *entry;
        uint16_t before;
    };
    NumberMemo m_number_memo = {};
};

// The bounds of what the card shows: the union of its visible top-level controls, else the
// empty rectangle at its centre.
RyRectangle RyCardGetVisibleBounds(RyCard &card);

// The base of every script-visible object. An object lives in exactly one ring (its owner's
// children, a deletion pool's queue, or its own), hands out weak handles that outlive it, and
// belongs to the deletion pool that was current when it was made. Its script is compiled on the
// first message into a handler list; a message walks the front scripts, then the object and its
// owners, each running its own handlers in a fresh execution context.
#pragma once

#include <cstdint>
#include <memory>

#include "foundation/values/owned.h"
#include "objects/io/handle.h"
#include "objects/io/stored_attributes.h"
#include "objects/object/custom_property_set.h"
#include "objects/object/dlist_node.h"
#include "objects/object/handle.h"
#include "objects/object/shape.h"
#include "objects/object/type_codes.h"
#include "objects/properties/custom_types.h"
#include "platform/interface/native_view.h"
#include "platform/interface/screen_types.h"
#include "script/handler_list.h"
#include "script/property_ids.h"

struct RyDeletionPool;
struct RyDirectCall;
struct RyFont;
struct RyPattern;
struct RyPropertyTable;
class RyBehaviorUse;
class RyContext;
class RyObjectInputStream;
class RyObjectOutputStream;
class RyObjectVisitor;
class RyStack;

enum : uint32_t
{
    // Shows its border, opaque, drawn in 3-D, visible.
    kRyObjectFlagsDefault = 0x960,
    kRyObjectFlagVisible = 0x800,
    kRyObjectFlagDisabled = 0x1000,
    // The object takes no messages (a control's own parts).
    kRyObjectStateNoMessages = 1,
    kRyObjectStateSelected = 8,
    kRyObjectStateFocused = 0x10,
    // The object owns the open menu.
    kRyObjectStateMenuMode = 0x80000000,
    kRyObjectFileVersionLowest = 2400,
    // Which text attributes the object sets itself.
    kRyObjectFontName = 1,
    kRyObjectFontStyle = 2,
    kRyObjectFontSize = 4,
    // Extra flags: the object cannot be selected with the pointer; it hides its focus border.
    kRyObjectExtraCantSelect = 1,
    kRyObjectExtraHideFocusBorder = 4,
};

// The count of set bits of each byte, looked up: on processors without a population count
// instruction the library's routine would be a call on every colour read and write.
struct RyObjectBitCounts
{
    uint8_t counts[256];
};
inline constexpr RyObjectBitCounts kRyObjectBitCounts = []
{
    RyObjectBitCounts table = {};
    for (uint32_t i = 1; i < 256; i++)
        table.counts[i] = uint8_t(table.counts[i >> 1] + (i & 1));
    return table;
}();

class RyObject : public RyDListNode
{
  public:
    RyObject();
    // The duplicate of an object or the instance of a template: the same appearance, script,
    // custom properties and behaviour, but no id, no compiled script, never selected or open,
    // and its own handle and pool. Its owner is the source's while that lives, else the
    // default stack.
    RyObject(const RyObject &source);
    RyObject &operator=(const RyObject &) = delete;
    ~RyObject() override;

    virtual uint32_t GetType() const { return kRyTypeNone; }
    virtual const char *GetTypeName() const { return "control"; }
    // The children walk; the base class has none.
    virtual bool VisitChildren(uint32_t options, uint32_t part, RyObjectVisitor &visitor);
    // Calls this class's visitor hook.
    virtual bool Accept(RyObjectVisitor &visitor);
    // This object's hook and its children's, in the order the options ask.
    virtual bool Visit(uint32_t options, uint32_t part, RyObjectVisitor &visitor);
    // Counted: answers the new number of opens, or of the opens left.
    virtual uint32_t Open();
    virtual uint32_t Close();
    // Before a deletion: nothing refers to the object any more. Its timed messages are
    // cancelled, its front- and back-script entries flagged as removed, and its handle dies.
    virtual void RemoveReferences();
    // Undoing a deletion: an object whose handle died with its references gets a new one.
    void RenewHandle();
    // Queues the object for destruction unless kept.
    virtual void ScheduleDeletion(bool keep);
    // Whether the object may be deleted now; 347 with its long name when not.
    [[nodiscard]] virtual bool CanDelete();
    virtual uint32_t GetRequiredFileVersion() const { return kRyObjectFileVersionLowest; }
    // A stack hands out the ids of the objects made in it; any other object answers 0.
    virtual uint32_t NextObjectId() { return 0; }
    // What a stack answers for its naming: whether its controls are named after the card or
    // background they sit on, and the file it was loaded from (null for none).
    virtual bool UsesHyperCardAddressing() const { return false; }
    virtual RyStringRef GetFileName() const { return nullptr; }
    // The lines the object's file holds before its script (a script-only stack's header),
    // counted into every position its script reports.
    virtual uint16_t GetScriptLinesBefore() const { return 0; }

    // The text of a name or id form; false, with nothing pending, for any other property id,
    // and with the error pending when out of memory.
    [[nodiscard]] bool FormatNameProperty(uint32_t property, uint32_t part, RyStringRef &r_out);
    // The long id alone, as "it" reports a new object.
    [[nodiscard]] bool FormatLongId(RyStringRef &r_out)
    {
        return FormatLongForm(kRyPropertyLongId, r_out);
    }
    [[nodiscard]] bool GetNameString(uint32_t property, RyStringRef &r_out)
    {
        return FormatNameProperty(property, 0, r_out);
    }
    // Moves the rectangle against another, keeping its size: horizontal 1 to 5 (left outside,
    // left edges, centred, right edges, right outside), vertical 6 to 10 (above, top edges,
    // centred, bottom edges, below); other values leave that coordinate.
    void Align(const RyRectangle &rect, uint32_t horizontal, uint32_t vertical);
    const RyRectangle &GetRect() const { return m_rect; }
    virtual void SetRect(const RyRectangle &rect)
    {
        m_rect = rect;
        NoteGeometryChange();
    }
    // A number that grows with every change of any object's rectangle or of what a control
    // draws beyond it, so that a holder of what it worked out from rectangles (the card's
    // drawing index) knows when that went stale.
    static uint64_t GetGeometryGeneration();
    static void NoteGeometryChange();
    // Which of the text font (1), style (2) and size (4) the object sets itself. Mask 0 clears
    // all three; otherwise each attribute in the mask is set, or cleared by an empty name or
    // a zero value.
    void SetFontAttributes(uint32_t mask, RyNameRef name, uint16_t size, uint16_t style);
    uint32_t GetFontFlags() const { return m_font_flags & kFontAttributeBits; }
    // The attributes in effect: the object's own over its owners' (a parentless object asks the
    // default stack), and "Helvetica" 14 plain for what nobody sets. Answers the bits set
    // somewhere on the chain. The name is borrowed.
    uint32_t GetEffectiveFontAttrs(RyNameRef &r_name, uint16_t &r_size, uint16_t &r_style);
    // By its own flag, or with effective also through every enclosing group.
    bool IsVisible(bool effective) const;
    // Whether the stack shows invisible objects; a stack answers its own setting, any other
    // object its stack's (false without one).
    virtual bool GetShowInvisibles() const;
    // With own_only by the object's own cantSelect flag; otherwise false as soon as the
    // object, an enclosing group or its card has that flag, true on reaching a stack, a clip
    // or the end of the owners.
    bool IsSelectable(bool own_only) const;
    // Whether the object is this one or, this being a group, lies inside it.
    bool IsOrContains(const RyObject *object) const;
    // After the object was changed in a way the pointer may feel (moved, shown, hidden, made
    // opaque): with drop_focus the keyboard focus goes when it held it, with update_group its
    // group takes its new bounds, and when the pointer was over it (or, hidden, it was or held
    // the control under the pointer) the card under the pointer tells again what it is over.
    void RefreshFocusAfterChange(bool drop_focus, bool update_group);
    // Finds the object the behaviour reference names, relative to this object's stack, and
    // binds the reference to it. A reference that names nothing, or this object itself, is
    // marked looked up and answers true; false only when the behaviour's own resolution
    // fails or the chain loops.
    virtual bool ResolveBehavior();
    // The image (kind 54) an icon, a pattern or a picture in text names by id or, caselessly,
    // by name, seen from this object: in the stacks of the behaviours of the object and of each
    // owner up to its stack, then its own stack, the other stacks of its file, and last the
    // files of the other main stacks. Null when none is.
    RyObject *ResolveImageById(uint32_t id);
    RyObject *ResolveImageByName(RyNameRef name);
    // Caseless.
    bool HasName(RyNameRef name) const { return RyNameIsEqualToCaseless(GetName(), name); }
    [[nodiscard]] bool SetNameFromCString(const char *text);
    // Sets a built-in property from text in a fresh context of the object; false when that
    // ends in error.
    [[nodiscard]] bool SetPropertyToString(uint32_t property, RyStringRef text);

    // Change tracking: while on, edits set the edited bit and the engine's edited flag.
    void SetChangeTracking(bool on)
    {
        m_change_flags = on ? uint8_t(m_change_flags | kChangeTracking)
                            : uint8_t(m_change_flags & ~kChangeTracking);
    }
    uint8_t GetChangeFlags() const { return m_change_flags; }
    // Marks the object edited, unless the property only selects the current custom set.
    void NoteEdited(uint32_t property);
    // Adds change bits (the low six of bits).
    void NoteChanged(uint32_t bits);

    // Text attributes beyond the effective ones.
    bool HasFontAttributes() const { return (m_font_flags & kFontAttributeBits) != 0; }
    // Whether the object sets a text attribute itself: font, style or size, a text height,
    // or the Unicode-text bit, on itself or on its owner.
    bool HasTextAttributes() const;
    bool HasPartialTextAttributes() const
    {
        return HasTextAttributes() && (m_font_flags & kFontAttributeBits) != kFontAttributeBits;
    }
    // The object's own non-zero theme, else the nearest owner's, else 1.
    uint32_t GetEffectiveTheme() const;
    // The object draws with its owner's font: it sets no text attribute, its own theme is
    // 0 and its effective theme 2.
    bool UsesOwnerFont() const;
    void ClearFontAttributes() { SetFontAttributes(0, nullptr, 0, 0); }
    void CopyFontAttributes(const RyObject &from);
    // The text height the object sets, else the effective text size times 4/3.
    uint16_t GetEffectiveTextHeight();
    // A stack asks for fonts with printer metrics; no other object does.
    virtual bool UsesPrinterFonts() const { return false; }
    // Gives the object the font it draws with (on the first open, and when its attributes
    // change): its own from its effective attributes, else its owner's shared. With for_owner
    // the question comes from a child, and a theme font is not assigned. Answers whether the
    // font is one a child drawing with its owner's font may share.
    bool ResolveFont(bool for_owner);
    // Recomputes the font, or adopts the owner's font given when the object draws with its
    // owner's; answers whether the font changed, or force.
    virtual bool ResolveFontOrAdopt(RyFont *font, bool force);
    // The font in effect while open, borrowed; null when closed.
    RyFont *GetOpenFont() const { return m_font; }
    // A new reference to the object's font; a closed object resolves one for the call. Null
    // when no font can be made.
    RyFont *GetFont();
    // The text's box on the baseline in the object's font: x 0, y the negated ascent, the
    // rounded-down width (0 for empty text), height ascent and descent.
    RyRectangle MeasureText(RyStringRef text);
    // Enters menu mode with the stack as its open menu: the pointer is grabbed for the
    // object's stack window, the dispatch root routes input to that stack, the menu depth
    // rises, the object becomes the menu owner and the mouse position is kept as where the menu
    // opened. False, changing nothing, while another menu is open.
    bool EnterMenuMode(RyStack *menu_stack);
    // Leaves menu mode: the pointer is let go; asked to unfocus when no press is tracked, the
    // menu stack takes the focus and loses it again; a cascading submenu under the mouse
    // closes first; the menu stack is closed and forgotten, the menu depth drops, and the
    // menu owner is cleared when it is this object. Nothing outside menu mode.
    virtual void CloseMenu(bool unfocus, bool release);
    // Whether the object opens a submenu of the menu it stands in; buttons that cascade say so.
    virtual bool IsCascadingMenu() const { return false; }
    // The object stops receiving keys: it is no longer marked focused.
    virtual void KeyFocusLost() { m_state &= ~uint32_t(kRyObjectStateFocused); }

    uint32_t GetId() const { return m_id; }
    void SetId(uint32_t id)
    {
        m_id = id;
        if (m_handle != nullptr) m_handle->id = id;
        RyDListNode::NoteChange();
        if ((m_internal_flags & kIdInLongIds) != 0) NoteNamingChange();
    }
    RyObject *GetOwner() const { return RyObjectHandle::Get(m_owner); }
    void SetOwner(RyObject *owner)
    {
        RyObjectHandle::AssignFromObject(m_owner, owner);
        NoteNamingChangeIfShown();
    }
    RyNameRef GetName() const { return m_name != nullptr ? m_name.get() : kRyEmptyName; }
    void SetName(RyNameRef name)
    {
        m_name.reset(RyValueRetain(name));
        NoteNamingChangeIfShown();
    }
    // A number that grows with every change that may alter how a card or a stack reads in the
    // long ids of the controls under it: a name or owner of a card or a stack, a card's id, a
    // stack's file name, the list of main stacks, an object's death. A card keeps its controls'
    // common ending under the number it was written at (GetLongIdTail).
    static void NoteNamingChange();
    static uint64_t GetNamingGeneration();
    // The card's own long id as the controls on it end theirs, kept while the naming
    // generation stays; other objects keep none.
    class LongIdTail
    {
      public:
        LongIdTail() = default;
        // A copy is a new object's, which starts without one.
        LongIdTail(const LongIdTail &) {}
        LongIdTail &operator=(const LongIdTail &) = delete;

      private:
        friend class RyObject;
        RyOwned<RyString> m_text;
        // The text's characters when it is native and short enough to follow a control's own
        // piece in one buffer, else null: a new control's long id then copies them in place.
        const char *m_chars = nullptr;
        uint32_t m_length = 0;
        uint64_t m_generation = 0;
        // The type words of the last control whose long id was written on the tail, under the
        // pointers its class gave them: the next control of the kind copies them in one move.
        const char *m_prefix = nullptr, *m_word = nullptr;
        char m_words[24] = {};
        uint8_t m_words_length = 0;
    };
    virtual LongIdTail *GetLongIdTail() { return nullptr; }
    uint32_t GetFlags() const { return m_flags; }
    void SetFlags(uint32_t flags) { m_flags = flags; }
    uint32_t GetState() const { return m_state; }
    void SetState(uint32_t state) { m_state = state; }
    // Set or clear the bits; the Change forms answer whether any bit changed.
    bool ChangeFlag(bool set, uint32_t bits) { return ChangeBits(m_flags, set, bits); }
    void SetFlag(bool set, uint32_t bits) { (void)ChangeFlag(set, bits); }
    bool ChangeState(bool set, uint32_t bits) { return ChangeBits(m_state, set, bits); }
    void SetState(bool set, uint32_t bits) { (void)ChangeState(set, bits); }
    // The selection list tells the object it joined it, or left it; controls redraw their
    // handles.
    virtual void Select() { SetState(true, kRyObjectStateSelected); }
    virtual void Deselect() { SetState(false, kRyObjectStateSelected); }
    bool ChangeExtraFlag(bool set, uint8_t bits)
    {
        uint8_t before = m_extra_flags;
        m_extra_flags = set ? uint8_t(m_extra_flags | bits) : uint8_t(m_extra_flags & ~bits);
        return m_extra_flags != before;
    }
    void SetExtraFlag(bool set, uint8_t bits) { (void)ChangeExtraFlag(set, bits); }
    uint8_t GetExtraFlags() const { return m_extra_flags; }
    void SetReceivesMessages(bool on) { SetState(!on, kRyObjectStateNoMessages); }
    uint8_t GetBorderWidth() const { return m_border_width; }
    int8_t GetShadowOffset() const { return m_shadow_offset; }
    uint8_t GetInk() const { return m_ink; }
    uint8_t GetOpacity() const { return m_opacity; }
    void SetBorderWidth(uint8_t width) { m_border_width = width; }
    void SetShadowOffset(int8_t offset) { m_shadow_offset = offset; }
    void SetInk(uint8_t ink) { m_ink = ink; }
    void SetOpacity(uint8_t opacity) { m_opacity = opacity; }
    // The object's text is stored as Unicode.
    bool HasUnicodeText() const { return (m_font_flags & kTextIsUnicode) != 0; }
    // An object read with a Unicode font (its own entry's or its owner's) has its strings
    // stored as UTF-16 in formats before 7000, and writes its entry as a Unicode one again.
    void TakeUnicodeTextFromFont()
    {
        if ((m_font_flags & kFontIsUnicode) != 0) m_font_flags |= kTextIsUnicode;
    }
    uint32_t GetOpenCount() const { return m_open_count; }
    // Null only when the block could not be made.
    RyObjectHandle *GetHandle() const { return m_handle; }

    // The deletion pool's bookkeeping.
    RyDeletionPool *GetDeletionPool() const { return m_pool; }
    void SetDeletionPool(RyDeletionPool *pool) { m_pool = pool; }
    bool IsPoolEscaped() const { return (m_internal_flags & kPoolEscaped) != 0; }
    void SetPoolEscaped(bool escaped)
    {
        m_internal_flags = escaped ? uint8_t(m_internal_flags | kPoolEscaped)
                                   : uint8_t(m_internal_flags & ~kPoolEscaped);
    }

    // The colours (0 foreground to 7 focus) and patterns the object sets itself, kept packed
    // in number order: the index of number n counts the set numbers below it. A colour keeps
    // the name it was given by (null when given as numbers); a pattern is an image id.
    [[nodiscard]] bool GetColorIndex(uint32_t n, uint32_t &r_index) const;
    [[nodiscard]] bool GetPatternIndex(uint32_t n, uint32_t &r_index) const;
    // Makes room for number n (nothing when it is set already) and answers its index; a new
    // colour is black without a name, a new pattern has image id 0.
    uint32_t AddColorSlot(uint32_t n);
    uint32_t AddPatternSlot(uint32_t n);
    void RemoveColor(uint32_t n, uint32_t index);
    void RemovePattern(uint32_t n, uint32_t index);
    // The colour or pattern of number n, when set; the name is borrowed. Scripts read colours
    // through here all the time, so the colour is read in line.
    [[nodiscard]] bool GetColor(uint32_t n, RyColor &r_color, RyStringRef &r_name) const
    {
        if (n >= 8 || (m_color_pattern_mask & (1u << n)) == 0) return false;
        uint32_t index = kRyObjectBitCounts.counts[m_color_pattern_mask & ((1u << n) - 1)];
        r_color = m_colors[index];
        r_name = m_color_names[index];
        return true;
    }
    [[nodiscard]] bool GetPatternId(uint32_t n, uint32_t &r_image_id) const;
    // Sets the colour with its name (retained; null for none), or the pattern's image id.
    void SetColor(uint32_t n, const RyColor &color, RyStringRef name);
    void SetPatternId(uint32_t n, uint32_t image_id);
    // The shared pattern of number n while the object is open, borrowed; null when closed, not
    // set or when its image is not found.
    RyPattern *GetPatternObject(uint32_t n) const { return n < 8 ? m_pattern_objects[n] : nullptr; }
    uint32_t GetColorPatternMask() const { return m_color_pattern_mask; }

    // The colour and pattern properties. The colour ids are 239 (foreground) to 246 (focus),
    // the pixel ids 231 to 238 and the pattern ids 248 to 255. An effective read walks the
    // owners, then asks the native theme, then falls back to "black" or "white"; a plain read
    // of what the object does not set is empty (a pixel 0). A colour replaces the pattern of
    // its number and a pattern the colour; a pixel leaves the pattern.
    [[nodiscard]] bool GetColor(RyExecContext &context, uint32_t property, bool effective,
                                RyNamedColor &r_color, bool inner);
    void SetColor(RyExecContext &context, uint32_t n, const RyNamedColor &color);
    [[nodiscard]] bool GetPixel(RyExecContext &context, uint32_t property, bool effective,
                                uint32_t &r_pixel);
    void SetPixel(RyExecContext &context, uint32_t property, const uint32_t *pixel);
    // Built-in patterns show as 0 to 164; false when there is none.
    [[nodiscard]] bool GetPattern(RyExecContext &context, uint32_t property, bool effective,
                                  uint32_t &r_pattern);
    // A script's pattern: 0 to 164 are built-in patterns, none or 0 removes it.
    void SetPatternValue(RyExecContext &context, uint32_t n, const uint32_t *pattern);
    // A pattern from text: empty removes it, numbers below 136 are built-in patterns; 359 with
    // the text for anything but a whole number.
    [[nodiscard]] bool SetPattern(RyExecContext &context, uint32_t n, RyStringRef text);
    // Eight lines, one per number.
    [[nodiscard]] bool SetPatterns(RyExecContext &context, RyStringRef text);
    void GetColorList(RyExecContext &context, bool effective, RyStringRef &r_text);
    void SetColorList(RyExecContext &context, RyStringRef text);
    void GetPatternList(RyExecContext &context, bool effective, RyStringRef &r_text);
    void SetPatternList(RyExecContext &context, RyStringRef text);
    // The text, appearance and geometry setters scripts reach. Each does nothing further
    // when the value does not change and otherwise redraws an open control.
    void SetTextFontProperty(RyExecContext &context, RyStringRef text);
    void SetTextStyleProperty(uint16_t style);
    // The style of the nearest object up the owners that sets one, else plain (85).
    uint16_t GetEffectiveTextStyle() const;
    // Flag 0x80 on or off, or on with the offset.
    void SetShadow(const RyShadowValue &shadow);
    void SetVisibleProperty(bool visible);
    // The visible flag changed (visible: whether the object now shows with its owners): its
    // native views follow (NativeViewVisibilityChanged); a control that shows something of its
    // own hears it as well.
    virtual void VisibilityChanged(bool visible);
    void SetDisabledProperty(bool disabled);
    // Changes a persistent flag and redraws when it changed.
    void ChangeFlagAndRedraw(bool set, uint32_t bits);
    // A new rectangle: a control redraws where it was and where it is now.
    void ChangeRect(const RyRectangle &rect);
    // The "properties" array: the object type's fixed keys read with errors locked (a key
    // that fails to read is missing), and an array applied back in priority order, failures
    // ignored and the id never set. False when the type has no list.
    [[nodiscard]] bool GetPropertiesArray(RyExecContext &context, uint32_t part, bool effective,
                                          RyArrayRef &r_array);
    void SetPropertiesArray(RyExecContext &context, uint32_t part, RyArrayRef array);
    // The custom property rows: a set named by its text (the empty name is the current set).
    void SetCurrentCustomPropertySet(RyExecContext &context, RyStringRef name);
    void GetCustomPropertySetNames(RyExecContext &context, RyStringRef &r_names);
    void SetCustomPropertySetNames(RyExecContext &context, RyStringRef names);
    void GetCustomKeys(RyExecContext &context, RyNameRef set, RyStringRef &r_keys);
    void SetCustomKeys(RyExecContext &context, RyNameRef set, RyStringRef keys);
    void GetCustomProperties(RyExecContext &context, RyNameRef set, RyValueRef &r_value);
    void SetCustomProperties(RyExecContext &context, RyNameRef set, RyValueRef value);
    // Drawing with the object's colours. Numbers 0 to 7 are the stored colours; 8 to 14 read
    // 0, 1, 0, 1, 2, 0, 1 and differ only in what the theme is asked. A colour or pattern the
    // object does not set comes from its owners, the theme, or the fixed defaults (reversed
    // exchanges black and white); true when a colour was produced, false for a pattern.
    bool GetInheritedColorOrPattern(uint32_t n, bool reversed, bool use_theme, RyColor &r_color,
                                    uint32_t &r_pattern, int16_t &r_origin_x, int16_t &r_origin_y,
                                    RyObject *theme_object, bool alternate);
    // 0xAARRGGBB of the first object up the owners that sets colour n, else a default.
    uint32_t GetColorValue(uint32_t n) const;
    void SetDrawingColor(RyContext &context, uint32_t n, bool hilited, bool use_theme,
                         bool alternate);
    void DrawDropShadow(RyContext &context, const RyRectangle &rect, int16_t offset);
    // Kinds 1 and 4 raised, 2 and 3 sunken.
    void Draw3DBorder(RyContext &context, const RyRectangle &rect, uint32_t kind, uint16_t width);
    // A plain border of the width in the object's colour number (the border colour unless
    // asked otherwise).
    void DrawBorder(RyContext &context, const RyRectangle &rect, uint16_t width,
                    uint32_t color = 3);
    // The marquee: runs of 4 black and 4 white pixels.
    void DrawDashedRect(RyContext &context, const RyRectangle &rect);
    // The handlers development tools list: "[P]<kind letter> <name> <first line> <last line>"
    // per handler, the first line of each object carrying its long id. Effective lists every
    // object of the message path, private handlers only for this one.
    void GetAvailableHandlers(RyExecContext &context, bool effective, RyStringRef &r_lines);
    // The variables development tools list: with a key "<kind letter>,<handler>" that
    // handler's parameters, locals, script locals and globals as lines (false when there is
    // no such handler); without one the script locals and the script's globals as two lines.
    [[nodiscard]] bool GetAvailableVariables(RyExecContext &context, RyNameRef key,
                                             RyStringRef &r_lines);
    // Redraws the whole object when it is open and is a control.
    void RedrawAllIfOpen();
    // What the object draws, for pixel intersection: the base describes its rectangle, found
    // by drawing; UpdateContent releases what a description holds.
    virtual void GetContentDescription(RyObjectShape &r_shape);
    virtual void UpdateContent(RyObjectShape &) {}
    // The card rectangle a description covers.
    static RyRectangle GetShapeBounds(const RyObjectShape &shape);
    // The mask of the shape over the part of its bounds inside `area` (card coordinates):
    // an image shape's own raster, else the object drawn into a raster of its own.
    [[nodiscard]] bool MakeShapeMask(const RyObjectShape &shape, const RyRectangle &area,
                                     RyMask &r_mask);
    // The object drawn off screen: a card or a control (null for anything else, or when
    // nothing is left of its area or the image would be too large), limited to `region`,
    // scaled to `size` when given, at the pixel scale, with its bitmap effects when asked.
    [[nodiscard]] RyGImageRef Snapshot(const RyRectangle *region, const RyPoint *size, float scale,
                                       bool with_effects);
    // Whether the two objects overlap: by their rectangles at threshold 0, else where both
    // draw pixels whose alpha reaches the threshold; never at 256 or above.
    [[nodiscard]] bool Intersects(RyObject &other, uint32_t threshold);
    // The state the native theme is asked about on the object's behalf
    // (0x1 disabled, 0x4 the mouse within, 0x8 the card's mouse control, 0x200 the stack has
    // the keyboard focus, 0x80000000 the legacy theme).
    virtual uint32_t GetThemeState();
    uint16_t GetTextHeight() const { return m_text_height; }
    void SetTextHeight(uint16_t height) { m_text_height = height; }
    uint32_t GetTheme() const { return m_theme; }
    void SetTheme(uint32_t theme) { m_theme = theme; }
    uint32_t GetThemeClass() const { return m_theme_class; }
    void SetThemeClass(uint32_t theme_class) { m_theme_class = theme_class; }
    RyStringRef GetTooltip() const
    {
        return m_tooltip != nullptr ? m_tooltip.get() : kRyEmptyString;
    }
    void SetTooltip(RyStringRef tooltip) { m_tooltip.reset(RyValueRetain(tooltip)); }

    // Replaces the script; it is compiled on the next message.
    void SetScript(RyStringRef script);
    // The script as a script sets it: refused (360) while a handler of the object runs;
    // stored ending in a line feed; compiled at once when the object has an id, its parse
    // errors then becoming the result (empty when it parsed).
    void SetScript(RyExecContext &context, RyStringRef text);
    // The name as a script sets it: line feeds become "_"; a new name, or the same in another
    // case, is stored and announced with "nameChanged" and the old and new names.
    virtual void SetNameProperty(RyExecContext &context, RyStringRef text);
    // Compiles the script when it has changed or when forced; false when the parse failed (no
    // new attempt until the script changes or a forced parse). With report, a failure records
    // parse error 1 with the long name and sends "scriptParsingError" with the errors' text.
    // An object without a live owner has no compiled script and answers true.
    [[nodiscard]] bool ParseScript(bool report = false, bool force = false);
    // An array: "valid", and when the script compiles "handlers" by name (kind, privacy,
    // parameters, lines) and, in detail, the names the script and each handler declare.
    // Private handlers are left out unless in detail.
    [[nodiscard]] bool DescribeScript(bool detailed, RyArrayRef &r_description);
    RyObjectHandlerList *GetHandlerList() { return &m_handlers; }
    // The object's own handler of that kind and name, compiled on demand; null for none.
    RyObjectHandler *FindHandler(RyHandlerKind kind, RyNameRef message);

    RyStringRef GetLongName() const
    {
        return m_long_name != nullptr ? m_long_name.get() : kRyEmptyString;
    }
    // Takes a reference of its own.
    void SetLongName(RyStringRef name) { m_long_name.reset(RyValueRetain(name)); }
    // Whether some behaviour reference resolves to this object; the behaviour table's hook
    // says so.
    bool IsBehaviour() const { return (m_internal_flags & kBehaviorTarget) != 0; }
    void SetIsBehaviorTarget(bool target)
    {
        m_internal_flags = target ? uint8_t(m_internal_flags | kBehaviorTarget)
                                  : uint8_t(m_internal_flags & ~kBehaviorTarget);
    }
    uint32_t GetRunningCount() const { return m_running; }
    // Code of the object's own running outside a script handler (a widget's) keeps it from
    // being deleted meanwhile, as a running handler does.
    void RaiseRunningCount() { m_running++; }
    void LowerRunningCount()
    {
        if (m_running != 0) m_running--;
    }

    // The identity and script properties as scripts set and read them. Each records its
    // execution error and leaves the object as it was on failure.
    // A new id: nothing for the same id or 0; 257 when the stack has it already, 710
    // without a stack; a card's per-card data follows it; "idChanged" announces it.
    void SetIdProperty(RyExecContext &context, uint32_t new_id);
    // The position among all controls of the part's card (88 with no card), and a move there
    // (345 when refused).
    void GetLayer(RyExecContext &context, uint32_t part, uint32_t &r_layer);
    void SetLayer(RyExecContext &context, uint32_t part, uint32_t layer);
    // The position among the controls of the object's own type on the part's card.
    void GetNumber(RyExecContext &context, uint32_t part, uint32_t &r_number);
    // 0 compiled, 1 uncompiled, 2 warning, 3 error.
    uint32_t GetScriptStatus() const;
    // The behaviour reference as text, or false when there is none.
    [[nodiscard]] bool GetBehaviorText(RyStringRef &r_text) const;
    // The behaviour from an object reference's text (673 when it names no button or stack),
    // empty text clearing it.
    void SetBehaviorProperty(RyExecContext &context, RyStringRef text);
    // The behaviour set to a resolved object (null clears it): 898 while the present behaviour
    // runs a handler, 673 for an object that is no button or stack, 678 when its behaviour
    // chain leads back here or loops.
    void SetBehaviorObject(RyExecContext &context, RyObject *behavior);

    // The stack the object is in: its owner's; a parentless object answers the default stack.
    virtual RyObject *GetStack();
    // One step of the message path: this object's own handlers, then, when passing from a
    // child, its owners'. Makes the object the error object of a failure nobody claimed.
    virtual RyExecStatus HandleMessage(RyHandlerKind kind, RyNameRef message,
                                       RyParameter *parameters, RyObject *pass_from);
    // A timed message falling due: sent along the message path; objects that act on their own
    // timers ("idle" and the like) take those first. One that no handler takes runs as a
    // command line, so that a built-in command can be sent by name.
    virtual void Timer(RyNameRef message, RyParameter *parameters);
    // The object's behaviour use, or null; the object owns it.
    RyBehaviorUse *GetBehavior() const { return m_behavior; }
    // Takes a use of the behaviour (id, stack name); false, with the error pending, when the
    // table cannot make it. The old use is released.
    [[nodiscard]] bool SetBehaviorReference(uint32_t id, RyNameRef stack_name);
    // The behaviour chain's non-private handlers of that kind, in chain order, until one does
    // not pass; the chain ends at a reference that does not resolve.
    RyExecStatus HandleInBehaviors(RyHandlerKind kind, RyNameRef message, RyParameter *parameters);
    // A behaviour's handler run for this object: "me" stays this object, the running count
    // and the handler list are the behaviour object's.
    RyExecStatus ExecuteBehaviorHandler(RyObjectHandler *handler, RyParameter *parameters,
                                        RyBehaviorUse *use);
    // The object's own non-private handler, with the before and after handlers of its
    // behaviour chain around a command; the target dying meanwhile counts as handled.
    RyExecStatus HandleInOwnScript(RyHandlerKind kind, RyNameRef message, RyParameter *parameters);
    // Runs one handler of this object with the arguments: 2 is recorded when the call nests
    // beyond the recursion limit or the room left on the thread's stack, 353 with the long
    // name when the handler fails.
    RyExecStatus ExecuteHandler(RyObjectHandler *handler, RyParameter *parameters);
    // Asks the next own-script step on a call's path to record in r_record the handler it
    // finds, when the step is this object's, for that kind and message, and the handler is
    // not private; any own-script step takes the request, so one that belongs to another
    // object or comes after something else ran records nothing. ForgetOwnStep drops a
    // request no step took.
    void ExpectOwnStep(RyHandlerKind kind, RyNameRef message, RyDirectCall &r_record);
    static void ForgetOwnStep();
    // Whether an own handler recorded so still comes first: no behaviour, the script compiled
    // and the object owned (the front scripts and the path flag are the caller's to check).
    bool RunsOwnHandlerFirst() const;
    // Runs that own handler as the path would, and when it passes sends the call on from here
    // to the rest of the path: a call that nothing can intercept skips the look-ups.
    RyExecStatus CallOwnHandler(RyObjectHandler *handler, RyHandlerKind kind, RyNameRef message,
                                RyParameter *parameters);

    // Delivers a command along the message path: front scripts, then the object and its owners.
    // Nothing is sent (10) while messages are locked or the engine exits to top, to an object
    // that takes no messages or has no live owner, or to a disabled object unless sent or
    // forced. The object is not destroyed while the message runs, even when a handler deletes
    // it. Unless sent, "the result" is cleared on success.
    RyExecStatus Message(RyNameRef message, RyParameter *parameters,
                         bool change_default_stack = true, bool send = false, bool force = false);
    // Message with arguments: each value becomes one parameter, each integer one parameter
    // holding that number.
    RyExecStatus MessageWithValue(RyNameRef message, RyValueRef value);
    RyExecStatus MessageWithTwoValues(RyNameRef message, RyValueRef first, RyValueRef second);
    RyExecStatus MessageWithThreeValues(RyNameRef message, RyValueRef first, RyValueRef second,
                                        RyValueRef third);
    RyExecStatus MessageWithFourValues(RyNameRef message, RyValueRef first, RyValueRef second,
                                       RyValueRef third, RyValueRef fourth);
    RyExecStatus MessageWithInteger(RyNameRef message, int32_t n);
    RyExecStatus MessageWithTwoIntegers(RyNameRef message, int32_t n1, int32_t n2);
    RyExecStatus MessageWithThreeIntegers(RyNameRef message, int32_t n1, int32_t n2, int32_t n3);
    RyExecStatus MessageWithFourIntegers(RyNameRef message, int32_t n1, int32_t n2, int32_t n3,
                                         int32_t n4);
    // Sends the message, without parameters, only when the object's script or one of its
    // behaviours' handles it (the script flag says so, each script compiled on demand);
    // answers 1 when none does.
    RyExecStatus ConditionalMessage(uint8_t script_flag, RyNameRef message);
    // Whether the object, or a script of its behaviour chain, has a non-private command
    // handler, a before or an after handler of the name; each compiled on demand without
    // reporting. HasOwnHandler asks the object's own script only.
    bool HandlesMessage(RyNameRef message);
    bool HasOwnHandler(RyNameRef message);
    bool HasHandler(RyHandlerKind kind, RyNameRef message)
    {
        return FindHandler(kind, message) != nullptr;
    }
    // Sends "messageHandled" or "messageNotHandled" with the kind's name and the message
    // name, "the result" kept, notices off meanwhile.
    void SendMessageHandledNotice(RyHandlerKind kind, RyNameRef message, bool handled);
    uint8_t GetScriptFlags() const { return m_script_flags; }

    // Reports the execution errors (and parse errors, when there are any) of a failure nobody
    // caught: posts "errorDialog" with their texts, due now, to the error-dialog object or else
    // the error object, and clears both lists and the error object.
    void SendErrorDialog();
    // The getProp and setProp messages of a custom property: named after the set with the
    // property as the key when a set is named, after the property otherwise. Not sent (10)
    // while messages are locked, nor from a handler of this object of the same name, which
    // so reaches the stored value. A handled getProp answers "the result".
    RyExecStatus SendGetProp(RyExecContext &context, RyNameRef set, RyNameRef property,
                             RyValueRef &r_value);
    RyExecStatus SendSetProp(RyExecContext &context, RyNameRef set, RyNameRef property,
                             RyValueRef value);
    // A custom property through its handlers, else the stored value (the empty text when
    // none); an empty set name is the unnamed set. Keyed forms are not served here. False
    // when a handler failed, leaving the stored value alone.
    [[nodiscard]] virtual bool GetCustomProperty(RyExecContext &context, RyNameRef set,
                                                 RyNameRef property, RyNameRef key,
                                                 RyValueRef &r_value);
    [[nodiscard]] virtual bool SetCustomProperty(RyExecContext &context, RyNameRef set,
                                                 RyNameRef property, RyNameRef key,
                                                 RyValueRef value);

    // The class's rows, searched first, and the rows searched when those have none (none for
    // the base class).
    virtual const RyPropertyTable *GetPropertyTable() const;
    // The same, kept in the object after the first ask (a class's table never changes), so
    // that a script reading one property of many objects compares a field instead of calling
    // through the class each time. Not for use while the object is being built or destroyed.
    const RyPropertyTable *GetKeptPropertyTable() const
    {
        if (m_property_table == nullptr) m_property_table = GetPropertyTable();
        return m_property_table;
    }
    // The table kept so far: null before the first ask.
    const RyPropertyTable *PeekKeptPropertyTable() const { return m_property_table; }
    virtual const RyPropertyTable *GetExtraPropertyTable() const { return nullptr; }
    // A built-in property through its row: keyed when a key other than the empty name is
    // given, seen through the part. No readable row records 348, no writable row 361; either
    // way, and when the accessor or the conversion fails, the answer is false and the status
    // is at error. The value delivered is the caller's.
    [[nodiscard]] virtual bool GetProperty(RyExecContext &context, uint32_t part, uint32_t property,
                                           RyNameRef key, bool effective, RyExecValue &r_value);
    [[nodiscard]] virtual bool SetProperty(RyExecContext &context, uint32_t part, uint32_t property,
                                           RyNameRef key, bool effective, const RyExecValue &value);
    // The engine's own reads of a property in the type it needs: the output changes only when
    // the read and its conversion succeed. Values carry one reference for the caller.
    [[nodiscard]] bool GetBoolProp(RyExecContext &context, uint32_t part, uint32_t property,
                                   bool effective, bool &r_value);
    [[nodiscard]] bool GetIntProp(RyExecContext &context, uint32_t part, uint32_t property,
                                  bool effective, int32_t &r_value);
    [[nodiscard]] bool GetUIntProp(RyExecContext &context, uint32_t part, uint32_t property,
                                   bool effective, uint32_t &r_value);
    [[nodiscard]] bool GetDoubleProp(RyExecContext &context, uint32_t part, uint32_t property,
                                     bool effective, double &r_value);
    [[nodiscard]] bool GetNumberProp(RyExecContext &context, uint32_t part, uint32_t property,
                                     bool effective, RyNumberRef &r_value);
    [[nodiscard]] bool GetStringProp(RyExecContext &context, uint32_t part, uint32_t property,
                                     bool effective, RyStringRef &r_value);
    [[nodiscard]] bool GetArrayProp(RyExecContext &context, uint32_t part, uint32_t property,
                                    bool effective, RyArrayRef &r_value);
    [[nodiscard]] bool GetValueProp(RyExecContext &context, uint32_t part, uint32_t property,
                                    bool effective, RyValueRef &r_value);
    [[nodiscard]] bool GetPointProp(RyExecContext &context, uint32_t part, uint32_t property,
                                    bool effective, RyPoint &r_value);
    // And its writes: a failure leaves the context's status at error. The values stay the
    // caller's.
    void SetBoolProp(RyExecContext &context, uint32_t part, uint32_t property, bool effective,
                     bool value);
    void SetIntProp(RyExecContext &context, uint32_t part, uint32_t property, bool effective,
                    int32_t value);
    void SetUIntProp(RyExecContext &context, uint32_t part, uint32_t property, bool effective,
                     uint32_t value);
    void SetStringProp(RyExecContext &context, uint32_t part, uint32_t property, bool effective,
                       RyStringRef value);
    void SetValueProp(RyExecContext &context, uint32_t part, uint32_t property, bool effective,
                      RyValueRef value);
    void SetDataProp(RyExecContext &context, uint32_t part, uint32_t property, bool effective,
                     RyDataRef value);
    void SetPointProp(RyExecContext &context, uint32_t part, uint32_t property, bool effective,
                      const RyPoint &value);
    uint16_t GetAltId() const { return m_alt_id; }
    void SetAltId(uint16_t alt_id) { m_alt_id = alt_id; }
    RyStringRef GetScript() const { return m_script != nullptr ? m_script.get() : kRyEmptyString; }
    RyCustomPropertySetList &GetCustomPropertySets() { return m_property_sets; }
    // Runs the text as the body of a handler of the object, the object being the target and
    // error dialogs locked meanwhile. Its parse errors are not recorded: a text that does not
    // parse answers 0. Any answer but 1 becomes 0, and clears the execution errors when asked.
    RyExecStatus ExecuteScript(RyStringRef text, RyParameter *parameters,
                               bool clear_errors_on_failure);
    // The value of the expression text as the object would see it; "Error parsing
    // expression\n", with the context's status at error, when it does not parse or run.
    void EvaluateExpression(RyExecContext &context, RyStringRef expression, RyValueRef &r_value);
    // The path for a handler of any kind, without Message's checks: the object becomes the
    // default stack's object and the target while it runs.
    RyExecStatus DispatchHandler(RyHandlerKind kind, RyNameRef message, RyParameter *parameters);

    // The stored form: the common record every object begins with, and its extension block
    // of tagged sections. Each answers an I/O status; the version selects the field forms.
    // The part id is 0 for a stack file and the source card's id for a copy.
    virtual RyIOStatus Save(RyIOHandle *handle, uint32_t part, bool force_extensions,
                            uint32_t version);
    virtual RyIOStatus SaveExtensions(RyObjectOutputStream &stream, uint32_t part,
                                      uint32_t version);
    virtual RyIOStatus Load(RyIOHandle *handle, uint32_t version);
    // A byte count of 0 reads nothing.
    virtual RyIOStatus LoadExtensions(RyObjectInputStream &stream, uint32_t version,
                                      uint32_t byte_count);
    // An image this object shows (a button's icon, a picture in field text) changed, or is
    // going away; the answer says whether the object still wants to hear of it.
    virtual bool ImageChanged(RyObject *image, bool going)
    {
        (void)image;
        (void)going;
        return false;
    }
    // The colour part of the record's colour block: mask, count, then each colour with its
    // name, packed in slot order. A class whose block carries something else in their place
    // (an image keeps its legacy palette there) writes and reads it itself; the reader leaves
    // the object without colours of its own and answers the mask, which the pattern count
    // after it is checked against.
    virtual RyIOStatus SaveColorEntries(RyIOHandle *handle, bool unicode);
    virtual RyIOStatus LoadColorEntries(RyIOHandle *handle, bool unicode, uint16_t &r_mask);
    // The ink byte of the record for a format: formats before the blend inks hold the plain
    // inks only.
    virtual uint8_t GetStoredInk(uint32_t version) const;
    // The layer mode a control asks for, kept in the extension block's common sections; other
    // objects have none (0, "static").
    virtual uint8_t GetStoredLayerMode() const { return 0; }
    virtual void SetStoredLayerMode(uint8_t) {}
    // A control's bitmap effects, the section of the same block before the layer mode: its
    // size (0 for none), its bytes, and reading it back. Objects without effects step over a
    // section by the length it begins with.
    virtual uint32_t GetBitmapEffectsSaveSize() const { return 0; }
    virtual RyIOStatus SaveBitmapEffects(RyObjectOutputStream &) const { return kRyIOStatusNormal; }
    virtual RyIOStatus LoadBitmapEffects(RyObjectInputStream &stream);
    // For classes without tagged data of their own: an empty tag word, then the common
    // sections; and its reader, which skips the class section whatever it holds.
    RyIOStatus SaveExtensionsAfterEmptyTag(RyObjectOutputStream &stream, uint32_t part,
                                           uint32_t version);
    // The same with a class section of the given kind and bytes (null for none) in place of
    // the empty one, for a class that writes back a section as it read it.
    RyIOStatus SaveExtensionsAfterSection(RyObjectOutputStream &stream, uint32_t kind,
                                          RyDataRef bytes, uint32_t version);
    RyIOStatus LoadExtensionsAfterTag(RyObjectInputStream &stream, uint32_t version,
                                      uint32_t byte_count);
    // The lowest format that holds the object and everything it holds.
    uint32_t GetMinimumStackFileVersion();
    // Applies the font entry a record named, keeping only the attributes the record set; a
    // stack calls it once its body has read the logical font table.
    void ResolveStoredFont();

    // Gives the object a native view over the foreign window, or none for 0, in place of the
    // one it had; an open object opens it at once. False, with no view, when the platform makes
    // none or memory runs out.
    [[nodiscard]] bool SetNativeView(uint64_t view);
    RyNativeView *GetNativeView() const { return m_native_view.get(); }
    // The object's visibility has changed: its view, and those of a group's children, take
    // their effective visibility.
    virtual void NativeViewVisibilityChanged();

  protected:
    // Called by the constructors of cards (with_id) and stacks: from then on a change of the
    // object's name, owner (or id) moves the naming generation. While an object is being made
    // nothing kept can depend on it.
    void ShowsInLongIds(bool with_id)
    {
        m_internal_flags = uint8_t(m_internal_flags | kInLongIds | (with_id ? kIdInLongIds : 0));
    }
    // For an object held open past its own openings, which it then counts itself.
    void SetOpenCount(uint32_t count) { m_open_count = count; }
    // What a view of this object reports to: only controls carry views.
    virtual RyNativeViewOwner *GetNativeViewOwner() { return nullptr; }
    // Hands a new view the object's rectangles, tool and visibility.
    virtual void SyncNativeView(RyNativeView &) {}

  private:
    std::unique_ptr<RyNativeView> m_native_view;
    // ExecuteHandler's work, inlined into it, into CallOwnHandler and into HandleInOwnScript,
    // so that a call or message that reaches an own handler passes one function fewer.
    RyExecStatus RunOwnHandler(RyObjectHandler *handler, RyParameter *parameters);
    void GetTypeText(char (&r_text)[32]) const;
    // The type word of the forms, and the word before it ("card ", "bkgnd ") under the classic
    // addressing.
    const char *GetTypeWords(const char *&r_prefix) const;
    // The long name, long id or extension name, written in one pass over the owners.
    [[nodiscard]] bool FormatLongForm(uint32_t property, RyStringRef &r_out);
    // This object's piece of a long form and " of " when an owner's piece follows (r_done
    // false), given this object's type and its owner; the form may turn to the long id (an
    // unnamed object) or the long name (a substack) for the rest.
    class LongFormText;
    [[nodiscard]] bool AppendLongForm(uint32_t &x_property, uint32_t type, RyObject *owner,
                                      LongFormText &text, bool &r_done);
    // The long id of an object whose owner keeps a tail, written as its own piece and the
    // tail's characters in one go; r_written false when the tail or the type words are not
    // plain and short enough for that (the general path writes it then).
    [[nodiscard]] bool AppendLongIdOnTail(LongFormText &text, bool &r_written);
    // Writes the owner's ending of its controls' long ids into its tail, under the current
    // naming generation; false, with the error pending, when it could not be written.
    [[nodiscard]] static bool WriteLongIdTail(RyObject &owner, LongIdTail &r_tail);
    // Only a card or a stack reads in the long ids of other objects' (ShowsInLongIds).
    void NoteNamingChangeIfShown()
    {
        if ((m_internal_flags & kInLongIds) != 0) NoteNamingChange();
    }
    // Drops the font record the object holds.
    void ReleaseFont();
    // The compiled script has a non-private command, a before or an after handler of the name.
    bool CompiledScriptHandles(RyNameRef message);
    static bool ChangeBits(uint32_t &x_word, bool set, uint32_t bits)
    {
        uint32_t before = x_word;
        x_word = set ? x_word | bits : x_word & ~bits;
        return x_word != before;
    }
    // The sections of the extension block that every object shares.
    uint32_t MeasureCommonSections(uint32_t version, uint32_t &r_kinds) const;
    RyIOStatus SaveCommonSections(RyObjectOutputStream &stream, uint32_t version) const;
    RyIOStatus LoadCommonSections(RyObjectInputStream &stream, uint32_t version);
    bool NeedsExtensions(bool force, uint32_t version) const;

    enum : uint8_t
    {
        // A flag of the script property, copied with the object.
        kScriptPropertyFlag = 1,
        kBehaviorTarget = 2,
        kChangeTracking = 1,
        kChangeEdited = 2,
        kTextIsUnicode = 0x40,
        // The object's logical font entry is a Unicode font: taken from the entry on load, or
        // from the owner.
        kFontIsUnicode = 0x80,
        kPoolEscaped = 4,
        kFontAttributeBits = 7,
        // The name and owner of a card or a stack read in the long ids of what it holds; a
        // card's id too (a stack's id counts the ids it handed out).
        kInLongIds = 8,
        kIdInLongIds = 16,
    };

    // A handle of this object, holding its id; null when there is no memory for it.
    RyObjectHandle *NewHandle();

    uint32_t m_id = 0;
    RyObjectHandle *m_owner = nullptr;
    RyOwned<RyName> m_name;
    uint32_t m_flags = kRyObjectFlagsDefault;
    RyRectangle m_rect = {0, 0, 0, 0};
    RyOwned<RyString> m_script;
    RyObjectHandlerList m_handlers;
    RyCustomPropertySetList m_property_sets;
    RyBehaviorUse *m_behavior = nullptr;
    uint8_t m_font_flags = 0;
    RyOwned<RyName> m_text_font;
    uint16_t m_text_size = 0;
    uint16_t m_text_style = 0;
    uint32_t m_state = 0;
    uint16_t m_text_height = 0;
    uint16_t m_color_pattern_mask = 0;
    uint16_t m_color_count = 0;
    uint16_t m_pattern_count = 0;
    RyColor m_colors[8] = {};
    RyStringRef m_color_names[8] = {};
    uint32_t m_pattern_ids[8] = {};
    // By pattern number, from the pattern cache while open.
    RyPattern *m_pattern_objects[8] = {};
    void AcquirePattern(uint32_t n);
    void ReleasePattern(uint32_t n);
    uint32_t m_theme = 0;
    uint32_t m_theme_class = 0;
    RyOwned<RyString> m_tooltip;
    uint16_t m_alt_id = 0;
    uint8_t m_border_width = 2;
    int8_t m_shadow_offset = 4;
    uint8_t m_ink = 3;
    uint8_t m_opacity = 100;
    uint8_t m_extra_flags = 0;
    uint8_t m_change_flags = 0;
    uint8_t m_internal_flags = 0;
    RyObjectHandle *m_handle = nullptr;
    uint32_t m_open_count = 0;
    RyFont *m_font = nullptr;
    RyDeletionPool *m_pool = nullptr;
    RyOwned<RyString> m_long_name;
    uint8_t m_script_flags = 0;
    bool m_compiled = false;
    uint32_t m_running = 0;
    RyObjectStoredAttributes m_stored;
    mutable const RyPropertyTable *m_property_table = nullptr;
};

// Which messages a compiled script handles, and whether it failed to parse.
enum : uint8_t
{
    kRyScriptFlagIdle = 0x01,
    kRyScriptFlagMouseWithin = 0x02,
    kRyScriptFlagMouseStillDown = 0x04,
    kRyScriptFlagParseFailed = 0x08,
    kRyScriptFlagOpenControl = 0x10,
    kRyScriptFlagPreOpenControl = 0x20,
    kRyScriptFlagResizeControl = 0x40,
    kRyScriptFlagCloseControl = 0x80,
};

inline bool RyObject::RunsOwnHandlerFirst() const
{
    return m_behavior == nullptr && m_compiled &&
           (m_script_flags & kRyScriptFlagParseFailed) == 0 && GetOwner() != nullptr;
}

// While set, every handler run is announced with "messageHandled" first.
extern bool RyMessageHandledNotices;

// Whether the stack check of ExecuteHandler is on, and its limit in bytes.
extern bool RyRecursionCheck;
extern uint32_t RyRecursionLimit;
// The object of the last execution error; a handle, since the object may go first.
extern RyObjectHandle *RyErrorObject;
// The default stack and the target of the running message.
extern RyObjectHandle *RyDefaultStack;
extern RyObjectPartHandle RyTarget;
// While set, no message is sent.
extern bool RyLockMessages;
// Running without a user interface: uncaught errors go to standard error.
extern bool RyNoUI;
// Where error dialogs go while set (lockErrorDialogs), and alive.
extern RyObjectHandle *RyErrorDialogObject;
// The object that opened the menu on screen, while one is open.
extern RyObjectHandle *RyMenuOwner;
// How many menus are open, submenus counted; never below 0.
extern uint32_t RyMenuDepth;
// Where the mouse was when the open menu opened, in its owner's stack; a release nearer than
// the drag distance keeps the menu open.
extern RyPoint RyMenuOpenPosition;
// Some object was edited while tracking changes.
extern bool RySomethingEdited;
// A behaviour reference was set since the last resolution pass.
extern bool RyBehaviorsNeedResolving;

// Tells the behaviour table how to reach objects; once at start-up.
void RyObjectInstallBehaviorHooks();
// The name an object made from the file at the path takes: the path's last part. False when
// memory ran out.
[[nodiscard]] bool RyObjectNameOfFile(RyStringRef path, RyNameRef &r_name);

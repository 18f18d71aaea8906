// A styled run of a paragraph: a range of its text with one set of character attributes and
// one embedding level, and its record in stack files (tag 13, or 27 with a length when it
// carries metadata: the flags, a logical font index, colours, a text shift, link text, an image
// source and the metadata, then its range). Attributes live in a record of their own, made on
// the first one set, so that a plain run is a range and a flags word. While its field shows
// it, a run is open: it holds its font and caches its width.
#pragma once

#include <cstdint>
#include <memory>

#include "controls/field/text_attributes.h"
#include "foundation/strings/strings.h"
#include "foundation/values/owned.h"
#include "graphics/geometry.h"
#include "objects/io/handle.h"
#include "objects/object/dlist_node.h"
#include "platform/interface/screen_types.h"

class RyObject;
class RyImage;
class RyParagraph;
struct RyFont;
class RyContext;
class RyLineSegment;

// Run flag bits as kept in memory; in the file bits 24-26 are inverted behind bit 3.
enum : uint32_t
{
    kRyBlockFontReference = 0x8,
    kRyBlockForeground = 0x4000,
    kRyBlockMetadata = 0x8000,
    kRyBlockShift = 0x10000,
    kRyBlockBackground = 0x20000,
    kRyBlockForegroundName = 0x40000,
    kRyBlockLineSegment = 0x80000,
    kRyBlockBackgroundName = 0x100000,
    kRyBlockLink = 0x200000,
    kRyBlockImageSource = 0x400000,
    kRyBlockFlagged = 0x800000,
    kRyBlockFontName = 0x1000000,
    kRyBlockFontSize = 0x2000000,
    kRyBlockFontStyle = 0x4000000,
    kRyBlockOwnFont = 0x7000000,
    kRyBlockLinkPressed = 0x8000000,
    kRyBlockVisited = 0x10000000,
    kRyBlockUnicode = 0x20000000,
    // The flags that say the run has an attribute of its own.
    kRyBlockAttributeFlags = kRyBlockForeground | kRyBlockMetadata | kRyBlockShift |
                             kRyBlockBackground | kRyBlockLink | kRyBlockImageSource |
                             kRyBlockOwnFont,
};

// What a run sets itself; the flags say which members hold a value.
struct RyBlockAttributes
{
    RyColor foreground{};
    RyColor background{};
    RyOwned<RyString> link;
    RyOwned<RyString> image_source;
    RyOwned<RyString> metadata;
    RyOwned<RyName> font_name;
    uint16_t font_size = 0;
    uint16_t font_style = 0;
    // Pixels downwards; 16 bits in stack files.
    int32_t shift = 0;
};

// Where a run draws and what it draws with: the x of its text, the baseline, the cell of its
// segment (grid columns clip to it), the selection, the field's style for runs without one of
// their own, and whether the run starts (bit 0) and ends (bit 1) a box frame it shares with
// its neighbours.
struct RyRunDrawing
{
    float x = 0;
    int32_t baseline = 0;
    int32_t cell_left = 0;
    int32_t cell_right = 0;
    uint16_t padding = 0;
    bool vgrid = false;
    uint32_t from = 0;
    uint32_t to = 0;
    uint16_t style = 0;
    uint8_t joins = 0;
};

enum : uint8_t
{
    kRyRunStartsFrame = 1,
    kRyRunEndsFrame = 2,
};

class RyBlock : public RyDListNode
{
  public:
    // An empty run of Unicode text at 0.
    RyBlock() = default;
    RyBlock(const RyBlock &) = delete;
    RyBlock &operator=(const RyBlock &) = delete;
    // Closed as often as it was opened.
    ~RyBlock() override;

    // Past the tag byte; extended tells a tag-27 record. The range is left as stored: byte or
    // doubled unit offsets, which the paragraph turns into its own. Strings are interned, so
    // that equal texts of neighbouring runs are one value.
    RyIOStatus Load(RyIOHandle *handle, uint32_t version, bool extended);
    // The whole record, its tag first. unicode says the paragraph's text is not native; the
    // field fills the font attributes the run does not set itself.
    RyIOStatus Save(RyIOHandle *handle, uint32_t version, bool unicode, RyObject *field) const;
    // The lowest stack-file version whose record holds the run: before 8100 the range is kept in
    // 16 bits of doubled units.
    uint32_t MinimumStackFileVersion() const;
    // A closed run of the same attributes, range, level and paragraph; null when memory ran
    // out.
    RyBlock *Copy() const;
    // Whether the two runs write the same record in the version, their ranges aside, so that
    // they read back as runs of the same style.
    bool SameRecord(const RyBlock &other, uint32_t version, bool unicode, RyObject *field) const;
    // Whether the two runs show alike, so that neighbours may become one: the same attribute
    // flags (with ignore_transient, whatever their flagged, pressed and visited bits), no image
    // source, the same font attributes, link text and metadata values, colours, shift and
    // level.
    bool SameStyle(const RyBlock &other, bool ignore_transient) const
    {
        // Neighbours mostly differ in which attributes they have at all: telling those apart
        // needs no call, which a walk over every run of a text asks for once per run.
        uint32_t mask =
            ignore_transient ? kSameStyleFlags & ~kTransientFlags : uint32_t(kSameStyleFlags);
        return (m_flags & mask) == (other.m_flags & mask) && SameStyleAttributes(other);
    }
    // The font the record names: the run's own attributes and the field's for the rest.
    void GetEffectiveFont(RyObject *field, RyNameRef &r_name, uint16_t &r_style,
                          uint16_t &r_size) const;

    // The paragraph whose text the run covers; it gives the text and the field.
    RyParagraph *GetParagraph() const { return m_paragraph; }
    void SetParagraph(RyParagraph *paragraph) { m_paragraph = paragraph; }

    // The first open takes the run's font (the field's own when the run sets none), opens the
    // image its source names and forgets the width; the last close lets both go.
    void Open(RyFont *field_font);
    void Close();
    bool IsOpen() const { return m_open_count != 0; }
    // The font again, after the field's changed; whether the run's changed with it.
    bool RecomputeFont(RyFont *field_font);
    // Held while open, else null.
    RyFont *GetFont() const { return m_font; }

    uint32_t GetFlags() const { return m_flags; }
    uint32_t GetStart() const { return m_start; }
    uint32_t GetLength() const { return m_length; }
    uint32_t GetEnd() const { return m_start + m_length; }
    // Whether the run has text and the index lies in it.
    bool Holds(uint32_t index) const { return index >= m_start && index < GetEnd(); }
    // Both forget the width (MoveRange only when the length changes); an image run whose length
    // becomes 0 loses every attribute.
    void SetRange(uint32_t start, uint32_t length);
    void MoveRange(int32_t start_delta, int32_t length_delta);
    // Cuts the run at the paragraph index inside it: a copy after it takes [index, end), opened
    // as this one is; null, the run unchanged, when memory ran out.
    RyBlock *Split(uint32_t index);

    uint8_t GetLevel() const { return m_level; }
    void SetLevel(uint8_t level) { m_level = level; }
    bool IsRightToLeft() const { return (m_level & 1) != 0; }
    // Where layout put the run in its line.
    float GetOrigin() const { return m_origin; }
    void SetOrigin(float origin) { m_origin = origin; }
    // The segment of its line layout put the run in, and its place there in visual order.
    RyLineSegment *GetSegment() const { return m_segment; }
    void SetSegment(RyLineSegment *segment) { m_segment = segment; }
    uint32_t GetVisualIndex() const { return m_visual_index; }
    void SetVisualIndex(uint32_t index) { m_visual_index = index; }

    // The font attributes the run sets itself: the name when not null, the size when not 0 and
    // the style when not 0; the others stay the field's. False, nothing changed, without
    // memory for the attributes.
    bool SetFont(RyNameRef name, uint16_t size, uint16_t style);
    bool HasFontAttributes() const { return (m_flags & kRyBlockOwnFont) != 0; }
    // Drops the font attributes of the flags (kRyBlockFontName, Size, Style) the run sets.
    void ClearFont(uint32_t flags);
    RyNameRef GetFontName() const { return m_attributes ? m_attributes->font_name.get() : nullptr; }
    uint16_t GetFontStyle() const { return m_attributes ? m_attributes->font_style : 0; }
    uint16_t GetFontSize() const { return m_attributes ? m_attributes->font_size : 0; }
    // Zero when the run has none of its own.
    RyColor GetForeground() const { return m_attributes ? m_attributes->foreground : RyColor{}; }
    RyColor GetBackground() const { return m_attributes ? m_attributes->background : RyColor{}; }
    int32_t GetShift() const { return m_attributes ? m_attributes->shift : 0; }
    // Null clears the colour; false, nothing changed, without memory for the attributes.
    bool SetForeground(const RyColor *color);
    bool SetBackground(const RyColor *color);
    // A shift of 0 is no shift of its own.
    bool SetShift(int32_t shift);
    // Null or empty clears the text.
    bool SetLinkText(RyStringRef link);
    bool SetImageSource(RyStringRef source);
    bool SetMetadata(RyStringRef metadata);
    // Never null: what the run does not carry reads as empty.
    RyStringRef GetLinkText() const { return Text(&RyBlockAttributes::link); }
    RyStringRef GetImageSource() const { return Text(&RyBlockAttributes::image_source); }
    RyStringRef GetMetadata() const { return Text(&RyBlockAttributes::metadata); }
    bool IsImage() const { return (m_flags & kRyBlockImageSource) != 0; }
    // The image the source named when the run opened, held open while the run is; null
    // while closed and when the source names none.
    RyImage *GetImage() const { return m_image; }
    // Where the image was last drawn: its left and the baseline.
    RyPoint GetImagePosition() const { return m_image_position; }
    // Whether the run shows the image; with clear it forgets it (the image is going), and
    // then measures and draws as a run without one.
    bool DropImage(const RyImage *image, bool clear);
    void SetFlag(uint32_t flag, bool on) { m_flags = on ? m_flags | flag : m_flags & ~flag; }
    // Drops every attribute of its own, the font ones too.
    void FreeAttributes();
    // Every attribute of its own to the exchange record, and back: setting applies each one
    // present as a script setting it on the run would (field_chunk_runs.cpp). False when
    // memory ran out, the attributes set so far kept.
    void GetStyleAttributes(RyTextAttributes &r_attributes) const;
    void ViewStyleAttributes(RyTextAttributesView &r_view) const;
    // The record of the attributes the run sets itself, null without one; only the members
    // the flags name hold a value.
    const RyBlockAttributes *GetAttributes() const { return m_attributes.get(); }
    [[nodiscard]] bool SetStyleAttributes(const RyTextAttributes &attributes);
    RyBlock *GetNext() const { return static_cast<RyBlock *>(Next()); }
    RyBlock *GetPrevious() const { return static_cast<RyBlock *>(Prev()); }

    // The character at an offset into the run, a surrogate pair as one; 0 outside it.
    uint32_t GetCodepointAt(uint32_t offset) const;
    // Whether the run holds a line tabulation (U+000B) before the index, and the index just
    // past the first.
    bool FindLineSeparator(uint32_t &r_after, uint32_t before = UINT32_MAX) const;
    // The index moved one grapheme on (or one character back), and the first run with text
    // from this one on (or back) that holds it; null past the paragraph's ends.
    RyBlock *NextWithText(uint32_t &x_index);
    RyBlock *PreviousWithText(uint32_t &x_index);

    // The width of the paragraph's units [start, start + length) in the run's font, less a
    // line separator (U+000B, U+2028) and then a tab at its end, under the device transform of
    // the field's stack. 0 for a closed run; an image run whose source shows nothing measures
    // as empty.
    float MeasureRange(uint32_t start, uint32_t length) const;
    // The whole run's, kept until its range, font or text changes; a printing context measures
    // anew every time.
    float GetWidth(const RyContext *context);
    void ClearWidth() { m_width = 0; }
    // The font's, moved by the shift: the ascent less it and the descent plus it, neither below
    // 0.
    float GetAscent() const;
    float GetDescent() const;
    float GetLeading() const;
    // The x of a paragraph index of the run in its line: the origin plus the width before it,
    // or at an odd level the origin plus the width after it.
    float GetCharX(uint32_t index);
    // The index of the grapheme boundary nearest x (in the line): the boundary before the first
    // grapheme whose middle (with at_boundary, whose end) lies past x, mirrored at odd levels.
    // fine then looks unit by unit inside the grapheme; snap keeps a hit at the run's end off
    // it unless the paragraph ends there.
    uint32_t HitTest(float x, bool at_boundary, bool snap, bool fine);
    // The last break opportunity of the run within a line of the width when the run starts at
    // x, into r_index (spaces after it included, so they hang at the line's end); r_fits says
    // whether anything of the run fits before it. A first word wider than the room still
    // breaks after it, so that it stays on its line. Whether the whole run fits.
    bool FindBreak(float x, float width, uint32_t &r_index, bool &r_fits);

    // The run's own text style when it has one, else the one given.
    uint16_t GetEffectiveStyle(uint16_t inherited) const;
    // The text, selection, decorations, frame and link area of the run.
    void Draw(RyContext &context, const RyRunDrawing &drawing);
    // The text without a closing line separator or tab, with its underline and strikeout, at
    // x; grid columns are clipped to their cell.
    void DrawText(RyContext &context, const RyRunDrawing &drawing, float x, uint16_t style);
    // The field's text colour, and the one of selected text.
    void SetForegroundForDrawing(RyContext &context) const;
    void SetSelectedForegroundForDrawing(RyContext &context) const;

  private:
    // What two runs must agree on to show alike; with the transient bits left out, runs that
    // differ only in being flagged, pressed or visited still compare equal.
    static constexpr uint32_t kSameStyleFlags =
        kRyBlockForeground | kRyBlockMetadata | kRyBlockShift | kRyBlockBackground | kRyBlockLink |
        kRyBlockFlagged | kRyBlockOwnFont | kRyBlockLinkPressed | kRyBlockVisited | kRyBlockUnicode;
    static constexpr uint32_t kTransientFlags =
        kRyBlockFlagged | kRyBlockLinkPressed | kRyBlockVisited;

    // SameStyle past the flags, which agree.
    bool SameStyleAttributes(const RyBlock &other) const;
    // The flags the record holds in the version, as Save writes them.
    uint32_t StoredFlags(uint32_t version, bool unicode) const;
    RyStringRef Text(RyOwned<RyString> RyBlockAttributes::*member) const
    {
        return m_attributes != nullptr && (m_attributes.get()->*member) != nullptr
                   ? (m_attributes.get()->*member).get()
                   : kRyEmptyString;
    }
    // The attribute record, made when missing; null without memory.
    RyBlockAttributes *Attributes();
    // The record, or one of nothing for a run without.
    const RyBlockAttributes &Own() const;
    bool SetText(RyOwned<RyString> RyBlockAttributes::*member, uint32_t flag, RyStringRef text);
    bool SetColor(RyColor RyBlockAttributes::*member, uint32_t flag, const RyColor *color);
    // Without any attribute flag the run keeps no record.
    void DropEmptyAttributes();
    // The image the source names, opened for the run, when the run is open and its field
    // finds one; and closed again.
    void OpenImage();
    void CloseImage();
    // The field's font for a part split off: the field's open font, else the run's own.
    RyFont *FieldFont() const;
    RyObject *Field() const;
    // The font the run's attributes and the field's give, one reference for the caller.
    RyFont *ResolveFont(RyFont *field_font) const;
    // The text of the paragraph; empty without one.
    RyStringRef ParagraphText() const;
    // The one of the field's stack, the identity without one.
    RyGAffineTransform DeviceTransform() const;
    // The width of [start, index) when the letters either side of the index join.
    float MeasureJoinedPrefix(uint32_t index) const;
    // Fields 3 to 10 of the record: the flags as written to the font, colours and strings.
    RyIOStatus SaveAttributes(RyIOHandle *handle, uint32_t version, uint32_t flags,
                              RyObject *field) const;

    RyParagraph *m_paragraph = nullptr;
    uint32_t m_flags = kRyBlockUnicode;
    std::unique_ptr<RyBlockAttributes> m_attributes;
    uint32_t m_start = 0;
    uint32_t m_length = 0;
    float m_width = 0;
    float m_origin = 0;
    RyLineSegment *m_segment = nullptr;
    uint32_t m_visual_index = 0;
    uint16_t m_open_count = 0;
    uint8_t m_level = 0;
    RyFont *m_font = nullptr;
    RyImage *m_image = nullptr;
    RyPoint m_image_position{};
};

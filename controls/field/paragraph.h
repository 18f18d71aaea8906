// A paragraph of a field's text and its record in stack files: tag 12, or 26 when it carries
// attributes of its own, the text (the Unicode form from 7000 on, a byte block before) and its
// style runs. Before 7000 the runs also say how the block is text: native characters or,
// marked so, UTF-16 units. Runs and attributes are kept as read and written back; a new text
// drops the runs.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "controls/field/paragraph_attributes.h"
#include "controls/field/shaped_runs.h"
#include "foundation/values/owned.h"
#include "objects/io/handle.h"
#include "objects/object/dlist_node.h"
#include "platform/interface/screen_types.h"

class RyObject;
class RyBlock;
class RyImage;
class RyContext;
class RyLine;
class RyParagraph;
struct RyFont;

// What a paragraph asks of the field that shows it; the field answers from its members, and
// tests stand in for it.
class RyParagraphField
{
  public:
    virtual ~RyParagraphField() = default;
    // 0 left to right, 1 right to left, else from the first strong character.
    virtual int32_t GetParagraphTextDirection() const = 0;
    // The field's own paragraph settings, for what a paragraph does not set itself.
    virtual uint32_t GetParagraphTextAlign() const = 0;
    virtual int16_t GetParagraphFirstIndent() const = 0;
    virtual bool GetParagraphHGrid() const = 0;
    virtual bool GetParagraphVGrid() const = 0;
    virtual bool GetParagraphDontWrap() const = 0;
    // Without stops of its own the field has one at eight spaces.
    virtual const uint16_t *GetParagraphTabStops(uint16_t &r_count) const = 0;
    virtual const uint8_t *GetParagraphTabAlignments(uint16_t &r_count) const = 0;
    // Eight spaces of the field's font, rounded; 64 when it is not open.
    virtual int32_t GetParagraphEightSpaces() const = 0;
    // The width text is laid out in (at least 1) and the left margin of the field.
    virtual int32_t GetParagraphTextWidth() const = 0;
    virtual int32_t GetParagraphLeftMargin() const = 0;
    // Whether every line of the field has its text height; grid borders are drawn thinner
    // between such lines.
    virtual bool GetParagraphFixedLineHeight() const { return false; }
    // The first paragraph of the text the field shows, so that a paragraph knows whether it
    // has neighbours to share borders with; null when the field shows none.
    virtual const RyParagraph *GetParagraphListHead() const { return nullptr; }
    // The image an image run's source names (an id, else the name of an image control),
    // opened for the run and told to tell the field of its changes; null when none is found.
    // The run closes it again.
    virtual RyImage *OpenParagraphImage(RyStringRef source)
    {
        (void)source;
        return nullptr;
    }
    // Told of each layout of one of its paragraphs, so that the field can say how often
    // changes cost one.
    virtual void NoteParagraphLaidOut() const {}
};

// List styles: 0 none, 1 disc, 2 circle, 3 square, 4 decimal, 5 lower latin, 6 upper latin,
// 7 lower roman, 8 upper roman, 9 skip.
enum : uint32_t
{
    kRyListStyleNone = 0,
    kRyListStyleDisc = 1,
    kRyListStyleCircle = 2,
    kRyListStyleSquare = 3,
    kRyListStyleDecimal = 4,
    kRyListStyleLowerLatin = 5,
    kRyListStyleUpperLatin = 6,
    kRyListStyleLowerRoman = 7,
    kRyListStyleUpperRoman = 8,
    kRyListStyleSkip = 9,
};

// The paragraph attributes as the text formats pass them between paragraphs: presence bits in
// three bytes, the packed alignment, list style and depth, and the values. Tab stops,
// alignments and metadata are the paragraph's own, borrowed.
struct RyParagraphStyle
{
    // 1 textAlign, 2 listStyle, 4 firstIndent, 8 leftIndent, 0x10 rightIndent, 0x20
    // spaceAbove, 0x40 spaceBelow, 0x80 tabStops.
    uint8_t present_a = 0;
    // 1 tabAlign, 2 backgroundColor, 4 borderWidth, 8 listIndent, 0x10 hGrid, 0x20 vGrid,
    // 0x40 borderColor, 0x80 dontWrap.
    uint8_t present_b = 0;
    // 1 padding, 2 metadata, 4 listIndex.
    uint8_t present_c = 0;
    // Bits 0-1 alignment, 2-5 list style, 6-9 list depth less one.
    uint32_t packed = 0;
    // As the attributes' switches; hidden (bit 3) needs no presence bit.
    uint8_t switches = 0;
    uint8_t border_width = 0;
    uint8_t padding = 0;
    int16_t list_indent = 0;
    int16_t first_indent = 0;
    int16_t left_indent = 0;
    int16_t right_indent = 0;
    uint16_t space_above = 0;
    uint16_t space_below = 0;
    uint16_t tab_stop_count = 0;
    const uint16_t *tab_stops = nullptr;
    uint16_t tab_alignment_count = 0;
    const uint32_t *tab_alignments = nullptr;
    uint32_t background_color = 0;
    uint32_t border_color = 0;
    RyStringRef metadata = nullptr;
    uint16_t list_index = 0;
};

// The bullet of a list style: U+2022, U+25E6 or U+25AA for text that may hold Unicode, else
// the native bullet.
char16_t RyListBulletChar(uint32_t style, bool unicode);
// "3." for decimal, bijective base-26 letters or Roman numerals (up to 4000) with a full stop;
// empty for the bullet styles.
std::string RyListLabelText(uint32_t style, uint32_t number);

// An index of the selection that is not set.
constexpr uint32_t kRyParagraphUnset = 0x7FFFFFFF;
// The longest text a paragraph holds, and the longest two joined paragraphs may make.
constexpr uint32_t kRyParagraphMaximumLength = 0x7FFFFFFE;
constexpr uint32_t kRyParagraphMaximumJoin = 0x7FFFFFDE;
// The width of the caret's rectangle, until the engine has a setting for it.
constexpr uint16_t kRyCaretWidth = 1;

// How a point takes part in the selection a drag or a click makes over a field's paragraphs:
// whether it extends the selection, whether words or whole paragraphs are taken, what the
// paragraph asked before answered (-1 above it, 1 below, 0 taken), whether the paragraph is the
// field's first or last, and whether a selection the walk leaves behind is cleared.
struct RyPointSelection
{
    bool extend = false;
    bool words = false;
    bool whole = false;
    int32_t previous = 0;
    bool first = true;
    bool last = true;
    bool reset = false;
};

// How DeleteRange leaves the runs at the cut: 0 an empty unstyled run to type into, 1 nothing,
// 2 an empty run of the style the deletion started in.
enum : uint32_t
{
    kRyDeleteUnstyled = 0,
    kRyDeletePlain = 1,
    kRyDeleteKeepStyle = 2,
};

// The units DeleteByUnit removes.
enum : uint32_t
{
    kRyDeletePreviousGrapheme = 1,
    kRyDeletePreviousCharacter = 2,
    kRyDeletePreviousWord = 3,
    kRyDeleteNextGrapheme = 4,
    kRyDeleteNextWord = 5,
    kRyDeleteToLineStart = 6,
    kRyDeleteToParagraphEnd = 9,
};

// Caret moves.
enum : uint32_t
{
    kRyMoveLeftCharacter = 23,
    kRyMovePreviousGrapheme = 24,
    kRyMoveLeftWord = 25,
    kRyMovePreviousWord = 26,
    kRyMoveParagraphStart = 27,
    kRyMoveRightCharacter = 28,
    kRyMoveNextGrapheme = 29,
    kRyMoveRightWord = 30,
    kRyMoveNextWord = 31,
    kRyMoveParagraphEnd = 32,
    kRyMoveBackToText = 40,
    kRyMoveToStart = 41,
    kRyMoveForwardToEnd = 44,
    kRyMoveToEnd = 45,
};

// What a field tells a paragraph it draws: where, the fixed line ascent and descent (0 for
// lines of their own heights), the found range, the composition with its converting part
// (equal ends for none), the wrap width and the paragraph's height, the box selection
// highlights reach across, and the field's text style.
struct RyParagraphDrawing
{
    int32_t x = 0;
    int32_t y = 0;
    int32_t fixed_ascent = 0;
    int32_t fixed_descent = 0;
    uint32_t found_from = 0;
    uint32_t found_to = 0;
    uint32_t composition_from = 0;
    uint32_t composition_to = 0;
    uint32_t converting_from = 0;
    uint32_t converting_to = 0;
    int32_t wrap_width = 0;
    int32_t height = 0;
    int32_t area_x = 0;
    int32_t area_width = 0;
    uint16_t style = 0;
};

class RyParagraph : public RyDListNode
{
  public:
    explicit RyParagraph(RyObject *parent = nullptr) : m_parent(parent), m_host(HostOf(parent)) {}
    RyParagraph(const RyParagraph &) = delete;
    RyParagraph &operator=(const RyParagraph &) = delete;
    ~RyParagraph() override;

    // Never null: a paragraph without text answers the empty string.
    RyStringRef GetText() const;
    // Whether the text needs Unicode: it cannot be stored as native text.
    bool IsUnicode() const;
    // A new text, without runs; the attributes stay.
    void SetText(RyStringRef text);
    [[nodiscard]] bool SetNativeText(const char *bytes, uint32_t count);
    RyObject *GetParent() const { return m_parent; }
    void SetParent(RyObject *parent)
    {
        m_parent = parent;
        m_host = HostOf(parent);
    }
    // A paragraph of the same text, attributes and runs under the parent; null when memory
    // ran out.
    RyParagraph *Copy(RyObject *parent) const;
    RyParagraph *GetNext() const { return static_cast<RyParagraph *>(Next()); }

    // The style runs in text order, null when there are none; ranges are in code units.
    RyBlock *GetBlocks() const;
    // Takes the run and puts it last.
    void AppendBlock(RyBlock *block);
    bool HasAttributes() const { return m_attributes != nullptr; }
    const RyParagraphAttributes *GetAttributes() const { return m_attributes.get(); }
    // Takes the attributes; null drops them.
    void SetAttributes(std::unique_ptr<RyParagraphAttributes> attributes);
    // Adds the font of every run to the stack's logical font table; false when it is full or
    // memory ran out.
    [[nodiscard]] bool AddFontsToTable() const;

    // The lowest stack-file version that holds the paragraph and its runs.
    uint32_t MinimumStackFileVersion() const;
    // Touching runs the record cannot tell apart are written as one; the paragraph keeps its
    // own runs.
    RyIOStatus Save(RyIOHandle *handle, uint32_t version) const;
    // Past the tag byte; attributes tells a tag-26 record. Touching runs that show alike are
    // joined, as an edit joins them.
    RyIOStatus Load(RyIOHandle *handle, uint32_t version, bool attributes);

    // Editing. Runs are made on first need: one plain run over the text. Text the paragraph
    // edits becomes its own mutable copy; an edit without memory changes nothing and answers
    // false.
    uint32_t GetLength() const;
    // One run of no style over the text, opened when the paragraph is.
    bool ResetBlocks();
    // The runs, made when missing; null only without memory.
    RyBlock *EnsureBlocks();
    // The run of an index: the one it lies in, at a run's end the next one unless that would
    // wrap or prefer_end and the caret's affinity say the earlier; for_insertion the one that
    // text typed at the index grows, never an image run (a plain run is made beside one).
    RyBlock *FindBlockAt(uint32_t index, bool for_insertion, bool prefer_end);
    // FindBlockAt(index, false, false) for the chunk walks: from the run a walk last found or
    // noted, when no ring has changed since and it starts before the index, so that walks over
    // successive ranges of a long paragraph do not each start from its first run.
    RyBlock *FindChunkBlockAt(uint32_t index);
    void NoteChunkBlock(RyBlock *block);
    // MergeEqualBlocks over the runs from the one before the index's run to the one after the
    // run holding the end.
    void MergeEqualBlocksAround(uint32_t index, uint32_t end);
    // Joins neighbours that show alike, transient flags counted.
    void MergeEqualBlocks();
    // Merges each run with the next of the same style, from the block up to the first run
    // starting past the end.
    void MergeEqualBlocksFrom(RyBlock *block, uint32_t end);
    // Deletes the empty runs from the run (null: the first) on, unless there is only one.
    bool RemoveEmptyBlocks(RyBlock *from);
    // Appends the text in a run of its own at the end, which it answers; null without memory.
    RyBlock *AppendText(RyStringRef text);
    // Inserts the range of the text, which holds no paragraph break, at the caret, in the run
    // typing there grows; the caret moves past it.
    bool InsertTextAtCaret(RyStringRef text, RyRange range);
    // Inserts text that may hold paragraph breaks, splitting at each; whether it made new
    // paragraphs.
    bool InsertText(RyStringRef text);
    // Removes [from, to), to at most the length; the caret and selection follow.
    bool DeleteRange(uint32_t from, uint32_t to, uint32_t mode);
    // Replaces the ranges of the length at the starts (ascending, apart, inside the text) by
    // the replacement, which holds no paragraph break, each taking the run its range starts
    // in; the caret and selection follow. False without memory, nothing changed.
    bool ReplaceRanges(const uint32_t *starts, uint32_t count, uint32_t length,
                       RyStringRef replacement);
    bool DeleteSelection();
    // Removes a unit next to the caret, into r_removed (the caller's to delete) when it was
    // asked for; -1 and 1 at the paragraph's start and end, where the field joins instead.
    int32_t DeleteByUnit(uint32_t unit, RyParagraph **r_removed);
    // Cuts the paragraph at the index (dropping a line feed there) and links the rest after it
    // as a new paragraph, which it answers; null, nothing changed, without memory.
    RyParagraph *SplitAt(uint32_t index);
    RyParagraph *SplitAtCaret() { return SplitAt(m_caret); }
    // Takes the next paragraph's text and runs and deletes it; the caller makes sure the next is
    // not the head of its list. Refused, both unchanged, when the text would pass the longest
    // join or memory runs out.
    bool JoinNext(bool keep_attributes);
    // A free-standing paragraph of [from, to) with its runs and attributes.
    RyParagraph *CopyRange(uint32_t from, uint32_t to) const;
    // One level per stretch of the bidirectional algorithm's levels, the runs split at each
    // change.
    bool ComputeLevels();

    // Paragraph attributes. A setter given no value unsets; a value makes the record when
    // missing, and without memory for it the setter records the error and changes nothing.
    void ClearAttributes()
    {
        m_attributes.reset();
        m_needs_layout = true;
    }
    bool CopyAttributes(const RyParagraph &other);
    void DropEmptyAttributes();
    [[nodiscard]] bool SetTextAlign(std::optional<uint32_t> align);
    [[nodiscard]] bool SetListStyle(std::optional<uint32_t> style);
    // 1 to 16; anything else fails and changes nothing; a paragraph without list style
    // becomes a disc list.
    [[nodiscard]] bool SetListDepth(std::optional<uint32_t> depth);
    [[nodiscard]] bool SetListIndent(std::optional<int16_t> indent);
    [[nodiscard]] bool SetFirstIndent(std::optional<int16_t> indent);
    [[nodiscard]] bool SetLeftIndent(std::optional<int16_t> indent);
    [[nodiscard]] bool SetRightIndent(std::optional<int16_t> indent);
    [[nodiscard]] bool SetSpaceAbove(std::optional<uint16_t> space);
    [[nodiscard]] bool SetSpaceBelow(std::optional<uint16_t> space);
    // Positions: a value below the one before is a distance from it. A value past 65535 fails.
    [[nodiscard]] bool SetTabStops(const uint32_t *values, uint16_t count);
    // Distances, each from the position before.
    [[nodiscard]] bool SetTabWidths(const uint32_t *values, uint16_t count);
    [[nodiscard]] bool SetBorderWidth(std::optional<uint8_t> width);
    [[nodiscard]] bool SetPadding(std::optional<uint8_t> padding);
    [[nodiscard]] bool SetHGrid(std::optional<bool> on);
    [[nodiscard]] bool SetVGrid(std::optional<bool> on);
    [[nodiscard]] bool SetDontWrap(std::optional<bool> on);
    [[nodiscard]] bool SetHidden(bool hidden);
    // Stored as 1 to 65535.
    [[nodiscard]] bool SetListIndex(std::optional<uint32_t> index);
    // As given, for importers and splits; 0 unsets.
    [[nodiscard]] bool SetListIndexRaw(uint16_t index);
    // The alignments of the cells (kRyTabAlign...), copied; none unsets.
    [[nodiscard]] bool SetTabAlignments(const uint8_t *alignments, uint16_t count);
    // Stored as a unique string, the empty one included; null unsets. The importers' form
    // unsets on empty.
    [[nodiscard]] bool SetMetadata(RyStringRef metadata);
    [[nodiscard]] bool SetMetadataUnlessEmpty(RyStringRef metadata);
    // Never null: empty when unset.
    RyStringRef GetMetadata() const;
    // The attributes of a styled-text array's paragraph style: each key present whose value
    // converts, through its setter; nothing refused is reported or cleared.
    void SetAttributesFromArray(RyArrayRef array);

    // The effective values: the paragraph's own, else the field's or the defaults.
    uint32_t GetTextAlign() const;
    uint32_t GetListStyle() const;
    // 0-based.
    uint32_t GetListDepth() const;
    int32_t GetListIndent() const;
    int32_t GetListFirstIndent() const;
    int32_t GetFirstIndent() const;
    int32_t GetLeftIndent() const;
    int32_t GetRightIndent() const;
    uint32_t GetSpaceAbove() const;
    uint32_t GetSpaceBelow() const;
    uint32_t GetBorderWidth() const;
    uint32_t GetPadding() const;
    bool HasListIndex() const;
    uint32_t GetListIndex() const;
    const uint16_t *GetTabStops(uint16_t &r_count) const;
    // The alignment of the cell after tab index (the last one for the cells past them): the
    // paragraph's own or the field's; none when neither has any.
    std::optional<uint8_t> GetTabAlignment(uint32_t index) const;
    // Whether the paragraph reads right to left: its field's text direction is.
    bool IsRightToLeft() const;
    bool GetHGrid() const;
    bool GetVGrid() const;
    bool GetDontWrap() const;
    bool IsHidden() const;
    // Box metrics in pixels. The horizontal padding: the paragraph's own, else under the
    // field's vGrid (when the paragraph sets none) its left margin less 3.
    int32_t GetLayoutPadding() const;
    // The room between the text area's edges and the lines.
    int32_t GetLeftOffset() const;
    int32_t GetRightOffset() const;
    // The width the first line and the others have, each at least 1.
    void GetLineWidths(int32_t &r_others, int32_t &r_first) const;
    // The width of a grid row whose last two stops are equal: that stop less 1; else 0.
    int32_t GetGridRowWidth() const;
    // The head of the ring of its lines' segments, which the paragraph frees.
    RyDListNode *&SegmentRing() { return m_segments; }
    void DeleteSegments();
    // Whether the paragraph and its hGrid neighbour draw one border line between them.
    bool SharesTopBorder() const;
    bool SharesBottomBorder() const;
    uint8_t GetTopBorderWidth() const;
    uint8_t GetBottomBorderWidth() const;
    // The room above and below the lines: space, padding and border.
    int32_t GetTopSpace() const;
    int32_t GetBottomSpace() const;
    // The x of the line in the content box of the available width: indents and alignment.
    int32_t GetLineOffset(int32_t available, const RyLine *line) const;
    // The border and content rectangles at x, y of the paragraph of the height in the
    // available width (or the minimum, when larger); answers the height that is not lines.
    int32_t GetBoxes(int32_t x, int32_t y, int32_t available, int32_t minimum, int32_t height,
                     RyRectangle &r_border, RyRectangle &r_content);
    void GetContentSpan(int32_t &r_x, int32_t &r_width);
    // Where the line starts from the field's text area.
    int32_t GetLineX(const RyLine *line);
    // Where an unwrapped paragraph starts as its alignment places it, and its width.
    void GetUnwrappedAlignmentOffset(int32_t &r_offset, int32_t &r_width);
    // A grid row with a width of its own takes it.
    void ApplyGridRowWidth(RyRectangle &x_content, RyRectangle &x_border);

    // Layout. An edit, a font or an attribute change makes the paragraph need layout; the
    // next query that needs lines lays it out. Answers, with count_lines, whether the number
    // of lines changed.
    bool LayoutIfNeeded(bool force, bool count_lines);
    // In lines of the widths the attributes give, or in one line.
    void LayoutWrapped();
    void LayoutUnwrapped();
    // The runs shaped once for the layout under way, kept between layouts while the paragraph
    // is open; null outside layout.
    RyShapedRuns *GetShapedRuns() const { return m_shaped_runs; }
    // Frees the lines and their segments; the paragraph needs layout again.
    void ClearLines();
    // The first line, null before layout; a hidden paragraph shows none.
    RyLine *GetLines() const;
    uint32_t GetLineCount() const;
    // The fixed height when not 0, else the line's own rounded up.
    static int32_t GetLineHeight(const RyLine &line, int32_t fixed);
    // Top space, lines and bottom space; 0 when hidden.
    int32_t GetHeight(int32_t fixed);
    // The widest line with its indent, and the offsets either side.
    int16_t GetWidth();
    void GetLineMetrics(int32_t &r_width, int32_t &r_ascent, int32_t &r_descent);
    // The line whose range holds the index, else the last.
    RyLine *LineAtIndex(uint32_t index);
    // The first line that starts at or after the index and ends past it; both 0 without one.
    void GetLineRangeAt(uint32_t &x_index, uint32_t &r_end);
    int32_t GetLineHeightAt(uint32_t index, int32_t fixed);
    // The bottom of the line that holds the index, from the paragraph's top.
    int32_t GetYOfLine(uint32_t index, int32_t fixed);
    // 0, y made relative to it, when a line holds y; 1, y less the paragraph, below the last.
    int32_t LineAtY(int32_t &x_y, int32_t fixed, RyLine *&r_line);
    // The same, adding the length of every line passed to the index.
    int32_t LineAtYWithIndex(int32_t &x_y, int32_t fixed, RyLine *&r_line, uint32_t &x_index);
    // Flags the lines that meet [from, to] for redraw.
    void RedrawRange(uint32_t from, uint32_t to);
    // The area of the flagged lines, from the paragraph's top-left; empty without one.
    RyRectangle GetRedrawRect(int32_t fixed);

    // Point and caret queries, x from the field's text area and y from the paragraph's top.
    // The x of the index (UINT32_MAX the caret) in its line and the top of that line.
    void GetCaretX(uint32_t index, int32_t fixed, int32_t &r_x, int32_t &r_y);
    // The smallest left and largest right x (from the field's text area) of [from, to) over
    // the lines it lies on; an empty range measures where it lies. False without lines.
    bool GetRangeXExtent(uint32_t from, uint32_t to, int32_t &r_left, int32_t &r_right);
    // The caret piece: 0 the whole caret, 1 its upper half and 2 its lower half at the index's
    // other side, for the two carets of a direction boundary.
    RyRectangle GetCaretRect(uint32_t index, int32_t fixed, bool with_spacing, uint32_t part);
    // The character (or with words the word, or the whole link) at the point.
    void GetCharAtPoint(int32_t x, int32_t y, int32_t fixed, uint32_t &r_start, uint32_t &r_end,
                        bool words, bool at_boundary);
    // The paragraph's part of a selection made from a point, as the field walks its
    // paragraphs: -1 when the point lies above it, 1 below, 0 when it took the point.
    int32_t SetSelectionFromPoint(int32_t x, int32_t y, int32_t fixed, const RyPointSelection &how);
    // The runs either side of the index that link to the same text, as one range.
    uint32_t LinkRangeStart(uint32_t index);
    uint32_t LinkRangeEnd(uint32_t index);
    uint8_t GetSelectionFlags() const { return m_selection_flags & kSelectedEither; }

    // Drawing, in the field's colours: background, selection, list label, lines, the found
    // box, the composition underline, borders and grid lines; only lines that reach into the
    // context's clip.
    void Draw(RyContext &context, const RyParagraphDrawing &drawing);
    void DrawSelectionRect(RyContext &context, RyLine *line, int32_t x, int32_t top, int32_t height,
                           int32_t area_x, int32_t area_width);
    void DrawCompositionUnderline(RyContext &context, RyLine *line, int32_t x, int32_t top,
                                  int32_t height, const RyParagraphDrawing &drawing);
    void DrawFoundBox(RyContext &context, RyLine *line, int32_t x, int32_t top, int32_t height,
                      uint32_t from, uint32_t to);
    // The paragraph's own colours, 0xFFRRGGBB; none when unset.
    std::optional<uint32_t> GetBackgroundColor() const;
    std::optional<uint32_t> GetBorderColor() const;
    [[nodiscard]] bool SetBackgroundColor(std::optional<uint32_t> color);
    [[nodiscard]] bool SetBorderColor(std::optional<uint32_t> color);

    // The attributes to the exchange record and back; setting replaces every attribute, and
    // without memory records the error and leaves the paragraph without any.
    void GetParagraphStyle(RyParagraphStyle &r_style) const;
    [[nodiscard]] bool SetParagraphStyle(const RyParagraphStyle &style);
    // The number of a list paragraph, counting back over the ones before it until stop.
    uint32_t GetListNumber(const RyParagraph *stop) const;
    std::string GetListLabel(const RyParagraph *stop) const;

    // While a field shows it, the paragraph is open: so are its runs, in the field's font.
    void Open(RyFont *field_font);
    void Close();
    bool IsOpen() const { return m_open_count != 0; }
    bool RecomputeFonts(RyFont *field_font);

    uint32_t GetCaret() const { return m_caret; }
    void SetCaret(uint32_t caret) { m_caret = caret > GetLength() ? GetLength() : caret; }
    uint8_t GetAffinity() const { return m_affinity; }
    uint8_t GetLastMoveDirection() const { return m_last_direction; }
    // The selection: the whole paragraph when both flags are set, the range when it is one or
    // a flag is set, else the caret.
    void GetSelection(uint32_t &r_start, uint32_t &r_end) const;
    void SetSelection(uint32_t start, uint32_t end, bool before, bool after);
    void SetWholeSelected(bool whole);
    bool HasSelection() const;
    bool IsSelectedBeyond() const { return (m_selection_flags & kSelectedEither) != 0; }
    // A list's hilited line: selected from its start through its break, without markers.
    bool IsHilited() const
    {
        return (m_selection_flags & kSelectedEither) == kSelectedEither && m_start == m_end;
    }
    uint32_t GetAnchor() const { return m_anchor; }
    void SwapAnchor() { m_anchor = m_anchor == m_start ? m_end : m_start; }
    // A move of the caret; the move to continue with in the neighbouring paragraph, or 0.
    uint32_t MoveCaret(uint32_t move);
    // Lines are stale after an edit and after any change to the runs they name.
    bool NeedsLayout() const { return m_needs_layout || m_blocks_changed; }
    // A change of the runs' attributes, and one that also cut or joined runs.
    void NoteNeedsLayout() { m_needs_layout = true; }
    void NoteRunsChanged() { m_blocks_changed = m_needs_layout = true; }

    uint32_t NextGraphemeBoundary(uint32_t index) const;
    uint32_t PreviousGraphemeBoundary(uint32_t index) const;
    uint32_t NextWordBoundary(uint32_t index) const;
    uint32_t PreviousWordBoundary(uint32_t index) const;
    uint32_t NextCodepointIndex(uint32_t index) const;
    uint32_t PreviousCodepointIndex(uint32_t index) const;
    uint32_t GetCodepointAt(uint32_t index) const;

  private:
    enum : uint8_t
    {
        kSelectedBefore = 1,
        kSelectedAfter = 2,
        kSelectedEither = 3,
    };
    void DeleteBlocks();
    // The text as a mutable string of the paragraph's own; false without memory.
    bool MakeTextMutable();
    // A plain run for text typed beside an image run, before or after it.
    RyBlock *NewRunBeside(RyBlock *image, uint32_t index, bool before);
    // The runs from the run to the last, each moved by the delta.
    void MoveBlocksFrom(RyBlock *from, int32_t delta);
    bool IsLastBlock(const RyBlock *block) const;
    bool IsWhiteSpaceAt(uint32_t index) const;
    // What the parent answers as a field, found once per parent: layout and drawing ask it
    // for every line.
    const RyParagraphField *Host() const { return m_host; }
    static const RyParagraphField *HostOf(const RyObject *parent);
    // Whether the paragraph begins or ends the text its field shows; alone, it does both.
    bool IsFirstOfField() const;
    bool IsLastOfField() const;
    // Lines that answer for the text: laid out again when an edit made them stale.
    RyLine *CurrentLines();
    void DeleteLines();
    // Forgets the selection, redrawing what it covered.
    void DropSelection();
    // The selection from a point inside the paragraph, at the line's hit.
    void SelectFromInside(uint32_t caret, const RyPointSelection &how);
    void DrawListLabel(RyContext &context, int32_t x, int32_t baseline);
    void DrawBorders(RyContext &context, const RyParagraphDrawing &drawing,
                     const RyRectangle &border, const RyRectangle &content);
    void DrawGridLines(RyContext &context, const RyParagraphDrawing &drawing,
                       const RyRectangle &content);
    // The record, made when missing; null, with the error recorded, without memory.
    RyParagraphAttributes *OwnAttributes();
    bool Has(uint32_t flag) const
    {
        return m_attributes != nullptr && (m_attributes->flags & flag) != 0;
    }
    uint32_t Packed(uint32_t shift, uint32_t mask) const
    {
        return m_attributes != nullptr ? (m_attributes->flags >> shift) & mask : 0;
    }
    bool SetSwitch(uint32_t flag, uint8_t bit, std::optional<bool> on);
    bool StoreTabStops(std::unique_ptr<uint16_t[]> stops, uint16_t count);
    // The runs the older form writes: the paragraph's own with every gap and overlap mended,
    // so that they cover the text once, as its reader rebuilds it from them.
    RyDListNode *TiledBlocks(uint32_t length, bool unicode) const;
    // Whether the two runs of the paragraph write the same record in the version.
    bool SameRecords(const RyBlock &block, const RyBlock &next, uint32_t version) const;
    // Joins the neighbours in the ring that touch and write the same record in the version.
    void MergeEqualBlocksOf(RyDListNode *&x_ring, uint32_t version) const;
    // The runs a record of the version holds: the paragraph's own, or a copy of them
    // (r_copied, the caller's to delete) with the neighbours it cannot tell apart joined;
    // null without memory.
    RyDListNode *RecordBlocks(uint32_t version, bool &r_copied) const;

    RyOwned<RyString> m_text;
    RyObject *m_parent;
    const RyParagraphField *m_host;
    std::unique_ptr<RyParagraphAttributes> m_attributes;
    RyDListNode *m_blocks = nullptr;
    // The run a chunk walk last found, good while the ring generation and the head are these.
    RyBlock *m_chunk_block = nullptr;
    RyDListNode *m_chunk_head = nullptr;
    uint64_t m_chunk_generation = 0;
    // The head of the segment ring its lines share, freed with them.
    RyDListNode *m_segments = nullptr;
    // The head of the ring of its lines, null until laid out.
    RyDListNode *m_lines = nullptr;
    uint32_t m_caret = 0;
    uint32_t m_start = kRyParagraphUnset;
    uint32_t m_end = kRyParagraphUnset;
    uint32_t m_anchor = kRyParagraphUnset;
    uint8_t m_last_direction = 0;
    // 1 when a caret between two runs belongs to the earlier.
    uint8_t m_affinity = 1;
    uint16_t m_open_count = 0;
    uint8_t m_selection_flags = 0;
    bool m_blocks_changed = false;
    bool m_needs_layout = true;
    // Held while open, for the runs made meanwhile.
    RyFont *m_open_font = nullptr;
    RyShapedRuns *m_shaped_runs = nullptr;
    std::unique_ptr<RyShapedRuns> m_kept_runs;
};

// Hands the paragraph's operations to the per-card data of fields.
void RyParagraphRegisterOperations();

// The field control: text as paragraphs, one list per card or one shared by all cards, with
// margins, a first indent, tab stops and the built-in scrollbars. This holds what scripts and
// stack files need of it so far: the text of a part and ranges of it replaced or sorted, the
// found and selected ranges, searching, and the record with its extension section. While open
// it lays out the shown card's paragraphs at its wrap width, draws them scrolled by its two
// offsets inside its border, and answers the character under the mouse.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "controls/field/paragraph.h"
#include "foundation/values/owned.h"
#include "stack/control/field_control.h"

struct RyCardData;
class RyParagraph;
class RyScrollbarControl;

// Field flag bits of the object flags word.
enum : uint32_t
{
    kRyFieldFlagVGrid = 0x1,
    kRyFieldFlagHGrid = 0x2,
    kRyFieldFlagAutoTab = 0x4000,
    kRyFieldFlagDontSearch = 0x8000,
    kRyFieldFlagDontWrap = 0x10000,
    kRyFieldFlagFixedLineHeight = 0x20000,
    kRyFieldFlagLockText = 0x40000,
    kRyFieldFlagShowLines = 0x80000,
    kRyFieldFlagSharedText = 0x100000,
    kRyFieldFlagListBehavior = 0x200000,
    kRyFieldFlagHScrollbar = 0x400000,
    kRyFieldFlagVScrollbar = 0x800000,
    kRyFieldFlagMultipleHilites = 0x1000000,
    kRyFieldFlagNonContiguousHilites = 0x2000000,
    kRyFieldFlagTabStops = 0x4000000,
    kRyFieldFlagAutoHiliteOff = 0x10000000,
    kRyFieldFlagToggleHilites = 0x20000000,
    kRyFieldFlagThreeDHilite = 0x40000000,
    kRyFieldFlagAutoArm = 0x80000000,
};

// Field run-time state: text is being read into paragraphs, and the text was edited since the
// field took the focus.
constexpr uint32_t kRyFieldStateImporting = 0x2;
constexpr uint32_t kRyFieldStateTextChanged = 0x20000;

// How a replacement of many occurrences at once ended.
enum class RyFieldReplaceResult
{
    kDone,
    // Memory ran out part of the way: the paragraphs before keep their replacements.
    kNoMemory,
    // An occurrence crosses a paragraph's end: nothing was changed.
    kAcrossParagraphs,
};

// Puts the offsets of the occurrences in the paragraph's own text (ascending, apart, each
// inside it) into r_starts; false when no paragraph after it holds any.
using RyFieldOccurrenceFinder =
    std::function<bool(const RyParagraph &paragraph, std::vector<uint32_t> &r_starts)>;

class RyField : public RyFieldControl, public RyParagraphField
{
  public:
    // An opaque, bordered field that takes the focus, with fixed-height lines and margins of 8.
    RyField();
    ~RyField() override;

    uint32_t GetTextLength(uint32_t part_id) override;
    // The whole text of the part with a line feed between paragraphs.
    [[nodiscard]] bool ExportText(uint32_t part_id, RyStringRef &r_text) override;
    // The plain forms of [start, end) of the part (field_plain_text.cpp): the text, the text
    // with list labels, and with labels and the soft line ends the layout shows; false when
    // memory ran out.
    [[nodiscard]] bool ExportPlainText(uint32_t part_id, uint32_t start, uint32_t end,
                                       RyStringRef &r_text);
    [[nodiscard]] bool ExportPlainTextWithLabels(uint32_t part_id, uint32_t start, uint32_t end,
                                                 RyStringRef &r_text);
    [[nodiscard]] bool ExportFormattedText(uint32_t part_id, uint32_t start, uint32_t end,
                                           RyStringRef &r_text);
    // A paragraph list of the field's own from text cut at line feeds, carriage returns kept;
    // null without memory.
    RyDListNode *ImportPlainText(RyStringRef text);
    // Makes the list (a ring of the field's paragraphs, which it takes) the whole text of the
    // part; false without memory, the list freed and the text kept.
    [[nodiscard]] bool SetParagraphs(uint32_t part_id, RyDListNode *paragraphs);
    // How the part's paragraphs store their text: 0 all native, 1 all Unicode, 2 some of
    // each; a part without text is native.
    uint32_t GetTextEncoding(uint32_t part_id);
    // The paragraphs of the part's text, or null when it has none yet.
    RyParagraph *GetCardParagraphs(uint32_t part_id) { return Paragraphs(part_id); }
    // Makes copies of the list (a ring of the field's paragraphs, which it frees) take the
    // place of [start, end) of the part's text, the list's first and last paragraphs joining
    // the text either side; the whole text is replaced by the list itself. False without
    // memory, the text kept.
    [[nodiscard]] bool ReplaceRangeWithParagraphs(uint32_t part_id, uint32_t start, uint32_t end,
                                                  RyDListNode *paragraphs);
    // While text is read into paragraphs, keys and mouse moves are not taken.
    bool IsImporting() const { return HasState(kRyFieldStateImporting); }
    void SetImporting(bool importing) { ChangeState(importing, kRyFieldStateImporting); }
    // Replaces the occurrences of the length at the starts (ascending, apart) of the part's
    // text with the replacement, which holds no paragraph break, in one pass
    // (field_replace.cpp): each takes the style of the run it starts in, the field is laid out
    // once, and without keep_undo the undo list is emptied first. An occurrence that does not
    // lie inside one paragraph changes nothing and is answered so.
    RyFieldReplaceResult ReplaceOccurrences(uint32_t part_id, const uint32_t *starts,
                                            uint32_t count, uint32_t length,
                                            RyStringRef replacement, bool keep_undo);
    // The same for occurrences the finder gives paragraph by paragraph, from the first, each
    // paragraph's replaced before the next is searched.
    RyFieldReplaceResult ReplaceInEachParagraph(uint32_t part_id, uint32_t length,
                                                RyStringRef replacement, bool keep_undo,
                                                const RyFieldOccurrenceFinder &find);
    // Editing (field_edit.cpp). The range's paragraphs change in place: styles outside it stay,
    // and 0 when memory ran out leaves the text as it was. Without keep_undo the undo list is
    // emptied first.
    uint32_t ReplaceRange(uint32_t part_id, int32_t from, int32_t to, RyStringRef text,
                          bool keep_undo, uint32_t mode) override;
    bool Find(uint32_t part_id, uint32_t mode, RyStringRef text, bool first) override;
    bool Matches(uint32_t part_id, uint32_t mode, RyStringRef text) override;
    void ClearFound() override;
    // The laid-out height of the shown text with its top and bottom margins, less the 8 pixels
    // of the text's inset; a text that is not shown counts its paragraphs at the text height.
    uint32_t GetFormattedHeight(uint32_t part_id) override;
    // The shown text in pages of the content height (field_pages.cpp), none when closed: the
    // height used on each page and the code units it holds, [start, end) with a unit for each
    // paragraph break.
    struct Page
    {
        int64_t height;
        uint64_t start;
        uint64_t end;
    };
    std::vector<Page> GetPages();
    // The widest paragraph with the side margins, less the 4 pixels of the inset; 0 closed.
    uint32_t GetFormattedWidth();
    // Offsets into the part's text in characters (grapheme clusters) and in code units, a
    // paragraph break one of each (field_character_offsets.cpp); an offset past the end is
    // the end. The count of characters in [first, last), and each range into the other
    // unit; false when memory ran out.
    uint32_t CountCharactersInRange(uint32_t part_id, uint32_t first, uint32_t last);
    [[nodiscard]] bool UnitRangeToCharacterRange(uint32_t part_id, RyRange range, RyRange &r_range);
    [[nodiscard]] bool CharacterRangeToUnitRange(uint32_t part_id, RyRange range, RyRange &r_range);
    // Takes the owner's font or recomputes its own like any object; a change redraws the text,
    // which is measured in it. Answers whether the font changed, or force.
    bool ResolveFontOrAdopt(RyFont *font, bool force) override;
    // Replaces the whole text of the part, a paragraph per line, or with soft breaks a
    // paragraph per blank-line-separated block, single line feeds becoming spaces; false when
    // memory ran out (the text is kept).
    [[nodiscard]] bool SetText(uint32_t part_id, RyStringRef text,
                               bool soft_breaks = false) override;
    // Copies of the paragraphs put in at the caret, which ends after them; false without
    // memory. Paste replaces the selection with them, one record undoing both; a move (a drop
    // inside the field) takes the selection out and puts them in at the destination, counted
    // in the text as it was. A locked field or a stack that cannot change refuses both; the
    // move always frees the paragraphs, the paste when asked.
    bool InsertParagraphs(const RyDListNode *paragraphs);
    bool PasteParagraphs(RyDListNode *paragraphs, bool free_them) override;
    bool MoveParagraphs(RyDListNode *paragraphs, uint32_t destination);
    // Copies of the paragraphs' parts in [from, to), null when memory ran out.
    RyDListNode *CopyRangeParagraphs(uint32_t part_id, uint32_t from, uint32_t to);
    // Undoing a text record of the field: deleted text comes back selected, put-back text
    // goes again, typed text comes out and what it replaced goes back (a second undo types it
    // again). Other records are the control's.
    void Undo(RyUndoRecord &x_record) override;

    // The found range: its text, "char S to E of field N", "line L of field N", the location
    // of its start (empty without a layout), and its range, widened to whole lines when asked.
    // The texts are empty when nothing is found.
    void GetFoundText(RyStringRef &r_text) override;
    void GetFoundChunk(RyExecContext &context, RyStringRef &r_text) override;
    void GetFoundLine(RyExecContext &context, RyStringRef &r_text) override;
    void GetFoundLoc(RyStringRef &r_text) override;
    bool GetFoundRange(bool whole_lines, uint32_t &r_start, uint32_t &r_end) override;
    uint32_t GetFoundPart() const { return m_found_part; }

    // The selected range, in the same forms; SelectRange makes the field the selected one.
    void SelectRange(uint32_t part_id, uint32_t start, uint32_t end);
    void ClearSelection() override;
    void GetSelectedText(RyStringRef &r_text) override;
    void GetSelectedChunk(RyExecContext &context, RyStringRef &r_text) override;
    void GetSelectedLine(RyExecContext &context, RyStringRef &r_text) override;
    void GetSelectedLoc(RyStringRef &r_text) override;
    // In a list, the first run of hilited lines.
    bool GetSelectionRange(bool whole_lines, uint32_t &r_start, uint32_t &r_end) override;
    // Sorting (field_sort.cpp): the paragraphs relinked in the order, the undo list emptied.
    bool ReorderParagraphs(uint32_t part_id, uint32_t from, const uint32_t *order,
                           uint32_t count) override;
    [[nodiscard]] bool CopyLineTexts(uint32_t part_id, uint32_t from, uint32_t to,
                                     RyStringRef *&r_texts, uint32_t &r_count) override;
    // A list's hilited lines by number from 1; other fields have none.
    void SetHilitedLines(const uint32_t *numbers, uint32_t count);
    std::vector<uint32_t> GetHilitedLines();
    // The list of a button's menu (field_menu_list.cpp): a locked list of the text, one line an
    // item, with fixed lines of the height and a vertical scrollbar when asked.
    void InitAsMenuList(RyStringRef text, uint16_t text_height, bool with_scrollbar);
    // The line under the point of the card, or without one the first hilited line: its text
    // and its number from 1; false where there is none.
    bool GetMenuListLine(const RyPoint *point, RyStringRef &r_text, uint16_t &r_line);
    // Hilites the one line, scrolled into view.
    void HiliteMenuListLine(uint32_t line);
    // The entry field of a combo box: under the button's owner, id and name, one line of the
    // text that takes the keys.
    void InitAsComboEntry(RyControl &button, RyStringRef text);
    // Removes the selected characters, leaving one deletion record on the undo list; false
    // when there are none or memory ran out.
    bool DeleteSelectedText();
    // The selected paragraphs pickled in a styled-text holder; false without a selection.
    [[nodiscard]] bool PickleSelection(RyDataRef &r_styled);
    bool CopyRangeToClipboard(uint32_t part_id, uint32_t start, uint32_t end, bool cut) override;
    // The character under the mouse's last position: empty where no character lies; false
    // when memory ran out.
    bool LocateMouseChar(bool at_click, RyStringRef &r_text);
    // Points of the card in the shown text (field_point.cpp). The range at the point: its
    // whole paragraph (with its break when asked, but for a list's and the last), or the
    // word there (a link whole, in a list the line) or the character; must_hit finds nothing
    // below the text or past a line's end. False when the range is empty.
    bool LocateCharAtPoint(RyPoint point, bool whole_paragraph, bool word, bool must_hit,
                           bool include_break, uint32_t &r_start, uint32_t &r_end);
    bool LocateRangeAt(LocatedPiece piece, RyPoint point, uint32_t &r_start,
                       uint32_t &r_end) override;
    void LocateTextAt(RyExecContext &context, LocatedPiece piece, RyPoint point,
                      RyStringRef &r_text) override;
    void LocateClickedText(RyExecContext &context, LocatedPiece piece,
                           RyStringRef &r_text) override;
    // Scrolls the middle of the found text to the middle of the text area when it lies above
    // or below it.
    void ShowFound() override;
    // Where the text's first line starts, in card coordinates, as the field draws it.
    int64_t GetTextOriginX() const;
    int64_t GetTextOriginY() const;

    // Layout (field_layout.cpp). Opening lays out the shown text; closing closes it again.
    uint32_t Open() override;
    uint32_t Close() override;
    // Lays out every shown paragraph (all lines again with reflow) and takes the text's
    // width, height, largest ascent and descent, and the fixed line height.
    void Relayout(bool reflow);
    // A change left some shown paragraph to be laid out at its next use, which may change the
    // text's measures. Settling lays out what still waits and, where the measures changed,
    // makes the scroll limits, the offsets and the bars follow and redraws the field, as an
    // edit of the text would have; without notify a scroll it clamps sends no message (a draw
    // runs no script).
    void NoteLayoutDeferred() { m_layout_deferred = true; }
    void SettleDeferredLayout(bool notify);
    // A width change lays the text out again with reflow; a move lays out nothing. While the
    // pointer resizes the field, its next draw lays it out again.
    void SetRect(const RyRectangle &rect) override;
    // The rectangle inside the border, less the scrollbars.
    RyRectangle GetTextArea() const;
    // The widths and heights lines are laid out in: 0 outside 1..65534.
    int32_t GetContentWidth() const;
    int32_t GetContentHeight() const;
    int32_t GetTextHeight() const { return m_text_height; }
    uint16_t GetTextWidth() const { return m_text_width; }
    uint16_t GetFixedLineHeight() const { return m_line_height; }
    uint32_t GetLayoutCount() const { return m_layout_count; }
    // Edits that laid out only the paragraphs they made.
    uint32_t GetPartialLayoutCount() const { return m_layout_replaced_count; }
    // How many edits redrew only their paragraph rather than the whole field.
    uint32_t GetParagraphRedrawCount() const { return m_paragraph_redraw_count; }
    // How many times one of its paragraphs was laid out, by whatever asked.
    uint32_t GetParagraphLayoutCount() const { return m_paragraph_layout_count; }
    int32_t GetHScroll() const { return m_h_scroll; }
    int32_t GetVScroll() const { return m_v_scroll; }
    // Scrolls by the delta within the limits; answers normal when nothing moved, else the
    // status of the "scrollbarDrag" it sends with the new offset.
    RyExecStatus ScrollHorizontallyBy(int32_t delta, bool redraw);
    RyExecStatus ScrollVerticallyBy(int32_t delta, bool redraw);
    // The scroll properties: clamped, and the scrollbars' thumbs follow; a closed field stays.
    RyExecStatus SetHScroll(int32_t offset);
    RyExecStatus SetVScroll(int32_t offset);
    // After a drag on a bar, its thumb becomes the offset.
    void ReadScrollbars() override;
    // The bars' thumbs, sizes, line steps and ends from the scroll state; move_only sets the
    // thumbs alone.
    void UpdateScrollbars(bool move_only);

    int16_t GetFirstIndent() const { return m_first_indent; }
    void SetFirstIndent(int16_t indent) { m_first_indent = indent; }
    // The tab stops in pixels, increasing; false when memory ran out.
    [[nodiscard]] bool SetTabStops(const uint16_t *stops, uint16_t count);
    uint16_t GetTabStopCount() const { return m_tab_stop_count; }
    const uint16_t *GetTabStops() const { return m_tab_stops.get(); }
    int32_t GetTextDirection() const { return m_text_direction; }
    int32_t GetParagraphTextDirection() const override { return m_text_direction; }
    uint32_t GetParagraphTextAlign() const override;
    int16_t GetParagraphFirstIndent() const override { return m_first_indent; }
    bool GetParagraphHGrid() const override;
    bool GetParagraphVGrid() const override;
    bool GetParagraphDontWrap() const override;
    const uint16_t *GetParagraphTabStops(uint16_t &r_count) const override;
    const uint8_t *GetParagraphTabAlignments(uint16_t &r_count) const override;
    int32_t GetParagraphEightSpaces() const override;
    int32_t GetParagraphTextWidth() const override;
    int32_t GetParagraphLeftMargin() const override { return GetMargins()[0]; }
    bool GetParagraphFixedLineHeight() const override;
    // The paragraphs of the card it shows.
    const RyParagraph *GetParagraphListHead() const override;
    // Images in the text (field_images.cpp): the one a run's source names, opened with the
    // field among its referrers; and a change of one the shown text holds lays the text out
    // again and redraws it, one going away leaving its runs without it. Answers whether the
    // text shows the image.
    RyImage *OpenParagraphImage(RyStringRef source) override;
    void NoteParagraphLaidOut() const override { m_paragraph_layout_count++; }
    bool ImageChanged(RyObject *image, bool going) override;
    void SetTextDirection(int32_t direction) { m_text_direction = direction; }
    // Alignments per tab stop: 0 left, 1 center, 2 right, 3 justify. Their text is the names
    // joined by commas, read without regard to case; justify is written but not read, and any
    // other item fails (field_paragraph_properties.cpp).
    [[nodiscard]] static bool ParseTabAlignments(RyStringRef text,
                                                 std::unique_ptr<uint8_t[]> &r_alignments,
                                                 uint16_t &r_count);
    // Stops from their text: comma-separated unsigned numbers; for tabwidths each adds to the
    // stop before, for tabstops one short of the stop before does (field_tab_stops.cpp).
    // False, the outputs untouched, when an item is no number (204, the text as hint, in the
    // execution-error list) or a stop passes 16 bits (453), or without memory.
    [[nodiscard]] static bool ParseTabStops(uint32_t property_id, RyStringRef text,
                                            std::unique_ptr<uint16_t[]> &r_stops,
                                            uint16_t &r_count);
    [[nodiscard]] static bool FormatTabAlignments(const uint8_t *alignments, uint16_t count,
                                                  RyStringRef &r_text);
    [[nodiscard]] bool SetTabAlignments(const uint8_t *alignments, uint16_t count);
    uint16_t GetTabAlignmentCount() const { return m_tab_alignment_count; }
    const uint8_t *GetTabAlignments() const { return m_tab_alignments.get(); }
    // 0 default, 1 visual, 2 logical.
    int32_t GetCursorMovement() const { return m_cursor_movement; }
    void SetCursorMovement(int32_t movement) { m_cursor_movement = movement; }
    // Never null: empty when none was given.
    RyStringRef GetLabel() const;
    void SetLabel(RyStringRef label) { m_label.reset(RyValueRetain(label)); }
    uint8_t GetKeyboardType() const { return m_keyboard_type; }
    void SetKeyboardType(uint8_t type) { m_keyboard_type = type & 0xF; }
    uint8_t GetReturnKeyType() const { return m_return_key_type; }
    void SetReturnKeyType(uint8_t type) { m_return_key_type = type & 0xF; }
    RyScrollbarControl *GetVScrollbar() const { return m_v_scrollbar; }
    RyScrollbarControl *GetHScrollbar() const { return m_h_scrollbar; }
    uint16_t GetScrollbarWidth() const { return m_scrollbar_width; }
    // The bars are placed again and the text laid out in what they leave.
    void SetScrollbarWidth(uint16_t width);
    // The field table (field_properties.cpp), over the control table.
    const RyPropertyTable *GetPropertyTable() const override;
    // Takes the bar, which the caller made for the field, as its vertical scrollbar (one the
    // field had goes) and lays the bars out.
    void AttachVScrollbar(RyScrollbarControl *bar);
    // Makes or drops a bar (a dropped one scrolls that way home) and lays the text out in the
    // room left; false when a bar could not be made.
    [[nodiscard]] bool SetScrollbarShown(bool horizontal, bool shown);
    // The bars overlapping the border's inner pixel: the vertical one on the right, the
    // horizontal one along the bottom, each short of the corner square when both are there.
    void LayoutScrollbars();
    // Adds the fonts of the runs of every text to the stack's logical font table; false when
    // it is full or memory ran out.
    [[nodiscard]] bool AddFontsToTable() const;
    // The card records, in list order.
    RyCardData *GetCardData() const { return m_card_data; }

    // Input-method composition (field_composition.cpp). The composed text is real text of the
    // field at the insertion point, replaced by each new composed string; it is typed without
    // "textChanged", and the result the input method delivers afterwards is typed as ordinary
    // input. The composition of the selected field ends, leaving its text as typed, when the
    // selection moves out of it, the field loses the focus or a key acts or types.
    void StartComposition() override;
    void StopComposition(bool relayout, bool cancel) override;
    void SetCompositionCursor(uint32_t offset) override;
    // Takes the composed text out of the field; the composition stays active.
    void DeleteCompositionText();
    bool GetCompositionPoint(RyRectangle &r_point, int32_t index) override;
    // Replaces the selection of the selected field with the text (with the composed text too
    // while composing); false when this is not the selected field or memory ran out.
    bool TypeText(RyStringRef text) override;
    // Focus (field_focus.cpp): "openField" or "focusIn" as it comes, "closeField" after an
    // edit, "exitField" or "focusOut" as it goes; the caret blinks while an editable field has
    // it.
    void KeyFocusIn() override;
    void KeyFocusOut() override;
    void Timer(RyNameRef message, RyParameter *parameters) override;

    // Keys (field_keys.cpp): what the card's key messages left is looked up in the key table
    // of the modifiers and acted on; a key that acts or types ends a composition first.
    bool KeyDown(const char *text, uint32_t key) override;
    // Runs the action with the modifiers held and the key's text; false when the field does
    // not take the key. A locked field takes editing keys without changing its text.
    bool KeyAction(uint32_t action, RyStringRef text, uint16_t modifiers);

    // The mouse (field_mouse.cpp): under the browse tool a built-in scrollbar takes the events
    // over it, and one that took a press keeps the mouse until the release; the rest goes to
    // the control.
    bool MouseMove(int16_t x, int16_t y) override;
    bool MouseDown(uint32_t button) override;
    bool MouseUp(uint32_t button, bool released_outside) override;
    bool MouseDoubleDown(uint32_t button) override;
    bool MouseDoubleUp(uint32_t button) override;
    // Mouse selection, at points in card coordinates: one click a caret (extend moving the
    // selection's end), two the word, three the paragraph with its break but for the last; a
    // plain press inside the selection keeps it and marks a drag. A move while selecting
    // extends from where the press was.
    void StartSelection(int16_t x, int16_t y, bool extend, uint32_t clicks);
    void ExtendSelection(int16_t x, int16_t y);
    void EndSelection();
    bool IsDragPending() const { return m_drag_pending; }
    // A list's lines under the mouse (field_list.cpp), y in card coordinates: a press hilites
    // its line alone; with Shift in a list of multipleHilites the lines from the last line
    // pressed to it; with Control in one of noncontiguousHilites, or in one of toggleHilites,
    // it turns its line's hilite over. A drag carries the press on to the line under it.
    void StartListSelection(int16_t y, uint16_t modifiers);
    void ExtendListSelection(int16_t y);
    // Dragging (field_drag.cpp): a press in the selection that becomes a drag puts the
    // selection on the drag board as styled text, unless a "dragStart" handler took the drag;
    // a locked field only sends the message.
    void DragStart() override;
    bool BeginDropTarget() override;
    void EndDropTarget() override;
    bool IsDropTarget() const override { return m_drop_target; }
    bool IsDropInSelection() const override;
    bool DropText(RyClipboard &board, bool own, bool move) override;
    bool IsDraggingText() const override { return m_dragging_text; }
    void EndTextDrag() override;
    bool DeleteDraggedText() override;
    void GetDropChunk(RyExecContext &context, RyStringRef &r_text) override;
    bool GetDropOffset(uint32_t &r_offset) override;
    // Presses (field_press.cpp): the link under the mouse in a locked field is hilited while
    // pressed; its release marks it visited and sends "linkClicked" with its link text, or
    // the text it covers, answering that message's status.
    bool PressLink();
    RyExecStatus ReleaseLink();
    // Whether the text is one empty paragraph or, in a list, the y lies below its last line.
    bool IsBelowLines(int16_t y);
    // Types the selection board's text at the mouse; false when it holds none.
    bool PasteSelectionBoard();
    // A drag selecting extends and scrolls every "syncrate" milliseconds while the pointer is
    // outside the text, by the timed "internal2"; answers whether the message was that one.
    bool DragScrollStep(RyNameRef message);

    // Drawing (field_draw.cpp): the border around text area and scrollbars, then the content.
    void Draw(RyContext &context, const RyRectangle &dirty, bool isolated, bool sprite) override;
    // The native theme's text field frame (its list frame for a list, when it has one) over
    // the border; false when no theme is active or it draws none.
    bool DrawThemeFrame(RyContext &context, const RyRectangle &frame);
    // The background, base lines, paragraphs and grids inside the text area, then the bars.
    void DrawContent(RyContext &context, const RyRectangle &dirty);
    // The band of the text area the paragraph is drawn in, when it is shown.
    void RedrawParagraph(RyParagraph *target);
    // The band of the paragraph from offset down, height high.
    void RedrawParagraphBand(RyParagraph *target, int64_t offset, int32_t height);
    RyControl *Clone(bool attach, uint32_t placement, bool invisible) override;
    // A card's record: a copy, or taken out of the field (a shared text stays, and the one
    // taken gives a new empty record; so does a card without a record).
    RyCardData *TakeCardData(uint32_t card_id, bool copy) override;
    void ReplaceCardData(RyCardData *&x_list, uint32_t card_id) override;
    // Drops every card's record when the text is shared, else those of cards that no longer
    // place the field or the outermost group holding it.
    void PruneCardData() override;
    // A built-in scrollbar being deleted is forgotten, with its flag.
    void ChildRemoved(RyControl &child) override;
    // Pasted into another stack, the field keeps only its first record, as the text of the
    // card it is on (the shared text stays shared), and shows it.
    void CollapseCardData() override;
    void RekeyFirstCardData(uint32_t card_id) override;
    // Turns sharedText on or off; an open field keeps showing its text, which moves to the
    // record of the new id (the shared one, or the card's), and what that record held moves to
    // the record the text leaves. Answers whether an open field's records changed.
    bool SetSharedText(bool shared);
    void ChangeCardDataId(uint32_t old_id, uint32_t new_id) override;

    // The lowest stack-file version that holds the field's written text: a run past what 16
    // bits of doubled units reach needs the long-run format.
    uint32_t GetRequiredFileVersion() const override;
    RyIOStatus Save(RyIOHandle *handle, uint32_t part, bool force_extensions,
                    uint32_t version) override;
    RyIOStatus SaveExtensions(RyObjectOutputStream &stream, uint32_t part,
                              uint32_t version) override;
    RyIOStatus Load(RyIOHandle *handle, uint32_t version) override;
    RyIOStatus LoadExtensions(RyObjectInputStream &stream, uint32_t version,
                              uint32_t byte_count) override;

  private:
    RyField(const RyField &source);
    // The id of the record that holds the part's text: 0 for shared text, else the card's.
    uint32_t TextId(uint32_t part_id);
    // The record of the part's text, made when missing with create; null without memory.
    RyCardData *TextRecord(uint32_t part_id, bool create);
    // Replaces [from, to) of the part's text with the text and then copies of the paragraphs
    // (either may be null), r_end the offset after them; false, nothing changed, without
    // memory or when a paragraph would grow past the longest join.
    bool Splice(uint32_t part_id, uint32_t from, uint32_t to, RyStringRef text,
                const RyDListNode *inserted, uint32_t mode, uint32_t &r_end);
    // Typing of [start, end): it goes on the record of typing that ended at start, or starts a
    // record of its own.
    void NoteTyped(uint32_t start, uint32_t end);
    // The paragraphs of the part's text, or null when it has none yet.
    RyParagraph *Paragraphs(uint32_t part_id);
    bool NeedsExtensions() const;
    // Calls visit on every paragraph the field's record writes, in order, until it answers false.
    bool ForEachWrittenParagraph(bool (*visit)(const RyParagraph &paragraph, void *data),
                                 void *data) const;
    // The first match in the mode at or after the position; false when there is none.
    bool Search(uint32_t part_id, uint32_t mode, RyStringRef pattern, uint32_t from,
                RyRange &r_found);
    RyIOStatus LoadScrollbar(RyIOHandle *handle, uint32_t version, bool &r_taken);
    // Ranges of the part (field_describe.cpp), counted in code units: "char S to E of field
    // N" in characters, "line L of field N" or "line L to M of field N" when the range reaches
    // past L's break, "card field" for a card's field of a stack that names them so.
    void DescribeCharChunk(RyExecContext &context, uint32_t part_id, uint32_t start, uint32_t end,
                           RyStringRef &r_text);
    void DescribeLineChunk(RyExecContext &context, uint32_t part_id, uint32_t start, uint32_t end,
                           RyStringRef &r_text);
    bool NamesAsCardField();
    // The paragraph a point lies in, or the last one when it lies below them all, the point
    // made relative to its top and the text's left; a null paragraph for a closed field.
    struct PointInText
    {
        RyParagraph *paragraph;
        uint64_t start;
        int32_t x;
        int32_t y;
        bool within;
        bool last;
    };
    PointInText LocatePoint(RyPoint point);
    void CopyRange(uint32_t part_id, uint32_t start, uint32_t end, RyStringRef &r_text);
    // "x,y" in card coordinates of the top of the offset's line where it lies in it; empty
    // for a field that is closed or shows another card's text.
    void DescribeLocation(uint32_t part_id, uint32_t offset, RyStringRef &r_text);
    bool WidenToLines(uint32_t part_id, uint32_t &x_start, uint32_t &x_end);
    // The text area as scroll limits see it: the border's slack taken in or given back.
    RyRectangle GetScrollArea() const;
    RyExecStatus ScrollTo(int32_t &x_scroll, int32_t offset, bool redraw);
    // Owned, silent and embedded, in the field's threeD, opaque and disabled flags; opened
    // with an open field.
    void AdoptScrollbar(RyScrollbarControl *bar);
    bool RefusesEdits();
    bool TakesMouseSelection() const;
    bool TogglesOnDoubleClick() const;
    // A press on a field that does not have the keyboard focus gives it the focus, through its
    // card; false when the focus messages took the field away.
    bool TakeFocusFromPress();
    // The offset at the point, or for two and three clicks the word's or paragraph's start,
    // r_end its end.
    uint32_t OffsetAtPoint(int16_t x, int16_t y, uint32_t clicks, uint32_t &r_end);
    RyUndoRecord *EditRecord(uint32_t offset);
    // The caret's next blink, "blinkrate" milliseconds on.
    void PostBlink();
    // The key actions: deleting (a break at a paragraph's edge), a paragraph break typed, a
    // tab typed or "tabKey" answered, caret moves (Shift moving the selection's moving end),
    // and wheel scrolls by 15 % of the content.
    void DeleteKey(uint32_t action);
    void ReturnKey();
    bool TabKey(RyStringRef text, bool shift);
    void MoveKey(uint32_t action, bool shift);
    // A list's arrows act as a press on the line above or below the last one pressed, a page
    // away, or at the top or bottom of the text area, with the key's Shift and Control.
    void ListMoveKey(uint32_t action, uint16_t modifiers);
    void ScrollListLineIntoView(uint32_t line);
    void ScrollKey(uint32_t action);
    // The card's focus moves on: to its first or last control that takes it (17, 18), or to
    // the next or previous one from the focused control (19, 20).
    void FocusKey(uint32_t action);
    // Whether a line of the caret's height would not fit below the caret within the content.
    bool CaretOnLastVisibleLine();
    // The list line under the y, clamped to the first and last; -1 for a closed field.
    int64_t ListLineAt(int16_t y);
    // Hilites the lines [from, to] and unhilites the rest, or with keep_others leaves the
    // rest as they are; redraws when a line changed.
    void HiliteListLines(uint32_t from, uint32_t to, bool keep_others);
    // Where the move takes the offset; up and down aim at the remembered column.
    uint32_t MovedOffset(uint32_t offset, uint32_t action);
    uint32_t VerticalOffset(const struct RyFieldLocated &at, uint32_t action);
    bool GetHilitedRange(uint32_t &r_start, uint32_t &r_end);
    void HiliteLink(uint32_t flag, bool on);
    // The measures a run of paragraphs adds to the text's, laid out first when asked; and the
    // text's measures following an edit that replaced paragraphs measuring `replaced` by
    // [from, to], laying out only those unless a maximum may have shrunk.
    struct TextMeasures
    {
        int64_t height = 0;
        int32_t width = 0;
        int32_t ascent = 0;
        int32_t descent = 0;
    };
    TextMeasures MeasureParagraphs(RyParagraph *from, RyParagraph *to, bool layout);
    void RelayoutReplaced(RyParagraph *from, RyParagraph *to, const TextMeasures &replaced);
    // The offset located from where the last edit was when no ring changed since.
    struct RyFieldLocated LocateNear(RyParagraph *first, uint32_t offset);
    // The selection's text onto the selection board, which an empty selection empties when
    // the engine's text is on it; withdrawing takes the engine's text off.
    void OfferSelection();
    void WithdrawSelection();
    void PostDragScroll();
    // The drop position under the point, and the drag's action for a drop there.
    void PlaceDropCaret(int16_t x, int16_t y);
    // A selection that leaves the composed text ends the composition.
    void EndCompositionOutside(uint32_t start, uint32_t end);
    // With a vertical scrollbar, the scroll of the text shown is kept under its card, a
    // record made only for a scroll other than 0; the scroll kept for a card, or null.
    void RememberCardScroll();
    // Before a draw: a relayout a resize with the pointer left pending, from the top of the
    // text (with reflow while still resizing, and without for a field selected and scrolled).
    void RelayoutIfPending();
    // The height the vertical scroll is limited by: the text's with its margins.
    int64_t VerticalScrollLimit() const;
    // Lays out the shown paragraphs that need it (all with reflow) and takes the text's
    // measures from them all.
    void MeasureShownText(bool reflow);
    // The text's measures taken again when a paragraph awaits a deferred layout (laying out
    // what still waits); answers whether they changed.
    bool CountDeferredLayout();
    const int32_t *FindCardScroll(uint32_t card_id) const;

    RyCardData *m_card_data = nullptr;
    int16_t m_first_indent = 0;
    uint16_t m_tab_stop_count = 0;
    std::unique_ptr<uint16_t[]> m_tab_stops;
    // The one stop a field without stops of its own has, worked out when asked.
    mutable uint16_t m_default_tab_stop = 0;
    uint16_t m_tab_alignment_count = 0;
    std::unique_ptr<uint8_t[]> m_tab_alignments;
    int32_t m_text_direction = -1;
    int32_t m_cursor_movement = 0;
    RyOwned<RyString> m_label;
    uint8_t m_keyboard_type = 0;
    uint8_t m_return_key_type = 0;
    RyScrollbarControl *m_v_scrollbar = nullptr;
    RyScrollbarControl *m_h_scrollbar = nullptr;
    uint16_t m_scrollbar_width = 20;
    int32_t m_h_scroll = 0;
    int32_t m_v_scroll = 0;
    int32_t m_text_height = 0;
    uint16_t m_text_width = 0;
    uint16_t m_max_ascent = 0;
    uint16_t m_max_descent = 0;
    uint16_t m_line_height = 0;
    uint32_t m_layout_count = 0;
    uint32_t m_layout_replaced_count = 0;
    uint32_t m_paragraph_redraw_count = 0;
    mutable uint32_t m_paragraph_layout_count = 0;
    // The line an edit of one paragraph falls in, as it was laid out before the edit.
    struct EditedLine
    {
        uint32_t ordinal, count, start, length, paragraph_length;
        int32_t height;
    };
    // Which line of the paragraph holds [from, to) and the selection; false when none does.
    bool FindEditedLine(RyParagraph &paragraph, uint32_t from, uint32_t to,
                        uint64_t paragraph_start, uint32_t record_id, EditedLine &r_line);
    // Redraws the edited line alone when the paragraph's lines break where they did.
    bool RedrawEditedLine(RyParagraph *target, const EditedLine &edited);
    // The vertical scroll each card last showed the text at, and which text the open field
    // shows (a card's id, 0 for the shared text).
    struct CardScroll
    {
        uint32_t card_id;
        int32_t scroll;
        std::unique_ptr<CardScroll> next;
    };
    std::unique_ptr<CardScroll> m_card_scrolls;
    uint32_t m_shown_text = 0;
    bool m_relayout_pending = false;
    // Some shown paragraph awaits a layout its measures are not yet counted for; scrolls
    // send no message while set.
    bool m_layout_deferred = false;
    bool m_scroll_quiet = false;
    // Where the last edit started, in the ring with that head, while the rings' generation
    // is the one noted.
    struct LocateHint
    {
        RyParagraph *head = nullptr;
        RyParagraph *paragraph = nullptr;
        uint64_t start = 0;
        uint64_t generation = 0;
    };
    LocateHint m_hint;
    // A copy that could not make all it copies.
    bool m_incomplete = false;
    uint32_t m_found_part = 0;
    uint32_t m_found_offset = 0;
    uint32_t m_found_length = 0;
    uint32_t m_selection_part = 0;
    uint32_t m_selection_start = 0;
    uint32_t m_selection_end = 0;
    // Whether keys with Shift move the selection's start rather than its end.
    bool m_selection_moves_start = false;
    bool m_mouse_selecting = false;
    bool m_drag_pending = false;
    // Where the press's first word or paragraph starts and ends, and its click count.
    uint32_t m_mouse_anchor = 0;
    uint32_t m_mouse_anchor_end = 0;
    uint32_t m_mouse_clicks = 1;
    // A list press: the line it started from, the line a Shift or drag reached, and whether
    // it turned a single line over (and so does not follow the mouse).
    bool m_list_selecting = false;
    bool m_list_toggled = false;
    uint32_t m_list_anchor = 0;
    uint32_t m_list_extent = 0;
    // Where a drop over the field would put the text; the selection a drag carries.
    bool m_drop_target = false;
    uint32_t m_drop_offset = 0;
    bool m_dragging_text = false;
    uint32_t m_drag_part = 0;
    uint32_t m_drag_start = 0;
    uint32_t m_drag_end = 0;
    // The link a press hilited, as a range of the shown text, and a press below a list's lines.
    bool m_link_pressed = false;
    bool m_pressed_below = false;
    uint32_t m_link_start = 0;
    uint32_t m_link_end = 0;
};

// The one composition of the engine, which the selected field owns: active between its start
// and its end; the composed text's offset and length in the field's text; the input method's
// cursor in it; and the converting range inside it, which nothing sets yet.
struct RyFieldComposition
{
    bool active;
    uint32_t start;
    uint32_t length;
    uint32_t cursor;
    uint32_t converting_start;
    uint32_t converting_end;
};
const RyFieldComposition &RyFieldGetComposition();
// Whether the focused field's caret is in its shown phase.
bool RyFieldIsCaretShown();
// Forgets the composition without telling anyone: its field is going.
void RyFieldResetComposition();

// Makes the stack-file readers build fields for their kind byte.
void RyFieldRegisterKind();

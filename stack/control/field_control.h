// What scripts and the card ask of a field's text. The field class lives with the other
// controls, which build on this library, so the chunk expressions, put, delete, sort and find
// reach it through this interface; stack files get fields from the kind table (kind byte 10).
// A field's text is one per card, or one shared by all cards; the part id names the card.
#pragma once

#include <cstdint>

#include "foundation/values/value.h"
#include "stack/control/control.h"

class RyClipboard;
class RyExecContext;
class RyFieldControl;

// A field's text on one card, and a character range of it.
struct RyFieldChunk
{
    RyFieldControl *field;
    uint32_t part_id;
    uint32_t start;
    uint32_t end;
};

// How a search compares: the find command's forms.
enum RyFindMode : uint32_t
{
    kRyFindNormal = 1,
    kRyFindWhole = 2,
    kRyFindWords = 3,
    kRyFindChars = 4,
    kRyFindString = 5,
};

class RyFieldControl : public RyControl
{
  public:
    // The largest position: a range from it to it appends at the end of the text.
    static constexpr int32_t kEndOfText = 0x7FFFFFFF;

    uint32_t GetType() const override { return kRyTypeField; }
    const char *GetTypeName() const override { return "field"; }

    // Characters of the part's text, a line feed between paragraphs.
    virtual uint32_t GetTextLength(uint32_t part_id) = 0;
    // The part's text as one string (a new reference); false when memory ran out.
    [[nodiscard]] virtual bool ExportText(uint32_t part_id, RyStringRef &r_text) = 0;
    // Replaces the characters [from, to) of the part's text, both clamped to it, with the
    // string; line feeds in it start new paragraphs. 1 when done, 0 when memory ran out.
    // Without keep_undo the undo list is emptied.
    virtual uint32_t ReplaceRange(uint32_t part_id, int32_t from, int32_t to, RyStringRef text,
                                  bool keep_undo, uint32_t mode) = 0;
    // Makes the text the part's whole text, a paragraph per line, without styles; with soft
    // breaks a paragraph per blank-line-separated block. False when memory ran out (the text
    // is kept).
    [[nodiscard]] virtual bool SetText(uint32_t, RyStringRef, bool) { return false; }
    // Searches the part's text after the field's found range (from the start when first is
    // set); a match becomes the found range and the field the found field.
    virtual bool Find(uint32_t part_id, uint32_t mode, RyStringRef text, bool first) = 0;
    // Whether the part's text holds the text in the mode; nothing changes.
    virtual bool Matches(uint32_t part_id, uint32_t mode, RyStringRef text) = 0;
    // Forgets the found range and, when it is the found field, the found-field handle.
    virtual void ClearFound() = 0;
    // The height the part's text takes when laid out, in pixels.
    virtual uint32_t GetFormattedHeight(uint32_t part_id) = 0;
    // Selects the range of the part's text and puts its text on the clipboard in place of
    // what the board held; cutting then deletes the range. An empty range leaves the board
    // alone. False when the board could not take the text (nothing is deleted then).
    virtual bool CopyRangeToClipboard(uint32_t part_id, uint32_t start, uint32_t end, bool cut) = 0;
    // The found and the selected range as the found and selected functions give them: the
    // text, a "char S to E of field N" chunk, a "line L of field N" chunk, the location of the
    // start. Each is empty when there is no such range.
    virtual void GetFoundText(RyStringRef &r_text) = 0;
    virtual void GetFoundChunk(RyExecContext &context, RyStringRef &r_text) = 0;
    virtual void GetFoundLine(RyExecContext &context, RyStringRef &r_text) = 0;
    virtual void GetFoundLoc(RyStringRef &r_text) = 0;
    virtual void GetSelectedText(RyStringRef &r_text) = 0;
    virtual void GetSelectedChunk(RyExecContext &context, RyStringRef &r_text) = 0;
    virtual void GetSelectedLine(RyExecContext &context, RyStringRef &r_text) = 0;
    virtual void GetSelectedLoc(RyStringRef &r_text) = 0;
    // Drops the text selection; the field stops being the selected one.
    virtual void ClearSelection() {}
    // The found and the selected range of the text, widened to whole lines on request; false
    // when there is none.
    virtual bool GetFoundRange(bool, uint32_t &, uint32_t &) { return false; }
    virtual bool GetSelectionRange(bool, uint32_t &, uint32_t &) { return false; }
    // Puts the count paragraphs from the one at offset from (the start of a paragraph) in the
    // order given, order[i] counting from that first one, each with its styles; false, nothing
    // changed, when there are not that many or memory ran out.
    virtual bool ReorderParagraphs(uint32_t, uint32_t, const uint32_t *, uint32_t) { return false; }
    // The texts (new[], each retained, the caller's) of the paragraphs a range of whole lines
    // covers, from the one at `from` to the one `to` ends: an empty last line that the range
    // reaches is one of them. False, nothing handed out, when the range cuts a paragraph or
    // memory ran out.
    [[nodiscard]] virtual bool CopyLineTexts(uint32_t, uint32_t, uint32_t, RyStringRef *&,
                                             uint32_t &)
    {
        return false;
    }
    // What lies at the point the field recorded for its last click: the character, the word,
    // their chunk expressions or the line's chunk expression. Empty where no character lies
    // and for a field that is not shown.
    enum LocatedPiece : uint32_t
    {
        kLocatedChar,
        kLocatedWord,
        kLocatedCharChunk,
        kLocatedWordChunk,
        kLocatedLine,
    };
    virtual void LocateClickedText(RyExecContext &, LocatedPiece, RyStringRef &r_text)
    {
        r_text = RyValueRetain(kRyEmptyString);
    }
    // The same pieces at a point of the card, as the pointer functions ask for them.
    virtual void LocateTextAt(RyExecContext &, LocatedPiece, RyPoint, RyStringRef &r_text)
    {
        r_text = RyValueRetain(kRyEmptyString);
    }
    // The range of the part's text a piece at the point covers (a line without its break);
    // false where there is none.
    virtual bool LocateRangeAt(LocatedPiece, RyPoint, uint32_t &, uint32_t &) { return false; }
    // Scrolls the found text into view.
    virtual void ShowFound() {}

    // Input-method composition, which the selected field owns, one for the whole engine. While
    // a composition is active each composed string typed replaces the one before it; once it
    // stops, typed text is ordinary input. The cursor is in UTF-16 code units from the start of
    // the composed text; the point, in card coordinates, is where the input method's windows
    // belong: of the composed text's unit at the index (-1 for the cursor), or of the caret.
    virtual void StartComposition() {}
    virtual void StopComposition(bool, bool) {}
    virtual void SetCompositionCursor(uint32_t) {}
    virtual bool TypeText(RyStringRef) { return false; }
    // The paragraphs in place of the selection, as one edit; false when the field takes no
    // paste. With free_them the list is deleted whatever the answer.
    virtual bool PasteParagraphs(RyDListNode *paragraphs, bool free_them);

    // Text dragged and dropped. A field whose "dragEnter" no handler took becomes the drop
    // target of a drag that holds text, unless its text is locked; the drop position and the
    // drag's action then follow the pointer over it.
    virtual bool BeginDropTarget() { return false; }
    virtual void EndDropTarget() {}
    virtual bool IsDropTarget() const { return false; }
    virtual bool IsDropInSelection() const { return false; }
    // Puts the dropped text in at the drop position and selects it: the board's, or with own
    // the field's own dragged text, taken from where it was with move. False when none went in.
    virtual bool DropText(RyClipboard &, bool, bool) { return false; }
    // A field whose selection a drag carries as text, until the drag ends; with a move onto
    // another field the dragged text goes.
    virtual bool IsDraggingText() const { return false; }
    virtual void EndTextDrag() {}
    virtual bool DeleteDraggedText() { return false; }
    // The empty chunk at the drop position ("char 6 to 5 of field 2"), empty with none.
    virtual void GetDropChunk(RyExecContext &, RyStringRef &r_text);
    // The offset in the text where a drop over the field would put its text; false while no
    // drop names the field.
    virtual bool GetDropOffset(uint32_t &) { return false; }
    virtual bool GetCompositionPoint(RyRectangle &, int32_t) { return false; }

  protected:
    RyFieldControl() = default;
    RyFieldControl(const RyFieldControl &source) : RyControl(source) {}
};

// The object as a field with text, or null for any other object (stand-ins that answer the
// field's type code included).
inline RyFieldControl *RyFieldControlOf(RyObject *object)
{
    return dynamic_cast<RyFieldControl *>(object);
}

// The field the last find matched in, and the field whose text is selected; null for none.
RyFieldControl *RyFieldGetFound();
void RyFieldSetFound(RyFieldControl *field);
RyFieldControl *RyFieldGetSelected();
void RyFieldSetSelected(RyFieldControl *field);

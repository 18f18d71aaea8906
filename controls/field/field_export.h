// Every text form of a field is written by one walk over a range of a paragraph list, which
// reports paragraph starts and ends, soft line ends and pieces of equally styled text to the
// form's callback; and every form read back builds a fresh paragraph list the field then takes.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "controls/field/block.h"
#include "controls/field/field_offsets.h"
#include "controls/field/paragraph.h"
#include "foundation/values/value.h"

class RyField;

// What a walk reports and fills in.
enum : uint32_t
{
    kRyFieldExportParagraphs = 0x01,
    kRyFieldExportLineBreaks = 0x02,
    kRyFieldExportRuns = 0x04,
    kRyFieldExportListNumbers = 0x08,
    kRyFieldExportParagraphStyles = 0x10,
    kRyFieldExportRunStyles = 0x20,
    kRyFieldExportEffective = 0x40,
};

enum RyFieldExportEvent : uint32_t
{
    kRyFieldExportBeginParagraph = 0,
    kRyFieldExportEndParagraph = 1,
    kRyFieldExportLineBreak = 2,
    kRyFieldExportNativeText = 3,
    kRyFieldExportUnicodeText = 4,
};

// The record every event comes with. At a paragraph's begin, start is where the visit of it
// starts (0 unless the range starts inside it); at a piece, [start, start + length) of text
// is the piece, and run its first run (null for text without runs), whose style the piece has.
struct RyFieldExportData
{
    bool has_paragraph_style = false;
    RyParagraphStyle paragraph_style;
    bool has_run_style = false;
    const RyBlock *run = nullptr;
    RyStringRef text = nullptr;
    uint32_t start = 0;
    uint32_t length = 0;
    bool is_first_paragraph = false;
    bool is_last_paragraph = false;
    int32_t list_number = 0;
};

// Which list paragraphs count on from which: per depth the numbered style last met and its
// counter, and whether a numbered list is open. Step answers the paragraph's number, 0 for
// none, the paragraphs being stepped in order.
struct RyFieldListNumbering
{
    static constexpr uint32_t kDepths = 16;
    bool open = false;
    uint32_t styles[kDepths] = {};
    int32_t counters[kDepths] = {};

    // A paragraph without attributes is in no list: after one that closed none, nothing to do.
    int32_t Step(const RyParagraph &paragraph)
    {
        return open || paragraph.HasAttributes() ? StepAttributed(paragraph) : 0;
    }
    int32_t StepAttributed(const RyParagraph &paragraph);
};

// Where an export of the units from start to end begins: the paragraph and its start, the
// units left from there (at least the offset inside it), and the list numbering of the
// paragraphs before it, counted when numbers are asked for.
struct RyFieldExportRange
{
    RyFieldLocated at;
    uint64_t remaining = 0;
    uint32_t index = 0;
    RyFieldListNumbering numbering;

    RyFieldExportRange(RyParagraph *first, uint32_t start, uint32_t end, bool numbers);
    // A range that is empty inside a paragraph without attributes exports nothing.
    bool IsEmpty() const { return remaining == index && !at.paragraph->HasAttributes(); }
};

// The paragraph's own attributes over the defaults, each where it says it has one.
void RyFieldOverlayParagraphStyle(RyParagraphStyle &x_base, const RyParagraphStyle &own);
// The field's own paragraph settings as the record every paragraph starts from; the tab
// alignments it points to are held in r_alignments.
void RyFieldEffectiveParagraphStyle(const RyField &field, RyParagraphStyle &r_style,
                                    std::vector<uint32_t> &r_alignments);

// The run after the block in the ring whose head is given, null after the last.
inline const RyBlock *RyFieldNextBlock(const RyBlock *head, const RyBlock *block)
{
    const RyBlock *next = static_cast<const RyBlock *>(block->Next());
    return next == head ? nullptr : next;
}

// The piece of a paragraph's [at, limit) from x_block on (the paragraph's first run at first,
// null for none): the run it takes its style from (null for text without runs) and its end.
// Empty runs are passed over, and runs after the first join the piece while they show alike
// (with styles) or always (without); a lone last run ends the paragraph however long it says
// it is. x_block is left at the piece's last run, where the next search starts.
inline const RyBlock *RyFieldNextPiece(const RyBlock *head, const RyBlock *&x_block, uint32_t at,
                                       uint32_t limit, bool styles, uint32_t &r_end)
{
    const RyBlock *block = x_block;
    while (block != nullptr && (block->GetLength() == 0 || block->GetEnd() <= at))
        block = RyFieldNextBlock(head, block);
    r_end = limit;
    const RyBlock *first = block;
    if (block != nullptr)
    {
        uint32_t end = block->GetEnd();
        // The run after the piece's last one, null after the last run.
        const RyBlock *next = RyFieldNextBlock(head, block);
        for (; next != nullptr && end < limit &&
               (next->GetLength() == 0 || !styles || first->SameStyle(*next, true));
             next = RyFieldNextBlock(head, next))
        {
            block = next;
            end = std::max(end, next->GetEnd());
        }
        if (next == nullptr) end = std::max(end, limit);
        r_end = end;
    }
    x_block = block;
    return first;
}

// A false answer stops the walk.
using RyFieldExportCallback = bool (*)(void *context, RyFieldExportEvent event,
                                       const RyFieldExportData &data);

// The end that stands for the end of the text.
constexpr uint32_t kRyFieldExportEnd = 0x7FFFFFFF;

// The walk over [start, end) of the list whose head is first; false when the callback stopped
// it. The field gives the effective defaults.
bool RyFieldExportParagraphs(const RyField *field, uint32_t flags, RyParagraph *first,
                             uint32_t start, uint32_t end, RyFieldExportCallback callback,
                             void *context);

// The three plain forms of [start, end) of a list: its text with a line feed between
// paragraphs; the same with list labels; and with labels and a line feed (and the list's
// depth in tabs) at every soft line end. False, r_text untouched, when memory ran out.
[[nodiscard]] bool RyFieldExportPlainText(const RyField *field, RyParagraph *first, uint32_t start,
                                          uint32_t end, RyStringRef &r_text);
[[nodiscard]] bool RyFieldExportPlainTextWithLabels(const RyField *field, RyParagraph *first,
                                                    uint32_t start, uint32_t end,
                                                    RyStringRef &r_text);
[[nodiscard]] bool RyFieldExportFormattedText(const RyField *field, RyParagraph *first,
                                              uint32_t start, uint32_t end, RyStringRef &r_text);

// Appends depth_tabs tabs (at most 15), the label of the number in the list style (a bullet,
// "3.", letters or roman numerals; nothing for "skip") and one tab.
[[nodiscard]] bool RyFieldAppendListLabel(RyStringRef string, uint32_t depth_tabs,
                                          uint32_t list_style, int32_t list_number);

// The building side. A list is a ring of paragraphs owned by the field until it takes them.
// Appends a new paragraph with the attributes (none: without attributes); null, the list
// unchanged, without memory.
RyParagraph *RyFieldAppendParagraph(RyField &field, RyDListNode *&x_list,
                                    const RyParagraphStyle *style);
// Appends the characters (native bytes, or UTF-16 units with utf16) as a new run of the
// paragraph and answers it for its style; null when count is 0 or memory ran out.
RyBlock *RyFieldAppendRunBytes(RyParagraph &paragraph, const void *bytes, uint32_t count,
                               bool utf16);

// A run as a reader delivers it: colours 0xBBGGRR or -1 for none, 0 for no size, style or
// shift, null for no font, link or metadata.
struct RyImportRun
{
    int32_t text_color = -1;
    int32_t background_color = -1;
    const char *font_name = nullptr;
    int32_t text_size = 0;
    int32_t text_style = 0;
    int32_t text_shift = 0;
    RyNameRef link_text = nullptr;
    RyStringRef metadata = nullptr;
    bool native = true;
    const void *chars = nullptr;
    uint32_t count = 0;
};

// A paragraph as a reader delivers it: 0 for what is not set, colours as in runs.
struct RyImportParagraph
{
    int32_t alignment = 0;
    int32_t list_style = 0;
    int32_t list_depth = 0;
    int32_t border_width = 0;
    int32_t padding = 0;
    int32_t first_indent = 0;
    int32_t left_indent = 0;
    int32_t right_indent = 0;
    int32_t space_above = 0;
    int32_t space_below = 0;
    int32_t background_color = -1;
    int32_t border_color = -1;
    RyStringRef metadata = nullptr;
};

// A run goes on the last paragraph in its style; a paragraph record (alone) closes the last
// paragraph, joining its equal runs, and starts one with the record's attributes; neither
// starts a paragraph without attributes. False without memory.
[[nodiscard]] bool RyFieldImportSink(RyField &field, RyDListNode *&x_list,
                                     const RyImportParagraph *paragraph, const RyImportRun *run);

// The plain text forms of a field: the text with a line feed between paragraphs, the same with
// the labels of list paragraphs, and with a line feed at every soft line end as the field
// shows it. A form that ran out of memory part way answers nothing rather than a cut text.
#include <algorithm>
#include <string>

#include "controls/field/field.h"
#include "controls/field/field_export.h"
#include "controls/field/field_offsets.h"
#include "foundation/strings/mutable_strings.h"
#include "foundation/strings/strings.h"
#include "foundation/values/owned.h"

namespace
{

constexpr char16_t kLineFeed = u'\n';
constexpr char kNativeLineFeed = '\n';
constexpr char16_t kTab = u'\t';
// The depth in a paragraph's style is four bits, at most 15, so from the walk both limits are just
// reached: 15 tabs before a label, 16 after a soft break. The first limit also bounds other
// callers of RyFieldAppendListLabel, who may pass any depth.
constexpr uint32_t kMostLabelTabs = 15;
constexpr uint32_t kMostDepthTabs = 16;

// What the walk has to remember between its events: a paragraph's beginning sets in_list and
// depth, and the line breaks that follow inside it read them. The text is borrowed from Export,
// which keeps the reference.
struct PlainForm
{
    RyStringRef text;
    bool labels;
    bool in_list = false;
    uint32_t depth = 0;
};

bool AppendTabs(RyStringRef string, uint32_t count)
{
    for (uint32_t i = 0; i < count; i++)
        if (!RyStringAppendChar(string, kTab)) return false;
    return true;
}

bool AppendPlain(void *context, RyFieldExportEvent event, const RyFieldExportData &data)
{
    auto &form = *static_cast<PlainForm *>(context);
    switch (event)
    {
    case kRyFieldExportBeginParagraph:
    {
        // The list style is bits 2 to 5 of the packed word and the depth bits 6 to 9: 0xC8 gives
        // style 2 and depth 3.
        uint32_t style = (data.paragraph_style.packed >> 2) & 0xF;
        form.in_list = style != kRyListStyleNone;
        form.depth = (data.paragraph_style.packed >> 6) & 0xF;
        // A range that starts inside a list paragraph has no label for it.
        if (!form.labels || !form.in_list || data.start != 0) return true;
        return RyFieldAppendListLabel(form.text, form.depth, style, data.list_number);
    }
    // The last paragraph gets no line feed, so three paragraphs give two.
    case kRyFieldExportEndParagraph:
        return data.is_last_paragraph || RyStringAppendNativeChar(form.text, kNativeLineFeed);
    // A label is depth tabs, the mark and one more tab. A soft break therefore puts depth + 1 tabs
    // before the continued line, to stand under the text and not under the mark.
    case kRyFieldExportLineBreak:
        return RyStringAppendChar(form.text, kLineFeed) &&
               (!form.in_list || AppendTabs(form.text, std::min(form.depth + 1, kMostDepthTabs)));
    case kRyFieldExportNativeText:
    case kRyFieldExportUnicodeText:
        return RyStringAppendSubstring(form.text, data.text, {data.start, data.length});
    }
    return true;
}

// The text form needs no styles, labels or line ends of the walk: the texts of the range's
// paragraphs joined with line feeds, as the walk would give them, without a call per piece.
bool AppendParagraphTexts(RyParagraph *first, uint32_t start, uint32_t end, RyStringRef text)
{
    RyFieldLocated at = RyFieldLocate(first, start);
    // Counted from the start of the located paragraph, not from the range's start, so that it
    // compares directly with index and length. With "abc" and "defg" and the range 2 to 6,
    // remaining is 6 and index 2: "c" is added, then a line feed, remaining drops by 4 to 2, and
    // "de" ends it.
    uint64_t remaining = end > at.start ? uint64_t(end) - at.start : 0;
    uint32_t index = at.index;
    if (remaining <= index) return true;
    for (RyParagraph *paragraph = at.paragraph;;)
    {
        uint32_t length = paragraph->GetLength();
        uint32_t limit = uint32_t(std::min<uint64_t>(remaining, length));
        if (limit > index &&
            !RyStringAppendSubstring(text, paragraph->GetText(), {index, limit - index}))
            return false;
        // The range ends within this paragraph or just before its break, or the ring has come
        // round. A range one longer takes the break too, and the next pass then adds nothing and
        // returns.
        if (remaining <= length || paragraph->GetNext() == first) return true;
        if (!RyStringAppendNativeChar(text, kNativeLineFeed)) return false;
        remaining -= uint64_t(length) + 1;
        index = 0;
        paragraph = paragraph->GetNext();
    }
}

bool Export(const RyField *field, RyParagraph *first, uint32_t start, uint32_t end, uint32_t flags,
            bool labels, RyStringRef &r_text)
{
    // The whole of a one-paragraph text is its own text.
    if (first != nullptr && first->GetNext() == first && start == 0 && end >= first->GetLength() &&
        (!labels || first->GetListStyle() == kRyListStyleNone) &&
        ((flags & kRyFieldExportLineBreaks) == 0 || !first->IsOpen()))
    {
        // The caller gets a reference to the paragraph's own string, without a copy, and has to
        // release it as it would a made one.
        r_text = RyValueRetain(first->GetText());
        return true;
    }
    // Room for the range's characters and breaks, so that the text grows once.
    uint64_t room = 0;
    // The paragraphs form a ring without a null end, hence the do loop that stops on meeting the
    // first again. It also stops once the count reaches the range's end.
    if (RyParagraph *paragraph = first) do
        {
            room += uint64_t(paragraph->GetLength()) + 1;
            paragraph = paragraph->GetNext();
        } while (paragraph != first && room < end);
    // Lengths 3 and 4 count as 9, and the range 2 to 6 cuts that to 4. Labels and the tabs and
    // feeds of soft breaks are not counted, so those forms may still grow the text.
    room = std::min<uint64_t>(room, end > start ? end - start : 0);
    RyOwned<RyString> text;
    if (!RyStringCreateMutable(uint32_t(room), text.out())) return false;
    PlainForm form{text, labels};
    bool plain = !labels && (flags & kRyFieldExportLineBreaks) == 0;
    if (!(plain ? AppendParagraphTexts(first, start, end, text)
                : RyFieldExportParagraphs(field, flags, first, start, end, AppendPlain, &form)) ||
        !RyStringCopyAndRelease(text, r_text))
        return false;
    // On success the reference has passed on with the copy, so the holder must drop it without a
    // release. On the failing path above the holder still has it and releases it.
    text.forget();
    return true;
}

constexpr uint32_t kTextFlags = kRyFieldExportParagraphs | kRyFieldExportRuns;
// AppendPlain reads the list number and the packed paragraph style, so a form with labels has to
// ask the walk for both.
constexpr uint32_t kLabelFlags =
    kTextFlags | kRyFieldExportListNumbers | kRyFieldExportParagraphStyles;

} // namespace

bool RyFieldAppendListLabel(RyStringRef string, uint32_t depth_tabs, uint32_t list_style,
                            int32_t list_number)
{
    // The order is indent tabs, mark, tab. A skip style writes no mark but keeps both kinds of
    // tab, so its text stays aligned with its neighbours.
    if (!AppendTabs(string, std::min(depth_tabs, kMostLabelTabs))) return false;
    if (list_style >= kRyListStyleDisc && list_style <= kRyListStyleSquare)
    {
        if (!RyStringAppendChar(string, RyListBulletChar(list_style, true))) return false;
    }
    else if (list_style != kRyListStyleSkip)
    {
        // A negative number is raised to 0 before the cast, as -1 would otherwise turn into
        // 4294967295.
        std::string label = RyListLabelText(list_style, uint32_t(std::max(list_number, 0)));
        if (!RyStringAppendNativeChars(string, label.data(), uint32_t(label.size()))) return false;
    }
    return RyStringAppendChar(string, kTab);
}

bool RyFieldExportPlainText(const RyField *field, RyParagraph *first, uint32_t start, uint32_t end,
                            RyStringRef &r_text)
{
    return Export(field, first, start, end, kTextFlags, false, r_text);
}

bool RyFieldExportPlainTextWithLabels(const RyField *field, RyParagraph *first, uint32_t start,
                                      uint32_t end, RyStringRef &r_text)
{
    return Export(field, first, start, end, kLabelFlags, true, r_text);
}

bool RyFieldExportFormattedText(const RyField *field, RyParagraph *first, uint32_t start,
                                uint32_t end, RyStringRef &r_text)
{
    return Export(field, first, start, end, kLabelFlags | kRyFieldExportLineBreaks, true, r_text);
}

bool RyField::ExportText(uint32_t part_id, RyStringRef &r_text)
{
    return ExportPlainText(part_id, 0, kRyFieldExportEnd, r_text);
}

bool RyField::ExportPlainText(uint32_t part_id, uint32_t start, uint32_t end, RyStringRef &r_text)
{
    RyParagraph *first = Paragraphs(part_id);
    if (first == nullptr)
    {
        // A part without paragraphs is an empty text and a success, not an error. The constant is
        // retained because the caller releases whatever it is given.
        r_text = RyValueRetain(kRyEmptyString);
        return true;
    }
    return RyFieldExportPlainText(this, first, start, end, r_text);
}

bool RyField::ExportPlainTextWithLabels(uint32_t part_id, uint32_t start, uint32_t end,
                                        RyStringRef &r_text)
{
    RyParagraph *first = Paragraphs(part_id);
    if (first == nullptr)
    {
        r_text = RyValueRetain(kRyEmptyString);
        return true;
    }
    return RyFieldExportPlainTextWithLabels(this, first, start, end, r_text);
}

bool RyField::ExportFormattedText(uint32_t part_id, uint32_t start, uint32_t end,
                                  RyStringRef &r_text)
{
    RyParagraph *first = Paragraphs(part_id);
    if (first == nullptr)
    {
        r_text = RyValueRetain(kRyEmptyString);
        return true;
    }
    return RyFieldExportFormattedText(this, first, start, end, r_text);
}

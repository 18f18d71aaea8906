// Building a field's paragraphs from what a text reader delivers: paragraphs with their
// attributes and runs of characters in their styles, appended to a list the field takes once
// the reading is done.
#include <algorithm>
#include <cstring>
#include <new>
#include <optional>

#include "controls/field/block.h"
#include "controls/field/field.h"
#include "controls/field/field_export.h"
#include "foundation/strings/strings.h"
#include "foundation/values/error.h"
#include "foundation/values/name.h"

namespace
{

// 0xBBGGRR, as readers give colours, to a run's colour.
RyColor RunColor(int32_t value)
{
    // Multiplying by 257 repeats the byte in both halves of the 16-bit channel, so 0xFF becomes
    // 0xFFFF and 0x80 becomes 0x8080.
    auto channel = [value](int shift)
    { return uint16_t(((uint32_t(value) >> shift) & 0xFF) * 257); };
    return {channel(0), channel(8), channel(16)};
}

// 0xBBGGRR to a paragraph's 0xRRGGBB.
uint32_t ParagraphColor(int32_t value)
{
    // Only the outer bytes change places and green stays in the middle: 0x112233 becomes 0x332211.
    uint32_t v = uint32_t(value);
    return ((v & 0xFF) << 16) | (v & 0xFF00) | ((v >> 16) & 0xFF);
}

// Sets only what the run carries and stops at the first setter that fails, leaving the earlier
// attributes in place. Colours use -1 for unset because 0 is black.
bool StyleRun(RyBlock &block, const RyImportRun &run)
{
    RyColor color{};
    if (run.text_color != -1 && !block.SetForeground(&(color = RunColor(run.text_color))))
        return false;
    if (run.background_color != -1 &&
        !block.SetBackground(&(color = RunColor(run.background_color))))
        return false;
    if (run.text_shift != 0 && !block.SetShift(run.text_shift)) return false;
    if (run.link_text != nullptr && !block.SetLinkText(RyNameGetString(run.link_text)))
        return false;
    if (run.metadata != nullptr && !block.SetMetadata(run.metadata)) return false;
    RyOwned<RyName> font;
    if (run.font_name != nullptr && run.font_name[0] != '\0' &&
        !RyNameCreateWithNativeChars(run.font_name, uint32_t(strlen(run.font_name)), font.out()))
        return false;
    // A size outside 1 to 65535 counts as unset. Without the test, 70000 would be cut down to
    // 4464.
    uint16_t size = run.text_size > 0 && run.text_size <= 0xFFFF ? uint16_t(run.text_size) : 0;
    uint16_t style = uint16_t(run.text_style);
    // One call sets font, size and style together, so the font may be null here when only a size
    // or style was given.
    return (font == nullptr && size == 0 && style == 0) || block.SetFont(font, size, style);
}

// The record's set values as attributes of the paragraph.
bool StyleParagraph(RyParagraph &paragraph, const RyImportParagraph &record)
{
    auto optional = [](int32_t value) { return value != 0 ? std::optional(value) : std::nullopt; };
    // Each later step tests ok first, so after one failure no further setter runs.
    bool ok = true;
    // The values 1 to 3 move into bits 9 and 10, giving 0x200, 0x400 and 0x600; other values leave
    // the alignment unset.
    if (record.alignment > 0 && record.alignment <= 3)
        ok = ok && paragraph.SetTextAlign(uint32_t(record.alignment) << 9);
    if (record.list_style > 0 && record.list_style <= int32_t(kRyListStyleSkip))
    {
        // Depth is looked at only for a paragraph with a valid list style, and a depth outside 1
        // to 16 is ignored without an error.
        ok = ok && paragraph.SetListStyle(uint32_t(record.list_style));
        if (record.list_depth >= 1 && record.list_depth <= 16)
            ok = ok && paragraph.SetListDepth(uint32_t(record.list_depth));
    }
    if (auto width = optional(record.border_width))
        ok = ok && paragraph.SetBorderWidth(uint8_t(std::clamp(*width, 0, 255)));
    if (auto padding = optional(record.padding))
        ok = ok && paragraph.SetPadding(uint8_t(std::clamp(*padding, 0, 255)));
    // Clamping comes before the narrowing cast: an indent of 40000 becomes 32767, where a bare
    // cast would turn it into -25536.
    auto indent = [](int32_t value) { return int16_t(std::clamp(value, -32768, 32767)); };
    auto space = [](int32_t value) { return uint16_t(std::clamp(value, 0, 65535)); };
    if (record.first_indent != 0) ok = ok && paragraph.SetFirstIndent(indent(record.first_indent));
    if (record.left_indent != 0) ok = ok && paragraph.SetLeftIndent(indent(record.left_indent));
    if (record.right_indent != 0) ok = ok && paragraph.SetRightIndent(indent(record.right_indent));
    if (record.space_above != 0) ok = ok && paragraph.SetSpaceAbove(space(record.space_above));
    if (record.space_below != 0) ok = ok && paragraph.SetSpaceBelow(space(record.space_below));
    if (record.background_color != -1)
        ok = ok && paragraph.SetBackgroundColor(ParagraphColor(record.background_color));
    if (record.border_color != -1)
        ok = ok && paragraph.SetBorderColor(ParagraphColor(record.border_color));
    if (record.metadata != nullptr) ok = ok && paragraph.SetMetadataUnlessEmpty(record.metadata);
    return ok;
}

// The list is a ring, so the node before the head is the last one.
RyParagraph *LastOf(RyDListNode *list)
{
    return list != nullptr ? static_cast<RyParagraph *>(list->Prev()) : nullptr;
}

} // namespace

// The returned pointer is for further filling, while the paragraph stays linked in x_list. A style
// that fails deletes the paragraph before it is linked, so the list is unchanged.
RyParagraph *RyFieldAppendParagraph(RyField &field, RyDListNode *&x_list,
                                    const RyParagraphStyle *style)
{
    auto *paragraph = new (std::nothrow) RyParagraph(&field);
    if (paragraph == nullptr)
    {
        (void)RyErrorThrowOutOfMemory();
        return nullptr;
    }
    if (style != nullptr && !paragraph->SetParagraphStyle(*style))
    {
        delete paragraph;
        return nullptr;
    }
    RyDListNode::AppendTo(paragraph, x_list);
    return paragraph;
}

// The count is in characters of the given encoding, not bytes, for UTF-16. Null means either no
// characters or a failure, so a caller that must tell them apart checks the count first, as
// RyFieldImportSink does.
RyBlock *RyFieldAppendRunBytes(RyParagraph &paragraph, const void *bytes, uint32_t count,
                               bool utf16)
{
    if (count == 0) return nullptr;
    RyOwned<RyString> text;
    bool made =
        utf16 ? RyStringCreateWithChars(static_cast<const char16_t *>(bytes), count, text.out())
              : RyStringCreateWithNativeChars(static_cast<const char *>(bytes), count, text.out());
    return made ? paragraph.AppendText(text) : nullptr;
}

// A run goes to the last paragraph of the list, and the paragraph argument is then ignored.
// Without a run the call starts a new paragraph, a plain one if both pointers are null.
bool RyFieldImportSink(RyField &field, RyDListNode *&x_list, const RyImportParagraph *paragraph,
                       const RyImportRun *run)
{
    if (run != nullptr)
    {
        if (run->count == 0) return true;
        RyParagraph *last = LastOf(x_list);
        // Text that arrives before any paragraph gets a plain one to live in.
        if (last == nullptr && (last = RyFieldAppendParagraph(field, x_list, nullptr)) == nullptr)
            return false;
        RyBlock *block = RyFieldAppendRunBytes(*last, run->chars, run->count, !run->native);
        return block != nullptr && StyleRun(*block, *run);
    }
    // The start of a new paragraph means the previous one has all its runs, so its equal
    // neighbours can be joined now.
    if (RyParagraph *last = LastOf(x_list)) last->MergeEqualBlocks();
    RyParagraph *made = RyFieldAppendParagraph(field, x_list, nullptr);
    if (made == nullptr) return false;
    if (paragraph != nullptr && !StyleParagraph(*made, *paragraph))
    {
        // The paragraph is already in the list, so it must be unlinked before it is deleted, or
        // the ring would keep a dangling node.
        delete RyDListNode::RemoveFrom(made, x_list);
        return false;
    }
    return true;
}

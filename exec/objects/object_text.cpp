// The text of fields and buttons as chunk expressions read it and put into it. A put into a
// chunk that lies past the end of a field first adds the delimiters that reach it, so that the
// field's text holds the range before the range is replaced.
#include <algorithm>
#include <vector>

#include "controls/field/field.h"
#include "controls/field/paragraph.h"
#include "exec/interface/interface.h"
#include "foundation/collections/data.h"
#include "foundation/strings/mutable_strings.h"
#include "foundation/strings/string_compare.h"
#include "foundation/strings/string_encoding.h"
#include "foundation/values/error.h"
#include "foundation/values/owned.h"
#include "script/error_numbers.h"
#include "script/property_ids.h"
#include "stack/control/button_control.h"
#include "stack/control/field_control.h"

namespace
{

constexpr uint32_t kModeInto = 7;

bool HoldsParagraphBreak(RyStringRef text)
{
    uint32_t length = RyStringGetLength(text);
    for (uint32_t i = 0; i < length; i++)
        if (char16_t unit = RyStringGetCharAtIndex(text, i); unit == u'\n' || unit == 0x2029)
            return true;
    return false;
}
constexpr uint32_t kModeAfter = 1;

// The range a put replaces; an end below the start is the empty range at the end.
RyRange PutRange(const RyObjectTextChunk &chunk, uint32_t mode, uint32_t length)
{
    uint32_t start = chunk.has_chunk ? chunk.start : 0;
    uint32_t end = chunk.has_chunk ? chunk.end : length;
    if (end > length) end = length;
    if (start > end) start = end;
    if (mode == kModeAfter) return {end, 0};
    if (mode != kModeInto) return {start, 0};
    return {start, end - start};
}

// Every occurrence of the pattern in [start, end) of the text, none inside another, at its
// offset.
void FindAll(RyExecContext &context, RyStringRef text, RyStringRef pattern, uint32_t start,
             uint32_t end, std::vector<uint32_t> &r_starts)
{
    uint32_t pattern_length = RyStringGetLength(pattern);
    uint32_t text_length = 0, native_length = 0;
    // Native text is searched straight in its characters, without a string call per find.
    const char *chars = RyStringIsNative(text) && RyStringIsNative(pattern)
                            ? RyStringGetNativeCharPtrAndLength(text, text_length)
                            : nullptr;
    const char *needle =
        chars != nullptr ? RyStringGetNativeCharPtrAndLength(pattern, native_length) : nullptr;
    if (needle != nullptr && native_length == pattern_length)
    {
        end = std::min(end, text_length);
        for (uint32_t from = start; from < end;)
        {
            uint32_t offset = 0;
            if (RyNativeFind(chars + from, end - from, needle, pattern_length, 1,
                             context.GetCompareOptions(), offset) == 0)
                return;
            r_starts.push_back(from + offset);
            from += offset + pattern_length;
        }
        return;
    }
    for (uint32_t from = start; from < end;)
    {
        uint32_t at = 0;
        if (!RyStringFirstIndexOfStringInRange(text, pattern, {from, end - from},
                                               context.GetCompareOptions(), at) ||
            at + pattern_length > end)
            return;
        r_starts.push_back(at);
        from = at + pattern_length;
    }
}

} // namespace

bool RyExecInterface::EvalTextOfObject(RyExecContext &context, RyObject *object, uint32_t part_id,
                                       RyStringRef &r_text)
{
    if (RyFieldControl *field = RyFieldControlOf(object))
    {
        if (field->ExportText(part_id, r_text)) return true;
        context.SetStatus(kRyExecStatusError);
        return false;
    }
    if (RyButtonControl *button = RyButtonControlOf(object))
    {
        r_text = RyValueRetain(button->GetText());
        return true;
    }
    context.Throw(kRyExecErrorNoText);
    return false;
}

void RyExecInterface::PutIntoObjectText(RyExecContext &context, RyStringRef text, uint32_t mode,
                                        const RyObjectTextChunk &chunk)
{
    RyButtonControl *button = RyButtonControlOf(chunk.object);
    if (button == nullptr)
    {
        context.Throw(kRyExecErrorNoText);
        return;
    }
    if (!chunk.has_chunk && mode == kModeInto)
    {
        button->SetText(text);
        return;
    }
    RyStringRef base = chunk.has_chunk && chunk.text != nullptr ? chunk.text : button->GetText();
    RyOwned<RyString> changed;
    if (!RyStringMutableCopy(base, changed.out()) ||
        !RyStringReplace(changed, PutRange(chunk, mode, RyStringGetLength(base)), text))
    {
        context.SetStatus(kRyExecStatusError);
        return;
    }
    button->SetText(changed);
}

void RyExecInterface::PutValueIntoObjectText(RyExecContext &context, RyExecValue &x_value,
                                             uint32_t mode, const RyObjectTextChunk &chunk)
{
    RyOwned<RyValue> value;
    context.ConvertExecValueToValue(x_value.type, x_value, value.out());
    if (context.HasError()) return;
    RyOwned<RyString> text;
    if (!context.ConvertToString(value, text.out())) return context.Throw(kRyExecErrorPutText);
    PutIntoObjectText(context, text, mode, chunk);
    if (!context.HasError()) chunk.object->NoteEdited(kRyPropertyText);
}

void RyExecInterface::PutIntoFieldText(RyExecContext &context, RyStringRef text, uint32_t mode,
                                       const RyObjectTextChunk &chunk)
{
    RyFieldControl *field = RyFieldControlOf(chunk.object);
    if (field == nullptr)
    {
        context.Throw(kRyExecErrorNoText);
        return;
    }
    constexpr int32_t kEnd = RyFieldControl::kEndOfText;
    uint32_t length = 0;
    RyOwned<RyString> padding;
    if (chunk.has_chunk && chunk.text != nullptr)
    {
        length = RyStringGetLength(chunk.text);
        uint32_t added = chunk.added < chunk.start ? chunk.added : chunk.start;
        // The delimiters sit just before the chunk, at the old end of the field's text.
        if (added != 0 &&
            (!RyStringCopySubstring(chunk.text, {chunk.start - added, added}, padding.out()) ||
             field->ReplaceRange(chunk.part_id, kEnd, kEnd, padding, false, 1) != 1))
        {
            context.Throw(kRyExecErrorPutText);
            return;
        }
    }
    else
        length = field->GetTextLength(chunk.part_id);
    RyRange range = PutRange(chunk, mode, length);
    if (field->ReplaceRange(chunk.part_id, int32_t(range.offset),
                            int32_t(range.offset + range.length), text, false, 1) != 1)
        context.Throw(kRyExecErrorPutText);
}

void RyExecInterface::PutUnicodeIntoFieldText(RyExecContext &context, RyDataRef data, uint32_t mode,
                                              const RyObjectTextChunk &chunk)
{
    // The bytes are UTF-16 code units in the machine's order; an odd last byte is no unit.
    RyOwned<RyString> text;
    uint32_t count = RyDataGetLength(data) & ~1u;
    if (!RyStringCreateWithBytes(RyDataGetBytePtr(data), count, kRyStringEncodingUTF16, false,
                                 text.out()))
    {
        RyErrorReset();
        context.SetStatus(kRyExecStatusError);
        return;
    }
    PutIntoFieldText(context, text, mode, chunk);
}

void RyExecInterface::ExecReplaceInField(RyExecContext &context, RyStringRef pattern,
                                         RyStringRef replacement, const RyObjectTextChunk &chunk,
                                         bool preserve_styles)
{
    RyFieldControl *field = RyFieldControlOf(chunk.object);
    if (field == nullptr || pattern == nullptr || RyStringIsEmpty(pattern)) return;
    // Within paragraphs the field rewrites each paragraph once for all its occurrences; a
    // pattern or replacement that holds a paragraph break goes one range at a time.
    auto *paragraphs = dynamic_cast<RyField *>(field);
    bool within =
        paragraphs != nullptr && !HoldsParagraphBreak(pattern) && !HoldsParagraphBreak(replacement);
    // The occurrences are found in the text as it was, so text a replacement put in is never
    // searched again.
    uint32_t pattern_length = RyStringGetLength(pattern);
    if (!(chunk.has_chunk && chunk.text != nullptr) && within &&
        paragraphs->GetCardParagraphs(chunk.part_id) != nullptr)
    {
        // An occurrence of a pattern without a break lies inside one paragraph, so each
        // paragraph is searched as it stands, rather than the whole text built first, and
        // rewritten before the next is searched.
        if (paragraphs->ReplaceInEachParagraph(
                chunk.part_id, pattern_length, replacement, preserve_styles,
                [&](const RyParagraph &paragraph, std::vector<uint32_t> &r_starts)
                {
                    FindAll(context, paragraph.GetText(), pattern, 0, paragraph.GetLength(),
                            r_starts);
                    return true;
                }) == RyFieldReplaceResult::kNoMemory)
            context.Throw(kRyExecErrorPutText);
        return;
    }
    std::vector<uint32_t> starts;
    if (chunk.has_chunk && chunk.text != nullptr)
        FindAll(context, chunk.text, pattern, chunk.start, chunk.end, starts);
    else
    {
        RyOwned<RyString> text;
        if (!field->ExportText(chunk.part_id, text.out()))
        {
            context.SetStatus(kRyExecStatusError);
            return;
        }
        FindAll(context, text, pattern, 0, RyStringGetLength(text), starts);
    }
    if (starts.empty()) return;
    if (within)
        switch (paragraphs->ReplaceOccurrences(chunk.part_id, starts.data(),
                                               uint32_t(starts.size()), pattern_length, replacement,
                                               preserve_styles))
        {
        case RyFieldReplaceResult::kDone:
            return;
        case RyFieldReplaceResult::kNoMemory:
            return context.Throw(kRyExecErrorPutText);
        case RyFieldReplaceResult::kAcrossParagraphs:
            break;
        }
    int64_t shift = 0;
    int64_t added = int64_t(RyStringGetLength(replacement)) - pattern_length;
    for (uint32_t at : starts)
    {
        int64_t offset = int64_t(at) + shift;
        if (field->ReplaceRange(chunk.part_id, int32_t(offset), int32_t(offset + pattern_length),
                                replacement, preserve_styles, 1) != 1)
            return context.Throw(kRyExecErrorPutText);
        shift += added;
    }
}

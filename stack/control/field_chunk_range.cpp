// Field chunks made ready for their text properties.
#include "foundation/strings/strings.h"
#include "foundation/values/error.h"
#include "foundation/values/owned.h"
#include "script/chunk_text.h"
#include "script/exec_context.h"
#include "stack/control/field_control.h"

bool RyExecContext::PrepareFieldChunkRange(RyFieldControl &field, uint32_t part_id,
                                           const RyChunkSpan &span, uint32_t &r_start,
                                           uint32_t &r_end)
{
    r_start = span.start;
    r_end = span.end;
    if (span.inserted == 0) return true;
    // Padding appends its delimiters at the end of the text, so they are its last units.
    RyOwned<RyString> text, delimiters;
    if (span.value == nullptr || !ConvertToString(span.value, text.out()))
    {
        RyErrorReset();
        SetStatus(kRyExecStatusError);
        return false;
    }
    uint32_t length = RyStringGetLength(text);
    uint32_t count = span.inserted < length ? span.inserted : length;
    if (!RyStringCopySubstring(text, {length - count, count}, delimiters.out()) ||
        field.ReplaceRange(part_id, RyFieldControl::kEndOfText, RyFieldControl::kEndOfText,
                           delimiters, false, 1) == 0)
    {
        RyErrorReset();
        SetStatus(kRyExecStatusError);
        return false;
    }
    return true;
}

// The text of fields and buttons as chunk expressions read it and put into it. A put into a
// chunk that lies past the end of a field first adds the delimiters that reach it, so that the
// field's text holds the range before the range is replaced.
#include "exec/interface/interface.h"
#include "foundation/strings/mutable_strings.h"
#include "foundation/values/owned.h"
#include "stack/control/button_control.h"
#include "stack/control/field_control.h"

namespace
{

enum : uint16_t
{
    kExecErrorFieldRefused = 85,
    kExecErrorNoText = 94,
};

constexpr uint32_t kModeInto = 7;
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
    context.Throw(kExecErrorNoText);
    return false;
}

void RyExecInterface::PutIntoObjectText(RyExecContext &context, RyStringRef text, uint32_t mode,
                                        const RyObjectTextChunk &chunk)
{
    RyButtonControl *button = RyButtonControlOf(chunk.object);
    if (button == nullptr)
    {
        context.Throw(kExecErrorNoText);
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

void RyExecInterface::PutIntoFieldText(RyExecContext &context, RyStringRef text, uint32_t mode,
                                       const RyObjectTextChunk &chunk)
{
    RyFieldControl *field = RyFieldControlOf(chunk.object);
    if (field == nullptr)
    {
        context.Throw(kExecErrorNoText);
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
            context.Throw(kExecErrorFieldRefused);
            return;
        }
    }
    else
        length = field->GetTextLength(chunk.part_id);
    RyRange range = PutRange(chunk, mode, length);
    if (field->ReplaceRange(chunk.part_id, int32_t(range.offset),
                            int32_t(range.offset + range.length), text, false, 1) != 1)
        context.Throw(kExecErrorFieldRefused);
}

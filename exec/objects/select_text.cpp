// Selecting text: a range of a field, or the insertion point before or after it; all of a
// field's text; and a button's line, which becomes its menu history. Only an open field or
// button (or one without an id yet) can be selected.
#include "controls/button/button.h"
#include "controls/field/field.h"
#include "exec/interface/interface.h"
#include "script/chunk_level.h"
#include "script/error_numbers.h"

namespace
{

constexpr uint32_t kModeAfter = 1;
constexpr uint32_t kModeBefore = 4;

bool Selectable(const RyObject &object)
{
    return object.GetOpenCount() != 0 || object.GetId() == 0;
}

} // namespace

void RyExecInterface::ExecSelectAllTextOfField(RyExecContext &context, const RyObjectPart &field)
{
    auto *shown = dynamic_cast<RyField *>(field.object);
    if (shown == nullptr) return context.Throw(kRyExecErrorNoContainer);
    if (!Selectable(*shown)) return context.Throw(kRyExecErrorNotSelectable);
    shown->SelectRange(field.part_id, 0, shown->GetTextLength(field.part_id));
}

void RyExecInterface::ExecSelectAllTextOfButton(RyExecContext &context, const RyObjectPart &button)
{
    auto *shown = dynamic_cast<RyButton *>(button.object);
    if (shown == nullptr) return context.Throw(kRyExecErrorNoContainer);
    if (!Selectable(*shown)) return context.Throw(kRyExecErrorNotSelectable);
    // A combo box selects what its entry field holds; another button picks its first item.
    if (RyField *entry = shown->GetComboField())
    {
        if (!Selectable(*entry)) return context.Throw(kRyExecErrorNotSelectable);
        entry->SelectRange(0, 0, entry->GetTextLength(0));
        return;
    }
    if (!RyStringIsEmpty(shown->GetText())) shown->SetMenuHistory(1);
}

void RyExecInterface::ExecSelectFieldChunk(RyExecContext &context, uint32_t mode,
                                           const RyObjectTextChunk &chunk)
{
    auto *field = dynamic_cast<RyField *>(chunk.object);
    if (field == nullptr) return context.Throw(kRyExecErrorNoContainer);
    if (!Selectable(*field)) return context.Throw(kRyExecErrorNotSelectable);
    uint32_t start = chunk.start;
    uint32_t end = chunk.end < start ? start : chunk.end;
    if (mode == kModeAfter) start = end;
    if (mode == kModeBefore) end = start;
    field->SelectRange(chunk.part_id, start, end);
}

void RyExecInterface::ExecSelectButtonLine(RyExecContext &context, const RyObjectTextChunk &chunk)
{
    auto *button = dynamic_cast<RyButton *>(chunk.object);
    if (button == nullptr) return context.Throw(kRyExecErrorNoContainer);
    // The line the chunk starts in; the button keeps the history within its items.
    RyStringRef text = button->GetText();
    uint32_t length = RyStringGetLength(text);
    uint32_t line = 1;
    for (uint32_t i = 0; i < chunk.start && i < length; i++)
        if (RyStringGetCharAtIndex(text, i) == u'\n') line++;
    button->SetMenuHistory(line);
}

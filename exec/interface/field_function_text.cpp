// The text and range a chunk reaches into when it starts from a chunk function ("word 2 of
// the selectedLine" as a container, "put x into the foundText"): the field's text with the
// range the function names, so that a put or a delete changes that range and no more.
#include "exec/interface/interface.h"
#include "foundation/values/value.h"
#include "objects/engine/event_queue.h"
#include "stack/control/field_control.h"

namespace
{

enum class FieldRange
{
    kWhole,
    kFound,
    kFoundLines,
    kSelection,
    kSelectionLines,
    kClick,
    kMouse,
    // The empty range where a drop would put its text.
    kDrop,
};

// The piece of the text a click or mouse function names.
RyFieldControl::LocatedPiece PieceOfFunction(uint32_t function)
{
    switch (function)
    {
    case 27:  // clickcharchunk
    case 134: // mousecharchunk
        return RyFieldControl::kLocatedCharChunk;
    case 31:  // clickline
    case 140: // mouseline
        return RyFieldControl::kLocatedLine;
    default:
        return RyFieldControl::kLocatedWordChunk;
    }
}

FieldRange RangeOfFunction(uint32_t function)
{
    switch (function)
    {
    case 27: // clickcharchunk
    case 28: // clickchunk
    case 31: // clickline
    case 34: // clicktext
        return FieldRange::kClick;
    case 134: // mousecharchunk
    case 135: // mousechunk
    case 140: // mouseline
    case 143: // mousetext
        return FieldRange::kMouse;
    case 61: // dropchunk
        return FieldRange::kDrop;
    case 79: // foundchunk
    case 83: // foundtext
        return FieldRange::kFound;
    case 81: // foundline
        return FieldRange::kFoundLines;
    case 194: // selectedchunk
    case 199: // selectedtext
        return FieldRange::kSelection;
    case 197: // selectedline
        return FieldRange::kSelectionLines;
    default:
        return FieldRange::kWhole;
    }
}

} // namespace

bool RyExecInterface::EvalTextOfFieldFunction(RyExecContext &context, RyObject *object,
                                              uint32_t part_id, uint32_t function,
                                              RyStringRef &r_text, RyRange &r_range)
{
    r_range = {0, 0};
    RyFieldControl *field = RyFieldControlOf(object);
    if (field == nullptr)
    {
        r_text = RyValueRetain(kRyEmptyString);
        return true;
    }
    if (!field->ExportText(part_id, r_text))
    {
        context.SetStatus(kRyExecStatusError);
        return false;
    }
    uint32_t length = RyStringGetLength(r_text);
    uint32_t start = 0;
    uint32_t end = 0;
    bool found = false;
    FieldRange kind = RangeOfFunction(function);
    switch (kind)
    {
    case FieldRange::kWhole:
        start = 0;
        end = length;
        found = true;
        break;
    case FieldRange::kClick:
    case FieldRange::kMouse:
    {
        bool click = kind == FieldRange::kClick;
        RyPoint point = {click ? RyInputState.click_x : RyInputState.mouse_x,
                         click ? RyInputState.click_y : RyInputState.mouse_y};
        found = field->LocateRangeAt(PieceOfFunction(function), point, start, end);
        break;
    }
    case FieldRange::kDrop:
        found = field->GetDropOffset(start);
        end = start;
        break;
    case FieldRange::kFound:
    case FieldRange::kFoundLines:
        found = field->GetFoundRange(kind == FieldRange::kFoundLines, start, end);
        break;
    case FieldRange::kSelection:
    case FieldRange::kSelectionLines:
        found = field->GetSelectionRange(kind == FieldRange::kSelectionLines, start, end);
        break;
    }
    // A range recorded against older text cannot reach past the text there is now.
    if (!found || start > end || end > length) return true;
    r_range = {start, end - start};
    return true;
}

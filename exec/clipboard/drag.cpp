// The drag-and-drop properties and functions of scripts: the drag's action and what its source
// allows, kept where the drag code reads them, and the objects the drag is between.
#include <iterator>

#include "exec/clipboard/pasteboard.h"
#include "foundation/values/error.h"
#include "objects/object/handle.h"
#include "objects/system/clipboard.h"
#include "platform/interface/screen_types.h"
#include "script/enum_tables.h"
#include "script/property_ids.h"
#include "stack/control/field_control.h"
#include "stack/window/engine_view.h"

namespace
{

// The drag properties read and write globals shared with the drag code, so a script's change is
// there at once and no copy is kept here. Whether a drop is accepted is not stored by itself but
// derived from the drag action. The image offset can be read only while an image is set. The
// functions for source, destination and drop chunk resolve their object handles at the time of the
// call and answer with an empty string when there is no fitting object.
constexpr uint32_t kDragActionNone = 0;
constexpr uint32_t kDragActionCopy = 2;

constexpr RyEnumElement kDragActions[] = {{"none", kDragActionNone, false},
                                          {"move", 1, false},
                                          {"copy", kDragActionCopy, false},
                                          {"link", 4, false}};
// These are bit positions, not the action values above: 1 shifted left by 0, 1 and 2 gives 1, 2
// and 4, the values of move, copy and link.
constexpr RyEnumElement kAllowableDragActions[] = {
    {"move", 0, false}, {"copy", 1, false}, {"link", 2, false}};

} // namespace

const RyEnumTable kRyPasteboardDragActionEnum = {"Pasteboard.DragAction", std::size(kDragActions),
                                                 kDragActions};
const RyEnumTable kRyPasteboardAllowableDragActionsSet = {
    "Pasteboard.AllowableDragActions", std::size(kAllowableDragActions), kAllowableDragActions};

namespace
{

// Sets r_text on each path. No object is a normal answer, the empty string alone; a failure to
// format the id gives the empty string with an error status.
void LongIdOf(RyExecContext &context, RyObjectHandle *handle, RyStringRef &r_text)
{
    RyObject *object = RyObjectHandle::Get(handle);
    if (object == nullptr)
        r_text = RyValueRetain(kRyEmptyString);
    else if (!object->FormatNameProperty(kRyPropertyLongId, 0, r_text))
    {
        // Clears the pending error so that the failure is reported through the status alone.
        RyErrorReset();
        r_text = RyValueRetain(kRyEmptyString);
        context.SetStatus(kRyExecStatusError);
    }
}

} // namespace

void RyExecPasteboard::EvalDragSource(RyExecContext &context, RyStringRef &r_source)
{
    LongIdOf(context, RyDragSource, r_source);
}

void RyExecPasteboard::EvalDragDestination(RyExecContext &context, RyStringRef &r_destination)
{
    LongIdOf(context, RyDragDestination, r_destination);
}

void RyExecPasteboard::EvalDropChunk(RyExecContext &context, RyStringRef &r_chunk)
{
    RyObject *field = RyObjectHandle::Get(RyDropChunkField);
    // The type test must come before the cast below, as the handle may give an object that is not
    // a field.
    if (field == nullptr || field->GetType() != kRyTypeField)
        r_chunk = RyValueRetain(kRyEmptyString);
    else
        static_cast<RyFieldControl *>(field)->GetDropChunk(context, r_chunk);
}

void RyExecPasteboard::GetDragAction(RyExecContext &, uint32_t &r_action)
{
    r_action = RyDragAction;
}

void RyExecPasteboard::SetDragAction(RyExecContext &, uint32_t action)
{
    RyDragAction = action;
}

void RyExecPasteboard::GetAcceptDrop(RyExecContext &, bool &r_accept)
{
    // Move and link count as accepted too, not just copy.
    r_accept = RyDragAction != kDragActionNone;
}

void RyExecPasteboard::SetAcceptDrop(RyExecContext &, bool accept)
{
    // Accepting replaces a move or link chosen before with copy, so a script that wants one of
    // those must set the action afterwards.
    RyDragAction = accept ? kDragActionCopy : kDragActionNone;
}

void RyExecPasteboard::GetAllowableDragActions(RyExecContext &, uint32_t &r_actions)
{
    r_actions = RyAllowableDragActions;
}

void RyExecPasteboard::SetAllowableDragActions(RyExecContext &, uint32_t actions)
{
    RyAllowableDragActions = actions;
}

void RyExecPasteboard::GetDragImage(RyExecContext &, uint32_t &r_image)
{
    r_image = RyDragImage;
}

void RyExecPasteboard::SetDragImage(RyExecContext &, uint32_t image)
{
    RyDragImage = image;
}

// The caller passes in a point to be filled. Without an image the pointer itself is set to null,
// which stands for no value.
void RyExecPasteboard::GetDragImageOffset(RyExecContext &, RyPoint *&x_offset)
{
    if (RyDragImage == 0)
    {
        x_offset = nullptr;
        return;
    }
    x_offset->x = RyDragImageOffsetX;
    x_offset->y = RyDragImageOffsetY;
}

void RyExecPasteboard::SetDragImageOffset(RyExecContext &, const RyPoint *offset)
{
    // A null offset resets both coordinates to 0.
    RyDragImageOffsetX = offset != nullptr ? offset->x : int16_t(0);
    RyDragImageOffsetY = offset != nullptr ? offset->y : int16_t(0);
}

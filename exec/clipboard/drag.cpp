// The drag-and-drop properties of scripts: the drag's action and what its source allows, kept
// where the drag code reads them.
#include <iterator>

#include "exec/clipboard/pasteboard.h"
#include "objects/system/clipboard.h"
#include "platform/interface/screen_types.h"
#include "script/enum_tables.h"

namespace
{

constexpr uint32_t kDragActionNone = 0;
constexpr uint32_t kDragActionCopy = 2;

constexpr RyEnumElement kDragActions[] = {{"none", kDragActionNone, false},
                                          {"move", 1, false},
                                          {"copy", kDragActionCopy, false},
                                          {"link", 4, false}};
constexpr RyEnumElement kAllowableDragActions[] = {
    {"move", 0, false}, {"copy", 1, false}, {"link", 2, false}};

} // namespace

const RyEnumTable kRyPasteboardDragActionEnum = {"Pasteboard.DragAction", std::size(kDragActions),
                                                 kDragActions};
const RyEnumTable kRyPasteboardAllowableDragActionsSet = {
    "Pasteboard.AllowableDragActions", std::size(kAllowableDragActions), kAllowableDragActions};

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
    r_accept = RyDragAction != kDragActionNone;
}

void RyExecPasteboard::SetAcceptDrop(RyExecContext &, bool accept)
{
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
    RyDragImageOffsetX = offset != nullptr ? offset->x : int16_t(0);
    RyDragImageOffsetY = offset != nullptr ? offset->y : int16_t(0);
}

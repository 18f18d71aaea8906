// Deleting objects. An object leaves its owner's list and its deletion pool through the stack
// layer, which the runtime library reaches only once that layer gives it a way in; until then
// every object is refused as one that cannot be deleted, so nothing is left half removed.
#include "exec/exec_interface.h"
#include "objects/object.h"

namespace
{

constexpr uint16_t kExecErrorCannotDelete = 76;

} // namespace

void RyExecInterface::ExecDeleteObjects(RyExecContext &context, RyObject *const *objects,
                                        uint32_t count)
{
    if (count == 0) return;
    // An object that refuses on its own grounds says why in the error before ours.
    if (!objects[0]->CanDelete())
    {
        context.Throw(kExecErrorCannotDelete);
        return;
    }
    context.Throw(kExecErrorCannotDelete, RyValueOf(objects[0]->GetLongName()));
}

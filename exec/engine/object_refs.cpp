// The engine's own objects as the start of an object reference: the menu object, the message
// target, the templates and an object's owner. Each answers the object and the card it is seen
// on, or records 92 when there is none.
#include "exec/engine/engine.h"
#include "objects/dispatch/dispatch.h"
#include "objects/object/lookups.h"
#include "script/chunk_level.h"
#include "stack/core/templates.h"

namespace
{

constexpr uint16_t kExecErrorNoEngineObject = 92;

void Answer(RyExecContext &context, RyObject *object, uint32_t part_id, RyObjectPart &r_object)
{
    if (object == nullptr) return context.Throw(kExecErrorNoEngineObject);
    r_object = {object, part_id};
}

} // namespace

void RyExecEngine::EvalMenuObjectRef(RyExecContext &context, RyObjectPart &r_object)
{
    Answer(context, RyLookupMenuObject(), 0, r_object);
}

void RyExecEngine::EvalTargetRef(RyExecContext &context, RyObjectPart &r_object)
{
    uint32_t part_id = 0;
    RyObject *target = RyLookupTarget(part_id);
    Answer(context, target, part_id, r_object);
}

void RyExecEngine::EvalTemplateRef(RyExecContext &context, uint32_t which, RyObjectPart &r_object)
{
    Answer(context, RyTemplateGet(which), 0, r_object);
}

void RyExecEngine::EvalOwnerRef(RyExecContext &context, RyObject *object, RyObjectPart &r_object)
{
    // A main stack is owned by the dispatch root, which is no object a script may name.
    RyObject *owner = object->GetOwner();
    if (owner != nullptr && owner == RyDispatcher) owner = nullptr;
    Answer(context, owner, 0, r_object);
}

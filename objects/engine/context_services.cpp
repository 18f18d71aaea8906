// The execution context's services that reach into the engine: the object of its default
// context.
#include "objects/engine/state.h"
#include "objects/object/object.h"

void RyExecContext::GetDefaultObjectHandle(RyObjectHandle *&r_handle)
{
    RyObject *object =
        RyEngineDefaultContext != nullptr ? RyEngineDefaultContext->GetObject() : nullptr;
    r_handle = object != nullptr ? RyObjectHandle::Retain(object->GetHandle()) : nullptr;
}

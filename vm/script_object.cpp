// Script objects: modules and instances, reference counted with plain integers (the VM runs on
// the main thread only) and destroyed by kind when the last reference goes.
#include <cstring>
#include <new>

#include "foundation/values/error.h"
#include "foundation/values/memory.h"
#include "vm/vm_state.h"

// Keeps the shared life cycle of script objects: a zeroed block starts with one reference, retain
// and release move the count, and the release that reaches zero destroys the contents and frees
// the block. The count and kind are read through a RyScriptObject header at the start of the
// block, so size must cover at least that header. The typed module and instance functions forward
// to the untyped ones, which accept null.
bool RyScriptCreateObject(uint32_t kind, size_t size, RyScriptObjectRef &r_object)
{
    void *block;
    if (!RyMemoryNew(size, block)) return false;
    std::memset(block, 0, size);
    auto *object = static_cast<RyScriptObject *>(block);
    object->references = 1;
    object->kind = kind;
    r_object = block;
    return true;
}

RyScriptObjectRef RyScriptRetainObject(RyScriptObjectRef object)
{
    if (object != nullptr) static_cast<RyScriptObject *>(object)->references++;
    return object;
}

void RyScriptReleaseObject(RyScriptObjectRef object)
{
    if (object == nullptr) return;
    auto *header = static_cast<RyScriptObject *>(object);
    if (--header->references != 0) return;
    // The kind's destroy function runs before the block is freed, as it works on the object's
    // fields. Other kinds just have their block freed.
    if (header->kind == kRyScriptObjectKindModule)
        RyScriptDestroyModule(static_cast<RyScriptModule *>(object));
    else if (header->kind == kRyScriptObjectKindInstance)
        RyScriptDestroyInstance(static_cast<RyScriptInstance *>(object));
    RyMemoryDelete(object);
}

// Drops one reference per entry, skipping nulls; the array itself is neither cleared nor freed.
void RyScriptReleaseObjectArray(RyScriptObjectRef *objects, uint32_t count)
{
    for (uint32_t i = 0; i < count; i++)
        RyScriptReleaseObject(objects[i]);
}

uint32_t RyScriptGetRetainCountOfObject(RyScriptObjectRef object)
{
    return object == nullptr ? 0 : static_cast<RyScriptObject *>(object)->references;
}

RyScriptModuleRef RyScriptRetainModule(RyScriptModuleRef module)
{
    return static_cast<RyScriptModuleRef>(RyScriptRetainObject(module));
}

void RyScriptReleaseModule(RyScriptModuleRef module)
{
    RyScriptReleaseObject(module);
}

RyScriptInstanceRef RyScriptRetainInstance(RyScriptInstanceRef instance)
{
    return static_cast<RyScriptInstanceRef>(RyScriptRetainObject(instance));
}

void RyScriptReleaseInstance(RyScriptInstanceRef instance)
{
    RyScriptReleaseObject(instance);
}

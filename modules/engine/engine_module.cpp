// The engine module's start-up and shut-down, its script-object values, the script-access
// counter and the two checks every operation that reaches scripts makes, and the table the VM's
// shims call through.
#include "modules/engine/engine_module.h"

#include "foundation/strings/format.h"
#include "foundation/strings/strings.h"
#include "foundation/types/typeinfo.h"
#include "foundation/values/custom.h"
#include "foundation/values/error.h"
#include "foundation/values/hash.h"
#include "foundation/values/name.h"
#include "foundation/values/owned.h"
#include "objects/engine/event_queue.h"
#include "objects/engine/library_hooks.h"
#include "objects/object/handle.h"
#include "objects/object/object.h"
#include "script/property_ids.h"
#include "vm/engine_module_hooks.h"

// A script object holds a counted handle rather than the engine object itself, so a value kept by
// compiled code can outlive the object it names and then resolves to null. Handlers that reach
// scripts call CheckAccess first and CheckExists second, and each throws its own named error type.
// Those types exist from Initialize to Finalize, which the VM reaches through the table that
// RyEngineModuleInstall fills. The block counter and the type references are shared statics,
// changed here without a lock.
RyTypeInfoRef kRyEngineScriptObjectTypeInfo = nullptr;
RyTypeInfoRef kRyEngineScriptObjectDoesNotExistErrorTypeInfo = nullptr;
RyTypeInfoRef kRyEngineScriptObjectNoContextErrorTypeInfo = nullptr;
bool RyEngineModule::s_message_handled = false;

namespace
{

uint32_t s_block_count = 0;

struct Payload
{
    // One counted reference, given back by Destroy; null in a script object made of nothing.
    RyObjectHandle *handle;
    uint32_t part;
};

Payload &PayloadOf(RyValueRef value)
{
    return *static_cast<Payload *>(
        RyCustomValueGetPayload(reinterpret_cast<RyCustomValueRef>(value)));
}

void Destroy(RyValueRef value)
{
    RyObjectHandle::Release(PayloadOf(value).handle);
}

// No code here changes a payload once Create has filled it, so a copy is the same value with one
// more reference. With release set, the caller's own reference passes to the copy and nothing is
// retained.
bool Copy(RyValueRef value, bool release, RyValueRef &r_copy)
{
    r_copy = release ? value : RyValueRetain(value);
    return true;
}

// Two values made separately are equal when they share a handle and a part: part 1 and part 2 of
// one object differ.
bool Equal(RyValueRef left, RyValueRef right)
{
    return PayloadOf(left).handle == PayloadOf(right).handle &&
           PayloadOf(left).part == PayloadOf(right).part;
}

uint32_t Hash(RyValueRef value)
{
    const Payload &payload = PayloadOf(value);
    return RyHashUInteger(payload.part) ^ RyHashPointer(RyObjectHandle::Get(payload.handle));
}

bool Describe(RyValueRef value, RyStringRef &r_description)
{
    RyObject *object = RyObjectHandle::Get(PayloadOf(value).handle);
    if (object == nullptr)
        return RyStringCreateWithCString("<deleted script object>", r_description);
    RyOwned<RyString> name;
    // A failed name lookup with an error pending is passed on; without one the text falls back to
    // a description that has no name.
    if (!object->FormatNameProperty(kRyPropertyExtensionName, PayloadOf(value).part, name.out()))
        return RyErrorIsPending() ? false : RyStringFormat(r_description, "<script object>");
    return RyStringFormat(r_description, "<script object %@>", name.get());
}

const RyValueCustomCallbacks kCallbacks = {0,    Destroy,  Copy,    Equal,
                                           Hash, Describe, nullptr, nullptr};

bool MakeError(const char *name, const char *message, RyTypeInfoRef &r_type)
{
    RyOwned<RyString> text;
    RyOwned<RyName> type_name, domain;
    return RyStringCreateWithCString(message, text.out()) &&
           RyNameCreate(RySTR(name), type_name.out()) &&
           RyNameCreate(RySTR("engine"), domain.out()) &&
           RyNamedErrorTypeInfoCreate(type_name, domain, text, r_type);
}

// Clearing the reference as well as releasing it keeps a stopped module's types from being used
// and leaves the variable ready for another Initialize.
template <typename T> void Drop(T *&x_value)
{
    RyValueRelease(x_value);
    x_value = nullptr;
}

RyTypeInfoRef ScriptObjectTypeInfo(void)
{
    return kRyEngineScriptObjectTypeInfo;
}

bool Initialize(void)
{
    return RyEngineModule::Initialize();
}

void Finalize(void)
{
    RyEngineModule::Finalize();
}

} // namespace

bool RyEngineScriptObject::Create(RyObject *object, uint32_t part, RyCustomValueRef &r_value)
{
    RyCustomValueRef value = nullptr;
    if (!RyValueCreateCustom(kRyEngineScriptObjectTypeInfo, sizeof(Payload), value)) return false;
    Payload &payload = PayloadOf(RyValueOf(value));
    // The value takes its own reference to the handle, which Destroy later releases.
    payload.handle = object != nullptr ? RyObjectHandle::Retain(object->GetHandle()) : nullptr;
    payload.part = part;
    r_value = value;
    return true;
}

RyObject *RyEngineScriptObject::Resolve(RyCustomValueRef value, uint32_t &r_part)
{
    const Payload &payload = PayloadOf(RyValueOf(value));
    // The part is set before the object is looked up, so callers get it even when the result is
    // null.
    r_part = payload.part;
    return RyObjectHandle::Get(payload.handle);
}

bool RyEngineModule::Initialize()
{
    s_block_count = 0;
    s_message_handled = false;
    RyOwned<RyName> name;
    // The chain stops at the first failure and keeps the types made before it; Finalize is what
    // drops them.
    return MakeError("com.vantrel.engine.ScriptObjectDoesNotExistError", "object does not exist",
                     kRyEngineScriptObjectDoesNotExistErrorTypeInfo) &&
           MakeError("com.vantrel.engine.ScriptObjectNoContextError", "script access not allowed",
                     kRyEngineScriptObjectNoContextErrorTypeInfo) &&
           RyNameCreate(RySTR("com.vantrel.engine.ScriptObject"), name.out()) &&
           RyNamedCustomTypeInfoCreate(name, kRyNullTypeInfo, &kCallbacks,
                                       kRyEngineScriptObjectTypeInfo) &&
           RyEngineLogInitialize();
}

void RyEngineModule::Finalize()
{
    RyEngineLogFinalize();
    Drop(kRyEngineScriptObjectTypeInfo);
    Drop(kRyEngineScriptObjectNoContextErrorTypeInfo);
    Drop(kRyEngineScriptObjectDoesNotExistErrorTypeInfo);
}

void RyEngineModule::BlockScriptAccess()
{
    s_block_count++;
}

void RyEngineModule::UnblockScriptAccess()
{
    // The counter is unsigned, so an unblock without a matching block must stop at 0; going below
    // would wrap to a huge count and refuse script access from then on.
    if (s_block_count > 0) s_block_count--;
}

bool RyEngineModule::CheckAccess()
{
    if (s_block_count == 0) return true;
    return RyErrorCreateAndThrow(kRyEngineScriptObjectNoContextErrorTypeInfo, nullptr);
}

bool RyEngineModule::CheckExists(RyCustomValueRef value, RyObject *&r_object, uint32_t &r_part)
{
    r_object = RyEngineScriptObject::Resolve(value, r_part);
    if (r_object != nullptr) return true;
    return RyErrorCreateAndThrow(kRyEngineScriptObjectDoesNotExistErrorTypeInfo, nullptr);
}

bool RyEngineModule::GetDefaultTarget(RyObject *&r_target)
{
    r_target = nullptr;
    // A host hook that answers true settles the target even if it gives null, in which case the
    // error below is thrown and the default stack is not tried.
    if (RyEngineWidgets.current_host == nullptr || !RyEngineWidgets.current_host(r_target))
        r_target = RyObjectHandle::IsValid(RyDefaultStack) && RyEventQueueCurrentCardOfDefaultStack
                       ? RyEventQueueCurrentCardOfDefaultStack()
                       : nullptr;
    if (r_target != nullptr) return true;
    return RyErrorThrowGeneric(RySTR("no default stack"));
}

void RyEngineModuleInstall()
{
    // Starting from the table in place keeps the entries that none of the fill functions set.
    RyEngineModuleHooks hooks = RyEngineModuleLayer;
    hooks.initialize = Initialize;
    hooks.finalize = Finalize;
    hooks.script_object_type_info = ScriptObjectTypeInfo;
    RyEngineFillObjectHooks(hooks);
    RyEngineFillMessageHooks(hooks);
    RyEngineFillServiceHooks(hooks);
    RyScriptInstallEngineModuleHooks(hooks);
    RyEngineWebModulesInstall();
}

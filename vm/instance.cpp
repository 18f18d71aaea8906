// Instances: the variables of a module. A library or plain module has one shared instance,
// which the module points at without counting; a widget module gets one per widget. The engine
// reaches extension code through the property and handler operations here.
#include "foundation/strings/strings.h"
#include "foundation/values/error.h"
#include "foundation/values/memory.h"
#include "vm/interpreter.h"
#include "vm/vm_state.h"

// Creates and destroys module instances and gives access by name to their exported properties and
// handlers. Creation fills the variable slots with type defaults, and destruction releases them,
// kills the cached handler values and lets go of the module. Property access finds the exported
// definition, resolves its getter or setter to a variable or handler, possibly in another module,
// and then reads or writes the slot or runs the handler. Handler calls look up the export and pass
// it to the interpreter. Most failures are reported as thrown errors with a false return.
bool RyScriptCreateInstanceOfModule(RyScriptModuleRef module, RyScriptInstanceRef &r_instance)
{
    // An instance runs the module's code, which only linking makes safe to run.
    if (!module->usable)
        return RyErrorThrowGenericWithMessage(RySTR("%{name} not usable"), "name",
                                              RyValueOf(module->record.name), nullptr);
    bool widget = RyScriptIsWidgetModule(module);
    // Later requests for a non-widget module get the same instance with one more reference, so its
    // variables are shared by every holder.
    if (!widget && module->shared_instance != nullptr)
    {
        r_instance = RyScriptRetainInstance(module->shared_instance);
        return true;
    }
    RyScriptObjectRef object;
    if (!RyScriptCreateObject(kRyScriptObjectKindInstance, sizeof(RyScriptInstance), object))
        return false;
    auto *instance = static_cast<RyScriptInstance *>(object);
    void *slots = nullptr;
    if (module->variable_count != 0 &&
        !RyMemoryNewArray(module->variable_count, sizeof(RyValueRef), slots))
    {
        // Frees the bare memory, since RyScriptDestroyInstance reads instance->module, which is
        // not set yet.
        RyMemoryDelete(instance);
        return false;
    }
    // The instance keeps its module alive; the module's pointer back is uncounted, which avoids a
    // cycle.
    instance->module = RyScriptRetainModule(module);
    instance->slots = static_cast<RyValueRef *>(slots);
    instance->slot_count = module->variable_count;
    RyScriptModuleRecord &record = module->record;
    for (uint32_t i = 0; i < record.definition_count; i++)
    {
        // The definition table mixes all kinds, so a variable's place is its own slot number and
        // not i: with a handler at 0 and a variable at 1, the variable may well use slot 0.
        if (record.definitions[i]->kind != kRyScriptDefinitionKindVariable) continue;
        auto *variable = RyScriptDefinitionAs<RyScriptVariableDefinition>(record.definitions[i]);
        RyValueRef initial = RyTypeInfoGetDefault(record.types[variable->type]->built);
        // A type without a default leaves its slot as allocated; the property getter reports a
        // null slot as used before assigned.
        if (initial != nullptr) instance->slots[variable->slot] = RyValueRetain(initial);
    }
    if (!widget) module->shared_instance = instance;
    r_instance = instance;
    return true;
}

// Tears down the contents of an instance. The module is released last because the steps before it
// still read or clear its fields.
void RyScriptDestroyInstance(RyScriptInstance *instance)
{
    for (uint32_t i = 0; i < instance->slot_count; i++)
        RyValueRelease(instance->slots[i]);
    RyMemoryDeleteArray(instance->slots);
    // Handler values may outlive the instance in other hands, so they are cut off from it here.
    RyScriptForgetHandlerValues(instance);
    // Clears the uncounted pointer so that the next creation builds a fresh instance. A widget
    // instance was never stored there, so the test fails for it.
    if (instance->module->shared_instance == instance) instance->module->shared_instance = nullptr;
    RyScriptReleaseModule(instance->module);
}

RyScriptModuleRef RyScriptGetModuleOfInstance(RyScriptInstanceRef instance)
{
    return instance->module;
}

void RyScriptSetInstanceHostPtr(RyScriptInstanceRef instance, void *host)
{
    // Kept as a bare pointer; destroying the instance does not free it, so its lifetime stays with
    // the host.
    instance->host = host;
}

void *RyScriptGetInstanceHostPtr(RyScriptInstanceRef instance)
{
    return instance->host;
}

namespace
{

// Returns the result of the throw so that callers can fail in one statement. The closing null ends
// the list of key and value pairs.
bool ThrowPropertyError(RyScriptErrorKind kind, RyScriptModule *module, RyNameRef property)
{
    return RyErrorCreateAndThrow(RyScriptErrorType(kind), "module", RyValueOf(module->record.name),
                                 "property", RyValueOf(property), nullptr);
}

RyScriptPropertyDefinition *FindProperty(RyScriptInstance *instance, RyNameRef name)
{
    return RyScriptDefinitionAs<RyScriptPropertyDefinition>(
        RyScriptFindExport(instance->module, name, kRyScriptDefinitionKindProperty));
}

// An accessor followed through externals, with the instance that holds its state.
struct Accessor
{
    RyScriptModule *module;
    // The caller's own instance when the definition stays in its module, otherwise the shared
    // instance of the module that defines it.
    RyScriptInstance *instance;
    RyScriptDefinition *definition;
};

// The index is one-based, with 0 meaning no accessor: 3 reads definitions[2]. Callers must rule
// out 0 first, as subtracting 1 would wrap to the largest uint32_t.
Accessor ResolveAccessor(RyScriptInstance *instance, uint32_t index)
{
    RyScriptModule *module = instance->module;
    RyScriptDefinition *definition = module->record.definitions[index - 1];
    // Takes module and definition by reference and moves both to the real definition when this one
    // is an external, which is why the module is compared again below.
    RyScriptResolveDefinition(module, definition);
    return {module, module == instance->module ? instance : module->shared_instance, definition};
}

} // namespace

bool RyScriptGetPropertyOfInstance(RyScriptInstanceRef instance, RyNameRef name,
                                   RyValueRef &r_value)
{
    RyScriptPropertyDefinition *property = FindProperty(instance, name);
    if (property == nullptr)
        return ThrowPropertyError(kRyScriptErrorPropertyNotFound, instance->module, name);
    RyNameRef property_name =
        RyScriptDefinitionName(instance->module, reinterpret_cast<RyScriptDefinition *>(property));
    // A property without a getter is reported as not found, the same as a missing one.
    if (property->getter == 0)
        return ThrowPropertyError(kRyScriptErrorPropertyNotFound, instance->module, name);
    Accessor getter = ResolveAccessor(instance, property->getter);
    if (getter.definition->kind == kRyScriptDefinitionKindVariable)
    {
        RyValueRef value =
            getter.instance
                ->slots[RyScriptDefinitionAs<RyScriptVariableDefinition>(getter.definition)->slot];
        if (value == nullptr)
            return ThrowPropertyError(kRyScriptErrorPropertyUsedBeforeAssigned, instance->module,
                                      property_name);
        // The slot keeps its reference and the caller gets one of its own to release.
        r_value = RyValueRetain(value);
        return true;
    }
    if (getter.definition->kind == kRyScriptDefinitionKindHandler)
    {
        RyValueRef result = nullptr;
        if (!RyScriptCallHandlerInternal(getter.instance, getter.definition, nullptr, 0, &result))
            return false;
        // The handler's result is passed on as it came, without a further retain.
        r_value = result;
        return true;
    }
    return ThrowPropertyError(kRyScriptErrorPropertyNotFound, instance->module, name);
}

bool RyScriptSetPropertyOfInstance(RyScriptInstanceRef instance, RyNameRef name, RyValueRef value)
{
    RyScriptPropertyDefinition *property = FindProperty(instance, name);
    if (property == nullptr)
        return ThrowPropertyError(kRyScriptErrorPropertyNotFound, instance->module, name);
    // A setter index of 0 marks the property as read-only.
    if (property->setter == 0)
        return ThrowPropertyError(kRyScriptErrorCannotSetReadOnlyProperty, instance->module, name);
    Accessor setter = ResolveAccessor(instance, property->setter);
    RyTypeInfoRef expected;
    if (setter.definition->kind == kRyScriptDefinitionKindVariable)
        expected = RyScriptTypeOfDefinition(setter.module, setter.definition);
    else if (setter.definition->kind == kRyScriptDefinitionKindHandler)
    {
        RyTypeInfoRef type = RyScriptTypeOfDefinition(setter.module, setter.definition);
        // A setter handler must take exactly one parameter, the new value. With none or with two,
        // the property counts as read-only.
        if (RyHandlerTypeInfoGetParameterCount(type) != 1)
            return ThrowPropertyError(kRyScriptErrorCannotSetReadOnlyProperty, instance->module,
                                      name);
        expected = RyHandlerTypeInfoGetParameterType(type, 0);
    }
    else
        return ThrowPropertyError(kRyScriptErrorCannotSetReadOnlyProperty, instance->module, name);
    // Checked before anything changes, so a value of the wrong type neither alters the slot nor
    // starts the setter.
    if (!RyTypeInfoConforms(RyValueGetTypeInfo(value), expected))
    {
        // Clears whatever the check may have left pending, so that the property error with module,
        // type and value is the one reported.
        RyErrorReset();
        RyNameRef property_name = RyScriptDefinitionName(
            instance->module, reinterpret_cast<RyScriptDefinition *>(property));
        return RyErrorCreateAndThrow(RyScriptErrorType(kRyScriptErrorPropertyValueType), "module",
                                     RyValueOf(instance->module->record.name), "property",
                                     RyValueOf(property_name), "type", RyValueOf(expected), "value",
                                     value, nullptr);
    }
    if (setter.definition->kind == kRyScriptDefinitionKindVariable)
    {
        // A reference into the instance's array, so the assignment replaces the stored value in
        // place.
        RyValueRef &slot =
            setter.instance
                ->slots[RyScriptDefinitionAs<RyScriptVariableDefinition>(setter.definition)->slot];
        RyValueAssign(slot, value);
        return true;
    }
    // The array holds a reference of its own, released after the call whether it succeeded or not.
    // Releasing arguments[0] and not value stays balanced if the call replaced the entry.
    RyValueRef arguments[1] = {RyValueRetain(value)};
    bool ok =
        RyScriptCallHandlerInternal(setter.instance, setter.definition, arguments, 1, nullptr);
    RyValueRelease(arguments[0]);
    return ok;
}

bool RyScriptCallHandlerOfInstance(RyScriptInstanceRef instance, RyNameRef name,
                                   RyValueRef *x_arguments, uint32_t count, RyValueRef *r_result)
{
    RyScriptDefinition *handler =
        RyScriptFindExport(instance->module, name, kRyScriptDefinitionKindHandler);
    if (handler == nullptr)
        return RyErrorCreateAndThrow(RyScriptErrorType(kRyScriptErrorHandlerNotFound), "module",
                                     RyValueOf(instance->module->record.name), "handler",
                                     RyValueOf(name), nullptr);
    return RyScriptCallHandlerInternal(instance, handler, x_arguments, count, r_result);
}

// Treats a missing handler as success with the null value as result, so the caller cannot tell it
// from a handler that returned null. An error inside a handler that exists still fails.
bool RyScriptCallHandlerOfInstanceIfFound(RyScriptInstanceRef instance, RyNameRef name,
                                          RyValueRef *x_arguments, uint32_t count,
                                          RyValueRef *r_result)
{
    RyScriptDefinition *handler =
        RyScriptFindExport(instance->module, name, kRyScriptDefinitionKindHandler);
    if (handler == nullptr)
    {
        if (r_result != nullptr) *r_result = RyValueRetain(kRyNull);
        return true;
    }
    return RyScriptCallHandlerInternal(instance, handler, x_arguments, count, r_result);
}

// Skips the export lookup, so the caller must pass a definition that belongs to the instance's
// module.
bool RyScriptCallHandlerOfInstanceDirect(RyScriptInstanceRef instance,
                                         RyScriptDefinition *definition, RyValueRef *x_arguments,
                                         uint32_t count, RyValueRef *r_result)
{
    return RyScriptCallHandlerInternal(instance, definition, x_arguments, count, r_result);
}

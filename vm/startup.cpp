// VM start-up and shut-down: the builtin module descriptors, read from their images at
// start-up and made usable; the executable as the default foreign library; the VM's error
// types. A builtin module that cannot be made usable stays unusable and start-up goes on, but
// its error is reported on standard error rather than left pending for whatever runs next.
#include <cstdio>
#include <cstdlib>

#include "foundation/strings/string_encoding.h"
#include "foundation/strings/strings.h"
#include "foundation/types/foreign.h"
#include "foundation/values/error.h"
#include "foundation/values/name.h"
#include "foundation/values/owned.h"
#include "vm/vm_state.h"

RyScriptState g_ry_script = {};

namespace
{

struct ErrorRow
{
    const char *name;
    const char *message;
};

const ErrorRow kErrorRows[kRyScriptErrorCount] = {
    {"vantrel.lang.VariableUsedBeforeAssignedError",
     "Variables must be assigned before being used - variable %{variable} in "
     "%{module}.%{handler}"},
    {"vantrel.lang.ReturnValueTypeError",
     "Value is not of correct type for return - expected type %{type} when returning from "
     "%{module}.%{handler}"},
    {"vantrel.lang.VariableValueTypeError",
     "Value is not of correct type for assignment to variable - expected type %{type} for "
     "assigning to variable %{variable} in %{module}.%{handler}"},
    {"vantrel.lang.ArgumentValueTypeError",
     "Value is not of correct type for passing as argument - expected type %{type} for passing "
     "to parameter %{parameter} of %{module}.%{handler}"},
    {"vantrel.lang.NotABooleanValueError", "Value is not a boolean"},
    {"vantrel.lang.NotAStringValueError", "Value is not a string"},
    {"vantrel.lang.WrongNumberOfArgumentsError",
     "Wrong number of arguments passed to handler %{module}.%{handler}"},
    {"vantrel.lang.ForeignHandlerBindingError",
     "Unable to bind foreign handler %{module}.%{handler}"},
    {"vantrel.lang.PolymorphicHandlerBindingError", "Unable to bind appropriate handler"},
    {"vantrel.lang.NoMatchingHandlerError",
     "No matching handler for arguments with types (%{types}) - possible handlers "
     "(%{handlers})"},
    {"vantrel.lang.CannotSetReadOnlyPropertyError",
     "Cannot set read-only property %{module}.%{property}"},
    {"vantrel.lang.PropertyUsedBeforeAssignedError",
     "Properties must be set before begin used - property %{module}.%{property}"},
    {"vantrel.lang.PropertyValueTypeError",
     "Value is not of correct type for setting property - expected type %{type} for setting "
     "property %{module}.%{property}"},
    {"vantrel.lang.NotAHandlerValueError", "Value is not a handler"},
    {"vantrel.lang.HandlerNotFoundError", "No handler %{handler} in module %{module}"},
    {"vantrel.lang.PropertyNotFoundError", "No property %{property} in module %{module}"},
};

bool CreateErrorTypes(void)
{
    for (uint32_t i = 0; i < kRyScriptErrorCount; i++)
    {
        RyOwned<RyString> message;
        RyOwned<RyName> name, domain;
        if (!RyStringCreateWithCString(kErrorRows[i].message, message.out()) ||
            !RyNameCreate(RySTR(kErrorRows[i].name), name.out()) ||
            !RyNameCreate(RySTR("runtime"), domain.out()) ||
            !RyNamedErrorTypeInfoCreate(name, domain, message, g_ry_script.error_types[i]))
            return false;
    }
    return true;
}

// Takes the pending error and writes its message to standard error.
void ReportPendingError(RyScriptModule *module)
{
    RyErrorRef caught = nullptr;
    if (!RyErrorCatch(caught)) return;
    RyOwned<RyError> error(caught);
    char *name = nullptr;
    char *message = nullptr;
    if (RyStringConvertToUTF8String(RyNameGetString(module->record.name), name) &&
        RyStringConvertToUTF8String(RyErrorGetMessage(error), message))
        std::fprintf(stderr, "builtin module %s not usable: %s\n", name, message);
    std::free(name);
    std::free(message);
    RyErrorReset();
}

bool ReadBuiltin(RyBuiltinModule *descriptor)
{
    RyOwned<RyCustomValue> stream;
    if (!RyMemoryInputStreamCreate(descriptor->image, descriptor->image_size, stream.out()))
        return false;
    RyScriptModuleRef module;
    if (!RyScriptCreateModuleFromStream(stream, module)) return false;
    descriptor->module = module;
    module->initializer = descriptor->initializer;
    module->finalizer = descriptor->finalizer;
    module->shim_table = descriptor->shim_table;
    module->binary_shim_table = descriptor->binary_shim_table;
    module->shaped_shim_table = descriptor->shaped_shim_table;
    return true;
}

void ReleaseErrorTypes(void)
{
    for (RyTypeInfoRef &type : g_ry_script.error_types)
    {
        RyValueRelease(type);
        type = nullptr;
    }
}

} // namespace

RyTypeInfoRef RyScriptErrorType(RyScriptErrorKind kind)
{
    return g_ry_script.error_types[kind];
}

void RyScriptRegisterBuiltinModule(RyBuiltinModule *descriptor)
{
    if (descriptor->next != nullptr || descriptor == g_ry_script.builtins) return;
    descriptor->next = g_ry_script.builtins;
    g_ry_script.builtins = descriptor;
}

bool RyScriptInitialize(void)
{
    if (!RySLibraryCreateWithAddress(reinterpret_cast<const void *>(&RyScriptInitialize),
                                     g_ry_script.executable))
    {
        if (!RyErrorIsPending()) RyErrorThrowGeneric(RySTR("cannot find the executable"));
        return false;
    }
    for (RyBuiltinModule *descriptor = g_ry_script.builtins; descriptor != nullptr;
         descriptor = descriptor->next)
        if (!ReadBuiltin(descriptor)) return false;
    if (!CreateErrorTypes()) return false;
    g_ry_script.bool_type = RyTypeInfoFollowNamed(kRyBoolTypeInfo);
    g_ry_script.c_bool_type = RyTypeInfoFollowNamed(kRyCBoolTypeInfo);
    g_ry_script.c_float_type = RyTypeInfoFollowNamed(kRyFloatTypeInfo);
    g_ry_script.c_double_type = RyTypeInfoFollowNamed(kRyDoubleTypeInfo);
    for (RyBuiltinModule *descriptor = g_ry_script.builtins; descriptor != nullptr;
         descriptor = descriptor->next)
        if (!RyScriptEnsureModuleIsUsable(descriptor->module))
            ReportPendingError(descriptor->module);
    g_ry_script.load_library = nullptr;
    return true;
}

void RyScriptFinalize(void)
{
    for (RyBuiltinModule *descriptor = g_ry_script.builtins; descriptor != nullptr;
         descriptor = descriptor->next)
    {
        RyScriptReleaseModule(descriptor->module);
        descriptor->module = nullptr;
    }
    ReleaseErrorTypes();
    RyScriptReleaseSpareFrames();
    RyScriptReleaseSpareValues();
    RyValueRelease(g_ry_script.executable);
    g_ry_script.executable = nullptr;
}

bool RyScriptForEachBuiltinModule(bool (*callback)(void *context, RyScriptModuleRef module),
                                  void *context)
{
    for (RyBuiltinModule *descriptor = g_ry_script.builtins; descriptor != nullptr;
         descriptor = descriptor->next)
        if (!callback(context, descriptor->module)) return false;
    return true;
}

void RyScriptSetLoadLibraryCallback(RyScriptLoadLibraryCallback callback)
{
    g_ry_script.load_library = callback;
}

RySLibraryRef RyScriptGetExecutableLibrary(void)
{
    return g_ry_script.executable;
}

bool RyScriptLoadForeignLibrary(RyScriptModuleRef module, RyStringRef name,
                                RySLibraryRef &r_library)
{
    if (RyStringIsEmpty(name))
    {
        if (g_ry_script.executable == nullptr)
            return RyErrorThrowGeneric(RySTR("unable to load foreign library"));
        r_library = RyValueRetain(g_ry_script.executable);
        return true;
    }
    if (g_ry_script.load_library != nullptr)
        return g_ry_script.load_library(module, name, r_library);
    return RySLibraryCreateWithPath(name, r_library);
}

void RyScriptSetWidgetHooks(RyScriptWidgetBeforeHook before, RyScriptWidgetAfterHook after)
{
    g_ry_script.before_hook = before;
    g_ry_script.after_hook = after;
}

RyScriptModuleRef RyScriptGetCurrentModule(void)
{
    return g_ry_script.current;
}

RyScriptModuleRef RyScriptSetCurrentModule(RyScriptModuleRef module)
{
    RyScriptModuleRef previous = g_ry_script.current;
    g_ry_script.current = module;
    return previous;
}

void RyScriptSetInstructionBudget(uint64_t budget)
{
    g_ry_script.instruction_budget = budget;
}

void RyScriptSetModuleShimTable(RyScriptModuleRef module, const RyBuiltinShim *table)
{
    module->shim_table = table;
}

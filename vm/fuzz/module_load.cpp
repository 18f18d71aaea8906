// Fuzz target of the module reader, the linker, the validator and the interpreter: bytes are
// read as images back to back, each image is made usable, and every exported handler is
// called with null arguments under an instruction budget. Foreign libraries are refused and
// executable symbols are limited to the foundation's type functions, so that only trusted
// code can be bound.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "foundation/collections/data.h"
#include "foundation/fuzz/fuzz_support.h"
#include "foundation/strings/string_encoding.h"
#include "foundation/system/system.h"
#include "foundation/values/error.h"
#include "foundation/values/owned.h"
#include "vm/builtins/builtin_shims.h"
#include "vm/module.h"

namespace
{

// The foundation's type functions take no arguments and end in "TypeInfo"; its one type
// constructor makes structure types from a layout string. Nothing else may be called.
bool IsTypeFunction(RyStringRef name, RyScriptSymbolUse use)
{
    char *text = nullptr;
    if (!RyStringConvertToUTF8String(name, text)) return false;
    size_t length = std::strlen(text);
    bool constructor = std::strcmp(text, "RyAggregateTypeInfo") == 0;
    // Accessors that end the same way but take a value are not type functions.
    bool accessor = std::strstr(text, "Get") != nullptr;
    bool function = !constructor && !accessor && length > 10 && std::strncmp(text, "Ry", 2) == 0 &&
                    std::strcmp(text + length - 8, "TypeInfo") == 0;
    std::free(text);
    switch (use)
    {
    case kRyScriptSymbolUseTypeFunction:
        return function;
    case kRyScriptSymbolUseTypeConstructor:
        return constructor;
    default:
        return false;
    }
}

void CallExports(RyScriptModuleRef module)
{
    RyScriptInstanceRef instance = nullptr;
    if (!RyScriptCreateInstanceOfModule(module, instance))
    {
        RyErrorReset();
        return;
    }
    RyScriptModuleRecord &record = module->record;
    for (uint32_t i = 0; i < record.exported_definition_count; i++)
    {
        RyScriptDefinition *definition = record.definitions[record.exported_definitions[i].index];
        if (definition->kind != kRyScriptDefinitionKindHandler) continue;
        RyTypeInfoRef type = RyScriptTypeOfDefinition(module, definition);
        uint32_t count = RyHandlerTypeInfoGetParameterCount(type);
        if (count > 64) continue;
        RyValueRef arguments[64];
        for (uint32_t a = 0; a < count; a++)
            arguments[a] = RyValueRetain(kRyNull);
        RyValueRef result = nullptr;
        RyScriptSetInstructionBudget(100000);
        if (!RyScriptCallHandlerOfInstanceDirect(instance, definition, arguments, count, &result))
            RyErrorReset();
        RyScriptSetInstructionBudget(0);
        RyValueRelease(result);
        for (uint32_t a = 0; a < count; a++)
            RyValueRelease(arguments[a]);
    }
    RyScriptReleaseInstance(instance);
}

} // namespace

// The foundation, the system layer and the VM stay up for the whole run.
extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    RY_FUZZ_CHECK(RyFoundationStartup() && RySInitialize() && RyScriptInitialize());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    RyScriptSetForeignPolicy(false, IsTypeFunction);
    RyOwned<RyData> bytes;
    RyScriptModuleArray modules = {nullptr, 0};
    bool read = RyDataCreateWithBytes(data, uint32_t(size), bytes.out()) &&
                RyScriptCreateModulesFromData(bytes, modules);
    RyErrorReset();
    // Accepted when every image read, linked and validated.
    bool usable = read;
    for (uint32_t i = 0; i < modules.count; i++)
    {
        if (RyScriptEnsureModuleIsUsable(modules.modules[i]))
            CallExports(modules.modules[i]);
        else
            usable = false;
        RyErrorReset();
    }
    RyFuzzReport(usable);
    RyScriptReleaseModuleArray(modules);
    RyScriptSetForeignPolicy(true, nullptr);
    return 0;
}

// The list of loaded extensions and what loads, registers and unloads them.
#include "modules/extension/extension_registry.h"

#include <new>

#include "exec/engine/engine.h"
#include "exec/security/secure_mode.h"
#include "foundation/collections/array.h"
#include "foundation/collections/proper_list.h"
#include "foundation/strings/format.h"
#include "foundation/strings/string_compare.h"
#include "foundation/types/foreign.h"
#include "foundation/values/error.h"
#include "foundation/values/name.h"
#include "foundation/values/owned.h"
#include "modules/extension/extension_state.h"
#include "objects/system/facade.h"
#include "objects/utilities/utilities.h"

RyLoadedExtension *RyExtensionList = nullptr;
bool RyExtensionListChanged = false;
RyArrayRef RyExtensionHandlerTable = nullptr;

namespace
{

// The result becomes the pending error's message when there is one, else the fallback.
void SetResultFromError(RyExecContext &context, const char *fallback)
{
    RyErrorRef error = nullptr;
    if (RyErrorCatch(error))
    {
        RyOwned<RyError> owned(error);
        return context.SetTheResultToValue(RyValueOf(RyErrorGetMessage(error)));
    }
    context.SetTheResultToStaticCString(fallback);
}

void FreeRecord(RyLoadedExtension *record)
{
    if (record->instance != nullptr) RyScriptReleaseInstance(record->instance);
    RyScriptReleaseModule(record->module);
    RyValueRelease(record->name);
    RyValueRelease(record->resource_path);
    delete record;
}

RyLoadedExtension *FindByModule(RyScriptModuleRef module)
{
    for (RyLoadedExtension *at = RyExtensionList; at != nullptr; at = at->next)
        if (at->module == module) return at;
    return nullptr;
}

bool RegisterBuiltin(void *context, RyScriptModuleRef module)
{
    if (module == nullptr || (!RyScriptIsLibraryModule(module) && !RyScriptIsWidgetModule(module)))
        return true;
    return RyExtensionRegister(*static_cast<RyExecContext *>(context), module);
}

bool Mapped(RyStringRef text)
{
    RyOwned<RyName> name;
    RyOwned<RyString> path;
    if (!RyNameCreate(text, name.out()))
    {
        RyErrorReset();
        return false;
    }
    return RyExecEngine::FetchLibraryMapping(name, path.out());
}

// The VM's load-library callback: the library a binding string names, by its mapped path.
bool ResolveForeignLibrary(RyScriptModuleRef module, RyStringRef name, RySLibraryRef &r_library)
{
    RyOwned<RyString> path;
    r_library = nullptr;
    RyStringRef module_name =
        module != nullptr ? RyNameGetString(RyScriptGetNameOfModule(module)) : kRyEmptyString;
    if (!RyExtensionMapForeignLibrary(module_name, name, path.out()))
    {
        RyErrorReset();
        return false;
    }
    r_library = RyLibraryLoad(path);
    return r_library != nullptr;
}

// The support modules must be named under the main module: "main.name.".
void LoadModules(RyExecContext &context, const RyScriptModuleArray &modules,
                 RyStringRef resource_path)
{
    RyScriptModuleRef main = modules.modules[0];
    RyOwned<RyString> prefix;
    if (!RyStringFormat(prefix.out(), "%@.", RyScriptGetNameOfModule(main)))
        return SetResultFromError(context, "failed to load module");
    for (uint32_t i = 1; i < modules.count; i++)
    {
        RyStringRef name = RyNameGetString(RyScriptGetNameOfModule(modules.modules[i]));
        if (!RyStringBeginsWith(name, prefix, kRyStringOptionFolded, nullptr))
        {
            RyOwned<RyString> message;
            if (!RyStringFormat(message.out(),
                                "failed to load modules: support modules' names did not "
                                "begin with '%@'",
                                RyScriptGetNameOfModule(main)))
                return SetResultFromError(context, "failed to load module");
            return context.SetTheResultToValue(RyValueOf(message.get()));
        }
    }
    if (!RyExtensionRegister(context, main)) return;
    if (resource_path != nullptr && !RyStringIsEmpty(resource_path))
        (void)RyExtensionSetResourcePath(main, resource_path);
}

} // namespace

bool RyExtensionMapForeignLibrary(RyStringRef module_name, RyStringRef library, RyStringRef &r_path)
{
    RyOwned<RyString> key;
    if (!RyStringFormat(key.out(), "%@/%@", module_name, library)) return false;
    if (Mapped(key)) return RyStringFormat(r_path, "./%@", key.get());
    if (Mapped(library)) return RyStringFormat(r_path, "./%@", library);
    r_path = RyValueRetain(library);
    return true;
}

bool RyExtensionInitialize()
{
    RyExtensionFinalize();
    RyScriptSetLoadLibraryCallback(ResolveForeignLibrary);
    RyExecContext context;
    return RyScriptForEachBuiltinModule(RegisterBuiltin, &context);
}

void RyExtensionFinalize()
{
    while (RyExtensionList != nullptr)
    {
        RyLoadedExtension *record = RyExtensionList;
        RyExtensionList = record->next;
        FreeRecord(record);
    }
    RyValueRelease(RyExtensionHandlerTable);
    RyExtensionHandlerTable = nullptr;
    RyExtensionListChanged = false;
}

void RyExtensionLoadFromFile(RyExecContext &context, RyStringRef file_name,
                             RyStringRef resource_path)
{
    context.SetTheResultToEmpty();
    RyOwned<RyString> resolved;
    if (!RySystemResolvePath(file_name, resolved.out()))
    {
        RyErrorReset();
        return;
    }
    RyOwned<RyData> data;
    if (!RyUrlGetBinaryFile(context, resolved, data.out())) return;
    RyExtensionLoadFromData(context, data, resource_path);
}

void RyExtensionLoadFromData(RyExecContext &context, RyDataRef data, RyStringRef resource_path)
{
    context.SetTheResultToEmpty();
    if (!RySecureModeCanUseExtensions())
        return context.SetTheResultToStaticCString("no permission to load module");
    RyScriptModuleArray modules = {nullptr, 0};
    if (!RyScriptCreateModulesFromData(data, modules) || modules.count == 0)
    {
        SetResultFromError(context, "failed to load module");
        return RyScriptReleaseModuleArray(modules);
    }
    LoadModules(context, modules, resource_path);
    RyScriptReleaseModuleArray(modules);
}

bool RyExtensionRegister(RyExecContext &context, RyScriptModuleRef module)
{
    if (!RyScriptEnsureModuleIsUsable(module))
    {
        SetResultFromError(context, "module is not usable");
        return false;
    }
    RyScriptInstanceRef instance = nullptr;
    if (RyScriptIsLibraryModule(module) && !RyScriptCreateInstanceOfModule(module, instance))
    {
        RyErrorReset();
        context.SetTheResultToStaticCString("could not instantiate module");
        return false;
    }
    auto *record = new (std::nothrow) RyLoadedExtension;
    if (record == nullptr)
    {
        if (instance != nullptr) RyScriptReleaseInstance(instance);
        context.SetTheResultToStaticCString("out of memory");
        return false;
    }
    record->next = RyExtensionList;
    record->name = RyValueRetain(RyScriptGetNameOfModule(module));
    record->module = RyScriptRetainModule(module);
    record->instance = instance;
    RyExtensionList = record;
    RyExtensionListChanged = true;
    return true;
}

void RyExtensionUnload(RyExecContext &context, RyStringRef name)
{
    RyOwned<RyName> key;
    if (!RyNameCreate(name, key.out())) return context.SetStatus(kRyExecStatusError);
    RyLoadedExtension **link = &RyExtensionList;
    while (*link != nullptr && !RyNameIsEqualToCaseless((*link)->name, key))
        link = &(*link)->next;
    if (*link == nullptr) return context.SetTheResultToStaticCString("module not loaded");
    // Only the record (and a library's instance) may hold the module.
    RyLoadedExtension *record = *link;
    uint32_t held = record->instance != nullptr ? 2 : 1;
    if (RyScriptGetRetainCountOfObject(record->module) != held)
        return context.SetTheResultToStaticCString("module in use");
    *link = record->next;
    RyExtensionListChanged = true;
    FreeRecord(record);
}

void RyExtensionListLoaded(RyExecContext &context, RyProperListRef &r_list)
{
    RyOwned<RyProperList> list;
    bool made = RyProperListCreateMutable(list.out());
    for (RyLoadedExtension *at = RyExtensionList; made && at != nullptr; at = at->next)
        made = RyProperListPushElementOntoBack(list, RyValueOf(at->name));
    if (!made) return context.SetStatus(kRyExecStatusError);
    r_list = list.take();
}

bool RyExtensionSetResourcePath(RyScriptModuleRef module, RyStringRef path)
{
    RyLoadedExtension *record = FindByModule(module);
    if (record == nullptr) return false;
    RyStringRef resolved = nullptr;
    if (!RySystemResolvePath(path, resolved))
    {
        RyErrorReset();
        return false;
    }
    RyValueRelease(record->resource_path);
    record->resource_path = resolved;
    return true;
}

bool RyExtensionGetResourcePath(RyScriptModuleRef module, RyStringRef &r_path)
{
    RyLoadedExtension *record = FindByModule(module);
    if (record == nullptr) return false;
    r_path =
        RyValueRetain(record->resource_path != nullptr ? record->resource_path : kRyEmptyString);
    return true;
}

bool RyExtensionRebuildHandlerTable()
{
    RyValueRelease(RyExtensionHandlerTable);
    RyExtensionHandlerTable = nullptr;
    RyOwned<RyArray> table;
    if (!RyArrayCreateMutable(table.out())) return false;
    for (RyLoadedExtension *at = RyExtensionList; at != nullptr; at = at->next)
    {
        if (at->instance == nullptr || !RyScriptIsLibraryModule(at->module)) continue;
        RyOwned<RyProperList> handlers;
        if (!RyScriptListHandlersOfModule(at->module, handlers.out())) return false;
        for (uint32_t i = 0; i < RyProperListGetLength(handlers); i++)
        {
            RyValueRef entry = RyProperListFetchElementAtIndex(handlers, i);
            if (RyValueGetTypeCode(entry) != kRyValueTypeCodeName) continue;
            RyNameRef handler = RyValueAs<RyName>(entry);
            RyValueRef existing = nullptr;
            // The newest library's handler of a name wins.
            if (RyArrayFetchValue(table, false, handler, existing)) continue;
            RyOwned<RyForeignValue> pointer;
            RyLoadedExtension *record = at;
            if (!RyForeignValueCreate(kRyPointerTypeInfo, &record, pointer.out()) ||
                !RyArrayStoreValue(table, false, handler, RyValueOf(pointer.get())))
                return false;
        }
    }
    RyExtensionHandlerTable = table.take();
    RyExtensionListChanged = false;
    return true;
}

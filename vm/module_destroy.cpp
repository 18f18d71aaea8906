// Destroying a module when its last reference goes: its finaliser, what linking built, its
// foreign library cache and finally every field that reading stored.
#include "foundation/values/memory.h"
#include "vm/vm_state.h"

// Teardown goes from what depends on the record to the record itself. The finaliser runs before
// anything else is undone, and the record is released last because the loops take their counts and
// definitions from it. The module object's own memory is not freed here.
void RyScriptDestroyModule(RyScriptModule *module)
{
    if (module->finalizer != nullptr) module->finalizer(module);
    RyScriptReleaseLinkState(module);
    RyScriptUnlinkLoadedModule(module);
    for (uint32_t i = 0; i < module->library_count; i++)
    {
        RyValueRelease(RyValueOf(module->libraries[i].name));
        RyValueRelease(module->libraries[i].library);
    }
    RyMemoryDeleteArray(module->libraries);
    if (module->constants != nullptr)
        for (uint32_t i = 0; i < module->record.value_count; i++)
            RyValueRelease(module->constants[i].value);
    RyMemoryDeleteArray(module->constants);
    for (uint32_t i = 0; i < module->record.definition_count; i++)
        if (module->record.definitions[i]->kind == kRyScriptDefinitionKindForeignHandler)
        {
            auto *handler = RyScriptDefinitionAs<RyScriptForeignHandlerDefinition>(
                module->record.definitions[i]);
            // The schema has no row for this array, so releasing the record would not free it.
            RyMemoryDeleteArray(handler->resolved_types);
            // The imported entries are read only in the usable state, and single entries may still
            // be null.
            if (handler->direct.state == kRyScriptDirectShimUsable)
                for (uint32_t parameter = 0; parameter < handler->direct.count; parameter++)
                    if (handler->direct.imported[parameter] != nullptr)
                        RyValueRelease(handler->direct.imported[parameter]);
        }
    // Otherwise the global would keep pointing at a destroyed module.
    if (g_ry_script.current == module) g_ry_script.current = nullptr;
    RyPickleRelease(&kRyScriptModuleRecordPickleInfo, &module->record);
}

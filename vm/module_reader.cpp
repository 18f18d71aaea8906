// Reading module images: a four-byte header, then one pickled module record. A module read
// here joins the loaded list but is not usable until linking has checked it.
#include <cstring>

#include "foundation/collections/data.h"
#include "foundation/strings/strings.h"
#include "foundation/values/error.h"
#include "foundation/values/memory.h"
#include "foundation/values/name.h"
#include "foundation/values/owned.h"
#include "vm/vm_state.h"

namespace
{

// Each way of loading ends in RyScriptCreateModuleFromStream, which checks the header, reads a
// record into a new object, validates it, refuses a name already loaded and only then links the
// module into g_ry_script.loaded. The data variants wrap the bytes in a memory stream, and the
// plural variants repeat until no bytes are left. A failure before linking deletes the half-built
// object directly.
const uint8_t kMagic[2] = {'V', 'N'};
const uint8_t kFormat[2] = {0x02, 0x00};

// Owns a stream value, which is a foundation value.
using OwnedStream = RyOwned<RyCustomValue>;

bool ThrowReadError(void)
{
    return RyErrorThrowGeneric(RySTR("error reading module"));
}

} // namespace

// The module goes in at the head and must not be listed already: linking the head again would make
// it point to itself and lookups could loop for ever.
void RyScriptLinkLoadedModule(RyScriptModule *module)
{
    module->next_loaded = g_ry_script.loaded;
    g_ry_script.loaded = module;
}

void RyScriptUnlinkLoadedModule(RyScriptModule *module)
{
    // The loop holds the address of the pointer that leads to each module, so removing the head
    // needs no special case. A module that is not listed is left alone.
    for (RyScriptModule **link = &g_ry_script.loaded; *link != nullptr;
         link = &(*link)->next_loaded)
        if (*link == module)
        {
            *link = module->next_loaded;
            module->next_loaded = nullptr;
            return;
        }
}

bool RyScriptCreateModuleFromStream(RyStreamRef stream, RyScriptModuleRef &r_module)
{
    uint8_t header[4];
    if (!RyStreamRead(stream, header, sizeof header))
    {
        // An error the stream has already raised is kept; the general one is thrown only when none
        // is pending.
        if (!RyErrorIsPending()) return ThrowReadError();
        return false;
    }
    if (std::memcmp(header, kMagic, 2) != 0) return RyErrorThrowGeneric(RySTR("not a module"));
    if (std::memcmp(header + 2, kFormat, 2) != 0)
        return RyErrorThrowGeneric(RySTR("module format not supported"));

    RyScriptObjectRef object;
    if (!RyScriptCreateObject(kRyScriptObjectKindModule, sizeof(RyScriptModule), object))
        return false;
    auto *module = static_cast<RyScriptModule *>(object);
    if (!RyPickleRead(stream, &kRyScriptModuleRecordPickleInfo, &module->record))
    {
        RyMemoryDelete(module);
        if (!RyErrorIsPending()) return ThrowReadError();
        return false;
    }
    // This must come before linking, so that no module with unchecked indices can be found in the
    // loaded list.
    if (!RyScriptCheckModuleRecord(module->record))
    {
        // The read has succeeded, so the record's contents are released before the object that
        // holds them.
        RyPickleRelease(&kRyScriptModuleRecordPickleInfo, &module->record);
        RyMemoryDelete(module);
        return ThrowReadError();
    }
    RyScriptModuleRef existing;
    // The new module is not linked yet, so the lookup cannot find the module itself. Case is
    // ignored: "Foo" is refused while "foo" is loaded.
    if (RyScriptLookupModule(module->record.name, existing))
    {
        RyPickleRelease(&kRyScriptModuleRecordPickleInfo, &module->record);
        RyMemoryDelete(module);
        return RyErrorThrowGeneric(RySTR("module already loaded"));
    }
    RyScriptLinkLoadedModule(module);
    r_module = module;
    return true;
}

bool RyScriptCreateModuleFromData(RyDataRef data, RyScriptModuleRef &r_module)
{
    OwnedStream stream;
    if (!RyMemoryInputStreamCreate(RyDataGetBytePtr(data), RyDataGetLength(data), stream.out()))
        return false;
    return RyScriptCreateModuleFromStream(stream, r_module);
}

// An empty stream succeeds with an empty array. If a later module fails, the ones read before it
// stay in r_array and in the loaded list.
bool RyScriptCreateModulesFromStream(RyStreamRef stream, RyScriptModuleArray &r_array)
{
    r_array = {nullptr, 0};
    for (;;)
    {
        uint64_t available;
        if (!RyStreamGetAvailableForRead(stream, available)) return false;
        if (available == 0) return true;
        RyScriptModuleRef module;
        if (!RyScriptCreateModuleFromStream(stream, module)) return false;
        // The resize works on local copies, so r_array still describes its old block if it fails.
        size_t room = r_array.count;
        void *block = r_array.modules;
        if (!RyMemoryResizeArray(room + 1, sizeof(RyScriptModuleRef), block, room))
        {
            // The module is not in the array yet, so releasing the array would miss it.
            RyScriptReleaseModule(module);
            return false;
        }
        r_array.modules = static_cast<RyScriptModuleRef *>(block);
        r_array.modules[r_array.count++] = module;
    }
}

bool RyScriptCreateModulesFromData(RyDataRef data, RyScriptModuleArray &r_array)
{
    r_array = {nullptr, 0};
    OwnedStream stream;
    if (!RyMemoryInputStreamCreate(RyDataGetBytePtr(data), RyDataGetLength(data), stream.out()))
        return false;
    return RyScriptCreateModulesFromStream(stream, r_array);
}

void RyScriptReleaseModuleArray(RyScriptModuleArray &x_array)
{
    RyScriptReleaseObjectArray(reinterpret_cast<RyScriptObjectRef *>(x_array.modules),
                               x_array.count);
    RyMemoryDeleteArray(x_array.modules);
    // Clearing the array leaves no stale pointers or count behind.
    x_array = {nullptr, 0};
}

// The result is the listed pointer, with no reference taken here. When nothing matches, r_module
// is left untouched.
bool RyScriptLookupModule(RyNameRef name, RyScriptModuleRef &r_module)
{
    for (RyScriptModule *module = g_ry_script.loaded; module != nullptr;
         module = module->next_loaded)
        if (RyNameIsEqualToCaseless(module->record.name, name))
        {
            r_module = module;
            return true;
        }
    return false;
}

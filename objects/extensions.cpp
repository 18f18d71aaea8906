// The loaded extensions, a list of module references in load order.
#include "objects/extensions.h"

#include <new>
#include <vector>

#include "vm/script.h"

namespace
{

std::vector<RyScriptModuleRef> &Loaded()
{
    static std::vector<RyScriptModuleRef> s_loaded;
    return s_loaded;
}

bool Append(void *, RyScriptModuleRef module)
{
    // A builtin that did not read has no module and is no extension.
    if (module == nullptr) return true;
    try
    {
        Loaded().push_back(module);
    }
    catch (const std::bad_alloc &)
    {
        return false;
    }
    RyScriptRetainModule(module);
    return true;
}

} // namespace

bool RyExtensionInitialize()
{
    RyExtensionFinalize();
    // The program entry starts the VM before the engine; without it no extension can run.
    if (RyScriptGetExecutableLibrary() == nullptr) return false;
    if (RyScriptForEachBuiltinModule(Append, nullptr)) return true;
    RyExtensionFinalize();
    return false;
}

void RyExtensionFinalize()
{
    for (RyScriptModuleRef module : Loaded())
        RyScriptReleaseModule(module);
    Loaded().clear();
    Loaded().shrink_to_fit();
}

uint32_t RyExtensionLoadedCount()
{
    return uint32_t(Loaded().size());
}

RyScriptModule *RyExtensionLoadedAt(uint32_t index)
{
    return index < Loaded().size() ? Loaded()[index] : nullptr;
}

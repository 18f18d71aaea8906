// The permission word as scripts see it: secure mode, the categories, and the permissions
// still granted. Scripts can only ever add restrictions.
#include "exec/engine/engine.h"
#include "exec/security/secure_mode.h"
#include "script/enum_tables.h"

namespace
{

const RyEnumElement kCategories[] = {
    {"disk", kRySecureModeDisk, false},
    {"network", kRySecureModeNetwork, false},
    {"process", kRySecureModeProcess, false},
    {"registryRead", kRySecureModeRegistryRead, false},
    {"registryWrite", kRySecureModeRegistryWrite, false},
    {"printing", kRySecureModePrinting, false},
    {"privacy", kRySecureModePrivacy, false},
    {"applescript", kRySecureModeAppleScript, false},
    {"doalternate", kRySecureModeDoAlternate, false},
    {"external", kRySecureModeExternal, false},
    {"extension", kRySecureModeExtension, false},
};

} // namespace

const RyEnumTable kRySecurityCategoriesSet = {
    "Engine.SecurityCategories", sizeof kCategories / sizeof kCategories[0], kCategories};

void RyExecEngine::GetSecureMode(RyExecContext &, bool &r_value)
{
    r_value = RySecureModeMask == kRySecureModeAll;
}

// Whatever the value, even false: there is no way back to fewer restrictions.
void RyExecEngine::SetSecureMode(RyExecContext &, bool)
{
    RySecureModeMask = kRySecureModeAll;
}

void RyExecEngine::GetSecurityCategories(RyExecContext &, uint32_t &r_value)
{
    r_value = kRySecureModeAll;
}

void RyExecEngine::GetSecurityPermissions(RyExecContext &, uint32_t &r_value)
{
    r_value = ~RySecureModeMask & kRySecureModeAll;
}

void RyExecEngine::SetSecurityPermissions(RyExecContext &, uint32_t value)
{
    RySecureModeMask |= ~value & kRySecureModeAll;
}

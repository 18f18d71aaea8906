// Environment variables through the services. Names that cannot name a variable and text
// holding a NUL (which the C library would cut short) are refused before they get there.
#include "objects/system/environment.h"

#include <cstring>

#include "foundation/strings/string_encoding.h"
#include "foundation/values/error.h"
#include "foundation/values/memory.h"
#include "objects/system/facade.h"

namespace
{

// Whether the string can cross into the environment: no NUL, and for a name no "=" and not
// empty.
bool CanCross(RyStringRef string, bool is_name)
{
    char *bytes;
    uint32_t count;
    if (!RyStringConvertToUTF8(string, bytes, count))
    {
        RyErrorReset();
        return false;
    }
    bool ok = memchr(bytes, 0, count) == nullptr &&
              (!is_name || (count != 0 && memchr(bytes, '=', count) == nullptr));
    RyMemoryDeallocate(bytes);
    return ok;
}

} // namespace

bool RySystemGetEnv(RyStringRef name, RyStringRef &r_value)
{
    return CanCross(name, true) && RySystemServicesGet()->GetEnv(name, r_value);
}

bool RySystemSetEnv(RyStringRef name, RyStringRef text)
{
    return CanCross(name, true) && CanCross(text, false) &&
           RySystemServicesGet()->SetEnv(name, text);
}

bool RySystemUnsetEnv(RyStringRef name)
{
    return CanCross(name, true) && RySystemServicesGet()->SetEnv(name, nullptr);
}

// The builtin module's helpers: one step of each counted and ranged repeat form, and the
// throw that ends a handler with an error of its own words.
#include "foundation/values/error.h"
#include "vm/script.h"

bool RyScriptBuiltinRepeatCounted(uint32_t &x_count)
{
    if (x_count == 0) return false;
    x_count--;
    return true;
}

bool RyScriptBuiltinRepeatUpToCondition(double counter, double limit)
{
    return counter <= limit;
}

double RyScriptBuiltinRepeatUpToIterate(double counter, double step)
{
    return counter + step;
}

bool RyScriptBuiltinRepeatDownToCondition(double counter, double limit)
{
    return counter >= limit;
}

double RyScriptBuiltinRepeatDownToIterate(double counter, double step)
{
    return counter + step;
}

bool RyScriptBuiltinThrow(RyStringRef reason)
{
    return RyErrorThrowGeneric(reason);
}

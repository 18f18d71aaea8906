// Reading the elements of option arrays, which routines take as their named settings: fetch
// the element and convert it, or give the default when an optional key is missing.
#include "foundation/collections/array.h"
#include "foundation/values/error.h"
#include "foundation/values/number.h"
#include "foundation/values/owned.h"
#include "script/exec_context.h"

namespace
{

// The borrowed element, or null when the key is missing.
RyValueRef Element(RyArrayRef array, RyNameRef key, bool case_sensitive)
{
    RyValueRef value;
    return RyArrayFetchValue(array, case_sensitive, key, value) ? value : nullptr;
}

} // namespace

bool RyExecContext::CopyElementAsBoolean(RyArrayRef array, RyNameRef key, bool case_sensitive,
                                         RyBooleanRef &r_value)
{
    RyValueRef element = Element(array, key, case_sensitive);
    return element != nullptr && ConvertToBoolean(element, r_value);
}

bool RyExecContext::CopyOptionalElementAsBoolean(RyArrayRef array, RyNameRef key,
                                                 bool case_sensitive, RyBooleanRef &r_value)
{
    RyValueRef element = Element(array, key, case_sensitive);
    if (element != nullptr) return ConvertToBoolean(element, r_value);
    r_value = RyValueRetain(kRyFalse);
    return true;
}

bool RyExecContext::CopyElementAsString(RyArrayRef array, RyNameRef key, bool case_sensitive,
                                        RyStringRef &r_value)
{
    RyValueRef element = Element(array, key, case_sensitive);
    return element != nullptr && ConvertToString(element, r_value);
}

bool RyExecContext::CopyOptionalElementAsString(RyArrayRef array, RyNameRef key,
                                                bool case_sensitive, RyStringRef &r_value)
{
    RyValueRef element = Element(array, key, case_sensitive);
    if (element != nullptr) return ConvertToString(element, r_value);
    r_value = RyValueRetain(kRyEmptyString);
    return true;
}

bool RyExecContext::CopyElementAsNumber(RyArrayRef array, RyNameRef key, bool case_sensitive,
                                        RyNumberRef &r_value)
{
    RyValueRef element = Element(array, key, case_sensitive);
    return element != nullptr && ConvertToNumber(element, r_value);
}

bool RyExecContext::CopyElementAsInteger(RyArrayRef array, RyNameRef key, bool case_sensitive,
                                         int32_t &r_value)
{
    RyValueRef element = Element(array, key, case_sensitive);
    return element != nullptr && ConvertToInteger(element, r_value);
}

bool RyExecContext::CopyElementAsUnsignedInteger(RyArrayRef array, RyNameRef key,
                                                 bool case_sensitive, uint32_t &r_value)
{
    RyValueRef element = Element(array, key, case_sensitive);
    return element != nullptr && ConvertToUnsignedInteger(element, r_value);
}

bool RyExecContext::CopyElementAsReal(RyArrayRef array, RyNameRef key, bool case_sensitive,
                                      double &r_value)
{
    RyValueRef element = Element(array, key, case_sensitive);
    return element != nullptr && ConvertToReal(element, r_value);
}

bool RyExecContext::CopyElementAsArray(RyArrayRef array, RyNameRef key, bool case_sensitive,
                                       RyArrayRef &r_value)
{
    RyValueRef element = Element(array, key, case_sensitive);
    return element != nullptr && ConvertToArray(element, r_value, false);
}

bool RyExecContext::CopyOptionalElementAsArray(RyArrayRef array, RyNameRef key, bool case_sensitive,
                                               RyArrayRef &r_value)
{
    RyValueRef element = Element(array, key, case_sensitive);
    if (element != nullptr) return ConvertToArray(element, r_value, false);
    r_value = RyValueRetain(kRyEmptyArray);
    return true;
}

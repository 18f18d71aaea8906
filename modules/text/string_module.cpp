// The string module. The statements replace or change the target only once the result is whole,
// so a failure (out of memory, say) leaves the target as it was; puts change a target held once
// in place.
#include "modules/text/string_module.h"
#include "foundation/strings/mutable_strings.h"
#include "foundation/strings/string_compare.h"
#include "foundation/strings/strings.h"
#include "foundation/text/locale.h"
#include "foundation/values/owned.h"
#include "modules/common/library_targets.h"

namespace
{

RyStringRef StringOrEmpty(RyValueRef value)
{
    if (value == nullptr || RyValueGetTypeCode(value) != kRyValueTypeCodeString)
        return kRyEmptyString;
    return RyValueAs<RyString>(value);
}

// Freezes the finished copy, which the holder gives up only once that worked.
bool Freeze(RyOwned<RyString> &x_copy, RyStringRef &r_frozen)
{
    if (!RyStringCopyAndRelease(x_copy, r_frozen)) return false;
    x_copy.forget();
    return true;
}

bool Put(RyStringRef source, bool before, RyValueRef &x_target)
{
    auto put = [&](RyStringRef string)
    { return before ? RyStringPrepend(string, source) : RyStringAppend(string, source); };
    // Nothing, or a value other than a string, is put into as the empty string, and replaced
    // only once the put worked.
    RyStringRef target = StringOrEmpty(x_target);
    if (RyValueOf(target) != x_target)
    {
        RyValueRetain(target);
        if (!RyLibraryChangeCopy(target, put))
        {
            RyValueRelease(target);
            return false;
        }
        RyValueRelease(x_target);
        x_target = RyValueOf(target);
        return true;
    }
    bool done = RyLibraryChangeTarget(target, put);
    x_target = RyValueOf(target);
    return done;
}

bool Cased(RyStringRef source, bool upper, RyStringRef &r_output)
{
    RyOwned<RyString> copy;
    if (!RyStringMutableCopy(source, copy.out()) ||
        !(upper ? RyStringUppercase(copy, kRyDefaultLocale)
                : RyStringLowercase(copy, kRyDefaultLocale)))
        return false;
    return Freeze(copy, r_output);
}

} // namespace

bool RyStringExecPutStringBefore(RyStringRef source, RyValueRef &x_target)
{
    return Put(source, true, x_target);
}

bool RyStringExecPutStringAfter(RyStringRef source, RyValueRef &x_target)
{
    return Put(source, false, x_target);
}

bool RyStringExecReplace(RyStringRef pattern, RyStringRef replacement, RyStringRef &x_target)
{
    RyOwned<RyString> copy;
    if (!RyStringMutableCopy(x_target, copy.out()) ||
        !RyStringFindAndReplace(copy, pattern, replacement, kRyStringOptionExact))
        return false;
    RyStringRef frozen;
    if (!Freeze(copy, frozen)) return false;
    RyValueRelease(x_target);
    x_target = frozen;
    return true;
}

bool RyStringEvalConcatenate(RyStringRef left, RyStringRef right, RyStringRef &r_output)
{
    return RyStringCreateWithStrings(r_output, left, right);
}

bool RyStringEvalConcatenateWithSpace(RyStringRef left, RyStringRef right, RyStringRef &r_output)
{
    return RyStringCreateWithStringsAndSeparator(r_output, u' ', left, right);
}

bool RyStringEvalLowercaseOf(RyStringRef source, RyStringRef &r_output)
{
    return Cased(source, false, r_output);
}

bool RyStringEvalUppercaseOf(RyStringRef source, RyStringRef &r_output)
{
    return Cased(source, true, r_output);
}

bool RyStringEvalIsEqualTo(RyStringRef left, RyStringRef right, bool &r_output)
{
    r_output = RyStringIsEqualTo(left, right, kRyStringOptionExact);
    return true;
}

bool RyStringEvalIsNotEqualTo(RyStringRef left, RyStringRef right, bool &r_output)
{
    r_output = !RyStringIsEqualTo(left, right, kRyStringOptionExact);
    return true;
}

bool RyStringEvalIsLessThan(RyStringRef left, RyStringRef right, bool &r_output)
{
    r_output = RyStringCompareTo(left, right, kRyStringOptionExact) < 0;
    return true;
}

bool RyStringEvalIsGreaterThan(RyStringRef left, RyStringRef right, bool &r_output)
{
    r_output = RyStringCompareTo(left, right, kRyStringOptionExact) > 0;
    return true;
}

bool RyStringEvalEmpty(RyStringRef &r_output)
{
    r_output = RyValueRetain(kRyEmptyString);
    return true;
}

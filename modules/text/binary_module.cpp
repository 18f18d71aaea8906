// The binary module. Putting builds the joined data first and only then lets go of the old
// target, so a failure leaves the target as it was.
#include "modules/text/binary_module.h"
#include "foundation/collections/data.h"
#include "foundation/values/owned.h"

namespace
{

// Joins and compares data values, leaving the byte work to the foundation. Both put handlers share
// one routine that differs only in the order of the two parts, and a target that is null or of
// another type counts as empty, so its old value is dropped and not converted. The data returned
// here is borrowed from the value and must not be released.
RyDataRef DataOrEmpty(RyValueRef value)
{
    if (value == nullptr || RyValueGetTypeCode(value) != kRyValueTypeCodeData) return kRyEmptyData;
    return RyValueAs<RyData>(value);
}

// With source "c" and target "ab", before gives "cab" and after gives "abc".
bool Put(RyDataRef source, bool before, RyValueRef &x_target)
{
    RyDataRef target = DataOrEmpty(x_target);
    RyDataRef joined;
    if (!(before ? RyDataCreateWithData(source, target, joined)
                 : RyDataCreateWithData(target, source, joined)))
        return false;
    // The target's bytes may be borrowed from this very value, so it can be released only after
    // the join has read them.
    RyValueRelease(x_target);
    // The new data's reference passes to the target, so it is not retained again.
    x_target = RyValueOf(joined);
    return true;
}

} // namespace

bool RyBinaryExecPutBytesBefore(RyDataRef source, RyValueRef &x_target)
{
    return Put(source, true, x_target);
}

bool RyBinaryExecPutBytesAfter(RyDataRef source, RyValueRef &x_target)
{
    return Put(source, false, x_target);
}

bool RyBinaryEvalConcatenateBytes(RyDataRef left, RyDataRef right, RyDataRef &r_output)
{
    return RyDataCreateWithData(left, right, r_output);
}

bool RyBinaryEvalIsEqualTo(RyDataRef left, RyDataRef right, bool &r_output)
{
    r_output = RyDataIsEqualTo(left, right);
    return true;
}

bool RyBinaryEvalIsNotEqualTo(RyDataRef left, RyDataRef right, bool &r_output)
{
    r_output = !RyDataIsEqualTo(left, right);
    return true;
}

bool RyBinaryEvalIsLessThan(RyDataRef left, RyDataRef right, bool &r_output)
{
    r_output = RyDataCompareTo(left, right) < 0;
    return true;
}

bool RyBinaryEvalIsGreaterThan(RyDataRef left, RyDataRef right, bool &r_output)
{
    r_output = RyDataCompareTo(left, right) > 0;
    return true;
}

bool RyDataEvalEmpty(RyDataRef &r_output)
{
    // The constant is shared, so the caller is given a reference of its own.
    r_output = RyValueRetain(kRyEmptyData);
    return true;
}

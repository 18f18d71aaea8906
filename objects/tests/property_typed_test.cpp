/*
 * Checks the typed read and write helpers against a small context and object that offer just the
 * members the helpers use. Each can be told to fail, which shows what a helper does after a failed
 * get, a failed conversion or a failed set. The context counts its conversions, so a needless one
 * is noticed even when the result looks right.
 */
#include <gtest/gtest.h>

#include "objects/properties/property_typed.h"

namespace
{

// A context whose one conversion makes an unsigned number a flag, and fails when told to.
struct Context
{
    RyExecStatus status = kRyExecStatusNormal;
    bool conversion_fails = false;
    int conversions = 0;

    void SetStatus(RyExecStatus new_status) { status = new_status; }
    bool Succeeded() const { return status == kRyExecStatusNormal; }
    void ConvertExecValue(RyExecValueType, RyExecValue &x_from, RyExecValueType to,
                          RyExecValue &r_to)
    {
        // Counted before the failure check, so a conversion that was tried and failed still counts
        // as one.
        conversions++;
        if (conversion_fails)
        {
            status = kRyExecStatusError;
            return;
        }
        // Written only on success: 42 becomes 1 with the new type, while a failure leaves the
        // output as it was.
        r_to.bits = x_from.bits != 0;
        r_to.type = to;
    }
};

// An object whose property reads as the unsigned number 42, or whose accessors fail.
struct Object
{
    bool fails = false;

    bool GetProperty(Context &context, uint32_t, uint32_t, RyNameRef, bool, RyExecValue &r_value)
    {
        if (fails)
        {
            context.status = kRyExecStatusError;
            return false;
        }
        r_value.bits = 42;
        r_value.type = kRyExecValueTypeUInt;
        return true;
    }
    bool SetProperty(Context &, uint32_t, uint32_t, RyNameRef, bool, RyExecValue &)
    {
        // A failure is reported by the return value alone and the context is left as it was. The
        // error status the write test expects must therefore come from the helper.
        return !fails;
    }
};

TEST(TypedProperties, AReadConvertsOnlyWhatASuccessfulGetDelivered)
{
    struct Case
    {
        const char *label;
        bool get_fails, conversion_fails;
        bool answer;
        int conversions;
    } cases[] = {
        {"both succeed", false, false, true, 1},
        {"the get fails", true, false, false, 0},
        {"the conversion fails", false, true, false, 1},
    };
    for (const Case &c : cases)
    {
        Object object{c.get_fails};
        Context context;
        context.conversion_fails = c.conversion_fails;
        RyExecValue value;
        // The output starts as the signed number 7, which neither the get nor the conversion
        // produces. After either failure it must still be exactly that, so the 42 that was read
        // must not show through when its conversion fails.
        value.bits = 7;
        value.type = kRyExecValueTypeInt;
        EXPECT_EQ(
            RyPropertyGetConverted(object, context, 0, 221, false, kRyExecValueTypeBool, value),
            c.answer)
            << c.label;
        EXPECT_EQ(context.conversions, c.conversions) << c.label;
        EXPECT_EQ(value.type, c.answer ? kRyExecValueTypeBool : kRyExecValueTypeInt) << c.label;
        EXPECT_EQ(value.bits, c.answer ? 1u : 7u) << c.label;
    }
}

TEST(TypedProperties, AFailedWriteLeavesTheStatusAtError)
{
    for (bool fails : {false, true})
    {
        Object object{fails};
        Context context;
        RyExecValue value;
        value.bits = 1;
        value.type = kRyExecValueTypeBool;
        RyPropertySetConverted(object, context, 0, 273, false, value);
        EXPECT_EQ(context.status, fails ? kRyExecStatusError : kRyExecStatusNormal);
    }
}

} // namespace

// Drives an operation through every failure the host can hand it: the operation runs once to
// count the host calls it makes, then once for each of those calls with that call failing, and a
// check looks at what every run left behind. Operations that must leave the previous state whole
// when cut short (an atomic replace, a save, an extraction, a change to stored settings) check it
// here, one call at a time.
#pragma once

#include <gtest/gtest.h>

#include <functional>

#include "platform/host/host_faults.h"

struct HostFaultCase
{
    // kHostFaultFamilyCount for the run without a fault.
    HostFaultFamily family;
    uint32_t nth;
    HostErrorKind kind;
};

struct HostFaultCalls
{
    uint32_t counts[kHostFaultFamilyCount];
};

// Runs prepare and then the operation, first without a fault, which must complete, and then with
// the Nth call of each family failing with the kind, for every N up to the calls of that family
// the first run made. After each run the check gets the case and whether the operation answered
// success. Answers the calls the first run made.
inline HostFaultCalls
SweepHostFaults(HostErrorKind kind, const std::function<void()> &prepare,
                const std::function<bool()> &operation,
                const std::function<void(const HostFaultCase &fault, bool completed)> &check)
{
    HostFaultCalls calls = {};
    prepare();
    HostFaultStartCounting();
    bool completed = operation();
    for (uint32_t family = 0; family < kHostFaultFamilyCount; family++)
        calls.counts[family] = HostFaultGetCallCount(HostFaultFamily(family));
    HostFaultReset();
    EXPECT_TRUE(completed) << "the operation fails with no fault injected";
    check({kHostFaultFamilyCount, 0, kind}, completed);
    for (uint32_t family = 0; family < kHostFaultFamilyCount; family++)
        for (uint32_t nth = 1; nth <= calls.counts[family]; nth++)
        {
            HostFaultCase fault = {HostFaultFamily(family), nth, kind};
            SCOPED_TRACE(testing::Message() << "call " << nth << " of family "
                                            << HostFaultFamilyName(fault.family) << " failing");
            prepare();
            HostFaultArm(fault.family, nth, kind);
            completed = operation();
            bool fired = HostFaultHasFired();
            HostFaultReset();
            EXPECT_TRUE(fired) << "the operation made fewer calls than when counted";
            check(fault, completed);
        }
    return calls;
}

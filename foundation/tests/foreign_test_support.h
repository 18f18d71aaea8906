// Helpers shared by the foreign-value and handler tests.
#pragma once

#include <cstring>
#include <string>

#include "foundation/values/error_internal.h"
#include "foundation/values/name.h"
#include "foundation/values/number.h"
#include "test_support.h"

inline RyOwned<RyName> ForeignTestName(const char *text)
{
    RyOwned<RyName> name;
    EXPECT_TRUE(RyNameCreateWithNativeChars(text, uint32_t(std::strlen(text)), name.out()));
    return name;
}

inline RyOwned<RyNumber> ForeignTestNumber(double value)
{
    RyOwned<RyNumber> number;
    EXPECT_TRUE(RyNumberCreateWithReal(value, number.out()));
    return number;
}

// The pending error's type and message, taken from the slot; a null type when none was
// pending.
struct CaughtError
{
    RyTypeInfoRef type = nullptr;
    std::u16string message;
};

inline CaughtError CatchError()
{
    CaughtError caught;
    RyErrorRef error;
    if (!RyErrorCatch(error)) return caught;
    caught.type = RyValueGetTypeInfo(error);
    caught.message = TextOf(RyErrorGetMessage(error));
    RyValueRelease(error);
    return caught;
}

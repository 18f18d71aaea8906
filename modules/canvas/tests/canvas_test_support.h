// What the canvas module's tests share: lists made from C values, the description of a value,
// and the float members of the canvas values.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <initializer_list>
#include <string>
#include <vector>

#include "foundation/collections/proper_list.h"
#include "foundation/strings/string_encoding.h"
#include "foundation/types/typeinfo.h"
#include "foundation/values/name.h"
#include "foundation/values/number.h"
#include "foundation/values/owned.h"
#include "modules/canvas/canvas_module.h"
#include "testing/caught_error.h"

using Value = RyOwned<RyCustomValue>;

// The elements are bare references. Temporaries passed by a caller live until its full statement
// ends, which covers the making of the list.
inline RyOwned<RyProperList> ListOf(std::initializer_list<RyValueRef> elements)
{
    std::vector<RyValueRef> values(elements);
    RyOwned<RyProperList> list;
    EXPECT_TRUE(RyProperListCreate(values.data(), uint32_t(values.size()), list.out()));
    return list;
}

// The returned owner takes over the reference of the new number. If creation fails, the
// expectation is recorded and the owner is empty.
inline RyOwned<RyValue> Number(double value)
{
    RyNumberRef number = nullptr;
    EXPECT_TRUE(RyNumberCreateWithReal(value, number));
    return RyOwned<RyValue>(RyValueOf(number));
}

inline RyOwned<RyValue> Integer(int32_t value)
{
    RyNumberRef number = nullptr;
    EXPECT_TRUE(RyNumberCreateWithInteger(value, number));
    return RyOwned<RyValue>(RyValueOf(number));
}

inline RyOwned<RyProperList> Numbers(std::initializer_list<double> numbers)
{
    // The list is made from bare references, so held owns the numbers until it exists.
    std::vector<RyOwned<RyValue>> held;
    std::vector<RyValueRef> values;
    for (double n : numbers)
    {
        held.push_back(Number(n));
        values.push_back(held.back());
    }
    RyOwned<RyProperList> list;
    EXPECT_TRUE(RyProperListCreate(values.data(), uint32_t(values.size()), list.out()));
    return list;
}

// For lists of numbers only: elements are converted without a look at their type.
inline std::vector<double> NumbersOf(RyProperListRef list)
{
    std::vector<double> numbers;
    for (uint32_t i = 0; i < RyProperListGetLength(list); i++)
        numbers.push_back(
            RyNumberFetchAsReal(RyValueAs<RyNumber>(RyProperListFetchElementAtIndex(list, i))));
    return numbers;
}

inline std::string TextOf(RyStringRef string)
{
    // It starts null so that free does nothing if the conversion sets no buffer; the result is
    // then empty. The text is copied as a C string, so it ends at the first zero character.
    char *text = nullptr;
    std::string result;
    if (RyStringConvertToUTF8String(string, text)) result = text;
    std::free(text);
    return result;
}

inline std::string Described(RyValueRef value)
{
    RyOwned<RyString> description;
    if (!RyValueCopyDescription(value, description.out()))
    {
        // The error is cleared here, or a later check would find it pending.
        RyErrorReset();
        return "<none>";
    }
    return TextOf(description);
}

inline RyOwned<RyString> Text(const char *text)
{
    RyOwned<RyString> string;
    EXPECT_TRUE(RyStringCreateWithCString(text, string.out()));
    return string;
}

// The full name of the pending error's type, cleared with it.
inline std::string TakeErrorType()
{
    RyErrorRef caught = nullptr;
    if (!RyErrorCatch(caught)) return "";
    RyOwned<RyError> error(caught);
    // The type is read from the error while its owner still holds it. With no error pending, the
    // result was already an empty string.
    RyTypeInfoRef type = RyValueGetTypeInfo(RyValueOf(caught));
    return TextOf(RyNameGetString(RyNamedTypeInfoGetName(type)));
}

// Values for the runtime-library tests: texts from UTF-16 literals, numbers held as integers
// or as doubles, data from bytes and arrays from key and value pairs.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>
#include <utility>

#include "foundation/collections/array.h"
#include "foundation/collections/data.h"
#include "foundation/values/name.h"
#include "foundation/values/number.h"
#include "foundation/values/owned.h"
#include "script/tests/exec_test_support.h"

inline RyOwned<RyString> Text(std::u16string_view text)
{
    RyOwned<RyString> string;
    EXPECT_TRUE(RyStringCreateWithChars(text.data(), uint32_t(text.size()), string.out()));
    return string;
}

inline RyOwned<RyNumber> Integer(int32_t value)
{
    RyOwned<RyNumber> number;
    EXPECT_TRUE(RyNumberCreateWithInteger(value, number.out()));
    return number;
}

inline RyOwned<RyNumber> Real(double value)
{
    RyOwned<RyNumber> number;
    EXPECT_TRUE(RyNumberCreateWithReal(value, number.out()));
    return number;
}

inline RyOwned<RyData> Bytes(std::string_view bytes)
{
    RyOwned<RyData> data;
    EXPECT_TRUE(RyDataCreateWithBytes(bytes.data(), uint32_t(bytes.size()), data.out()));
    return data;
}

inline std::string BytesOf(RyDataRef data)
{
    return std::string(reinterpret_cast<const char *>(RyDataGetBytePtr(data)),
                       RyDataGetLength(data));
}

inline RyOwned<RyName> Key(const char *key)
{
    RyOwned<RyName> name;
    EXPECT_TRUE(RyNameCreateWithNativeChars(key, uint32_t(strlen(key)), name.out()));
    return name;
}

// Keys are stored case-sensitively, so "a" and "A" are two keys.
inline RyOwned<RyArray> ArrayOf(std::initializer_list<std::pair<const char *, RyValueRef>> pairs)
{
    RyOwned<RyArray> array;
    EXPECT_TRUE(RyArrayCreateMutable(array.out()));
    for (const auto &[key, value] : pairs)
        EXPECT_TRUE(RyArrayStoreValue(array, true, Key(key), value));
    return array;
}

// The element under the key as text, "<none>" when it is missing.
inline std::string ElementText(RyExecContext &context, RyArrayRef array, const char *key)
{
    RyValueRef element;
    if (!RyArrayFetchValue(array, true, Key(key), element)) return "<none>";
    RyOwned<RyString> text;
    EXPECT_TRUE(context.ConvertToString(element, text.out()));
    return Utf8(text);
}

// The text form of any value, "<null>" for none.
inline std::string ElementTextOf(RyExecContext &context, RyValueRef value)
{
    if (value == nullptr) return "<null>";
    RyOwned<RyString> text;
    EXPECT_TRUE(context.ConvertToString(value, text.out()));
    return Utf8(text);
}

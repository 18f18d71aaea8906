// Small helpers for the foundation tests: strings made from test text and read back natively.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "foundation/strings/mutable_strings.h"
#include "foundation/strings/strings.h"
#include "foundation/values/owned.h"
#include "testing/test_text.h"

inline RyOwned<RyString> MakeString(const std::u16string &text)
{
    RyOwned<RyString> string;
    EXPECT_TRUE(RyStringCreateWithChars(text.data(), uint32_t(text.size()), string.out()));
    return string;
}

inline RyOwned<RyString> MakeNative(const std::string &text)
{
    RyOwned<RyString> string;
    EXPECT_TRUE(RyStringCreateWithNativeChars(text.data(), uint32_t(text.size()), string.out()));
    return string;
}

inline RyOwned<RyString> MakeMutable(const std::u16string &text)
{
    RyOwned<RyString> string;
    EXPECT_TRUE(RyStringCreateMutable(0, string.out()));
    EXPECT_TRUE(RyStringAppendChars(string, text.data(), uint32_t(text.size())));
    return string;
}

// The native text of a string, read character by character.
inline std::string NativeTextOf(RyStringRef string)
{
    std::string text;
    for (uint32_t i = 0; i < RyStringGetLength(string); i++)
        text += RyStringGetNativeCharAtIndex(string, i);
    return text;
}

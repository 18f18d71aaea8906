// Small helpers for the script tests: scanners over test text and its UTF-8 form.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "foundation/strings/strings.h"
#include "foundation/values/owned.h"
#include "script/token_scanner.h"
#include "testing/test_text.h"

// A scanner over UTF-16 text as an object's script: line 1, column 1.
inline void StartScanner(RyTokenScanner &scanner, const std::u16string &text)
{
    RyOwned<RyString> string;
    ASSERT_TRUE(RyStringCreateWithChars(text.data(), uint32_t(text.size()), string.out()));
    ASSERT_TRUE(scanner.InitWithObject(nullptr, nullptr, string));
}

// The current token's text as UTF-8.
inline std::string TokenText(const RyTokenScanner &scanner)
{
    return Utf8(std::u16string(scanner.GetTokenChars(), scanner.GetTokenLength()));
}

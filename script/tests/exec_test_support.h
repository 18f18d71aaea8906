// Helpers for tests that run code in an execution context: values from test text, the text of
// the execution-error list, and a clean list for each test.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "foundation/values/owned.h"
#include "script/diagnostic_list.h"
#include "script/exec_context.h"
#include "testing/test_text.h"

inline RyOwned<RyString> TestString(const char *text)
{
    RyOwned<RyString> string;
    EXPECT_TRUE(RyStringCreateWithCString(text, string.out()));
    return string;
}

inline std::string ExecErrorText()
{
    RyOwned<RyString> text;
    EXPECT_TRUE(RyExecErrors->CopyText(text.out()));
    return Utf8(text);
}

// Every test starts from empty, unlocked error lists.
class ExecTest : public testing::Test
{
  protected:
    void SetUp() override
    {
        RyExecErrors->Clear();
        RyParseErrors->Clear();
    }
    void TearDown() override
    {
        RyExecErrors->Clear();
        RyParseErrors->Clear();
    }
};

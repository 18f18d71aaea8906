// What the stack-file round-trip tests share: texts and names made from C strings, a file's
// bytes, and a stack read back from a file through the dispatcher's loader.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "foundation/strings/strings.h"
#include "foundation/values/name.h"
#include "objects/dispatch/dispatch.h"
#include "objects/system/facade.h"
#include "stack/core/stack.h"

inline RyOwned<RyString> Text(const std::string &text)
{
    RyOwned<RyString> string;
    EXPECT_TRUE(RyStringCreateWithCString(text.c_str(), string.out()));
    return string;
}

inline RyOwned<RyName> Name(const char *text)
{
    RyOwned<RyName> name;
    EXPECT_TRUE(RyNameCreateWithNativeChars(text, uint32_t(strlen(text)), name.out()));
    return name;
}

inline std::string FileBytes(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The stack in the file, loaded as the engine loads one; null after a failed expectation.
inline RyStack *LoadStackFileAt(const std::string &path)
{
    RyOwned<RyString> name = Text(path);
    RyIOHandle *handle = RySystemOpenFile(name, kRySystemOpenRead, false, false, 0);
    EXPECT_NE(handle, nullptr);
    if (handle == nullptr) return nullptr;
    RyStack *stack = nullptr;
    EXPECT_EQ(RyDispatcher->LoadStackFile(name, name, handle, stack), kRyIOStatusNormal);
    RyIOHandleClose(handle);
    return stack;
}

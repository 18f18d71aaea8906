// The language's built-in constants: words such as "empty", "quote" and "pi" that stand for a
// fixed value.
#pragma once

#include <cstdint>

#include "foundation/values/value.h"

enum RyBuiltinConstantKind : uint32_t
{
    kRyBuiltinConstantReal = 0,
    kRyBuiltinConstantInteger = 1,
    kRyBuiltinConstantString = 2,
    // A string of one NUL character.
    kRyBuiltinConstantNul = 3,
    kRyBuiltinConstantEmpty = 4,
    kRyBuiltinConstantTrue = 5,
    kRyBuiltinConstantFalse = 6,
    kRyBuiltinConstantInfinity = 7,
};

struct RyBuiltinConstant
{
    const char *name;
    RyBuiltinConstantKind kind;
    // The value of a real or an integer constant.
    double number;
    // The value of a string constant.
    const char *text;
};

constexpr uint32_t kRyBuiltinConstantCount = 49;

extern const RyBuiltinConstant kRyBuiltinConstants[kRyBuiltinConstantCount];

// The constant of a native word, caselessly; null when the word names none.
const RyBuiltinConstant *RyBuiltinConstantLookup(const char *word, uint32_t length);

// The constant's value, made unique; false with the foundation's error pending when it cannot
// be made.
[[nodiscard]] bool RyBuiltinConstantCopyValue(const RyBuiltinConstant &constant,
                                              RyValueRef &r_value);

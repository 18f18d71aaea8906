// The table behind the predefined names: one row per text, with the variable it fills.
#pragma once

#include <cstddef>
#include <cstdint>

#include "foundation/values/name.h"

struct RyPredefinedNameRow
{
    const char *text;
    uint32_t length;
    RyNameRef *variable;
};

extern const RyPredefinedNameRow kRyPredefinedNameRows[];
extern const size_t kRyPredefinedNameRowCount;

// The two steps of start-up and shut-down over any run of rows.
[[nodiscard]] bool RyPredefinedNamesCreate(const RyPredefinedNameRow *rows, size_t count);
void RyPredefinedNamesRelease(const RyPredefinedNameRow *rows, size_t count);

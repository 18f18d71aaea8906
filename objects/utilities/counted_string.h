// Between counted byte strings and the foundation's strings and data: the older readers hand
// out RyLegacyString views over their buffers, and the engine turns them into values (or
// compares values with them) here, without a copy of its own in between.
#pragma once

#include "foundation/collections/data.h"
#include "foundation/strings/string_compare.h"
#include "foundation/strings/strings.h"
#include "objects/utilities/legacy_string.h"

struct RyCountedString
{
    // A string of the bytes as native text.
    [[nodiscard]] static bool CreateString(const RyLegacyString &bytes, RyStringRef &r_string);
    // Whether the string equals the bytes (native text) under the options.
    static bool IsEqualToString(const RyLegacyString &bytes, RyStringRef string,
                                RyStringOptions options);
    // The bytes of the data, borrowed: valid while the data lives and is not changed.
    static RyLegacyString FromData(RyDataRef data);
};

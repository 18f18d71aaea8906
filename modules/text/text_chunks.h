// What the character and code-unit modules share: chunks of strings resolved by the library's
// position rules in either unit, and found again in code units. A character is a grapheme
// cluster; its positions are mapped to the code units that hold it.
#pragma once

#include "foundation/api.h"

enum class RyTextSearch
{
    Whole,
    After,
    Before,
};

[[nodiscard]] bool RyTextFetch(bool characters, int32_t first, int32_t last, RyStringRef target,
                               RyStringRef &r_output);
[[nodiscard]] bool RyTextStore(bool characters, RyStringRef value, int32_t first, int32_t last,
                               RyStringRef &x_target);
[[nodiscard]] bool RyTextCount(bool characters, RyStringRef target, uint32_t &r_output);
[[nodiscard]] bool RyTextOffset(bool characters, RyTextSearch search, bool is_last,
                                RyStringRef needle, int32_t position, RyStringRef target,
                                uint32_t &r_output);
bool RyTextStep(bool characters, uint32_t &x_iterator, RyStringRef &r_iterand, RyStringRef target);

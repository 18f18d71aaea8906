// Small questions the engine asks of any script value: whether it is empty, and the text form
// error hints use, which needs no execution context.
#pragma once

#include "foundation/strings/strings.h"

// True for the null value, the empty name, and an empty string, name, data, array or list;
// numbers and booleans are never empty.
[[nodiscard]] bool RyValueIsEmpty(RyValueRef value);

// Null and arrays give the empty string, booleans "true" or "false", numbers their text under
// the default number format, names and strings their text, data its bytes as native text.
// False, with an error pending, for any other kind or when the text cannot be made.
[[nodiscard]] bool RyValueCopyAsText(RyValueRef value, RyStringRef &r_text);

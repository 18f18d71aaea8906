// The property id a name stands for, as scripts and the external interface name properties by
// text: one built-in property word alone gives its id, any other text is a custom property.
#pragma once

#include <cstdint>

#include "foundation/strings/strings.h"

// The id of a custom property, where a built-in property would have its own.
constexpr uint32_t kRyPropertyCustom = 361;

// The id of a text that is one built-in property word alone, else kRyPropertyCustom.
uint32_t RyPropertyIdOfName(RyStringRef text);

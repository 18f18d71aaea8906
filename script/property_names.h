// The property id a name stands for, as scripts and the external interface name properties by
// text: one built-in property word alone gives its id, any other text is a custom property.
#pragma once

#include <cstdint>

#include "foundation/strings/strings.h"
#include "script/property_ids.h"

// The id of a text that is one built-in property word alone, else kRyPropertyCustom.
uint32_t RyPropertyIdOfName(RyStringRef text);

// The same, where short, abbreviated or long may also stand before name, id or owner: the two
// words give the id of that form.
uint32_t RyPropertyIdOfModifiedName(RyStringRef text);

// The items of a comma-separated list as the field's list properties write them.
#pragma once

#include <string>
#include <vector>

#include "foundation/api.h"

// The items in native text, split at every comma; empty text has none, and "a," has "a" and an
// empty last item. False when the text has no native form.
bool RyFieldCommaItems(RyStringRef text, std::vector<std::string> &r_items);

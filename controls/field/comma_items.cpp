/*
 * Converts the text to native bytes and cuts them at each comma, leaving r_items untouched when
 * the conversion fails.
 */
#include "controls/field/comma_items.h"

#include <algorithm>

#include "foundation/strings/string_encoding.h"
#include "foundation/values/error.h"
#include "foundation/values/memory.h"

bool RyFieldCommaItems(RyStringRef text, std::vector<std::string> &r_items)
{
    char *chars = nullptr;
    uint32_t length = 0;
    if (!RyStringConvertToNative(text, chars, length))
    {
        RyErrorReset();
        return false;
    }
    std::string all(chars, length);
    RyMemoryDeallocate(chars);
    r_items.clear();
    for (size_t at = 0; !all.empty() && at <= all.size();)
    {
        size_t comma = std::min(all.find(',', at), all.size());
        r_items.push_back(all.substr(at, comma - at));
        // For "a," this gives 2, equal to the size, so one more pass adds the empty last item.
        at = comma + 1;
    }
    return true;
}

// Tab stops read from text, as styled-text arrays carry them: comma-separated unsigned numbers,
// spaces around each allowed. Widths, and positions short of the stop before, add to that
// stop. An item that is no number is recorded with the whole text as hint, so that a script
// can be told which value was refused.
#include <algorithm>
#include <string>
#include <vector>

#include "controls/field/comma_items.h"
#include "controls/field/field.h"
#include "foundation/strings/strings.h"
#include "script/diagnostic_list.h"
#include "script/error_numbers.h"
#include "script/property_ids.h"

namespace
{

// The item without the spaces around it, as a number; false when it is empty or has anything
// but digits.
bool ParseStop(const std::string &item, uint64_t &r_number)
{
    size_t first = item.find_first_not_of(" \t");
    size_t last = item.find_last_not_of(" \t");
    if (first == std::string::npos) return false;
    uint64_t number = 0;
    for (size_t i = first; i <= last; i++)
    {
        if (item[i] < '0' || item[i] > '9') return false;
        // Past 16 bits every number is out of range alike: held at 2^32, it cannot wrap.
        number = std::min<uint64_t>(number * 10 + uint64_t(item[i] - '0'), 1ull << 32);
    }
    r_number = number;
    return true;
}

bool Refuse(uint16_t code, RyStringRef text)
{
    if (RyExecErrors != nullptr) RyExecErrors->AddLine(code, 0, 0, text);
    return false;
}

} // namespace

bool RyField::ParseTabStops(uint32_t property_id, RyStringRef text,
                            std::unique_ptr<uint16_t[]> &r_stops, uint16_t &r_count)
{
    std::vector<std::string> items;
    if (!RyFieldCommaItems(text, items)) return false;
    bool widths = property_id == kRyPropertyTabWidths;
    std::vector<uint16_t> stops;
    uint64_t previous = 0;
    for (const std::string &item : items)
    {
        uint64_t number = 0;
        if (!ParseStop(item, number)) return Refuse(kRyExecErrorTabStops, text);
        uint64_t stop = widths || number < previous ? previous + number : number;
        if (stop > UINT16_MAX || stops.size() == UINT16_MAX)
            return Refuse(kRyExecErrorOutOfRange, text);
        stops.push_back(uint16_t(stop));
        previous = stop;
    }
    std::unique_ptr<uint16_t[]> made(new (std::nothrow)
                                         uint16_t[std::max<size_t>(stops.size(), 1)]);
    if (made == nullptr) return false;
    std::copy(stops.begin(), stops.end(), made.get());
    r_stops = std::move(made);
    r_count = uint16_t(stops.size());
    return true;
}

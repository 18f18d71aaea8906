// Tab stops read from text, as styled-text arrays and scripts give them: comma-separated
// unsigned numbers, spaces around each allowed. Widths, and positions short of the stop before,
// add to that stop. An item that is no number is recorded with the whole text as hint, so that
// a script can be told which value was refused.
#include <algorithm>
#include <string>
#include <vector>

#include "controls/field/comma_items.h"
#include "controls/field/field.h"
#include "controls/field/field_paragraph_properties.h"
#include "foundation/strings/strings.h"
#include "foundation/values/error.h"
#include "foundation/values/memory.h"
#include "script/diagnostic_list.h"
#include "script/error_numbers.h"
#include "script/exec_context.h"
#include "script/property_ids.h"
#include "script/property_slots.h"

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

// Every item of the text as a number; false at the first that is none.
bool ParseItems(RyStringRef text, std::vector<uint64_t> &r_numbers, bool &r_read)
{
    std::vector<std::string> items;
    r_read = RyFieldCommaItems(text, items);
    if (!r_read) return false;
    r_numbers.clear();
    for (const std::string &item : items)
    {
        uint64_t number = 0;
        if (!ParseStop(item, number)) return false;
        r_numbers.push_back(number);
    }
    return true;
}

bool Refuse(uint16_t code, RyStringRef text)
{
    if (RyExecErrors != nullptr) RyExecErrors->AddLine(code, 0, 0, text);
    return false;
}

// A script's value of tabstops or tabwidths: the numbers as given, which the property's setter
// turns into stops (a number past 16 bits failing there, with 453).
void ParseNumbers(RyExecContext &context, RyStringRef text, void *r_value)
{
    auto &list = *static_cast<RyPropertyListSlot<uint32_t> *>(r_value);
    list = {0, nullptr};
    std::vector<uint64_t> numbers;
    bool read = false;
    if (!ParseItems(text, numbers, read))
    {
        if (read)
            context.Throw(kRyExecErrorTabStops, RyValueOf(text));
        else
            context.SetStatus(kRyExecStatusError);
        return;
    }
    if (numbers.empty()) return;
    if (numbers.size() > UINT32_MAX || !RyMemoryNewArray(numbers.size(), list.elements))
    {
        context.SetStatus(kRyExecStatusError);
        return;
    }
    for (size_t i = 0; i < numbers.size(); i++)
        list.elements[i] = uint32_t(std::min<uint64_t>(numbers[i], UINT32_MAX));
    list.count = uint32_t(numbers.size());
}

void FormatNumbers(RyExecContext &context, const void *value, RyStringRef &r_text)
{
    const auto &list = *static_cast<const RyPropertyListSlot<uint32_t> *>(value);
    std::string text;
    for (uint32_t i = 0; i < list.count; i++)
    {
        if (i != 0) text += ',';
        text += std::to_string(list.elements[i]);
    }
    if (!RyStringCreateWithNativeChars(text.data(), uint32_t(text.size()), r_text))
    {
        RyErrorReset();
        context.SetStatus(kRyExecStatusError);
    }
}

void FreeNumbers(RyExecContext &, void *value)
{
    auto &list = *static_cast<RyPropertyListSlot<uint32_t> *>(value);
    RyMemoryDeleteArray(list.elements);
    list = {0, nullptr};
}

} // namespace

const RyPropertyCustomInfo kRyFieldTabStopsType = {"Interface.FieldTabStops",
                                                   sizeof(RyPropertyListSlot<uint32_t>),
                                                   ParseNumbers, FormatNumbers, FreeNumbers};

bool RyField::ParseTabStops(uint32_t property_id, RyStringRef text,
                            std::unique_ptr<uint16_t[]> &r_stops, uint16_t &r_count)
{
    std::vector<uint64_t> numbers;
    bool read = false;
    if (!ParseItems(text, numbers, read))
    {
        if (read) (void)Refuse(kRyExecErrorTabStops, text);
        return false;
    }
    bool widths = property_id == kRyPropertyTabWidths;
    std::vector<uint16_t> stops;
    uint64_t previous = 0;
    for (uint64_t number : numbers)
    {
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

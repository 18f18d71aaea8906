// The paragraph attributes of a styled-text array's "style" entry: each key, in a fixed order,
// goes through its setter when present and when its value converts; a missing key, a value
// that does not convert and one the setter refuses are passed over, so an import never fails
// on them and never clears what was there. listIndent comes before firstIndent, so an array
// with both ends with the first indent in the field they share.
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "controls/field/field.h"
#include "controls/field/paragraph.h"
#include "foundation/collections/array.h"
#include "foundation/collections/proper_list.h"
#include "foundation/strings/string_compare.h"
#include "foundation/strings/string_split.h"
#include "foundation/values/error.h"
#include "foundation/values/number.h"
#include "platform/interface/screen_context.h"
#include "script/property_ids.h"

namespace
{

// The value at the key, borrowed; null when missing.
RyValueRef Fetch(RyArrayRef array, const char *key)
{
    RyOwned<RyName> name;
    RyValueRef value = nullptr;
    if (!RyNameCreateWithNativeChars(key, uint32_t(std::char_traits<char>::length(key)),
                                     name.out()) ||
        !RyArrayFetchValue(array, false, name, value))
    {
        RyErrorReset();
        return nullptr;
    }
    return value;
}

// Scripts store literal words as names, which read as their text.
RyStringRef AsText(RyValueRef value)
{
    if (value == nullptr) return nullptr;
    if (RyValueGetTypeCode(value) == kRyValueTypeCodeName)
        return RyNameGetString(RyValueAs<RyName>(value));
    return RyValueGetTypeCode(value) == kRyValueTypeCodeString ? RyValueAs<RyString>(value)
                                                               : nullptr;
}

// A whole number, from a number or the text of one.
std::optional<int64_t> AsInteger(RyValueRef value)
{
    if (value == nullptr) return std::nullopt;
    RyOwned<RyNumber> parsed;
    RyNumberRef number = nullptr;
    if (RyValueGetTypeCode(value) == kRyValueTypeCodeNumber)
        number = RyValueAs<RyNumber>(value);
    else if (RyStringRef text = AsText(value))
    {
        if (!RyNumberParse(text, parsed.out()))
        {
            RyErrorReset();
            return std::nullopt;
        }
        number = parsed.get();
    }
    if (number == nullptr) return std::nullopt;
    double real = RyNumberFetchAsReal(number);
    if (real != std::floor(real) || std::fabs(real) > 4294967295.0) return std::nullopt;
    return int64_t(real);
}

bool AsBoolean(RyValueRef value)
{
    if (value == nullptr) return false;
    if (RyValueGetTypeCode(value) == kRyValueTypeCodeBoolean) return value == kRyTrue;
    RyStringRef text = AsText(value);
    return text != nullptr && RyStringIsEqualToCString(text, "true", kRyStringOptionCaseless);
}

// The index of the text in the names, caselessly.
std::optional<uint32_t> NameIndex(RyValueRef value, const std::vector<const char *> &names)
{
    RyStringRef text = AsText(value);
    if (text == nullptr) return std::nullopt;
    for (uint32_t i = 0; i < names.size(); i++)
        if (RyStringIsEqualToCString(text, names[i], kRyStringOptionCaseless)) return i;
    return std::nullopt;
}

// The comma-separated items of a text.
std::vector<RyOwned<RyString>> Items(RyStringRef text)
{
    std::vector<RyOwned<RyString>> items;
    RyProperListRef parts = nullptr;
    RyOwned<RyString> comma;
    if (!RyStringCreateWithCString(",", comma.out()) ||
        !RyStringSplitByDelimiter(text, comma, kRyStringOptionExact, parts))
    {
        RyErrorReset();
        return items;
    }
    for (uint32_t i = 0; i < RyProperListGetLength(parts); i++)
        if (RyStringRef item = AsText(RyProperListFetchElementAtIndex(parts, i)))
            items.emplace_back(RyValueRetain(item));
    RyValueRelease(parts);
    return items;
}

std::optional<uint32_t> AsColor(RyValueRef value)
{
    RyStringRef text = AsText(value);
    if (text == nullptr || RyStringGetLength(text) == 0) return std::nullopt;
    RyColor color{};
    if (!RyScreenContextGet().ParseColorWithName(text, color, nullptr))
    {
        RyErrorReset();
        return std::nullopt;
    }
    return uint32_t(color.red >> 8) << 16 | uint32_t(color.green >> 8) << 8 | (color.blue >> 8);
}

// A refusal is passed over, leaving no error behind.
void Apply(bool applied)
{
    if (!applied) RyErrorReset();
}

template <typename T>
std::optional<T> InRange(std::optional<int64_t> value, int64_t low, int64_t high)
{
    if (!value || *value < low || *value > high) return std::nullopt;
    return T(*value);
}

} // namespace

void RyParagraph::SetAttributesFromArray(RyArrayRef array)
{
    if (array == nullptr) return;
    static const std::vector<const char *> kAlignments = {"left", "center", "right", "justify"};
    static const std::vector<const char *> kListStyles = {"",
                                                          "disc",
                                                          "circle",
                                                          "square",
                                                          "decimal",
                                                          "lower latin",
                                                          "upper latin",
                                                          "lower roman",
                                                          "upper roman",
                                                          "skip"};
    static const std::vector<const char *> kTabAlignments = {"left", "center", "right"};
    if (auto align = NameIndex(Fetch(array, "textAlign"), kAlignments))
        Apply(SetTextAlign(*align << 9));
    if (auto style = NameIndex(Fetch(array, "listStyle"), kListStyles)) Apply(SetListStyle(*style));
    if (auto depth = InRange<uint32_t>(AsInteger(Fetch(array, "listDepth")), 0, UINT32_MAX))
        Apply(SetListDepth(*depth));
    if (auto indent = InRange<int16_t>(AsInteger(Fetch(array, "listIndent")), -32768, 32767))
        Apply(SetListIndent(*indent));
    if (auto indent = InRange<int16_t>(AsInteger(Fetch(array, "firstIndent")), -32768, 32767))
        Apply(SetFirstIndent(*indent));
    if (auto indent = InRange<int16_t>(AsInteger(Fetch(array, "leftIndent")), -32768, 32767))
        Apply(SetLeftIndent(*indent));
    if (auto indent = InRange<int16_t>(AsInteger(Fetch(array, "rightIndent")), -32768, 32767))
        Apply(SetRightIndent(*indent));
    if (auto space = InRange<uint16_t>(AsInteger(Fetch(array, "spaceAbove")), 0, 65535))
        Apply(SetSpaceAbove(*space));
    if (auto space = InRange<uint16_t>(AsInteger(Fetch(array, "spaceBelow")), 0, 65535))
        Apply(SetSpaceBelow(*space));
    if (RyStringRef text = AsText(Fetch(array, "tabStops")))
    {
        std::unique_ptr<uint16_t[]> stops;
        uint16_t count = 0;
        if (RyField::ParseTabStops(kRyPropertyTabStops, text, stops, count) && count != 0)
        {
            std::vector<uint32_t> positions(stops.get(), stops.get() + count);
            Apply(SetTabStops(positions.data(), count));
        }
    }
    if (RyStringRef text = AsText(Fetch(array, "tabAlign")))
    {
        std::vector<uint8_t> alignments;
        bool converted = true;
        for (const RyOwned<RyString> &item : Items(text))
        {
            auto alignment = NameIndex(RyValueOf(item.get()), kTabAlignments);
            converted = converted && alignment.has_value();
            if (alignment) alignments.push_back(uint8_t(*alignment));
        }
        if (converted && !alignments.empty() && alignments.size() <= UINT16_MAX)
            Apply(SetTabAlignments(alignments.data(), uint16_t(alignments.size())));
    }
    if (auto color = AsColor(Fetch(array, "backgroundColor"))) Apply(SetBackgroundColor(*color));
    if (auto width = InRange<uint8_t>(AsInteger(Fetch(array, "borderWidth")), 0, 255))
        Apply(SetBorderWidth(*width));
    if (auto color = AsColor(Fetch(array, "borderColor"))) Apply(SetBorderColor(*color));
    if (RyValueRef value = Fetch(array, "hGrid")) Apply(SetHGrid(AsBoolean(value)));
    if (RyValueRef value = Fetch(array, "vGrid")) Apply(SetVGrid(AsBoolean(value)));
    if (RyValueRef value = Fetch(array, "dontWrap")) Apply(SetDontWrap(AsBoolean(value)));
    if (auto padding = InRange<uint8_t>(AsInteger(Fetch(array, "padding")), 0, 255))
        Apply(SetPadding(*padding));
    if (auto index = InRange<uint32_t>(AsInteger(Fetch(array, "listIndex")), 0, UINT32_MAX))
        Apply(SetListIndex(*index));
    if (RyValueRef value = Fetch(array, "hidden")) Apply(SetHidden(AsBoolean(value)));
}

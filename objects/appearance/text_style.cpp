// The words of the text style. Names compare ignoring case as plain ASCII: any other unit can
// match no name, so it is read as one that fits none.
#include "objects/appearance/text_style.h"

#include <string>

#include "foundation/strings/format.h"
#include "foundation/values/error.h"
#include "foundation/values/owned.h"
#include "objects/utilities/numbers.h"
#include "script/error_numbers.h"
#include "script/exec_context.h"
#include "script/property_ids.h"

namespace
{

// The indices are positions in the two name tables below. Medium and normal are both 5, which
// together make the plain style 0x55.
enum : uint16_t
{
    kWeightMask = 0x0F,
    kWidthMask = 0xF0,
    kIndexMedium = 5,
    kIndexNormal = 5,
    kIndexBold = 7,
    kIndexCondensed = 3,
    kIndexExpanded = 7,
    // Four bits can hold 10 to 15 as well, which have no name, so a value taken from a style must
    // be checked against this before it indexes a table.
    kNameCount = 10,
};

// The position of a name is the value stored in the style, so reordering either table changes what
// existing styles mean.
const char *const kWeightNames[kNameCount] = {"undefined", "ultralight", "extralight", "light",
                                              "semilight", "medium",     "demibold",   "bold",
                                              "extrabold", "ultrabold"};
const char *const kWidthNames[kNameCount] = {
    "undefined", "ultracondensed", "extracondensed", "condensed",     "semicondensed",
    "normal",    "semiexpanded",   "expanded",       "extraexpanded", "ultraexpanded"};

// The style names by index, from 1; index 10 answers to "group" as well.
const char *const kStyleIndexNames[] = {"",          "bold",      "condensed", "expanded",
                                        "italic",    "oblique",   "box",       "threedbox",
                                        "underline", "strikeout", "link"};
// The bits of indices 4 to 10.
const uint16_t kStyleIndexBits[] = {
    kRyTextStyleItalic,    kRyTextStyleOblique,   kRyTextStyleBox, kRyTextStyleThreeDBox,
    kRyTextStyleUnderline, kRyTextStyleStrikeout, kRyTextStyleLink};
// Subtracted from a style index to reach its bit: italic, 4, is entry 0 and link, 10, is entry 6.
constexpr uint32_t kFirstBitIndex = 4;

std::string Lower(RyStringRef text, RyRange range)
{
    std::string word;
    for (uint32_t i = range.offset; i < range.offset + range.length; i++)
    {
        char16_t c = RyStringGetCharAtIndex(text, i);
        word += c < 0x80 ? char(c >= 'A' && c <= 'Z' ? c + 32 : c) : '\x7f';
    }
    return word;
}

std::string Lower(RyStringRef text)
{
    return Lower(text, {0, RyStringGetLength(text)});
}

// Taking the table by reference to an array of kNameCount entries keeps the loop bound and the
// table length the same at compile time.
int IndexOf(const char *const (&names)[kNameCount], const std::string &word)
{
    for (int i = 0; i < kNameCount; i++)
        if (word == names[i]) return i;
    return -1;
}

uint16_t WithWeight(uint16_t style, uint32_t weight)
{
    // The weight is not masked, so it must fit four bits; callers pass a table position or one of
    // the indices above. Weight 7 in 0x55 gives 0x57.
    return uint16_t((style & ~kWeightMask) | weight);
}

uint16_t WithWidth(uint16_t style, uint32_t width)
{
    // Width 7 in 0x55 gives 0x75.
    return uint16_t((style & ~kWidthMask) | (width << 4));
}

// Applies one lower-case item of a style list; false when it is none of the style words.
bool ApplyStyleWord(const std::string &word, uint16_t &x_style)
{
    // Weights are tried before widths, so "undefined", which is in both tables, sets the weight.
    int index = IndexOf(kWeightNames, word);
    if (index >= 0)
    {
        x_style = WithWeight(x_style, uint32_t(index));
        return true;
    }
    index = IndexOf(kWidthNames, word);
    if (index >= 0)
    {
        x_style = WithWidth(x_style, uint32_t(index));
        return true;
    }
    // Items build on what came before. The two boxes replace each other, while "plain" drops
    // everything so far: "bold,plain,italic" ends as 0x155.
    if (word == "italic")
        x_style |= kRyTextStyleItalic;
    else if (word == "oblique")
        x_style |= kRyTextStyleOblique;
    else if (word == "plain" || word == "mixed")
        x_style = kRyTextStylePlain;
    else if (word == "box")
        x_style = uint16_t((x_style | kRyTextStyleBox) & ~kRyTextStyleThreeDBox);
    else if (word == "threedbox")
        x_style = uint16_t((x_style | kRyTextStyleThreeDBox) & ~kRyTextStyleBox);
    else if (word == "underline")
        x_style |= kRyTextStyleUnderline;
    else if (word == "strikeout")
        x_style |= kRyTextStyleStrikeout;
    else if (word == "group" || word == "link")
        x_style |= kRyTextStyleLink;
    else
        return false;
    return true;
}

// A height or size: a rounded number kept in 16 bits.
bool ParseMeasure(RyExecContext &context, RyStringRef text, uint16_t error, uint16_t &r_value)
{
    int32_t value = 0;
    // The caller chooses the error number, so height and size share this code yet report their own
    // errors; on failure the value is left as it was.
    if (!RyParseRoundedInt32(text, value))
    {
        context.Throw(error, RyValueOf(text));
        return false;
    }
    r_value = uint16_t(value);
    return true;
}

bool ParseAlign(RyExecContext &context, RyStringRef text, uint32_t &x_flags)
{
    std::string word = Lower(text);
    uint32_t align = 0;
    if (word == "center")
        align = kRyTextAlignCenter;
    else if (word == "right")
        align = kRyTextAlignRight;
    else if (word == "justify")
        align = kRyTextAlignJustify;
    else if (!word.empty() && word != "left")
    {
        context.Throw(kRyExecErrorBadTextAlign, RyValueOf(text));
        return false;
    }
    // The old bits must be cleared first: justify is center and right together, so adding center
    // to it would leave justify. The other flags are kept.
    x_flags = (x_flags & ~kRyTextAlignMask) | align;
    return true;
}

// Keeps what stands before the first comma, or the whole text without one: "Sans,Unicode" gives
// "Sans". Spaces are not trimmed.
bool ParseFontName(RyStringRef text, RyStringRef &r_name)
{
    uint32_t length = RyStringGetLength(text);
    uint32_t comma = 0;
    while (comma < length && RyStringGetCharAtIndex(text, comma) != u',')
        comma++;
    return RyStringCopySubstring(text, {0, comma}, r_name);
}

} // namespace

uint16_t RyTextStyleGetWeight(uint16_t style)
{
    return style & kWeightMask;
}

uint16_t RyTextStyleGetWidth(uint16_t style)
{
    return (style & kWidthMask) >> 4;
}

const char *RyTextStyleGetWeightName(uint16_t style)
{
    uint16_t weight = RyTextStyleGetWeight(style);
    return weight < kNameCount ? kWeightNames[weight] : "undefined";
}

const char *RyTextStyleGetWidthName(uint16_t style)
{
    uint16_t width = RyTextStyleGetWidth(style);
    return width < kNameCount ? kWidthNames[width] : "undefined";
}

const char *RyTextStyleGetSlantName(uint16_t style)
{
    // With both bits set italic wins, so RyTextStyleFormat, which asks here, never writes both
    // words.
    if ((style & kRyTextStyleItalic) != 0) return "italic";
    if ((style & kRyTextStyleOblique) != 0) return "oblique";
    return "";
}

bool RyTextStyleSetWeightByName(uint16_t &x_style, RyStringRef name)
{
    int index = IndexOf(kWeightNames, Lower(name));
    if (index < 0) return false;
    x_style = WithWeight(x_style, uint32_t(index));
    return true;
}

bool RyTextStyleSetWidthByName(uint16_t &x_style, RyStringRef name)
{
    int index = IndexOf(kWidthNames, Lower(name));
    if (index < 0) return false;
    x_style = WithWidth(x_style, uint32_t(index));
    return true;
}

bool RyTextStyleSetSlantByName(uint16_t &x_style, RyStringRef name)
{
    std::string word = Lower(name);
    if (word == "oblique")
        x_style |= kRyTextStyleOblique;
    else if (word == "italic")
        x_style |= kRyTextStyleItalic;
    else
        return false;
    return true;
}

bool RyTextStyleParseStyleName(RyExecContext &context, RyStringRef name, uint32_t &r_index)
{
    std::string word = Lower(name);
    if (word == "group") word = "link";
    // Starts at 1 because entry 0 only keeps names and indices aligned. "group" was replaced
    // beforehand, so the table needs just "link".
    for (uint32_t index = kRyTextStyleIndexBold; index <= kRyTextStyleIndexLink; index++)
        if (word == kStyleIndexNames[index])
        {
            r_index = index;
            return true;
        }
    context.Throw(kRyExecErrorBadTextStyle, RyValueOf(name));
    return false;
}

void RyTextStyleSetStyleIndex(uint16_t &x_style, uint32_t index, bool set)
{
    switch (index)
    {
    case kRyTextStyleIndexBold:
        // Clearing does not bring back an earlier weight: a light style cleared of bold becomes
        // medium.
        x_style = WithWeight(x_style, set ? kIndexBold : kIndexMedium);
        return;
    case kRyTextStyleIndexCondensed:
        // Condensed and expanded share the width field, so clearing one also undoes the other:
        // clearing condensed in 0x75, which is expanded, gives 0x55.
        x_style = WithWidth(x_style, set ? kIndexCondensed : kIndexNormal);
        return;
    case kRyTextStyleIndexExpanded:
        x_style = WithWidth(x_style, set ? kIndexExpanded : kIndexNormal);
        return;
    default:
        // Must come before the table lookup, which holds only indices 4 to 10.
        if (index < kFirstBitIndex || index > kRyTextStyleIndexLink) return;
        uint16_t bit = kStyleIndexBits[index - kFirstBitIndex];
        x_style = set ? uint16_t(x_style | bit) : uint16_t(x_style & ~bit);
    }
}

// Weight and width must match exactly: demibold does not count as bold, nor semicondensed as
// condensed.
bool RyTextStyleTestStyleIndex(uint16_t style, uint32_t index)
{
    switch (index)
    {
    case kRyTextStyleIndexBold:
        return RyTextStyleGetWeight(style) == kIndexBold;
    case kRyTextStyleIndexCondensed:
        return RyTextStyleGetWidth(style) == kIndexCondensed;
    case kRyTextStyleIndexExpanded:
        return RyTextStyleGetWidth(style) == kIndexExpanded;
    default:
        if (index < kFirstBitIndex || index > kRyTextStyleIndexLink) return false;
        return (style & kStyleIndexBits[index - kFirstBitIndex]) != 0;
    }
}

bool RyTextStyleParse(RyExecContext &context, RyStringRef text, uint16_t &r_style)
{
    uint32_t length = RyStringGetLength(text);
    if (length == 0)
    {
        r_style = 0;
        return true;
    }
    // Starting from plain gives every part the list leaves out its ordinary value: "bold, italic"
    // goes from 0x55 to 0x57 to 0x157.
    uint16_t style = kRyTextStylePlain;
    // The bound includes length so that a trailing comma yields one more, empty item, which is
    // refused: "bold," fails. Without the comma, start ends one past length and the loop stops.
    for (uint32_t start = 0; start <= length;)
    {
        uint32_t end = start;
        while (end < length && RyStringGetCharAtIndex(text, end) != u',')
            end++;
        uint32_t first = start;
        // Only spaces before an item are skipped; one before a comma stays in the word, so "bold
        // ,italic" is refused.
        while (first < end && RyStringGetCharAtIndex(text, first) == u' ')
            first++;
        if (!ApplyStyleWord(Lower(text, {first, end - first}), style))
        {
            context.Throw(kRyExecErrorBadTextStyle, RyValueOf(text));
            return false;
        }
        start = end + 1;
    }
    // The items were applied to a local copy, so a list that fails halfway leaves the caller's
    // style alone.
    r_style = style;
    return true;
}

bool RyTextStyleFormat(uint16_t style, RyStringRef &r_text)
{
    if (style == kRyTextStylePlain) return RyStringCreateWithCString("plain", r_text);
    // No style at all, as the empty text parses.
    if (style == 0) return RyStringCreateWithCString("", r_text);
    std::string list;
    auto add = [&list](const char *word)
    {
        if (!list.empty()) list += ',';
        list += word;
    };
    // Medium weight and, below, normal width are left out because RyTextStyleParse starts from
    // them. The width comes last: 0x177 gives "bold,italic,expanded".
    if (RyTextStyleGetWeight(style) != kIndexMedium) add(RyTextStyleGetWeightName(style));
    if (*RyTextStyleGetSlantName(style) != '\0') add(RyTextStyleGetSlantName(style));
    if ((style & kRyTextStyleBox) != 0) add("box");
    if ((style & kRyTextStyleThreeDBox) != 0) add("threedbox");
    if ((style & kRyTextStyleUnderline) != 0) add("underline");
    if ((style & kRyTextStyleStrikeout) != 0) add("strikeout");
    if ((style & kRyTextStyleLink) != 0) add("link");
    if (RyTextStyleGetWidth(style) != kIndexNormal) add(RyTextStyleGetWidthName(style));
    return RyStringCreateWithCString(list.c_str(), r_text);
}

bool RyFontPropertyParse(RyExecContext &context, uint32_t property, RyStringRef text,
                         RyFontPropertyValues &x_values)
{
    switch (property)
    {
    case kRyPropertyTextAlign:
        return ParseAlign(context, text, x_values.align_flags);
    case kRyPropertyTextFont:
        return ParseFontName(text, x_values.font_name);
    case kRyPropertyTextHeight:
        return ParseMeasure(context, text, kRyExecErrorBadTextHeight, x_values.text_height);
    case kRyPropertyTextSize:
        // Only the size takes an empty text as 0; an empty height goes on to ParseMeasure like any
        // other text.
        if (RyStringGetLength(text) == 0)
        {
            x_values.text_size = 0;
            return true;
        }
        return ParseMeasure(context, text, kRyExecErrorBadTextSize, x_values.text_size);
    case kRyPropertyTextStyle:
        return RyTextStyleParse(context, text, x_values.style);
    default:
        return true;
    }
}

bool RyFontPropertyFormat(uint32_t property, const RyFontPropertyValues &values,
                          RyStringRef &r_text)
{
    // The order follows the alignment bits shifted down by 9: 0, 0x200, 0x400 and 0x600 become 0
    // to 3. The mask keeps the index within these four.
    static const char *const kAlignNames[] = {"left", "center", "right", "justify"};
    switch (property)
    {
    case kRyPropertyTextAlign:
        return RyStringCreateWithCString(kAlignNames[(values.align_flags & kRyTextAlignMask) >> 9],
                                         r_text);
    case kRyPropertyTextFont:
        // A name that was never set is null and is written as the empty text.
        return RyStringCopy(values.font_name != nullptr ? values.font_name : kRyEmptyString,
                            r_text);
    case kRyPropertyTextHeight:
        return RyStringFormat(r_text, "%u", unsigned(values.text_height));
    case kRyPropertyTextSize:
        return RyStringFormat(r_text, "%u", unsigned(values.text_size));
    case kRyPropertyTextStyle:
        return RyTextStyleFormat(values.style, r_text);
    default:
        return true;
    }
}

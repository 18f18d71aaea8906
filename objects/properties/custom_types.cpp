// The text forms of the layer, named colour, shadow and text style rows.
#include "objects/properties/custom_types.h"

#include <cstring>
#include <string>

#include "foundation/strings/format.h"
#include "foundation/strings/string_compare.h"
#include "foundation/strings/strings.h"
#include "foundation/values/error.h"
#include "foundation/values/owned.h"
#include "objects/utilities/numbers.h"
#include "platform/interface/screen_context.h"
#include "script/exec_context.h"

namespace
{

enum : uint16_t
{
    kExecErrorBadTextStyle = 346,
    kExecErrorBadLayer = 349,
    kExecErrorBadShadow = 352,
    kExecErrorBadColor = 415,
};

enum : uint16_t
{
    kStylePlain = 85,
    kStyleItalic = 0x100,
    kStyleOblique = 0x200,
    kStyleBox = 0x400,
    kStyleThreeDBox = 0x800,
    kStyleUnderline = 0x1000,
    kStyleStrikeout = 0x2000,
    kStyleLink = 0x4000,
    kWeightMask = 0x0F,
    kExpandMask = 0xF0,
    kIndexNormal = 5,
};

const char *const kWeightNames[] = {"undefined", "ultralight", "extralight", "light",
                                    "semilight", "medium",     "demibold",   "bold",
                                    "extrabold", "ultrabold"};
const char *const kExpandNames[] = {
    "undefined", "ultracondensed", "extracondensed", "condensed",     "semicondensed",
    "normal",    "semiexpanded",   "expanded",       "extraexpanded", "ultraexpanded"};

void Failed(RyExecContext &context)
{
    RyErrorReset();
    context.SetStatus(kRyExecStatusError);
}

bool IsWord(RyStringRef text, const char *word)
{
    return RyStringIsEqualToCString(text, word, kRyStringOptionCaseless);
}

void ParseLayer(RyExecContext &context, RyStringRef text, void *r_value)
{
    uint32_t layer = 0;
    if (IsWord(text, "top"))
        layer = 32767;
    else if (IsWord(text, "bottom"))
        layer = 1;
    else if (!RyParseUInt32(text, layer))
    {
        context.Throw(kExecErrorBadLayer, RyValueOf(text));
        return;
    }
    *static_cast<int32_t *>(r_value) = int32_t(layer);
}

void FormatLayer(RyExecContext &context, const void *value, RyStringRef &r_text)
{
    if (!RyStringFormat(r_text, "%d", *static_cast<const int32_t *>(value))) Failed(context);
}

void FreeNothing(RyExecContext &, void *) {}

void ParseNamedColor(RyExecContext &context, RyStringRef text, void *r_value)
{
    auto color = static_cast<RyNamedColor *>(r_value);
    *color = {nullptr, {0, 0, 0}, true};
    if (RyStringIsEmpty(text)) return;
    RyStringRef name = nullptr;
    if (!RyScreenContextGet().ParseColorWithName(text, color->color, &name))
    {
        context.Throw(kExecErrorBadColor, RyValueOf(text));
        return;
    }
    color->name = name;
    color->empty = false;
}

void FormatNamedColor(RyExecContext &context, const void *value, RyStringRef &r_text)
{
    auto color = static_cast<const RyNamedColor *>(value);
    if (color->empty)
        r_text = RyValueRetain(kRyEmptyString);
    else if (color->name != nullptr)
        r_text = RyValueRetain(color->name);
    else if (!context.FormatColor(color->color, r_text))
        Failed(context);
}

void FreeNamedColor(RyExecContext &, void *value)
{
    auto color = static_cast<RyNamedColor *>(value);
    if (color->name != nullptr) RyValueRelease(color->name);
    color->name = nullptr;
}

void ParseShadow(RyExecContext &context, RyStringRef text, void *r_value)
{
    auto shadow = static_cast<RyShadowValue *>(r_value);
    int32_t offset = 0;
    if (IsWord(text, "true") || IsWord(text, "false"))
        *shadow = {1, 0, uint16_t(IsWord(text, "true") ? 1 : 0)};
    else if (RyParseRoundedInt32(text, offset))
        *shadow = {0, 0, uint16_t(offset)};
    else
        context.Throw(kExecErrorBadShadow, RyValueOf(text));
}

void FormatShadow(RyExecContext &context, const void *value, RyStringRef &r_text)
{
    auto shadow = static_cast<const RyShadowValue *>(value);
    bool made = shadow->is_flag != 0
                    ? RyStringCreateWithCString(shadow->value != 0 ? "true" : "false", r_text)
                    : RyStringFormat(r_text, "%d", int(int16_t(shadow->value)));
    if (!made) Failed(context);
}

void ParseTextStyle(RyExecContext &context, RyStringRef text, void *r_value)
{
    uint16_t style = 0;
    if (RyTextStyleParse(context, text, style)) *static_cast<uint16_t *>(r_value) = style;
}

void FormatTextStyle(RyExecContext &context, const void *value, RyStringRef &r_text)
{
    if (!RyTextStyleFormat(*static_cast<const uint16_t *>(value), r_text)) Failed(context);
}

int IndexOf(const char *const (&names)[10], const std::string &word)
{
    for (int i = 0; i < 10; i++)
        if (word == names[i]) return i;
    return -1;
}

// Applies one lower-case word; false when it is none of the style words.
bool ApplyStyleWord(const std::string &word, uint16_t &x_style)
{
    int index = IndexOf(kWeightNames, word);
    if (index >= 0)
    {
        x_style = uint16_t((x_style & ~kWeightMask) | index);
        return true;
    }
    index = IndexOf(kExpandNames, word);
    if (index >= 0)
    {
        x_style = uint16_t((x_style & ~kExpandMask) | (index << 4));
        return true;
    }
    if (word == "oblique")
        x_style |= kStyleOblique;
    else if (word == "italic")
        x_style |= kStyleItalic;
    else if (word == "plain" || word == "mixed")
        x_style = kStylePlain;
    else if (word == "box")
        x_style = uint16_t((x_style | kStyleBox) & ~kStyleThreeDBox);
    else if (word == "threedbox")
        x_style = uint16_t((x_style | kStyleThreeDBox) & ~kStyleBox);
    else if (word == "underline")
        x_style |= kStyleUnderline;
    else if (word == "strikeout")
        x_style |= kStyleStrikeout;
    else if (word == "group" || word == "link")
        x_style |= kStyleLink;
    else
        return false;
    return true;
}

} // namespace

const RyPropertyCustomInfo kRyLayerType = {"Interface.Layer", 4, ParseLayer, FormatLayer,
                                           FreeNothing};
const RyPropertyCustomInfo kRyNamedColorType = {"Interface.NamedColor", sizeof(RyNamedColor),
                                                ParseNamedColor, FormatNamedColor, FreeNamedColor};
const RyPropertyCustomInfo kRyShadowType = {"Interface.Shadow", sizeof(RyShadowValue), ParseShadow,
                                            FormatShadow, FreeNothing};
const RyPropertyCustomInfo kRyTextStyleType = {"Interface.TextStyle", 2, ParseTextStyle,
                                               FormatTextStyle, FreeNothing};

bool RyTextStyleParse(RyExecContext &context, RyStringRef text, uint16_t &r_style)
{
    uint32_t length = RyStringGetLength(text);
    if (length == 0)
    {
        r_style = 0;
        return true;
    }
    uint16_t style = kStylePlain;
    uint32_t start = 0;
    while (start <= length)
    {
        uint32_t end = start;
        while (end < length && RyStringGetCharAtIndex(text, end) != u',')
            end++;
        uint32_t first = start;
        while (first < end && RyStringGetCharAtIndex(text, first) == u' ')
            first++;
        // Style words are plain letters: anything else cannot be one.
        std::string word;
        for (uint32_t i = first; i < end; i++)
        {
            char16_t c = RyStringGetCharAtIndex(text, i);
            word += c < 0x80 ? char(c >= 'A' && c <= 'Z' ? c + 32 : c) : '\x7f';
        }
        if (!ApplyStyleWord(word, style))
        {
            RyOwned<RyString> hint;
            if (RyStringCopySubstring(text, {first, end - first}, hint.out()))
                context.Throw(kExecErrorBadTextStyle, RyValueOf(hint.get()));
            else
            {
                RyErrorReset();
                context.Throw(kExecErrorBadTextStyle);
            }
            return false;
        }
        start = end + 1;
    }
    r_style = style;
    return true;
}

bool RyTextStyleFormat(uint16_t style, RyStringRef &r_text)
{
    if (style == kStylePlain) return RyStringCreateWithCString("plain", r_text);
    if (style == 0) return RyStringCreateWithCString("", r_text);
    std::string list;
    auto add = [&list](const char *word)
    {
        if (!list.empty()) list += ',';
        list += word;
    };
    uint32_t weight = style & kWeightMask, expand = (style & kExpandMask) >> 4;
    if (weight != kIndexNormal) add(weight < 10 ? kWeightNames[weight] : "undefined");
    if ((style & kStyleItalic) != 0)
        add("italic");
    else if ((style & kStyleOblique) != 0)
        add("oblique");
    if ((style & kStyleBox) != 0) add("box");
    if ((style & kStyleThreeDBox) != 0) add("threedbox");
    if ((style & kStyleUnderline) != 0) add("underline");
    if ((style & kStyleStrikeout) != 0) add("strikeout");
    if ((style & kStyleLink) != 0) add("link");
    if (expand != kIndexNormal) add(expand < 10 ? kExpandNames[expand] : "undefined");
    return RyStringCreateWithCString(list.c_str(), r_text);
}

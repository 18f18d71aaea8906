// The text forms of the layer, named colour, shadow and text style rows.
#include "objects/properties/custom_types.h"

#include "foundation/strings/format.h"
#include "foundation/strings/string_compare.h"
#include "foundation/strings/strings.h"
#include "foundation/values/error.h"
#include "foundation/values/owned.h"
#include "objects/appearance/text_style.h"
#include "objects/utilities/numbers.h"
#include "platform/interface/screen_context.h"
#include "script/error_numbers.h"
#include "script/exec_context.h"

namespace
{

// Shared ending for a conversion that failed for reasons other than bad text: the pending error is
// dropped and only the error status stays. Text that is not a value is reported with Throw and an
// error number instead.
void Failed(RyExecContext &context)
{
    RyErrorReset();
    context.SetStatus(kRyExecStatusError);
}

// Case is ignored, so "Top" and "TOP" both count as "top".
bool IsWord(RyStringRef text, const char *word)
{
    return RyStringIsEqualToCString(text, word, kRyStringOptionCaseless);
}

// Accepts two words or an unsigned number: "top" gives 32767, "bottom" gives 1 and "12" gives 12.
// The words are tried first, and the payload is written only when one of the three forms fits.
void ParseLayer(RyExecContext &context, RyStringRef text, void *r_value)
{
    uint32_t layer = 0;
    if (IsWord(text, "top"))
        layer = 32767;
    else if (IsWord(text, "bottom"))
        layer = 1;
    else if (!RyParseUInt32(text, layer))
    {
        context.Throw(kRyExecErrorBadLayer, RyValueOf(text));
        return;
    }
    *static_cast<int32_t *>(r_value) = int32_t(layer);
}

void FormatLayer(RyExecContext &context, const void *value, RyStringRef &r_text)
{
    // The words are not restored: a layer parsed from "top" is formatted as "32767".
    if (!RyStringFormat(r_text, "%d", *static_cast<const int32_t *>(value))) Failed(context);
}

// Serves the payloads made of plain numbers, which own no reference to give back.
void FreeNothing(RyExecContext &, void *) {}

void ParseNamedColor(RyExecContext &context, RyStringRef text, void *r_value)
{
    // The payload starts as a complete "no colour", so the early return for empty text and the one
    // after a bad colour both leave a null name, which FreeNamedColor accepts.
    auto color = static_cast<RyNamedColor *>(r_value);
    *color = {nullptr, {0, 0, 0}, true};
    // Empty text is a valid value meaning no colour, so it must be caught before the colour parser
    // would be asked about it.
    if (RyStringIsEmpty(text)) return;
    RyStringRef name = nullptr;
    if (!RyScreenContextGet().ParseColorWithName(text, color->color, &name))
    {
        context.Throw(kRyExecErrorBadColor, RyValueOf(text));
        return;
    }
    // Stored only after the parse succeeded. It may still be null here, and FormatNamedColor then
    // writes the colour itself instead of a name.
    color->name = name;
    color->empty = false;
}

void FormatNamedColor(RyExecContext &context, const void *value, RyStringRef &r_text)
{
    auto color = static_cast<const RyNamedColor *>(value);
    // The empty flag has to be tested first: an empty payload also holds the colour 0, 0, 0 and
    // would otherwise be written out as a real one. Both retained strings give the caller a
    // reference of its own, so the payload keeps its name.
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
    // Clearing the name after the release makes a second call on the same payload do nothing.
    if (color->name != nullptr) RyValueRelease(color->name);
    color->name = nullptr;
}

void ParseShadow(RyExecContext &context, RyStringRef text, void *r_value)
{
    auto shadow = static_cast<RyShadowValue *>(r_value);
    int32_t offset = 0;
    // The flag words come before the number. "true" becomes {1, 0, 1}, "false" becomes {1, 0, 0},
    // and an offset of -3 becomes {0, 0, 65533}, its 16-bit pattern in the unsigned field.
    if (IsWord(text, "true") || IsWord(text, "false"))
        *shadow = {1, 0, uint16_t(IsWord(text, "true") ? 1 : 0)};
    else if (RyParseRoundedInt32(text, offset))
        *shadow = {0, 0, uint16_t(offset)};
    else
        context.Throw(kRyExecErrorBadShadow, RyValueOf(text));
}

void FormatShadow(RyExecContext &context, const void *value, RyStringRef &r_text)
{
    auto shadow = static_cast<const RyShadowValue *>(value);
    // The flag decides how the value reads: 0 is "false" with it and "0" without it. The cast to a
    // signed 16-bit number undoes what ParseShadow stored, so 65533 comes out as -3.
    bool made = shadow->is_flag != 0
                    ? RyStringCreateWithCString(shadow->value != 0 ? "true" : "false", r_text)
                    : RyStringFormat(r_text, "%d", int(int16_t(shadow->value)));
    if (!made) Failed(context);
}

void ParseTextStyle(RyExecContext &context, RyStringRef text, void *r_value)
{
    uint16_t style = 0;
    // The style parser gets the context to report in, so nothing is thrown here; on failure the
    // payload stays unwritten.
    if (RyTextStyleParse(context, text, style)) *static_cast<uint16_t *>(r_value) = style;
}

void FormatTextStyle(RyExecContext &context, const void *value, RyStringRef &r_text)
{
    if (!RyTextStyleFormat(*static_cast<const uint16_t *>(value), r_text)) Failed(context);
}

} // namespace

// The size given, 4 bytes, has to match the int32_t that ParseLayer writes and FormatLayer reads.
const RyPropertyCustomInfo kRyLayerType = {"Interface.Layer", 4, ParseLayer, FormatLayer,
                                           FreeNothing};
const RyPropertyCustomInfo kRyNamedColorType = {"Interface.NamedColor", sizeof(RyNamedColor),
                                                ParseNamedColor, FormatNamedColor, FreeNamedColor};
const RyPropertyCustomInfo kRyShadowType = {"Interface.Shadow", sizeof(RyShadowValue), ParseShadow,
                                            FormatShadow, FreeNothing};
// Its 2 bytes are the uint16_t that the style functions read and write through the payload
// pointer.
const RyPropertyCustomInfo kRyTextStyleType = {"Interface.TextStyle", 2, ParseTextStyle,
                                               FormatTextStyle, FreeNothing};

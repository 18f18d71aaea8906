// The interface module's own property values: colours that keep the name the script gave them,
// the backdrop, the stack-file version and tab stops. Versions are read by hand rather than
// with sscanf, so that a part too large for an integer is refused instead of wrapping.
#include <cstdio>
#include <iterator>
#include <new>

#include "controls/image/interface_settings.h"
#include "exec/interface/interface.h"
#include "foundation/strings/string_compare.h"
#include "foundation/values/error.h"
#include "foundation/values/owned.h"
#include "platform/interface/screen_context.h"
#include "script/error_numbers.h"
#include "script/value_helpers.h"

namespace
{

constexpr RyEnumElement kLookAndFeel[] = {
    {"Appearance Manager", 1, false},
    {"Motif", 2, false},
    {"Macintosh", 4, false},
    {"Windows 95", 5, false},
};
// The numbers are the export format ids the image code stores painted pixels by.
constexpr RyEnumElement kPaintCompression[] = {
    {"png", kRyPaintCompressionPNG, false},
    {"jpeg", kRyPaintCompressionJPEG, false},
    {"gif", kRyPaintCompressionGIF, false},
    {"rle", kRyPaintCompressionRLE, false},
};
constexpr RyEnumElement kProcessType[] = {{"background", 0, false}, {"foreground", 1, false}};
constexpr RyEnumElement kSelectionMode[] = {{"surround", 0, false}, {"intersect", 1, false}};
constexpr RyEnumElement kSystemAppearance[] = {{"light", 0, false}, {"dark", 1, false}};

void FormatFailed(RyExecContext &context)
{
    RyErrorReset();
    context.SetStatus(kRyExecStatusError);
}

bool IsSpace(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// One "%d" as the C library reads it: white space, a sign, digits. False when there are no
// digits; r_overflow when the digits do not fit 32 bits.
bool ReadInteger(const char *&x_cursor, const char *end, int64_t &r_value, bool &r_overflow)
{
    const char *p = x_cursor;
    while (p < end && IsSpace(*p))
        p += 1;
    bool negative = p < end && *p == '-';
    if (p < end && (*p == '-' || *p == '+')) p += 1;
    if (p == end || *p < '0' || *p > '9') return false;
    int64_t value = 0;
    for (; p < end && *p >= '0' && *p <= '9'; p += 1)
    {
        value = value * 10 + (*p - '0');
        if (value > int64_t(INT32_MAX) + 1)
        {
            r_overflow = true;
            value = int64_t(INT32_MAX) + 1;
        }
    }
    if (!negative && value > INT32_MAX) r_overflow = true;
    r_value = negative ? -value : value;
    x_cursor = p;
    return true;
}

} // namespace

const RyEnumTable kRyInterfaceLookAndFeelEnum = {"Interface.LookAndFeel", std::size(kLookAndFeel),
                                                 kLookAndFeel};
const RyEnumTable kRyInterfacePaintCompressionEnum = {
    "Interface.PaintCompression", std::size(kPaintCompression), kPaintCompression};
const RyEnumTable kRyInterfaceProcessTypeEnum = {"Interface.ProcessType", std::size(kProcessType),
                                                 kProcessType};
const RyEnumTable kRyInterfaceSelectionModeEnum = {"Interface.SelectionMode",
                                                   std::size(kSelectionMode), kSelectionMode};
const RyEnumTable kRyInterfaceSystemAppearanceEnum = {
    "Interface.SystemAppearance", std::size(kSystemAppearance), kSystemAppearance};

void RyExecInterface::NamedColorInit(RyInterfaceNamedColor &r_value)
{
    r_value.name = nullptr;
    r_value.color = {0, 0, 0};
}

void RyExecInterface::NamedColorParse(RyExecContext &context, RyStringRef text,
                                      RyInterfaceNamedColor &r_value)
{
    if (RyStringIsEmpty(text))
    {
        r_value.name = RyValueRetain(kRyEmptyString);
        r_value.color = {0, 0, 0};
        return;
    }
    RyColor color;
    RyStringRef name;
    if (!RyScreenContextGet().ParseColorWithName(text, color, &name))
    {
        RyErrorReset();
        context.Throw(kRyExecErrorBadColor);
        return;
    }
    r_value.name = name;
    r_value.color = color;
}

void RyExecInterface::NamedColorFormat(RyExecContext &context, const RyInterfaceNamedColor &value,
                                       RyStringRef &r_text)
{
    if (value.name != nullptr)
    {
        r_text = RyValueRetain(value.name);
        return;
    }
    char text[24];
    int length = snprintf(text, sizeof text, "%d,%d,%d", value.color.red >> 8,
                          value.color.green >> 8, value.color.blue >> 8);
    if (!RyStringCreateWithNativeChars(text, uint32_t(length), r_text)) FormatFailed(context);
}

void RyExecInterface::NamedColorFree(RyInterfaceNamedColor &x_value)
{
    RyValueRelease(x_value.name);
    x_value.name = nullptr;
}

bool RyExecInterface::NamedColorEqual(const RyInterfaceNamedColor &left,
                                      const RyInterfaceNamedColor &right)
{
    if (left.name != nullptr || right.name != nullptr)
        return left.name != nullptr && right.name != nullptr &&
               RyStringIsEqualTo(left.name, right.name, kRyStringOptionFolded);
    return left.color.red == right.color.red && left.color.green == right.color.green &&
           left.color.blue == right.color.blue;
}

void RyExecInterface::NamedColorStore(RyColor &x_color, RyStringRef &x_name,
                                      const RyInterfaceNamedColor &value)
{
    RyStringRef old = x_name;
    x_name = value.name != nullptr ? RyValueRetain(value.name) : nullptr;
    RyValueRelease(old);
    x_color = value.color;
}

void RyExecInterface::NamedColorFromColor(RyStringRef name, const RyColor &color,
                                          RyInterfaceNamedColor &r_value)
{
    r_value.name = name != nullptr ? RyValueRetain(name) : nullptr;
    r_value.color = color;
}

void RyExecInterface::BackdropParse(RyExecContext &context, RyValueRef value,
                                    RyInterfaceBackdrop &r_value)
{
    RyOwned<RyString> text;
    if (RyValueIsEmpty(value))
    {
        r_value = {kRyInterfaceBackdropNone, {nullptr, {0, 0, 0}}, 0};
        return;
    }
    if (!context.ConvertToString(value, text.out()))
    {
        RyErrorReset();
        context.Throw(kRyExecErrorBadColor);
        return;
    }
    if (RyStringIsEqualToCString(text, "none", kRyStringOptionCaseless))
    {
        r_value = {kRyInterfaceBackdropNone, {nullptr, {0, 0, 0}}, 0};
        return;
    }
    uint32_t number;
    if (context.ConvertToUnsignedInteger(value, number))
    {
        if (number == 0)
            r_value = {kRyInterfaceBackdropNone, {nullptr, {0, 0, 0}}, 0};
        else
            r_value = {kRyInterfaceBackdropPattern,
                       {nullptr, {0, 0, 0}},
                       number <= kRyInterfaceBuiltInPatterns ? number + kRyInterfacePatternOffset
                                                             : number};
        return;
    }
    RyErrorReset();
    RyInterfaceNamedColor color;
    NamedColorInit(color);
    NamedColorParse(context, text, color);
    if (context.HasError()) return;
    r_value = {kRyInterfaceBackdropColor, color, 0};
}

void RyExecInterface::BackdropFormat(RyExecContext &context, const RyInterfaceBackdrop &value,
                                     RyStringRef &r_text)
{
    if (value.kind == kRyInterfaceBackdropColor)
    {
        NamedColorFormat(context, value.color, r_text);
        return;
    }
    char text[16];
    int length = 4;
    if (value.kind == kRyInterfaceBackdropNone)
        snprintf(text, sizeof text, "none");
    else
    {
        uint32_t id = value.pattern;
        if (id >= kRyInterfacePatternOffset &&
            id <= kRyInterfacePatternOffset + kRyInterfaceBuiltInPatterns)
            id -= kRyInterfacePatternOffset;
        length = snprintf(text, sizeof text, "%u", id);
    }
    if (!RyStringCreateWithNativeChars(text, uint32_t(length), r_text)) FormatFailed(context);
}

void RyExecInterface::BackdropFree(RyInterfaceBackdrop &x_value)
{
    if (x_value.kind == kRyInterfaceBackdropColor) NamedColorFree(x_value.color);
}

void RyExecInterface::StackFileVersionParse(RyExecContext &context, RyStringRef text,
                                            uint32_t &r_version)
{
    RyOwned<RyString> native;
    if (!RyStringNativeCopy(text, native.out()))
    {
        FormatFailed(context);
        return;
    }
    uint32_t length;
    const char *chars = RyStringGetNativeCharPtrAndLength(native, length);
    const char *cursor = chars, *end = chars + length;
    int64_t parts[3] = {0, 0, 0};
    bool overflow = false;
    uint32_t read = 0;
    while (read < 3 && (read == 0 || (cursor < end && *cursor == '.')))
    {
        const char *next = read == 0 ? cursor : cursor + 1;
        if (!ReadInteger(next, end, parts[read], overflow)) break;
        cursor = next;
        read += 1;
    }
    int64_t version = parts[0] * 1000 + parts[1] * 100 + parts[2] * 10;
    if (read < 2 || overflow || !((version >= 2400 && version <= 8098) || version == 8100))
    {
        context.Throw(kRyExecErrorStackFileVersion);
        return;
    }
    r_version = uint32_t(version);
}

void RyExecInterface::StackFileVersionFormat(RyExecContext &context, uint32_t version,
                                             RyStringRef &r_text)
{
    char text[40];
    int length = version % 100 == 0
                     ? snprintf(text, sizeof text, "%u.%u", version / 1000, version % 1000 / 100)
                     : snprintf(text, sizeof text, "%u.%u.%u", version / 1000, version % 1000 / 100,
                                version % 100 / 10);
    if (!RyStringCreateWithNativeChars(text, uint32_t(length), r_text)) FormatFailed(context);
}

void RyExecInterface::StackFileVersionFree(uint32_t &) {}

void RyExecInterface::TabStopsFromList(RyExecContext &context, bool relative,
                                       const uint32_t *values, uint32_t count, uint16_t *&r_stops,
                                       uint32_t &r_count)
{
    uint16_t *stops = new (std::nothrow) uint16_t[count == 0 ? 1 : count];
    if (stops == nullptr)
    {
        context.SetStatus(kRyExecStatusError);
        return;
    }
    uint32_t previous = 0;
    for (uint32_t i = 0; i < count; i += 1)
    {
        uint32_t stop = relative || values[i] < previous ? previous + values[i] : values[i];
        if (values[i] > 65535 || stop > 65535)
        {
            delete[] stops;
            context.Throw(kRyExecErrorOutOfRange);
            return;
        }
        stops[i] = uint16_t(stop);
        previous = stop;
    }
    r_stops = stops;
    r_count = count;
}

// Effect property arrays of any keys and values: the array must make the effect that the default
// effect of its type reaches through the setters, one property after another in the array's
// order, or fail exactly when one of those setters fails. Input: a type byte, then up to 16
// records of a key byte (below 8 a property's name, else a name of the bytes that follow, their
// count first), a value kind byte and that kind's bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "foundation/collections/array.h"
#include "foundation/collections/data.h"
#include "foundation/collections/proper_list.h"
#include "foundation/strings/string_compare.h"
#include "foundation/strings/strings.h"
#include "foundation/values/error.h"
#include "foundation/values/name.h"
#include "foundation/values/number.h"
#include "foundation/values/owned.h"
#include "modules/canvas/canvas_effect.h"
#include "modules/canvas/canvas_module.h"
#include "modules/canvas/canvas_paint.h"

namespace
{

// Key picks one of these by a byte below 8, so the table must keep at least eight entries. The
// mixed case is deliberate input for the caseless matching of property names.
const char *const kKeys[] = {"color",    "Blend Mode", "size",     "SPREAD",
                             "distance", "angle",      "knockout", "source"};
const char *const kWords[] = {"multiply", "source over", "Screen", "edge", "center", "", "nope"};

// A cursor over the input that moves one way only. Each byte is used once, so the order of the
// calls on a reader decides what an input means.
struct Reader
{
    const uint8_t *data;
    size_t size;
    size_t at = 0;
    bool More() const { return at < size; }
    // Past the end it gives zeros, so a record cut short still decodes to a whole key and value.
    uint8_t Byte() { return at < size ? data[at++] : 0; }
    float Float()
    {
        // Elements of a braced list are evaluated left to right, so the four reads keep the
        // input's order. Copying the bits lets infinities, NaNs and negative zero through.
        uint8_t bytes[4] = {Byte(), Byte(), Byte(), Byte()};
        float value;
        std::memcpy(&value, bytes, sizeof value);
        return value;
    }
};

// The caller owns the string. `count` leaves out any terminator, so bytes of zero inside a fuzzed
// name are passed on too.
RyStringRef Text(const char *bytes, size_t count)
{
    RyStringRef text = nullptr;
    if (!RyStringCreateWithNativeChars(bytes, uint32_t(count), text)) std::abort();
    return text;
}

// Makes one value from a kind byte and that kind's bytes. The caller owns one reference whichever
// case runs: new values hand theirs over, and the shared constants are retained first.
RyValueRef Value(Reader &reader)
{
    RyValueRef value = nullptr;
    switch (reader.Byte() % 8)
    {
    case 0:
    {
        RyNumberRef number = nullptr;
        if (!RyNumberCreateWithReal(reader.Float(), number)) std::abort();
        return RyValueOf(number);
    }
    case 1:
    {
        const char *word = kWords[reader.Byte() % (sizeof kWords / sizeof kWords[0])];
        return RyValueOf(Text(word, std::strlen(word)));
    }
    case 2:
        return RyValueRetain(reader.Byte() & 1 ? RyValueOf(kRyTrue) : RyValueOf(kRyFalse));
    case 3:
    {
        RyCustomValueRef color = nullptr;
        // The two declarators are evaluated in order, red first. A byte maps onto 0 to 1, so 51
        // gives 0.2.
        float red = float(reader.Byte()) / 255, alpha = float(reader.Byte()) / 255;
        if (!RyCanvasColorMakeRGBA(red, 0, 1, alpha, color)) std::abort();
        return RyValueOf(color);
    }
    case 4:
        // Null, like the list, the array and the data below, is a kind that Set accepts for no
        // key, so these cases exercise the refusals.
        return RyValueRetain(kRyNull);
    case 5:
    {
        RyProperListRef list = nullptr;
        if (!RyProperListCreateMutable(list)) std::abort();
        return RyValueOf(list);
    }
    case 6:
    {
        RyArrayRef array = nullptr;
        if (!RyArrayCreateMutable(array)) std::abort();
        return RyValueOf(array);
    }
    default:
    {
        uint8_t byte = reader.Byte();
        RyDataRef data = nullptr;
        if (!RyDataCreateWithBytes(&byte, 1, data)) std::abort();
        value = RyValueOf(data);
        return value;
    }
    }
}

RyNameRef Key(Reader &reader)
{
    uint8_t which = reader.Byte();
    RyOwned<RyString> text;
    if (which < 8)
        text.reset(Text(kKeys[which], std::strlen(kKeys[which])));
    else
    {
        // At most 11 bytes are taken, so the buffer of 12 is large enough. A count byte of 14
        // reads a name of 2 bytes.
        size_t count = reader.Byte() % 12;
        char bytes[12] = {};
        for (size_t i = 0; i < count; i++)
            bytes[i] = char(reader.Byte());
        text.reset(Text(bytes, count));
    }
    RyNameRef name = nullptr;
    if (!RyNameCreate(text, name)) std::abort();
    return name;
}

bool IsKey(RyNameRef key, const char *name)
{
    return RyStringIsEqualToCString(RyNameGetString(key), name, kRyStringOptionCaseless);
}

// The value must be a number already; Set tests `number` before each call.
float NumberOf(RyValueRef value)
{
    return float(RyNumberFetchAsReal(RyValueAs<RyNumber>(value)));
}

// One property through its setter, after the same kind check the array makes.
bool Set(RyNameRef key, RyValueRef value, RyCustomValueRef &x_effect)
{
    // A value of the wrong kind gives false before any setter runs, and so does an unknown key at
    // the end. The array's maker is held to the same refusals.
    RyValueTypeCode code = RyValueGetTypeCode(value);
    bool number = code == kRyValueTypeCodeNumber;
    bool string = code == kRyValueTypeCodeString || code == kRyValueTypeCodeName;
    if (IsKey(key, "color"))
        return code == kRyValueTypeCodeCustom &&
               RyValueGetTypeInfo(value) == kRyCanvasColorTypeInfo &&
               RyCanvasEffectSetColor(reinterpret_cast<RyCustomValueRef>(value), x_effect);
    if (IsKey(key, "blend mode"))
        return string && RyCanvasEffectSetBlendModeAsString(RyValueAs<RyString>(value), x_effect);
    if (IsKey(key, "source"))
        return string && RyCanvasEffectSetSourceAsString(RyValueAs<RyString>(value), x_effect);
    if (IsKey(key, "knockout"))
        return code == kRyValueTypeCodeBoolean &&
               RyCanvasEffectSetKnockOut(value == RyValueOf(kRyTrue), x_effect);
    if (IsKey(key, "size")) return number && RyCanvasEffectSetSize(NumberOf(value), x_effect);
    if (IsKey(key, "spread")) return number && RyCanvasEffectSetSpread(NumberOf(value), x_effect);
    if (IsKey(key, "distance"))
        return number && RyCanvasEffectSetDistance(NumberOf(value), x_effect);
    if (IsKey(key, "angle")) return number && RyCanvasEffectSetAngle(NumberOf(value), x_effect);
    return false;
}

// Two effects with the same readings, floats compared bit for bit (NaN included).
bool SameReadings(RyCustomValueRef a, RyCustomValueRef b)
{
    bool (*const floats[])(RyCustomValueRef,
                           float &) = {RyCanvasEffectGetSize, RyCanvasEffectGetSpread,
                                       RyCanvasEffectGetDistance, RyCanvasEffectGetAngle};
    for (auto get : floats)
    {
        // Both start at zero so that two getters failing alike compare equal. Comparing bytes
        // makes a NaN equal to itself and tells 0 from -0, which == would not.
        float x = 0, y = 0;
        bool has_x = get(a, x), has_y = get(b, y);
        RyErrorReset();
        if (has_x != has_y || std::memcmp(&x, &y, sizeof x) != 0) return false;
    }
    bool knock_a = false, knock_b = false;
    bool has_a = RyCanvasEffectGetKnockOut(a, knock_a),
         has_b = RyCanvasEffectGetKnockOut(b, knock_b);
    RyErrorReset();
    if (has_a != has_b || knock_a != knock_b) return false;
    RyOwned<RyCustomValue> color_a, color_b;
    RyOwned<RyString> mode_a, mode_b, source_a, source_b;
    // Colour and blend mode must be readable from an effect of any type here, while the floats,
    // the knockout and the source may be refused as long as both effects refuse alike.
    if (!RyCanvasEffectGetColor(a, color_a.out()) || !RyCanvasEffectGetColor(b, color_b.out()) ||
        !RyCanvasEffectGetBlendModeAsString(a, mode_a.out()) ||
        !RyCanvasEffectGetBlendModeAsString(b, mode_b.out()))
        std::abort();
    bool source_x = RyCanvasEffectGetSourceAsString(a, source_a.out());
    bool source_y = RyCanvasEffectGetSourceAsString(b, source_b.out());
    RyErrorReset();
    return RyValueIsEqualTo(RyValueOf(color_a.get()), RyValueOf(color_b.get())) &&
           RyStringIsEqualTo(mode_a, mode_b, kRyStringOptionExact) && source_x == source_y &&
           (!source_x || RyStringIsEqualTo(source_a, source_b, kRyStringOptionExact));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // A static local is initialised on the first call only, so later inputs share one started
    // foundation and canvas module.
    static bool started = RyFoundationStartup() && RyCanvasModuleInitialize();
    if (!started) std::abort();
    // The longest record takes 18 bytes: a key byte, a count, 11 name bytes, a kind byte and a
    // float's 4. With the type byte, 16 records need at most 289.
    if (size > 512) return 0;
    Reader reader{data, size};
    uint32_t type = reader.Byte() % 7;
    RyOwned<RyArray> properties;
    if (!RyArrayCreateMutable(properties.out())) std::abort();
    for (int i = 0; i < 16 && reader.More(); i++)
    {
        // The key must be read before the value, since both draw on the same reader.
        RyOwned<RyName> key(Key(reader));
        RyOwned<RyValue> value(Value(reader));
        if (!RyArrayStoreValue(properties, false, key, value)) std::abort();
    }

    RyOwned<RyCustomValue> made;
    bool from_array = RyCanvasEffectMakeWithPropertyArray(type, properties, made.out());
    // A refusal has to come with an error pending; a silent false counts as a failure too.
    if (!from_array && !RyErrorIsPending()) std::abort();
    RyErrorReset();

    // The setters replace the effect they are given, so it is held by hand.
    RyCustomValueRef stepped = nullptr;
    bool from_setters = RyCanvasEffectMake(type, stepped);
    uint64_t cursor = 0;
    RyNameRef key = nullptr;
    RyValueRef value = nullptr;
    // Walking the finished array, not the input, gives the setters exactly the entries that were
    // stored, in the array's order. The loop ends at the first refusal, or before it starts if the
    // default effect could not be made.
    while (from_setters && RyArrayIterate(properties, cursor, key, value))
        from_setters = Set(key, value, stepped);
    RyErrorReset();
    if (from_array != from_setters) std::abort();
    if (from_array && !SameReadings(made, stepped)) std::abort();
    RyValueRelease(stepped);
    return 0;
}

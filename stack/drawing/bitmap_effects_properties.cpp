// The effect properties: each effect read and set as a whole, as an array of its parameters,
// or one parameter at a time by key. Numbers are clamped to their fields rather than refused;
// an effect comes into being with its defaults the first time anything of it is set.
#include <cstring>
#include <iterator>
#include <new>

#include "foundation/collections/array.h"
#include "foundation/strings/string_compare.h"
#include "foundation/strings/strings.h"
#include "foundation/values/name.h"
#include "foundation/values/number.h"
#include "foundation/values/owned.h"
#include "script/enum_tables.h"
#include "script/exec_context.h"
#include "stack/drawing/bitmap_effects.h"

namespace
{

// ParseKey throws both with the key as detail: the first when no row of kKeys has the name, the
// second when a row has it but lacks the effect's bit.
enum : uint16_t
{
    kExecErrorUnknownEffectKey = 686,
    kExecErrorEffectKeyNotTaken = 687,
};

// Subtracting this from a property id gives the effect's index, so 658 becomes 2, the outer glow.
enum : uint32_t
{
    kFirstEffectProperty = 656,
};

// The values index kKeys, so both must keep the same order. A new key also needs its own case in
// Read and Write, whose default branches take whatever is left as the source bit.
enum Key : uint32_t
{
    kKeyColor,
    kKeyOpacity,
    kKeyBlendMode,
    kKeyFilter,
    kKeySize,
    kKeySpread,
    kKeyRange,
    kKeyKnockout,
    kKeyDistance,
    kKeyAngle,
    kKeySource,
    kKeyCount,
};

// Selects the conversion in both directions: ValueOf turns the stored number into a script value,
// ParseParameter turns a script value into the stored number.
enum KeyKind
{
    kKindColor,
    kKindNumber,
    kKindBool,
    kKindEnum,
};

// The numbers go into the record as they are, so each has to fit its field: four bits for the
// blend mode, three for the filter, one for the source.
const RyEnumElement kBlendModes[] = {
    {"normal", 0, false}, {"multiply", 1, false}, {"colordodge", 6, false}};
const RyEnumElement kFilters[] = {
    {"gaussian", 0, false}, {"box1pass", 1, false}, {"box2pass", 2, false}, {"box3pass", 3, false}};
const RyEnumElement kSources[] = {{"edge", 0, false}, {"center", 1, false}};
const RyEnumTable kBlendModeEnum = {"Interface.BitmapEffectBlendMode", std::size(kBlendModes),
                                    kBlendModes};
const RyEnumTable kFilterEnum = {"Interface.BitmapEffectFilter", std::size(kFilters), kFilters};
const RyEnumTable kSourceEnum = {"Interface.BitmapEffectSource", std::size(kSources), kSources};

// Sets of effects as bit masks, laid out like RyBitmapEffects::mask: the shadows give 3, the glows
// 12 and all five 31.
constexpr uint32_t kShadows = 1u << kRyEffectDropShadow | 1u << kRyEffectInnerShadow;
constexpr uint32_t kGlows = 1u << kRyEffectOuterGlow | 1u << kRyEffectInnerGlow;
constexpr uint32_t kAll = kShadows | kGlows | 1u << kRyEffectColorOverlay;

// One row for each Key. ParseKey, Get and Set consult the row's effects before Read or Write is
// called, which matters because the angle shares its bits with the range and source.
struct KeyInfo
{
    // Matched caselessly by ParseKey, and used in this spelling as the element's key when Get
    // builds an array or Set looks into one.
    const char *name;
    KeyKind kind;
    // Bit i set when effect i takes the key.
    uint32_t effects;
    // Numbers: the largest value; enumerations: the table.
    uint32_t limit;
    // Must be set for kKindEnum, as ValueOf and ParseParameter follow it without a check; null for
    // the other kinds.
    const RyEnumTable *table;
};

// In the order of the array form.
const KeyInfo kKeys[kKeyCount] = {
    {"color", kKindColor, kAll, 0, nullptr},
    {"opacity", kKindNumber, kAll, 255, nullptr},
    {"blendmode", kKindEnum, kAll, 0, &kBlendModeEnum},
    {"filter", kKindEnum, kShadows | kGlows, 0, &kFilterEnum},
    {"size", kKindNumber, kShadows | kGlows, 255, nullptr},
    {"spread", kKindNumber, kShadows | kGlows, 255, nullptr},
    {"range", kKindNumber, kGlows, 255, nullptr},
    {"knockout", kKindBool, 1u << kRyEffectDropShadow, 1, nullptr},
    {"distance", kKindNumber, kShadows, 32767, nullptr},
    {"angle", kKindNumber, kShadows, 359, nullptr},
    {"source", kKindEnum, 1u << kRyEffectInnerGlow, 0, &kSourceEnum},
};

// The width must stay below 32, since shifting a 32-bit one by 32 is undefined; the widest field
// here is 9 bits.
uint32_t Bits(uint32_t word, uint32_t shift, uint32_t width)
{
    return (word >> shift) & ((1u << width) - 1);
}

// Replaces one field and leaves its neighbours alone. A value too wide loses its upper bits
// instead of being clamped (300 in 8 bits becomes 44), so limits have to be applied beforehand.
// For the size, shift 7 and width 8 give the mask 0x7F80, and a value of 5 is stored as 0x280.
void PutBits(uint32_t &x_word, uint32_t shift, uint32_t width, uint32_t value)
{
    uint32_t mask = ((1u << width) - 1) << shift;
    x_word = (x_word & ~mask) | ((value << shift) & mask);
}

// A parameter as its record keeps it (the colour as 0xRRGGBB).
uint32_t Read(const RyBitmapEffect &effect, uint32_t key)
{
    switch (key)
    {
    case kKeyColor:
        return effect.color & 0xFFFFFF;
    case kKeyOpacity:
        return effect.color >> 24;
    case kKeyBlendMode:
        return Bits(effect.packed, 0, 4);
    case kKeyFilter:
        return Bits(effect.packed, 4, 3);
    case kKeySize:
        return Bits(effect.packed, 7, 8);
    case kKeySpread:
        return Bits(effect.packed, 15, 8);
    case kKeyRange:
        return Bits(effect.packed, 23, 8);
    case kKeyKnockout:
        return effect.flags & 1;
    case kKeyDistance:
        return effect.distance & 0x7FFF;
    // Overlaps the range (bits 23-30) and the source (bit 31). No effect takes the angle together
    // with either, so the effect's kind decides which reading is valid.
    case kKeyAngle:
        return Bits(effect.packed, 23, 9);
    default:
        return Bits(effect.packed, 31, 1);
    }
}

// The counterpart of Read: it changes the key's field and keeps the rest of the record.
// SetParameter relies on the two agreeing, because it compares what Read returns with the value it
// is about to write.
void Write(RyBitmapEffect &x_effect, uint32_t key, uint32_t value)
{
    switch (key)
    {
    case kKeyColor:
        x_effect.color = (x_effect.color & 0xFF000000) | (value & 0xFFFFFF);
        break;
    case kKeyOpacity:
        PutBits(x_effect.color, 24, 8, value);
        break;
    case kKeyBlendMode:
        PutBits(x_effect.packed, 0, 4, value);
        break;
    case kKeyFilter:
        PutBits(x_effect.packed, 4, 3, value);
        break;
    case kKeySize:
        PutBits(x_effect.packed, 7, 8, value);
        break;
    case kKeySpread:
        PutBits(x_effect.packed, 15, 8, value);
        break;
    case kKeyRange:
        PutBits(x_effect.packed, 23, 8, value);
        break;
    case kKeyKnockout:
        x_effect.flags = (x_effect.flags & ~1u) | (value & 1);
        break;
    case kKeyDistance:
        x_effect.distance = value & 0x7FFF;
        break;
    case kKeyAngle:
        PutBits(x_effect.packed, 23, 9, value);
        break;
    default:
        PutBits(x_effect.packed, 31, 1, value);
        break;
    }
}

// Fields not written here stay zero: black, normal blending, no spread. A shadow starts with color
// 0xBF000000 and packed 0x1E0002B0 (filter 3, size 5, angle 60); a glow has the same colour word
// and packed 0x7F8002B0, its range of 255 in place of the angle.
RyBitmapEffect Defaults(uint32_t effect)
{
    RyBitmapEffect record;
    Write(record, kKeyOpacity, 191);
    // The overlay takes only colour, opacity and blend mode, so its other fields stay zero.
    if (effect == kRyEffectColorOverlay) return record;
    Write(record, kKeyFilter, 3);
    Write(record, kKeySize, 5);
    // Only one branch may run: the angle and the range occupy the same bits, and writing the
    // second would spoil the first.
    if ((kShadows & (1u << effect)) != 0)
    {
        Write(record, kKeyDistance, 5);
        Write(record, kKeyAngle, 60);
        Write(record, kKeyKnockout, 1);
    }
    else
        Write(record, kKeyRange, 255);
    return record;
}

// The parameter as a general value: the colour as its text, enumerations by their tag (empty
// for a number without one).
bool ValueOf(RyExecContext &context, uint32_t key, uint32_t stored, RyValueRef &r_value)
{
    const KeyInfo &info = kKeys[key];
    switch (info.kind)
    {
    case kKindColor:
    {
        // Multiplying by 257 repeats the byte in both halves of the 16-bit component: 0x80 becomes
        // 0x8080 and 0xFF becomes 0xFFFF. ParseParameter keeps the high byte, so a colour survives
        // the round trip unchanged.
        RyColor color = {uint16_t(Bits(stored, 16, 8) * 257), uint16_t(Bits(stored, 8, 8) * 257),
                         uint16_t(Bits(stored, 0, 8) * 257)};
        RyStringRef text = nullptr;
        if (!context.FormatColor(color, text)) return false;
        r_value = RyValueOf(text);
        return true;
    }
    case kKindBool:
        // The shared constants are retained so that the caller owns a reference here just as it
        // does for the newly created numbers and strings.
        r_value = RyValueRetain(RyValueOf(stored != 0 ? kRyTrue : kRyFalse));
        return true;
    case kKindNumber:
    {
        RyNumberRef number = nullptr;
        if (!RyNumberCreateWithUnsignedInteger(stored, number)) return false;
        r_value = RyValueOf(number);
        return true;
    }
    default:
        for (size_t i = 0; i < info.table->count; i++)
            if (info.table->elements[i].value == stored)
            {
                RyStringRef text = nullptr;
                if (!RyStringCreateWithCString(info.table->elements[i].tag, text)) return false;
                r_value = RyValueOf(text);
                return true;
            }
        // The field can hold more numbers than the table names: a blend mode of 2, for instance,
        // has no tag and reads as empty rather than failing.
        r_value = RyValueRetain(RyValueOf(kRyEmptyString));
        return true;
    }
}

// Converts the value to the parameter's form and clamps it; false, the context holding the
// error, when it does not convert.
bool ParseParameter(RyExecContext &context, uint32_t key, RyValueRef value, uint32_t &r_stored)
{
    const KeyInfo &info = kKeys[key];
    switch (info.kind)
    {
    case kKindColor:
    {
        RyColor color;
        if (!context.ConvertToColor(value, color)) return false;
        // Drops the low byte of each 16-bit component, so 0x12FF is stored as 0x12.
        r_stored = uint32_t(color.red >> 8) << 16 | uint32_t(color.green >> 8) << 8 |
                   uint32_t(color.blue >> 8);
        return true;
    }
    case kKindBool:
    {
        bool flag = false;
        if (!context.ConvertToBool(value, flag)) return false;
        r_stored = flag ? 1 : 0;
        return true;
    }
    case kKindNumber:
    {
        uint32_t number = 0;
        if (!context.ConvertToUnsignedInteger(value, number)) return false;
        // An angle wraps round instead of stopping at a limit: 725 becomes 5 and 360 becomes 0.
        // Other numbers stop at theirs, so a size of 300 becomes 255 and a distance of 40000
        // becomes 32767.
        r_stored = key == kKeyAngle ? number % 360 : number > info.limit ? info.limit : number;
        return true;
    }
    default:
    {
        // The enumeration parser takes an execution value, so the reference is wrapped in one; no
        // extra reference is taken for the wrapper.
        RyExecValue slot = RyExecValueEmpty();
        slot.type = kRyExecValueTypeValueRef;
        slot.value = value;
        return context.ParseEnumValue(*info.table, slot, r_stored);
    }
    }
}

// Sets the parameter of the working record; changed is raised when it took a new value.
bool SetParameter(RyExecContext &context, RyBitmapEffect &x_record, uint32_t key, RyValueRef value,
                  bool &x_changed)
{
    uint32_t stored = 0;
    if (!ParseParameter(context, key, value, stored)) return false;
    // The comparison uses the converted and clamped form, so setting a size of 300 where 255 is
    // stored counts as no change.
    if (Read(x_record, key) == stored) return true;
    Write(x_record, key, stored);
    x_changed = true;
    return true;
}

// Tells an array that describes an effect from the values that remove one; an empty array counts
// among the latter.
bool IsFilledArray(RyValueRef value)
{
    return RyValueGetTypeCode(value) == kRyValueTypeCodeArray &&
           !RyArrayIsEmpty(RyValueAs<RyArray>(value));
}

} // namespace

// Stops at the first name that matches, then checks that the effect takes it. "size" for the
// colour overlay finds its row, but the row's mask 15 lacks bit 4, so error 687 is thrown. r_key
// is written only on success.
bool RyBitmapEffects::ParseKey(RyExecContext &context, uint32_t effect, RyNameRef key,
                               uint32_t &r_key)
{
    RyStringRef text = RyNameGetString(key);
    for (uint32_t i = 0; i < kKeyCount; i++)
    {
        if (!RyStringIsEqualToCString(text, kKeys[i].name, kRyStringOptionCaseless)) continue;
        if ((kKeys[i].effects & (1u << effect)) == 0)
        {
            context.Throw(kExecErrorEffectKeyNotTaken, RyValueOf(key));
            return false;
        }
        r_key = i;
        return true;
    }
    context.Throw(kExecErrorUnknownEffectKey, RyValueOf(key));
    return false;
}

bool RyBitmapEffects::Get(RyExecContext &context, const RyBitmapEffects *effects, RyNameRef key,
                          uint32_t property, RyValueRef &r_value)
{
    // An id below 656 wraps round to a huge unsigned number, so the single comparison below
    // rejects ids on either side of the range.
    uint32_t effect = property - kFirstEffectProperty;
    if (effect >= kRyEffectCount) return false;
    const RyBitmapEffect *record = effects != nullptr && (effects->mask & (1u << effect)) != 0
                                       ? &effects->effects[effect]
                                       : nullptr;
    // A null name and an empty one both mean the whole effect.
    bool keyed = key != nullptr && !RyNameIsEmpty(key);
    uint32_t number = 0;
    // The key is checked before the effect's presence, so a wrong key is an error even when the
    // effect is absent.
    if (keyed && !ParseKey(context, effect, key, number)) return false;
    if (record == nullptr)
    {
        r_value = RyValueRetain(RyValueOf(kRyEmptyString));
        return true;
    }
    if (keyed) return ValueOf(context, number, Read(*record, number), r_value);

    RyOwned<RyArray> array;
    if (!RyArrayCreateMutable(array.out())) return false;
    for (uint32_t i = 0; i < kKeyCount; i++)
    {
        if ((kKeys[i].effects & (1u << effect)) == 0) continue;
        RyOwned<RyName> name;
        RyValueRef value = nullptr;
        if (!RyNameCreateWithNativeChars(kKeys[i].name, uint32_t(std::strlen(kKeys[i].name)),
                                         name.out()) ||
            !ValueOf(context, i, Read(*record, i), value))
            return false;
        // The local reference to the value is released whether or not the store succeeded, before
        // the result is tested; an early return ahead of the release would leak it.
        bool stored = RyArrayStoreValue(array.get(), false, name.get(), value);
        RyValueRelease(value);
        if (!stored) return false;
    }
    // Ownership passes to the caller only here; on the failing returns above, RyOwned frees the
    // partly filled array.
    r_value = RyValueOf(array.take());
    return true;
}

bool RyBitmapEffects::Set(RyExecContext &context, RyBitmapEffects *&x_effects, RyNameRef key,
                          uint32_t property, RyValueRef value, bool &r_changed)
{
    r_changed = false;
    uint32_t effect = property - kFirstEffectProperty;
    if (effect >= kRyEffectCount) return false;
    uint32_t bit = 1u << effect;
    bool present = x_effects != nullptr && (x_effects->mask & bit) != 0;
    bool keyed = key != nullptr && !RyNameIsEmpty(key);
    // Removal applies only to the whole effect. With a key, an empty value goes on to be converted
    // like any other.
    if (!keyed && !IsFilledArray(value))
    {
        if (!present) return true;
        // The record itself is left in place. Once the bit is clear it is not read again, and
        // setting the effect later starts from Defaults, not from these old values.
        x_effects->mask &= ~bit;
        if (x_effects->mask == 0)
        {
            delete x_effects;
            x_effects = nullptr;
        }
        r_changed = true;
        return true;
    }

    // All edits go to this copy, so a key or value that fails partway through leaves the control's
    // effects as they were. Parameters an array doesn't mention keep their present values, or the
    // defaults for a new effect.
    RyBitmapEffect record = present ? x_effects->effects[effect] : Defaults(effect);
    // A new effect counts as a change even when every value given equals its default.
    bool changed = !present;
    if (keyed)
    {
        uint32_t number = 0;
        if (!ParseKey(context, effect, key, number) ||
            !SetParameter(context, record, number, value, changed))
            return false;
    }
    else
    {
        RyArrayRef array = RyValueAs<RyArray>(value);
        // Walks the known keys rather than the array's elements, so elements under other names are
        // ignored without an error, unlike a wrong key given on its own.
        for (uint32_t i = 0; i < kKeyCount; i++)
        {
            if ((kKeys[i].effects & bit) == 0) continue;
            RyOwned<RyName> name;
            if (!RyNameCreateWithNativeChars(kKeys[i].name, uint32_t(std::strlen(kKeys[i].name)),
                                             name.out()))
                return false;
            RyValueRef element = nullptr;
            if (!RyArrayFetchValue(array, false, name.get(), element)) continue;
            if (!SetParameter(context, record, i, element, changed)) return false;
        }
    }
    // Reached with no change only when the effect was already present, so there is nothing to
    // store and no set to make.
    if (!changed) return true;
    // Made only after all the values have been converted, so a failed first setting doesn't leave
    // an empty set behind.
    if (x_effects == nullptr)
    {
        x_effects = new (std::nothrow) RyBitmapEffects;
        if (x_effects == nullptr) return false;
    }
    x_effects->mask |= bit;
    x_effects->effects[effect] = record;
    r_changed = true;
    return true;
}

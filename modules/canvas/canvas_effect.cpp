// Effects. Each effect type has a fixed set of properties; reading or writing one it lacks is an
// error naming both, and a property array is checked key by key, the first mistake ending it
// with nothing made.
#include "modules/canvas/canvas_effect.h"

#include <algorithm>
#include <cmath>

#include "foundation/collections/array.h"
#include "foundation/strings/strings.h"
#include "foundation/values/error.h"
#include "foundation/values/hash.h"
#include "foundation/values/name.h"
#include "foundation/values/number.h"
#include "foundation/values/owned.h"
#include "modules/canvas/canvas_paint.h"
#include "modules/canvas/canvas_values_internal.h"

namespace
{

// Effects are kept as custom values that the code here does not alter once they are made. Making
// one starts from the defaults of its type, applies any property array to a local Payload, and
// creates the value from that. A setter copies the payload, changes the copy, and puts a newly
// created value in the caller's reference. The table of property bits decides what each type
// accepts, and reading, writing, hashing and defaults consult it. At drawing time the payload is
// turned into the graphics library's record.
enum Property : uint32_t
{
    // The order must match the effect property name table: ApplyProperty casts an index found
    // there to this enum, and the errors look names up by it.
    kColor,
    kBlendMode,
    kSize,
    kSpread,
    kDistance,
    kAngle,
    kKnockOut,
    kSource,
};

// These numbers are the public type codes. They index both kProperties and the effect type name
// table, so a new type needs an entry in each, before kTypeCount.
enum Type : uint32_t
{
    kColorOverlay,
    kInnerShadow,
    kOuterShadow,
    kInnerGlow,
    kOuterGlow,
    kTypeCount,
};

// One bit per property, so a type's set fits in one word: kSize is 2, giving 1 << 2 = 4.
constexpr uint32_t Bit(Property property)
{
    return 1u << property;
}

// The sets build on one another: kEvery is 1 | 2 = 3, kSized adds 4 and 8 for 15, and kShadow adds
// 16 and 32 for 63. Outer shadow then has 63 | 64 = 127 and inner glow 15 | 128 = 143.
constexpr uint32_t kEvery = Bit(kColor) | Bit(kBlendMode);
constexpr uint32_t kSized = kEvery | Bit(kSize) | Bit(kSpread);
constexpr uint32_t kShadow = kSized | Bit(kDistance) | Bit(kAngle);
// Which properties each type has, by type.
const uint32_t kProperties[kTypeCount] = {kEvery, kShadow, kShadow | Bit(kKnockOut),
                                          kSized | Bit(kSource), kSized};

// The default blend mode, as an index into the blend mode name table. The same number is passed on
// to the graphics library, so the two numberings have to agree.
constexpr uint32_t kSourceOver = 2;

// The contents of one effect. The colour is an owned reference once the payload sits in a value,
// but a borrowed one while it is still a local being built.
struct Payload
{
    uint32_t type{};
    uint32_t blend_mode;
    RyCustomValueRef color = nullptr;
    float size;
    // Kept as given, even outside 0..1; the clamp comes when the graphics record is built.
    float spread;
    float distance;
    // In degrees; converted to radians for the shadow offsets.
    float angle;
    bool knockout;
    // An index into the effect source name table; 0 selects a glow from the edges.
    uint32_t source;
};

// The reference points into the value itself, so it holds for as long as the effect does. Code
// that wants to change something must copy it first, as ChangeProperty does.
const Payload &EffectOf(RyCustomValueRef effect)
{
    return RyCanvasPayload<Payload>(RyValueOf(effect));
}

// Indexes the table without a range check. It relies on Defaults having refused any type of
// kTypeCount or more before a payload exists.
bool Has(const Payload &effect, Property property)
{
    return (kProperties[effect.type] & Bit(property)) != 0;
}

// Gives back the colour reference that was retained just before the value was created.
void Destroy(RyValueRef value)
{
    RyValueRelease(RyCanvasPayload<Payload>(value).color);
}

// No new payload is made: with release set the caller's reference is handed over, otherwise one
// more is taken. Sharing works because setters make a new value instead of writing into this one.
bool Copy(RyValueRef value, bool release, RyValueRef &r_copy)
{
    r_copy = release ? value : RyValueRetain(value);
    return true;
}

bool Equal(RyValueRef left, RyValueRef right)
{
    const Payload &l = RyCanvasPayload<Payload>(left), &r = RyCanvasPayload<Payload>(right);
    // The fields a type lacks are 0 in every effect of that type.
    return left == right ||
           (l.type == r.type && l.blend_mode == r.blend_mode &&
            RyValueIsEqualTo(RyValueOf(l.color), RyValueOf(r.color)) && l.size == r.size &&
            l.spread == r.spread && l.distance == r.distance && l.angle == r.angle &&
            l.knockout == r.knockout && l.source == r.source);
}

// Mixes in just the properties the type has. Equal requires the same type, so two equal effects
// mix the same set of fields. A field added to Payload must be considered both here and in Equal.
uint32_t Hash(RyValueRef value)
{
    const Payload &e = RyCanvasPayload<Payload>(value);
    uint32_t hash = RyValueHash(RyValueOf(e.color)) ^ RyHashInteger(int32_t(e.blend_mode)) ^
                    RyHashInteger(int32_t(e.type));
    // Size stands for spread too, and distance below for angle, because the table gives each pair
    // together.
    if (Has(e, kSize)) hash ^= RyHashDouble(e.size) ^ RyHashDouble(e.spread);
    if (Has(e, kDistance)) hash ^= RyHashDouble(e.distance) ^ RyHashDouble(e.angle);
    if (Has(e, kKnockOut)) hash ^= RyHashInteger(e.knockout);
    if (Has(e, kSource)) hash ^= RyHashInteger(int32_t(e.source));
    return hash;
}

bool NoDescription(RyValueRef, RyStringRef &)
{
    return false;
}

// The string is not retained, which suits the error calls that use it at once; Named is the
// variant that hands out a reference.
RyStringRef NameOf(RyCanvasNameTable table, uint32_t index)
{
    return RyNameGetString(RyCanvasNameTableGetName(table, index));
}

// The result of the throw is returned so that callers can write the check and the failure as one
// return statement.
bool NotAvailable(const Payload &effect, Property property)
{
    return RyErrorCreateAndThrow(
        RyCanvasErrorTypeInfo(kRyCanvasErrorEffectPropertyNotAvailable), "property",
        RyValueOf(NameOf(kRyCanvasNameTableEffectProperties, property)), "type",
        RyValueOf(NameOf(kRyCanvasNameTableEffectTypes, effect.type)), nullptr);
}

bool InvalidValue(Property property, RyValueRef value)
{
    return RyErrorCreateAndThrow(
        RyCanvasErrorTypeInfo(kRyCanvasErrorEffectPropertyInvalidValue), "property",
        RyValueOf(NameOf(kRyCanvasNameTableEffectProperties, property)), "value", value, nullptr);
}

// Creates a value from the changed payload and swaps it in. If creation fails, x_effect still
// refers to the old effect.
bool Store(RyCustomValueRef &x_effect, Payload effect)
{
    // The new value needs its own reference to the colour, since its Destroy will release one. It
    // is taken before the old effect is replaced, because that effect may hold the last reference
    // to the same colour.
    RyValueRetain(effect.color);
    RyCustomValueRef value = nullptr;
    if (!RyCanvasValueCreate(kRyCanvasEffectTypeInfo, effect, value)) return false;
    RyCanvasReplace(x_effect, value);
    return true;
}

// The common path of the setters. The change runs on a copy, so other holders of the old effect
// see no difference, and a change that fails is dropped along with the copy.
template <typename Change>
bool ChangeProperty(RyCustomValueRef &x_effect, Property property, Change change)
{
    Payload effect = EffectOf(x_effect);
    // Availability comes before the change, so setting an unknown source name on an outer glow
    // reports the missing property, not the bad name.
    if (!Has(effect, property)) return NotAvailable(effect, property);
    if (!change(effect)) return false;
    return Store(x_effect, effect);
}

// The member pointer picks the field, while property picks the bit to check; callers must pass a
// matching pair. On failure r_value is left as it was.
bool ReadFloat(RyCustomValueRef effect, Property property, float Payload::*field, float &r_value)
{
    const Payload &e = EffectOf(effect);
    if (!Has(e, property)) return NotAvailable(e, property);
    r_value = e.*field;
    return true;
}

bool WriteFloat(RyCustomValueRef &x_effect, Property property, float Payload::*field, float value)
{
    return ChangeProperty(x_effect, property,
                          [&](Payload &e)
                          {
                              e.*field = value;
                              return true;
                          });
}

// Fills the whole payload, leaving 0 in what the type lacks, which Equal depends on. An outer
// shadow gets size 5, spread 0, distance 5, angle 60 and knockout; a colour overlay gets just the
// colour and blend mode. The colour is not retained here, so callers do that before creating the
// value.
bool Defaults(uint32_t type, Payload &r_effect)
{
    if (type >= kTypeCount) return RyErrorThrowGeneric(RySTR("invalid effect type"));
    r_effect = Payload{type, kSourceOver, RyCanvasDefaultColor(), 0, 0, 0, 0, false, 0};
    if (Has(r_effect, kSize)) r_effect.size = 5;
    if (Has(r_effect, kDistance)) r_effect.distance = 5, r_effect.angle = 60;
    if (Has(r_effect, kKnockOut)) r_effect.knockout = true;
    return true;
}

bool IsString(RyValueRef value)
{
    return RyValueGetTypeCode(value) == kRyValueTypeCodeString;
}

// One (key, value) of a property array into the effect being made.
bool ApplyProperty(Payload &x_effect, RyNameRef key, RyValueRef value)
{
    uint32_t index{};
    if (!RyCanvasNameTableFind(kRyCanvasNameTableEffectProperties, RyNameGetString(key), index))
        return RyErrorCreateAndThrow(RyCanvasErrorTypeInfo(kRyCanvasErrorEffectInvalidProperty),
                                     "property", RyValueOf(RyNameGetString(key)), nullptr);
    Property property = Property(index);
    RyValueTypeCode code = RyValueGetTypeCode(value);
    bool kind_ok = false;
    switch (property)
    {
    case kColor:
        // The type code is tested first, so the type info is asked for just when the value is a
        // custom one.
        kind_ok =
            code == kRyValueTypeCodeCustom && RyValueGetTypeInfo(value) == kRyCanvasColorTypeInfo;
        break;
    case kBlendMode:
    case kSource:
        kind_ok = IsString(value);
        break;
    case kKnockOut:
        kind_ok = code == kRyValueTypeCodeBoolean;
        break;
    // Size, spread, distance and angle all take a number.
    default:
        kind_ok = code == kRyValueTypeCodeNumber;
        break;
    }
    if (!kind_ok) return InvalidValue(property, value);
    if (!Has(x_effect, property)) return NotAvailable(x_effect, property);
    // The 0 is a filler for the kinds that don't use it: the numeric cases below are reached just
    // when the kind check has found a number.
    float number =
        code == kRyValueTypeCodeNumber ? float(RyNumberFetchAsReal(RyValueAs<RyNumber>(value))) : 0;
    uint32_t found{};
    switch (property)
    {
    case kColor:
        // Borrowed from the array, with no retain. A later colour key can therefore overwrite it,
        // or an error can abandon the payload, with nothing to release.
        x_effect.color = reinterpret_cast<RyCustomValueRef>(value);
        return true;
    case kBlendMode:
        if (!RyCanvasNameTableFind(kRyCanvasNameTableBlendModes, RyValueAs<RyString>(value), found))
            return InvalidValue(property, value);
        x_effect.blend_mode = found;
        return true;
    case kSource:
        if (!RyCanvasNameTableFind(kRyCanvasNameTableEffectSources, RyValueAs<RyString>(value),
                                   found))
            return InvalidValue(property, value);
        x_effect.source = found;
        return true;
    case kKnockOut:
        // Compares references: true is the one shared kRyTrue value, and the kind check has
        // already ruled out non-booleans.
        x_effect.knockout = value == RyValueOf(kRyTrue);
        return true;
    case kSize:
        x_effect.size = number;
        return true;
    case kSpread:
        x_effect.spread = number;
        return true;
    case kDistance:
        x_effect.distance = number;
        return true;
    default:
        x_effect.angle = number;
        return true;
    }
}

// Turns a stored index back into its string. The string is retained, so the caller owns what it
// gets; an index with no name in the table is an error.
bool Named(RyCanvasNameTable table, uint32_t index, RyStringRef &r_name)
{
    RyNameRef name = RyCanvasNameTableGetName(table, index);
    if (name == nullptr) return RyErrorThrowGeneric(RySTR("invalid effect"));
    r_name = RyValueRetain(RyNameGetString(name));
    return true;
}

} // namespace

const RyValueCustomCallbacks kRyCanvasEffectCallbacks = {0,    Destroy,       Copy,    Equal,
                                                         Hash, NoDescription, nullptr, nullptr};

// Passes the number through unchecked; an invalid type is refused later by Defaults, when an
// effect is made.
bool RyCanvasEffectEvaluateType(uint32_t type, uint32_t &r_type)
{
    r_type = type;
    return true;
}

bool RyCanvasEffectMake(uint32_t type, RyCustomValueRef &r_effect)
{
    Payload effect;
    if (!Defaults(type, effect)) return false;
    RyValueRetain(effect.color);
    return RyCanvasValueCreate(kRyCanvasEffectTypeInfo, effect, r_effect);
}

bool RyCanvasEffectMakeWithPropertyArray(uint32_t type, RyArrayRef properties,
                                         RyCustomValueRef &r_effect)
{
    Payload effect;
    if (!Defaults(type, effect)) return false;
    uint64_t cursor = 0;
    RyNameRef key = nullptr;
    RyValueRef value = nullptr;
    // Keys are applied to the local payload in array order, so nothing has been created when one
    // of them fails.
    while (RyArrayIterate(properties, cursor, key, value))
        if (!ApplyProperty(effect, key, value)) return false;
    // Iteration stops both at the end and on an error, so a pending error has to be looked for
    // before the effect is made.
    if (RyErrorIsPending()) return false;
    // Retained once the loop is over, so just the colour that ends up in the effect gains a
    // reference, whether it is the default or the array's.
    RyValueRetain(effect.color);
    return RyCanvasValueCreate(kRyCanvasEffectTypeInfo, effect, r_effect);
}

bool RyCanvasEffectGetTypeAsString(RyCustomValueRef effect, RyStringRef &r_type)
{
    return Named(kRyCanvasNameTableEffectTypes, EffectOf(effect).type, r_type);
}

// Needs no availability check, as kEvery gives each type a colour. The caller receives its own
// reference.
bool RyCanvasEffectGetColor(RyCustomValueRef effect, RyCustomValueRef &r_color)
{
    r_color = RyValueRetain(EffectOf(effect).color);
    return true;
}

// The colour can be stored as borrowed here because Store retains it for the new value.
bool RyCanvasEffectSetColor(RyCustomValueRef color, RyCustomValueRef &x_effect)
{
    return ChangeProperty(x_effect, kColor,
                          [&](Payload &e)
                          {
                              e.color = color;
                              return true;
                          });
}

bool RyCanvasEffectGetBlendModeAsString(RyCustomValueRef effect, RyStringRef &r_mode)
{
    return Named(kRyCanvasNameTableBlendModes, EffectOf(effect).blend_mode, r_mode);
}

bool RyCanvasEffectSetBlendModeAsString(RyStringRef mode, RyCustomValueRef &x_effect)
{
    return ChangeProperty(x_effect, kBlendMode,
                          [&](Payload &e)
                          {
                              // The lookup writes straight into the copied payload; if it finds
                              // nothing, InvalidValue ends the change and the copy is discarded.
                              return RyCanvasNameTableFind(kRyCanvasNameTableBlendModes, mode,
                                                           e.blend_mode) ||
                                     InvalidValue(kBlendMode, RyValueOf(mode));
                          });
}

bool RyCanvasEffectGetSize(RyCustomValueRef effect, float &r_value)
{
    return ReadFloat(effect, kSize, &Payload::size, r_value);
}

bool RyCanvasEffectSetSize(float value, RyCustomValueRef &x_effect)
{
    return WriteFloat(x_effect, kSize, &Payload::size, value);
}

bool RyCanvasEffectGetSpread(RyCustomValueRef effect, float &r_value)
{
    return ReadFloat(effect, kSpread, &Payload::spread, r_value);
}

bool RyCanvasEffectSetSpread(float value, RyCustomValueRef &x_effect)
{
    return WriteFloat(x_effect, kSpread, &Payload::spread, value);
}

bool RyCanvasEffectGetDistance(RyCustomValueRef effect, float &r_value)
{
    return ReadFloat(effect, kDistance, &Payload::distance, r_value);
}

bool RyCanvasEffectSetDistance(float value, RyCustomValueRef &x_effect)
{
    return WriteFloat(x_effect, kDistance, &Payload::distance, value);
}

bool RyCanvasEffectGetAngle(RyCustomValueRef effect, float &r_value)
{
    return ReadFloat(effect, kAngle, &Payload::angle, r_value);
}

bool RyCanvasEffectSetAngle(float value, RyCustomValueRef &x_effect)
{
    return WriteFloat(x_effect, kAngle, &Payload::angle, value);
}

bool RyCanvasEffectGetKnockOut(RyCustomValueRef effect, bool &r_value)
{
    const Payload &e = EffectOf(effect);
    if (!Has(e, kKnockOut)) return NotAvailable(e, kKnockOut);
    r_value = e.knockout;
    return true;
}

bool RyCanvasEffectSetKnockOut(bool value, RyCustomValueRef &x_effect)
{
    return ChangeProperty(x_effect, kKnockOut,
                          [&](Payload &e)
                          {
                              e.knockout = value;
                              return true;
                          });
}

bool RyCanvasEffectGetSourceAsString(RyCustomValueRef effect, RyStringRef &r_source)
{
    const Payload &e = EffectOf(effect);
    if (!Has(e, kSource)) return NotAvailable(e, kSource);
    return Named(kRyCanvasNameTableEffectSources, e.source, r_source);
}

bool RyCanvasEffectSetSourceAsString(RyStringRef source, RyCustomValueRef &x_effect)
{
    return ChangeProperty(x_effect, kSource,
                          [&](Payload &e)
                          {
                              return RyCanvasNameTableFind(kRyCanvasNameTableEffectSources, source,
                                                           e.source) ||
                                     InvalidValue(kSource, RyValueOf(source));
                          });
}

// Starts from an empty record and fills the slot for the effect's type. The values common to
// several types are worked out first; for types without distance and angle the offsets come to 0
// and go unused.
RyGBitmapEffects RyCanvasEffectGetGEffects(RyCustomValueRef effect, bool effect_only)
{
    const Payload &e = EffectOf(effect);
    RyGBitmapEffects effects{};
    effects.effect_only = effect_only;
    uint32_t color = RyCanvasColorGetARGB(e.color);
    int32_t mode = int32_t(e.blend_mode);
    // A stored spread of 1.5 goes out as 1, and -0.2 as 0, while the getter still reports the
    // stored number.
    float spread = std::clamp(e.spread, 0.0f, 1.0f);
    float theta = e.angle * float(M_PI) / 180;
    // With the defaults of distance 5 and angle 60, dx is 5 * 0.5 = 2.5 and dy about 4.33.
    float dx = e.distance * std::cos(theta), dy = e.distance * std::sin(theta);
    switch (e.type)
    {
    case kColorOverlay:
        effects.overlay_colour = color, effects.overlay_blend_mode = mode;
        effects.has_overlay = true;
        break;
    case kInnerShadow:
        effects.inner_shadow_colour = color, effects.inner_shadow_blend_mode = mode;
        effects.inner_shadow_size = e.size, effects.inner_shadow_spread = spread;
        effects.inner_shadow_x_offset = dx, effects.inner_shadow_y_offset = dy;
        effects.has_inner_shadow = true;
        break;
    case kOuterShadow:
        effects.drop_shadow_colour = color, effects.drop_shadow_blend_mode = mode;
        effects.drop_shadow_size = e.size, effects.drop_shadow_spread = spread;
        effects.drop_shadow_x_offset = dx, effects.drop_shadow_y_offset = dy;
        effects.drop_shadow_knockout = e.knockout;
        effects.has_drop_shadow = true;
        break;
    case kInnerGlow:
        effects.inner_glow_colour = color, effects.inner_glow_blend_mode = mode;
        effects.inner_glow_size = e.size, effects.inner_glow_spread = spread;
        effects.inner_glow_from_edges = e.source == 0;
        effects.has_inner_glow = true;
        break;
    // Outer glow is handled as the default, so a new type without its own case would be drawn as
    // one.
    default:
        effects.outer_glow_colour = color, effects.outer_glow_blend_mode = mode;
        effects.outer_glow_size = e.size, effects.outer_glow_spread = spread;
        effects.has_outer_glow = true;
        break;
    }
    return effects;
}

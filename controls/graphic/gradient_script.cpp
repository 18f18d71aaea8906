// A gradient as scripts see it: an array of nine keys, the kind and quality by name, the points
// as "x,y", the ramp as text. A whole array is applied leniently, key by key, skipping values
// that fail; one key is applied strictly. A set that fails leaves the gradient as it was.
#include <cstring>
#include <iterator>
#include <string>

#include "controls/graphic/gradient.h"
#include "foundation/collections/array.h"
#include "foundation/strings/string_compare.h"
#include "foundation/values/owned.h"
#include "script/diagnostic_list.h"
#include "script/enum_tables.h"
#include "script/error_numbers.h"
#include "script/exec_context.h"
#include "script/owned_exec_value.h"
#include "script/value_helpers.h"

namespace
{

// Both "none" and "0" parse to kind 0. Choosing either changes the kind and leaves the gradient in
// its slot with its points and ramp; taking the gradient away is the work of SetArray.
const RyEnumElement kKinds[] = {{"none", 0, false},
                                {"0", 0, false},
                                {"linear", kRyGradientLinear, false},
                                {"radial", kRyGradientRadial, false},
                                {"conical", kRyGradientConical, false},
                                {"diamond", kRyGradientDiamond, false},
                                {"spiral", kRyGradientSpiral, false},
                                {"xy", kRyGradientXY, false},
                                {"sqrtxy", kRyGradientSqrtXY, false}};
const RyEnumTable kKindEnum = {"Interface.GradientFillKind", std::size(kKinds), kKinds};

const RyEnumElement kQualities[] = {{"normal", kRyGradientQualityNormal, false},
                                    {"good", kRyGradientQualityGood, false}};
const RyEnumTable kQualityEnum = {"Interface.GradientFillQuality", std::size(kQualities),
                                  kQualities};

// The order must match kKeys, since FindKey casts an index there to a Key and the array functions
// index it by Key. From, to and via must also stay together in the order of
// RyGraphicGradient::Handle, because key - kFrom is used as the handle. Inside the class's own
// members the names kFrom, kTo and kVia mean the handles, not these keys.
enum Key : uint32_t
{
    kType,
    kRamp,
    kFrom,
    kTo,
    kVia,
    kQuality,
    kMirror,
    kRepeat,
    kWrap,
};
const char *const kKeys[] = {"type",    "ramp",   "from",   "to",  "via",
                             "quality", "mirror", "repeat", "wrap"};
// A whole array applies the kind last, after everything it may depend on.
const Key kArrayOrder[] = {kWrap, kRepeat, kMirror, kQuality, kVia, kTo, kFrom, kRamp, kType};

bool FindKey(RyNameRef key, Key &r_key)
{
    // The comparison ignores case, so "Type" finds kType. When nothing matches, r_key is left as
    // the caller set it.
    for (uint32_t i = 0; i < std::size(kKeys); i++)
        if (RyStringIsEqualToCString(RyNameGetString(key), kKeys[i], kRyStringOptionCaseless))
        {
            r_key = Key(i);
            return true;
        }
    return false;
}

void ThrowUnknownKey(RyExecContext &context, RyNameRef key)
{
    context.SetPosition(0, 0);
    context.Throw(kRyExecErrorGradientKey, RyValueOf(RyNameGetString(key)));
}

bool MakeString(const std::string &text, RyExecValue &r_value)
{
    // The new string's reference passes to r_value, which the caller must have released
    // beforehand. On failure r_value is not touched.
    RyStringRef string = nullptr;
    if (!RyStringCreateWithNativeChars(text.data(), uint32_t(text.size()), string)) return false;
    r_value.value = RyValueOf(string);
    r_value.type = kRyExecValueTypeStringRef;
    return true;
}

void GetKeyValue(RyExecContext &context, const RyGraphicGradient &gradient, Key key,
                 RyExecValue &r_value)
{
    // Whatever r_value held is released before it is overwritten. There is no return value: a
    // failure shows up in the context, which GetArray checks after each key.
    RyExecValueRelease(r_value);
    switch (key)
    {
    case kType:
        context.FormatEnumValue(kKindEnum, gradient.GetKind(), r_value);
        return;
    case kRamp:
        if (!MakeString(RyGraphicGradient::FormatRamp(gradient.GetStops()), r_value))
            context.SetStatus(kRyExecStatusError);
        return;
    case kFrom:
    case kTo:
    case kVia:
        // The subtraction turns the key into a handle: kVia - kFrom is 2, the via handle.
        r_value.point = gradient.GetPoint(RyGraphicGradient::Handle(key - kFrom));
        r_value.type = kRyExecValueTypePoint;
        return;
    case kQuality:
        context.FormatEnumValue(kQualityEnum, gradient.GetQuality(), r_value);
        return;
    case kMirror:
    case kWrap:
        r_value.flag = key == kMirror ? gradient.IsMirrored() : gradient.IsWrapped();
        r_value.type = kRyExecValueTypeBool;
        return;
    case kRepeat:
        r_value.uint_value = gradient.GetRepeat();
        r_value.type = kRyExecValueTypeUInt;
        return;
    }
}

// The value as a value reference the conversions take, owned by the caller.
bool ValueOfExec(RyExecContext &context, const RyExecValue &value, RyOwned<RyValue> &r_value)
{
    // The conversion is given a copy, so the caller's value, const here, stays as it was and
    // remains the caller's to release.
    RyExecValue copy = RyExecValueEmpty();
    if (!RyExecValueCopy(value, copy))
    {
        context.SetStatus(kRyExecStatusError);
        return false;
    }
    RyValueRef converted = nullptr;
    context.ConvertExecValueToValue(copy.type, copy, converted);
    if (context.HasError()) return false;
    r_value.reset(converted);
    return true;
}

// One key applied to the gradient; false when its value is refused, with the gradient as it
// was. r_changed tells whether anything now differs.
bool SetKeyValue(RyExecContext &context, RyGraphicGradient &x_gradient, Key key,
                 const RyExecValue &value, bool &r_changed)
{
    // The kind and quality are parsed by name straight from the script value; the remaining keys
    // go through a value reference first.
    if (key == kType || key == kQuality)
    {
        uint32_t parsed = 0;
        if (!context.ParseEnumValue(key == kType ? kKindEnum : kQualityEnum, value, parsed))
            return false;
        uint32_t now = key == kType ? x_gradient.GetKind() : x_gradient.GetQuality();
        // Setting what is already there succeeds without touching r_changed. The flag is only ever
        // raised in this function, which lets SetArray gather it over several keys.
        if (parsed == now) return true;
        key == kType ? x_gradient.SetKind(parsed) : x_gradient.SetQuality(parsed);
        r_changed = true;
        return true;
    }
    RyOwned<RyValue> held;
    if (!ValueOfExec(context, value, held)) return false;
    switch (key)
    {
    case kRamp:
    {
        RyOwned<RyString> text;
        if (!context.ConvertToString(held.get(), text.out()))
        {
            context.SetStatus(kRyExecStatusError);
            return false;
        }
        // The buffer is sized first because the characters are written straight into it; ParseRamp
        // then works on the native text.
        std::string native(RyStringGetLength(text.get()), '\0');
        RyStringGetNativeChars(text.get(), {0, uint32_t(native.size())}, native.data());
        std::vector<RyGradientStop> stops;
        // A ramp that does not parse keeps the stops the gradient had.
        if (!RyGraphicGradient::ParseRamp(native, stops))
        {
            context.Throw(kRyExecErrorGradientRamp);
            return false;
        }
        x_gradient.SetStops(std::move(stops));
        // A ramp or a point counts as a change even when it equals the old one, unlike the other
        // keys, which compare first.
        r_changed = true;
        return true;
    }
    case kFrom:
    case kTo:
    case kVia:
    {
        RyPoint point = {0, 0};
        if (!context.ConvertToPoint(held.get(), point))
        {
            context.SetStatus(kRyExecStatusError);
            return false;
        }
        // SetPoint also drops the capture, so giving a point its present value still has an effect
        // on the next resize.
        x_gradient.SetPoint(RyGraphicGradient::Handle(key - kFrom), point);
        r_changed = true;
        return true;
    }
    case kMirror:
    case kWrap:
    {
        bool on = false;
        if (!context.ConvertToBool(held.get(), on))
        {
            context.SetStatus(kRyExecStatusError);
            return false;
        }
        bool now = key == kMirror ? x_gradient.IsMirrored() : x_gradient.IsWrapped();
        if (on == now) return true;
        key == kMirror ? x_gradient.SetMirrored(on) : x_gradient.SetWrapped(on);
        r_changed = true;
        return true;
    }
    case kRepeat:
    {
        uint32_t repeat = 0;
        if (!context.ConvertToUnsignedInteger(held.get(), repeat))
        {
            context.SetStatus(kRyExecStatusError);
            return false;
        }
        // The comparison is made after SetRepeat has clamped. Setting 0 on a gradient that repeats
        // once stores 1 again and reports no change.
        uint8_t before = x_gradient.GetRepeat();
        x_gradient.SetRepeat(repeat);
        r_changed = r_changed || x_gradient.GetRepeat() != before;
        return true;
    }
    default:
        return false;
    }
}

// The empty value, or a generic value that is no array, takes the gradient away.
bool RemovesGradient(const RyExecValue &value)
{
    // A value that is not a reference, such as a plain number, does not remove the gradient here;
    // it goes on to the array conversion in SetArray, which accepts or refuses it.
    if (value.type == kRyExecValueTypeNone) return true;
    if (!RyExecValueIsValueRef(value.type)) return false;
    if (value.value == nullptr || RyValueIsEmpty(value.value)) return true;
    // The array test applies to the generic reference type alone. A string that is not empty
    // therefore gets past this point and is left to the conversion.
    return value.type == kRyExecValueTypeValueRef &&
           RyValueGetTypeCode(value.value) != kRyValueTypeCodeArray;
}

} // namespace

void RyGraphicGradient::GetArray(RyExecContext &context, const RyGraphicGradient *gradient,
                                 RyExecValue &r_value)
{
    RyExecValueRelease(r_value);
    RyOwned<RyArray> array;
    if (gradient == nullptr)
    {
        // The shared empty array is retained because the caller releases r_value like any other
        // result.
        r_value.value = RyValueOf(RyValueRetain(kRyEmptyArray));
        r_value.type = kRyExecValueTypeArrayRef;
        return;
    }
    if (!RyArrayCreateMutable(array.out()))
    {
        context.SetStatus(kRyExecStatusError);
        return;
    }
    // The lock must come down again on every way out, which is why a failure ends the loop through
    // ok instead of returning from inside it.
    RyErrorLock++;
    bool ok = true;
    for (uint32_t i = 0; ok && i < std::size(kKeys); i++)
    {
        RyOwnedExecValue element;
        GetKeyValue(context, *gradient, Key(i), element.out());
        RyValueRef converted = nullptr;
        // After a failed read the conversion is skipped and held stays null; the context's error
        // then ends the loop before anything is stored.
        if (!context.HasError())
            context.ConvertExecValueToValue(element->type, element.slot(), converted);
        RyOwned<RyValue> held(converted);
        RyOwned<RyName> name;
        ok = !context.HasError() &&
             RyNameCreateWithNativeChars(kKeys[i], uint32_t(strlen(kKeys[i])), name.out()) &&
             RyArrayStoreValue(array.get(), false, name.get(), held.get());
    }
    RyErrorLock--;
    if (!ok)
    {
        context.SetStatus(kRyExecStatusError);
        return;
    }
    // The array is handed over to r_value only when every key went in, so a failure part way gives
    // no partial array.
    r_value.value = RyValueOf(array.take());
    r_value.type = kRyExecValueTypeArrayRef;
}

void RyGraphicGradient::GetKey(RyExecContext &context, const RyGraphicGradient *gradient,
                               RyNameRef key, RyExecValue &r_value)
{
    Key which = kType;
    // The key is looked up before the gradient is tested, so a misspelt key is an error even on a
    // graphic without a gradient.
    if (!FindKey(key, which))
    {
        ThrowUnknownKey(context, key);
        return;
    }
    if (gradient == nullptr)
    {
        RyExecValueRelease(r_value);
        r_value.value = RyValueOf(RyValueRetain(kRyEmptyString));
        r_value.type = kRyExecValueTypeStringRef;
        return;
    }
    GetKeyValue(context, *gradient, which, r_value);
}

bool RyGraphicGradient::SetKey(RyExecContext &context, std::unique_ptr<RyGraphicGradient> &x_slot,
                               RyNameRef key, const RyRectangle &rect, const RyExecValue &value,
                               bool &r_changed)
{
    r_changed = false;
    Key which = kType;
    if (!FindKey(key, which))
    {
        ThrowUnknownKey(context, key);
        return false;
    }
    // Work on a copy, so that a refused value leaves the slot untouched.
    RyGraphicGradient gradient = x_slot != nullptr ? *x_slot : CreateDefault(rect);
    // This starts false even when the slot is empty, so the key is compared with the default
    // gradient made for the rectangle.
    bool changed = false;
    if (!SetKeyValue(context, gradient, which, value, changed))
    {
        context.SetStatus(kRyExecStatusError);
        return false;
    }
    // Nothing is installed when nothing changed. Setting the repeat to 1 where there is no
    // gradient matches the default and leaves the slot empty.
    if (!changed) return true;
    // An existing gradient is assigned into and not replaced, so pointers to the object itself
    // stay good.
    if (x_slot == nullptr) x_slot = std::make_unique<RyGraphicGradient>();
    *x_slot = std::move(gradient);
    r_changed = true;
    return true;
}

bool RyGraphicGradient::SetArray(RyExecContext &context, std::unique_ptr<RyGraphicGradient> &x_slot,
                                 const RyRectangle &rect, const RyExecValue &value, bool &r_changed)
{
    r_changed = false;
    if (RemovesGradient(value))
    {
        // Removing a gradient that was not there succeeds but reports no change.
        r_changed = x_slot != nullptr;
        x_slot.reset();
        return true;
    }
    RyOwned<RyValue> held;
    RyOwned<RyArray> array;
    if (!ValueOfExec(context, value, held) ||
        !context.ConvertToArray(held.get(), array.out(), false))
    {
        context.SetStatus(kRyExecStatusError);
        return false;
    }
    // This is tested after the conversion, so a value that only turns out to be an empty array
    // once converted removes the gradient too.
    if (RyArrayIsEmpty(array.get()))
    {
        r_changed = x_slot != nullptr;
        x_slot.reset();
        return true;
    }
    RyGraphicGradient gradient = x_slot != nullptr ? *x_slot : CreateDefault(rect);
    // A gradient made where there was none counts as a change even if no key of the array is
    // usable. An array with a single unknown key thus installs the default gradient.
    bool changed = x_slot == nullptr;
    RyErrorLock++;
    for (Key key : kArrayOrder)
    {
        RyOwned<RyName> name;
        RyValueRef element = nullptr;
        if (!RyNameCreateWithNativeChars(kKeys[key], uint32_t(strlen(kKeys[key])), name.out()))
        {
            // This return is inside the locked stretch, so it has to lower the lock itself.
            RyErrorLock--;
            context.SetStatus(kRyExecStatusError);
            return false;
        }
        // A key the array lacks keeps the value it has in the gradient, or the default for a new
        // one; a partial array does not reset the rest.
        if (!RyArrayFetchValue(array.get(), false, name.get(), element)) continue;
        // The slot borrows the element from the array, which is why it is not released at the end
        // of the turn.
        RyExecValue slot = RyExecValueEmpty();
        slot.value = element;
        slot.type = kRyExecValueTypeValueRef;
        (void)SetKeyValue(context, gradient, key, slot, changed);
        // The status is put back after each key so that a refused one neither stops the later keys
        // nor fails the whole set. With a bad ramp and a good type, the old ramp stays and the
        // type is applied.
        context.SetStatus(kRyExecStatusNormal);
    }
    RyErrorLock--;
    if (x_slot == nullptr) x_slot = std::make_unique<RyGraphicGradient>();
    *x_slot = std::move(gradient);
    // Reported only after the slot has been filled, so a true r_changed means that the new
    // gradient is in place.
    r_changed = changed;
    return true;
}

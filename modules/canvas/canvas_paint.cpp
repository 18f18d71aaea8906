// Colours, solid paints, patterns, gradient stops and gradients. A gradient's ramp is checked
// whenever it is set: only stops, offsets in 0..1, never decreasing. Something that is not a stop
// in a ramp is refused with an error of its own, so that no operation ever fails silently and
// leaves the caller's output unset.
#include "modules/canvas/canvas_paint.h"

#include <algorithm>
#include <cmath>

#include "foundation/collections/proper_list.h"
#include "foundation/strings/format.h"
#include "foundation/values/error.h"
#include "foundation/values/hash.h"
#include "foundation/values/name.h"
#include "foundation/values/owned.h"
#include "modules/canvas/canvas_geometry.h"
#include "modules/canvas/canvas_values_internal.h"

namespace
{

// Makes, compares, reads and changes paint values without altering one in place: a setter copies
// the payload or takes its fields, makes a new value and puts it in the caller's variable, so
// other holders of the old value see no change. Payloads own their references: makers retain what
// they store, destroy callbacks release it, and getters of values retain what they hand out.
// Pattern and gradient transformations share this path after combining the current matrix with the
// new one. A setter that fails returns before the replacement. The module's types and default
// transform must exist before anything is made here.
const RyCanvasColorPayload &ColorOf(RyCustomValueRef color)
{
    return RyCanvasPayload<RyCanvasColorPayload>(RyValueOf(color));
}

// Like the other payload readers here, checks nothing: the value must be a solid paint. The
// reference points into the value and is good only as long as the value lives.
const RyCanvasSolidPaintPayload &SolidOf(RyCustomValueRef paint)
{
    return RyCanvasPayload<RyCanvasSolidPaintPayload>(RyValueOf(paint));
}

const RyCanvasPatternPayload &PatternOf(RyCustomValueRef pattern)
{
    return RyCanvasPayload<RyCanvasPatternPayload>(RyValueOf(pattern));
}

// Callers holding a list element of unknown type must ask IsStop first.
const RyCanvasGradientStopPayload &StopOf(RyCustomValueRef stop)
{
    return RyCanvasPayload<RyCanvasGradientStopPayload>(RyValueOf(stop));
}

// Setters copy the result into a local payload before changing a field, so the gradient it came
// from stays as it was.
const RyCanvasGradientPayload &GradientOf(RyCustomValueRef gradient)
{
    return RyCanvasPayload<RyCanvasGradientPayload>(RyValueOf(gradient));
}

// The copy is the same value with one more reference. With release set, the caller gives its own
// reference away and the count stays as it is. Sharing works because setters replace values
// instead of writing into them.
bool CopyValue(RyValueRef value, bool release, RyValueRef &r_copy)
{
    r_copy = release ? value : RyValueRetain(value);
    return true;
}

// Answers false and leaves the output unwritten; it stands in the callback tables of the types
// that have no text form of their own.
bool NoDescription(RyValueRef, RyStringRef &)
{
    return false;
}

// Colours.

bool ColorEqual(RyValueRef left, RyValueRef right)
{
    return left == right || std::memcmp(&RyCanvasPayload<RyCanvasColorPayload>(left),
                                        &RyCanvasPayload<RyCanvasColorPayload>(right),
                                        sizeof(RyCanvasColorPayload)) == 0;
}

uint32_t ColorHash(RyValueRef value)
{
    return RyHashBytes(&RyCanvasPayload<RyCanvasColorPayload>(value), sizeof(RyCanvasColorPayload));
}

// Leaves out alpha for an opaque colour: 1, 0.5, 0 with alpha 1 reads "<color: 1, 0.5, 0>", and
// with alpha 0.25 it reads "<color: 1, 0.5, 0, 0.25>".
bool ColorDescribe(RyValueRef value, RyStringRef &r_description)
{
    const RyCanvasColorPayload &c = RyCanvasPayload<RyCanvasColorPayload>(value);
    if (c.alpha >= 1)
        return RyStringFormat(r_description, "<color: %g, %g, %g>", double(c.red), double(c.green),
                              double(c.blue));
    return RyStringFormat(r_description, "<color: %g, %g, %g, %g>", double(c.red), double(c.green),
                          double(c.blue), double(c.alpha));
}

// Replaces the variable only once the new colour exists, so a failure leaves the old one in place.
bool SetColor(RyCustomValueRef &x_color, RyCanvasColorPayload color)
{
    RyCustomValueRef value = nullptr;
    if (!RyCanvasValueCreate(kRyCanvasColorTypeInfo, color, value)) return false;
    RyCanvasReplace(x_color, value);
    return true;
}

// A component equal to the one held leaves the variable as it is.
bool SetComponent(RyCustomValueRef &x_color, float RyCanvasColorPayload::*component, float value)
{
    // A copy of the payload: the held colour may be shared and must not change.
    RyCanvasColorPayload color = ColorOf(x_color);
    if (color.*component == value) return true;
    color.*component = value;
    return SetColor(x_color, color);
}

// Scales 0..1 to 0..255 and cuts off the fraction: 0.5 becomes 127.5 and then 127. Clamping comes
// before the conversion, so 1.5 gives 255 and -0.2 gives 0, and the result fits in eight bits.
uint32_t Byte(float component)
{
    return uint32_t(std::clamp(component * 255, 0.0f, 255.0f));
}

// Solid paints.

void SolidDestroy(RyValueRef value)
{
    RyCanvasSolidPaintPayload &paint = RyCanvasPayload<RyCanvasSolidPaintPayload>(value);
    RyValueRelease(paint.color);
    if (paint.graphics != nullptr) RyGPaintRelease(paint.graphics);
}

// The graphics paint takes no part: two paints of equal colour are equal whether or not one has
// it. SolidHash uses the colour alone for the same reason.
bool SolidEqual(RyValueRef left, RyValueRef right)
{
    return left == right ||
           RyValueIsEqualTo(RyValueOf(RyCanvasPayload<RyCanvasSolidPaintPayload>(left).color),
                            RyValueOf(RyCanvasPayload<RyCanvasSolidPaintPayload>(right).color));
}

uint32_t SolidHash(RyValueRef value)
{
    return RyValueHash(RyValueOf(RyCanvasPayload<RyCanvasSolidPaintPayload>(value).color));
}

// Patterns.

void PatternDestroy(RyValueRef value)
{
    RyCanvasPatternPayload &pattern = RyCanvasPayload<RyCanvasPatternPayload>(value);
    RyValueRelease(pattern.image);
    RyValueRelease(pattern.transform);
}

// Compares image and transform as values, so patterns made separately from equal parts are equal.
// PatternHash mixes the hashes of the same two parts, which keeps equal patterns on equal hashes.
bool PatternEqual(RyValueRef left, RyValueRef right)
{
    const RyCanvasPatternPayload &l = RyCanvasPayload<RyCanvasPatternPayload>(left);
    const RyCanvasPatternPayload &r = RyCanvasPayload<RyCanvasPatternPayload>(right);
    return left == right || (RyValueIsEqualTo(RyValueOf(l.image), RyValueOf(r.image)) &&
                             RyValueIsEqualTo(RyValueOf(l.transform), RyValueOf(r.transform)));
}

uint32_t PatternHash(RyValueRef value)
{
    const RyCanvasPatternPayload &pattern = RyCanvasPayload<RyCanvasPatternPayload>(value);
    return RyValueHash(RyValueOf(pattern.transform)) ^ RyValueHash(RyValueOf(pattern.image));
}

// The image or the transform may be borrowed from the pattern being replaced, as in
// RyCanvasPatternSetImage. The new pattern retains both before the replacement lets go of the old
// one, so this order must stay.
bool SetPattern(RyCustomValueRef &x_pattern, RyCustomValueRef image, RyCustomValueRef transform)
{
    RyCustomValueRef value = nullptr;
    if (!RyCanvasPatternCreateWithImage(image, transform, value)) return false;
    RyCanvasReplace(x_pattern, value);
    return true;
}

// Makes a pattern over the image from a transform value made just before; a transform that
// could not be made leaves its error pending and makes nothing.
bool PatternWith(RyCustomValueRef image, bool made, RyCustomValueRef transform,
                 RyCustomValueRef &r_pattern)
{
    // Takes over the caller's reference to the transform. The pattern retains its own, so this one
    // ends on return, also when making the pattern fails.
    RyOwned<RyCustomValue> held(made ? transform : nullptr);
    return made && RyCanvasPatternCreateWithImage(image, held, r_pattern);
}

// The current matrix is the first operand and m the second; matrix products depend on the order,
// so swapping them would give another transform. The payload reference stays good throughout,
// because x_pattern is replaced only at the end of SetPattern.
bool ChangePatternTransform(RyCustomValueRef &x_pattern, RyGAffineTransform m)
{
    RyOwned<RyCustomValue> transform;
    const RyCanvasPatternPayload &pattern = PatternOf(x_pattern);
    return RyCanvasTransformCreateWithGTransform(
               RyGAffineTransformConcat(RyCanvasTransformGetGTransform(pattern.transform), m),
               transform.out()) &&
           SetPattern(x_pattern, pattern.image, transform);
}

// Gradient stops.

void StopDestroy(RyValueRef value)
{
    RyValueRelease(RyCanvasPayload<RyCanvasGradientStopPayload>(value).color);
}

// The offset is compared first, which spares the colour comparison when it already differs.
bool StopEqual(RyValueRef left, RyValueRef right)
{
    const RyCanvasGradientStopPayload &l = RyCanvasPayload<RyCanvasGradientStopPayload>(left);
    const RyCanvasGradientStopPayload &r = RyCanvasPayload<RyCanvasGradientStopPayload>(right);
    return left == right ||
           (l.offset == r.offset && RyValueIsEqualTo(RyValueOf(l.color), RyValueOf(r.color)));
}

uint32_t StopHash(RyValueRef value)
{
    const RyCanvasGradientStopPayload &stop = RyCanvasPayload<RyCanvasGradientStopPayload>(value);
    return RyValueHash(RyValueOf(stop.color)) ^ RyHashDouble(stop.offset);
}

// A list may hold any kind of value, so the type code is tested first and the type info is read
// for custom values only. The type must be the stop type itself.
bool IsStop(RyValueRef value)
{
    return RyValueGetTypeCode(value) == kRyValueTypeCodeCustom &&
           RyValueGetTypeInfo(value) == kRyCanvasGradientStopTypeInfo;
}

// The error for a list element that is not a stop. It is a generic error and differs from
// kRyCanvasErrorGradientInvalidRamp, which reports an empty ramp.
bool ThrowInvalidRamp()
{
    return RyErrorThrowGeneric(RySTR("invalid gradient ramp"));
}

// Gradients.

void GradientDestroy(RyValueRef value)
{
    RyCanvasGradientPayload &gradient = RyCanvasPayload<RyCanvasGradientPayload>(value);
    RyValueRelease(gradient.ramp);
    RyValueRelease(gradient.transform);
}

// Two gradients are equal when all six fields agree, the ramp by its elements and the transform by
// value.
bool GradientEqual(RyValueRef left, RyValueRef right)
{
    const RyCanvasGradientPayload &l = RyCanvasPayload<RyCanvasGradientPayload>(left);
    const RyCanvasGradientPayload &r = RyCanvasPayload<RyCanvasGradientPayload>(right);
    return left == right || (l.function == r.function && RyProperListIsEqualTo(l.ramp, r.ramp) &&
                             l.flags == r.flags && l.repeat == r.repeat &&
                             RyValueIsEqualTo(RyValueOf(l.transform), RyValueOf(r.transform)) &&
                             l.filter == r.filter);
}

// The function and the filter are left out, so gradients that differ in these alone share a hash.
// That is allowed: equal gradients still hash alike, and GradientEqual tells the others apart.
uint32_t GradientHash(RyValueRef value)
{
    const RyCanvasGradientPayload &gradient = RyCanvasPayload<RyCanvasGradientPayload>(value);
    return RyValueHash(RyValueOf(gradient.ramp)) ^ RyValueHash(RyValueOf(gradient.transform)) ^
           RyHashInteger(int32_t(gradient.repeat)) ^ RyHashInteger(gradient.flags);
}

// Offsets 0, 0.5, 0.5, 1 pass, since equal neighbours are allowed and make a hard edge; 0, 0.6,
// 0.4 fails at the third stop. An empty ramp passes, which is why RyCanvasGradientMakeWithRamp
// tests for that itself.
bool CheckRamp(RyProperListRef ramp)
{
    uint32_t length = RyProperListGetLength(ramp);
    // Every element is proved to be a stop before an offset is read, because the cast in the
    // second loop relies on it. A wrong element at the end is therefore reported ahead of a bad
    // offset at the start.
    for (uint32_t i = 0; i < length; i++)
        if (!IsStop(RyProperListFetchElementAtIndex(ramp, i))) return ThrowInvalidRamp();
    float previous = 0;
    for (uint32_t i = 0; i < length; i++)
    {
        float offset =
            StopOf(reinterpret_cast<RyCustomValueRef>(RyProperListFetchElementAtIndex(ramp, i)))
                .offset;
        // Written as a negated range test so that NaN, which fails both comparisons, is refused as
        // well.
        if (!(offset >= 0 && offset <= 1)) return RyCanvasThrow(kRyCanvasErrorGradientStopRange);
        if (i > 0 && offset < previous) return RyCanvasThrow(kRyCanvasErrorGradientStopOrder);
        previous = offset;
    }
    return true;
}

// A gradient like the one given with some fields changed; the payload's references are the
// caller's to keep, the new value takes its own.
bool SetGradient(RyCustomValueRef &x_gradient, RyCanvasGradientPayload gradient)
{
    // Some of these references are usually borrowed from the gradient in x_gradient. They are
    // retained before the replacement, which may free that gradient and everything it alone held.
    RyValueRetain(gradient.ramp);
    RyValueRetain(gradient.transform);
    RyCustomValueRef value = nullptr;
    if (!RyCanvasValueCreate(kRyCanvasGradientTypeInfo, gradient, value)) return false;
    RyCanvasReplace(x_gradient, value);
    return true;
}

// Changes the transform and keeps the other fields. The local transform is released on return,
// after SetGradient has retained it for the new gradient.
bool SetGradientTransform(RyCustomValueRef &x_gradient, RyGAffineTransform m)
{
    RyOwned<RyCustomValue> transform;
    if (!RyCanvasTransformCreateWithGTransform(m, transform.out())) return false;
    RyCanvasGradientPayload gradient = GradientOf(x_gradient);
    gradient.transform = transform;
    return SetGradient(x_gradient, gradient);
}

RyGAffineTransform GradientMatrix(RyCustomValueRef gradient)
{
    return RyCanvasTransformGetGTransform(GradientOf(gradient).transform);
}

// Keeps the current matrix as the first operand, as ChangePatternTransform does for patterns.
bool ConcatGradient(RyCustomValueRef &x_gradient, RyGAffineTransform m)
{
    return SetGradientTransform(x_gradient,
                                RyGAffineTransformConcat(GradientMatrix(x_gradient), m));
}

// Maps a point of the unit square through the gradient's matrix. The gradient stores no points:
// (0, 0) gives "from", (1, 0) gives "to" and (0, 1) gives "via".
RyGPoint Corner(RyCustomValueRef gradient, float x, float y)
{
    return RyGPointApplyAffineTransform({x, y}, GradientMatrix(gradient));
}

// Rebuilds the transform from its three points: the unit square's origin and its two axes.
bool SetCorners(RyCustomValueRef &x_gradient, RyGPoint from, RyGPoint to, RyGPoint via)
{
    // The two axes are stored relative to the origin. From (10, 20), to (110, 20) and via (10, 70)
    // give {100, 0, 0, 50, 10, 20}, and Corner(1, 0) then leads back to (110, 20).
    return SetGradientTransform(
        x_gradient, {to.x - from.x, to.y - from.y, via.x - from.x, via.y - from.y, from.x, from.y});
}

bool SetFlag(RyCustomValueRef &x_gradient, uint8_t flag, bool on)
{
    RyCanvasGradientPayload gradient = GradientOf(x_gradient);
    // Touches one flag and keeps the others. The casts bring the result back to eight bits, since
    // the operators work on int.
    gradient.flags = on ? uint8_t(gradient.flags | flag) : uint8_t(gradient.flags & ~flag);
    return SetGradient(x_gradient, gradient);
}

} // namespace

// No destroy callback is needed: a colour's payload is four floats and owns nothing.
const RyValueCustomCallbacks kRyCanvasColorCallbacks = {
    0, nullptr, CopyValue, ColorEqual, ColorHash, ColorDescribe, nullptr, nullptr};
// This type and the three below own references, so each has a destroy callback that must match the
// fields its maker retains. A new reference field needs a retain in the maker and a release there.
const RyValueCustomCallbacks kRyCanvasSolidPaintCallbacks = {
    0, SolidDestroy, CopyValue, SolidEqual, SolidHash, NoDescription, nullptr, nullptr};
const RyValueCustomCallbacks kRyCanvasPatternCallbacks = {
    0, PatternDestroy, CopyValue, PatternEqual, PatternHash, NoDescription, nullptr, nullptr};
const RyValueCustomCallbacks kRyCanvasGradientStopCallbacks = {
    0, StopDestroy, CopyValue, StopEqual, StopHash, NoDescription, nullptr, nullptr};
const RyValueCustomCallbacks kRyCanvasGradientCallbacks = {
    0, GradientDestroy, CopyValue, GradientEqual, GradientHash, NoDescription, nullptr, nullptr};

// Colours.

bool RyCanvasColorCreateWithRGBA(float red, float green, float blue, float alpha,
                                 RyCustomValueRef &r_color)
{
    // Stores the components as given, without clamping them to 0..1; the limits are applied when
    // RyCanvasColorGetARGB packs them.
    return RyCanvasValueCreate(kRyCanvasColorTypeInfo,
                               RyCanvasColorPayload{red, green, blue, alpha}, r_color);
}

bool RyCanvasColorMakeRGBA(float red, float green, float blue, float alpha,
                           RyCustomValueRef &r_color)
{
    return RyCanvasColorCreateWithRGBA(red, green, blue, alpha, r_color);
}

bool RyCanvasColorMakeWithList(RyProperListRef list, RyCustomValueRef &r_color)
{
    // Alpha starts at 1 for a list of three: 1, 0.5, 0 makes an opaque colour, while a fourth
    // number overwrites it.
    float v[4] = {0, 0, 0, 1};
    uint32_t count{};
    if (!RyCanvasReadFloats(list, 3, 4, v, count))
        return RyCanvasThrow(kRyCanvasErrorColorListFormat);
    return RyCanvasColorCreateWithRGBA(v[0], v[1], v[2], v[3], r_color);
}

bool RyCanvasColorGetRed(RyCustomValueRef color, float &r_value)
{
    r_value = ColorOf(color).red;
    return true;
}

bool RyCanvasColorGetGreen(RyCustomValueRef color, float &r_value)
{
    r_value = ColorOf(color).green;
    return true;
}

bool RyCanvasColorGetBlue(RyCustomValueRef color, float &r_value)
{
    r_value = ColorOf(color).blue;
    return true;
}

bool RyCanvasColorGetAlpha(RyCustomValueRef color, float &r_value)
{
    r_value = ColorOf(color).alpha;
    return true;
}

// This and the three setters below differ only in the member pointer they pass, and SetComponent
// does the work. Setting the value already held makes no new colour.
bool RyCanvasColorSetRed(float value, RyCustomValueRef &x_color)
{
    return SetComponent(x_color, &RyCanvasColorPayload::red, value);
}

bool RyCanvasColorSetGreen(float value, RyCustomValueRef &x_color)
{
    return SetComponent(x_color, &RyCanvasColorPayload::green, value);
}

bool RyCanvasColorSetBlue(float value, RyCustomValueRef &x_color)
{
    return SetComponent(x_color, &RyCanvasColorPayload::blue, value);
}

bool RyCanvasColorSetAlpha(float value, RyCustomValueRef &x_color)
{
    return SetComponent(x_color, &RyCanvasColorPayload::alpha, value);
}

uint32_t RyCanvasColorGetARGB(RyCustomValueRef color)
{
    const RyCanvasColorPayload &c = ColorOf(color);
    // Packs alpha in the top byte, then red, green and blue. Opaque 1, 0.5, 0 gives bytes 255,
    // 255, 127, 0, that is 0xFFFF7F00. Since Byte stays within 255, no component spills into its
    // neighbour.
    return Byte(c.alpha) << 24 | Byte(c.red) << 16 | Byte(c.green) << 8 | Byte(c.blue);
}

// Solid paints.

bool RyCanvasSolidPaintCreateWithColor(RyCustomValueRef color, RyCustomValueRef &r_paint)
{
    // The paint retains the colour for itself and starts with no graphics paint.
    return RyCanvasValueCreate(kRyCanvasSolidPaintTypeInfo,
                               RyCanvasSolidPaintPayload{RyValueRetain(color), nullptr}, r_paint);
}

bool RyCanvasSolidPaintMakeWithColor(RyCustomValueRef color, RyCustomValueRef &r_paint)
{
    return RyCanvasSolidPaintCreateWithColor(color, r_paint);
}

bool RyCanvasSolidPaintGetColor(RyCustomValueRef paint, RyCustomValueRef &r_color)
{
    // The caller gets a reference of its own, so the colour stays valid after the paint is gone.
    r_color = RyValueRetain(SolidOf(paint).color);
    return true;
}

// Making a fresh paint, instead of copying the payload, means that no graphics paint of the old
// colour is carried over.
bool RyCanvasSolidPaintSetColor(RyCustomValueRef color, RyCustomValueRef &x_paint)
{
    RyCustomValueRef value = nullptr;
    if (!RyCanvasSolidPaintCreateWithColor(color, value)) return false;
    RyCanvasReplace(x_paint, value);
    return true;
}

// Patterns.

bool RyCanvasPatternCreateWithImage(RyCustomValueRef image, RyCustomValueRef transform,
                                    RyCustomValueRef &r_pattern)
{
    // The pattern takes its own reference to each part, so callers may pass borrowed values and
    // stay responsible for their own.
    return RyCanvasValueCreate(
        kRyCanvasPatternTypeInfo,
        RyCanvasPatternPayload{RyValueRetain(image), RyValueRetain(transform)}, r_pattern);
}

bool RyCanvasPatternMakeWithImage(RyCustomValueRef image, RyCustomValueRef &r_pattern)
{
    // Shares the module's identity transform instead of making a new one.
    return RyCanvasPatternCreateWithImage(image, RyCanvasDefaultTransform(), r_pattern);
}

bool RyCanvasPatternMakeWithTransformedImage(RyCustomValueRef image, RyCustomValueRef transform,
                                             RyCustomValueRef &r_pattern)
{
    return RyCanvasPatternCreateWithImage(image, transform, r_pattern);
}

// Makes the transform as a value first and leaves both its release and its failure to PatternWith.
// The makers below follow the same two steps with other transforms.
bool RyCanvasPatternMakeWithScaledImage(RyCustomValueRef image, float x, float y,
                                        RyCustomValueRef &r_pattern)
{
    RyCustomValueRef transform = nullptr;
    bool made = RyCanvasTransformMakeScale(x, y, transform);
    return PatternWith(image, made, transform, r_pattern);
}

bool RyCanvasPatternMakeWithImageScaledWithList(RyCustomValueRef image, RyProperListRef list,
                                                RyCustomValueRef &r_pattern)
{
    RyCustomValueRef transform = nullptr;
    // A list that cannot be read makes this false, and PatternWith then returns without creating a
    // pattern.
    bool made = RyCanvasTransformMakeScaleWithList(list, transform);
    return PatternWith(image, made, transform, r_pattern);
}

bool RyCanvasPatternMakeWithRotatedImage(RyCustomValueRef image, float rotation,
                                         RyCustomValueRef &r_pattern)
{
    RyCustomValueRef transform = nullptr;
    bool made = RyCanvasTransformMakeRotation(rotation, transform);
    return PatternWith(image, made, transform, r_pattern);
}

bool RyCanvasPatternMakeWithTranslatedImage(RyCustomValueRef image, float x, float y,
                                            RyCustomValueRef &r_pattern)
{
    RyCustomValueRef transform = nullptr;
    bool made = RyCanvasTransformMakeTranslation(x, y, transform);
    return PatternWith(image, made, transform, r_pattern);
}

bool RyCanvasPatternMakeWithImageTranslatedWithList(RyCustomValueRef image, RyProperListRef list,
                                                    RyCustomValueRef &r_pattern)
{
    RyCustomValueRef transform = nullptr;
    bool made = RyCanvasTransformMakeTranslationWithList(list, transform);
    return PatternWith(image, made, transform, r_pattern);
}

bool RyCanvasPatternGetImage(RyCustomValueRef pattern, RyCustomValueRef &r_image)
{
    r_image = RyValueRetain(PatternOf(pattern).image);
    return true;
}

bool RyCanvasPatternSetImage(RyCustomValueRef image, RyCustomValueRef &x_pattern)
{
    // The transform is borrowed from the pattern about to be replaced; SetPattern retains it in
    // time.
    return SetPattern(x_pattern, image, PatternOf(x_pattern).transform);
}

bool RyCanvasPatternGetTransform(RyCustomValueRef pattern, RyCustomValueRef &r_transform)
{
    r_transform = RyValueRetain(PatternOf(pattern).transform);
    return true;
}

bool RyCanvasPatternSetTransform(RyCustomValueRef transform, RyCustomValueRef &x_pattern)
{
    return SetPattern(x_pattern, PatternOf(x_pattern).image, transform);
}

bool RyCanvasPatternTransform(RyCustomValueRef &x_pattern, RyCustomValueRef transform)
{
    // This and the scale, rotate and translate operations below combine with the transform the
    // pattern already has, whereas RyCanvasPatternSetTransform discards it.
    return ChangePatternTransform(x_pattern, RyCanvasTransformGetGTransform(transform));
}

bool RyCanvasPatternScale(RyCustomValueRef &x_pattern, float x, float y)
{
    return ChangePatternTransform(x_pattern, RyGAffineTransformMakeScale(x, y));
}

bool RyCanvasPatternScaleWithList(RyCustomValueRef &x_pattern, RyProperListRef list)
{
    float x = 0, y = 0;
    // The pattern is touched only after the list has been read in full, so a bad list leaves it
    // unchanged.
    return RyCanvasReadScaleList(list, x, y) && RyCanvasPatternScale(x_pattern, x, y);
}

bool RyCanvasPatternRotate(RyCustomValueRef &x_pattern, float rotation)
{
    return ChangePatternTransform(x_pattern, RyGAffineTransformMakeRotation(rotation));
}

bool RyCanvasPatternTranslate(RyCustomValueRef &x_pattern, float x, float y)
{
    return ChangePatternTransform(x_pattern, RyGAffineTransformMakeTranslation(x, y));
}

bool RyCanvasPatternTranslateWithList(RyCustomValueRef &x_pattern, RyProperListRef list)
{
    // Translation needs exactly two numbers, unlike scaling, where one may do.
    float v[2]{};
    return RyCanvasReadFloatList(list, 2, kRyCanvasErrorTranslationListFormat, v) &&
           RyCanvasPatternTranslate(x_pattern, v[0], v[1]);
}

// Gradient stops.

bool RyCanvasGradientStopCreate(float offset, RyCustomValueRef color, RyCustomValueRef &r_stop)
{
    // The offset is stored unchecked. A stop at 1.5 can be made, but CheckRamp and
    // RyCanvasGradientAddStop refuse it when it is to join a ramp.
    return RyCanvasValueCreate(kRyCanvasGradientStopTypeInfo,
                               RyCanvasGradientStopPayload{offset, RyValueRetain(color)}, r_stop);
}

bool RyCanvasGradientStopMake(float offset, RyCustomValueRef color, RyCustomValueRef &r_stop)
{
    return RyCanvasGradientStopCreate(offset, color, r_stop);
}

bool RyCanvasGradientStopGetOffset(RyCustomValueRef stop, float &r_offset)
{
    r_offset = StopOf(stop).offset;
    return true;
}

// Gives the variable a new stop with the old colour. A ramp that holds the old stop keeps it, so
// the change shows in a gradient only after its ramp is set again.
bool RyCanvasGradientStopSetOffset(float offset, RyCustomValueRef &x_stop)
{
    RyCustomValueRef value = nullptr;
    if (!RyCanvasGradientStopCreate(offset, StopOf(x_stop).color, value)) return false;
    RyCanvasReplace(x_stop, value);
    return true;
}

bool RyCanvasGradientStopGetColor(RyCustomValueRef stop, RyCustomValueRef &r_color)
{
    r_color = RyValueRetain(StopOf(stop).color);
    return true;
}

bool RyCanvasGradientStopSetColor(RyCustomValueRef color, RyCustomValueRef &x_stop)
{
    RyCustomValueRef value = nullptr;
    if (!RyCanvasGradientStopCreate(StopOf(x_stop).offset, color, value)) return false;
    RyCanvasReplace(x_stop, value);
    return true;
}

// Gradients.

bool RyCanvasGradientEvaluateType(uint32_t type, uint32_t &r_type)
{
    r_type = type;
    return true;
}

bool RyCanvasGradientMakeWithRamp(uint32_t type, RyProperListRef ramp, RyCustomValueRef &r_gradient)
{
    // Tested here because CheckRamp lets an empty list pass, and this case has its own error.
    if (RyProperListIsEmpty(ramp)) return RyCanvasThrow(kRyCanvasErrorGradientInvalidRamp);
    if (!CheckRamp(ramp)) return false;
    // A new gradient shares the identity transform, so it starts with from (0, 0), to (1, 0) and
    // via (0, 1). The type number is stored as given.
    return RyCanvasValueCreate(kRyCanvasGradientTypeInfo,
                               RyCanvasGradientPayload{type, RyValueRetain(ramp), 0, 1,
                                                       RyValueRetain(RyCanvasDefaultTransform()),
                                                       0},
                               r_gradient);
}

bool RyCanvasGradientGetRamp(RyCustomValueRef gradient, RyProperListRef &r_ramp)
{
    r_ramp = RyValueRetain(GradientOf(gradient).ramp);
    return true;
}

bool RyCanvasGradientSetRamp(RyProperListRef ramp, RyCustomValueRef &x_gradient)
{
    // Checked before anything is copied, so a refused ramp leaves the gradient with its old one.
    if (!CheckRamp(ramp)) return false;
    RyCanvasGradientPayload gradient = GradientOf(x_gradient);
    // Borrowed from the caller for now; SetGradient adds the reference that the new gradient
    // keeps.
    gradient.ramp = ramp;
    return SetGradient(x_gradient, gradient);
}

bool RyCanvasGradientGetTypeAsString(RyCustomValueRef gradient, RyStringRef &r_name)
{
    RyNameRef name =
        RyCanvasNameTableGetName(kRyCanvasNameTableGradientTypes, GradientOf(gradient).function);
    // A type number past the table, which EvaluateType lets through, has no name.
    if (name == nullptr) return RyCanvasThrow(kRyCanvasErrorGradientType);
    // The string belongs to the name in the module's table, so a reference is added for the
    // caller.
    r_name = RyValueRetain(RyNameGetString(name));
    return true;
}

// Turns the name into its index, ignoring case: "Radial" is stored as 1. An unknown name throws
// and leaves the gradient alone.
bool RyCanvasGradientSetTypeAsString(RyStringRef name, RyCustomValueRef &x_gradient)
{
    uint32_t type{};
    if (!RyCanvasNameTableFind(kRyCanvasNameTableGradientTypes, name, type))
        return RyCanvasThrow(kRyCanvasErrorGradientType);
    RyCanvasGradientPayload gradient = GradientOf(x_gradient);
    gradient.function = type;
    return SetGradient(x_gradient, gradient);
}

bool RyCanvasGradientGetRepeat(RyCustomValueRef gradient, uint32_t &r_count)
{
    r_count = GradientOf(gradient).repeat;
    return true;
}

bool RyCanvasGradientSetRepeat(uint32_t count, RyCustomValueRef &x_gradient)
{
    RyCanvasGradientPayload gradient = GradientOf(x_gradient);
    gradient.repeat = count;
    return SetGradient(x_gradient, gradient);
}

bool RyCanvasGradientGetWrap(RyCustomValueRef gradient, bool &r_flag)
{
    // Compared with zero so that the flag's bit becomes a plain bool whatever its position.
    r_flag = (GradientOf(gradient).flags & kRyCanvasGradientFlagWrap) != 0;
    return true;
}

bool RyCanvasGradientSetWrap(bool flag, RyCustomValueRef &x_gradient)
{
    return SetFlag(x_gradient, kRyCanvasGradientFlagWrap, flag);
}

bool RyCanvasGradientGetMirror(RyCustomValueRef gradient, bool &r_flag)
{
    r_flag = (GradientOf(gradient).flags & kRyCanvasGradientFlagMirror) != 0;
    return true;
}

bool RyCanvasGradientSetMirror(bool flag, RyCustomValueRef &x_gradient)
{
    return SetFlag(x_gradient, kRyCanvasGradientFlagMirror, flag);
}

// Computed from the matrix at each call, so the point reflects transformations made since it was
// last set.
bool RyCanvasGradientGetFrom(RyCustomValueRef gradient, RyCustomValueRef &r_point)
{
    return RyCanvasPointCreateWithGPoint(Corner(gradient, 0, 0), r_point);
}

bool RyCanvasGradientGetTo(RyCustomValueRef gradient, RyCustomValueRef &r_point)
{
    return RyCanvasPointCreateWithGPoint(Corner(gradient, 1, 0), r_point);
}

bool RyCanvasGradientGetVia(RyCustomValueRef gradient, RyCustomValueRef &r_point)
{
    return RyCanvasPointCreateWithGPoint(Corner(gradient, 0, 1), r_point);
}

// The other two points are read from the old matrix and stay where they are. With from (0, 0), to
// (100, 0) and via (0, 100), moving from to (20, 0) gives {80, 0, -20, 100, 20, 0}, which still
// maps (1, 0) to (100, 0) and (0, 1) to (0, 100).
bool RyCanvasGradientSetFrom(RyCustomValueRef point, RyCustomValueRef &x_gradient)
{
    return SetCorners(x_gradient, RyCanvasPointGetGPoint(point), Corner(x_gradient, 1, 0),
                      Corner(x_gradient, 0, 1));
}

bool RyCanvasGradientSetTo(RyCustomValueRef point, RyCustomValueRef &x_gradient)
{
    return SetCorners(x_gradient, Corner(x_gradient, 0, 0), RyCanvasPointGetGPoint(point),
                      Corner(x_gradient, 0, 1));
}

bool RyCanvasGradientSetVia(RyCustomValueRef point, RyCustomValueRef &x_gradient)
{
    return SetCorners(x_gradient, Corner(x_gradient, 0, 0), Corner(x_gradient, 1, 0),
                      RyCanvasPointGetGPoint(point));
}

bool RyCanvasGradientGetTransform(RyCustomValueRef gradient, RyCustomValueRef &r_transform)
{
    r_transform = RyValueRetain(GradientOf(gradient).transform);
    return true;
}

// Replaces the whole matrix, and with it the from, to and via points, which are derived from it.
bool RyCanvasGradientSetTransform(RyCustomValueRef transform, RyCustomValueRef &x_gradient)
{
    RyCanvasGradientPayload gradient = GradientOf(x_gradient);
    gradient.transform = transform;
    return SetGradient(x_gradient, gradient);
}

// Inserts the stop before the first one with a greater offset, which keeps the ramp in order
// without sorting. Adding 0.5 to 0, 0.5, 1 gives position 2, after the stop of equal offset;
// adding 1 goes to the end.
bool RyCanvasGradientAddStop(RyCustomValueRef stop, RyCustomValueRef &x_gradient)
{
    float offset = StopOf(stop).offset;
    // Needed here because the changed ramp does not go through CheckRamp; the negated form refuses
    // NaN too.
    if (!(offset >= 0 && offset <= 1)) return RyCanvasThrow(kRyCanvasErrorGradientStopRange);
    RyProperListRef ramp = GradientOf(x_gradient).ramp;
    // Starts as the length, so the stop is appended when no greater offset is found.
    uint32_t length = RyProperListGetLength(ramp), at = length;
    for (uint32_t i = 0; i < length; i++)
    {
        RyValueRef element = RyProperListFetchElementAtIndex(ramp, i);
        if (!IsStop(element)) return ThrowInvalidRamp();
        if (StopOf(reinterpret_cast<RyCustomValueRef>(element)).offset > offset)
        {
            at = i;
            break;
        }
    }
    // The insertion works on a mutable copy, because the current ramp may be shared with other
    // gradients or with callers who asked for it. A second copy then gives the list that the
    // gradient stores.
    RyOwned<RyProperList> changed;
    RyProperListRef frozen = nullptr;
    if (!RyProperListMutableCopy(ramp, changed.out()) ||
        !RyProperListInsertElement(changed, RyValueOf(stop), at) ||
        !RyProperListCopy(changed, frozen))
        return false;
    // Owns the finished list until return; SetGradient retains it for the new gradient. It is
    // wrapped only after the copy has succeeded.
    RyOwned<RyProperList> held(frozen);
    RyCanvasGradientPayload gradient = GradientOf(x_gradient);
    gradient.ramp = held;
    return SetGradient(x_gradient, gradient);
}

bool RyCanvasGradientTransform(RyCustomValueRef &x_gradient, RyCustomValueRef transform)
{
    // Combines with the current matrix, so from, to and via move together, while
    // RyCanvasGradientSetTransform would put a new matrix in its place.
    return ConcatGradient(x_gradient, RyCanvasTransformGetGTransform(transform));
}

bool RyCanvasGradientScale(RyCustomValueRef &x_gradient, float x, float y)
{
    return ConcatGradient(x_gradient, RyGAffineTransformMakeScale(x, y));
}

bool RyCanvasGradientScaleWithList(RyCustomValueRef &x_gradient, RyProperListRef list)
{
    float x = 0, y = 0;
    // Reads the list before the gradient is touched; on failure the && returns false with the
    // variable unchanged.
    return RyCanvasReadScaleList(list, x, y) && RyCanvasGradientScale(x_gradient, x, y);
}

bool RyCanvasGradientRotate(RyCustomValueRef &x_gradient, float rotation)
{
    // Hands the angle to the matrix maker without converting it.
    return ConcatGradient(x_gradient, RyGAffineTransformMakeRotation(rotation));
}

bool RyCanvasGradientTranslate(RyCustomValueRef &x_gradient, float x, float y)
{
    return ConcatGradient(x_gradient, RyGAffineTransformMakeTranslation(x, y));
}

bool RyCanvasGradientTranslateWithList(RyCustomValueRef &x_gradient, RyProperListRef list)
{
    float v[2]{};
    // Needs exactly two numbers; with any other list the gradient is not translated.
    return RyCanvasReadFloatList(list, 2, kRyCanvasErrorTranslationListFormat, v) &&
           RyCanvasGradientTranslate(x_gradient, v[0], v[1]);
}

// The graphic table over the control table: the style, the stroke and its ends, the fill, the
// shape settings, the point lists with their effective forms, the dashes and the label.
#include <iterator>

#include "controls/graphic/graphic.h"
#include "foundation/strings/string_encoding.h"
#include "foundation/values/error.h"
#include "foundation/values/memory.h"
#include "objects/appearance/geometry.h"
#include "objects/properties/custom_types.h"
#include "objects/properties/property_table.h"
#include "script/enum_tables.h"
#include "script/error_numbers.h"
#include "script/exec_context.h"
#include "script/property_slots.h"
#include "stack/control/properties.h"

namespace
{

// The cast is unchecked. It holds because these accessors are reached through the table that
// RyGraphic::GetPropertyTable hands out, so the target's object is a graphic. A row borrowed for
// another class's table would reinterpret a foreign object here.
RyGraphic &GraphicOf(const RyPropertyTarget &target)
{
    return *static_cast<RyGraphic *>(target.object);
}

// Script names against the numbers that GetScriptStyle returns and SetStyle takes. A new style
// needs its row here before a script can read or write it by name.
const RyEnumElement kStyles[] = {{"rectangle", kRyGraphicRectangle, false},
                                 {"roundrect", kRyGraphicRoundRect, false},
                                 {"polygon", kRyGraphicPolygon, false},
                                 {"curve", kRyGraphicCurve, false},
                                 {"oval", kRyGraphicOval, false},
                                 {"regular", kRyGraphicRegular, false},
                                 {"line", kRyGraphicLine, false},
                                 {"text", kRyGraphicText, false},
                                 {"arc", kRyGraphicArc, false}};
// The count comes from std::size, so adding or removing a row above needs no second edit. The
// other enum tables below are built the same way.
const RyEnumTable kStyleEnum = {"Interface.GraphicStyle", std::size(kStyles), kStyles};

const RyEnumElement kFillRules[] = {{"none", kRyGraphicFillRuleNone, false},
                                    {"nonzero", kRyGraphicFillRuleNonZero, false},
                                    {"evenodd", kRyGraphicFillRuleEvenOdd, false}};
const RyEnumTable kFillRuleEnum = {"Interface.GraphicFillRule", std::size(kFillRules), kFillRules};

// The numbers are written out instead of named, and must stay equal to what GetEditMode returns
// and SetEditMode accepts. Zero has to stay "none", the reading when no tool is active.
const RyEnumElement kEditModes[] = {{"none", 0, false},
                                    {"fillgradient", 1, false},
                                    {"strokegradient", 2, false},
                                    {"polygon", 3, false}};
const RyEnumTable kEditModeEnum = {"Interface.GraphicEditMode", std::size(kEditModes), kEditModes};

const RyEnumElement kCaps[] = {{"round", kRyGraphicCapRound, false},
                               {"square", kRyGraphicCapSquare, false},
                               {"butt", kRyGraphicCapButt, false}};
const RyEnumTable kCapEnum = {"Interface.GraphicCapStyle", std::size(kCaps), kCaps};

const RyEnumElement kJoins[] = {{"round", kRyGraphicJoinRound, false},
                                {"bevel", kRyGraphicJoinBevel, false},
                                {"miter", kRyGraphicJoinMiter, false}};
const RyEnumTable kJoinEnum = {"Interface.GraphicJoinStyle", std::size(kJoins), kJoins};

// The value pointer carries no type, so T must be exactly what the property's row declares:
// uint32_t for enum and UInt32 rows, int32_t for Int32, bool for Bool, double for Double. The
// compiler cannot catch a mismatch, which would read the wrong number of bytes. The result is a
// copy.
template <typename T> T ValueOf(const void *value)
{
    return *static_cast<const T *>(value);
}

// UInt32 rows deliver 32 bits while the graphic's setters take 16. The conversion keeps the value
// modulo 65536, so 40 stays 40 and 65537 arrives as 1.
uint16_t Stored16(const void *value)
{
    return uint16_t(ValueOf<uint32_t>(value));
}

// Reads GetScriptStyle, not GetStyle. The angle and point accessors further down test GetStyle
// instead, so the two calls are not to be swapped without checking what each reports.
void GetStyle(RyExecContext &, const RyPropertyTarget &target, void *r_value)
{
    *static_cast<uint32_t *>(r_value) = GraphicOf(target).GetScriptStyle();
}
void SetStyle(RyExecContext &, const RyPropertyTarget &target, const void *value)
{
    GraphicOf(target).SetStyle(ValueOf<uint32_t>(value));
}

void GetFillRule(RyExecContext &, const RyPropertyTarget &target, void *r_value)
{
    *static_cast<uint32_t *>(r_value) = GraphicOf(target).GetFillRule();
}
void SetFillRule(RyExecContext &, const RyPropertyTarget &target, const void *value)
{
    GraphicOf(target).SetFillRule(ValueOf<uint32_t>(value));
}

// Without an edit tool the mode reads "none".
void GetEditMode(RyExecContext &, const RyPropertyTarget &target, void *r_value)
{
    *static_cast<uint32_t *>(r_value) = GraphicOf(target).GetEditMode();
}
// A successful write does not promise that the mode starts. Asking for "strokegradient" on a
// graphic without a stroke gradient raises no error, and the next read still gives "none".
void SetEditMode(RyExecContext &, const RyPropertyTarget &target, const void *value)
{
    GraphicOf(target).SetEditMode(ValueOf<uint32_t>(value));
}

void GetCapStyle(RyExecContext &, const RyPropertyTarget &target, void *r_value)
{
    *static_cast<uint32_t *>(r_value) = GraphicOf(target).GetCapStyle();
}
void SetCapStyle(RyExecContext &, const RyPropertyTarget &target, const void *value)
{
    GraphicOf(target).SetCapStyle(ValueOf<uint32_t>(value));
}

void GetJoinStyle(RyExecContext &, const RyPropertyTarget &target, void *r_value)
{
    *static_cast<uint32_t *>(r_value) = GraphicOf(target).GetJoinStyle();
}
void SetJoinStyle(RyExecContext &, const RyPropertyTarget &target, const void *value)
{
    GraphicOf(target).SetJoinStyle(ValueOf<uint32_t>(value));
}

void GetMiterLimit(RyExecContext &, const RyPropertyTarget &target, void *r_value)
{
    *static_cast<double *>(r_value) = GraphicOf(target).GetMiterLimit();
}
// The limit travels as a double in both directions, unlike the neighbouring settings. The row must
// therefore stay kRyPropertyTypeDouble, or the slot would be read and written at the wrong width.
void SetMiterLimit(RyExecContext &, const RyPropertyTarget &target, const void *value)
{
    GraphicOf(target).SetMiterLimit(ValueOf<double>(value));
}

// The 16-bit settings: reading one, and writing it through its setter.
template <uint16_t (RyGraphic::*Get)() const>
void GetSetting(RyExecContext &, const RyPropertyTarget &target, void *r_value)
{
    *static_cast<uint32_t *>(r_value) = (GraphicOf(target).*Get)();
}
// The setter is a template argument, so each setting gets its own plain function whose address
// fits a table row. It suits setters that take uint16_t and report nothing back; one that can
// refuse a value needs its own function, as SetFilled has.
template <void (RyGraphic::*Set)(uint16_t)>
void SetSetting(RyExecContext &, const RyPropertyTarget &target, const void *value)
{
    (GraphicOf(target).*Set)(Stored16(value));
}

// Kept apart from SetSetting so that the full 32 bits reach the graphic. Through Stored16 a
// request for 65539 sides would already have become 3 before SetPolySides could see it.
void SetPolySides(RyExecContext &, const RyPropertyTarget &target, const void *value)
{
    GraphicOf(target).SetPolySides(ValueOf<uint32_t>(value));
}

// An oval's angle is where its arc starts.
void GetAngle(RyExecContext &, const RyPropertyTarget &target, void *r_value)
{
    // The choice is made at each read, so changing the style to or from oval can change what this
    // property reads without a write to either angle. For an oval it gives the same number as
    // GetStartAngle below.
    RyGraphic &graphic = GraphicOf(target);
    *static_cast<int32_t *>(r_value) =
        graphic.GetStyle() == kRyGraphicOval ? graphic.GetStartAngle() : graphic.GetAngle();
}
// The oval case is not repeated here: the value goes to the graphic's SetAngle whatever the style.
void SetAngle(RyExecContext &, const RyPropertyTarget &target, const void *value)
{
    GraphicOf(target).SetAngle(ValueOf<int32_t>(value));
}
void GetStartAngle(RyExecContext &, const RyPropertyTarget &target, void *r_value)
{
    *static_cast<int32_t *>(r_value) = GraphicOf(target).GetStartAngle();
}
void SetStartAngle(RyExecContext &, const RyPropertyTarget &target, const void *value)
{
    GraphicOf(target).SetStartAngle(ValueOf<int32_t>(value));
}
void GetArcAngle(RyExecContext &, const RyPropertyTarget &target, void *r_value)
{
    *static_cast<int32_t *>(r_value) = GraphicOf(target).GetArcAngle();
}
void SetArcAngle(RyExecContext &, const RyPropertyTarget &target, const void *value)
{
    GraphicOf(target).SetArcAngle(ValueOf<int32_t>(value));
}

// Flag is a mask, and the comparison with zero turns any set bit into true. Without it the bool
// would still be right, but the intent of testing a mask would be less plain.
template <uint32_t Flag>
void GetGraphicFlag(RyExecContext &, const RyPropertyTarget &target, void *r_value)
{
    *static_cast<bool *>(r_value) = (GraphicOf(target).GetFlags() & Flag) != 0;
}
// Recompute is fixed per row, not chosen at run time. The rows pass true for both arrows and for
// the drawn markers, and false for antialiasing, round ends, resizing and the shown name. A new
// flag row has to decide this for itself.
template <uint32_t Flag, bool Recompute>
void SetGraphicFlag(RyExecContext &, const RyPropertyTarget &target, const void *value)
{
    GraphicOf(target).ChangeGraphicFlag(Flag, ValueOf<bool>(value), Recompute);
}

// Turning the markers' fill on closes their runs first.
void SetMarkerFilled(RyExecContext &context, const RyPropertyTarget &target, const void *value)
{
    // Works in three steps when the fill goes from off to on: close a copy of the marker runs, set
    // the flag, then store the closed points. Other writes just change the flag.
    RyGraphic &graphic = GraphicOf(target);
    bool on = ValueOf<bool>(value);
    // The flag is tested as well as the new value, so writing true to markers that are already
    // filled does not close and store their points again.
    if (on && (graphic.GetFlags() & kRyGraphicFlagMarkerFilled) == 0)
    {
        // A copy, so the graphic's own markers stay as they are while the runs are being closed.
        std::vector<RyPoint> markers = graphic.GetMarkerPoints();
        // Closing can fail, and then neither the flag nor the points have been touched: the script
        // gets the point count error and the markers stay unfilled.
        if (!graphic.CloseRuns(markers))
        {
            context.Throw(kRyExecErrorGraphicPointCount);
            return;
        }
        graphic.SetFlag(true, kRyGraphicFlagMarkerFilled);
        if (!graphic.SetMarkerPoints(markers.data(), uint32_t(markers.size())))
            context.Throw(kRyExecErrorGraphicPointCount);
        // The flag was set directly above, so this path must not fall through to
        // ChangeGraphicFlag.
        return;
    }
    // Reached when turning the fill off or when it was on already. Points added to close the runs
    // are not taken out again here, so switching on and then off can leave the marker list longer
    // than before.
    graphic.ChangeGraphicFlag(kRyGraphicFlagMarkerFilled, on, false);
}

// There is no separate fill flag: this reads the object's opaque bit. That is why the filled and
// opaque rows share this pair of accessors, and why writing one changes the other.
void GetFilled(RyExecContext &, const RyPropertyTarget &target, void *r_value)
{
    *static_cast<bool *>(r_value) = (GraphicOf(target).GetFlags() & kRyObjectFlagOpaque) != 0;
}
void SetFilled(RyExecContext &context, const RyPropertyTarget &target, const void *value)
{
    // A refusal is reported as a point count error, the same one that filling the markers gives.
    if (!GraphicOf(target).SetFilled(ValueOf<bool>(value)))
        context.Throw(kRyExecErrorGraphicPointCount);
}

// The caller receives a reference of its own, hence the retain. The effective form below passes on
// the result of GetEffectiveLabel without adding one.
void GetLabel(RyExecContext &, const RyPropertyTarget &target, void *r_value)
{
    *static_cast<RyStringRef *>(r_value) = RyValueRetain(GraphicOf(target).GetLabel());
}
void GetEffectiveLabel(RyExecContext &, const RyPropertyTarget &target, void *r_value)
{
    *static_cast<RyStringRef *>(r_value) = GraphicOf(target).GetEffectiveLabel();
}
void SetLabel(RyExecContext &, const RyPropertyTarget &target, const void *value)
{
    GraphicOf(target).SetLabel(ValueOf<RyStringRef>(value));
}

// A list slot the caller frees, filled from the points moved by the offset.
void PutPoints(RyExecContext &context, const std::vector<RyPoint> &points, RyPoint offset,
               void *r_value)
{
    // The slot is raw memory from the caller, seen as a count and an element pointer. The element
    // type must match the row's list type.
    auto &slot = *static_cast<RyPropertyListSlot<RyPoint> *>(r_value);
    // Emptied before anything can return, so the caller can free or read the slot after every exit
    // below.
    slot = {0, nullptr};
    // No points is a valid answer, not an error: the count stays 0, the pointer null, and nothing
    // is allocated.
    if (points.empty()) return;
    if (!RyMemoryNewArray(points.size(), slot.elements))
    {
        context.SetStatus(kRyExecStatusError);
        return;
    }
    std::copy(points.begin(), points.end(), slot.elements);
    // Set only once the elements are filled, so a failed allocation never leaves a count without
    // points behind it. RyOffsetPoints on the next line needs it, and moves the copy, not the
    // graphic's own points.
    slot.count = uint32_t(points.size());
    RyOffsetPoints(slot.elements, slot.count, offset.x, offset.y);
}

// The outline points of the shape styles, or the points of the point styles.
bool EffectivePoints(const RyGraphic &graphic, std::vector<RyPoint> &r_points)
{
    // The round rectangle and the oval report failure through their result, so their cases return
    // it directly; the rectangle and the regular polygon are given by value and count as success.
    switch (graphic.GetStyle())
    {
    case kRyGraphicRectangle:
        r_points = graphic.GetRectanglePoints();
        return true;
    case kRyGraphicRoundRect:
        return graphic.GetRoundRectPoints(r_points);
    case kRyGraphicOval:
        return graphic.GetOvalPoints(r_points);
    case kRyGraphicRegular:
        r_points = graphic.ComputeRegularVertices();
        return true;
    // Each style without a case above gives its stored points unchanged, which may be an empty
    // list.
    default:
        r_points = graphic.GetPoints();
        return true;
    }
}

// Four getters from one body. Effective chooses between computed outline and stored points,
// Relative whether the content rectangle's corner is subtracted. Both are constants, but the
// branches are ordinary ifs, so all of them must compile for each combination.
template <bool Relative, bool Effective>
void GetPoints(RyExecContext &context, const RyPropertyTarget &target, void *r_value)
{
    RyGraphic &graphic = GraphicOf(target);
    std::vector<RyPoint> points;
    if (Effective)
    {
        // The pending error is cleared because the failure is passed on through the context's
        // status instead. No list has been written to the slot at this point.
        if (!EffectivePoints(graphic, points))
        {
            RyErrorReset();
            context.SetStatus(kRyExecStatusError);
            return;
        }
    }
    else if (RyGraphic::IsPointStyle(graphic.GetStyle()))
        points = graphic.GetPoints();
    RyPoint offset = {0, 0};
    if (Relative)
    {
        // Measured from the content rectangle, not the graphic's outer one. With the content at
        // 30,20 the offset is -30,-20, so a stored point 30,25 reads as 0,5 and 90,20 as 60,0.
        RyRectangle content = graphic.GetContentRect(graphic.GetRect());
        offset = {int16_t(-content.x), int16_t(-content.y)};
    }
    PutPoints(context, points, offset, r_value);
}

template <bool Relative>
void SetPoints(RyExecContext &context, const RyPropertyTarget &target, const void *value)
{
    // ValueOf returns a copy of the slot, and the const reference keeps that copy alive to the end
    // of the function. The elements are not copied: they still belong to the caller.
    const auto &slot = ValueOf<RyPropertyListSlot<RyPoint>>(value);
    // Relative is passed along, not applied here, so the graphic does the conversion itself. An
    // unaccepted list comes back as false and becomes a script error.
    if (!GraphicOf(target).SetPoints(slot.elements, slot.count, Relative))
        context.Throw(kRyExecErrorGraphicPointCount);
}

void GetMarkerPoints(RyExecContext &context, const RyPropertyTarget &target, void *r_value)
{
    // Markers have no relative form, so the offset is zero and the points go out as stored.
    PutPoints(context, GraphicOf(target).GetMarkerPoints(), {0, 0}, r_value);
}
void SetMarkerPoints(RyExecContext &context, const RyPropertyTarget &target, const void *value)
{
    const auto &slot = ValueOf<RyPropertyListSlot<RyPoint>>(value);
    if (!GraphicOf(target).SetMarkerPoints(slot.elements, slot.count))
        context.Throw(kRyExecErrorGraphicPointCount);
}

void GetDashes(RyExecContext &context, const RyPropertyTarget &target, void *r_value)
{
    const std::vector<uint8_t> &dashes = GraphicOf(target).GetDashes();
    // The graphic keeps dashes as bytes, while the property's list type wants 32-bit elements. The
    // array is therefore allocated at the wider type, and std::copy widens one value at a time; a
    // block copy of the bytes would be wrong.
    auto &slot = *static_cast<RyPropertyListSlot<uint32_t> *>(r_value);
    slot = {0, nullptr};
    if (dashes.empty()) return;
    if (!RyMemoryNewArray(dashes.size(), slot.elements))
    {
        context.SetStatus(kRyExecStatusError);
        return;
    }
    std::copy(dashes.begin(), dashes.end(), slot.elements);
    slot.count = uint32_t(dashes.size());
}
void SetDashes(RyExecContext &context, const RyPropertyTarget &target, const void *value)
{
    const auto &slot = ValueOf<RyPropertyListSlot<uint32_t>>(value);
    // The lengths arrive with 32 bits although they are held as bytes, so they are passed on
    // unnarrowed and the graphic decides. A refusal has its own error, distinct from the point
    // count one.
    if (!GraphicOf(target).SetDashes(slot.elements, slot.count))
        context.Throw(kRyExecErrorGraphicDashLength);
}

// The label as UTF-16 in the machine's byte order; a label that does not change is not set.
void GetUnicodeLabel(RyExecContext &context, const RyPropertyTarget &target, void *r_value)
{
    // Encoded from the stored label, not the effective one, so a graphic without a label does not
    // give its effective text here.
    if (!RyStringEncode(GraphicOf(target).GetLabel(), kRyStringEncodingUTF16, false,
                        *static_cast<RyDataRef *>(r_value)))
    {
        RyErrorReset();
        context.SetStatus(kRyExecStatusError);
    }
}
void SetUnicodeLabel(RyExecContext &context, const RyPropertyTarget &target, const void *value)
{
    RyOwned<RyString> label;
    // The label is decoded in full before the graphic is touched. Data that fails to decode sets
    // the error status and leaves the old label standing.
    if (!RyStringDecode(ValueOf<RyDataRef>(value), kRyStringEncodingUTF16, false, label.out()))
    {
        RyErrorReset();
        context.SetStatus(kRyExecStatusError);
        return;
    }
    GraphicOf(target).SetLabel(label.get());
}

// The fill and stroke gradients, whole or by key.
template <bool Stroke>
void GetGradient(RyExecContext &context, const RyPropertyTarget &target, void *r_value)
{
    // The key comes from the target, so one function serves both the whole gradient and a single
    // entry such as "from" or "via". The value is passed as an exec value because its kind depends
    // on that key.
    GraphicOf(target).GetGradientProperty(context, Stroke, target.key,
                                          *static_cast<RyExecValue *>(r_value));
}
template <bool Stroke>
void SetGradient(RyExecContext &context, const RyPropertyTarget &target, const void *value)
{
    (void)GraphicOf(target).SetGradientProperty(context, Stroke, target.key,
                                                *static_cast<const RyExecValue *>(value));
}

// Colours and patterns take the gradient they replace away first: the background the fill
// gradient, the foreground the stroke gradient.
template <uint32_t Id, bool Stroke>
void SetColorRemovingGradient(RyExecContext &context, const RyPropertyTarget &target,
                              const void *value)
{
    // Stroke picks the gradient to remove and must agree with Id: true with the foreground, false
    // with the background. Removing the fill gradient also ends its edit tool, so the edit mode
    // reads "none" afterwards, while a new foreground colour leaves a fill gradient tool running.
    GraphicOf(target).RemoveGradient(Stroke);
    RyObjectPropertyAccessors::SetColorOf<Id>(context, target, value);
}
template <uint32_t Id, bool Stroke>
void SetPatternRemovingGradient(RyExecContext &context, const RyPropertyTarget &target,
                                const void *value)
{
    // The same pairing as for colours: setting a background pattern drops the fill gradient and
    // its tool, setting a foreground pattern drops the stroke gradient.
    GraphicOf(target).RemoveGradient(Stroke);
    RyObjectPropertyAccessors::SetPatternOf<Id>(context, target, value);
}

// Gradients need two rows per property, one with keyed false for the whole and one with keyed true
// for an entry. Both use the same getter and setter, and there is no effective form.
constexpr RyPropertyInfo RyGradientRow(uint32_t id, bool keyed, RyPropertyGetter getter,
                                       RyPropertySetter setter)
{
    return {id,    false, kRyPropertyTypeExecValue, nullptr, getter, setter,
            false, keyed, kRyPropertyModeObject};
}

// The plain form of a colour or pattern row; the effective form stays the object's.
constexpr RyPropertyInfo RyPlainRow(uint32_t id, RyPropertyValueType type, const void *info,
                                    RyPropertyGetter getter, RyPropertySetter setter)
{
    return {id, false, type, info, getter, setter, true, false, kRyPropertyModeObject};
}

using A = RyObjectPropertyAccessors;
// The pen and brush colour rows use these ids too, so they read and write the same colours as the
// foreground and background rows, and remove the same gradients.
constexpr uint32_t kFore = kRyPropertyForeColor, kBack = kRyPropertyBackColor;

// Used in pairs, once per form of an id. In the table below the effective rows have a null setter,
// which leaves the plain form as the one to write.
constexpr RyPropertyInfo RyEffectiveRow(uint32_t id, bool effective, RyPropertyValueType type,
                                        RyPropertyGetter getter, RyPropertySetter setter)
{
    return {id, effective, type, nullptr, getter, setter, true, false, kRyPropertyModeObject};
}

using G = RyGraphic;

// Several ids are deliberate synonyms and share their accessors: text with label, the Unicode text
// with the Unicode label, opaque with filled. A change to one of these functions changes both
// properties.
constexpr RyPropertyInfo kGraphicRows[] = {
    RyGradientRow(kRyPropertyFillGradient, false, GetGradient<false>, SetGradient<false>),
    RyGradientRow(kRyPropertyFillGradient, true, GetGradient<false>, SetGradient<false>),
    RyGradientRow(kRyPropertyStrokeGradient, false, GetGradient<true>, SetGradient<true>),
    RyGradientRow(kRyPropertyStrokeGradient, true, GetGradient<true>, SetGradient<true>),
    RyPlainRow(kRyPropertyForeColor, kRyPropertyTypeCustom, &kRyNamedColorType,
               A::GetColorOf<kFore, false>, SetColorRemovingGradient<kFore, true>),
    RyPlainRow(kRyPropertyBackColor, kRyPropertyTypeCustom, &kRyNamedColorType,
               A::GetColorOf<kBack, false>, SetColorRemovingGradient<kBack, false>),
    RyPlainRow(kRyPropertyPenColor, kRyPropertyTypeCustom, &kRyNamedColorType,
               A::GetColorOf<kFore, false>, SetColorRemovingGradient<kFore, true>),
    RyPlainRow(kRyPropertyBrushColor, kRyPropertyTypeCustom, &kRyNamedColorType,
               A::GetColorOf<kBack, false>, SetColorRemovingGradient<kBack, false>),
    RyPlainRow(kRyPropertyForePattern, kRyPropertyTypeOptionalUInt32, nullptr,
               A::GetPatternOf<kRyPropertyForePattern, false>,
               SetPatternRemovingGradient<kRyPropertyForePattern, true>),
    RyPlainRow(kRyPropertyBackPattern, kRyPropertyTypeOptionalUInt32, nullptr,
               A::GetPatternOf<kRyPropertyBackPattern, false>,
               SetPatternRemovingGradient<kRyPropertyBackPattern, false>),
    RyPropertyRow(kRyPropertyPenPattern, kRyPropertyTypeOptionalUInt32, nullptr,
                  A::GetPatternOf<0, false>,
                  SetPatternRemovingGradient<kRyPropertyForePattern, true>),
    RyPropertyRow(kRyPropertyBrushPattern, kRyPropertyTypeOptionalUInt32, nullptr,
                  A::GetPatternOf<0, false>,
                  SetPatternRemovingGradient<kRyPropertyBackPattern, false>),
    RyPropertyRow(kRyPropertyUnicodeLabel, kRyPropertyTypeData, nullptr, GetUnicodeLabel,
                  SetUnicodeLabel),
    RyPropertyRow(kRyPropertyUnicodeText, kRyPropertyTypeData, nullptr, GetUnicodeLabel,
                  SetUnicodeLabel),
    RyPropertyRow(kRyPropertyStyle, kRyPropertyTypeEnum, &kStyleEnum, GetStyle, SetStyle),
    RyPropertyRow(kRyPropertyAntialiased, kRyPropertyTypeBool, nullptr,
                  GetGraphicFlag<kRyGraphicFlagAntialiased>,
                  SetGraphicFlag<kRyGraphicFlagAntialiased, false>),
    RyPropertyRow(kRyPropertyFillRule, kRyPropertyTypeEnum, &kFillRuleEnum, GetFillRule,
                  SetFillRule),
    RyPropertyRow(kRyPropertyEditMode, kRyPropertyTypeEnum, &kEditModeEnum, GetEditMode,
                  SetEditMode),
    RyPropertyRow(kRyPropertyCapStyle, kRyPropertyTypeEnum, &kCapEnum, GetCapStyle, SetCapStyle),
    RyPropertyRow(kRyPropertyJoinStyle, kRyPropertyTypeEnum, &kJoinEnum, GetJoinStyle,
                  SetJoinStyle),
    RyPropertyRow(kRyPropertyMiterLimit, kRyPropertyTypeDouble, nullptr, GetMiterLimit,
                  SetMiterLimit),
    RyPropertyRow(kRyPropertyLineSize, kRyPropertyTypeUInt32, nullptr, GetSetting<&G::GetLineSize>,
                  SetSetting<&G::SetLineSize>),
    RyPropertyRow(kRyPropertyPolySides, kRyPropertyTypeUInt32, nullptr,
                  GetSetting<&G::GetPolySides>, SetPolySides),
    RyPropertyRow(kRyPropertyAngle, kRyPropertyTypeInt32, nullptr, GetAngle, SetAngle),
    RyPropertyRow(kRyPropertyStartAngle, kRyPropertyTypeInt32, nullptr, GetStartAngle,
                  SetStartAngle),
    RyPropertyRow(kRyPropertyArcAngle, kRyPropertyTypeInt32, nullptr, GetArcAngle, SetArcAngle),
    RyPropertyRow(kRyPropertyRoundHeight, kRyPropertyTypeUInt32, nullptr,
                  GetSetting<&G::GetRoundRadius>, SetSetting<&G::SetRoundRadius>),
    RyPropertyRow(kRyPropertyArrowSize, kRyPropertyTypeUInt32, nullptr,
                  GetSetting<&G::GetArrowSize>, SetSetting<&G::SetArrowSize>),
    RyPropertyRow(kRyPropertyStartArrow, kRyPropertyTypeBool, nullptr,
                  GetGraphicFlag<kRyGraphicFlagStartArrow>,
                  SetGraphicFlag<kRyGraphicFlagStartArrow, true>),
    RyPropertyRow(kRyPropertyEndArrow, kRyPropertyTypeBool, nullptr,
                  GetGraphicFlag<kRyGraphicFlagEndArrow>,
                  SetGraphicFlag<kRyGraphicFlagEndArrow, true>),
    RyPropertyRow(kRyPropertyMarkerLineSize, kRyPropertyTypeUInt32, nullptr,
                  GetSetting<&G::GetMarkerLineSize>, SetSetting<&G::SetMarkerLineSize>),
    RyPropertyRow(kRyPropertyMarkerDrawn, kRyPropertyTypeBool, nullptr,
                  GetGraphicFlag<kRyGraphicFlagMarkerDrawn>,
                  SetGraphicFlag<kRyGraphicFlagMarkerDrawn, true>),
    RyPropertyRow(kRyPropertyMarkerFilled, kRyPropertyTypeBool, nullptr,
                  GetGraphicFlag<kRyGraphicFlagMarkerFilled>, SetMarkerFilled),
    RyPropertyRow(kRyPropertyRoundEnds, kRyPropertyTypeBool, nullptr,
                  GetGraphicFlag<kRyGraphicFlagRoundEnds>,
                  SetGraphicFlag<kRyGraphicFlagRoundEnds, false>),
    RyPropertyRow(kRyPropertyDontResize, kRyPropertyTypeBool, nullptr,
                  GetGraphicFlag<kRyGraphicFlagDontResize>,
                  SetGraphicFlag<kRyGraphicFlagDontResize, false>),
    RyPropertyRow(kRyPropertyShowName, kRyPropertyTypeBool, nullptr,
                  GetGraphicFlag<kRyGraphicFlagShowName>,
                  SetGraphicFlag<kRyGraphicFlagShowName, false>),
    RyEffectiveRow(kRyPropertyLabel, false, kRyPropertyTypeString, GetLabel, SetLabel),
    RyEffectiveRow(kRyPropertyLabel, true, kRyPropertyTypeString, GetEffectiveLabel, nullptr),
    RyEffectiveRow(kRyPropertyText, false, kRyPropertyTypeString, GetLabel, SetLabel),
    RyEffectiveRow(kRyPropertyText, true, kRyPropertyTypeString, GetEffectiveLabel, nullptr),
    RyPropertyRow(kRyPropertyFilled, kRyPropertyTypeBool, nullptr, GetFilled, SetFilled),
    RyPropertyRow(kRyPropertyOpaque, kRyPropertyTypeBool, nullptr, GetFilled, SetFilled),
    RyPropertyRow(kRyPropertyMarkerPoints, kRyPropertyTypeLinesOfPoints, nullptr, GetMarkerPoints,
                  SetMarkerPoints),
    RyPropertyRow(kRyPropertyDashes, kRyPropertyTypeItemsOfUInts, nullptr, GetDashes, SetDashes),
    RyEffectiveRow(kRyPropertyPoints, false, kRyPropertyTypeLinesOfPoints, GetPoints<false, false>,
                   SetPoints<false>),
    RyEffectiveRow(kRyPropertyPoints, true, kRyPropertyTypeLinesOfPoints, GetPoints<false, true>,
                   nullptr),
    RyEffectiveRow(kRyPropertyRelativePoints, false, kRyPropertyTypeLinesOfPoints,
                   GetPoints<true, false>, SetPoints<true>),
    RyEffectiveRow(kRyPropertyRelativePoints, true, kRyPropertyTypeLinesOfPoints,
                   GetPoints<true, true>, nullptr),
};

// Built at compile time from the rows and the control table, with its size taken from the control
// table's index count. Nothing is kept by hand, so a new row above is indexed by recompiling.
constexpr auto kGraphicIndex =
    RyPropertyIndexMake<kRyControlPropertyTable.index_count>(kGraphicRows, kRyControlPropertyTable);
constexpr RyPropertyTable kGraphicTable = RyPropertyTableMake(kGraphicRows, kGraphicIndex);

} // namespace

const RyPropertyTable *RyGraphic::GetPropertyTable() const
{
    // One constant table with static storage serves all graphics: the pointer stays valid for the
    // life of the program, and the caller must not free it.
    return &kGraphicTable;
}

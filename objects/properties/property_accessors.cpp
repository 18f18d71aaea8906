// The accessors of the object table's rows. Each unpacks the target and asks the object, then
// hands the answer over in its row's form: strings with one reference for the bridge, optional
// values through the slot the bridge gives, integers in the row's width.
#include "foundation/values/error.h"
#include "objects/object/object.h"
#include "objects/properties/property_table.h"
#include "script/property_slots.h"

namespace
{

using A = RyObjectPropertyAccessors;

void DeliverString(RyExecContext &context, RyStringRef string, bool made, void *r_value)
{
    if (!made)
    {
        RyErrorReset();
        context.SetStatus(kRyExecStatusError);
        return;
    }
    *static_cast<RyStringRef *>(r_value) = string;
}

void DeliverRetained(RyStringRef string, void *r_value)
{
    *static_cast<RyStringRef *>(r_value) = RyValueRetain(string);
}

const RyRectangle &RectOf(const RyPropertyTarget &target)
{
    return target.object->GetRect();
}

void DeliverInt16(int32_t value, void *r_value)
{
    *static_cast<int16_t *>(r_value) = int16_t(value);
}

void DeliverUInt16(uint32_t value, void *r_value)
{
    *static_cast<uint16_t *>(r_value) = uint16_t(value);
}

} // namespace

void A::GetId(RyExecContext &, const RyPropertyTarget &target, void *r_value)
{
    *static_cast<uint32_t *>(r_value) = target.object->GetId();
}

void A::GetAltId(RyExecContext &, const RyPropertyTarget &target, void *r_value)
{
    *static_cast<uint32_t *>(r_value) = target.object->GetAltId();
}

void A::SetAltId(RyExecContext &, const RyPropertyTarget &target, const void *value)
{
    target.object->SetAltId(uint16_t(*static_cast<const uint32_t *>(value)));
}

void A::GetNameProperty(RyExecContext &context, const RyPropertyTarget &target, uint32_t property,
                        void *r_value)
{
    RyStringRef text = nullptr;
    bool made = target.object->FormatNameProperty(property, target.part_id, text);
    DeliverString(context, text, made, r_value);
}

void A::GetScript(RyExecContext &, const RyPropertyTarget &target, void *r_value)
{
    DeliverRetained(target.object->GetScript(), r_value);
}

bool A::IsVisible(const RyPropertyTarget &target, bool effective)
{
    return target.object->IsVisible(effective);
}

void A::GetSelected(RyExecContext &, const RyPropertyTarget &target, void *r_value)
{
    *static_cast<bool *>(r_value) = (target.object->GetState() & kRyObjectStateSelected) != 0;
}

void A::GetBorderWidth(RyExecContext &, const RyPropertyTarget &target, void *r_value)
{
    DeliverUInt16(target.object->GetBorderWidth(), r_value);
}

void A::GetShadowOffset(RyExecContext &, const RyPropertyTarget &target, void *r_value)
{
    DeliverInt16(target.object->GetShadowOffset(), r_value);
}

void A::GetBlendLevel(RyExecContext &, const RyPropertyTarget &target, void *r_value)
{
    DeliverUInt16(RyObjectBlendLevel(*target.object), r_value);
}

void A::GetTextFont(RyExecContext &, const RyPropertyTarget &target, void *r_value)
{
    auto slot = static_cast<RyPropertyOptionalSlot<RyStringRef> *>(r_value);
    if ((target.object->GetFontFlags() & kRyObjectFontName) == 0)
    {
        *slot = nullptr;
        return;
    }
    RyNameRef name;
    uint16_t size, style;
    (void)target.object->GetEffectiveFontAttrs(name, size, style);
    **slot = RyValueRetain(RyNameGetString(name));
}

void A::GetEffectiveTextFont(RyExecContext &, const RyPropertyTarget &target, void *r_value)
{
    RyNameRef name;
    uint16_t size, style;
    (void)target.object->GetEffectiveFontAttrs(name, size, style);
    DeliverRetained(RyNameGetString(name), r_value);
}

void A::GetTextSize(RyExecContext &, const RyPropertyTarget &target, void *r_value)
{
    // The bridge gives one optional 16-bit slot to the signed and the unsigned forms.
    auto slot = static_cast<RyPropertyOptionalSlot<int16_t> *>(r_value);
    if ((target.object->GetFontFlags() & kRyObjectFontSize) == 0)
    {
        *slot = nullptr;
        return;
    }
    RyNameRef name;
    uint16_t size, style;
    (void)target.object->GetEffectiveFontAttrs(name, size, style);
    **slot = int16_t(size);
}

void A::GetEffectiveTextSize(RyExecContext &, const RyPropertyTarget &target, void *r_value)
{
    RyNameRef name;
    uint16_t size, style;
    (void)target.object->GetEffectiveFontAttrs(name, size, style);
    DeliverUInt16(size, r_value);
}

void A::GetCustomPropertySet(RyExecContext &, const RyPropertyTarget &target, void *r_value)
{
    DeliverRetained(RyNameGetString(target.object->GetCustomPropertySets().GetCurrentName()),
                    r_value);
}

void A::GetRectangle(RyExecContext &, const RyPropertyTarget &target, void *r_value)
{
    *static_cast<RyRectangle *>(r_value) = RectOf(target);
}

void A::GetWidth(RyExecContext &, const RyPropertyTarget &target, void *r_value)
{
    DeliverUInt16(RectOf(target).width, r_value);
}

void A::GetHeight(RyExecContext &, const RyPropertyTarget &target, void *r_value)
{
    DeliverUInt16(RectOf(target).height, r_value);
}

void A::GetLeft(RyExecContext &, const RyPropertyTarget &target, void *r_value)
{
    DeliverInt16(RectOf(target).x, r_value);
}

void A::GetRight(RyExecContext &, const RyPropertyTarget &target, void *r_value)
{
    DeliverInt16(RectOf(target).x + RectOf(target).width, r_value);
}

void A::GetTop(RyExecContext &, const RyPropertyTarget &target, void *r_value)
{
    DeliverInt16(RectOf(target).y, r_value);
}

void A::GetBottom(RyExecContext &, const RyPropertyTarget &target, void *r_value)
{
    DeliverInt16(RectOf(target).y + RectOf(target).height, r_value);
}

void A::GetLocation(RyExecContext &, const RyPropertyTarget &target, void *r_value)
{
    const RyRectangle &rect = RectOf(target);
    *static_cast<RyPoint *>(r_value) = {int16_t(rect.x + (rect.width >> 1)),
                                        int16_t(rect.y + (rect.height >> 1))};
}

void A::SetBlendLevel(RyExecContext &, const RyPropertyTarget &target, const void *value)
{
    RyObjectSetBlendLevel(*target.object, *static_cast<const uint16_t *>(value));
}

void A::SetBorderWidth(RyExecContext &, const RyPropertyTarget &target, const void *value)
{
    RyObjectSetBorderWidthAndRedraw(*target.object, *static_cast<const uint16_t *>(value));
}

void A::SetShadowOffset(RyExecContext &, const RyPropertyTarget &target, const void *value)
{
    RyObjectSetShadowOffsetAndRedraw(*target.object, *static_cast<const int16_t *>(value));
}

void A::GetInk(RyExecContext &, const RyPropertyTarget &target, void *r_value)
{
    *static_cast<uint32_t *>(r_value) = target.object->GetInk();
}

void A::SetInk(RyExecContext &, const RyPropertyTarget &target, const void *value)
{
    uint8_t ink = uint8_t(*static_cast<const uint32_t *>(value));
    if (ink == target.object->GetInk()) return;
    target.object->SetInk(ink);
    target.object->RedrawAllIfOpen();
}

void A::GetTheme(RyExecContext &, const RyPropertyTarget &target, void *r_value)
{
    *static_cast<uint32_t *>(r_value) = target.object->GetTheme();
}

void A::GetEffectiveTheme(RyExecContext &, const RyPropertyTarget &target, void *r_value)
{
    *static_cast<uint32_t *>(r_value) = target.object->GetEffectiveTheme();
}

void A::SetTheme(RyExecContext &, const RyPropertyTarget &target, const void *value)
{
    target.object->SetTheme(*static_cast<const uint32_t *>(value));
    target.object->RedrawAllIfOpen();
}

void A::GetThemeClass(RyExecContext &, const RyPropertyTarget &target, void *r_value)
{
    *static_cast<uint32_t *>(r_value) = target.object->GetThemeClass();
}

void A::SetThemeClass(RyExecContext &, const RyPropertyTarget &target, const void *value)
{
    target.object->SetThemeClass(*static_cast<const uint32_t *>(value));
    target.object->RedrawAllIfOpen();
}

void A::GetTextHeight(RyExecContext &, const RyPropertyTarget &target, void *r_value)
{
    auto slot = static_cast<RyPropertyOptionalSlot<int16_t> *>(r_value);
    if (target.object->GetTextHeight() == 0)
        *slot = nullptr;
    else
        **slot = int16_t(target.object->GetTextHeight());
}

void A::GetEffectiveTextHeight(RyExecContext &, const RyPropertyTarget &target, void *r_value)
{
    DeliverUInt16(target.object->GetEffectiveTextHeight(), r_value);
}

void A::SetTextHeight(RyExecContext &, const RyPropertyTarget &target, const void *value)
{
    auto height = static_cast<const uint16_t *>(value);
    target.object->SetTextHeight(height != nullptr ? *height : 0);
    target.object->RedrawAllIfOpen();
}

// A size set anew drops an explicit text height, which was measured for the old size.
void A::SetTextSize(RyExecContext &, const RyPropertyTarget &target, const void *value)
{
    auto size = static_cast<const uint16_t *>(value);
    target.object->SetFontAttributes(kRyObjectFontSize, nullptr, size != nullptr ? *size : 0, 0);
    target.object->SetTextHeight(0);
    target.object->RedrawAllIfOpen();
}

void A::GetEncoding(RyExecContext &, const RyPropertyTarget &target, void *r_value)
{
    *static_cast<uint32_t *>(r_value) = target.object->HasUnicodeText() ? 1 : 0;
}

void A::SetScript(RyExecContext &context, const RyPropertyTarget &target, const void *value)
{
    target.object->SetScript(context, *static_cast<const RyStringRef *>(value));
}

void A::SetName(RyExecContext &context, const RyPropertyTarget &target, const void *value)
{
    target.object->SetNameProperty(context, *static_cast<const RyStringRef *>(value));
}

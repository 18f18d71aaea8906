// The property table of the object base class: the rows every object answers, read from
// object_properties.txt at build time, each bound to the accessor that unpacks the target and
// asks the object. The table and its index are constant data in this header so that the
// tables of the classes below the base (stacks, cards, controls) can be built at compile time
// with their parent's requests in their own index.
//
// A row that no accessor serves yet keeps a null getter or setter: reading or writing it then
// reports the missing row (348 or 361) instead of doing something half right.
#pragma once

#include <cstdint>

#include "objects/object_custom_types.h"
#include "objects/object_enum_tables.h"
#include "objects/property_table.h"

// Adapters from a row's accessor shape to the object's own operations.
struct RyObjectPropertyAccessors
{
    static void GetId(RyExecContext &context, const RyPropertyTarget &target, void *r_value);
    static void GetAltId(RyExecContext &context, const RyPropertyTarget &target, void *r_value);
    static void SetAltId(RyExecContext &context, const RyPropertyTarget &target, const void *value);
    // The name and id forms, each by its own property id.
    template <uint32_t Id>
    static void GetNameForm(RyExecContext &context, const RyPropertyTarget &target, void *r_value)
    {
        GetNameProperty(context, target, Id, r_value);
    }
    static void GetNameProperty(RyExecContext &context, const RyPropertyTarget &target,
                                uint32_t property, void *r_value);
    static void GetScript(RyExecContext &context, const RyPropertyTarget &target, void *r_value);
    static void SetScript(RyExecContext &context, const RyPropertyTarget &target,
                          const void *value);
    static void SetName(RyExecContext &context, const RyPropertyTarget &target, const void *value);
    // Persistent flags shown as booleans; the inverted forms read and write the opposite.
    template <uint32_t Bit, bool Inverted>
    static void GetFlag(RyExecContext &, const RyPropertyTarget &target, void *r_value)
    {
        *static_cast<bool *>(r_value) = FlagIsSet(target, Bit) != Inverted;
    }
    template <uint32_t Bit, bool Inverted>
    static void SetFlag(RyExecContext &, const RyPropertyTarget &target, const void *value)
    {
        ChangeFlag(target, Bit, *static_cast<const bool *>(value) != Inverted);
    }
    // Visibility through enclosing groups for the effective form.
    template <bool Effective, bool Inverted>
    static void GetVisible(RyExecContext &, const RyPropertyTarget &target, void *r_value)
    {
        *static_cast<bool *>(r_value) = IsVisible(target, Effective) != Inverted;
    }
    static void GetSelected(RyExecContext &context, const RyPropertyTarget &target, void *r_value);
    static void GetBorderWidth(RyExecContext &context, const RyPropertyTarget &target,
                               void *r_value);
    static void GetShadowOffset(RyExecContext &context, const RyPropertyTarget &target,
                                void *r_value);
    static void GetBlendLevel(RyExecContext &context, const RyPropertyTarget &target,
                              void *r_value);
    static void SetBlendLevel(RyExecContext &context, const RyPropertyTarget &target,
                              const void *value);
    static void SetBorderWidth(RyExecContext &context, const RyPropertyTarget &target,
                               const void *value);
    static void SetShadowOffset(RyExecContext &context, const RyPropertyTarget &target,
                                const void *value);
    static void GetInk(RyExecContext &context, const RyPropertyTarget &target, void *r_value);
    static void SetInk(RyExecContext &context, const RyPropertyTarget &target, const void *value);
    static void GetTheme(RyExecContext &context, const RyPropertyTarget &target, void *r_value);
    static void GetEffectiveTheme(RyExecContext &context, const RyPropertyTarget &target,
                                  void *r_value);
    static void SetTheme(RyExecContext &context, const RyPropertyTarget &target, const void *value);
    static void GetThemeClass(RyExecContext &context, const RyPropertyTarget &target,
                              void *r_value);
    static void SetThemeClass(RyExecContext &context, const RyPropertyTarget &target,
                              const void *value);
    static void GetTextHeight(RyExecContext &context, const RyPropertyTarget &target,
                              void *r_value);
    static void GetEffectiveTextHeight(RyExecContext &context, const RyPropertyTarget &target,
                                       void *r_value);
    static void SetTextHeight(RyExecContext &context, const RyPropertyTarget &target,
                              const void *value);
    static void SetTextSize(RyExecContext &context, const RyPropertyTarget &target,
                            const void *value);
    static void GetEncoding(RyExecContext &context, const RyPropertyTarget &target, void *r_value);
    static void GetTextFont(RyExecContext &context, const RyPropertyTarget &target, void *r_value);
    static void GetEffectiveTextFont(RyExecContext &context, const RyPropertyTarget &target,
                                     void *r_value);
    static void GetTextSize(RyExecContext &context, const RyPropertyTarget &target, void *r_value);
    static void GetEffectiveTextSize(RyExecContext &context, const RyPropertyTarget &target,
                                     void *r_value);
    static void GetCustomPropertySet(RyExecContext &context, const RyPropertyTarget &target,
                                     void *r_value);
    // The rectangle and its edges, as the object stores them.
    static void GetRectangle(RyExecContext &context, const RyPropertyTarget &target, void *r_value);
    static void GetWidth(RyExecContext &context, const RyPropertyTarget &target, void *r_value);
    static void GetHeight(RyExecContext &context, const RyPropertyTarget &target, void *r_value);
    static void GetLeft(RyExecContext &context, const RyPropertyTarget &target, void *r_value);
    static void GetRight(RyExecContext &context, const RyPropertyTarget &target, void *r_value);
    static void GetTop(RyExecContext &context, const RyPropertyTarget &target, void *r_value);
    static void GetBottom(RyExecContext &context, const RyPropertyTarget &target, void *r_value);
    static void GetLocation(RyExecContext &context, const RyPropertyTarget &target, void *r_value);

    // Identity: the id as scripts set it, layer and number, the owner's name forms, the
    // behaviour and the script's status.
    static void SetId(RyExecContext &context, const RyPropertyTarget &target, const void *value);
    static void GetLayer(RyExecContext &context, const RyPropertyTarget &target, void *r_value);
    static void SetLayer(RyExecContext &context, const RyPropertyTarget &target, const void *value);
    static void GetNumber(RyExecContext &context, const RyPropertyTarget &target, void *r_value);
    template <uint32_t Form>
    static void GetOwnerFormOf(RyExecContext &context, const RyPropertyTarget &target,
                               void *r_value)
    {
        GetOwnerForm(context, target, Form, r_value);
    }
    static void GetOwnerForm(RyExecContext &context, const RyPropertyTarget &target,
                             uint32_t property, void *r_value);
    static void GetBehavior(RyExecContext &context, const RyPropertyTarget &target, void *r_value);
    static void SetBehavior(RyExecContext &context, const RyPropertyTarget &target,
                            const void *value);
    static void GetScriptStatus(RyExecContext &context, const RyPropertyTarget &target,
                                void *r_value);

  private:
    static bool FlagIsSet(const RyPropertyTarget &target, uint32_t bit);
    static void ChangeFlag(const RyPropertyTarget &target, uint32_t bit, bool on);
    static bool IsVisible(const RyPropertyTarget &target, bool effective);
};

// The accessors of each row, by its property id and form; null where none serves it yet.
constexpr RyPropertyGetter RyObjectPropertyGetter(uint32_t id, bool effective, bool array)
{
    using A = RyObjectPropertyAccessors;
    if (array) return nullptr;
    switch (id)
    {
    case 221:
    case 222:
        return A::GetId;
    case 217:
        return A::GetNameForm<217>;
    case 218:
        return A::GetNameForm<218>;
    case 219:
        return A::GetNameForm<219>;
    case 220:
        return A::GetNameForm<220>;
    case 223:
        return A::GetNameForm<223>;
    case 224:
        return A::GetNameForm<224>;
    case 225:
        return A::GetAltId;
    case 319:
        return A::GetScript;
    case 227:
        return A::GetFlag<0x20, false>;
    case 263:
        return A::GetFlag<0x40, false>;
    case 268:
        return A::GetFlag<0x100, false>;
    case 461:
        return A::GetFlag<0x2000, false>;
    case 262:
        return A::GetFlag<0x1000, true>;
    case 261:
        return A::GetFlag<0x1000, false>;
    case 273:
        return effective ? A::GetVisible<true, false> : A::GetVisible<false, false>;
    case 272:
        return effective ? A::GetVisible<true, true> : A::GetVisible<false, true>;
    case 276:
        return A::GetSelected;
    case 275:
    case 286:
    case 151:
    case 152:
        return A::GetBorderWidth;
    case 292:
        return A::GetInk;
    case 740:
        return effective ? A::GetEffectiveTheme : A::GetTheme;
    case 741:
        return A::GetThemeClass;
    case 299:
        return effective ? A::GetEffectiveTextHeight : A::GetTextHeight;
    case 611:
        return A::GetEncoding;
    case 267:
        return A::GetShadowOffset;
    case 520:
        return A::GetBlendLevel;
    case 298:
        return effective ? A::GetEffectiveTextFont : A::GetTextFont;
    case 300:
        return effective ? A::GetEffectiveTextSize : A::GetTextSize;
    case 363:
        return A::GetCustomPropertySet;
    case 459:
        return A::GetLayer;
    case 226:
        return A::GetNumber;
    case 357:
        return A::GetOwnerFormOf<217>;
    case 358:
        return A::GetOwnerFormOf<218>;
    case 359:
        return A::GetOwnerFormOf<219>;
    case 360:
        return A::GetOwnerFormOf<220>;
    case 620:
        return A::GetBehavior;
    case 742:
        return A::GetScriptStatus;
    default:
        break;
    }
    // The geometry's effective rows also widen by the focus border of a control, which the
    // control's own table answers.
    if (effective) return nullptr;
    switch (id)
    {
    case 264:
        return A::GetRectangle;
    case 274:
        return A::GetWidth;
    case 257:
        return A::GetHeight;
    case 258:
        return A::GetLeft;
    case 265:
        return A::GetRight;
    case 269:
        return A::GetTop;
    case 228:
        return A::GetBottom;
    case 259:
        return A::GetLocation;
    default:
        return nullptr;
    }
}

constexpr RyPropertySetter RyObjectPropertySetter(uint32_t id, bool effective, bool array,
                                                  bool settable)
{
    using A = RyObjectPropertyAccessors;
    if (!settable || array) return nullptr;
    switch (id)
    {
    case 221:
    case 222:
        return A::SetId;
    case 459:
        return A::SetLayer;
    case 620:
        return A::SetBehavior;
    case 225:
        return A::SetAltId;
    case 217:
        return A::SetName;
    case 319:
        return A::SetScript;
    case 227:
        return A::SetFlag<0x20, false>;
    case 263:
        return A::SetFlag<0x40, false>;
    case 268:
        return A::SetFlag<0x100, false>;
    case 461:
        return A::SetFlag<0x2000, false>;
    case 262:
        return A::SetFlag<0x1000, true>;
    case 261:
        return A::SetFlag<0x1000, false>;
    case 275:
    case 286:
    case 151:
    case 152:
        return A::SetBorderWidth;
    case 267:
        return A::SetShadowOffset;
    case 520:
        return A::SetBlendLevel;
    case 292:
        return A::SetInk;
    case 740:
        return effective ? nullptr : A::SetTheme;
    case 741:
        return effective ? nullptr : A::SetThemeClass;
    case 299:
        return effective ? nullptr : A::SetTextHeight;
    case 300:
        return effective ? nullptr : A::SetTextSize;
    case 273:
        return effective ? nullptr : A::SetFlag<0x800, false>;
    case 272:
        return effective ? nullptr : A::SetFlag<0x800, true>;
    default:
        return nullptr;
    }
}

// The descriptors the rows name, as the generator passes them; the ones without a table yet
// are null, and their rows have no accessors.
#define RY_OBJECT_DESCRIPTOR_None nullptr
#define RY_OBJECT_DESCRIPTOR_InterfaceLayer (&kRyLayerType)
#define RY_OBJECT_DESCRIPTOR_InterfaceNamedColor nullptr
#define RY_OBJECT_DESCRIPTOR_InterfaceShadow nullptr
#define RY_OBJECT_DESCRIPTOR_InterfaceTextStyle nullptr
#define RY_OBJECT_DESCRIPTOR_InterfaceTextAlign (&kRyTextAlignEnum)
#define RY_OBJECT_DESCRIPTOR_InterfaceInkNames (&kRyInkNamesEnum)
#define RY_OBJECT_DESCRIPTOR_InterfaceEncoding (&kRyEncodingEnum)
#define RY_OBJECT_DESCRIPTOR_InterfaceTheme (&kRyThemeEnum)
#define RY_OBJECT_DESCRIPTOR_InterfaceControlType (&kRyControlTypeEnum)
#define RY_OBJECT_DESCRIPTOR_InterfaceScriptStatus (&kRyScriptStatusEnum)

#define RY_PROPERTY_ROW(id, effective, type, descriptor, settable, has_effective, array, mode)     \
    {id,                                                                                           \
     effective,                                                                                    \
     RyPropertyValueType(type),                                                                    \
     RY_OBJECT_DESCRIPTOR_##descriptor,                                                            \
     RyObjectPropertyGetter(id, effective, array),                                                 \
     RyObjectPropertySetter(id, effective, array, settable),                                       \
     has_effective,                                                                                \
     array,                                                                                        \
     RyPropertyMode(mode)},
inline constexpr RyPropertyInfo kRyObjectPropertyRows[] = {
#include "objects/object_property_rows.inc"
};
#undef RY_PROPERTY_ROW
#undef RY_OBJECT_DESCRIPTOR_None
#undef RY_OBJECT_DESCRIPTOR_InterfaceLayer
#undef RY_OBJECT_DESCRIPTOR_InterfaceNamedColor
#undef RY_OBJECT_DESCRIPTOR_InterfaceShadow
#undef RY_OBJECT_DESCRIPTOR_InterfaceTextStyle
#undef RY_OBJECT_DESCRIPTOR_InterfaceTextAlign
#undef RY_OBJECT_DESCRIPTOR_InterfaceInkNames
#undef RY_OBJECT_DESCRIPTOR_InterfaceEncoding
#undef RY_OBJECT_DESCRIPTOR_InterfaceTheme
#undef RY_OBJECT_DESCRIPTOR_InterfaceControlType
#undef RY_OBJECT_DESCRIPTOR_InterfaceScriptStatus

inline constexpr auto kRyObjectPropertyIndex = RyPropertyIndexMake(kRyObjectPropertyRows);
inline constexpr RyPropertyTable kRyObjectPropertyTable =
    RyPropertyTableMake(kRyObjectPropertyRows, kRyObjectPropertyIndex);

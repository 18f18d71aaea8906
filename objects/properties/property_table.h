// The property table of the object base class: the rows every object answers, read from
// properties.txt at build time, each bound there to the accessors that unpack the target
// and ask the object. The table and its index are constant data in this header so that the
// tables of the classes below the base (stacks, cards, controls) can be built at compile time
// with their parent's requests in their own index.
//
// A row that no accessor serves yet keeps a null getter or setter: reading or writing it then
// reports the missing row (348 or 361) instead of doing something half right.
#pragma once

#include <cstdint>

#include "objects/object/object.h"
#include "objects/properties/custom_types.h"
#include "objects/properties/enum_tables.h"
#include "objects/properties/plain_properties.h"
#include "script/property_table.h"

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
    // Read and written here, one call less on each, as scripts go through them often.
    template <uint32_t Bit, bool Inverted>
    static void GetFlag(RyExecContext &, const RyPropertyTarget &target, void *r_value)
    {
        *static_cast<bool *>(r_value) = RyObjectPlainFlag(*target.object, Bit, Inverted);
    }
    template <uint32_t Bit, bool Inverted>
    static void SetFlag(RyExecContext &, const RyPropertyTarget &target, const void *value)
    {
        RyObjectChangeFlagAndRedraw(*target.object, *static_cast<const bool *>(value) != Inverted,
                                    Bit);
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
    static void GetBehaviorUses(RyExecContext &context, const RyPropertyTarget &target,
                                void *r_value);
    static void GetScriptStatus(RyExecContext &context, const RyPropertyTarget &target,
                                void *r_value);
    // The description of the object's script, or of every script on its message path.
    static void DescribeScriptOf(RyExecContext &context, const RyPropertyTarget &target,
                                 bool effective, void *r_value);
    template <bool Effective>
    static void DescribeScript(RyExecContext &context, const RyPropertyTarget &target,
                               void *r_value)
    {
        DescribeScriptOf(context, target, Effective, r_value);
    }

    // Colours, pixels and patterns by their property ids; pattern id 0 is a row that reads
    // no value (the pen and brush patterns).
    template <uint32_t Id, bool Effective>
    static void GetColorOf(RyExecContext &context, const RyPropertyTarget &target, void *r_value)
    {
        GetColorRow(context, target, Id, Effective, r_value);
    }
    template <uint32_t Id>
    static void SetColorOf(RyExecContext &context, const RyPropertyTarget &target,
                           const void *value)
    {
        SetColorRow(context, target, Id, value);
    }
    template <uint32_t Id, bool Effective>
    static void GetPixelOf(RyExecContext &context, const RyPropertyTarget &target, void *r_value)
    {
        GetPixelRow(context, target, Id, Effective, r_value);
    }
    template <uint32_t Id>
    static void SetPixelOf(RyExecContext &context, const RyPropertyTarget &target,
                           const void *value)
    {
        SetPixelRow(context, target, Id, value);
    }
    template <uint32_t Id, bool Effective>
    static void GetPatternOf(RyExecContext &context, const RyPropertyTarget &target, void *r_value)
    {
        GetPatternRow(context, target, Id, Effective, r_value);
    }
    template <uint32_t Id>
    static void SetPatternOf(RyExecContext &context, const RyPropertyTarget &target,
                             const void *value)
    {
        SetPatternRow(context, target, Id, value);
    }
    template <bool Effective>
    static void GetColorListOf(RyExecContext &context, const RyPropertyTarget &target,
                               void *r_value)
    {
        GetColorList(context, target, Effective, r_value);
    }
    template <bool Effective>
    static void GetPatternListOf(RyExecContext &context, const RyPropertyTarget &target,
                                 void *r_value)
    {
        GetPatternList(context, target, Effective, r_value);
    }
    static void GetColorRow(RyExecContext &context, const RyPropertyTarget &target,
                            uint32_t property, bool effective, void *r_value);
    static void SetColorRow(RyExecContext &context, const RyPropertyTarget &target,
                            uint32_t property, const void *value);
    static void GetPixelRow(RyExecContext &context, const RyPropertyTarget &target,
                            uint32_t property, bool effective, void *r_value);
    static void SetPixelRow(RyExecContext &context, const RyPropertyTarget &target,
                            uint32_t property, const void *value);
    static void GetPatternRow(RyExecContext &context, const RyPropertyTarget &target,
                              uint32_t property, bool effective, void *r_value);
    static void SetPatternRow(RyExecContext &context, const RyPropertyTarget &target,
                              uint32_t property, const void *value);
    static void GetColorList(RyExecContext &context, const RyPropertyTarget &target, bool effective,
                             void *r_value);
    static void SetColorList(RyExecContext &context, const RyPropertyTarget &target,
                             const void *value);
    static void GetPatternList(RyExecContext &context, const RyPropertyTarget &target,
                               bool effective, void *r_value);
    static void SetPatternList(RyExecContext &context, const RyPropertyTarget &target,
                               const void *value);
    // Text, appearance and geometry as scripts write them.
    static void GetTextStyle(RyExecContext &context, const RyPropertyTarget &target, void *r_value);
    static void GetEffectiveTextStyle(RyExecContext &context, const RyPropertyTarget &target,
                                      void *r_value);
    static void GetTextStyleKey(RyExecContext &context, const RyPropertyTarget &target,
                                void *r_value);
    static void GetTextAlign(RyExecContext &context, const RyPropertyTarget &target, void *r_value);
    static void GetEffectiveTextAlign(RyExecContext &context, const RyPropertyTarget &target,
                                      void *r_value);
    static void GetShowFocusBorder(RyExecContext &context, const RyPropertyTarget &target,
                                   void *r_value);
    static void GetShadow(RyExecContext &context, const RyPropertyTarget &target, void *r_value);
    static void GetLockLocation(RyExecContext &context, const RyPropertyTarget &target,
                                void *r_value);
    static void GetCantSelect(RyExecContext &context, const RyPropertyTarget &target,
                              void *r_value);
    static void GetEffectiveCantSelect(RyExecContext &context, const RyPropertyTarget &target,
                                       void *r_value);
    static void GetTopLeft(RyExecContext &context, const RyPropertyTarget &target, void *r_value);
    static void GetTopRight(RyExecContext &context, const RyPropertyTarget &target, void *r_value);
    static void GetBottomLeft(RyExecContext &context, const RyPropertyTarget &target,
                              void *r_value);
    static void GetBottomRight(RyExecContext &context, const RyPropertyTarget &target,
                               void *r_value);
    static void SetTextFont(RyExecContext &context, const RyPropertyTarget &target,
                            const void *value);
    static void SetTextStyle(RyExecContext &context, const RyPropertyTarget &target,
                             const void *value);
    static void SetTextStyleKey(RyExecContext &context, const RyPropertyTarget &target,
                                const void *value);
    static void SetTextAlign(RyExecContext &context, const RyPropertyTarget &target,
                             const void *value);
    static void SetShowFocusBorder(RyExecContext &context, const RyPropertyTarget &target,
                                   const void *value);
    static void SetShadow(RyExecContext &context, const RyPropertyTarget &target,
                          const void *value);
    static void SetVisible(RyExecContext &context, const RyPropertyTarget &target,
                           const void *value);
    static void SetInvisible(RyExecContext &context, const RyPropertyTarget &target,
                             const void *value);
    static void SetEnabled(RyExecContext &context, const RyPropertyTarget &target,
                           const void *value);
    static void SetDisabled(RyExecContext &context, const RyPropertyTarget &target,
                            const void *value);
    static void SetSelected(RyExecContext &context, const RyPropertyTarget &target,
                            const void *value);
    static void SetTraversalOn(RyExecContext &context, const RyPropertyTarget &target,
                               const void *value);
    static void SetLockLocation(RyExecContext &context, const RyPropertyTarget &target,
                                const void *value);
    static void SetCantSelect(RyExecContext &context, const RyPropertyTarget &target,
                              const void *value);
    static void SetRectangle(RyExecContext &context, const RyPropertyTarget &target,
                             const void *value);
    static void SetWidth(RyExecContext &context, const RyPropertyTarget &target, const void *value);
    static void SetHeight(RyExecContext &context, const RyPropertyTarget &target,
                          const void *value);
    static void SetLeft(RyExecContext &context, const RyPropertyTarget &target, const void *value);
    static void SetRight(RyExecContext &context, const RyPropertyTarget &target, const void *value);
    static void SetTop(RyExecContext &context, const RyPropertyTarget &target, const void *value);
    static void SetBottom(RyExecContext &context, const RyPropertyTarget &target,
                          const void *value);
    static void SetTopLeft(RyExecContext &context, const RyPropertyTarget &target,
                           const void *value);
    static void SetTopRight(RyExecContext &context, const RyPropertyTarget &target,
                            const void *value);
    static void SetBottomLeft(RyExecContext &context, const RyPropertyTarget &target,
                              const void *value);
    static void SetBottomRight(RyExecContext &context, const RyPropertyTarget &target,
                               const void *value);
    static void SetLocation(RyExecContext &context, const RyPropertyTarget &target,
                            const void *value);
    // The properties array and the custom property rows.
    template <bool Effective>
    static void GetPropertiesArrayOf(RyExecContext &context, const RyPropertyTarget &target,
                                     void *r_value)
    {
        GetPropertiesArray(context, target, Effective, r_value);
    }
    static void GetPropertiesArray(RyExecContext &context, const RyPropertyTarget &target,
                                   bool effective, void *r_value);
    static void SetPropertiesArray(RyExecContext &context, const RyPropertyTarget &target,
                                   const void *value);
    static void SetCustomPropertySet(RyExecContext &context, const RyPropertyTarget &target,
                                     const void *value);
    static void GetCustomPropertySets(RyExecContext &context, const RyPropertyTarget &target,
                                      void *r_value);
    static void SetCustomPropertySets(RyExecContext &context, const RyPropertyTarget &target,
                                      const void *value);
    static void GetCustomKeys(RyExecContext &context, const RyPropertyTarget &target,
                              void *r_value);
    static void SetCustomKeys(RyExecContext &context, const RyPropertyTarget &target,
                              const void *value);
    static void GetCustomProperties(RyExecContext &context, const RyPropertyTarget &target,
                                    void *r_value);
    static void SetCustomProperties(RyExecContext &context, const RyPropertyTarget &target,
                                    const void *value);
    template <bool Effective>
    static void GetAvailableHandlersOf(RyExecContext &context, const RyPropertyTarget &target,
                                       void *r_value)
    {
        GetAvailableHandlers(context, target, Effective, r_value);
    }
    static void GetAvailableHandlers(RyExecContext &context, const RyPropertyTarget &target,
                                     bool effective, void *r_value);
    static void GetAvailableVariables(RyExecContext &context, const RyPropertyTarget &target,
                                      void *r_value);
    // Rows that read no value and ignore what is written.
    static void GetNothing(RyExecContext &context, const RyPropertyTarget &target, void *r_value);
    static void SetNothing(RyExecContext &context, const RyPropertyTarget &target,
                           const void *value);

  private:
    static bool IsVisible(const RyPropertyTarget &target, bool effective);
};

// The descriptors the rows name, as the generator passes them; the ones without a table yet
// are null, and their rows have no accessors.
#define RY_OBJECT_DESCRIPTOR_None nullptr
#define RY_OBJECT_DESCRIPTOR_InterfaceLayer (&kRyLayerType)
#define RY_OBJECT_DESCRIPTOR_InterfaceNamedColor (&kRyNamedColorType)
#define RY_OBJECT_DESCRIPTOR_InterfaceShadow (&kRyShadowType)
#define RY_OBJECT_DESCRIPTOR_InterfaceTextStyle (&kRyTextStyleType)
#define RY_OBJECT_DESCRIPTOR_InterfaceTextAlign (&kRyTextAlignEnum)
#define RY_OBJECT_DESCRIPTOR_InterfaceInkNames (&kRyInkNamesEnum)
#define RY_OBJECT_DESCRIPTOR_InterfaceEncoding (&kRyEncodingEnum)
#define RY_OBJECT_DESCRIPTOR_InterfaceTheme (&kRyThemeEnum)
#define RY_OBJECT_DESCRIPTOR_InterfaceControlType (&kRyControlTypeEnum)
#define RY_OBJECT_DESCRIPTOR_InterfaceScriptStatus (&kRyScriptStatusEnum)

#define RY_PROPERTY_ROW(id, effective, type, descriptor, settable, has_effective, array, mode,     \
                        getter, setter)                                                            \
    {id,                                                                                           \
     effective,                                                                                    \
     RyPropertyValueType(type),                                                                    \
     RY_OBJECT_DESCRIPTOR_##descriptor,                                                            \
     getter,                                                                                       \
     setter,                                                                                       \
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

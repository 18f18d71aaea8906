// The control table, parent of every control class's table; its parent is the object table.
// Its rows and index are constant data here so that the tables of the control classes can be
// built at compile time over it.
#pragma once

#include <cstdint>

#include "objects/properties/property_table.h"
#include "script/property_table.h"
#include "stack/control/control.h"

struct RyControlPropertyAccessors
{
    // Which: 0 left, 1 right, 2 top, 3 bottom.
    template <uint32_t Which>
    static void GetMargin(RyExecContext &context, const RyPropertyTarget &target, void *r_value)
    {
        GetOneMargin(context, target, Which, r_value);
    }
    template <uint32_t Which>
    static void SetMargin(RyExecContext &context, const RyPropertyTarget &target, const void *value)
    {
        SetOneMargin(context, target, Which, value);
    }
    static void GetOneMargin(RyExecContext &context, const RyPropertyTarget &target, uint32_t which,
                             void *r_value);
    static void SetOneMargin(RyExecContext &context, const RyPropertyTarget &target, uint32_t which,
                             const void *value);
    // The effect properties, 656 to 660; a keyed row passes its key, a plain one none.
    template <uint32_t Property>
    static void GetEffect(RyExecContext &context, const RyPropertyTarget &target, void *r_value)
    {
        GetOneEffect(context, target, Property, r_value);
    }
    template <uint32_t Property>
    static void SetEffect(RyExecContext &context, const RyPropertyTarget &target, const void *value)
    {
        SetOneEffect(context, target, Property, value);
    }
    static void GetOneEffect(RyExecContext &context, const RyPropertyTarget &target,
                             uint32_t property, void *r_value);
    static void SetOneEffect(RyExecContext &context, const RyPropertyTarget &target,
                             uint32_t property, const void *value);
    static void GetMargins(RyExecContext &context, const RyPropertyTarget &target, void *r_value);
    static void SetMargins(RyExecContext &context, const RyPropertyTarget &target,
                           const void *value);
    static void ParseMargins(RyExecContext &context, RyStringRef text, void *r_value);
    static void FormatMargins(RyExecContext &context, const void *value, RyStringRef &r_text);
    static void FreeMargins(RyExecContext &context, void *value);
};

// A row that takes the object as it is: no effective form, no key, the whole object.
constexpr RyPropertyInfo RyPropertyRow(uint32_t id, RyPropertyValueType type, const void *info,
                                       RyPropertyGetter getter, RyPropertySetter setter)
{
    return {id, false, type, info, getter, setter, false, false, kRyPropertyModeObject};
}

// An effect's two rows, the keyed one first.
constexpr RyPropertyInfo RyEffectRow(uint32_t id, bool keyed, RyPropertyGetter getter,
                                     RyPropertySetter setter)
{
    return {id,    false, kRyPropertyTypeAny,   nullptr, getter, setter,
            false, keyed, kRyPropertyModeObject};
}

inline constexpr RyPropertyCustomInfo kRyControlMarginsInfo = {
    "Interface.Margins", sizeof(RyControlMargins), RyControlPropertyAccessors::ParseMargins,
    RyControlPropertyAccessors::FormatMargins, RyControlPropertyAccessors::FreeMargins};

inline constexpr RyPropertyInfo kRyControlPropertyRows[] = {
    RyPropertyRow(492, kRyPropertyTypeInt16, nullptr, RyControlPropertyAccessors::GetMargin<0>,
                  RyControlPropertyAccessors::SetMargin<0>),
    RyPropertyRow(493, kRyPropertyTypeInt16, nullptr, RyControlPropertyAccessors::GetMargin<1>,
                  RyControlPropertyAccessors::SetMargin<1>),
    RyPropertyRow(494, kRyPropertyTypeInt16, nullptr, RyControlPropertyAccessors::GetMargin<2>,
                  RyControlPropertyAccessors::SetMargin<2>),
    RyPropertyRow(495, kRyPropertyTypeInt16, nullptr, RyControlPropertyAccessors::GetMargin<3>,
                  RyControlPropertyAccessors::SetMargin<3>),
    RyPropertyRow(491, kRyPropertyTypeCustom, &kRyControlMarginsInfo,
                  RyControlPropertyAccessors::GetMargins, RyControlPropertyAccessors::SetMargins),
    RyEffectRow(656, true, RyControlPropertyAccessors::GetEffect<656>,
                RyControlPropertyAccessors::SetEffect<656>),
    RyEffectRow(656, false, RyControlPropertyAccessors::GetEffect<656>,
                RyControlPropertyAccessors::SetEffect<656>),
    RyEffectRow(658, true, RyControlPropertyAccessors::GetEffect<658>,
                RyControlPropertyAccessors::SetEffect<658>),
    RyEffectRow(658, false, RyControlPropertyAccessors::GetEffect<658>,
                RyControlPropertyAccessors::SetEffect<658>),
    RyEffectRow(659, true, RyControlPropertyAccessors::GetEffect<659>,
                RyControlPropertyAccessors::SetEffect<659>),
    RyEffectRow(659, false, RyControlPropertyAccessors::GetEffect<659>,
                RyControlPropertyAccessors::SetEffect<659>),
    RyEffectRow(660, true, RyControlPropertyAccessors::GetEffect<660>,
                RyControlPropertyAccessors::SetEffect<660>),
    RyEffectRow(660, false, RyControlPropertyAccessors::GetEffect<660>,
                RyControlPropertyAccessors::SetEffect<660>),
    RyEffectRow(657, true, RyControlPropertyAccessors::GetEffect<657>,
                RyControlPropertyAccessors::SetEffect<657>),
    RyEffectRow(657, false, RyControlPropertyAccessors::GetEffect<657>,
                RyControlPropertyAccessors::SetEffect<657>),
};

inline constexpr auto kRyControlPropertyIndex =
    RyPropertyIndexMake<kRyObjectPropertyTable.index_count>(kRyControlPropertyRows,
                                                            kRyObjectPropertyTable);
inline constexpr RyPropertyTable kRyControlPropertyTable =
    RyPropertyTableMake(kRyControlPropertyRows, kRyControlPropertyIndex);

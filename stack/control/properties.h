// The control table, parent of every control class's table; its parent is the object table.
// Its rows and index are constant data here so that the tables of the control classes can be
// built at compile time over it.
#pragma once

#include <cstdint>

#include "objects/properties/property_table.h"
#include "script/enum_tables.h"
#include "script/property_table.h"
#include "stack/control/control.h"
#include "stack/core/redrawing_rows.h"

// The functions whose addresses fill the rows below. A row's getter and setter are plain function
// pointers that receive no property number, so the templates bind the number at compile time,
// giving each margin and effect its own address, and forward to one ordinary function that takes
// it as an argument. Values pass through untyped pointers; the type named in the row and the cast
// in the accessor must therefore agree.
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
    // Here r_value points to an int16_t, as the Int16 rows of the four margins promise.
    static void GetOneMargin(RyExecContext &context, const RyPropertyTarget &target, uint32_t which,
                             void *r_value);
    // A which other than 0, 1 or 2 sets the bottom margin, so a new number needs a case of its
    // own.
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
    // Here r_value points to a RyValueRef, matching the Any type of the effect rows. It is written
    // only on success; on failure the context gets the error status instead.
    static void GetOneEffect(RyExecContext &context, const RyPropertyTarget &target,
                             uint32_t property, void *r_value);
    // The value points to a RyValueRef. A value that cannot be set puts the error status in the
    // context, and the control is not redrawn.
    static void SetOneEffect(RyExecContext &context, const RyPropertyTarget &target,
                             uint32_t property, const void *value);
    // Both work on a whole RyControlMargins, whose kind says whether one number or four are meant.
    static void GetMargins(RyExecContext &context, const RyPropertyTarget &target, void *r_value);
    static void SetMargins(RyExecContext &context, const RyPropertyTarget &target,
                           const void *value);
    // Text that is neither one number nor four throws kRyExecErrorBadMargins with the text as its
    // value, and r_value is left unwritten.
    static void ParseMargins(RyExecContext &context, RyStringRef text, void *r_value);
    // The reverse of ParseMargins: one number for kRyMarginsOne, otherwise four joined by commas
    // without spaces, which ParseMargins takes back in the same order.
    static void FormatMargins(RyExecContext &context, const void *value, RyStringRef &r_text);
    static void FreeMargins(RyExecContext &context, void *value);
    // The tool tip, as text and as UTF-16 in host order; the second does not touch a showing
    // tip, and data of half a code unit fails.
    static void GetToolTip(RyExecContext &context, const RyPropertyTarget &target, void *r_value);
    static void SetToolTip(RyExecContext &context, const RyPropertyTarget &target,
                           const void *value);
    static void GetUnicodeToolTip(RyExecContext &context, const RyPropertyTarget &target,
                                  void *r_value);
    static void SetUnicodeToolTip(RyExecContext &context, const RyPropertyTarget &target,
                                  const void *value);
    static void GetLayerClipRect(RyExecContext &context, const RyPropertyTarget &target,
                                 void *r_value);
    static void SetLayerClipRect(RyExecContext &context, const RyPropertyTarget &target,
                                 const void *value);
    static void GetLayerMode(RyExecContext &context, const RyPropertyTarget &target, void *r_value);
    // Serves the effective row of the layer mode. It has no setter beside it, since only the plain
    // form can be set.
    static void GetEffectiveLayerMode(RyExecContext &context, const RyPropertyTarget &target,
                                      void *r_value);
    static void SetLayerMode(RyExecContext &context, const RyPropertyTarget &target,
                             const void *value);
    // After the setters of the properties that decide what layer a control needs.
    static void MarkLayerDirty(RyObject &object);
};

// Declared only: the rows need no more than its address, which is a constant even though the table
// is defined elsewhere.
extern const RyEnumTable kRyLayerModeEnum;

// A row that takes the object as it is: no effective form, no key, the whole object.
constexpr RyPropertyInfo RyPropertyRow(uint32_t id, RyPropertyValueType type, const void *info,
                                       RyPropertyGetter getter, RyPropertySetter setter)
{
    // The first false marks the plain form, the next says that no separate effective form exists,
    // and the last that the row takes no key. The helpers below differ from this one in just these
    // flags.
    return {id, false, type, info, getter, setter, false, false, kRyPropertyModeObject};
}

// An effect's two rows, the keyed one first.
constexpr RyPropertyInfo RyEffectRow(uint32_t id, bool keyed, RyPropertyGetter getter,
                                     RyPropertySetter setter)
{
    // The type is Any for both rows. The keyed and the plain row share one getter and setter,
    // which tell them apart by the key in the target, so keyed is the only field that varies
    // between the two.
    return {id,    false, kRyPropertyTypeAny,   nullptr, getter, setter,
            false, keyed, kRyPropertyModeObject};
}

// The size has to be that of the type which the getter, the setter and these three functions cast
// to. If the margins are ever held in another type, change all of them together.
inline constexpr RyPropertyCustomInfo kRyControlMarginsInfo = {
    "Interface.Margins", sizeof(RyControlMargins), RyControlPropertyAccessors::ParseMargins,
    RyControlPropertyAccessors::FormatMargins, RyControlPropertyAccessors::FreeMargins};

// A row with separate plain and effective forms.
constexpr RyPropertyInfo RyPropertyFormRow(uint32_t id, bool effective, RyPropertyValueType type,
                                           const void *info, RyPropertyGetter getter,
                                           RyPropertySetter setter)
{
    // Both rows of such a property use this helper, one with effective false and one with true.
    // The flag after the setter says that the two forms differ, so it is true in either row.
    return {id, effective, type, info, getter, setter, true, false, kRyPropertyModeObject};
}

// The template number of a margin row has to fit its property: left 0, right 1, top 2, bottom 3.
// Likewise an effect names its property three times, once for the row and once in each accessor,
// and the compiler would accept a mismatch. The layer mode has two rows, the effective one with a
// null setter because it can only be read. The redrawing rows pass MarkLayerDirty, as these
// properties decide what layer the control needs.
inline constexpr RyPropertyInfo kRyControlPropertyRows[] = {
    RyPropertyRow(kRyPropertyLeftMargin, kRyPropertyTypeInt16, nullptr,
                  RyControlPropertyAccessors::GetMargin<0>,
                  RyControlPropertyAccessors::SetMargin<0>),
    RyPropertyRow(kRyPropertyRightMargin, kRyPropertyTypeInt16, nullptr,
                  RyControlPropertyAccessors::GetMargin<1>,
                  RyControlPropertyAccessors::SetMargin<1>),
    RyPropertyRow(kRyPropertyTopMargin, kRyPropertyTypeInt16, nullptr,
                  RyControlPropertyAccessors::GetMargin<2>,
                  RyControlPropertyAccessors::SetMargin<2>),
    RyPropertyRow(kRyPropertyBottomMargin, kRyPropertyTypeInt16, nullptr,
                  RyControlPropertyAccessors::GetMargin<3>,
                  RyControlPropertyAccessors::SetMargin<3>),
    RyPropertyRow(kRyPropertyMargins, kRyPropertyTypeCustom, &kRyControlMarginsInfo,
                  RyControlPropertyAccessors::GetMargins, RyControlPropertyAccessors::SetMargins),
    RyPropertyRow(kRyPropertyToolTip, kRyPropertyTypeString, nullptr,
                  RyControlPropertyAccessors::GetToolTip, RyControlPropertyAccessors::SetToolTip),
    RyPropertyRow(kRyPropertyUnicodeToolTip, kRyPropertyTypeData, nullptr,
                  RyControlPropertyAccessors::GetUnicodeToolTip,
                  RyControlPropertyAccessors::SetUnicodeToolTip),
    RyPropertyRow(kRyPropertyLayerClipRect, kRyPropertyTypeOptionalRectangle, nullptr,
                  RyControlPropertyAccessors::GetLayerClipRect,
                  RyControlPropertyAccessors::SetLayerClipRect),
    RyPropertyFormRow(kRyPropertyLayerMode, false, kRyPropertyTypeEnum, &kRyLayerModeEnum,
                      RyControlPropertyAccessors::GetLayerMode,
                      RyControlPropertyAccessors::SetLayerMode),
    RyPropertyFormRow(kRyPropertyLayerMode, true, kRyPropertyTypeEnum, &kRyLayerModeEnum,
                      RyControlPropertyAccessors::GetEffectiveLayerMode, nullptr),
    RyRedrawingRow<kRyPropertyShowBorder, RyControlPropertyAccessors::MarkLayerDirty>(),
    RyRedrawingRow<kRyPropertyShowFocusBorder, RyControlPropertyAccessors::MarkLayerDirty>(),
    RyRedrawingRow<kRyPropertyOpaque, RyControlPropertyAccessors::MarkLayerDirty>(),
    RyRedrawingRow<kRyPropertyShadow, RyControlPropertyAccessors::MarkLayerDirty>(),
    RyRedrawingRow<kRyPropertyInk, RyControlPropertyAccessors::MarkLayerDirty>(),
    RyEffectRow(kRyPropertyDropShadow, true,
                RyControlPropertyAccessors::GetEffect<kRyPropertyDropShadow>,
                RyControlPropertyAccessors::SetEffect<kRyPropertyDropShadow>),
    RyEffectRow(kRyPropertyDropShadow, false,
                RyControlPropertyAccessors::GetEffect<kRyPropertyDropShadow>,
                RyControlPropertyAccessors::SetEffect<kRyPropertyDropShadow>),
    RyEffectRow(kRyPropertyOuterGlow, true,
                RyControlPropertyAccessors::GetEffect<kRyPropertyOuterGlow>,
                RyControlPropertyAccessors::SetEffect<kRyPropertyOuterGlow>),
    RyEffectRow(kRyPropertyOuterGlow, false,
                RyControlPropertyAccessors::GetEffect<kRyPropertyOuterGlow>,
                RyControlPropertyAccessors::SetEffect<kRyPropertyOuterGlow>),
    RyEffectRow(kRyPropertyInnerGlow, true,
                RyControlPropertyAccessors::GetEffect<kRyPropertyInnerGlow>,
                RyControlPropertyAccessors::SetEffect<kRyPropertyInnerGlow>),
    RyEffectRow(kRyPropertyInnerGlow, false,
                RyControlPropertyAccessors::GetEffect<kRyPropertyInnerGlow>,
                RyControlPropertyAccessors::SetEffect<kRyPropertyInnerGlow>),
    RyEffectRow(kRyPropertyColorOverlay, true,
                RyControlPropertyAccessors::GetEffect<kRyPropertyColorOverlay>,
                RyControlPropertyAccessors::SetEffect<kRyPropertyColorOverlay>),
    RyEffectRow(kRyPropertyColorOverlay, false,
                RyControlPropertyAccessors::GetEffect<kRyPropertyColorOverlay>,
                RyControlPropertyAccessors::SetEffect<kRyPropertyColorOverlay>),
    RyEffectRow(kRyPropertyInnerShadow, true,
                RyControlPropertyAccessors::GetEffect<kRyPropertyInnerShadow>,
                RyControlPropertyAccessors::SetEffect<kRyPropertyInnerShadow>),
    RyEffectRow(kRyPropertyInnerShadow, false,
                RyControlPropertyAccessors::GetEffect<kRyPropertyInnerShadow>,
                RyControlPropertyAccessors::SetEffect<kRyPropertyInnerShadow>),
};

// Built from the rows above and the object table, so it has to follow the rows and is made anew by
// the compiler whenever a row is added or moved. Its size argument is the index count of the
// parent table.
inline constexpr auto kRyControlPropertyIndex =
    RyPropertyIndexMake<kRyObjectPropertyTable.index_count>(kRyControlPropertyRows,
                                                            kRyObjectPropertyTable);
// An inline constant, so all files that include this header share one object;
// RyControl::GetPropertyTable returns its address. Being constexpr, it can in turn serve as the
// parent when the table of a control class is made at compile time.
inline constexpr RyPropertyTable kRyControlPropertyTable =
    RyPropertyTableMake(kRyControlPropertyRows, kRyControlPropertyIndex);

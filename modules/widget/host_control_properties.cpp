// The widget control's property table, one row of its own ("kind") over the control's rows,
// and built-in property ids the control does not keep: each becomes the name of its first
// property keyword and reaches the widget as a custom property of the unnamed set, which ends
// at the control's own custom property when the module declares none.
#include <iterator>

#include "foundation/values/name.h"
#include "modules/widget/host_control.h"
#include "objects/properties/property_table.h"
#include "script/exec_value.h"
#include "script/keyword_tables.h"
#include "script/property_ids.h"
#include "stack/control/properties.h"

namespace
{

void GetKindProperty(RyExecContext &, const RyPropertyTarget &target, void *r_value)
{
    auto &control = *static_cast<RyWidget *>(target.object);
    *static_cast<RyStringRef *>(r_value) = RyValueRetain(RyNameGetString(control.GetKind()));
}

constexpr RyPropertyInfo kWidgetRows[] = {
    RyPropertyRow(kRyPropertyKind, kRyPropertyTypeString, nullptr, GetKindProperty, nullptr),
};

constexpr auto kWidgetIndex =
    RyPropertyIndexMake<kRyControlPropertyTable.index_count>(kWidgetRows, kRyControlPropertyTable);
constexpr RyPropertyTable kWidgetTable = RyPropertyTableMake(kWidgetRows, kWidgetIndex);

// The first property keyword of the id, as a name with one reference; null for none.
RyNameRef PropertyName(uint32_t property)
{
    const RyKeywordTable &factors = kRyKeywordTables[kRyKeywordTableFactors];
    for (uint16_t i = 0; i < factors.count; i++)
        if (factors.rows[i].type == kRyKeywordTypeProperty && factors.rows[i].id == property)
            return RyNAME(factors.rows[i].name);
    return nullptr;
}

} // namespace

const RyPropertyTable *RyWidget::GetPropertyTable() const
{
    return &kWidgetTable;
}

bool RyWidget::KeepsProperty(uint32_t property, RyNameRef key, bool effective) const
{
    const RyPropertyInfo *row = nullptr;
    return RyPropertyTableLookupForObject(GetPropertyTable(), GetExtraPropertyTable(), property,
                                          key, effective, row);
}

bool RyWidget::GetProperty(RyExecContext &context, uint32_t part, uint32_t property, RyNameRef key,
                           bool effective, RyExecValue &r_value)
{
    RyOwned<RyName> name;
    if (!m_widget || KeepsProperty(property, key, effective) ||
        (name.reset(PropertyName(property)), !name))
        return RyControl::GetProperty(context, part, property, key, effective, r_value);
    RyValueRef value = nullptr;
    if (!GetCustomProperty(context, kRyEmptyName, name, nullptr, value)) return false;
    RyExecValueSetWithValueRef(r_value, value);
    return true;
}

bool RyWidget::SetProperty(RyExecContext &context, uint32_t part, uint32_t property, RyNameRef key,
                           bool effective, const RyExecValue &value)
{
    RyOwned<RyName> name;
    if (!m_widget || KeepsProperty(property, key, effective) ||
        !RyExecValueIsValueRef(value.type) || (name.reset(PropertyName(property)), !name))
        return RyControl::SetProperty(context, part, property, key, effective, value);
    return SetCustomProperty(context, kRyEmptyName, name, nullptr, value.value);
}

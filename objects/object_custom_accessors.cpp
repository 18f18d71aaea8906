// The accessors of the properties array and the custom property rows. A plain row works on the
// current set, a keyed one on the set its key names.
#include "foundation/values/error.h"
#include "objects/object.h"
#include "objects/object_property_table.h"
#include "script/property_slots.h"

namespace
{

using A = RyObjectPropertyAccessors;

RyNameRef SetOf(const RyPropertyTarget &target)
{
    return target.key != nullptr ? target.key : kRyEmptyName;
}

} // namespace

void A::GetPropertiesArray(RyExecContext &context, const RyPropertyTarget &target, bool effective,
                           void *r_value)
{
    RyArrayRef array = nullptr;
    if (!target.object->GetPropertiesArray(context, target.part_id, effective, array))
        array = nullptr;
    *static_cast<RyArrayRef *>(r_value) = array;
}

void A::SetPropertiesArray(RyExecContext &context, const RyPropertyTarget &target,
                           const void *value)
{
    target.object->SetPropertiesArray(context, target.part_id,
                                      *static_cast<const RyArrayRef *>(value));
}

void A::SetCustomPropertySet(RyExecContext &context, const RyPropertyTarget &target,
                             const void *value)
{
    target.object->SetCurrentCustomPropertySet(context, *static_cast<const RyStringRef *>(value));
}

void A::GetCustomPropertySets(RyExecContext &context, const RyPropertyTarget &target, void *r_value)
{
    RyStringRef names = nullptr;
    target.object->GetCustomPropertySetNames(context, names);
    if (!context.HasError()) *static_cast<RyStringRef *>(r_value) = names;
}

void A::SetCustomPropertySets(RyExecContext &context, const RyPropertyTarget &target,
                              const void *value)
{
    target.object->SetCustomPropertySetNames(context, *static_cast<const RyStringRef *>(value));
}

void A::GetCustomKeys(RyExecContext &context, const RyPropertyTarget &target, void *r_value)
{
    RyStringRef keys = nullptr;
    target.object->GetCustomKeys(context, SetOf(target), keys);
    if (!context.HasError()) *static_cast<RyStringRef *>(r_value) = keys;
}

void A::SetCustomKeys(RyExecContext &context, const RyPropertyTarget &target, const void *value)
{
    target.object->SetCustomKeys(context, SetOf(target), *static_cast<const RyStringRef *>(value));
}

void A::GetCustomProperties(RyExecContext &context, const RyPropertyTarget &target, void *r_value)
{
    target.object->GetCustomProperties(context, SetOf(target), *static_cast<RyValueRef *>(r_value));
}

void A::SetCustomProperties(RyExecContext &context, const RyPropertyTarget &target,
                            const void *value)
{
    target.object->SetCustomProperties(context, SetOf(target),
                                       *static_cast<const RyValueRef *>(value));
}

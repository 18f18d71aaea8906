// The accessors of the properties array and the custom property rows. A plain row works on the
// current set, a keyed one on the set its key names.
#include "foundation/values/error.h"
#include "foundation/values/owned.h"
#include "objects/object/object.h"
#include "objects/properties/property_table.h"
#include "script/property_lists.h"
#include "script/property_slots.h"

namespace
{

using A = RyObjectPropertyAccessors;

// Turns a null key into the empty name, so the four custom-key accessors further down pass the
// object one form of argument for both kinds of row and need no branch of their own.
RyNameRef SetOf(const RyPropertyTarget &target)
{
    return target.key != nullptr ? target.key : kRyEmptyName;
}

} // namespace

void A::GetPropertiesArray(RyExecContext &context, const RyPropertyTarget &target, bool effective,
                           void *r_value)
{
    RyArrayRef array = nullptr;
    // A false return resets the local to null, so whatever the call may have written there is not
    // handed over. The caller's slot is written on both paths and never keeps its earlier content.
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

// The set names go to and from the row as lines of strings.
void A::GetCustomPropertySets(RyExecContext &context, const RyPropertyTarget &target, void *r_value)
{
    // The joined text is needed only while it is being split, so its owner drops it on each way
    // out, the early return included.
    RyOwned<RyString> names;
    target.object->GetCustomPropertySetNames(context, names.out());
    // Leaving here keeps the caller's slot untouched; its count and elements are filled only from
    // text that was read without an error.
    if (context.HasError()) return;
    auto &slot = *static_cast<RyPropertyListSlot<RyStringRef> *>(r_value);
    // The separator has to stay the same as the one SetCustomPropertySets formats with, since both
    // directions share this text form.
    if (!RyPropertyParseStringList(names, '\n', slot.count, slot.elements))
    {
        // The pending error is cleared once it has been turned into the context's status, so the
        // failure travels on through the context alone.
        RyErrorReset();
        context.SetStatus(kRyExecStatusError);
    }
}

void A::SetCustomPropertySets(RyExecContext &context, const RyPropertyTarget &target,
                              const void *value)
{
    const auto &slot = *static_cast<const RyPropertyListSlot<RyStringRef> *>(value);
    RyOwned<RyString> names;
    // The whole list is turned into text before the object is touched, so a failure here leaves
    // its sets as they were.
    if (!RyPropertyFormatStringList(slot.elements, slot.count, '\n', names.out()))
    {
        RyErrorReset();
        context.SetStatus(kRyExecStatusError);
        return;
    }
    target.object->SetCustomPropertySetNames(context, names);
}

void A::GetCustomKeys(RyExecContext &context, const RyPropertyTarget &target, void *r_value)
{
    RyStringRef keys = nullptr;
    target.object->GetCustomKeys(context, SetOf(target), keys);
    // After an error the slot keeps what it held. Otherwise the reference found goes over as it
    // is, with no extra retain here.
    if (!context.HasError()) *static_cast<RyStringRef *>(r_value) = keys;
}

void A::SetCustomKeys(RyExecContext &context, const RyPropertyTarget &target, const void *value)
{
    target.object->SetCustomKeys(context, SetOf(target), *static_cast<const RyStringRef *>(value));
}

void A::GetCustomProperties(RyExecContext &context, const RyPropertyTarget &target, void *r_value)
{
    // The object writes straight into the caller's slot; there is no local in between as in
    // GetCustomKeys.
    target.object->GetCustomProperties(context, SetOf(target), *static_cast<RyValueRef *>(r_value));
}

void A::SetCustomProperties(RyExecContext &context, const RyPropertyTarget &target,
                            const void *value)
{
    target.object->SetCustomProperties(context, SetOf(target),
                                       *static_cast<const RyValueRef *>(value));
}

// The accessors of the identity rows: the id as scripts set it, the layer and number, the
// owner in its name forms, the behaviour reference, the objects using the object as their
// behaviour and the script's status.
#include "foundation/collections/array.h"
#include "foundation/values/error.h"
#include "foundation/values/owned.h"
#include "objects/object/object.h"
#include "objects/properties/property_table.h"
#include "script/behavior_table.h"
#include "script/property_lists.h"
#include "script/property_slots.h"

namespace
{

using A = RyObjectPropertyAccessors;

// Hands over an optional string: none when not made for want of a value, an error when the
// making failed.
void DeliverOptional(RyExecContext &context, bool made, RyStringRef string, void *r_value)
{
    // The slot holds a pointer to the caller's string: setting that pointer to null says "no
    // value", while a string is written through it. The caller must therefore have aimed it at
    // storage beforehand.
    auto slot = static_cast<RyPropertyOptionalSlot<RyStringRef> *>(r_value);
    if (!made)
    {
        // A false result has two meanings that only a pending error tells apart. With one pending
        // the context gets the error status; without one the property simply has no value. The
        // slot is set to none in both cases.
        if (RyErrorIsPending())
        {
            RyErrorReset();
            context.SetStatus(kRyExecStatusError);
        }
        *slot = nullptr;
        return;
    }
    **slot = string;
}

} // namespace

void A::SetId(RyExecContext &context, const RyPropertyTarget &target, const void *value)
{
    // The checks are made by SetIdProperty, which ignores an id of 0, an unchanged id and an
    // object without an owner, with no error raised.
    target.object->SetIdProperty(context, *static_cast<const uint32_t *>(value));
}

void A::GetLayer(RyExecContext &context, const RyPropertyTarget &target, void *r_value)
{
    uint32_t layer = 0;
    // The layer comes from a 16-bit count, so it is at most 65535 and the cast to a signed number
    // cannot turn it negative. An object without an owner gives 0.
    target.object->GetLayer(context, target.part_id, layer);
    *static_cast<int32_t *>(r_value) = int32_t(layer);
}

void A::SetLayer(RyExecContext &context, const RyPropertyTarget &target, const void *value)
{
    int32_t layer = *static_cast<const int32_t *>(value);
    // Negative layers are raised to 0 before the unsigned conversion. Without that, -1 would
    // become 4294967295, which the object's SetLayer cuts to 65535, the opposite end of the range.
    target.object->SetLayer(context, target.part_id, layer < 0 ? 0 : uint32_t(layer));
}

void A::GetNumber(RyExecContext &context, const RyPropertyTarget &target, void *r_value)
{
    // The object sets the number to 0 before it looks for a card, so the slot is defined even when
    // none is found.
    target.object->GetNumber(context, target.part_id, *static_cast<uint32_t *>(r_value));
}

void A::GetOwnerForm(RyExecContext &context, const RyPropertyTarget &target, uint32_t property,
                     void *r_value)
{
    RyObject *owner = target.object->GetOwner();
    RyStringRef text = nullptr;
    // Without an owner nothing is formatted and the property reads as having no value. The part
    // matters for the long name alone; the other forms are asked for with part 0.
    bool made = owner != nullptr &&
                owner->FormatNameProperty(
                    property, property == kRyPropertyLongName ? target.part_id : 0, text);
    DeliverOptional(context, made, text, r_value);
}

void A::GetBehavior(RyExecContext &context, const RyPropertyTarget &target, void *r_value)
{
    RyStringRef text = nullptr;
    // False without a pending error means there is no behaviour. A button with id 1005 in stack
    // "Tools" reads as button id 1005 of stack "Tools"; a key with id 0 names the stack alone.
    bool made = target.object->GetBehaviorText(text);
    DeliverOptional(context, made, text, r_value);
}

void A::SetBehavior(RyExecContext &context, const RyPropertyTarget &target, const void *value)
{
    auto text = static_cast<const RyStringRef *>(value);
    // A null value stands for a property set to nothing. It goes on as empty text, which
    // SetBehaviorProperty takes as the request to remove the behaviour.
    target.object->SetBehaviorProperty(context, text != nullptr ? *text : kRyEmptyString);
}

// The long ids of the objects whose behaviour is this object, indexed from 1; empty when no
// reference resolves to it.
void A::GetBehaviorUses(RyExecContext &context, const RyPropertyTarget &target, void *r_value)
{
    RyOwned<RyArray> uses;
    RyBehaviorRef *key = nullptr;
    bool done = RyArrayCreateMutable(uses.out());
    // Finding no key is not a failure: done stays true and the empty array is delivered.
    if (done && RyBehaviorTableFindByObject(target.object, key) && key != nullptr)
    {
        int32_t index = 0;
        for (RyBehaviorUse *use = key->GetFirstUse(); done && use != nullptr; use = use->GetNext())
        {
            // Skipped before the index moves on, so the result has no holes: of three uses whose
            // second has no object, the others land at 1 and 2.
            if (use->GetObject() == nullptr) continue;
            RyOwned<RyString> id;
            // The index grows only once the id has been formatted, and the increment before use
            // makes the first one 1. A failure clears done, which ends the loop.
            done = use->GetObject()->FormatNameProperty(kRyPropertyLongId, 0, id.out()) &&
                   RyArrayStoreValueAtIndex(uses, ++index, RyValueOf(id.get()));
        }
    }
    // One failed entry discards the whole list: the owner releases the array and the slot stays
    // unwritten, so a caller never sees a partial result.
    if (!done)
    {
        RyErrorReset();
        context.SetStatus(kRyExecStatusError);
        return;
    }
    *static_cast<RyArrayRef *>(r_value) = uses.take();
}

void A::GetScriptStatus(RyExecContext &, const RyPropertyTarget &target, void *r_value)
{
    *static_cast<uint32_t *>(r_value) = target.object->GetScriptStatus();
}

void A::GetAvailableHandlers(RyExecContext &context, const RyPropertyTarget &target, bool effective,
                             void *r_value)
{
    RyOwned<RyString> lines;
    target.object->GetAvailableHandlers(context, effective, lines.out());
    // Checked before the text is split, so lines left by a failed call do not reach the slot.
    if (context.HasError()) return;
    auto &slot = *static_cast<RyPropertyListSlot<RyStringRef> *>(r_value);
    if (!RyPropertyParseStringList(lines, '\n', slot.count, slot.elements))
    {
        RyErrorReset();
        context.SetStatus(kRyExecStatusError);
    }
}

void A::GetAvailableVariables(RyExecContext &context, const RyPropertyTarget &target, void *r_value)
{
    RyStringRef lines = nullptr;
    // Three endings are kept apart: lines found are handed over, a false return with an error
    // leaves the slot alone, and one without an error gives the empty string, retained so that the
    // slot has its own reference. The key goes on unchanged, null included.
    if (target.object->GetAvailableVariables(context, target.key, lines))
        *static_cast<RyStringRef *>(r_value) = lines;
    else if (!context.HasError())
        *static_cast<RyStringRef *>(r_value) = RyValueRetain(kRyEmptyString);
}

// The stack's rows of where it has been and what it stands for: its id, which is the counter of
// the ids it gives out, its own recent cards, and the document its window stands for.
#include "foundation/values/error.h"
#include "foundation/values/owned.h"
#include "objects/engine/predefined_names.h"
#include "objects/system/facade.h"
#include "script/error_numbers.h"
#include "script/exec_context.h"
#include "stack/core/engine_lists.h"
#include "stack/core/property_accessors.h"
#include "stack/core/stack.h"

namespace
{

using Accessors = RyStackPropertyAccessors;

RyStack &StackOf(const RyPropertyTarget &target)
{
    return *static_cast<RyStack *>(target.object);
}

} // namespace

void Accessors::SetId(Context &context, const Target &target, const void *value)
{
    RyStack &stack = StackOf(target);
    uint32_t old_id = stack.GetId(), new_id = *static_cast<const uint32_t *>(value);
    if (new_id == old_id) return;
    // Ids already given out must stay unique.
    if (new_id < old_id)
    {
        context.Throw(kRyExecErrorIdBelowCounter);
        return;
    }
    stack.SetId(new_id);
    if (kRyIdChangedName != nullptr)
        (void)stack.MessageWithTwoIntegers(kRyIdChangedName, int32_t(old_id), int32_t(new_id));
}

void Accessors::RecentCardsOf(Context &context, const Target &target, uint32_t kind, void *r_value)
{
    auto &r_text = *static_cast<RyStringRef *>(r_value);
    if (RyRecentCards == nullptr)
        r_text = RyValueRetain(kRyEmptyString);
    else if (!RyRecentCards->GetList(&StackOf(target), kind, r_text))
    {
        RyErrorReset();
        context.SetStatus(kRyExecStatusError);
    }
}

void Accessors::GetDocumentFileName(Context &, const Target &target, void *r_value)
{
    *static_cast<RyStringRef *>(r_value) = RyValueRetain(StackOf(target).GetDocumentFileName());
}

void Accessors::SetDocumentFileName(Context &context, const Target &target, const void *value)
{
    RyStringRef path = *static_cast<const RyStringRef *>(value);
    if (RyStringIsEmpty(path))
    {
        StackOf(target).SetDocumentFileName(path);
        return;
    }
    RyOwned<RyString> resolved;
    if (!RySystemResolvePath(path, resolved.out()))
    {
        RyErrorReset();
        context.Throw(kRyExecErrorDocumentPathUnresolved);
        return;
    }
    // This platform's windows show no document of their own: the path is only kept.
    StackOf(target).SetDocumentFileName(resolved);
}

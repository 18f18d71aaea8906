// VM handler values: handler values whose context names an instance and a definition. The
// instance's cache holds each value once and the value does not hold the instance, so there
// is no ownership cycle; when the instance dies it marks its values dead, and a dead value
// that someone still holds fails cleanly when invoked.
#include <algorithm>
#include <functional>

#include "foundation/strings/format.h"
#include "foundation/strings/strings.h"
#include "foundation/types/handler.h"
#include "foundation/values/error.h"
#include "foundation/values/memory.h"
#include "vm/interpreter.h"

namespace
{

// Wraps a handler definition of an instance as a handler value, cached on that instance and sorted
// by definition pointer. RyScriptGetHandlerValueOfInstance finds or inserts an entry, and the
// callback table routes later calls and descriptions back through the context.
// RyScriptForgetHandlerValues must run while the instance is being destroyed, because it clears
// the context pointer that Invoke and Describe test before they touch the definition.
struct Context
{
    // Null once the instance is gone.
    RyScriptInstance *instance;
    RyScriptDefinition *definition;
};

// Nothing to free: the context holds plain pointers and retained neither of them.
void Release(void *) {}

bool Invoke(void *context, RyValueRef *arguments, uint32_t count, RyValueRef &r_result)
{
    auto *info = static_cast<Context *>(context);
    // Tested before the definition is read, because a destroyed instance has also given up its
    // hold on the module whose record lists that definition.
    if (info->instance == nullptr)
        return RyErrorThrowGeneric(RySTR("handler's module instance no longer exists"));
    // A foreign handler can have a value, since the lookup below accepts that kind, but invoking
    // the value ends here with an error.
    if (info->definition->kind != kRyScriptDefinitionKindHandler)
        return RyErrorThrowGeneric(
            RySTR("out-of-frame indirect foreign handler calls not yet supported"));
    // The result goes to the caller only on success, so r_result keeps its old content when the
    // call fails.
    RyValueRef result = nullptr;
    if (!RyScriptCallHandlerInternal(info->instance, info->definition, arguments, count, &result))
        return false;
    r_result = result;
    return true;
}

bool Describe(void *context, RyStringRef &r_description)
{
    auto *info = static_cast<Context *>(context);
    if (info->instance == nullptr) return RyStringFormat(r_description, "<dead handler>");
    RyScriptModule *module = info->instance->module;
    return RyStringFormat(r_description, "%@.%@()", module->record.name,
                          RyScriptDefinitionName(module, info->definition));
}

bool Query(void *, int32_t, void *&)
{
    return false;
}

const RyHandlerCallbacks kCallbacks = {sizeof(Context), Release, Invoke, Describe, Query};

bool Before(const RyScriptHandlerValueCacheEntry &entry, RyScriptDefinition *definition)
{
    // std::less gives a total order even for pointers to unrelated objects, which the built-in
    // comparison does not promise and the binary search relies on.
    return std::less<RyScriptDefinition *>()(entry.definition, definition);
}

} // namespace

bool RyScriptGetHandlerValueOfInstance(RyScriptInstanceRef instance, RyScriptDefinition *definition,
                                       RyHandlerRef &r_value)
{
    RyScriptHandlerValueCacheEntry *begin = instance->handler_values;
    RyScriptHandlerValueCacheEntry *end = begin + instance->handler_value_count;
    RyScriptHandlerValueCacheEntry *place = std::lower_bound(begin, end, definition, Before);
    if (place != end && place->definition == definition)
    {
        // The value is handed out without a retain on both paths: the cache owns the reference,
        // and a caller that outlives the instance needs its own.
        r_value = place->value;
        return true;
    }
    // Kept as an index because resizing may move the array and leave place dangling.
    uint32_t index = uint32_t(place - begin);
    if (definition->kind != kRyScriptDefinitionKindHandler &&
        definition->kind != kRyScriptDefinitionKindForeignHandler)
        return RyErrorThrowGeneric(RySTR("only handlers have handler values"));
    Context context = {instance, definition};
    RyHandlerRef value;
    if (!RyHandlerCreate(RyScriptTypeOfDefinition(instance->module, definition), &kCallbacks,
                         &context, value))
        return false;
    void *block = instance->handler_values;
    size_t room = instance->handler_value_count;
    if (!RyMemoryResizeArray(room + 1, sizeof(RyScriptHandlerValueCacheEntry), block, room))
    {
        // The value is not in the cache yet, so this drops the only reference made here; the count
        // is unchanged.
        RyValueRelease(value);
        return false;
    }
    auto *entries = static_cast<RyScriptHandlerValueCacheEntry *>(block);
    // Shifts from the back because the ranges overlap. With two entries and index 1, entry 1 moves
    // to 2 and the new one takes 1, keeping the order.
    std::move_backward(entries + index, entries + instance->handler_value_count,
                       entries + instance->handler_value_count + 1);
    entries[index] = {definition, value};
    instance->handler_values = entries;
    instance->handler_value_count++;
    r_value = value;
    return true;
}

void RyScriptForgetHandlerValues(RyScriptInstance *instance)
{
    for (uint32_t i = 0; i < instance->handler_value_count; i++)
    {
        RyHandlerRef value = instance->handler_values[i].value;
        // Marked dead before the release, which may free the value along with its context.
        static_cast<Context *>(RyHandlerGetContext(value))->instance = nullptr;
        RyValueRelease(value);
    }
    RyMemoryDeleteArray(instance->handler_values);
    instance->handler_values = nullptr;
    instance->handler_value_count = 0;
}

bool RyScriptHandlerIsInternal(RyHandlerRef value)
{
    // The address of the callback table identifies these values, and so tells whether the context
    // may be cast to Context.
    return RyHandlerGetCallbacks(value) == &kCallbacks;
}

// Returns false for handler values of other origin and for dead ones, leaving both outputs
// untouched. The instance is returned without a retain.
bool RyScriptHandlerGetInfo(RyHandlerRef value, RyScriptInstanceRef &r_instance,
                            RyScriptDefinition *&r_definition)
{
    if (!RyScriptHandlerIsInternal(value)) return false;
    auto *context = static_cast<Context *>(RyHandlerGetContext(value));
    if (context->instance == nullptr) return false;
    r_instance = context->instance;
    r_definition = context->definition;
    return true;
}

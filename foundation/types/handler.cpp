// Handler values: creation, invocation with argument arrays and proper lists, and what the
// value core needs to describe and destroy them.
#include "foundation/types/handler_internal.h"

#include <cstring>

#include "foundation/collections/proper_list.h"
#include "foundation/strings/strings.h"
#include "foundation/values/error.h"
#include "foundation/values/memory.h"

namespace
{

RyErrorRef InvokeWithList(RyHandlerRef handler, RyProperListRef &x_arguments, RyValueRef &r_result)
{
    r_result = nullptr;
    uint32_t length = RyProperListGetLength(x_arguments);
    void *block;
    size_t count;
    if (!RyMemoryNewArrayWithCount(length, sizeof(RyValueRef), block, count))
    {
        RyErrorRef error = nullptr;
        (void)RyErrorCatch(error); // null when no error was pending, as the contract allows
        return error;
    }
    auto *arguments = static_cast<RyValueRef *>(block);
    for (uint32_t i = 0; i < length; i++)
        arguments[i] = RyValueRetain(RyProperListFetchElementAtIndex(x_arguments, i));

    RyValueRef result = nullptr;
    RyProperListRef list;
    if (handler->callbacks->invoke(RyHandlerContext(handler), arguments, length, result))
    {
        if (RyProperListCreateWithTakenElements(arguments, length, list))
        {
            if (list == x_arguments)
                RyValueRelease(list);
            else
            {
                RyValueRelease(x_arguments);
                x_arguments = list;
            }
            r_result = result;
            return nullptr;
        }
        RyValueRelease(result);
    }
    RyErrorRef error = nullptr;
    (void)RyErrorCatch(error); // null when no error was pending, as the contract allows
    for (uint32_t i = 0; i < length; i++)
        RyValueRelease(arguments[i]);
    RyMemoryDeleteArray(arguments);
    return error;
}

} // namespace

bool RyHandlerCreate(RyTypeInfoRef type, const RyHandlerCallbacks *callbacks, const void *context,
                     RyHandlerRef &r_handler)
{
    // At least one byte is reserved, and a size that cannot be added to the cell must fail
    // rather than wrap into a cell the copy would overrun.
    size_t context_size = callbacks->context_size;
    if (context_size > SIZE_MAX - sizeof(RyHandler)) return RyErrorThrowOutOfMemory();
    RyValueRef cell;
    if (!RyValueAllocate(kRyValueTypeCodeHandler,
                         sizeof(RyHandler) + (context_size == 0 ? 1 : context_size), cell))
        return false;
    auto *handler = static_cast<RyHandlerRef>(cell);
    if (context_size != 0) std::memcpy(RyHandlerContext(handler), context, context_size);
    handler->type = RyValueRetain(type);
    handler->callbacks = callbacks;
    r_handler = handler;
    return true;
}

void *RyHandlerGetContext(RyHandlerRef handler)
{
    return RyHandlerContext(handler);
}

const RyHandlerCallbacks *RyHandlerGetCallbacks(RyHandlerRef handler)
{
    return handler->callbacks;
}

bool RyHandlerInvoke(RyHandlerRef handler, RyValueRef *arguments, uint32_t count,
                     RyValueRef &r_result)
{
    return handler->callbacks->invoke(RyHandlerContext(handler), arguments, count, r_result);
}

bool RyHandlerExternalInvoke(RyHandlerRef handler, RyValueRef *arguments, uint32_t count,
                             RyValueRef &r_result)
{
    return RyHandlerInvoke(handler, arguments, count, r_result);
}

RyErrorRef RyHandlerTryToInvokeWithList(RyHandlerRef handler, RyProperListRef &x_arguments,
                                        RyValueRef &r_result)
{
    return InvokeWithList(handler, x_arguments, r_result);
}

RyErrorRef RyHandlerTryToExternalInvokeWithList(RyHandlerRef handler, RyProperListRef &x_arguments,
                                                RyValueRef &r_result)
{
    return InvokeWithList(handler, x_arguments, r_result);
}

void RyHandlerDestroy(RyHandlerRef handler)
{
    if (handler->function != nullptr) ffi_closure_free(handler->closure);
    RyValueRelease(handler->type);
}

bool RyHandlerDescribe(RyHandlerRef handler, RyStringRef &r_description)
{
    if (handler->callbacks->describe == nullptr)
        return RyStringCopy(RySTR("<handler>"), r_description);
    return handler->callbacks->describe(RyHandlerContext(handler), r_description);
}

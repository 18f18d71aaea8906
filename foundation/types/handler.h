// Handler values: callable values made by another part of the system from a signature, a
// table of callbacks and a context block, invoked with argument values or called from C
// through a function pointer.
#pragma once

#include "foundation/types/typeinfo.h"

// Supplied by a handler value's creator; the table must outlive every value made with it.
struct RyHandlerCallbacks
{
    size_t context_size;
    // Never run by the foundation: what a context holds is its creator's to release.
    void (*release)(void *context);
    // On failure an error is pending.
    bool (*invoke)(void *context, RyValueRef *arguments, uint32_t count, RyValueRef &r_result);
    // May be null.
    bool (*describe)(void *context, RyStringRef &r_description);
    // Answered by the creator for its own use; never run by the foundation.
    bool (*query)(void *context, int32_t kind, void *&r_pointer);
};

// Calling conventions as compiled modules number them: 1 is the C calling convention and 2
// its variant that differs only in the size of long double. Both mean this platform's one C
// calling convention.
constexpr int32_t kRyHandlerAbiDefault = 1;
constexpr int32_t kRyHandlerAbiLongDouble = 2;

RY_API [[nodiscard]] bool RyHandlerCreate(RyTypeInfoRef type, const RyHandlerCallbacks *callbacks,
                                          const void *context, RyHandlerRef &r_handler);
RY_API void *RyHandlerGetContext(RyHandlerRef handler);
RY_API const RyHandlerCallbacks *RyHandlerGetCallbacks(RyHandlerRef handler);
RY_API [[nodiscard]] bool RyHandlerInvoke(RyHandlerRef handler, RyValueRef *arguments,
                                          uint32_t count, RyValueRef &r_result);
RY_API [[nodiscard]] bool RyHandlerExternalInvoke(RyHandlerRef handler, RyValueRef *arguments,
                                                  uint32_t count, RyValueRef &r_result);
// Null on success, with out and in-out arguments back in the list; else the error that was
// pending, handed to the caller, or null when none was, with the list unchanged.
RY_API RyErrorRef RyHandlerTryToInvokeWithList(RyHandlerRef handler, RyProperListRef &x_arguments,
                                               RyValueRef &r_result);
RY_API RyErrorRef RyHandlerTryToExternalInvokeWithList(RyHandlerRef handler,
                                                       RyProperListRef &x_arguments,
                                                       RyValueRef &r_result);
// The function pointer keeps the handler value alive until the foundation shuts down, since
// C code may call it at any time.
RY_API [[nodiscard]] bool RyHandlerGetFunctionPtr(RyHandlerRef handler, void *&r_function);
RY_API [[nodiscard]] bool RyHandlerGetFunctionPtrWithAbi(RyHandlerRef handler, int32_t abi,
                                                         void *&r_function);

// The layout of handler values and their call interfaces, which hold libffi's records, and the
// handler module's hooks.
#pragma once

#include <ffi.h>

#include "foundation/types/handler.h"
#include "foundation/types/typeinfo_internal.h"

struct RyHandler : RyValue
{
    RyTypeInfoRef type;
    const RyHandlerCallbacks *callbacks;
    // Made at the first request for a C function pointer.
    ffi_closure *closure;
    void *function;
    // The context block follows, a bytewise copy of the creator's.
};

// One prepared call interface of a handler type, kept in the type's list.
struct RyHandlerCallInterface
{
    RyHandlerCallInterface *next;
    int32_t abi;
    ffi_cif cif;
};

// C functions called through a handler's function pointer take at most this many arguments.
constexpr uint32_t kRyHandlerClosureParameterLimit = 16;

// The call interface of a signature for a calling convention, owned by the type.
RY_API [[nodiscard]] bool RyHandlerTypeInfoGetLayoutType(RyTypeInfoRef type, int32_t abi,
                                                         ffi_cif *&r_interface);

inline void *RyHandlerContext(RyHandlerRef handler)
{
    return handler + 1;
}

// Resolves a type of a signature; a type that is not bound raises the unbound-type error.
bool RyHandlerResolveSignatureType(RyTypeInfoRef type, RyResolvedTypeInfo &r_resolved);

// Module lifecycle: releases the handler values that function pointers keep alive.
void RyHandlerFinalize(void);

// Value-core hooks.
void RyHandlerDestroy(RyHandlerRef handler);
bool RyHandlerDescribe(RyHandlerRef handler, RyStringRef &r_description);

// What the modules that create kinds of type information share with the type information core.
#pragma once

#include "foundation/types/typeinfo.h"

// The kind byte of a type information.
inline RyTypeInfoKind RyTypeInfoKindOf(const RyTypeInfo *type)
{
    return RyTypeInfoKind(type->flags & 0xFF);
}

// A zero-filled type information cell of the given kind.
bool RyTypeInfoAllocate(RyTypeInfoKind kind, RyTypeInfoRef &r_type);
// Hands a freshly built type to the uniquing table and answers the unique instance; the cell
// is released when that fails.
bool RyTypeInfoUnique(RyTypeInfoRef type, RyTypeInfoRef &r_type);
// Makes the named type of a name and binds it to a new unnamed type, whose reference it
// consumes in every case.
bool RyTypeInfoBindNamed(RyNameRef name, RyTypeInfoRef unnamed, RyTypeInfoRef &r_type);

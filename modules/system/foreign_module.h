// The foreign module's C string types, through which extension code passes strings to C
// functions: zero-terminated native (Windows-1252) bytes, zero-terminated UTF-16 units and
// zero-terminated UTF-8 bytes. Each holds a pointer to a buffer of its own, made with the C
// allocator; a string holding U+0000 cannot be exported into one and throws
// com.vantrel.foreign.NullInZStringError. The module's initialiser makes the three types and
// the error type, and its finaliser releases them.
#pragma once

#include "foundation/api.h"

RY_API [[nodiscard]] bool RyForeignModuleInitialize(void);
RY_API void RyForeignModuleFinalize(void);

RY_API RyTypeInfoRef RyNativeCStringTypeInfo(void);
RY_API RyTypeInfoRef RyWStringTypeInfo(void);
RY_API RyTypeInfoRef RyUTF8StringTypeInfo(void);
RY_API RyTypeInfoRef RyNullInZStringErrorTypeInfo(void);

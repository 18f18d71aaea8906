// Errors and the single pending-error slot. Failing functions answer false and leave one error
// pending; the throw functions answer false so that callers can return their result.
#pragma once

#include <cstdarg>

#include "foundation/values/value.h"

RY_API RyTypeInfoRef kRyOutOfMemoryErrorTypeInfo;
RY_API RyTypeInfoRef kRyGenericErrorTypeInfo;
RY_API RyTypeInfoRef kRyUnboundTypeErrorTypeInfo;
RY_API RyTypeInfoRef kRyUnimplementedErrorTypeInfo;

RY_API [[nodiscard]] bool RyErrorCreate(RyTypeInfoRef type, RyArrayRef info, RyErrorRef &r_error);
RY_API [[nodiscard]] bool RyErrorCreateWithMessage(RyTypeInfoRef type, RyStringRef message_template,
                                                   RyArrayRef info, RyErrorRef &r_error);
RY_API [[nodiscard]] bool RyErrorCreateS(RyErrorRef &r_error, RyTypeInfoRef type, ...);
RY_API [[nodiscard]] bool RyErrorCreateV(RyErrorRef &r_error, RyTypeInfoRef type, va_list pairs);
RY_API [[nodiscard]] bool RyErrorCreateWithMessageS(RyErrorRef &r_error, RyTypeInfoRef type,
                                                    RyStringRef message_template, ...);
RY_API [[nodiscard]] bool RyErrorCreateWithMessageV(RyErrorRef &r_error, RyTypeInfoRef type,
                                                    RyStringRef message_template, va_list pairs);
RY_API [[nodiscard]] bool RyErrorExpandMessage(RyStringRef message_template, RyArrayRef info,
                                               RyStringRef &r_message);

RY_API RyNameRef RyErrorGetDomain(RyErrorRef error);
RY_API RyArrayRef RyErrorGetInfo(RyErrorRef error);
RY_API RyStringRef RyErrorGetMessage(RyErrorRef error);
RY_API uint32_t RyErrorGetDepth(RyErrorRef error);
RY_API RyValueRef RyErrorGetTargetAtLevel(RyErrorRef error, uint32_t level);
RY_API uint32_t RyErrorGetRowAtLevel(RyErrorRef error, uint32_t level);
RY_API uint32_t RyErrorGetColumnAtLevel(RyErrorRef error, uint32_t level);
RY_API [[nodiscard]] bool RyErrorUnwind(RyErrorRef error, RyValueRef target, uint32_t row,
                                        uint32_t column);

// The throws answer false whatever happens, so that a failing function can return their
// result; they carry no answer to check and may stand alone as statements.
RY_API bool RyErrorThrow(RyErrorRef error);
RY_API bool RyErrorCreateAndThrow(RyTypeInfoRef type, ...);
RY_API bool RyErrorCreateAndThrowWithMessage(RyTypeInfoRef type, RyStringRef message_template, ...);
RY_API bool RyErrorThrowGeneric(RyStringRef reason);
RY_API bool RyErrorThrowGenericWithMessage(RyStringRef message_template, ...);
RY_API bool RyErrorThrowUnimplemented(RyStringRef reason);
RY_API bool RyErrorThrowUnboundType(RyTypeInfoRef named_type);
RY_API bool RyErrorThrowOutOfMemory(void);
RY_API [[nodiscard]] bool RyErrorCatch(RyErrorRef &r_error);
RY_API void RyErrorReset(void);
RY_API [[nodiscard]] bool RyErrorIsPending(void);
RY_API RyErrorRef RyErrorPeek(void);

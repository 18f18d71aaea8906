// The Java module's C handlers: strings, data and class names across the Java bridge, and Java
// object values wrapped around or unwrapped from their references. Each conversion starts the
// bridge first ("could not initialize java" when it cannot start) and throws its own error type
// when the bridge's conversion fails; this platform has no Java virtual machine, so its bridge
// starts but converts nothing, and every conversion throws its error type. The module's
// initialiser makes its six error types and the Java object type; its finaliser releases the
// error types (the object type ends with the foundation).
#pragma once

#include "foundation/api.h"

RY_API [[nodiscard]] bool RyJavaModuleInitialize(void);
RY_API void RyJavaModuleFinalize(void);

RY_API RyTypeInfoRef RyJavaObjectTypeInfo(void);
RY_API [[nodiscard]] bool RyJavaStringFromJString(RyValueRef object, RyStringRef &r_string);
RY_API [[nodiscard]] bool RyJavaStringToJString(RyStringRef string, RyValueRef &r_object);
RY_API [[nodiscard]] bool RyJavaDataFromJByteArray(RyValueRef object, RyDataRef &r_data);
RY_API [[nodiscard]] bool RyJavaDataToJByteArray(RyDataRef data, RyValueRef &r_object);
RY_API [[nodiscard]] bool RyJavaGetClassName(RyValueRef object, RyStringRef &r_name);
RY_API [[nodiscard]] bool RyJavaUnwrapJObject(RyValueRef object, void *&r_pointer);
RY_API [[nodiscard]] bool RyJavaWrapJObject(void *pointer, RyValueRef &r_object);

// The module's error types by name, for those who catch them.
RY_API RyTypeInfoRef RyJavaModuleErrorTypeInfo(const char *name);

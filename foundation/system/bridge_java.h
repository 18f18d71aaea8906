// The Java object bridge. This platform starts no Java virtual machine: the types and error
// types exist so that modules referring to them load, the binding-signature check works in
// full, and the operations that would need the machine answer failure.
#pragma once

#include "foundation/values/custom.h"

typedef RyCustomValueRef RyJavaObjectRef;

// How a binding calls into Java, as the VM derives it from a binding string.
enum RyJavaCallType : int32_t
{
    kRyJavaCallTypeInstance = 0,
    kRyJavaCallTypeStatic = 1,
    kRyJavaCallTypeNonvirtual = 2,
    kRyJavaCallTypeConstructor = 3,
    kRyJavaCallTypeInterface = 4,
    kRyJavaCallTypeGetter = 5,
    kRyJavaCallTypeSetter = 6,
    kRyJavaCallTypeStaticGetter = 7,
    kRyJavaCallTypeStaticSetter = 8,
};

// Null until RyJavaCreateJavaObjectTypeInfo makes it.
RY_API RyTypeInfoRef kRyJavaObjectTypeInfo;

RY_API [[nodiscard]] bool RyJavaVMInitialize(void);
RY_API void RyJavaVMFinalize(void);
RY_API [[nodiscard]] bool RyJavaCreateJavaObjectTypeInfo(void);
RY_API RyTypeInfoRef RyJavaGetObjectTypeInfo(void);

RY_API [[nodiscard]] bool RyJavaObjectCreate(void *object, RyJavaObjectRef &r_value);
RY_API void *RyJavaObjectGetObject(RyJavaObjectRef value);

// Whether a handler signature matches a binding's JNI parameter and return signatures; a
// mismatch leaves the binding-signature error pending.
RY_API [[nodiscard]] bool RyJavaCheckSignature(RyTypeInfoRef signature, RyStringRef parameters,
                                               RyStringRef return_signature,
                                               RyJavaCallType call_type);

// These need the machine. Before RyJavaVMInitialize they fail with the "not supported" error,
// afterwards without an error of their own.
RY_API void *RyJavaGetMethodId(RyNameRef class_name, RyStringRef method_name,
                               RyStringRef parameters, RyStringRef return_signature,
                               RyJavaCallType call_type);
RY_API [[nodiscard]] bool RyJavaCallJNIMethod(RyNameRef class_name, void *method_id,
                                              RyJavaCallType call_type, RyTypeInfoRef signature,
                                              void *r_result, void **arguments,
                                              uint32_t argument_count);
RY_API [[nodiscard]] bool RyJavaGetJObjectClassName(RyJavaObjectRef object, RyStringRef &r_name);
RY_API [[nodiscard]] bool RyJavaConvertJStringToStringRef(RyJavaObjectRef object,
                                                          RyStringRef &r_string);
RY_API [[nodiscard]] bool RyJavaConvertStringRefToJString(RyStringRef string,
                                                          RyJavaObjectRef &r_object);
RY_API [[nodiscard]] bool RyJavaConvertJByteArrayToDataRef(RyJavaObjectRef object,
                                                           RyDataRef &r_data);
RY_API [[nodiscard]] bool RyJavaConvertDataRefToJByteArray(RyDataRef data,
                                                           RyJavaObjectRef &r_object);

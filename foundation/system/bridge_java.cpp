// The Java bridge on a platform without a Java virtual machine: the object type, the error
// types, and the machine's operations, which fail.
#include "foundation/system/bridge_java_internal.h"

#include <cstring>

#include "foundation/strings/format.h"
#include "foundation/types/typeinfo.h"
#include "foundation/values/custom_internal.h"
#include "foundation/values/error.h"
#include "foundation/values/hash.h"
#include "foundation/values/name.h"
#include "foundation/values/owned.h"

// Keeps the Java object type and the error types between start-up and shut-down, and gives the
// machine's operations one common way to fail. RyJavaInitialize fills s_error_types, which
// RyJavaThrow reads, so it has to run before RyJavaThrow is used. An object value is a custom
// value whose payload is a single pointer, and it can be made only while kRyJavaObjectTypeInfo is
// set, a separate step from start-up. RyJavaVMInitialize sets s_initialised, which decides whether
// a failing operation also leaves an error pending.
RyTypeInfoRef kRyJavaObjectTypeInfo = nullptr;

namespace
{

bool s_initialised = false;

struct ErrorType
{
    const char *name;
    const char *message;
};

// Indexed by RyJavaError.
const ErrorType kErrorTypes[] = {
    {"vantrel.java.NativeMethodIdError", "JNI exception thrown when getting native method id"},
    {"vantrel.java.NativeMethodCallError", "JNI exception thrown when calling native method"},
    {"vantrel.java.BindingStringSignatureError",
     "Java binding string does not match foreign handler signature or signature not supported"},
    {"vantrel.java.CouldNotInitialiseJREError", "Could not initialise Java Runtime Environment"},
    {"vantrel.java.JRENotSupported",
     "Java Runtime Environment no supported with current configuration"},
    {"vantrel.java.InterfaceCallbackSignatureError",
     "Handler for interface callback does not match callback signature"},
};

constexpr size_t kErrorTypeCount = sizeof kErrorTypes / sizeof kErrorTypes[0];

// Runs parallel to kErrorTypes: kRyJavaErrorJRENotSupported has the value 4 and so picks the fifth
// row. A new error needs its enumerator and its row at the same position.
RyTypeInfoRef s_error_types[kErrorTypeCount] = {};

bool CreateName(const char *text, RyNameRef &r_name)
{
    return RyNameCreateWithNativeChars(text, uint32_t(std::strlen(text)), r_name);
}

// The chain stops at the first step that fails, so the type is made only once both name and
// message exist.
bool CreateErrorType(RyNameRef domain, const ErrorType &row, RyTypeInfoRef &r_type)
{
    RyOwned<RyName> name;
    RyOwned<RyString> message;
    return CreateName(row.name, name.out()) &&
           RyStringCreateWithCString(row.message, message.out()) &&
           RyNamedErrorTypeInfoCreate(name, domain, message, r_type);
}

// A platform start that starts nothing: there is no machine to start here.
bool StartPlatformVM()
{
    return true;
}

// The operations that need a running machine: unsupported until the bridge is initialised,
// then failing without an error of their own.
bool FailWithoutVM()
{
    if (!s_initialised) return RyJavaThrow(kRyJavaErrorJRENotSupported);
    return false;
}

void *HeldObject(RyValueRef value)
{
    return *static_cast<void **>(RyCustomValueGetPayload(static_cast<RyJavaObjectRef>(value)));
}

// A copy is the same value, not a new one: with release set the caller's reference passes to
// r_copy, otherwise a retain supplies one.
bool CopyObject(RyValueRef value, bool release, RyValueRef &r_copy)
{
    r_copy = release ? value : RyValueRetain(value);
    return true;
}

bool ObjectIsEqual(RyValueRef left, RyValueRef right)
{
    return left == right || HeldObject(left) == HeldObject(right);
}

// Hashes the bytes of the pointer itself, not what it points to, so values that ObjectIsEqual
// finds equal by their pointers hash alike.
uint32_t HashObject(RyValueRef value)
{
    void *object = HeldObject(value);
    return RyHashBytes(&object, sizeof object);
}

bool DescribeObject(RyValueRef, RyStringRef &r_description)
{
    return s_initialised && RyStringFormat(r_description, "<java: %s>", "not supported");
}

const RyValueCustomCallbacks kObjectCallbacks = {
    0, nullptr, CopyObject, ObjectIsEqual, HashObject, DescribeObject, nullptr, nullptr,
};

} // namespace

bool RyJavaThrow(RyJavaError error)
{
    return RyErrorCreateAndThrow(s_error_types[error], nullptr);
}

// Stops at the first type that cannot be made; those made before it stay in s_error_types, where
// RyJavaFinalize finds them.
bool RyJavaInitialize(void)
{
    RyOwned<RyName> domain;
    if (!CreateName("java", domain.out())) return false;
    for (size_t i = 0; i < kErrorTypeCount; i++)
        if (!CreateErrorType(domain, kErrorTypes[i], s_error_types[i])) return false;
    return true;
}

void RyJavaFinalize(void)
{
    for (RyTypeInfoRef &type : s_error_types)
    {
        RyValueRelease(type);
        type = nullptr;
    }
    // The object type is made on the VM's demand, but it ends with the foundation.
    RyValueRelease(kRyJavaObjectTypeInfo);
    // Null again is the state that RyJavaObjectCreate tests for before it uses the type.
    kRyJavaObjectTypeInfo = nullptr;
}

bool RyJavaVMInitialize(void)
{
    if (s_initialised) return true;
    s_initialised = StartPlatformVM();
    if (!s_initialised) return RyJavaThrow(kRyJavaErrorCouldNotInitialiseJRE);
    return true;
}

// With no machine started there is none to stop; s_initialised stays set, so later operations
// still fail without an error.
void RyJavaVMFinalize(void) {}

bool RyJavaCreateJavaObjectTypeInfo(void)
{
    RyOwned<RyName> name;
    RyTypeInfoRef type;
    if (!CreateName("com.vantrel.java.JavaObject", name.out()) ||
        !RyNamedCustomTypeInfoCreate(name, kRyNullTypeInfo, &kObjectCallbacks, type))
        return false;
    // Published only after creation succeeded, so a failure leaves the global as it was.
    kRyJavaObjectTypeInfo = type;
    return true;
}

RyTypeInfoRef RyJavaGetObjectTypeInfo(void)
{
    return kRyJavaObjectTypeInfo;
}

bool RyJavaObjectCreate(void *object, RyJavaObjectRef &r_value)
{
    // A value needs its type: before the VM's Java module has made it there is none to give.
    if (kRyJavaObjectTypeInfo == nullptr)
        return RyErrorThrowGeneric(RySTR("Java object type has not been created"));
    RyJavaObjectRef value;
    // The payload is sized for the pointer alone, which is what HeldObject reads back.
    if (!RyValueCreateCustom(kRyJavaObjectTypeInfo, sizeof object, value)) return false;
    *static_cast<void **>(RyCustomValueGetPayload(value)) = object;
    r_value = value;
    return true;
}

void *RyJavaObjectGetObject(RyJavaObjectRef value)
{
    return HeldObject(value);
}

// The null result is the failure answer; FailWithoutVM is called only for the error it may leave
// pending.
void *RyJavaGetMethodId(RyNameRef, RyStringRef, RyStringRef, RyStringRef, RyJavaCallType)
{
    FailWithoutVM();
    return nullptr;
}

// Like the conversions below, leaves its outputs unwritten, so a caller must not read them after
// false.
bool RyJavaCallJNIMethod(RyNameRef, void *, RyJavaCallType, RyTypeInfoRef, void *, void **,
                         uint32_t)
{
    return FailWithoutVM();
}

bool RyJavaGetJObjectClassName(RyJavaObjectRef, RyStringRef &)
{
    return FailWithoutVM();
}

bool RyJavaConvertJStringToStringRef(RyJavaObjectRef, RyStringRef &)
{
    return FailWithoutVM();
}

bool RyJavaConvertStringRefToJString(RyStringRef, RyJavaObjectRef &)
{
    return FailWithoutVM();
}

bool RyJavaConvertJByteArrayToDataRef(RyJavaObjectRef, RyDataRef &)
{
    return FailWithoutVM();
}

bool RyJavaConvertDataRefToJByteArray(RyDataRef, RyJavaObjectRef &)
{
    return FailWithoutVM();
}

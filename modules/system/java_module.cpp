// The Java module over the foundation's Java bridge. Each conversion starts the bridge first and
// then asks it; the bridge's own failures are not the module's errors, so they are replaced by
// the module's: "could not initialize java" when the bridge cannot start, else the conversion's
// own error type.
#include "modules/system/java_module.h"

#include <cstring>

#include "foundation/strings/strings.h"
#include "foundation/system/bridge_java.h"
#include "foundation/types/typeinfo.h"
#include "foundation/values/error.h"
#include "foundation/values/name.h"
#include "foundation/values/owned.h"

namespace
{

struct ErrorType
{
    const char *name;
    const char *message;
    RyTypeInfoRef type;
};

ErrorType s_errors[] = {
    {"com.vantrel.java.ConvertFromStringError", "Could not convert String to Java string", nullptr},
    {"com.vantrel.java.ConvertToStringError", "Could not convert Java string to String", nullptr},
    {"com.vantrel.java.ConvertFromDataError", "Could not convert Data to Java byte array", nullptr},
    {"com.vantrel.java.ConvertToDataError", "Could not convert Java byte array to Data", nullptr},
    {"com.vantrel.java.FetchJavaClassNameError", "Could not get Java object class name", nullptr},
    {"com.vantrel.java.CreateJObjectError", "Could not create JObject from Pointer", nullptr},
};

enum Which
{
    kConvertFromString,
    kConvertToString,
    kConvertFromData,
    kConvertToData,
    kFetchClassName,
    kCreateObject,
};

bool Throw(Which which)
{
    return RyErrorCreateAndThrow(s_errors[which].type, nullptr);
}

// Starts the bridge; its own error gives way to the module's.
bool Started()
{
    if (RyJavaVMInitialize()) return true;
    RyErrorReset();
    return RyErrorThrowGeneric(RySTR("could not initialize java"));
}

// A conversion that answers false without an error of its own throws the module's.
bool Converted(bool converted, Which which)
{
    if (converted) return true;
    return RyErrorIsPending() ? false : Throw(which);
}

RyJavaObjectRef ObjectOf(RyValueRef value)
{
    return reinterpret_cast<RyJavaObjectRef>(value);
}

} // namespace

bool RyJavaModuleInitialize(void)
{
    RyOwned<RyName> domain;
    if (!RyNameCreate(RySTR("java"), domain.out())) return false;
    for (ErrorType &error : s_errors)
    {
        RyOwned<RyName> name;
        if (!RyNameCreate(RySTR(error.name), name.out()) ||
            !RyNamedErrorTypeInfoCreate(name, domain, RySTR(error.message), error.type))
        {
            RyJavaModuleFinalize();
            return false;
        }
    }
    if (RyJavaGetObjectTypeInfo() == nullptr && !RyJavaCreateJavaObjectTypeInfo())
    {
        RyJavaModuleFinalize();
        return false;
    }
    return true;
}

void RyJavaModuleFinalize(void)
{
    for (ErrorType &error : s_errors)
    {
        RyValueRelease(error.type);
        error.type = nullptr;
    }
}

RyTypeInfoRef RyJavaModuleErrorTypeInfo(const char *name)
{
    for (const ErrorType &error : s_errors)
        if (std::strcmp(error.name, name) == 0) return error.type;
    return nullptr;
}

RyTypeInfoRef RyJavaObjectTypeInfo(void)
{
    return RyJavaGetObjectTypeInfo();
}

bool RyJavaStringFromJString(RyValueRef object, RyStringRef &r_string)
{
    return Started() &&
           Converted(RyJavaConvertJStringToStringRef(ObjectOf(object), r_string), kConvertToString);
}

bool RyJavaStringToJString(RyStringRef string, RyValueRef &r_object)
{
    RyJavaObjectRef object = nullptr;
    if (!Started() ||
        !Converted(RyJavaConvertStringRefToJString(string, object), kConvertFromString))
        return false;
    r_object = RyValueOf(object);
    return true;
}

bool RyJavaDataFromJByteArray(RyValueRef object, RyDataRef &r_data)
{
    return Started() &&
           Converted(RyJavaConvertJByteArrayToDataRef(ObjectOf(object), r_data), kConvertToData);
}

bool RyJavaDataToJByteArray(RyDataRef data, RyValueRef &r_object)
{
    RyJavaObjectRef object = nullptr;
    if (!Started() || !Converted(RyJavaConvertDataRefToJByteArray(data, object), kConvertFromData))
        return false;
    r_object = RyValueOf(object);
    return true;
}

bool RyJavaGetClassName(RyValueRef object, RyStringRef &r_name)
{
    return Started() &&
           Converted(RyJavaGetJObjectClassName(ObjectOf(object), r_name), kFetchClassName);
}

bool RyJavaUnwrapJObject(RyValueRef object, void *&r_pointer)
{
    r_pointer = RyJavaObjectGetObject(ObjectOf(object));
    return true;
}

bool RyJavaWrapJObject(void *pointer, RyValueRef &r_object)
{
    RyJavaObjectRef object = nullptr;
    if (!RyJavaObjectCreate(pointer, object))
    {
        RyErrorReset();
        return Throw(kCreateObject);
    }
    r_object = RyValueOf(object);
    return true;
}

// The check of a Java binding's JNI signature against the handler signature it is bound to.
#include "foundation/strings/strings.h"
#include "foundation/system/bridge_java_internal.h"
#include "foundation/types/foreign.h"
#include "foundation/types/typeinfo.h"

namespace
{

// The JNI codes a signature is written in, and the types they stand for.
enum JavaCode
{
    kNoCode = 0,
    kVoid = 1,
    kBoolean = 2,
    kByte = 3,
    kChar = 4,
    kShort = 5,
    kInt = 6,
    kLong = 7,
    kFloat = 8,
    kDouble = 9,
    kArray = 10,
    kObject = 11,
};

JavaCode CodeOfChar(char16_t unit)
{
    switch (unit)
    {
    case u'V':
        return kVoid;
    case u'Z':
        return kBoolean;
    case u'B':
        return kByte;
    case u'C':
        return kChar;
    case u'S':
        return kShort;
    case u'I':
        return kInt;
    case u'J':
        return kLong;
    case u'F':
        return kFloat;
    case u'D':
        return kDouble;
    case u'[':
        return kArray;
    case u'L':
        return kObject;
    default:
        return kNoCode;
    }
}

JavaCode CodeOfType(RyTypeInfoRef type)
{
    const struct
    {
        RyTypeInfoRef type;
        JavaCode code;
    } kTypeCodes[] = {
        {kRySInt8TypeInfo, kByte},    {kRySInt16TypeInfo, kShort}, {kRySInt32TypeInfo, kInt},
        {kRySInt64TypeInfo, kLong},   {kRyBoolTypeInfo, kBoolean}, {kRyFloatTypeInfo, kFloat},
        {kRyDoubleTypeInfo, kDouble}, {kRyNullTypeInfo, kVoid},
    };
    for (const auto &row : kTypeCodes)
        if (type == row.type) return row.code;
    if (kRyJavaObjectTypeInfo != nullptr && RyTypeInfoConforms(type, kRyJavaObjectTypeInfo))
        return kObject;
    return kNoCode;
}

// A parameter of the given type may take an argument of the given code; arrays are objects.
bool Matches(JavaCode code, RyTypeInfoRef type)
{
    JavaCode type_code = CodeOfType(type);
    return type_code != kNoCode && (code == type_code || (code == kArray && type_code == kObject));
}

// Reads the code that starts at x_offset and steps past it: any number of array dimensions,
// then one character, or an object code up to and including its ";".
bool NextCode(RyStringRef text, uint32_t end, uint32_t &x_offset, JavaCode &r_code)
{
    uint32_t offset = x_offset;
    if (offset >= end) return false;
    r_code = CodeOfChar(RyStringGetCharAtIndex(text, offset));
    while (offset < end && RyStringGetCharAtIndex(text, offset) == u'[')
        offset++;
    if (offset >= end) return false;
    JavaCode element = CodeOfChar(RyStringGetCharAtIndex(text, offset));
    if (element == kNoCode) return false;
    offset++;
    if (element == kObject)
    {
        while (offset < end && RyStringGetCharAtIndex(text, offset) != u';')
            offset++;
        if (offset >= end) return false;
        offset++;
    }
    x_offset = offset;
    return true;
}

// The receiver of instance calls and field accesses has no code in the signature.
bool SkipsReceiver(RyJavaCallType call_type)
{
    return call_type == kRyJavaCallTypeInstance || call_type == kRyJavaCallTypeNonvirtual ||
           call_type == kRyJavaCallTypeGetter || call_type == kRyJavaCallTypeSetter;
}

bool ParametersMatch(RyTypeInfoRef signature, RyStringRef parameters, RyJavaCallType call_type)
{
    // The codes lie between the signature's parentheses.
    uint32_t length = RyStringGetLength(parameters);
    uint32_t offset = 1;
    uint32_t end = length < 2 ? 0 : length - 1;
    uint32_t count = RyHandlerTypeInfoGetParameterCount(signature);
    for (uint32_t i = SkipsReceiver(call_type) ? 1 : 0; i < count; i++)
    {
        JavaCode code;
        if (!NextCode(parameters, end, offset, code) ||
            !Matches(code, RyHandlerTypeInfoGetParameterType(signature, i)))
            return false;
    }
    return true;
}

bool ReturnMatches(RyTypeInfoRef signature, RyStringRef return_signature, RyJavaCallType call_type)
{
    RyTypeInfoRef type = RyHandlerTypeInfoGetReturnType(signature);
    switch (call_type)
    {
    case kRyJavaCallTypeInstance:
    case kRyJavaCallTypeStatic:
    case kRyJavaCallTypeNonvirtual:
    case kRyJavaCallTypeGetter:
    case kRyJavaCallTypeStaticGetter:
        return RyStringGetLength(return_signature) != 0 &&
               Matches(CodeOfChar(RyStringGetCharAtIndex(return_signature, 0)), type);
    case kRyJavaCallTypeConstructor:
        return CodeOfType(type) == kObject;
    case kRyJavaCallTypeSetter:
    case kRyJavaCallTypeStaticSetter:
        return CodeOfType(type) == kVoid;
    default:
        return false;
    }
}

bool SignatureMatches(RyTypeInfoRef signature, RyStringRef parameters, RyStringRef return_signature,
                      RyJavaCallType call_type)
{
    if (RyHandlerTypeInfoIsVariadic(signature)) return false;
    if (call_type == kRyJavaCallTypeInterface) return true;
    return ParametersMatch(signature, parameters, call_type) &&
           ReturnMatches(signature, return_signature, call_type);
}

} // namespace

bool RyJavaCheckSignature(RyTypeInfoRef signature, RyStringRef parameters,
                          RyStringRef return_signature, RyJavaCallType call_type)
{
    if (SignatureMatches(signature, parameters, return_signature, call_type)) return true;
    return RyJavaThrow(kRyJavaErrorBindingStringSignature);
}

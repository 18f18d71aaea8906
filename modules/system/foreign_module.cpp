// The foreign module's string types. The three differ only in their unit (a byte or a UTF-16
// unit) and in the foundation's conversions to and from strings; everything else a foreign
// type does is written once, over the unit.
#include "modules/system/foreign_module.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "foundation/strings/string_compare.h"
#include "foundation/strings/string_encoding.h"
#include "foundation/strings/strings.h"
#include "foundation/types/foreign.h"
#include "foundation/types/typeinfo.h"
#include "foundation/values/error.h"
#include "foundation/values/hash.h"
#include "foundation/values/name.h"
#include "foundation/values/owned.h"

namespace
{

RyTypeInfoRef s_native_type = nullptr;
RyTypeInfoRef s_wide_type = nullptr;
RyTypeInfoRef s_utf8_type = nullptr;
RyTypeInfoRef s_null_error = nullptr;

template <typename Unit> Unit *&Buffer(void *contents)
{
    return *static_cast<Unit **>(contents);
}

template <typename Unit> const Unit *Buffer(const void *contents)
{
    return *static_cast<Unit *const *>(contents);
}

template <typename Unit> size_t UnitCount(const Unit *buffer)
{
    size_t count = 0;
    while (buffer[count] != 0)
        count++;
    return count;
}

bool Initialize(void *contents)
{
    *static_cast<void **>(contents) = nullptr;
    return true;
}

void Finalize(void *contents)
{
    std::free(*static_cast<void **>(contents));
}

bool Defined(const void *contents)
{
    return *static_cast<void *const *>(contents) != nullptr;
}

bool Move(const RyForeignTypeDescriptor *, void *source, void *target)
{
    *static_cast<void **>(target) = *static_cast<void **>(source);
    return true;
}

template <typename Unit>
bool Copy(const RyForeignTypeDescriptor *, const void *source, void *target)
{
    const Unit *buffer = Buffer<Unit>(source);
    if (buffer == nullptr)
    {
        Buffer<Unit>(target) = nullptr;
        return true;
    }
    size_t bytes = (UnitCount(buffer) + 1) * sizeof(Unit);
    void *copy = std::malloc(bytes);
    if (copy == nullptr) return RyErrorThrowOutOfMemory();
    std::memcpy(copy, buffer, bytes);
    Buffer<Unit>(target) = static_cast<Unit *>(copy);
    return true;
}

// Two buffers compare by their text; a null one equals only the very same value.
template <typename Unit>
bool Equal(const RyForeignTypeDescriptor *, const void *left, const void *right, bool &r_equal)
{
    const Unit *a = Buffer<Unit>(left), *b = Buffer<Unit>(right);
    if (a == nullptr || b == nullptr)
    {
        r_equal = left == right;
        return true;
    }
    size_t count = UnitCount(a);
    r_equal = count == UnitCount(b) && std::memcmp(a, b, count * sizeof(Unit)) == 0;
    return true;
}

template <typename Unit>
bool Hash(const RyForeignTypeDescriptor *, const void *contents, uint32_t &r_hash)
{
    const Unit *buffer = Buffer<Unit>(contents);
    r_hash = buffer == nullptr ? 0 : RyHashBytes(buffer, UnitCount(buffer) * sizeof(Unit));
    return true;
}

bool ImportNative(char *buffer, bool release, RyStringRef &r_string)
{
    return release ? RyStringCreateWithCStringAndRelease(buffer, r_string)
                   : RyStringCreateWithCString(buffer, r_string);
}

bool ImportWide(char16_t *buffer, bool release, RyStringRef &r_string)
{
    return release ? RyStringCreateWithWStringAndRelease(buffer, r_string)
                   : RyStringCreateWithWString(buffer, r_string);
}

bool ImportUTF8(char *buffer, bool release, RyStringRef &r_string)
{
    uint32_t count = uint32_t(UnitCount(buffer));
    return release ? RyStringCreateWithBytesAndRelease(buffer, count, kRyStringEncodingUTF8, false,
                                                       r_string)
                   : RyStringCreateWithBytes(buffer, count, kRyStringEncodingUTF8, false, r_string);
}

template <typename Unit, bool (*Make)(Unit *, bool, RyStringRef &)>
bool Import(const RyForeignTypeDescriptor *, void *contents, bool release, RyValueRef &r_value)
{
    Unit *buffer = Buffer<Unit>(contents);
    if (buffer == nullptr)
    {
        r_value = RyValueRetain(kRyNull);
        return true;
    }
    RyStringRef string;
    if (!Make(buffer, release, string)) return false;
    if (release) Buffer<Unit>(contents) = nullptr;
    r_value = RyValueOf(string);
    return true;
}

template <typename Unit, bool (*Convert)(RyStringRef, Unit *&)>
bool Export(const RyForeignTypeDescriptor *, RyValueRef value, bool release, void *contents)
{
    if (value == nullptr || RyValueGetTypeCode(value) != kRyValueTypeCodeString)
        return RyErrorThrowGeneric(RySTR("not a string"));
    RyStringRef string = RyValueAs<RyString>(value);
    uint32_t index;
    if (RyStringFirstIndexOfChar(string, 0, 0, kRyStringOptionExact, index))
        return RyErrorCreateAndThrow(s_null_error, nullptr);
    Unit *buffer = nullptr;
    if (!Convert(string, buffer)) return false;
    // The empty string is a buffer holding only the terminator, never a null pointer.
    if (buffer == nullptr)
    {
        buffer = static_cast<Unit *>(std::calloc(1, sizeof(Unit)));
        if (buffer == nullptr) return RyErrorThrowOutOfMemory();
    }
    Buffer<Unit>(contents) = buffer;
    if (release) RyValueRelease(value);
    return true;
}

template <typename Unit, bool (*Make)(Unit *, bool, RyStringRef &),
          bool (*Convert)(RyStringRef, Unit *&)>
bool CreateType(const char *name, RyTypeInfoRef &r_type)
{
    static const uint8_t kLayout = kRyForeignLayoutPointer;
    RyForeignTypeDescriptor descriptor{};
    descriptor.size = sizeof(Unit *);
    descriptor.base = kRyNullTypeInfo;
    descriptor.bridge = kRyStringTypeInfo;
    descriptor.layout = &kLayout;
    descriptor.layout_size = 1;
    descriptor.initialize = Initialize;
    descriptor.finalize = Finalize;
    descriptor.defined = Defined;
    descriptor.move = Move;
    descriptor.copy = Copy<Unit>;
    descriptor.equal = Equal<Unit>;
    descriptor.hash = Hash<Unit>;
    descriptor.import_value = Import<Unit, Make>;
    descriptor.export_value = Export<Unit, Convert>;
    descriptor.promoted_type = kRyNullTypeInfo;
    RyOwned<RyName> type_name;
    return RyNameCreate(RySTR(name), type_name.out()) &&
           RyNamedForeignTypeInfoCreate(type_name, &descriptor, r_type);
}

} // namespace

bool RyForeignModuleInitialize(void)
{
    RyOwned<RyName> error_name, domain;
    if (!RyNameCreate(RySTR("com.vantrel.foreign.NullInZStringError"), error_name.out()) ||
        !RyNameCreate(RySTR("foreign"), domain.out()) ||
        !RyNamedErrorTypeInfoCreate(error_name, domain,
                                    RySTR("cannot export char U+0000 in nul-terminated string "
                                          "buffer"),
                                    s_null_error) ||
        !CreateType<char, ImportNative, RyStringConvertToCString>(
            "com.vantrel.foreign.NativeCString", s_native_type) ||
        !CreateType<char16_t, ImportWide, RyStringConvertToWString>("com.vantrel.foreign.WString",
                                                                    s_wide_type) ||
        !CreateType<char, ImportUTF8, RyStringConvertToUTF8String>("com.vantrel.foreign.UTF8String",
                                                                   s_utf8_type))
    {
        RyForeignModuleFinalize();
        return false;
    }
    return true;
}

void RyForeignModuleFinalize(void)
{
    for (RyTypeInfoRef *type : {&s_native_type, &s_wide_type, &s_utf8_type, &s_null_error})
    {
        RyValueRelease(*type);
        *type = nullptr;
    }
}

RyTypeInfoRef RyNativeCStringTypeInfo(void)
{
    return s_native_type;
}

RyTypeInfoRef RyWStringTypeInfo(void)
{
    return s_wide_type;
}

RyTypeInfoRef RyUTF8StringTypeInfo(void)
{
    return s_utf8_type;
}

RyTypeInfoRef RyNullInZStringErrorTypeInfo(void)
{
    return s_null_error;
}

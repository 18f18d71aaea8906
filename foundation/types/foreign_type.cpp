// Foreign type information: a copy of a foreign type descriptor and the libffi type that
// describes the C data's layout to calls and closures.
#include <ffi.h>

#include <cstring>

#include "foundation/strings/strings.h"
#include "foundation/types/typeinfo_internal.h"
#include "foundation/values/error.h"
#include "foundation/values/memory.h"
#include "foundation/values/owned.h"

namespace
{

ffi_type *LayoutCodeType(uint8_t code)
{
    switch (code)
    {
    case kRyForeignLayoutVoid:
        return &ffi_type_void;
    case kRyForeignLayoutBool:
    case kRyForeignLayoutUInt8:
        return &ffi_type_uint8;
    case kRyForeignLayoutSInt8:
        return &ffi_type_sint8;
    case kRyForeignLayoutUInt16:
        return &ffi_type_uint16;
    case kRyForeignLayoutSInt16:
        return &ffi_type_sint16;
    case kRyForeignLayoutUInt32:
        return &ffi_type_uint32;
    case kRyForeignLayoutSInt32:
        return &ffi_type_sint32;
    case kRyForeignLayoutUInt64:
        return &ffi_type_uint64;
    case kRyForeignLayoutSInt64:
        return &ffi_type_sint64;
    case kRyForeignLayoutFloat:
        return &ffi_type_float;
    case kRyForeignLayoutDouble:
        return &ffi_type_double;
    case kRyForeignLayoutPointer:
        return &ffi_type_pointer;
    default:
        return nullptr;
    }
}

// One code stands for its own libffi type; any other count makes a structure whose size and
// alignment libffi computes when a call interface first uses it.
bool BuildLayoutType(const uint8_t *codes, size_t count, ffi_type *&r_type)
{
    for (size_t i = 0; i < count; i++)
        if (LayoutCodeType(codes[i]) == nullptr)
            return RyErrorThrowGeneric(RySTR("unknown foreign layout code"));
    if (count == 1)
    {
        r_type = LayoutCodeType(codes[0]);
        return true;
    }
    ffi_type *structure;
    if (!RyMemoryNew(structure)) return false;
    if (!RyMemoryNewArray(count + 1, structure->elements))
    {
        RyMemoryDelete(structure);
        return false;
    }
    structure->size = 0;
    structure->alignment = 0;
    structure->type = FFI_TYPE_STRUCT;
    for (size_t i = 0; i < count; i++)
        structure->elements[i] = LayoutCodeType(codes[i]);
    r_type = structure;
    return true;
}

const RyTypeInfo *Foreign(RyTypeInfoRef type)
{
    return RyTypeInfoFollowNamed(type);
}

} // namespace

bool RyForeignTypeInfoCreate(const RyForeignTypeDescriptor *descriptor, RyTypeInfoRef &r_type)
{
    RyOwned<RyTypeInfo> type;
    if (!RyTypeInfoAllocate(kRyTypeInfoKindForeign, type.out())) return false;
    void *layout;
    size_t layout_size;
    if (!RyMemoryNewArrayWithCount(descriptor->layout_size, 1, layout, layout_size)) return false;
    if (layout_size != 0) std::memcpy(layout, descriptor->layout, layout_size);
    RyForeignTypeDescriptor &copy = type->foreign.descriptor;
    copy = *descriptor;
    copy.layout = static_cast<uint8_t *>(layout);
    copy.base = RyValueRetain(descriptor->base);
    copy.bridge = RyValueRetain(descriptor->bridge);
    copy.promoted_type = RyValueRetain(descriptor->promoted_type);
    if (!BuildLayoutType(copy.layout, layout_size, type->foreign.layout_type)) return false;
    return RyTypeInfoUnique(type.take(), r_type);
}

bool RyNamedForeignTypeInfoCreate(RyNameRef name, const RyForeignTypeDescriptor *descriptor,
                                  RyTypeInfoRef &r_type)
{
    RyTypeInfoRef unnamed;
    return RyForeignTypeInfoCreate(descriptor, unnamed) &&
           RyTypeInfoBindNamed(name, unnamed, r_type);
}

const RyForeignTypeDescriptor *RyForeignTypeInfoGetDescriptor(RyTypeInfoRef type)
{
    return &Foreign(type)->foreign.descriptor;
}

ffi_type *RyForeignTypeInfoGetLayoutType(RyTypeInfoRef type)
{
    return Foreign(type)->foreign.layout_type;
}

void RyForeignTypeInfoDestroy(RyTypeInfoRef type)
{
    RyForeignTypeDescriptor &descriptor = type->foreign.descriptor;
    ffi_type *layout_type = type->foreign.layout_type;
    // A single code's type is one of libffi's own; only a structure belongs to the type.
    if (layout_type != nullptr && descriptor.layout_size != 1)
    {
        RyMemoryDeleteArray(layout_type->elements);
        RyMemoryDelete(layout_type);
    }
    RyMemoryDeleteArray(const_cast<uint8_t *>(descriptor.layout));
    RyValueRelease(descriptor.base);
    RyValueRelease(descriptor.bridge);
    RyValueRelease(descriptor.promoted_type);
}

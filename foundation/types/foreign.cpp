// Foreign values: a foreign type and C data kept inline, made, compared, hashed, described and
// destroyed through the type's descriptor.
#include "foundation/types/foreign_internal.h"

#include <cstring>

#include "foundation/strings/format.h"
#include "foundation/types/typeinfo.h"
#include "foundation/values/error.h"
#include "foundation/values/memory.h"
#include "foundation/values/owned.h"

namespace
{

// Builds, converts and tears down values that carry a block of C data right behind their header.
// The three creating functions differ only in how the contents are filled, so they all go through
// CreateValue with one of these modes. Whatever depends on the C type, such as copying, hashing or
// comparing, is left to callbacks in the descriptor held by the value's type. RyForeignWriteValue
// fills raw memory instead, converting through a bridge value where the types differ.
enum class Fill
{
    Copy,
    Move,
    Export,
};

// Copy and Move read source, Export reads bridged; callers pass null for the other one. r_value is
// written only on success.
bool CreateValue(RyTypeInfoRef type, Fill fill, const void *source, RyValueRef bridged,
                 RyForeignValueRef &r_value)
{
    const RyForeignTypeDescriptor *descriptor = RyForeignTypeInfoGetDescriptor(type);
    // Refused before anything is allocated, and without throwing here. The built-in pointer type
    // is one that has no export callback.
    if (fill == Fill::Export && descriptor->export_value == nullptr) return false;
    // A size that cannot be added to the cell must fail, not wrap into a cell the contents
    // would then overrun.
    if (descriptor->size > SIZE_MAX - sizeof(RyForeignValue)) return RyErrorThrowOutOfMemory();
    RyValueRef cell;
    if (!RyValueAllocate(kRyValueTypeCodeForeignValue, sizeof(RyForeignValue) + descriptor->size,
                         cell))
        return false;
    auto *value = static_cast<RyForeignValueRef>(cell);
    void *contents = RyForeignValueContents(value);
    bool filled = false;
    switch (fill)
    {
    case Fill::Copy:
        filled = descriptor->copy(descriptor, source, contents);
        break;
    case Fill::Move:
        filled = descriptor->move(descriptor, const_cast<void *>(source), contents);
        break;
    case Fill::Export:
        filled = descriptor->export_value(descriptor, bridged, false, contents);
        break;
    }
    if (!filled)
    {
        // The contents were never made, so the value must not be finalised.
        RyMemoryDelete(cell);
        return false;
    }
    // Retained only once the contents exist. RyForeignValueDestroy gives this reference back.
    value->type = RyValueRetain(type);
    r_value = value;
    return true;
}

const RyForeignTypeDescriptor *DescriptorOf(RyForeignValueRef value)
{
    return RyForeignTypeInfoGetDescriptor(value->type);
}

} // namespace

bool RyForeignValueCreate(RyTypeInfoRef type, const void *contents, RyForeignValueRef &r_value)
{
    return CreateValue(type, Fill::Copy, contents, nullptr, r_value);
}

// If the size check or the allocation fails, the move callback has not run and the caller's
// contents are untouched.
bool RyForeignValueCreateAndRelease(RyTypeInfoRef type, void *contents, RyForeignValueRef &r_value)
{
    return CreateValue(type, Fill::Move, contents, nullptr, r_value);
}

bool RyForeignValueExport(RyTypeInfoRef type, RyValueRef value, RyForeignValueRef &r_value)
{
    return CreateValue(type, Fill::Export, nullptr, value, r_value);
}

// The pointer leads into the value itself, so it lasts no longer than the value, and writing
// through it changes the value.
void *RyForeignValueGetContentsPtr(RyForeignValueRef value)
{
    return RyForeignValueContents(value);
}

// Tries three routes in turn: a plain copy for the same type, an export for a value of the bridge
// type, and for another foreign type with the same bridge an import followed by an export. A
// foreign sint32 of 200 thus reaches a uint8 as the number 200, while 300 fails in the export with
// an overflow.
bool RyForeignWriteValue(RyTypeInfoRef type, RyValueRef value, void *contents)
{
    const RyForeignTypeDescriptor *descriptor = RyForeignTypeInfoGetDescriptor(type);
    RyTypeInfoRef value_type = RyValueGetTypeInfo(value);
    bool is_foreign = RyValueGetTypeCode(value) == kRyValueTypeCodeForeignValue;
    if (is_foreign && RyTypeInfoFollowNamed(value_type) == RyTypeInfoFollowNamed(type))
        return descriptor->copy(
            descriptor, RyForeignValueContents(static_cast<RyForeignValueRef>(value)), contents);
    if (value_type == descriptor->bridge)
    {
        if (descriptor->bridge == kRyNullTypeInfo)
        {
            // A type without a bridge accepts null, stored as all zero bytes.
            std::memset(contents, 0, descriptor->size);
            return true;
        }
        return descriptor->export_value != nullptr &&
               descriptor->export_value(descriptor, value, false, contents);
    }
    // Two types without a bridge would pass the bridge comparison below, so they are refused
    // first: there is no common value to travel through.
    if (!is_foreign || descriptor->bridge == kRyNullTypeInfo || descriptor->export_value == nullptr)
        return false;
    auto *foreign = static_cast<RyForeignValueRef>(value);
    const RyForeignTypeDescriptor *source = DescriptorOf(foreign);
    if (source->bridge != descriptor->bridge || source->import_value == nullptr) return false;
    // Holds the intermediate value for the length of the export and releases it on return, whether
    // or not the export succeeds.
    RyOwned<RyValue> bridged;
    return source->import_value(source, RyForeignValueContents(foreign), false, bridged.out()) &&
           descriptor->export_value(descriptor, bridged, false, contents);
}

// The type goes last, because the descriptor that supplies finalize belongs to it.
void RyForeignValueDestroy(RyForeignValueRef value)
{
    DescriptorOf(value)->finalize(RyForeignValueContents(value));
    RyValueRelease(value->type);
}

uint32_t RyForeignValueHash(RyForeignValueRef value)
{
    const RyForeignTypeDescriptor *descriptor = DescriptorOf(value);
    uint32_t hash;
    // A callback that fails yields hash 0.
    if (!descriptor->hash(descriptor, RyForeignValueContents(value), hash)) return 0;
    return hash;
}

bool RyForeignValueIsEqualTo(RyForeignValueRef left, RyForeignValueRef right)
{
    const RyForeignTypeDescriptor *descriptor = DescriptorOf(left);
    // The left descriptor's callback reads both sides, so the right contents must be as large as
    // it expects.
    if (descriptor->size != DescriptorOf(right)->size) return false;
    bool equal;
    return descriptor->equal(descriptor, RyForeignValueContents(left),
                             RyForeignValueContents(right), equal) &&
           equal;
}

bool RyForeignValueDescribe(RyForeignValueRef value, RyStringRef &r_description)
{
    const RyForeignTypeDescriptor *descriptor = DescriptorOf(value);
    // The fallback prints the address of the value, not of its contents.
    if (descriptor->describe == nullptr)
        return RyStringFormat(r_description, "<foreign: %p>", static_cast<void *>(value));
    return descriptor->describe(descriptor, RyForeignValueContents(value), r_description);
}

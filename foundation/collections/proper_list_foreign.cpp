// Proper lists to and from blocks of C values of a foreign type.
#include <cstring>

#include "foundation/collections/proper_list.h"
#include "foundation/types/foreign_internal.h"
#include "foundation/types/typeinfo.h"
#include "foundation/values/memory.h"
#include "foundation/values/owned.h"

namespace
{

// The value one C value stands for: the type's import, or a foreign value holding a copy.
bool ImportElement(RyTypeInfoRef type, const RyForeignTypeDescriptor &descriptor,
                   const uint8_t *contents, RyValueRef &r_value)
{
    // A type with an importer relies on it entirely: its failure is returned as it stands, with no
    // second try at wrapping the bytes. The cast drops const only because the hook takes a plain
    // pointer.
    if (descriptor.import_value != nullptr)
        return descriptor.import_value(&descriptor, const_cast<uint8_t *>(contents), false,
                                       r_value);
    RyForeignValueRef value;
    if (!RyForeignValueCreate(type, contents, value)) return false;
    r_value = value;
    return true;
}

// The reverse of ImportElement: writes one element as a C value at target. It takes a foreign
// value of exactly this type or a value of the type's bridge. Any other element gives false, which
// fails the whole conversion.
bool ExportElement(RyTypeInfoRef type, const RyForeignTypeDescriptor &descriptor,
                   RyValueRef element, uint8_t *target)
{
    RyTypeInfoRef element_type = RyValueGetTypeInfo(element);
    if (element_type == type)
    {
        // The cast holds only because the type infos were just found equal.
        const void *source = RyForeignValueContents(static_cast<RyForeignValueRef>(element));
        // A copy hook goes first, since a type that has one may need more than its bytes
        // duplicated. Plain types are copied byte for byte.
        if (descriptor.copy != nullptr) return descriptor.copy(&descriptor, source, target);
        std::memcpy(target, source, descriptor.size);
        return true;
    }
    if (descriptor.bridge != kRyNullTypeInfo && element_type == descriptor.bridge &&
        descriptor.export_value != nullptr)
        return descriptor.export_value(&descriptor, element, false, target);
    return false;
}

} // namespace

bool RyProperListCreateWithForeignValues(RyTypeInfoRef type, const void *values, uint32_t count,
                                         RyProperListRef &r_list)
{
    const RyForeignTypeDescriptor &descriptor = *RyForeignTypeInfoGetDescriptor(type);
    RyOwned<RyProperList> list;
    if (!RyProperListCreateMutable(list.out())) return false;
    const auto *contents = static_cast<const uint8_t *>(values);
    for (uint32_t i = 0; i < count; i++)
    {
        // Declared inside the loop so that this reference is dropped on every pass, leaving the
        // list with its own.
        RyOwned<RyValue> element;
        if (!ImportElement(type, descriptor, contents + size_t(i) * descriptor.size,
                           element.out()) ||
            !RyProperListPushElementOntoBack(list, element))
            return false;
    }
    if (!RyProperListCopyAndRelease(list, r_list)) return false;
    // The copy took over the reference, so the owner must let go of it or the list would be
    // released twice. The failure return above skips this, and the owner then releases the list.
    list.forget();
    return true;
}

bool RyProperListConvertToForeignValues(RyProperListRef list, RyTypeInfoRef type, void *&r_values,
                                        uint32_t &r_count)
{
    const RyForeignTypeDescriptor &descriptor = *RyForeignTypeInfoGetDescriptor(type);
    uint32_t count = RyProperListGetLength(list);
    void *allocated;
    if (!RyMemoryNewArray(count, descriptor.size, allocated)) return false;
    auto *block = static_cast<uint8_t *>(allocated);
    for (uint32_t i = 0; i < count; i++)
    {
        if (!ExportElement(type, descriptor, RyProperListFetchElementAtIndex(list, i),
                           block + size_t(i) * descriptor.size))
        {
            // Values already written may own resources of their type.
            if (descriptor.finalize != nullptr)
                for (uint32_t j = 0; j < i; j++)
                    descriptor.finalize(block + size_t(j) * descriptor.size);
            // Element i failed and is not finalized. A failure at i = 2 finalizes values 0 and 1,
            // then frees the block.
            RyMemoryDeleteArray(block);
            return false;
        }
    }
    // The results are set only once every element is written, so a failed call leaves the caller's
    // variables alone.
    r_values = block;
    r_count = count;
    return true;
}

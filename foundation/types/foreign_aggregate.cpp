// Aggregate foreign types: C structures whose fields a layout string names one character each,
// converted to and from proper lists of their fields' values.
#include <cstring>

#include "foundation/collections/proper_list_internal.h"
#include "foundation/strings/format.h"
#include "foundation/strings/string_internal.h"
#include "foundation/types/foreign_internal.h"
#include "foundation/types/typeinfo.h"
#include "foundation/values/error.h"
#include "foundation/values/hash.h"
#include "foundation/values/memory.h"
#include "foundation/values/number_internal.h"
#include "foundation/values/owned.h"

namespace
{

// The layout code that a layout-string character stands for, 0 for none.
uint8_t FieldCode(char16_t character)
{
    // Among the integer characters lower case is unsigned and upper case signed, except 'b', which
    // is signed. Several characters share a code, so the original string cannot be rebuilt from
    // the codes.
    switch (character)
    {
    case u'a':
        return kRyForeignLayoutBool;
    case u'c':
    case u'h':
        return kRyForeignLayoutUInt8;
    case u'b':
    case u'C':
    case u'H':
        return kRyForeignLayoutSInt8;
    case u'd':
    case u'i':
        return kRyForeignLayoutUInt16;
    case u'D':
    case u'I':
        return kRyForeignLayoutSInt16;
    case u'e':
    case u'f':
    case u'j':
    case u'o':
        return kRyForeignLayoutUInt32;
    case u'E':
    case u'F':
    case u'J':
    case u'O':
        return kRyForeignLayoutSInt32;
    case u'g':
    case u'k':
    case u'l':
    case u'm':
    case u'p':
        return kRyForeignLayoutUInt64;
    case u'G':
    case u'K':
    case u'L':
    case u'M':
    case u'P':
        return kRyForeignLayoutSInt64;
    case u'n':
        return kRyForeignLayoutFloat;
    case u'N':
    case u'q':
        return kRyForeignLayoutDouble;
    case u'r':
        return kRyForeignLayoutPointer;
    default:
        return kRyForeignLayoutVoid;
    }
}

// The built-in type of a field; each field is aligned to its own size.
RyTypeInfoRef FieldType(uint8_t code)
{
    // The globals are read at call time, so the built-in types must exist before a layout is
    // measured or converted. The default serves pointer fields; a void code does not get this far,
    // as RyAggregateTypeInfo rejects it.
    switch (code)
    {
    case kRyForeignLayoutBool:
        return kRyBoolTypeInfo;
    case kRyForeignLayoutUInt8:
        return kRyUInt8TypeInfo;
    case kRyForeignLayoutSInt8:
        return kRySInt8TypeInfo;
    case kRyForeignLayoutUInt16:
        return kRyUInt16TypeInfo;
    case kRyForeignLayoutSInt16:
        return kRySInt16TypeInfo;
    case kRyForeignLayoutUInt32:
        return kRyUInt32TypeInfo;
    case kRyForeignLayoutSInt32:
        return kRySInt32TypeInfo;
    case kRyForeignLayoutUInt64:
        return kRyUInt64TypeInfo;
    case kRyForeignLayoutSInt64:
        return kRySInt64TypeInfo;
    case kRyForeignLayoutFloat:
        return kRyFloatTypeInfo;
    case kRyForeignLayoutDouble:
        return kRyDoubleTypeInfo;
    default:
        return kRyPointerTypeInfo;
    }
}

// For these field types the size is between 1 and 8 bytes, so it can serve as a divisor in Align.
size_t FieldSize(uint8_t code)
{
    return RyForeignTypeInfoGetDescriptor(FieldType(code))->size;
}

// Rounds offset up to the next multiple of alignment, which must not be zero: Align(5, 4) is 8 / 4
// * 4 = 8, and Align(8, 4) is 11 / 4 * 4 = 8, so an offset already aligned stays put.
size_t Align(size_t offset, size_t alignment)
{
    return (offset + alignment - 1) / alignment * alignment;
}

// Fields are plain numbers, booleans and pointers, so the contents hold nothing to give back.
void Finalize(void *) {}

// A byte copy is a full copy of the fields, though what a pointer field points to stays shared
// between the two.
bool CopyBytes(const RyForeignTypeDescriptor *descriptor, const void *source, void *target)
{
    std::memcpy(target, source, descriptor->size);
    return true;
}

// With no ownership in the contents, moving equals copying, and the source keeps its bytes.
bool MoveBytes(const RyForeignTypeDescriptor *descriptor, void *source, void *target)
{
    return CopyBytes(descriptor, source, target);
}

// Compares raw bytes rather than field values. A 0.0 field therefore differs from a -0.0 one, and
// two NaN fields with the same bits match, unlike the built-in float and double types, which
// compare with C's ==.
bool Equal(const RyForeignTypeDescriptor *descriptor, const void *left, const void *right,
           bool &r_equal)
{
    r_equal = std::memcmp(left, right, descriptor->size) == 0;
    return true;
}

// Covers the same bytes as Equal, so contents that compare equal hash equally.
bool Hash(const RyForeignTypeDescriptor *descriptor, const void *contents, uint32_t &r_hash)
{
    r_hash = RyHashBytes(contents, descriptor->size);
    return true;
}

bool Describe(const RyForeignTypeDescriptor *, const void *, RyStringRef &r_description)
{
    return RyStringCopy(RySTR("<foreign aggregate>"), r_description);
}

// Turns one field into an element. Types with a bridge give an ordinary boolean or number. A
// pointer has none, so a null pointer becomes kRyNull and another pointer is wrapped in a foreign
// value of its own type.
bool ImportField(RyTypeInfoRef type, void *field, RyValueRef &r_value)
{
    const RyForeignTypeDescriptor *descriptor = RyForeignTypeInfoGetDescriptor(type);
    if (descriptor->bridge != kRyNullTypeInfo)
        return descriptor->import_value(descriptor, field, false, r_value);
    if (descriptor->defined != nullptr && !descriptor->defined(field))
    {
        r_value = RyValueRetain(kRyNull);
        return true;
    }
    RyForeignValueRef value;
    if (!RyForeignValueCreate(type, field, value)) return false;
    r_value = value;
    return true;
}

// Collects the fields in layout order in a mutable list and hands out an immutable one. If a field
// fails, for instance a 64-bit integer too large for a number, the owned list is dropped and
// r_value stays unset.
bool Import(const RyForeignTypeDescriptor *descriptor, void *contents, bool, RyValueRef &r_value)
{
    RyOwned<RyProperList> list;
    if (!RyProperListCreateMutable(list.out())) return false;
    size_t offset = 0;
    for (size_t i = 0; i < descriptor->layout_size; i++)
    {
        uint8_t code = descriptor->layout[i];
        size_t size = FieldSize(code);
        // Import, Export and RyAggregateTypeInfo find offsets by the same walk: align to the
        // field's size, then step over it. Changing one of them alone would misplace fields.
        offset = Align(offset, size);
        RyOwned<RyValue> element;
        if (!ImportField(FieldType(code), static_cast<uint8_t *>(contents) + offset,
                         element.out()) ||
            !RyProperListPushElementOntoBack(list, element))
            return false;
        offset += size;
    }
    RyProperListRef frozen;
    if (!RyProperListCopyAndRelease(list, frozen)) return false;
    // The successful call above has already consumed the list, so the owner must let go of it or
    // it would be released twice.
    list.forget();
    r_value = frozen;
    return true;
}

// Replaces the pending error with one that names the field. If uint8 field 2 is given 300, the
// overflow error is caught and its message becomes the reason; a conversion that failed without
// throwing leaves "type mismatch".
bool ThrowFieldError(uint32_t field)
{
    RyErrorRef cause = nullptr;
    RyStringRef reason = RySTR("type mismatch");
    if (RyErrorCatch(cause)) reason = RyErrorGetMessage(cause);
    // reason may come from the caught error, so this keeps that error until the new one has been
    // made.
    RyOwned<RyError> held(cause);
    RyOwned<RyNumber> number;
    if (!RyNumberCreateWithUnsignedInteger(field, number.out())) return false;
    return RyErrorCreateAndThrow(kRyForeignAggregateExportErrorTypeInfo, "field",
                                 static_cast<RyValueRef>(number.get()), "reason",
                                 static_cast<RyValueRef>(reason), nullptr);
}

// The list must have exactly one element per field; another length fails without an error. Fields
// are written as the loop goes, so when a later one fails the earlier ones are already in
// contents. RyForeignValueExport discards its cell in that case.
bool Export(const RyForeignTypeDescriptor *descriptor, RyValueRef value, bool, void *contents)
{
    auto *list = static_cast<RyProperListRef>(value);
    if (RyProperListGetLength(list) != descriptor->layout_size) return false;
    size_t offset = 0;
    for (uint32_t i = 0; i < descriptor->layout_size; i++)
    {
        uint8_t code = descriptor->layout[i];
        size_t size = FieldSize(code);
        offset = Align(offset, size);
        if (!RyForeignWriteValue(FieldType(code), RyProperListFetchElementAtIndex(list, i),
                                 static_cast<uint8_t *>(contents) + offset))
            return ThrowFieldError(i + 1);
        offset += size;
    }
    return true;
}

} // namespace

// Translates the string to codes and sums the size in one pass. For "cig" the uint8 sits at 0, the
// uint16 moves from 1 to 2 and ends at 4, and the uint64 moves from 4 to 8, giving a size of 16.
bool RyAggregateTypeInfo(RyStringRef layout, RyTypeInfoRef &r_type)
{
    uint32_t count = RyStringGetLength(layout);
    uint8_t *codes;
    if (!RyMemoryNewArray(count, codes)) return false;
    size_t size = 0;
    for (uint32_t i = 0; i < count; i++)
    {
        codes[i] = FieldCode(RyStringGetCharAtIndex(layout, i));
        // One unknown character rejects the whole layout, and the codes gathered so far are freed
        // on this early exit.
        if (codes[i] == kRyForeignLayoutVoid)
        {
            RyMemoryDeleteArray(codes);
            return false;
        }
        size_t field_size = FieldSize(codes[i]);
        size = Align(size, field_size) + field_size;
    }
    // Zeroed first, so initialize, defined and promote stay null: new contents start zero-filled,
    // count as always defined and have no widening.
    RyForeignTypeDescriptor descriptor{};
    descriptor.size = size;
    descriptor.base = kRyNullTypeInfo;
    // This bridge is what makes RyForeignWriteValue pass proper lists to Export and what lets
    // Export cast its value without a check.
    descriptor.bridge = kRyProperListTypeInfo;
    descriptor.layout = codes;
    descriptor.layout_size = count;
    descriptor.finalize = Finalize;
    descriptor.move = MoveBytes;
    descriptor.copy = CopyBytes;
    descriptor.equal = Equal;
    descriptor.hash = Hash;
    descriptor.import_value = Import;
    descriptor.export_value = Export;
    descriptor.describe = Describe;
    descriptor.promoted_type = kRyNullTypeInfo;
    bool created = RyForeignTypeInfoCreate(&descriptor, r_type);
    // The codes are freed whether or not the type was made, so the new type cannot go on using
    // this array.
    RyMemoryDeleteArray(codes);
    return created;
}

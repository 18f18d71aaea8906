// The pickle field walker: reads, writes and releases the fields of a C record in table order.
#include <cstring>

#include "foundation/io/pickle_internal.h"
#include "foundation/types/typeinfo.h"
#include "foundation/values/memory.h"
#include "foundation/values/name.h"

namespace
{

// Records are the caller's C structures, so their slots are reached by offset.
template <typename T> T Load(const void *record, uint64_t offset)
{
    T value;
    // The bytes are copied because the record is untyped memory here: a cast pointer would have to
    // meet the alignment and aliasing rules of T, and an offset alone vouches for neither.
    std::memcpy(&value, static_cast<const uint8_t *>(record) + offset, sizeof value);
    return value;
}

template <typename T> void Store(void *record, uint64_t offset, T value)
{
    std::memcpy(static_cast<uint8_t *>(record) + offset, &value, sizeof value);
}

// Rests on the enum's numbering: the array kinds run without a gap from kRyPickleKindBytes, 8, to
// kRyPickleKindVariantArray, 14. A kind numbered above that run is neither read, written nor
// released.
bool IsArrayKind(RyPickleKind kind)
{
    return kind >= kRyPickleKindBytes && kind <= kRyPickleKindVariantArray;
}

// For record arrays only. In a variant array the same pointer leads to a RyPickleVariantInfo, so
// the kind has to be known before the cast.
const RyPickleInfo *NestedInfo(const RyPickleField &field)
{
    return static_cast<const RyPickleInfo *>(field.nested);
}

const RyPickleVariantInfo *VariantInfo(const RyPickleField &field)
{
    return static_cast<const RyPickleVariantInfo *>(field.nested);
}

// The distance between neighbouring elements in memory, on which reading, writing and releasing
// must agree. Records lie inline, record_size apart, while values, names, types and variants take
// one pointer each. Release asks for byte runs too and gets the pointer size, but returns before
// using the slot.
size_t ElementSize(const RyPickleField &field)
{
    switch (field.kind)
    {
    case kRyPickleKindUIntArray:
        return sizeof(uint32_t);
    case kRyPickleKindRecordArray:
        return size_t(NestedInfo(field)->record_size);
    default:
        return sizeof(void *);
    }
}

// The fewest bytes one element takes on the stream: a tag, a count or a varint, except for a
// record, which takes one such byte for each field that is written at all.
uint64_t LeastElementBytes(const RyPickleField &field)
{
    if (field.kind != kRyPickleKindRecordArray) return 1;
    uint64_t least = 0;
    // Nested arrays are not descended into, since an empty one still takes its count byte. A
    // record of a byte, a number and a name gives 3, so 30 bytes left on the stream admit at most
    // 10 such records. A record made of unknown kinds alone gives 0.
    for (const RyPickleField *f = NestedInfo(field)->fields; f->kind != kRyPickleKindEnd; f++)
        if (f->kind <= kRyPickleKindVariantArray) least++;
    return least;
}

// Tags that the reader takes: non-negative and below 2^31 - 1.
bool IsVariantTag(int64_t tag)
{
    // The tag comes in widened to 64 bits, so 4294967295 from the stream is seen as too large
    // instead of turning into -1, the mark that ends a case table.
    return tag >= 0 && tag < INT32_MAX;
}

// Walks until the closing case, so a table without a -1 tag would be read past its end. If two
// cases share a tag, the first wins. Callers also test the case's info, because a listed case may
// have none.
const RyPickleVariantCase *FindCase(const RyPickleVariantInfo *variant, int32_t tag)
{
    for (const RyPickleVariantCase *c = variant->cases; c->tag != -1; c++)
        if (c->tag == tag) return c;
    return nullptr;
}

// Declared ahead because records nest: an element of a record or variant array is itself walked as
// a table of fields.
bool ReadFields(RyStreamRef stream, const RyPickleInfo *info, void *record);
bool WriteFields(RyStreamRef stream, const RyPickleInfo *info, const void *record);
void ReleaseFields(const RyPickleInfo *info, void *record);

// Reads into a local and stores it after success, so a failed read leaves the slot as it was. In a
// zero-filled record that means null, where a half-made reference would mislead the release.
template <typename T> bool ReadInto(bool (*read)(RyStreamRef, T &), RyStreamRef stream, void *slot)
{
    T value;
    if (!read(stream, value)) return false;
    Store(slot, 0, value);
    return true;
}

// Reads the tag, picks the table that goes with it, then fills a separately allocated record. The
// slot is written last: until then the element belongs to this function, which frees it on failure
// and leaves the slot as it was.
bool ReadVariant(RyStreamRef stream, const RyPickleVariantInfo *variant, void *slot)
{
    uint32_t tag;
    if (!RyPickleReadVarint(stream, tag) || !IsVariantTag(tag)) return false;
    const RyPickleVariantCase *chosen = FindCase(variant, int32_t(tag));
    if (chosen == nullptr || chosen->info == nullptr) return false;
    void *element;
    if (!RyMemoryNew(size_t(chosen->info->record_size), element)) return false;
    // The element's own fields are emptied by the read when it fails.
    if (!RyPickleRead(stream, chosen->info, element))
    {
        RyMemoryDelete(element);
        return false;
    }
    // Writing and releasing choose the element's table by this stored tag, so it has to be in
    // place before the element can be reached through the slot.
    Store(element, variant->tag_offset, int32_t(tag));
    Store(slot, 0, element);
    return true;
}

bool ReadElement(RyStreamRef stream, const RyPickleField &field, void *slot)
{
    switch (field.kind)
    {
    case kRyPickleKindUIntArray:
        return ReadInto(RyPickleReadVarint, stream, slot);
    case kRyPickleKindValueArray:
        return ReadInto(RyPickleReadValue, stream, slot);
    case kRyPickleKindNameArray:
        return ReadInto(RyPickleReadName, stream, slot);
    case kRyPickleKindTypeInfoArray:
        return ReadInto(RyPickleReadTypeInfo, stream, slot);
    case kRyPickleKindRecordArray:
        // A record element is filled in place inside the block. If it breaks off, what it already
        // holds stays there for the release of the outer record, whereas a failed variant cleans
        // up after itself.
        return ReadFields(stream, NestedInfo(field), slot);
    default:
        return ReadVariant(stream, VariantInfo(field), slot);
    }
}

// Until the last element is in, the stored count is the room allocated and not the number read;
// the surplus slots are zero. On success the two agree, because the room is capped at count and
// the last index has to lie below it.
bool ReadArray(RyStreamRef stream, const RyPickleField &field, void *record)
{
    uint32_t count;
    if (!RyPickleReadVarint(stream, count)) return false;
    if (field.kind == kRyPickleKindBytes)
    {
        uint8_t *bytes;
        // A byte run needs no walk over its elements. Both slots are stored together once the
        // whole run has arrived, and a failed read frees its own block, so the record then holds
        // nothing of it.
        if (!RyPickleReadBytes(stream, count, bytes)) return false;
        Store(record, field.value_offset, bytes);
        Store(record, field.count_offset, count);
        return true;
    }
    RyPickleElements elements;
    if (!RyPickleElementsBegin(stream, count, ElementSize(field), LeastElementBytes(field),
                               elements))
        return false;
    // The slots always describe the block as it stands, so that a release after a failure
    // finds every element read so far.
    Store(record, field.value_offset, elements.block);
    Store(record, field.count_offset, uint32_t(elements.room));
    for (uint32_t i = 0; i < count; i++)
    {
        // Must come before the element's address is computed, since growing may move the block.
        // With 8-byte elements and a stream that cannot tell what it holds, the room starts at
        // 65536 / 8 = 8192; index 8192 raises it to 16384, or to count if that is smaller.
        if (!RyPickleElementsReserve(elements, i)) return false;
        Store(record, field.value_offset, elements.block);
        Store(record, field.count_offset, uint32_t(elements.room));
        if (!ReadElement(stream, field,
                         static_cast<uint8_t *>(elements.block) + i * elements.element_size))
            return false;
    }
    return true;
}

bool ReadField(RyStreamRef stream, const RyPickleField &field, void *record)
{
    void *slot = static_cast<uint8_t *>(record) + field.value_offset;
    switch (field.kind)
    {
    case kRyPickleKindByte:
        return ReadInto(RyStreamReadUInt8, stream, slot);
    case kRyPickleKindUInt:
    case kRyPickleKindEnum:
        return ReadInto(RyPickleReadVarint, stream, slot);
    case kRyPickleKindValue:
        return ReadInto(RyPickleReadValue, stream, slot);
    case kRyPickleKindString:
        return ReadInto(RyPickleReadString, stream, slot);
    case kRyPickleKindName:
        return ReadInto(RyPickleReadName, stream, slot);
    case kRyPickleKindTypeInfo:
        return ReadInto(RyPickleReadTypeInfo, stream, slot);
    default:
        // Kinds this format does not know are skipped.
        return !IsArrayKind(field.kind) || ReadArray(stream, field, record);
    }
}

bool ReadFields(RyStreamRef stream, const RyPickleInfo *info, void *record)
{
    // Table order is stream order, so moving a field in the table changes the format. A failure
    // leaves the earlier fields filled, and the release at the top of the walk empties them.
    for (const RyPickleField *field = info->fields; field->kind != kRyPickleKindEnd; field++)
        if (!ReadField(stream, *field, record)) return false;
    return true;
}

// Checks the pointer, the tag and the case before the first byte goes out, so a refused element
// leaves nothing of its own on the stream.
bool WriteVariant(RyStreamRef stream, const RyPickleVariantInfo *variant, const void *element)
{
    if (element == nullptr) return false;
    int32_t tag = Load<int32_t>(element, variant->tag_offset);
    if (!IsVariantTag(tag)) return false;
    const RyPickleVariantCase *chosen = FindCase(variant, tag);
    return chosen != nullptr && chosen->info != nullptr &&
           RyPickleWriteVarint(stream, uint32_t(tag)) && WriteFields(stream, chosen->info, element);
}

// A name goes out as its string, in the same bytes a string field would give.
bool WriteNameString(RyStreamRef stream, RyNameRef name)
{
    return name != nullptr && RyPickleWriteString(stream, RyNameGetString(name));
}

bool WriteElement(RyStreamRef stream, const RyPickleField &field, const void *slot)
{
    switch (field.kind)
    {
    case kRyPickleKindUIntArray:
        return RyPickleWriteVarint(stream, Load<uint32_t>(slot, 0));
    case kRyPickleKindValueArray:
        return RyPickleWriteValue(stream, Load<RyValueRef>(slot, 0));
    case kRyPickleKindNameArray:
        return WriteNameString(stream, Load<RyNameRef>(slot, 0));
    case kRyPickleKindTypeInfoArray:
        return RyPickleWriteTypeInfo(stream, Load<RyTypeInfoRef>(slot, 0));
    case kRyPickleKindRecordArray:
        return WriteFields(stream, NestedInfo(field), slot);
    default:
        // The slot holds a pointer to the element, so it is loaded first; a record element is the
        // slot itself.
        return WriteVariant(stream, VariantInfo(field), Load<const void *>(slot, 0));
    }
}

bool WriteArray(RyStreamRef stream, const RyPickleField &field, const void *record)
{
    uint32_t count = Load<uint32_t>(record, field.count_offset);
    const auto *block = Load<const uint8_t *>(record, field.value_offset);
    if (!RyPickleWriteVarint(stream, count)) return false;
    // An empty run ends with its count, so a block pointer that may be null is not handed to the
    // stream.
    if (field.kind == kRyPickleKindBytes) return count == 0 || RyStreamWrite(stream, block, count);
    size_t size = ElementSize(field);
    for (uint32_t i = 0; i < count; i++)
        if (!WriteElement(stream, field, block + i * size)) return false;
    return true;
}

bool WriteField(RyStreamRef stream, const RyPickleField &field, const void *record)
{
    switch (field.kind)
    {
    case kRyPickleKindByte:
        return RyStreamWriteUInt8(stream, Load<uint8_t>(record, field.value_offset));
    case kRyPickleKindUInt:
    case kRyPickleKindEnum:
        return RyPickleWriteVarint(stream, Load<uint32_t>(record, field.value_offset));
    case kRyPickleKindValue:
        return RyPickleWriteValue(stream, Load<RyValueRef>(record, field.value_offset));
    case kRyPickleKindString:
    {
        auto string = Load<RyStringRef>(record, field.value_offset);
        return string != nullptr && RyPickleWriteString(stream, string);
    }
    case kRyPickleKindName:
        return WriteNameString(stream, Load<RyNameRef>(record, field.value_offset));
    case kRyPickleKindTypeInfo:
        return RyPickleWriteTypeInfo(stream, Load<RyTypeInfoRef>(record, field.value_offset));
    default:
        // An unknown kind writes nothing and succeeds, which matches the reader taking nothing for
        // it.
        return !IsArrayKind(field.kind) || WriteArray(stream, field, record);
    }
}

bool WriteFields(RyStreamRef stream, const RyPickleInfo *info, const void *record)
{
    for (const RyPickleField *field = info->fields; field->kind != kRyPickleKindEnd; field++)
        if (!WriteField(stream, *field, record)) return false;
    return true;
}

// Lets go of what the elements hold but not of the block, which the caller frees. After a failed
// read the count is the array's room, so zero slots past the last element are visited too.
void ReleaseElements(const RyPickleField &field, uint8_t *block, uint32_t count)
{
    size_t size = ElementSize(field);
    for (uint32_t i = 0; i < count; i++)
    {
        uint8_t *slot = block + i * size;
        switch (field.kind)
        {
        case kRyPickleKindValueArray:
        case kRyPickleKindNameArray:
        case kRyPickleKindTypeInfoArray:
            RyValueRelease(Load<RyValueRef>(slot, 0));
            break;
        case kRyPickleKindRecordArray:
            ReleaseFields(NestedInfo(field), slot);
            break;
        case kRyPickleKindVariantArray:
        {
            auto *element = Load<void *>(slot, 0);
            if (element == nullptr) break;
            const RyPickleVariantInfo *variant = VariantInfo(field);
            // The element's own tag leads back to its table. Without a usable case its fields
            // cannot be known, and just its memory is freed.
            const RyPickleVariantCase *chosen =
                FindCase(variant, Load<int32_t>(element, variant->tag_offset));
            if (chosen != nullptr && chosen->info != nullptr) ReleaseFields(chosen->info, element);
            RyMemoryDelete(element);
            break;
        }
        default:
            // Bytes and unsigned numbers hold nothing.
            return;
        }
    }
}

// Kinds 4 to 7 hold one reference, loaded as a RyValueRef whatever its exact type; arrays hold a
// block and whatever its elements own. Slots are cleared along the way, so a second call finds
// nulls and zero counts.
void ReleaseFields(const RyPickleInfo *info, void *record)
{
    for (const RyPickleField *field = info->fields; field->kind != kRyPickleKindEnd; field++)
    {
        if (field->kind >= kRyPickleKindValue && field->kind <= kRyPickleKindTypeInfo)
        {
            RyValueRelease(Load<RyValueRef>(record, field->value_offset));
            Store(record, field->value_offset, RyValueRef(nullptr));
        }
        else if (IsArrayKind(field->kind))
        {
            auto *block = Load<uint8_t *>(record, field->value_offset);
            if (block != nullptr)
                ReleaseElements(*field, block, Load<uint32_t>(record, field->count_offset));
            RyMemoryDeleteArray(block);
            // The count goes too, so that the record never claims elements it lacks.
            Store(record, field->value_offset, static_cast<uint8_t *>(nullptr));
            Store(record, field->count_offset, uint32_t(0));
        }
    }
}

} // namespace

bool RyPickleRead(RyStreamRef stream, const RyPickleInfo *info, void *x_record)
{
    // Cleanup sits here and not in ReadFields, so that one release from the top covers nested
    // records as well. It also visits the fields after the failed one, which is why the record has
    // to start zero-filled.
    if (ReadFields(stream, info, x_record)) return true;
    RyPickleRelease(info, x_record);
    return false;
}

bool RyPickleWrite(RyStreamRef stream, const RyPickleInfo *info, const void *record)
{
    return WriteFields(stream, info, record);
}

void RyPickleRelease(const RyPickleInfo *info, void *x_record)
{
    ReleaseFields(info, x_record);
}

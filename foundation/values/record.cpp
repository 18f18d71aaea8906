/*
 * A record is a type plus an array of retained values, one for each field the type declares and in
 * the same order. Creation checks the given values against the field types, then fills a freshly
 * allocated record. Access by name searches the type for the field's index and uses that index in
 * the values. A flag marks mutable records, and the copy functions use it to choose between
 * sharing, converting in place and building anew. Conversion to and from arrays goes through the
 * field names.
 */
#include "foundation/values/record_internal.h"

#include "foundation/collections/array.h"
#include "foundation/types/typeinfo_internal.h"
#include "foundation/values/error.h"
#include "foundation/values/hash.h"
#include "foundation/values/memory.h"
#include "foundation/values/name_internal.h"
#include "foundation/values/owned.h"

namespace
{

uint32_t FieldCount(const RyRecord *record)
{
    return RyRecordTypeInfoGetFieldCount(record->type);
}

// Makes a record of the type with every field holding null.
bool Allocate(RyTypeInfoRef type, uint32_t flags, RyRecordRef &r_record)
{
    RyRecordRef record;
    if (!RyValueAllocate(kRyValueTypeCodeRecord, record)) return false;
    uint32_t count = RyRecordTypeInfoGetFieldCount(type);
    if (!RyMemoryNewArray(count, record->values))
    {
        // Only the bare record exists at this point: no value and no type has been retained, so
        // freeing its memory undoes everything.
        RyMemoryDelete(record);
        return false;
    }
    for (uint32_t i = 0; i < count; i++)
        record->values[i] = RyValueRetain(kRyNull);
    // The record keeps its type alive, because the field count, names and field types are read
    // through it for as long as the record lasts.
    record->type = RyValueRetain(type);
    record->flags |= flags;
    r_record = record;
    return true;
}

// The index of the first field whose name matches caselessly.
bool FindField(const RyRecord *record, RyNameRef field, uint32_t &r_index)
{
    uint32_t count = FieldCount(record);
    for (uint32_t i = 0; i < count; i++)
    {
        if (RyNameIsEqualToCaseless(RyRecordTypeInfoGetFieldName(record->type, i), field))
        {
            r_index = i;
            return true;
        }
    }
    return false;
}

bool CreateWithFlags(RyTypeInfoRef type, const RyValueRef *values, uint32_t count, uint32_t flags,
                     RyRecordRef &r_record)
{
    uint32_t fields = RyRecordTypeInfoGetFieldCount(type);
    // Too few values is an error, but surplus ones are ignored: five values for a type with three
    // fields use the first three.
    if (count < fields)
        return RyErrorThrowGeneric(
            RySTR("record does not conform to target type: not enough fields"));
    // All the values are checked before anything is allocated, so a value that does not conform
    // leaves nothing to undo.
    for (uint32_t i = 0; i < fields; i++)
    {
        RyTypeInfoRef field_type = RyRecordTypeInfoGetFieldType(type, i);
        if (!RyTypeInfoConforms(RyValueGetTypeInfo(values[i]), field_type))
            return RyErrorThrowGenericWithMessage(
                RySTR("record field %{field} does not conform to target type %{type}"), "field",
                static_cast<RyValueRef>(RyRecordTypeInfoGetFieldName(type, i)), "type",
                static_cast<RyValueRef>(field_type), nullptr);
    }
    RyRecordRef record;
    if (!Allocate(type, flags, record)) return false;
    for (uint32_t i = 0; i < fields; i++)
    {
        // Gives back the null that Allocate put in the slot before the real value takes its place.
        RyValueRelease(record->values[i]);
        record->values[i] = RyValueRetain(values[i]);
    }
    r_record = record;
    return true;
}

} // namespace

bool RyRecordCreate(RyTypeInfoRef type, const RyValueRef *values, uint32_t count,
                    RyRecordRef &r_record)
{
    return CreateWithFlags(type, values, count, 0, r_record);
}

bool RyRecordCreateMutable(RyTypeInfoRef type, RyRecordRef &r_record)
{
    // The fields start as null without being checked against their types; checking begins with the
    // first store.
    return Allocate(type, kRyRecordFlagMutable, r_record);
}

bool RyRecordCopy(RyRecordRef record, RyRecordRef &r_copy)
{
    if (!RyRecordIsMutable(record))
    {
        r_copy = RyValueRetain(record);
        return true;
    }
    // The new record is immutable and has its own slots, but the values in them are shared with
    // the original, not copied in turn.
    return RyRecordCreate(record->type, record->values, FieldCount(record), r_copy);
}

bool RyRecordCopyAndRelease(RyRecordRef record, RyRecordRef &r_copy)
{
    if (!RyRecordIsMutable(record))
    {
        // The caller's reference simply becomes the result, so the count does not change.
        r_copy = record;
        return true;
    }
    // With no other holder, nobody can notice the record turning immutable, so it is converted in
    // place instead of being copied.
    if (record->references == 1)
    {
        record->flags &= ~kRyRecordFlagMutable;
        r_copy = record;
        return true;
    }
    // Other holders still expect a mutable record, so the result is a separate one. If making it
    // fails, the caller keeps its reference.
    if (!RyRecordCreate(record->type, record->values, FieldCount(record), r_copy)) return false;
    RyValueRelease(record);
    return true;
}

bool RyRecordMutableCopy(RyRecordRef record, RyRecordRef &r_copy)
{
    return CreateWithFlags(record->type, record->values, FieldCount(record), kRyRecordFlagMutable,
                           r_copy);
}

bool RyRecordMutableCopyAndRelease(RyRecordRef record, RyRecordRef &r_copy)
{
    // The release waits for the copy to succeed, so on failure the caller still owns the record it
    // passed in.
    if (!RyRecordMutableCopy(record, r_copy)) return false;
    RyValueRelease(record);
    return true;
}

bool RyRecordIsMutable(RyRecordRef record)
{
    return (record->flags & kRyRecordFlagMutable) != 0;
}

bool RyRecordFetchValue(RyRecordRef record, RyNameRef field, RyValueRef &r_value)
{
    uint32_t index;
    if (!FindField(record, field, index)) return false;
    // The value is handed out without a retain: the record still owns it, and a caller that needs
    // it beyond a later store or the record's end must retain it.
    r_value = record->values[index];
    return true;
}

bool RyRecordStoreValue(RyRecordRef record, RyNameRef field, RyValueRef value)
{
    uint32_t index;
    if (!FindField(record, field, index)) return false;
    if (!RyTypeInfoConforms(RyValueGetTypeInfo(value),
                            RyRecordTypeInfoGetFieldType(record->type, index)))
        return RyErrorThrowGeneric(kRyEmptyString);
    // Retain comes before release because the value may be the one already in the slot. Releasing
    // first could destroy it when the record holds its last reference.
    RyValueRetain(value);
    RyValueRelease(record->values[index]);
    record->values[index] = value;
    return true;
}

bool RyRecordIterate(RyRecordRef record, uint32_t &x_cursor, RyNameRef &r_field,
                     RyValueRef &r_value)
{
    // The cursor is the index of the next field, so a walk starts with it at 0. The name and value
    // handed out are not retained, and at the end both are left untouched.
    if (x_cursor >= FieldCount(record)) return false;
    r_field = RyRecordTypeInfoGetFieldName(record->type, x_cursor);
    r_value = record->values[x_cursor];
    x_cursor += 1;
    return true;
}

bool RyRecordEncodeAsArray(RyRecordRef record, RyArrayRef &r_array)
{
    RyOwned<RyArray> array;
    if (!RyArrayCreateMutable(array.out())) return false;
    uint32_t count = FieldCount(record);
    for (uint32_t i = 0; i < count; i++)
        if (!RyArrayStoreValue(array, false, RyRecordTypeInfoGetFieldName(record->type, i),
                               record->values[i]))
            return false;
    if (!RyArrayCopyAndRelease(array, r_array)) return false;
    // The successful copy has taken over the array's reference, so the holder must let go of it or
    // it would be released twice. On the earlier failure returns the holder still releases the
    // array.
    array.forget();
    return true;
}

bool RyRecordDecodeFromArray(RyArrayRef array, RyTypeInfoRef type, RyRecordRef &r_record)
{
    RyOwned<RyRecord> record;
    if (!RyRecordCreateMutable(type, record.out())) return false;
    uint32_t count = FieldCount(record);
    for (uint32_t i = 0; i < count; i++)
    {
        RyNameRef name = RyRecordTypeInfoGetFieldName(type, i);
        RyValueRef value;
        // Each field needs an element under its name, and one missing or of the wrong type fails
        // the whole decoding, with the holder releasing the half-filled record. Elements that
        // match no field are never looked at.
        if (!RyArrayFetchValue(array, false, name, value) ||
            !RyRecordStoreValue(record, name, value))
            return false;
    }
    // The record was mutable only while being filled. No one else holds it yet, so clearing the
    // flag here is enough to make it immutable.
    record->flags &= ~kRyRecordFlagMutable;
    r_record = record.take();
    return true;
}

bool RyRecordIsEqualToValue(RyRecordRef left, RyRecordRef right)
{
    // Types are compared by identity, which also ensures that both records have the same number of
    // fields for the loop below. Mutability plays no part.
    if (left->type != right->type) return false;
    uint32_t count = FieldCount(left);
    for (uint32_t i = 0; i < count; i++)
        if (!RyValueIsEqualTo(left->values[i], right->values[i])) return false;
    return true;
}

uint32_t RyRecordHashValue(RyRecordRef record)
{
    // The type goes in by its address, matching the identity test in RyRecordIsEqualToValue. Each
    // value's hash is then chained onto the last, so the result depends on field order, and
    // storing into a field can change it.
    uint32_t type_hash = RyHashPointer(record->type);
    uint32_t hash = RyHashBytesStream(0, &type_hash, sizeof type_hash);
    uint32_t count = FieldCount(record);
    for (uint32_t i = 0; i < count; i++)
    {
        uint32_t value_hash = RyValueHash(record->values[i]);
        hash = RyHashBytesStream(hash, &value_hash, sizeof value_hash);
    }
    return hash;
}

void RyRecordDestroy(RyRecordRef record)
{
    uint32_t count = FieldCount(record);
    for (uint32_t i = 0; i < count; i++)
        RyValueRelease(record->values[i]);
    RyMemoryDeleteArray(record->values);
    // The type goes last, since the field count above is read through it.
    RyValueRelease(record->type);
}

bool RyRecordInitialize(void)
{
    return true;
}

void RyRecordFinalize(void) {}

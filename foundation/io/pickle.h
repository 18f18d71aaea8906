// Pickles: plain C records turned into compact bytes on a stream and back, driven by a table
// that describes the record's fields. The bytes carry no field names, lengths or version:
// writer and reader use the same table, and the fields follow each other in table order.
#pragma once

#include "foundation/io/stream.h"

enum RyPickleKind : uint32_t
{
    // Ends a field table.
    kRyPickleKindEnd = 0,
    kRyPickleKindByte = 1,
    kRyPickleKindUInt = 2,
    kRyPickleKindEnum = 3,
    kRyPickleKindValue = 4,
    kRyPickleKindString = 5,
    kRyPickleKindName = 6,
    kRyPickleKindTypeInfo = 7,
    kRyPickleKindBytes = 8,
    kRyPickleKindUIntArray = 9,
    kRyPickleKindValueArray = 10,
    kRyPickleKindNameArray = 11,
    kRyPickleKindTypeInfoArray = 12,
    kRyPickleKindRecordArray = 13,
    kRyPickleKindVariantArray = 14,
};

struct RyPickleField
{
    RyPickleKind kind;
    // For people reading the table; never written or compared.
    const char *name;
    // Where the field's value, or an array kind's element pointer, lies in the record.
    uint64_t value_offset;
    // Where an array kind's unsigned 32-bit element count lies.
    uint64_t count_offset;
    // The element's RyPickleInfo for record arrays, a RyPickleVariantInfo for variant arrays;
    // ignored otherwise.
    const void *nested;
};
static_assert(sizeof(RyPickleField) == 40);

struct RyPickleInfo
{
    uint64_t record_size;
    // Ended by a field of kind kRyPickleKindEnd.
    const RyPickleField *fields;
};

struct RyPickleVariantCase
{
    int32_t tag;
    const RyPickleInfo *info;
};

struct RyPickleVariantInfo
{
    // Where the signed 32-bit tag lies inside each element.
    uint64_t tag_offset;
    // Ended by a case whose tag is -1.
    const RyPickleVariantCase *cases;
};

// Reads every field into the record, which the caller supplies zero-filled. On failure the
// record is emptied again before the answer.
RY_API [[nodiscard]] bool RyPickleRead(RyStreamRef stream, const RyPickleInfo *info,
                                       void *x_record);
// Stops at the first field that cannot be written, leaving what was written on the stream.
RY_API [[nodiscard]] bool RyPickleWrite(RyStreamRef stream, const RyPickleInfo *info,
                                        const void *record);
// Releases every reference and frees every block that reading stored, clearing their slots;
// safe on a record that was only partly read.
RY_API void RyPickleRelease(const RyPickleInfo *info, void *x_record);

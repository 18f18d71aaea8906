// Every built-in property of an object class is a row of the class's static table: the id of
// the property word, the form its getter delivers and its setter takes, and the two accessors.
// A class's table chains to its parent's, and a row in a class shadows the row with the same
// key further up. Lookups happen on every property read and write a script makes, so each
// table carries an index of its rows built while compiling: one entry per request a row
// answers (id, effective, keyed, mode), pointing at the first row in table order that answers
// it, so the index keeps the first-match rule without scanning rows at run time.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "foundation/api.h"
#include "foundation/values/name.h"

class RyExecContext;
class RyObject;

// The form in which a getter delivers and a setter receives a value. Codes 6, 7, 19, 40 and 45
// are not used.
enum RyPropertyValueType : uint32_t
{
    kRyPropertyTypeAny = 0,
    kRyPropertyTypeBool = 1,
    kRyPropertyTypeInt16 = 2,
    kRyPropertyTypeInt32 = 3,
    kRyPropertyTypeUInt = 4,
    kRyPropertyTypeUInt16 = 5,
    kRyPropertyTypeUInt32 = 8,
    kRyPropertyTypeDouble = 9,
    kRyPropertyTypeChar = 10,
    kRyPropertyTypeString = 11,
    kRyPropertyTypeData = 12,
    kRyPropertyTypeColor = 13,
    kRyPropertyTypeRectangle = 14,
    kRyPropertyTypeRectangleAsEdges = 15,
    kRyPropertyTypePoint = 16,
    kRyPropertyTypeInt16Point = 17,
    kRyPropertyTypeInt16Rectangle = 18,
    kRyPropertyTypeInt16RectangleAlso = 20,
    kRyPropertyTypeArray = 21,
    kRyPropertyTypeSet = 22,
    kRyPropertyTypeEnum = 23,
    kRyPropertyTypeCustom = 24,
    kRyPropertyTypeOptionalBool = 25,
    kRyPropertyTypeOptionalUInt8 = 26,
    kRyPropertyTypeOptionalInt16 = 27,
    kRyPropertyTypeOptionalUInt16 = 28,
    kRyPropertyTypeOptionalUInt32 = 29,
    kRyPropertyTypeOptionalDouble = 30,
    kRyPropertyTypeOptionalString = 31,
    kRyPropertyTypeOptionalRectangle = 32,
    kRyPropertyTypeOptionalPoint = 33,
    kRyPropertyTypeOptionalColor = 34,
    kRyPropertyTypeOptionalEnum = 35,
    kRyPropertyTypeName = 36,
    kRyPropertyTypeProperLinesOfStrings = 37,
    kRyPropertyTypeLinesOfStrings = 38,
    kRyPropertyTypeLinesOfUInts = 39,
    kRyPropertyTypeLinesOfDoubles = 41,
    kRyPropertyTypeLinesOfPoints = 42,
    kRyPropertyTypeProperItemsOfStrings = 43,
    kRyPropertyTypeItemsOfUInts = 44,
    kRyPropertyTypeItemsOfStrings = 46,
    kRyPropertyTypeMixedBool = 47,
    kRyPropertyTypeMixedInt16 = 48,
    kRyPropertyTypeMixedUInt = 49,
    kRyPropertyTypeMixedUInt16 = 50,
    kRyPropertyTypeMixedUInt32 = 51,
    kRyPropertyTypeMixedOptionalBool = 52,
    kRyPropertyTypeMixedOptionalInt16 = 53,
    kRyPropertyTypeMixedOptionalInt32 = 54,
    kRyPropertyTypeMixedOptionalUInt8 = 55,
    kRyPropertyTypeMixedOptionalUInt16 = 56,
    kRyPropertyTypeMixedOptionalUInt32 = 57,
    kRyPropertyTypeMixedOptionalString = 58,
    kRyPropertyTypeMixedCustom = 59,
    kRyPropertyTypeMixedEnum = 60,
    kRyPropertyTypeMixedOptionalEnum = 61,
    kRyPropertyTypeMixedItemsOfUInts = 62,
    kRyPropertyTypeMixedItemsOfStrings = 63,
    kRyPropertyTypeMixedLinesOfUInts = 64,
    kRyPropertyTypeExecValue = 65,
    kRyPropertyTypePointList = 66,
};

enum RyPropertyMode : uint32_t
{
    kRyPropertyModeObject = 0,
    kRyPropertyModeCharacters = 1,
    kRyPropertyModeParagraphs = 2,
};

// What a row's accessor works on: the object, the part it is seen through, and for keyed rows
// the key between the brackets.
struct RyPropertyTarget
{
    RyObject *object;
    uint32_t part_id;
    RyNameRef key;
};

// A getter writes the value, in its row's form, into the slot; a setter reads it from there.
// Both report failure by leaving the context's status at error.
using RyPropertyGetter = void (*)(RyExecContext &context, const RyPropertyTarget &target,
                                  void *r_value);
using RyPropertySetter = void (*)(RyExecContext &context, const RyPropertyTarget &target,
                                  const void *value);

// The descriptors that rows of sets, enumerations and custom types point at.
struct RyPropertyEnumEntry
{
    const char *keyword;
    uint32_t value;
};

struct RyPropertyEnumInfo
{
    const char *name;
    size_t count;
    const RyPropertyEnumEntry *entries;
};

struct RyPropertyCustomInfo
{
    const char *name;
    size_t size;
    void (*parse)(RyExecContext &context, RyStringRef text, void *r_value);
    void (*format)(RyExecContext &context, const void *value, RyStringRef &r_text);
    void (*free)(RyExecContext &context, void *value);
};

struct RyPropertyInfo
{
    uint32_t property_id;
    bool effective;
    RyPropertyValueType value_type;
    // The RyPropertyEnumInfo or RyPropertyCustomInfo of sets, enumerations and custom types.
    const void *type_info;
    RyPropertyGetter getter;
    RyPropertySetter setter;
    // Only rows of a property that has separate plain and effective rows require the request's
    // effective flag to match their own.
    bool has_effective;
    bool array;
    RyPropertyMode mode;
};

struct RyPropertyIndexEntry
{
    uint64_t key;
    uint32_t row;
};

struct RyPropertyTable
{
    const RyPropertyTable *parent;
    size_t count;
    const RyPropertyInfo *rows;
    const RyPropertyIndexEntry *index;
    size_t index_count;
};

constexpr uint64_t RyPropertyIndexKey(uint32_t property_id, bool effective, bool array,
                                      RyPropertyMode mode)
{
    return uint64_t(property_id) << 8 | uint64_t(mode) << 2 | uint64_t(array) << 1 |
           uint64_t(effective);
}

// The index of a table of N rows: at most two entries a row, sorted by key.
template <size_t N> struct RyPropertyIndex
{
    RyPropertyIndexEntry entries[2 * N];
    size_t count;
};

template <size_t N>
constexpr RyPropertyIndex<N> RyPropertyIndexMake(const RyPropertyInfo (&rows)[N])
{
    RyPropertyIndex<N> index{};
    for (uint32_t row = 0; row < N; row++)
        for (bool effective : {false, true})
            if (!rows[row].has_effective || rows[row].effective == effective)
                index.entries[index.count++] = {RyPropertyIndexKey(rows[row].property_id, effective,
                                                                   rows[row].array, rows[row].mode),
                                                row};
    // Among the rows that answer one request, the earliest sorts first and is kept.
    std::sort(index.entries, index.entries + index.count,
              [](const RyPropertyIndexEntry &left, const RyPropertyIndexEntry &right)
              { return left.key != right.key ? left.key < right.key : left.row < right.row; });
    size_t kept = 0;
    for (size_t i = 0; i < index.count; i++)
        if (kept == 0 || index.entries[kept - 1].key != index.entries[i].key)
            index.entries[kept++] = index.entries[i];
    for (size_t i = kept; i < index.count; i++)
        index.entries[i] = {};
    index.count = kept;
    return index;
}

template <size_t N>
constexpr RyPropertyTable RyPropertyTableMake(const RyPropertyTable *parent,
                                              const RyPropertyInfo (&rows)[N],
                                              const RyPropertyIndex<N> &index)
{
    return {parent, N, rows, index.entries, index.count};
}

// The row of the table or, failing that, of its parents in turn that answers the request;
// false when none does.
RY_API [[nodiscard]] bool RyPropertyTableLookup(const RyPropertyTable *table, uint32_t property_id,
                                                bool effective, bool array, RyPropertyMode mode,
                                                const RyPropertyInfo *&r_row);

// The row a get or a set of an object's built-in property reaches: the keyed row when a key
// other than the empty name is given, of the whole-object mode, from the class's table chain
// and, when that has none, from its extra table (null for classes without one).
RY_API [[nodiscard]] bool RyPropertyTableLookupForObject(const RyPropertyTable *table,
                                                         const RyPropertyTable *extra_table,
                                                         uint32_t property_id, RyNameRef key,
                                                         bool effective,
                                                         const RyPropertyInfo *&r_row);

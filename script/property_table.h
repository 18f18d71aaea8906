// Every built-in property of an object class is a row of the class's static table: the id of
// the property word, the form its getter delivers and its setter takes, and the two accessors.
// A class's table chains to its parent's, and a row in a class shadows the row with the same
// key further up. Lookups happen on every property read and write a script makes, so each
// table carries an index of its rows built while compiling: one entry per request a row
// answers (id, effective, keyed, mode), its parents' included, pointing at the first row that
// answers it in the chain's order. So the index keeps the first-match rule, and a lookup is one
// probe of a small hash however deep the class: no rows are scanned at run time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>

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

// What a row's accessor works on: the object, the part it is seen through, for keyed rows
// the key between the brackets, and for the rows of a chunk of an object's text the range of
// code units the chunk covers.
struct RyPropertyTarget
{
    RyObject *object;
    uint32_t part_id;
    RyNameRef key;
    uint32_t start = 0;
    uint32_t end = 0;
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
    uint32_t key;
    const RyPropertyInfo *row;
};

struct RyPropertyTable
{
    const RyPropertyTable *parent;
    size_t count;
    const RyPropertyInfo *rows;
    // An open-addressed hash of every request the table's chain answers, its own rows and its
    // parents' together, each with the row that serves it: a power of two of slots, at most
    // half of them in use, probed from the slot the key's hash names.
    const RyPropertyIndexEntry *index;
    uint32_t index_shift;
    size_t index_count;
};

// Ids of property words are below this; a request for a larger id finds nothing.
constexpr uint32_t kRyPropertyIdLimit = uint32_t(1) << 27;
constexpr uint32_t kRyPropertyIndexEmpty = UINT32_MAX;

constexpr uint32_t RyPropertyIndexKey(uint32_t property_id, bool effective, bool array,
                                      RyPropertyMode mode)
{
    return property_id << 5 | uint32_t(mode) << 2 | uint32_t(array) << 1 | uint32_t(effective);
}

// Fibonacci hashing: the top bits of the key times the golden ratio name the first slot.
constexpr uint32_t RyPropertyIndexSlot(uint32_t key, uint32_t shift)
{
    return (key * 0x9E3779B1u) >> shift;
}

// Twice as many slots as requests, at least four.
constexpr uint32_t RyPropertyIndexBits(size_t requests)
{
    uint32_t bits = 2;
    while ((size_t(1) << bits) < requests * 2)
        bits++;
    return bits;
}

// The index of a table of N rows below a parent whose index holds Inherited requests: its own
// rows answer at most 2N more.
template <size_t N, size_t Inherited> struct RyPropertyIndex
{
    static constexpr uint32_t kBits = RyPropertyIndexBits(2 * N + Inherited);
    const RyPropertyTable *parent;
    RyPropertyIndexEntry entries[size_t(1) << kBits];
    size_t count;

    constexpr void Enter(uint32_t key, const RyPropertyInfo *row)
    {
        uint32_t mask = (uint32_t(1) << kBits) - 1;
        uint32_t slot = RyPropertyIndexSlot(key, 32 - kBits);
        while (entries[slot].key != kRyPropertyIndexEmpty && entries[slot].key != key)
            slot = (slot + 1) & mask;
        if (entries[slot].key != kRyPropertyIndexEmpty) return;
        entries[slot] = {key, row};
        count++;
    }
};

// The table's own rows are entered first, in table order, then every request of the parent's
// index; a request already entered keeps its row. So each request reaches the first row of
// the first table in the chain that answers it. Inherited is the parent's index count (0 for
// a table without a parent).
template <size_t Inherited, size_t N>
constexpr RyPropertyIndex<N, Inherited> RyPropertyIndexMakeOwn(const RyPropertyInfo (&rows)[N])
{
    RyPropertyIndex<N, Inherited> index{};
    index.parent = nullptr;
    for (RyPropertyIndexEntry &entry : index.entries)
        entry = {kRyPropertyIndexEmpty, nullptr};
    for (const RyPropertyInfo &row : rows)
    {
        if (row.property_id >= kRyPropertyIdLimit) throw "a property id beyond the limit";
        for (bool effective : {false, true})
            if (!row.has_effective || row.effective == effective)
                index.Enter(RyPropertyIndexKey(row.property_id, effective, row.array, row.mode),
                            &row);
    }
    return index;
}

template <size_t N>
constexpr RyPropertyIndex<N, 0> RyPropertyIndexMake(const RyPropertyInfo (&rows)[N])
{
    return RyPropertyIndexMakeOwn<0>(rows);
}

// The parent is taken by reference: a table defined in a header is an inline variable, whose
// address the compiler will not compare with null while compiling.
template <size_t Inherited, size_t N>
constexpr RyPropertyIndex<N, Inherited> RyPropertyIndexMake(const RyPropertyInfo (&rows)[N],
                                                            const RyPropertyTable &parent)
{
    if (parent.index_count != Inherited)
        throw "the inherited count is not the parent's index count";
    RyPropertyIndex<N, Inherited> index = RyPropertyIndexMakeOwn<Inherited>(rows);
    index.parent = &parent;
    for (size_t slot = 0; slot < (size_t(1) << (32 - parent.index_shift)); slot++)
        if (parent.index[slot].key != kRyPropertyIndexEmpty)
            index.Enter(parent.index[slot].key, parent.index[slot].row);
    return index;
}

template <size_t Inherited, size_t N>
constexpr RyPropertyIndex<N, Inherited> RyPropertyIndexMake(const RyPropertyInfo (&rows)[N],
                                                            const RyPropertyTable *parent)
{
    return RyPropertyIndexMake<Inherited>(rows, *parent);
}

template <size_t N, size_t Inherited>
constexpr RyPropertyTable RyPropertyTableMake(const RyPropertyInfo (&rows)[N],
                                              const RyPropertyIndex<N, Inherited> &index)
{
    return {index.parent, N, rows, index.entries, 32 - index.kBits, index.count};
}

// One probe of the index, for the lookups below and for callers on a hot path.
inline bool RyPropertyTableFind(const RyPropertyTable *table, uint32_t property_id, bool effective,
                                bool array, RyPropertyMode mode, const RyPropertyInfo *&r_row)
{
    if (table == nullptr || property_id >= kRyPropertyIdLimit || mode > kRyPropertyModeParagraphs)
        return false;
    uint32_t key = RyPropertyIndexKey(property_id, effective, array, mode);
    uint32_t mask = UINT32_MAX >> table->index_shift;
    for (uint32_t slot = RyPropertyIndexSlot(key, table->index_shift);
         table->index[slot].key != kRyPropertyIndexEmpty; slot = (slot + 1) & mask)
        if (table->index[slot].key == key)
        {
            r_row = table->index[slot].row;
            return true;
        }
    return false;
}

// The row of the table or, failing that, of its parents in turn that answers the request;
// false when none does. The table's index already holds its parents' rows.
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

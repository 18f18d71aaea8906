/*
 * Checks which row a property request reaches, given its id, its plain or effective form, whether
 * it is keyed, and its mode. Tables and their indexes are built at compile time as a chain from
 * button to control to object, beside a table of overlapping rows and an extra table. Lookup goes
 * through the index while Scan walks the rows in order, and the tests hold the two to the same
 * answer. Rows are compared by address, so finding an equal row elsewhere doesn't pass.
 */
#include <gtest/gtest.h>

#include <iterator>
#include <set>

#include "script/property_ids.h"
#include "script/property_table.h"

namespace
{

// Neither accessor is ever called here. They exist so that rows have non-null function pointers,
// which is what the read-only test looks at.
void ReadValue(RyExecContext &, const RyPropertyTarget &, void *) {}
void WriteValue(RyExecContext &, const RyPropertyTarget &, const void *) {}

// The object table's own rows, bound to accessors that do nothing: these tests are about which
// row a request reaches.
#define RY_PROPERTY_ROW(id, effective, type, descriptor, settable, has_effective, array, mode,     \
                        getter, setter)                                                            \
    {id,                                                                                           \
     effective,                                                                                    \
     RyPropertyValueType(type),                                                                    \
     nullptr,                                                                                      \
     ReadValue,                                                                                    \
     settable ? WriteValue : nullptr,                                                              \
     has_effective,                                                                                \
     array,                                                                                        \
     RyPropertyMode(mode)},
// The included list is expanded through the macro above, so the rows keep the order of that list.
// Tests below name some of them by position, such as 0, 13 and 14, and those numbers must follow
// when the list is reordered.
constexpr RyPropertyInfo kObjectRows[] = {
#include "objects/object_property_rows.inc"
};
#undef RY_PROPERTY_ROW
// The index is made from the rows and the table from both, so this order of definitions matters,
// as it does for each table below.
constexpr auto kObjectIndex = RyPropertyIndexMake(kObjectRows);
constexpr RyPropertyTable kObjectTable = RyPropertyTableMake(kObjectRows, kObjectIndex);

// The parameters are not in the order of the struct's fields: has_effective comes before effective
// here, while effective is the second field. Row(id, type, true, true) is a row for effective
// requests only, and Row(id, type) serves both forms, because has_effective stays false.
constexpr RyPropertyInfo Row(uint32_t id, RyPropertyValueType type, bool has_effective = false,
                             bool effective = false, bool array = false,
                             RyPropertyMode mode = kRyPropertyModeObject)
{
    return {id, effective, type, nullptr, ReadValue, WriteValue, has_effective, array, mode};
}

// A control class that answers its own id and a chunk property; a button below it.
constexpr RyPropertyInfo kControlRows[] = {
    Row(kRyPropertyId, kRyPropertyTypeString),
    Row(kRyPropertyTextSize, kRyPropertyTypeUInt16, false, false, false, kRyPropertyModeCharacters),
};
// The parent is given here, to the index, and not to RyPropertyTableMake below. It also supplies
// the template argument, its index_count, so a parent table has to be complete before its child is
// defined.
constexpr auto kControlIndex =
    RyPropertyIndexMake<kObjectTable.index_count>(kControlRows, &kObjectTable);
constexpr RyPropertyTable kControlTable = RyPropertyTableMake(kControlRows, kControlIndex);
// This row answers only effective requests. A plain request for the same property has to pass by
// it and go on up the chain to the object's rows.
constexpr RyPropertyInfo kButtonRows[] = {
    Row(kRyPropertyVisible, kRyPropertyTypeString, true, true),
};
constexpr auto kButtonIndex =
    RyPropertyIndexMake<kControlTable.index_count>(kButtonRows, &kControlTable);
constexpr RyPropertyTable kButtonTable = RyPropertyTableMake(kButtonRows, kButtonIndex);

// Rows that overlap: for property 9 the single row comes first and serves both forms, so the
// plain and effective rows after it are never reached; for property 8 the effective row comes
// before a row that serves both forms, which then answers only plain requests.
constexpr RyPropertyInfo kOverlappingRows[] = {
    Row(9, kRyPropertyTypeBool),
    Row(9, kRyPropertyTypeInt16, true, false),
    Row(9, kRyPropertyTypeInt32, true, true),
    Row(8, kRyPropertyTypeUInt16, true, true),
    Row(8, kRyPropertyTypeUInt32),
    Row(8, kRyPropertyTypeDouble, false, false, true),
    Row(8, kRyPropertyTypeChar, false, false, true),
};
constexpr auto kOverlappingIndex = RyPropertyIndexMake(kOverlappingRows);
constexpr RyPropertyTable kOverlappingTable =
    RyPropertyTableMake(kOverlappingRows, kOverlappingIndex);

// Folds the found flag and the out parameter into one pointer, null when nothing matches, so an
// expectation can name a row or its absence in the same way.
const RyPropertyInfo *Lookup(const RyPropertyTable &table, uint32_t id, bool effective,
                             bool array = false, RyPropertyMode mode = kRyPropertyModeObject)
{
    const RyPropertyInfo *row = nullptr;
    return RyPropertyTableLookup(&table, id, effective, array, mode, row) ? row : nullptr;
}

// The lookup rule as stated: the first row of the first table in the chain that matches.
const RyPropertyInfo *Scan(const RyPropertyTable *table, uint32_t id, bool effective, bool array,
                           RyPropertyMode mode)
{
    // Every row of a table is tried before its parent, which is how a child's row shadows the
    // parent's.
    for (; table != nullptr; table = table->parent)
        for (size_t i = 0; i < table->count; i++)
        {
            const RyPropertyInfo &row = table->rows[i];
            // The effective flag counts only on rows that have separate forms. For a plain request
            // of property 8 in the overlapping table, row 3 is passed over because it is effective
            // only, and row 4 matches because it serves both forms.
            if (row.property_id == id && row.array == array && row.mode == mode &&
                (!row.has_effective || row.effective == effective))
                return &row;
        }
    return nullptr;
}

TEST(ObjectPropertyRows, TheTableHoldsItsRowsOverItsIds)
{
    std::set<uint32_t> ids;
    for (const RyPropertyInfo &row : kObjectRows)
        ids.insert(row.property_id);
    // There are more rows than ids because one property can take several rows, for instance a
    // plain and an effective one, or a keyed one beside an unkeyed one.
    EXPECT_EQ(std::size(kObjectRows), 157u);
    EXPECT_EQ(ids.size(), 100u);
}

TEST(PropertyLookup, RequestsReachTheRowThatServesThem)
{
    // The expected row is an address, or null when the request must fail. Some cases take it from
    // Scan instead of a position, and those keep working when the object's rows are reordered.
    struct Case
    {
        const char *label;
        const RyPropertyTable &table;
        uint32_t id;
        bool effective, array;
        RyPropertyMode mode;
        const RyPropertyInfo *row;
    } cases[] = {
        {"the effective id finds the one id row", kObjectTable, 221, true, false,
         kRyPropertyModeObject, &kObjectRows[0]},
        {"the plain first pixel", kObjectTable, 231, false, false, kRyPropertyModeObject,
         &kObjectRows[13]},
        {"the effective first pixel", kObjectTable, 231, true, false, kRyPropertyModeObject,
         &kObjectRows[14]},
        {"the keyed custom keys", kObjectTable, 651, false, true, kRyPropertyModeObject,
         Scan(&kObjectTable, kRyPropertyCustomKeys, false, true, kRyPropertyModeObject)},
        {"no property of that id", kObjectTable, 999, false, false, kRyPropertyModeObject, nullptr},
        {"object rows serve whole objects only", kObjectTable, 221, false, false,
         kRyPropertyModeCharacters, nullptr},
        {"a keyed form of a property that has none", kObjectTable, 221, false, true,
         kRyPropertyModeObject, nullptr},
        {"an id past the limit does not wrap onto a small one", kObjectTable,
         kRyPropertyId + kRyPropertyIdLimit, false, false, kRyPropertyModeObject, nullptr},
        {"a mode past the last does not spill into the other fields", kObjectTable, 221, false,
         false, RyPropertyMode(8), nullptr},
        {"a control's own row shadows the object's", kControlTable, 221, false, false,
         kRyPropertyModeObject, &kControlRows[0]},
        {"an object row is found for every control", kButtonTable, 217, false, false,
         kRyPropertyModeObject,
         Scan(&kObjectTable, kRyPropertyName, false, false, kRyPropertyModeObject)},
        {"a chunk row of the control", kButtonTable, 300, false, false, kRyPropertyModeCharacters,
         &kControlRows[1]},
        {"the button's effective row", kButtonTable, 273, true, false, kRyPropertyModeObject,
         &kButtonRows[0]},
        {"the plain form passes the button to the object", kButtonTable, 273, false, false,
         kRyPropertyModeObject,
         Scan(&kObjectTable, kRyPropertyVisible, false, false, kRyPropertyModeObject)},
        {"a single row first serves the effective form too", kOverlappingTable, 9, true, false,
         kRyPropertyModeObject, &kOverlappingRows[0]},
        {"an effective row first leaves plain requests to the next", kOverlappingTable, 8, false,
         false, kRyPropertyModeObject, &kOverlappingRows[4]},
        {"of two keyed rows the first", kOverlappingTable, 8, true, true, kRyPropertyModeObject,
         &kOverlappingRows[5]},
    };
    for (const Case &c : cases)
    {
        EXPECT_EQ(Lookup(c.table, c.id, c.effective, c.array, c.mode), c.row) << c.label;
        // Guards the expectations themselves: if the object's rows are reordered, a fixed position
        // may point at a row of another property, and this check says so.
        if (c.row != nullptr)
        {
            EXPECT_EQ(c.row->property_id, c.id) << c.label;
        }
    }
    // The null check comes first and stops the test, since the last line of this test reads
    // through the same pointer.
    ASSERT_NE(Lookup(kObjectTable, kRyPropertyCustomKeys, false, true), nullptr);
    EXPECT_NE(Lookup(kObjectTable, kRyPropertyCustomKeys, false, true),
              Lookup(kObjectTable, kRyPropertyCustomKeys, false, false));
    EXPECT_TRUE(Lookup(kObjectTable, kRyPropertyCustomKeys, false, true)->array);
}

// Compares the index with the plain walk for every id below 1024 in every form. The control table
// needs no entry of its own in the list, because the button's chain runs through it.
TEST(PropertyLookup, TheIndexKeepsTheFirstMatchOfTheWholeChain)
{
    const RyPropertyTable *tables[] = {&kObjectTable, &kButtonTable, &kOverlappingTable};
    for (const RyPropertyTable *table : tables)
        for (uint32_t id = 0; id < 1024; id++)
            for (int form = 0; form < 12; form++)
            {
                // One counter encodes three fields: bit 0 is effective, bit 1 is keyed, and the
                // rest is the mode. Form 7 is a keyed effective request in mode 1, and 12 forms
                // cover modes 0 to 2.
                bool effective = form & 1, array = form & 2;
                RyPropertyMode mode = RyPropertyMode(form >> 2);
                // An assertion and not an expectation, so a broken index stops at its first wrong
                // id instead of printing thousands of failures.
                ASSERT_EQ(Lookup(*table, id, effective, array, mode),
                          Scan(table, id, effective, array, mode))
                    << "id " << id << ", form " << form;
            }
}

// A stack's extra table is consulted only for what its own chain lacks.
constexpr RyPropertyInfo kExtraRows[] = {
    Row(kRyPropertyId, kRyPropertyTypeBool),
    Row(4000, kRyPropertyTypeBool),
};
// Built without a parent: this table stands beside the object's chain, not in it. Its row for the
// id repeats one the chain already has, so consulting it too early would give a different address.
constexpr auto kExtraIndex = RyPropertyIndexMake(kExtraRows);
constexpr RyPropertyTable kExtraTable = RyPropertyTableMake(kExtraRows, kExtraIndex);

// Here the caller passes a name, not a keyed flag, and the lookup works out the form: a null or
// empty key asks for the unkeyed row, any other for the keyed one.
TEST(PropertyLookup, AnObjectsRowIsKeyedByANonEmptyKeyAndFallsBackToTheExtraTable)
{
    RyNameRef key;
    // The test owns this name and releases it at the end, after the cases that borrow it.
    ASSERT_TRUE(RyNameCreateWithNativeChars("size", 4, key));
    const RyPropertyInfo *keyed = Lookup(kObjectTable, kRyPropertyCustomKeys, false, true);
    const RyPropertyInfo *unkeyed = Lookup(kObjectTable, kRyPropertyCustomKeys, false, false);
    struct Case
    {
        const char *label;
        const RyPropertyTable *extra;
        uint32_t id;
        RyNameRef key;
        const RyPropertyInfo *row;
    } cases[] = {
        {"no key", nullptr, 651, nullptr, unkeyed},
        {"the empty name is no key", nullptr, 651, kRyEmptyName, unkeyed},
        {"a key", nullptr, 651, key, keyed},
        {"the chain wins over the extra table", &kExtraTable, 221, nullptr, &kObjectRows[0]},
        {"what the chain lacks comes from the extra table", &kExtraTable, 4000, nullptr,
         &kExtraRows[1]},
        {"neither has it", &kExtraTable, 4001, nullptr, nullptr},
    };
    for (const Case &c : cases)
    {
        // Reset for each case, so that a row left from the case before can't pass for an answer.
        // When neither table has the id, it must still be null afterwards.
        const RyPropertyInfo *row = nullptr;
        bool found =
            RyPropertyTableLookupForObject(&kObjectTable, c.extra, c.id, c.key, false, row);
        EXPECT_EQ(found, c.row != nullptr) << c.label;
        EXPECT_EQ(row, c.row) << c.label;
    }
    RyValueRelease(key);
}

// A row is read-only when its setter is null. That belongs to the row and not to the property: the
// first pixel can be set in its plain form but not in its effective one.
TEST(PropertyLookup, ReadOnlyRowsHaveNoSetter)
{
    struct Case
    {
        const char *label;
        uint32_t id;
        bool effective;
        bool settable;
    } cases[] = {
        {"number", kRyPropertyNumber, false, false},
        {"the long id", kRyPropertyLongId, false, false},
        {"the id", kRyPropertyId, false, true},
        {"the plain first pixel", kRyPropertyForePixel, false, true},
        {"the effective first pixel", kRyPropertyForePixel, true, false},
        {"the effective location", kRyPropertyLocation, true, true},
    };
    for (const Case &c : cases)
    {
        const RyPropertyInfo *row = Lookup(kObjectTable, c.id, c.effective);
        // Must stop the test on null, since the next two checks read through the row.
        ASSERT_NE(row, nullptr) << c.label;
        EXPECT_NE(row->getter, nullptr) << c.label;
        EXPECT_EQ(row->setter != nullptr, c.settable) << c.label;
    }
}

} // namespace

// The plain forms of the object table's accessors: a read or write done in line must leave and
// give exactly what calling the row's accessor does, on every row that has one.
#include <gtest/gtest.h>

#include <string>

#include "objects/object/object.h"
#include "objects/properties/plain_properties.h"
#include "objects/properties/property_table.h"
#include "script/exec_context.h"
#include "script/exec_property_internal.h"

namespace
{

// Two of these, prepared alike, let one take a write through the row's accessor and the other the
// same write in line.
struct Button : RyObject
{
    uint32_t GetType() const override { return 50; }
    const char *GetTypeName() const override { return "button"; }
};

// What the plain accessors change, side by side for two objects.
std::string Fields(const RyObject &object)
{
    // The whole rectangle goes in, not just the side a row writes, so a write in line that moved
    // or resized something extra would show as a difference.
    const RyRectangle &rect = object.GetRect();
    return std::to_string(object.GetFlags()) + " " + std::to_string(object.GetState()) + " " +
           std::to_string(object.GetBorderWidth()) + " " +
           std::to_string(object.GetShadowOffset()) + " " + std::to_string(object.GetOpacity()) +
           " " + std::to_string(rect.x) + "," + std::to_string(rect.y) + "," +
           std::to_string(rect.width) + "," + std::to_string(rect.height);
}

// Gives an object a known start in which the numbers set here all differ, two of them negative, so
// reading a neighbouring field or dropping a sign shows up. The two SetFlag calls with fixed masks
// force some bits on and others off. The lock bit goes last so that the locked argument decides
// it.
void Prepare(RyObject &object, bool locked)
{
    object.SetRect({-5, 9, 33, 44});
    object.SetBorderWidth(7);
    object.SetShadowOffset(-3);
    object.SetOpacity(30);
    object.SetFlag(true, 0x20 | 0x1000);
    object.SetFlag(false, 0x40 | 0x100);
    object.SetFlag(locked, kRyPlainFlagLockLocation);
    object.SetState(true, kRyObjectStateFocused);
}

// The getter's slot read in the row's form, widened as the plain read widens it.
int32_t Widened(RyPropertyValueType type, const RyPropertyScalar &slot)
{
    // A signed slot keeps its sign, so -12 stays -12, while a flag becomes 0 or 1. The default
    // reads the slot as unsigned 16-bit, which fits only rows of that type, so a new plain form of
    // another type needs its own case here.
    switch (type)
    {
    case kRyPropertyTypeBool:
        return slot.flag;
    case kRyPropertyTypeInt16:
        return slot.int16;
    default:
        return slot.uint16;
    }
}

// Walks the real table, so a row added there is covered without a change here. Reading and writing
// are checked apart, because a row may have a plain form for one and not for the other.
TEST(PlainPropertiesTest, EveryPlainRowReadsAndWritesAsItsAccessors)
{
    const RyPropertyTable &table = kRyObjectPropertyTable;
    RyExecContext context;
    for (size_t i = 0; i < table.count; i++)
    {
        const RyPropertyInfo &row = table.rows[i];
        SCOPED_TRACE("property " + std::to_string(row.property_id));
        RyPlainProperty read = RyObjectPlainGetterOf(row);
        if (read.kind != kRyPlainPropertyNone)
        {
            for (bool locked : {false, true})
            {
                Button object;
                Prepare(object, locked);
                RyPropertyScalar slot;
                slot.uint32 = 0;
                row.getter(context, {&object, 0, nullptr}, &slot);
                // Starting from -1 exposes a plain read that answers true without storing a
                // number, wherever the row's own value is something else.
                int32_t number = -1;
                EXPECT_TRUE(RyObjectPlainGet(object, read, number));
                EXPECT_EQ(number, Widened(row.value_type, slot));
            }
        }
        RyPlainProperty write = RyObjectPlainSetterOf(row);
        if (write.kind == kRyPlainPropertyNone) continue;
        const int32_t values[] = {0, 1, -12, 77, 150};
        for (int32_t value : values)
            for (bool locked : {false, true})
            {
                SCOPED_TRACE("value " + std::to_string(value) + (locked ? ", locked" : ""));
                Button through_row, in_line;
                Prepare(through_row, locked);
                Prepare(in_line, locked);
                RyPropertyScalar payload;
                payload.uint32 = 0;
                // The payload must be written in the member the row's type names. For value -12 a
                // flag row gets true, a signed row -12 and an unsigned row 0, since the negative
                // is raised to 0 first.
                if (row.value_type == kRyPropertyTypeBool)
                    payload.flag = value != 0;
                else if (row.value_type == kRyPropertyTypeInt16)
                    payload.int16 = int16_t(value);
                else
                    payload.uint16 = uint16_t(value < 0 ? 0 : value);
                row.setter(context, {&through_row, 0, nullptr}, &payload);
                // The plain write gets the number read back from the payload, not the loop's
                // value, so both objects are asked for the same thing: on an unsigned row -12
                // reaches both as 0.
                EXPECT_TRUE(RyObjectPlainSet(in_line, write, Widened(row.value_type, payload)));
                EXPECT_EQ(Fields(in_line), Fields(through_row));
            }
    }
}

TEST(PlainPropertiesTest, OnlyTheObjectsOwnAccessorsInTheirOwnFormArePlain)
{
    struct Row
    {
        const char *name;
        uint32_t property;
        RyPropertyValueType type;
        RyPlainPropertyKind read;
        RyPlainPropertyKind write;
    };
    // The two rows for 275 differ only in type, and the second must have no plain form in either
    // direction. Traversal reads as an ordinary flag but has a write kind of its own.
    const Row rows[] = {
        {"a flag", 227, kRyPropertyTypeBool, kRyPlainPropertyFlag, kRyPlainPropertyFlag},
        {"traversal", 461, kRyPropertyTypeBool, kRyPlainPropertyFlag, kRyPlainPropertyTraversalOn},
        {"border width", 275, kRyPropertyTypeUInt16, kRyPlainPropertyBorderWidth,
         kRyPlainPropertyBorderWidth},
        {"border width in another form", 275, kRyPropertyTypeInt32, kRyPlainPropertyNone,
         kRyPlainPropertyNone},
        {"width", 274, kRyPropertyTypeUInt16, kRyPlainPropertyWidth, kRyPlainPropertyWidth},
        {"left", 258, kRyPropertyTypeInt16, kRyPlainPropertyLeft, kRyPlainPropertyLeft},
        {"selected, kept in the state", 276, kRyPropertyTypeBool, kRyPlainPropertyNone,
         kRyPlainPropertyNone},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        // The accessors are looked up by property id alone, without the type. Property 275 as a
        // 32-bit integer therefore carries the same getter and setter as its 16-bit row, and only
        // the value type can turn it away.
        RyPropertyInfo info = {row.property,
                               false,
                               row.type,
                               nullptr,
                               RyObjectPropertyGetter(row.property, false, false),
                               RyObjectPropertySetter(row.property, false, false, true),
                               false,
                               false,
                               kRyPropertyModeObject};
        EXPECT_EQ(RyObjectPlainGetterOf(info).kind, row.read);
        EXPECT_EQ(RyObjectPlainSetterOf(info).kind, row.write);
    }
}

} // namespace

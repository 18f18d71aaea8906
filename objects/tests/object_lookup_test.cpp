// What an object answers through its owners: selectability, containment, behaviour
// resolution, inherited themes and text height, edit tracking, and the conversions of float
// rectangles to object rectangles.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "objects/appearance/rectangle_conversions.h"
#include "objects/engine/predefined_names.h"
#include "objects/object/object.h"
#include "objects/object/visitor.h"
#include "script/behavior_table.h"

namespace
{

// The type number is all that sets these objects apart from a plain RyObject. It is enough for
// owner walks that treat groups or cards differently.
template <uint32_t Type> struct Typed : RyObject
{
    uint32_t GetType() const override { return Type; }
};

using Button = Typed<50>;
using Group = Typed<48>;
using Card = Typed<46>;

// A stack whose walk reaches the objects it is given.
struct Stack : RyObject
{
    // The pointers are borrowed, so the objects listed must live as long as the stack is walked.
    // Setting an object's owner does not add it here; a test does both.
    std::vector<RyObject *> children;
    uint32_t GetType() const override { return 41; }
    RyObject *GetStack() override { return this; }
    // A child that answers false ends the walk at once, and the false is passed on so that an
    // outer walk stops too.
    bool VisitChildren(uint32_t options, uint32_t part, RyObjectVisitor &visitor) override
    {
        for (RyObject *child : children)
            if (!child->Visit(options, part, visitor)) return false;
        return true;
    }
};

// Each row puts the flag on at most one level of the chain button, group, card, stack and asks the
// button. With own_only set, just the button's own flag counts, so a forbidding group still leaves
// the answer true.
TEST(ObjectLookup, Selectability)
{
    struct Row
    {
        const char *label;
        bool own, group, card, stack;
        bool own_only, answer;
    };
    const Row rows[] = {
        {"nothing forbids it", false, false, false, false, false, true},
        {"its own flag", true, false, false, false, true, false},
        {"an enclosing group", false, true, false, false, false, false},
        {"the group does not count for its own answer", false, true, false, false, true, true},
        {"the card", false, false, true, false, false, false},
        {"the walk ends below the stack", false, false, false, true, false, true},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.label);
        Stack stack;
        Card card;
        Group group;
        Button button;
        card.SetOwner(&stack);
        group.SetOwner(&card);
        button.SetOwner(&group);
        button.SetExtraFlag(row.own, kRyObjectExtraCantSelect);
        group.SetExtraFlag(row.group, kRyObjectExtraCantSelect);
        card.SetExtraFlag(row.card, kRyObjectExtraCantSelect);
        stack.SetExtraFlag(row.stack, kRyObjectExtraCantSelect);
        EXPECT_EQ(button.IsSelectable(row.own_only), row.answer);
    }
}

// The setting is not copied into the objects: changing it on the stack after the owners are linked
// changes the answer of the card and of the button two levels down.
TEST(ObjectLookup, ShowingInvisibleObjectsIsTheStacksSetting)
{
    struct ShowingStack : Stack
    {
        bool show = false;
        bool GetShowInvisibles() const override { return show; }
    };
    ShowingStack stack;
    Card card;
    Button button, orphan;
    card.SetOwner(&stack);
    button.SetOwner(&card);
    EXPECT_FALSE(button.GetShowInvisibles());
    stack.show = true;
    EXPECT_TRUE(button.GetShowInvisibles());
    EXPECT_TRUE(card.GetShowInvisibles());
    // Without a stack, nothing shows.
    EXPECT_FALSE(orphan.GetShowInvisibles());
}

// The button sits two groups deep, so the outer group can only find it by way of the inner one. An
// object also counts as containing itself, even when it is no group.
TEST(ObjectLookup, Containment)
{
    Card card;
    Group outer, inner;
    Button button, other;
    outer.SetOwner(&card);
    inner.SetOwner(&outer);
    button.SetOwner(&inner);
    other.SetOwner(&card);
    EXPECT_TRUE(outer.IsOrContains(&button));
    EXPECT_TRUE(button.IsOrContains(&button));
    EXPECT_FALSE(outer.IsOrContains(&other));
    EXPECT_FALSE(card.IsOrContains(&button)); // only groups contain
}

// One stack named "Lib" holds three buttons with distinct ids, because a behaviour reference is a
// pair of button id and stack name.
class BehaviorResolution : public testing::Test
{
  protected:
    Stack stack;
    Button first, second, user;
    RyOwned<RyName> stack_name;

    void SetUp() override
    {
        // The hooks are installed before any reference is resolved, as the script side's behaviour
        // table depends on the object code for its lookups.
        RyObjectInstallBehaviorHooks();
        ASSERT_TRUE(RyNameCreateWithNativeChars("Lib", 3, stack_name.out()));
        stack.SetName(stack_name);
        for (Button *button : {&first, &second, &user})
        {
            button->SetOwner(&stack);
            // The owner link leads upwards only; a search from the stack down reaches a button
            // through this list.
            stack.children.push_back(button);
        }
        first.SetId(1002);
        second.SetId(1003);
        user.SetId(1004);
    }
};

TEST_F(BehaviorResolution, FindsTheButtonOfTheNamedStack)
{
    ASSERT_TRUE(user.SetBehaviorReference(1002, stack_name));
    // Setting a reference does not look the button up. It raises this global flag, and the lookup
    // is done by ResolveBehavior.
    EXPECT_TRUE(RyBehaviorsNeedResolving);
    EXPECT_TRUE(user.ResolveBehavior());
    EXPECT_EQ(user.GetBehavior()->GetKey()->GetObject(), &first);
    EXPECT_TRUE(first.IsBehaviour());
}

// A lookup that finds nothing still returns true, and the key stays unresolved with a null object.
// The third row uses 1002, an id that does exist in "Lib", to show that the stack name is taken
// into account. Each row replaces the reference that the row before gave to the same button.
TEST_F(BehaviorResolution, WhatCannotBeFoundStaysUnresolvedWithoutFailing)
{
    struct Row
    {
        const char *label;
        Button *object;
        uint32_t id;
        const char *stack;
    };
    const Row rows[] = {
        {"the object itself", &user, 1004, "Lib"},
        {"no such button", &user, 4242, "Lib"},
        {"no such stack", &user, 1002, "Elsewhere"},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.label);
        RyOwned<RyName> name;
        ASSERT_TRUE(
            RyNameCreateWithNativeChars(row.stack, uint32_t(strlen(row.stack)), name.out()));
        ASSERT_TRUE(row.object->SetBehaviorReference(row.id, name));
        EXPECT_TRUE(row.object->ResolveBehavior());
        EXPECT_FALSE(row.object->GetBehavior()->GetKey()->IsResolved());
        EXPECT_EQ(row.object->GetBehavior()->GetKey()->GetObject(), nullptr);
    }
}

// The first button refers to 1003, the second, which refers back to 1002, the first. Unlike a
// button that cannot be found, such a circle makes the call return false.
TEST_F(BehaviorResolution, ALoopFails)
{
    ASSERT_TRUE(first.SetBehaviorReference(1003, stack_name));
    ASSERT_TRUE(second.SetBehaviorReference(1002, stack_name));
    EXPECT_FALSE(first.ResolveBehavior());
}

TEST(ObjectLookup, ThemesAndTextHeightInherit)
{
    ASSERT_TRUE(RyPredefinedNamesInitialize());
    {
        // The inner scope destroys the objects before the predefined names are finalized below.
        Card card;
        Button button;
        button.SetOwner(&card);
        EXPECT_EQ(button.GetEffectiveTheme(), 1u);
        EXPECT_FALSE(button.UsesOwnerFont());
        card.SetTheme(2);
        EXPECT_EQ(button.GetEffectiveTheme(), 2u);
        EXPECT_TRUE(button.UsesOwnerFont());
        // The 4 says that only the size, 12, is being set. One font attribute of its own is enough
        // to stop the button from using its owner's font, though the legacy theme is still
        // inherited.
        button.SetFontAttributes(4, nullptr, 12, 0);
        EXPECT_FALSE(button.UsesOwnerFont());
        // No height has been set, so 16 is worked out for the size 12; the explicit 20 set next
        // takes its place.
        EXPECT_EQ(button.GetEffectiveTextHeight(), 16);
        button.SetTextHeight(20);
        EXPECT_EQ(button.GetEffectiveTextHeight(), 20);
        EXPECT_TRUE(button.HasPartialTextAttributes());
        Button copy;
        copy.CopyFontAttributes(button);
        EXPECT_EQ(copy.GetFontFlags(), 4u);
        copy.ClearFontAttributes();
        EXPECT_FALSE(copy.HasFontAttributes());
    }
    RyPredefinedNamesFinalize();
}

// The value 1 in the flags says that tracking is on, and an edit adds 2, giving 3. For change bits
// 0x45, the parts 4 and 1 move up to 8 and 2 and make 0x0B with the tracking bit, while 0x40
// leaves no trace.
TEST(ObjectLookup, EditsAreNotedOnlyWhileTracking)
{
    struct Row
    {
        const char *label;
        bool tracking;
        bool edit;
        uint32_t property, bits;
        uint8_t flags;
    };
    const Row rows[] = {
        {"not tracking", false, true, 221, 0, 0},
        {"an edit", true, true, 221, 0, 3},
        {"choosing the custom set is no edit", true, true, 363, 0, 1},
        {"change bits shift by one", true, false, 0, 0x45, 0x0B},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.label);
        // The flag is global and would carry over from an earlier row, so it is cleared before
        // each one.
        RySomethingEdited = false;
        RyObject object;
        object.SetChangeTracking(row.tracking);
        if (row.edit)
            object.NoteEdited(row.property);
        else
            object.NoteChanged(row.bits);
        EXPECT_EQ(object.GetChangeFlags(), row.flags);
        // Anything above 1 means that more than the tracking bit is set, which is exactly when the
        // global flag must have been raised.
        EXPECT_EQ(RySomethingEdited, row.flags > 1);
    }
}

// Property 225 takes the text "31" and stores it as the number 31. Property 226 is refused with
// false for the same text, so callers have to look at the result.
TEST(ObjectLookup, SetPropertyToString)
{
    RyObject object;
    RyOwned<RyString> text;
    ASSERT_TRUE(RyStringCreateWithCString("31", text.out()));
    EXPECT_TRUE(object.SetPropertyToString(225, text));
    EXPECT_EQ(object.GetAltId(), 31);
    EXPECT_FALSE(object.SetPropertyToString(226, text));
}

// The edges are rounded, not the sizes. For x 0.5 and width 2 the edges are 0.5 and 2.5: outwards
// they become 0 and 3, width 3, and inwards 1 and 2, width 1. An interior with no whole unit
// inside has size 0, as for -1.5 to -0.5.
TEST(RectangleConversions, ExteriorAndInterior)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Row
    {
        const char *label;
        RyGRectangle rect;
        RyRectangle exterior, interior;
    };
    // Positions are limited to -32768 to 32767 and sizes to 0 to 65535, so a height of -5 becomes
    // 0. A position out of range is limited without losing the size 10. A NaN position gives 0 and
    // takes its width down to 0, while the other axis is converted as usual.
    const Row rows[] = {
        {"whole numbers", {1, 2, 3, 4}, {1, 2, 3, 4}, {1, 2, 3, 4}},
        {"fractions", {0.5f, 1.25f, 2, 2}, {0, 1, 3, 3}, {1, 2, 1, 1}},
        {"negative fractions", {-1.5f, -0.5f, 1, 1}, {-2, -1, 2, 2}, {-1, 0, 0, 0}},
        {"beyond the coordinates",
         {-1e9f, 1e9f, 10, 10},
         {-32768, 32767, 10, 10},
         {-32768, 32767, 10, 10}},
        {"beyond the sizes", {0, 0, 1e6f, -5}, {0, 0, 65535, 0}, {0, 0, 65535, 0}},
        {"not a number", {nan, 0, 1, 1}, {0, 0, 0, 1}, {0, 0, 0, 1}},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.label);
        for (bool exterior : {true, false})
        {
            RyRectangle got = exterior ? RyRectangleFromGRectangleExterior(row.rect)
                                       : RyRectangleFromGRectangleInterior(row.rect);
            const RyRectangle &want = exterior ? row.exterior : row.interior;
            EXPECT_EQ(got.x, want.x);
            EXPECT_EQ(got.y, want.y);
            EXPECT_EQ(got.width, want.width);
            EXPECT_EQ(got.height, want.height);
        }
    }
}

} // namespace

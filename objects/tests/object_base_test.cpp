// The base class beyond its defaults: what a copy keeps and what it starts without, the packed
// colours and patterns, the id a first open takes from the stack, and the objects that may
// not be deleted yet.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "objects/object/object.h"
#include "script/diagnostic_list.h"
#include "testing/test_text.h"

namespace
{

// A stack as far as ids go: it hands out 1002, 1003 and so on.
struct IdStack : RyObject
{
    // The counter goes up before it is handed out, so this is the id given most recently: 1001
    // means none was taken, 1002 that exactly one was.
    uint32_t last = 1001;
    uint32_t GetType() const override { return 41; }
    RyObject *GetStack() override { return this; }
    uint32_t NextObjectId() override { return ++last; }
};

// The caller owns the returned reference, and the callers here wrap it in RyOwned. A failure is
// recorded but does not stop the test, which then goes on with a null name.
RyNameRef MakeName(const char *text)
{
    RyNameRef name = nullptr;
    EXPECT_TRUE(RyNameCreateWithNativeChars(text, uint32_t(strlen(text)), name));
    return name;
}

RyStringRef MakeString(const char *text)
{
    RyStringRef string = nullptr;
    EXPECT_TRUE(RyStringCreateWithCString(text, string));
    return string;
}

// When there is text, it starts with the error's number and a comma, which is what the caller
// compares. The copied string is released here, so the caller has nothing to free.
std::string Errors()
{
    RyStringRef text = nullptr;
    if (!RyExecErrors->CopyText(text)) return "(none)";
    std::string utf8 = Utf8(text);
    RyValueRelease(text);
    return utf8;
}

TEST(ObjectCopy, KeepsTheLookAndStartsAfresh)
{
    IdStack stack;
    RyObject source;
    source.SetOwner(&stack);
    source.SetId(1010);
    RyOwned<RyName> name(MakeName("Source"));
    source.SetName(name);
    RyRectangle rect = {1, 2, 30, 40};
    source.SetRect(rect);
    // A fresh object has flags 0x960, so a copy that merely started from the defaults would fail
    // the check below.
    source.SetFlags(0x2960);
    RyOwned<RyString> script(MakeString("on mouseUp\nend mouseUp"));
    source.SetScript(script);
    // Both states are on in the source, and the copy is expected to keep only the focused one:
    // selection does not carry over.
    source.SetState(true, kRyObjectStateSelected | kRyObjectStateFocused);
    RyOwned<RyString> red(MakeString("red"));
    source.SetColor(3, {0xFFFF, 0, 0}, red);
    source.SetPatternId(1, 140);
    source.SetAltId(9);
    RyOwned<RyString> tip(MakeString("a tip"));
    source.SetTooltip(tip);
    source.SetTheme(2);
    source.SetExtraFlag(true, kRyObjectExtraCantSelect);
    RyExecContext context;
    RyCustomPropertySet *set;
    ASSERT_TRUE(source.GetCustomPropertySets().FindOrCreate(kRyEmptyName, false, set));
    RyOwned<RyName> key(MakeName("k"));
    RyOwned<RyString> stored(MakeString("v"));
    ASSERT_TRUE(set->StoreValue(context, key, RyValueOf(stored.get())));
    (void)source.Open();

    // The source is open and has id 1010 at this point, so the zero id and zero open count below
    // prove that both are reset in the copy.
    RyObject copy(source);
    EXPECT_EQ(copy.GetId(), 0u);
    EXPECT_EQ(copy.GetOwner(), &stack);
    EXPECT_EQ(copy.GetOpenCount(), 0u);
    EXPECT_TRUE(copy.IsAlone());
    ASSERT_NE(copy.GetHandle(), nullptr);
    EXPECT_NE(copy.GetHandle(), source.GetHandle());
    EXPECT_EQ(copy.GetName(), source.GetName());
    EXPECT_EQ(copy.GetRect().height, 40);
    EXPECT_EQ(copy.GetFlags(), 0x2960u);
    EXPECT_EQ(copy.GetScript(), source.GetScript());
    EXPECT_EQ(copy.GetState(), uint32_t(kRyObjectStateFocused));
    RyColor color;
    RyStringRef color_name;
    ASSERT_TRUE(copy.GetColor(3, color, color_name));
    EXPECT_EQ(color.red, 0xFFFF);
    EXPECT_EQ(Utf8(color_name), "red");
    uint32_t pattern = 0;
    ASSERT_TRUE(copy.GetPatternId(1, pattern));
    EXPECT_EQ(pattern, 140u);
    EXPECT_EQ(copy.GetAltId(), 9);
    EXPECT_EQ(Utf8(copy.GetTooltip()), "a tip");
    EXPECT_EQ(copy.GetTheme(), 2u);
    EXPECT_EQ(copy.GetExtraFlags(), kRyObjectExtraCantSelect);
    // The custom properties are the copy's own.
    RyCustomPropertySet *copied = copy.GetCustomPropertySets().Find(kRyEmptyName, false);
    ASSERT_NE(copied, nullptr);
    EXPECT_NE(copied, set);
    RyOwned<RyString> changed(MakeString("changed"));
    // The source's set is changed only after the copy was taken. If the two shared one set, the
    // fetch below would answer "changed" instead of "v".
    ASSERT_TRUE(set->StoreValue(context, key, RyValueOf(changed.get())));
    RyValueRef value;
    ASSERT_TRUE(copied->FetchValue(context, key, value));
    EXPECT_EQ(Utf8(RyValueAs<RyString>(value)), "v");
    RyValueRelease(value);
    // Opened in the stack, it takes the stack's next id.
    EXPECT_EQ(copy.Open(), 1u);
    // The source already had an id when it was opened and so took none from the stack, which
    // leaves the first one, 1002, for the copy.
    EXPECT_EQ(copy.GetId(), 1002u);
    (void)copy.Close();
    (void)source.Close();
}

TEST(ObjectCopy, TheCopyOfAnOrphanBelongsToTheDefaultStack)
{
    IdStack stack;
    RyObjectHandle::AssignFromObject(RyDefaultStack, &stack);
    RyObject source;
    {
        // The owner dies at the end of this block while the source still names it. The copy is
        // made after that, so it has to fall back on the default stack set above.
        RyObject owner;
        source.SetOwner(&owner);
    }
    RyObject copy(source);
    EXPECT_EQ(copy.GetOwner(), &stack);
    // The default stack is a global handle, so it is cleared before the local stack goes away and
    // later tests start without one.
    RyObjectHandle::AssignFromObject(RyDefaultStack, nullptr);
}

// Each object is opened twice, because only the first open may take an id. A second one taken
// would leave the stack's counter at 1003.
TEST(ObjectBase, AFirstOpenTakesAnIdFromTheStack)
{
    struct Row
    {
        const char *label;
        bool owned;
        uint32_t id;
        uint32_t id_after;
    };
    const Row rows[] = {
        {"an object without an id in a stack", true, 0, 1002},
        {"an object with an id keeps it", true, 1500, 1500},
        {"an object without an owner gets none", false, 0, 0},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.label);
        IdStack stack;
        RyObject object;
        if (row.owned) object.SetOwner(&stack);
        object.SetId(row.id);
        (void)object.Open();
        (void)object.Open();
        EXPECT_EQ(object.GetId(), row.id_after);
        EXPECT_EQ(stack.last, row.id_after == 1002 ? 1002u : 1001u);
        (void)object.Close();
        (void)object.Close();
    }
}

TEST(ObjectColors, ArePackedInNumberOrder)
{
    RyObject object;
    object.SetColor(5, {5, 5, 5}, nullptr);
    object.SetColor(1, {1, 1, 1}, nullptr);
    object.SetColor(3, {3, 3, 3}, nullptr);
    object.SetPatternId(6, 206);
    object.SetPatternId(2, 202);
    struct Row
    {
        uint32_t n;
        bool color;
        bool set;
        uint32_t index;
    };
    // Colours and patterns are indexed separately: pattern 2 has index 0 although colour 1 is set
    // as well. Number 1 is set as a colour but not as a pattern.
    const Row rows[] = {
        {1, true, true, 0},  {3, true, true, 1},  {5, true, true, 2},   {0, true, false, 0},
        {2, false, true, 0}, {6, false, true, 1}, {1, false, false, 0}, {8, true, false, 0},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(std::to_string(row.n) + (row.color ? " colour" : " pattern"));
        uint32_t index = 99;
        bool set =
            row.color ? object.GetColorIndex(row.n, index) : object.GetPatternIndex(row.n, index);
        EXPECT_EQ(set, row.set);
        // The index is compared only for a number that is set; otherwise both sides become 99 and
        // only the answer above counts.
        EXPECT_EQ(set ? index : 99u, set ? row.index : 99u);
    }
    // Colour n has bit n and pattern n has bit 8 + n. Colours 1, 3 and 5 give 0x002A, patterns 2
    // and 6 give bits 10 and 14, or 0x4400, and together they make 0x442A.
    EXPECT_EQ(object.GetColorPatternMask(), 0x442Au);
    // Colour 3 sits at index 1. Taking it out closes the gap, so colour 5 moves from index 2 to 1
    // and must keep its value, while the patterns stay as they were.
    object.RemoveColor(3, 1);
    RyColor color;
    RyStringRef name;
    ASSERT_TRUE(object.GetColor(5, color, name));
    EXPECT_EQ(color.red, 5);
    uint32_t index = 0;
    ASSERT_TRUE(object.GetColorIndex(5, index));
    EXPECT_EQ(index, 1u);
    uint32_t image = 0;
    ASSERT_TRUE(object.GetPatternId(6, image));
    EXPECT_EQ(image, 206u);
    // A removal naming the wrong index changes nothing.
    object.RemovePattern(6, 0);
    EXPECT_TRUE(object.GetPatternId(6, image));
}

TEST(ObjectBase, TheMenuOwnerCannotBeDeleted)
{
    RyObject owner;
    struct Row
    {
        const char *label;
        bool menu_state;
        bool menu_owner;
    };
    const Row rows[] = {
        {"in menu mode", true, false},
        {"the menu owner", false, true},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.label);
        // The error list is global. Without this, the entry left by the first row could satisfy
        // the check in the second.
        RyExecErrors->Clear();
        RyObject object;
        object.SetOwner(&owner);
        object.SetState(row.menu_state, kRyObjectStateMenuMode);
        RyObjectHandle::AssignFromObject(RyMenuOwner, row.menu_owner ? &object : nullptr);
        EXPECT_FALSE(object.CanDelete());
        EXPECT_EQ(Errors().substr(0, 4), "347,");
        // With the menu owner and the menu state both cleared, the same object may be deleted, so
        // nothing else was blocking it. The global handle must also not go on naming an object
        // that ends with this round.
        RyObjectHandle::AssignFromObject(RyMenuOwner, nullptr);
        object.SetState(false, kRyObjectStateMenuMode);
        EXPECT_TRUE(object.CanDelete());
    }
    RyExecErrors->Clear();
}

} // namespace

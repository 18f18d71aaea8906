// The texts a walk of an array's keys makes for integer keys: each remembers its integer, and
// the next key is written over it only while nothing but its one holder holds it and it has
// the room.
#include <climits>
#include <string>

#include "foundation/strings/string_internal.h"
#include "foundation/values/name.h"
#include "test_support.h"

namespace
{

RyOwned<RyString> IndexText(int32_t index)
{
    RyOwned<RyString> text;
    EXPECT_TRUE(RyNameCreateIndexText(index, text.out()));
    return text;
}

// The text reads as the integer both by what it remembers and by its digits.
void ExpectIndexText(RyStringRef text, int32_t index, const std::string &name)
{
    EXPECT_EQ(NativeTextOf(text), std::to_string(index)) << name;
    int32_t found = 0;
    EXPECT_TRUE(RyNameTextIsIndex(text, found)) << name;
    EXPECT_EQ(found, index) << name;
    double number = 0;
    EXPECT_TRUE(RyStringGetNumericValue(text, number)) << name;
    EXPECT_EQ(number, index) << name;
    RyOwned<RyString> fresh = MakeNative(std::to_string(index));
    EXPECT_TRUE(RyStringIsEqualTo(text, fresh, kRyStringOptionExact)) << name;
    EXPECT_TRUE(RyNameTextIsIndex(fresh, found) && found == index) << name;
}

struct RewriteRow
{
    const char *name;
    int32_t from, to;
    bool written;
};

// A text of up to seven characters has seven characters' room, a longer one room for any
// integer's text.
const RewriteRow kRewriteRows[] = {
    {"the same length", 300000, 299999, true},
    {"shorter", 123456, 7, true},
    {"one to seven characters", 7, 1234567, true},
    {"seven to eight characters", 1234567, 12345678, false},
    {"one to eleven characters", 5, INT_MIN, false},
    {"eight to eleven characters", 12345678, INT_MIN, true},
    {"eleven to one character", INT_MIN, 0, true},
    {"negative to positive", -42, 42, true},
    {"ten characters to ten", INT_MAX, 1000000000, true},
};

} // namespace

TEST(IndexText, ATextHeldOnceTakesAnotherIntegersTextWhereItHasTheRoom)
{
    for (const RewriteRow &row : kRewriteRows)
    {
        RyOwned<RyString> text = IndexText(row.from);
        ExpectIndexText(text, row.from, row.name);
        EXPECT_EQ(RyNameRewriteIndexText(text, row.to), row.written) << row.name;
        ExpectIndexText(text, row.written ? row.to : row.from, row.name);
    }
}

TEST(IndexText, ATextHeldElsewhereSharedOrChangedIsNeverWrittenOver)
{
    struct Row
    {
        const char *name;
        // Makes the text as the row has it, keeping what else holds it in the second.
        void (*prepare)(RyOwned<RyString> &text, RyOwned<RyValue> &other);
        // Whether the text still remembers its integer afterwards, and whether it reads as
        // the integer's text (UTF-16 is left to the name it converts to).
        bool remembers, reads_as_index;
    };
    const Row rows[] = {
        {"held twice",
         [](RyOwned<RyString> &text, RyOwned<RyValue> &other)
         { other.reset(RyValueRetain(RyValueOf(text.get()))); },
         true, true},
        {"the text of a name",
         [](RyOwned<RyString> &text, RyOwned<RyValue> &other)
         {
             RyOwned<RyName> name;
             ASSERT_TRUE(RyNameCreate(text, name.out()));
             other.reset(RyValueOf(name.take()));
         },
         true, true},
        {"interned",
         [](RyOwned<RyString> &text, RyOwned<RyValue> &)
         {
             RyValueRef unique;
             ASSERT_TRUE(RyValueInter(RyValueOf(text.get()), unique));
             ASSERT_EQ(unique, RyValueOf(text.get()));
             RyValueRelease(unique);
         },
         true, true},
        {"held as UTF-16",
         [](RyOwned<RyString> &text, RyOwned<RyValue> &)
         { ASSERT_TRUE(RyStringMakeUnicode(text)); },
         false, false},
        {"not made as an integer's text",
         [](RyOwned<RyString> &text, RyOwned<RyValue> &) { text = MakeNative("2468"); }, false,
         true},
    };
    for (const Row &row : rows)
    {
        RyOwned<RyString> text = IndexText(2468);
        RyOwned<RyValue> other;
        row.prepare(text, other);
        EXPECT_FALSE(RyNameRewriteIndexText(text, 13579)) << row.name;
        EXPECT_EQ(NativeTextOf(text), "2468") << row.name;
        int32_t found = 0;
        EXPECT_EQ(RyNameTextIsIndex(text, found), row.reads_as_index) << row.name;
        EXPECT_TRUE(!row.reads_as_index || found == 2468) << row.name;
        int32_t remembered = 0;
        EXPECT_EQ(RyStringGetIndexOfText(text, remembered), row.remembers) << row.name;
    }
}

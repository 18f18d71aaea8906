// Whole stack files through the dispatch root: a stack with substacks, custom property sets,
// a behaviour, a theme, colours, patterns and a non-Latin tooltip written, read and written
// again in every format; the versions chosen; the files refused; script-only stacks.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "foundation/collections/data.h"
#include "foundation/strings/string_encoding.h"
#include "foundation/values/owned.h"
#include "objects/appearance/logical_font_table.h"
#include "objects/dispatch/dispatch.h"
#include "objects/engine/predefined_names.h"
#include "objects/io/array_streams.h"
#include "objects/io/primitives.h"
#include "objects/modes/variant_factories.h"
#include "objects/tests/stream_bytes.h"
#include "script/behavior_table.h"
#include "script/result_variable.h"
#include "script/variable.h"
#include "stack/card/card.h"
#include "stack/core/stack.h"
#include "stack/group/group.h"
#include "testing/test_text.h"

namespace
{

// The name is held until the end of the full expression, so Name("x").get() may be handed straight
// to a call but must not be kept beyond it.
RyOwned<RyName> Name(const char *text)
{
    return RyOwned<RyName>(RyNAME(text));
}

std::u16string ResultText()
{
    RyValueRef value = RyTheResult->GetValueRef();
    // A result that is not a string is answered as empty text, so that a comparison fails instead
    // of the cast below reading the wrong type.
    if (RyValueGetTypeCode(value) != kRyValueTypeCodeString) return u"";
    return TextOf(RyValueAs<RyString>(value));
}

class StackFileTest : public BigEndianTest
{
  protected:
    void SetUp() override
    {
        BigEndianTest::SetUp();
        ASSERT_TRUE(RyPredefinedNamesInitialize());
        // A new root for each test, so its lists of stacks start out empty.
        RyDispatcher = new RyDispatch;
    }
    void TearDown() override
    {
        // The stacks that tests leave in the root's lists go with it, so this comes before the
        // font table and the predefined names are taken down.
        delete RyDispatcher;
        RyLogicalFontTableReset();
        RyPredefinedNamesFinalize();
        BigEndianTest::TearDown();
    }

    // Goes through the mode's factory. The stack is in no list yet: the caller has to delete it or
    // hand it to the root or to another stack.
    static RyStack *NewStack(const char *name)
    {
        RyStack *stack = nullptr;
        EXPECT_TRUE(RyModeCreateStack(stack));
        stack->SetName(Name(name).get());
        return stack;
    }

    // The new array belongs to the caller, who puts it in a RyOwned. The values are passed by
    // reference, so their owners have to live at least until this returns.
    static RyArrayRef Array(std::initializer_list<std::pair<const char *, RyValueRef>> items)
    {
        RyArrayRef array = nullptr;
        EXPECT_TRUE(RyArrayCreateMutable(array));
        for (const auto &[key, value] : items)
            EXPECT_TRUE(RyArrayStoreValue(array, false, Name(key).get(), value));
        return array;
    }

    // The stack the formats must carry whole.
    static RyStack *RichStack()
    {
        RyStack *stack = NewStack("Main");
        stack->SetId(1001);
        stack->SetRect({0, 0, 400, 300});
        stack->SetScript(RySTR("on mouseUp\n  beep\nend mouseUp"));
        RyCustomPropertySetList &sets = stack->GetCustomPropertySets();
        RyCustomPropertySet *unnamed = nullptr, *named = nullptr;
        // The unnamed set is listed first. Formats before 7000 match a set's parts by its
        // position, so this order is part of what the saved bytes depend on.
        EXPECT_TRUE(sets.Append(kRyEmptyName, unnamed));
        EXPECT_TRUE(sets.Append(Name("prefs").get(), named));
        // Makes the nesting three levels deep in the unnamed set: tree, then inner, then depth. A
        // format that carried only one level would lose the innermost text.
        RyOwned<RyArray> inner(Array({{"depth", RyValueOf(RySTR("two"))}}));
        RyOwned<RyArray> nested(
            Array({{"inner", RyValueOf(inner.get())}, {"leaf", RyValueOf(RySTR("one"))}}));
        RyOwned<RyArray> flat(
            Array({{"color", RyValueOf(RySTR("blue"))}, {"tree", RyValueOf(nested.get())}}));
        EXPECT_TRUE(unnamed->SetArray(flat));
        RyOwned<RyArray> prefs(
            Array({{"size", RyValueOf(RySTR("12"))}, {"list", RyValueOf(nested.get())}}));
        EXPECT_TRUE(named->SetArray(prefs));
        EXPECT_TRUE(stack->SetBehaviorReference(0, Name("Library").get()));
        stack->SetTheme(2);
        // One colour with a name and one without, so both forms have to survive a save.
        stack->SetColor(0, {0xFFFF, 0, 0}, RySTR("red"));
        stack->SetColor(1, {0, 0, 0xFFFF}, nullptr);
        stack->SetPatternId(1, 200);
        RyOwned<RyString> tooltip;
        // Three characters outside the older formats' one-byte text, for the loss that is expected
        // there.
        EXPECT_TRUE(RyStringCreateWithChars(u"\u65e5\u672c\u8a9e", 3, tooltip.out()));
        stack->SetTooltip(tooltip);
        // Fonts of their own on the stack and on a substack: the font table built before the
        // save must hold both, or the save fails.
        stack->SetFontAttributes(4, nullptr, 18, 0);
        RyStack *first = NewStack("First sub");
        // The first argument tells which attributes are the stack's own: 4 is the size, 3 is the
        // font name with the style, and 7 is all three. This substack therefore leaves its size to
        // the main stack, whatever is passed for it.
        first->SetFontAttributes(3, Name("Courier").get(), 0, 1);
        stack->AppendSubstack(first);
        stack->AppendSubstack(NewStack("Second sub"));
        return stack;
    }

    // The stack is only read from, so one stack can be saved in several versions in turn. An empty
    // result stands for a save that failed.
    static std::string Saved(RyStack *stack, uint32_t version)
    {
        return Written([&](RyIOHandle *h)
                       { return RyDispatcher->WriteStackStream(stack, h, version); });
    }

    // The result is in no list of the root and is the caller's to destroy. Null together with a
    // null message means that the bytes were not taken for a binary stack at all, while a message
    // means that they were and that reading failed.
    static RyStack *Read(const std::string &bytes, const char **r_message = nullptr)
    {
        ReadHandle handle(bytes);
        RyStack *stack = nullptr;
        const char *message = nullptr;
        RyIOStatus status = RyDispatcher->ReadStackStream(nullptr, handle, nullptr, stack, message);
        if (r_message != nullptr) *r_message = message;
        // Holds for every read in these tests: a message comes with a failure and only with one.
        EXPECT_EQ(status == kRyIOStatusNormal, message == nullptr);
        return stack;
    }

    // Null stands alike for a missing set, a set without an array and a missing key. The value
    // still belongs to the set's array and must not be released.
    static RyValueRef Fetch(RyCustomPropertySet *set, const char *key)
    {
        RyValueRef value = nullptr;
        if (set == nullptr || set->GetArray() == nullptr ||
            !RyArrayFetchValue(set->GetArray(), false, Name(key).get(), value))
            return nullptr;
        return value;
    }
};

TEST_F(StackFileTest, EveryFormatSavesLoadsAndSavesTheSameBytes)
{
    RyStack *stack = RichStack();
    for (uint32_t version : {2400u, 2700u, 5500u, 7000u, 8000u, 8100u})
    {
        SCOPED_TRACE(version);
        std::string bytes = Saved(stack, version);
        RyStack *read = Read(bytes);
        ASSERT_NE(read, nullptr);
        // Saving again also covers the fields that have no check of their own below. Hex is
        // compared so that a mismatch can be read in the output.
        EXPECT_EQ(HexOf(Saved(read, version)), HexOf(bytes));

        EXPECT_EQ(TextOf(RyNameGetString(read->GetName())), u"Main");
        EXPECT_EQ(read->GetId(), 1001u);
        EXPECT_EQ(TextOf(read->GetScript()), u"on mouseUp\n  beep\nend mouseUp");
        ASSERT_EQ(read->GetSubstackCount(), 2u);
        RyStack *first = read->GetFirstSubstack();
        EXPECT_EQ(TextOf(RyNameGetString(first->GetName())), u"First sub");
        RyNameRef font = nullptr;
        uint16_t size = 0, style = 0;
        EXPECT_EQ(read->GetFontFlags(), 4u);
        EXPECT_EQ(first->GetFontFlags(), 3u);
        (void)first->GetEffectiveFontAttrs(font, size, style);
        EXPECT_EQ(TextOf(RyNameGetString(font)), u"Courier");
        EXPECT_EQ(style, 1);
        // The substack has no size of its own, so this 18 comes from the main stack. It shows that
        // both the flags and the link to the owner were restored.
        EXPECT_EQ(size, 18);
        RyCustomPropertySet *unnamed = read->GetCustomPropertySets().Find(kRyEmptyName, false);
        RyCustomPropertySet *prefs = read->GetCustomPropertySets().Find(Name("prefs").get(), false);
        ASSERT_NE(prefs, nullptr);
        EXPECT_TRUE(RyValueIsEqualTo(Fetch(unnamed, "color"), RyValueOf(RySTR("blue"))));
        // Nested arrays come back in every format, through the extension block before 7000.
        RyValueRef tree = Fetch(unnamed, "tree");
        // Asserted, not just expected, because the cast that follows is good only for an array.
        ASSERT_TRUE(tree != nullptr && RyValueIsArray(tree));
        RyValueRef inner = nullptr;
        ASSERT_TRUE(RyArrayFetchValue(RyValueAs<RyArray>(tree), false, Name("inner").get(), inner));
        ASSERT_TRUE(RyValueIsArray(inner));
        EXPECT_TRUE(RyValueIsArray(Fetch(prefs, "list")));
        EXPECT_TRUE(RyValueIsEqualTo(Fetch(prefs, "size"), RyValueOf(RySTR("12"))));
        ASSERT_NE(read->GetBehavior(), nullptr);
        EXPECT_EQ(TextOf(RyNameGetString(read->GetBehavior()->GetKey()->GetStackName())),
                  u"Library");
        EXPECT_EQ(read->GetTheme(), 2u);
        RyColor color = {};
        RyStringRef color_name = nullptr;
        ASSERT_TRUE(read->GetColor(0, color, color_name));
        EXPECT_EQ(TextOf(color_name), u"red");
        ASSERT_TRUE(read->GetColor(1, color, color_name));
        EXPECT_EQ(color.blue, 0xFFFF);
        uint32_t pattern = 0;
        ASSERT_TRUE(read->GetPatternId(1, pattern));
        EXPECT_EQ(pattern, 200u);
        // Before 5500 each character that the format cannot hold is written as one question mark,
        // so three come back. The second save still matches, because question marks are written
        // unchanged.
        EXPECT_EQ(TextOf(read->GetTooltip()), version < 5500 ? u"???" : u"\u65e5\u672c\u8a9e");
        // Done inside the loop, so the next version is read with this stack gone.
        RyDispatcher->DestroyStack(read);
    }
    delete stack;
}

// A control that no card holds is still saved with the stack: its font must reach the font
// table too, or the save fails (its record could name no font).
TEST_F(StackFileTest, AControlOnNoCardKeepsItsFont)
{
    RyStack *stack = NewStack("Main");
    stack->SetId(1001);
    auto *card = new RyCard;
    card->SetId(stack->NextObjectId());
    stack->AddCard(card);
    auto *group = new RyGroup;
    group->SetId(stack->NextObjectId());
    group->SetFontAttributes(7, Name("Courier").get(), 14, 1);
    // Put on the stack's own list only. The card added before it holds nothing, so a walk over the
    // cards alone would miss this group.
    stack->AppendControl(group);
    std::string bytes = Saved(stack, 8100);
    // A font missing from the table makes the save fail, which shows up here as no bytes.
    ASSERT_FALSE(bytes.empty());
    RyStack *read = Read(bytes);
    ASSERT_NE(read, nullptr);
    RyControl *control = read->GetControls();
    ASSERT_NE(control, nullptr);
    RyNameRef font = nullptr;
    uint16_t size = 0, style = 0;
    EXPECT_EQ(control->GetFontFlags(), 7u);
    (void)control->GetEffectiveFontAttrs(font, size, style);
    EXPECT_EQ(TextOf(RyNameGetString(font)), u"Courier");
    EXPECT_EQ(size, 14);
    EXPECT_EQ(style, 1);
    RyDispatcher->DestroyStack(read);
    delete stack;
}

// The walk that finds controls on no card goes along the stack's list and the cards' ids
// together; a list in no order of ids, with cards holding controls far from where the list
// has them, must still find exactly the controls no card holds.
TEST_F(StackFileTest, ControlsOnNoCardAreFoundWhateverOrderTheListHas)
{
    RyStack *stack = NewStack("Main");
    stack->SetId(1001);
    RyCard *cards[2];
    for (RyCard *&card : cards)
    {
        card = new RyCard;
        card->SetId(stack->NextObjectId());
        stack->AddCard(card);
    }
    // List position -> id, the card that holds it (-1 for none) and its font size.
    struct Row
    {
        // The ids rise and fall along the list, and each card's controls lie apart in it: card 0
        // holds 10, 80 and 30, card 1 holds 90 and 70, and 40, 20 and 95 are on none. Every size
        // is used once, so a control that got another one's font is caught by its size alone.
        uint32_t id;
        int card;
        uint16_t size;
    } rows[] = {{90, 1, 20},  {40, -1, 21}, {10, 0, 22},  {80, 0, 23},
                {20, -1, 24}, {70, 1, 25},  {95, -1, 26}, {30, 0, 27}};
    for (const Row &row : rows)
    {
        auto *group = new RyGroup;
        group->SetId(row.id);
        group->SetFontAttributes(7, Name("Courier").get(), row.size, 0);
        stack->AppendControl(group);
        if (row.card >= 0)
        {
            // Placing the control on a card leaves it on the stack's list too, at the position
            // where it was appended.
            ASSERT_NE(cards[row.card]->AddControlOnTop(group), nullptr);
        }
        else // as it reads back, so that a second save matches
            group->SetFlag(true, kRyGroupFlagSharedBehavior);
    }
    std::string bytes = Saved(stack, 8100);
    ASSERT_FALSE(bytes.empty());
    RyStack *read = Read(bytes);
    ASSERT_NE(read, nullptr);
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.id);
        // Found by id and not by position, so the check does not depend on the order in which the
        // controls were read.
        RyControl *control = read->FindControlById(kRyTypeAnyControl, row.id, false);
        ASSERT_NE(control, nullptr);
        RyNameRef font = nullptr;
        uint16_t size = 0, style = 0;
        (void)control->GetEffectiveFontAttrs(font, size, style);
        EXPECT_EQ(size, row.size);
    }
    // Equal bytes also show that the list kept its unsorted order.
    EXPECT_EQ(Saved(read, 8100), bytes);
    RyDispatcher->DestroyStack(read);
    delete stack;
}

// Before 7000 a set's flat elements, its arrays and its name lie in three places and meet again
// by the set's position in the list: whichever sets hold arrays, and wherever the unnamed set
// stands, every set comes back with every element, as from the current format's tagged records.
TEST_F(StackFileTest, NestedCustomPropertiesComeBackWholeIn5500AndTheCurrentFormat)
{
    RyOwned<RyArray> deepest(Array({{"leaf", RyValueOf(RySTR("three"))}}));
    // The keys 1 and 2 look like numbers but are stored as names, and the second leads to yet
    // another array, so the nesting continues below a numbered element.
    RyOwned<RyArray> deeper(
        Array({{"1", RyValueOf(RySTR("one"))}, {"2", RyValueOf(deepest.get())}}));
    // A set of this kind has no flat element at all, so in 5500 its flat part is empty and
    // everything it holds has to come from the extension block.
    RyOwned<RyArray> arrays(Array({{"tree", RyValueOf(deeper.get())}}));
    RyOwned<RyArray> mixed(
        Array({{"tree", RyValueOf(deeper.get())}, {"color", RyValueOf(RySTR("blue"))}}));
    RyOwned<RyArray> flat(Array({{"size", RyValueOf(RySTR("12"))}}));
    struct Case
    {
        const char *what;
        // An empty name stands for the unnamed set. The arrays are only borrowed from the owners
        // above, which outlive the cases.
        std::vector<std::pair<const char *, RyArrayRef>> sets;
    };
    // In the fourth case the first two sets have no arrays, so those found in the extension block
    // have to land on the third, c, and not on the first one met. In the third case the unnamed
    // set comes second, so it cannot be taken for granted at the front.
    const Case cases[] = {
        {"the unnamed set holding only arrays", {{"", arrays}}},
        {"a named set alone, holding only arrays", {{"prefs", arrays}}},
        {"a named set listed before the unnamed one", {{"prefs", mixed}, {"", mixed}}},
        {"arrays in the last of three named sets", {{"a", flat}, {"b", flat}, {"c", arrays}}},
        {"the unnamed set flat and a named set with arrays", {{"", flat}, {"prefs", mixed}}},
    };
    for (const Case &c : cases)
        for (uint32_t version : {5500u, 8100u})
        {
            SCOPED_TRACE(testing::Message() << c.what << " in " << version);
            RyStack *stack = NewStack("Main");
            for (const auto &[name, array] : c.sets)
            {
                RyCustomPropertySet *set = nullptr;
                // The temporary name lives until Append returns, which is as long as the list may
                // use the reference passed in.
                ASSERT_TRUE(stack->GetCustomPropertySets().Append(
                    *name != 0 ? Name(name).get() : kRyEmptyName, set));
                ASSERT_TRUE(set->SetArray(array));
            }
            std::string bytes = Saved(stack, version);
            RyStack *read = Read(bytes);
            ASSERT_NE(read, nullptr);
            for (const auto &[name, array] : c.sets)
            {
                RyCustomPropertySet *set = read->GetCustomPropertySets().Find(
                    *name != 0 ? Name(name).get() : kRyEmptyName, false);
                ASSERT_TRUE(set != nullptr && set->GetArray() != nullptr) << name;
                // Compares whole arrays, nested levels included, so an extra element fails just as
                // a lost one does.
                EXPECT_TRUE(RyValueIsEqualTo(RyValueOf(set->GetArray()), RyValueOf(array))) << name;
            }
            EXPECT_EQ(HexOf(Saved(read, version)), HexOf(bytes));
            RyDispatcher->DestroyStack(read);
            delete stack;
        }
}

// A file may hold something in the stack's own section of the extension block, which the
// engine does not read: this one, in the layout our writer had before the stack's body, holds
// there the common sections with the stack's nested custom properties. Saving writes the
// section back as it was read, in the file's format and after a trip through the current one,
// so that loading and saving loses none of it.
TEST_F(StackFileTest, TheStacksOwnSectionIsWrittenBackAsItWasRead)
{
    // Opened as binary, since any translation of line ends would alter the bytes that are compared
    // below.
    std::ifstream file(RY_SOURCE_DIR
                       "/objects/fuzz/corpus/stack_file/read-stack-5500-older-record-layout",
                       std::ios::binary);
    ASSERT_TRUE(file);
    // The extra parentheses around the first argument keep this from being parsed as the
    // declaration of a function.
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // The fuzz target's choice of reader goes first.
    bytes.erase(0, 1);
    RyStack *read = Read(bytes);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(HexOf(Saved(read, 5500)), HexOf(bytes));
    // The file is 5500, yet the section has to pass through a format with a different layout and
    // come out the same when saved as 5500 again.
    RyStack *current = Read(Saved(read, 8100));
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(HexOf(Saved(current, 5500)), HexOf(bytes));
    RyDispatcher->DestroyStack(current);
    RyDispatcher->DestroyStack(read);
}

TEST_F(StackFileTest, TheCurrentFormatIsWrittenOnlyWhenTheStackNeedsIt)
{
    RyStack *stack = RichStack();
    // With -1 the version is chosen by what the stack holds, and this one needs no more than 7000
    // although 8100 exists. A version that is asked for is answered unchanged, as with 5500 below.
    uint32_t version = RyDispatch::ChooseSaveVersion(stack, -1);
    EXPECT_EQ(version, 7000u);
    // The newer formats open with eight bytes, four letters and the four digits of the version.
    // 2400 opens with a shell script header instead.
    EXPECT_EQ(Saved(stack, version).substr(0, 8), "VURA7000");
    EXPECT_EQ(RyDispatch::ChooseSaveVersion(stack, 5500), 5500u);
    EXPECT_EQ(Saved(stack, 2400).size() > 255, true);
    EXPECT_EQ(Saved(stack, 2400).substr(0, 10), "#!/bin/sh\n");
    delete stack;
}

// A body in a format from before the font table, where a record held its font itself: behind
// a tag as behind a legacy header it reads in that format, and the stack it makes writes a file
// that reads back with the same name and font, an empty font too (whose record bit the writer
// must not keep without the font).
TEST_F(StackFileTest, ABodyFromBeforeTheFontTableReadsAndWritesBack)
{
    // The text passed in stands between the flags and the colours, where such a record kept its
    // font. BytesOfHex drops the spaces and what follows a # sign. The length before a string
    // counts its closing zero, so Old has 4, and 0190 by 012c is the 400 × 300 rectangle whose
    // width is checked below.
    auto body = [](const char *font)
    {
        return BytesOfHex(std::string(R"(
            00 02 0000            # no Mac characters, the format byte, an empty string
            03                    # the stack
            00001000              # id
            0004 4f6c6400         # name "Old"
            00000808              # flags: visible, a font of its own
        )") + font + R"(
            0000 0000 0000        # no colours, patterns or extras
            0000 0000 0190 012c   # rectangle
            00000000              # the two empty strings
            00000000 0000         # no icon, no externals
            00                    # no cards, controls or substacks; the end byte
        )");
    };
    // The 255 bytes of header are borrowed from a real save of a throwaway stack, of which nothing
    // else is used.
    std::string legacy = Saved(NewStack("Header"), 2400).substr(0, 255);
    size_t digits = legacy.find("2.4");
    ASSERT_NE(digits, std::string::npos);
    // Three characters replace three, so the header keeps its length and the body still starts at
    // byte 255.
    legacy.replace(digits, 3, "1.2");
    // The length 0008 is the seven letters and the closing zero. The flags in the body announce a
    // font in both variants, so the empty one still has to supply its four fields.
    const char *courier = "0008 436f757269657200 000e 000c 0055 # Courier, height 14, size 12";
    const char *empty = "0000 0000 0000 0000 # no name, height, size or style";
    struct Row
    {
        const char *name;
        std::string bytes;
        bool courier;
    };
    const Row rows[] = {
        {"a tag", "VURA1200" + body(courier), true},
        {"the legacy header", legacy + body(courier), true},
        {"a tag and an empty font", "VURA1200" + body(empty), false},
        {"the legacy header and an empty font", legacy + body(empty), false},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        const char *message = nullptr;
        RyStack *read = Read(row.bytes, &message);
        ASSERT_NE(read, nullptr) << (message != nullptr ? message : "not a binary stack");
        std::string written = Saved(read, 2400);
        // Reads the stack back from a format that has a font table, so the font must have moved
        // from the record into the table on the way.
        RyStack *again = Read(written, &message);
        ASSERT_NE(again, nullptr) << (message != nullptr ? message : "not a binary stack");
        for (RyStack *stack : {read, again})
        {
            EXPECT_EQ(TextOf(RyNameGetString(stack->GetName())), u"Old");
            EXPECT_EQ(stack->GetRect().width, 400);
            RyNameRef font = nullptr;
            uint16_t size = 0, style = 0;
            (void)stack->GetEffectiveFontAttrs(font, size, style);
            // With the empty font there is no name or size to compare; the check on
            // HasTextAttributes covers that case.
            if (row.courier)
            {
                EXPECT_EQ(TextOf(RyNameGetString(font)), u"Courier");
                EXPECT_EQ(size, 12);
            }
        }
        // Had the writer kept the record's bit with no font behind it, the two stacks could
        // disagree here or the second read could fail.
        EXPECT_EQ(read->HasTextAttributes(), again->HasTextAttributes());
        EXPECT_EQ(Saved(again, 2400), written);
        RyDispatcher->DestroyStack(again);
        RyDispatcher->DestroyStack(read);
    }
}

TEST_F(StackFileTest, ANewerFileIsRefused)
{
    RyStack *stack = RichStack();
    std::string bytes = Saved(stack, 8100);
    // Eight bytes replace eight, so the rest of the file stays where it was and only the version
    // is different.
    bytes.replace(0, 8, "VURAA000");
    const char *message = nullptr;
    EXPECT_EQ(Read(bytes, &message), nullptr);
    ASSERT_NE(message, nullptr);
    EXPECT_STREQ(message, "stack was produced by a newer version");
    // A version just one above the current 8100 must be refused as well: the limit is exact and no
    // nearby version is let through.
    bytes.replace(0, 8, "VURA8101");
    EXPECT_EQ(Read(bytes, &message), nullptr);
    delete stack;
}

TEST_F(StackFileTest, EveryTruncationIsRefusedAndLeavesNothingBehind)
{
    RyStack *stack = RichStack();
    for (uint32_t version : {2400u, 5500u, 8100u})
    {
        std::string bytes = Saved(stack, version);
        // Every length from nothing to one byte short is tried. The whole prefix is read again
        // each time, so the work grows with the square of the file's size.
        for (size_t length = 0; length < bytes.size(); length++)
        {
            // Turned on before every other cut and expected off after each one. A read that left
            // the setting as it found it would fail on the even lengths, and one that turned it on
            // and then gave up would fail on any.
            RyIOSetMacCharacters(length % 2 == 0);
            const char *message = nullptr;
            RyStack *read = Read(bytes.substr(0, length), &message);
            EXPECT_EQ(read, nullptr) << version << " cut at " << length;
            // Does nothing as long as the expectation above holds; if a cut was accepted, it frees
            // the stack.
            delete read;
            // A failed read must take down the stack it had begun, its fonts and its character
            // setting, or the next cut would start from the remains.
            EXPECT_EQ(RyDispatcher->GetStacks(), nullptr);
            EXPECT_FALSE(RyIOGetMacCharacters());
            EXPECT_EQ(RyLogicalFontTableGetCount(), 0u);
            // Cuts too short to be known as a stack come back without a message. Those known as
            // one must all give the same text.
            if (message != nullptr)
            {
                EXPECT_STREQ(message, "stack is corrupted, check for ~ backup file");
                EXPECT_FALSE(RyBehaviorsLoaded);
            }
        }
    }
    delete stack;
}

TEST_F(StackFileTest, AStackFileLoadsAsAMainStackAndASecondPathKeepsTheFirst)
{
    RyStack *stack = RichStack();
    std::string bytes = Saved(stack, 8100);
    delete stack;
    RyStack *loaded = nullptr;
    {
        // The block ends the handle before the stack is used, so the stack cannot depend on the
        // stream it came from.
        ReadHandle handle(bytes);
        ASSERT_EQ(RyDispatcher->LoadStackFile(RySTR("/a/main.ry"), nullptr, handle, loaded),
                  kRyIOStatusNormal);
    }
    ASSERT_NE(loaded, nullptr);
    EXPECT_TRUE(RyDispatcher->IsMainStack(loaded));
    EXPECT_TRUE(RyDispatch::HoldsBehaviorReferences(loaded));
    // The lookup ignores case and reaches into the substacks of a loaded main stack, not only the
    // main stacks themselves.
    EXPECT_EQ(RyDispatcher->FindStackByName(Name("second SUB").get()),
              loaded->GetNextSubstack(loaded->GetFirstSubstack()));
    RyStack *again = nullptr;
    {
        ReadHandle handle(bytes);
        ASSERT_EQ(RyDispatcher->LoadStackFile(RySTR("/b/main.ry"), nullptr, handle, again),
                  kRyIOStatusNormal);
    }
    // Both files hold a stack named Main. The second load succeeds but answers the stack already
    // there, and the two checks after it show that no second one was added to the list.
    EXPECT_EQ(again, loaded);
    EXPECT_EQ(RyDispatcher->GetNextStack(loaded), nullptr);
    RyOwned<RyString> names;
    ASSERT_TRUE(RyDispatcher->GetMainStackNames(names.out()));
    EXPECT_EQ(TextOf(names), u"Main");
}

struct ScriptOnlyRow
{
    const char *name;
    std::string bytes;
    const char16_t *stack;
    const char16_t *script;
    // Null when the header names no behaviour; the check is then left out.
    const char16_t *behavior;
};

std::string Utf16(const std::u16string &text, bool big_endian)
{
    // The byte order mark comes first, FE FF or FF FE, and each unit follows in the same order. In
    // little endian the unit 65E5 is written as E5 65. Units are written one by one, so a
    // surrogate pair would simply take two of them.
    std::string bytes = big_endian ? "\xFE\xFF" : "\xFF\xFE";
    for (char16_t unit : text)
        bytes += big_endian ? std::string{char(unit >> 8), char(unit & 0xFF)}
                            : std::string{char(unit & 0xFF), char(unit >> 8)};
    return bytes;
}

TEST_F(StackFileTest, ScriptOnlyStacksInEachEncoding)
{
    // The header line gives the name and the behaviour and is not part of the script. Its keywords
    // ignore case, and parentscript means the same as behavior. Line ends of CR LF become a single
    // LF in the script, as the UTF-16LE row shows. A file that ends with its header gives an empty
    // script, not a refusal.
    const ScriptOnlyRow rows[] = {
        {"plain", "script \"Tools\"\non go\nend go\n", u"Tools", u"on go\nend go\n", nullptr},
        {"UTF-8 signature", "\xEF\xBB\xBFscript \"Caf\xC3\xA9\"\nput 1", u"Caf\u00e9", u"put 1",
         nullptr},
        {"UTF-16LE", Utf16(u"script \"\u65e5\"\r\non a\r\nend a", false), u"\u65e5", u"on a\nend a",
         nullptr},
        {"UTF-16BE", Utf16(u"script \"B\"\non b\nend b", true), u"B", u"on b\nend b", nullptr},
        {"with behavior", "SCRIPT \"Child\" with behavior \"Parent\"\non c\nend c", u"Child",
         u"on c\nend c", u"Parent"},
        {"parentscript", "script \"Kid\" with parentscript \"Mum\"", u"Kid", u"", u"Mum"},
    };
    for (const ScriptOnlyRow &row : rows)
    {
        SCOPED_TRACE(row.name);
        RyStack *stack = nullptr;
        ReadHandle handle(row.bytes);
        ASSERT_EQ(RyDispatcher->LoadStackFile(RySTR("/s/tools.ry"), nullptr, handle, stack),
                  kRyIOStatusNormal);
        ASSERT_NE(stack, nullptr);
        EXPECT_TRUE(stack->IsScriptOnly());
        // Its one card is current, so that what its script creates has a card to go on.
        ASSERT_NE(stack->GetCards(), nullptr);
        EXPECT_EQ(stack->GetCurrentCard(), stack->GetCards());
        EXPECT_EQ(stack->GetCards()->GetOwner(), stack);
        EXPECT_EQ(TextOf(RyNameGetString(stack->GetName())), row.stack);
        EXPECT_EQ(TextOf(stack->GetScript()), row.script);
        if (row.behavior != nullptr)
        {
            ASSERT_NE(stack->GetBehavior(), nullptr);
            EXPECT_EQ(TextOf(RyNameGetString(stack->GetBehavior()->GetKey()->GetStackName())),
                      row.behavior);
        }
        // Each row loads from the same path, so this stack has to be gone before the next one
        // comes.
        RyDispatcher->DestroyStack(stack);
    }
}

TEST_F(StackFileTest, TextThatIsNoStackIsRefused)
{
    // A main stack is loaded, so the file is offered to the importer, which declines.
    RyDispatcher->AppendStack(NewStack("Home"));
    // In turn: a name without quotes, words after the name that are neither of the two clauses,
    // text with no header, and no text at all.
    const char *cases[] = {"script Tools\non go\nend go", "script \"A\" extra\n", "hello", ""};
    for (const char *text : cases)
    {
        RyStack *stack = nullptr;
        ReadHandle handle(text);
        EXPECT_EQ(RyDispatcher->LoadStackFile(RySTR("/s/x"), nullptr, handle, stack),
                  kRyIOStatusError)
            << text;
        // The status only says that loading failed; the reason is left in the result variable.
        EXPECT_EQ(ResultText(), u"file is not a stack");
    }
}

TEST_F(StackFileTest, AScriptOnlyStackIsWrittenBackInItsLineEndings)
{
    const char *source = "script \"T\" with behavior \"P\"\r\non a\r\nend a";
    // The stack is made without being put on a list of the root, so the test deletes it itself.
    RyStack *stack = RyDispatcher->CreateScriptOnlyStack(source, uint32_t(std::strlen(source)),
                                                         kRyStringEncodingNative);
    ASSERT_NE(stack, nullptr);
    RyOwned<RyData> bytes;
    ASSERT_TRUE(RyDispatcher->ComposeScriptOnlyStack(stack, bytes.out()));
    std::string text(reinterpret_cast<const char *>(RyDataGetBytePtr(bytes)),
                     RyDataGetLength(bytes));
    // The header is put together again from the name and the behaviour, and the UTF-8 signature is
    // added although the source had none. The script is held with plain LF, so the CR LF must have
    // been remembered when the stack was made.
    EXPECT_EQ(text, "\xEF\xBB\xBFscript \"T\" with behavior \"P\"\r\non a\r\nend a");
    delete stack;
}

TEST_F(StackFileTest, TheRootsListsAndDefaults)
{
    RyStack *a = NewStack("A");
    RyStack *b = NewStack("B");
    RyDispatcher->AppendStack(a);
    RyDispatcher->AppendStack(b);
    // Makes b belong to the first main stack, so that the change of first stack below has
    // something to hand over.
    b->SetOwner(a);
    RyStack *c = NewStack("C");
    RyDispatcher->MakeMainStack(c);
    EXPECT_EQ(RyDispatcher->GetStacks(), c);
    // What the former first main stack owned now belongs to the new one.
    EXPECT_EQ(b->GetOwner(), c);
    EXPECT_EQ(RyDispatcher->FindStackByName(Name("b").get()), b);
    // An empty name must find nothing, or any unnamed stack would match it.
    EXPECT_EQ(RyDispatcher->FindStackByName(kRyEmptyName), nullptr);
    EXPECT_STREQ(RyDispatch::GetDefaultColorName(0), "black");
    EXPECT_STREQ(RyDispatch::GetDefaultColorName(1), "white");
    EXPECT_STREQ(RyDispatch::GetDefaultColorName(2), "white");
    EXPECT_STREQ(RyDispatch::GetDefaultColorName(7), "black");
    // A place without a default answers an empty string and not null, so the result can be
    // compared without a check.
    EXPECT_STREQ(RyDispatch::GetDefaultColorName(9), "");
    // Only the first colon divides: greeting is the key and the later colon stays in the text. The
    // lookup then ignores case.
    ASSERT_TRUE(RyDispatcher->StoreNamedText(RySTR("greeting:hello: world")));
    RyOwned<RyString> text;
    ASSERT_TRUE(RyDispatcher->FetchNamedText(Name("GREETING").get(), text.out()));
    EXPECT_EQ(TextOf(text), u"hello: world");
    EXPECT_FALSE(RyDispatcher->FetchNamedText(Name("other").get(), text.out()));
    EXPECT_TRUE(RyDispatcher->CheckPermission(true));
    // A message nobody handles ends at the root as not handled.
    EXPECT_EQ(
        RyDispatcher->HandleMessage(kRyHandlerKindCommand, Name("nothing").get(), nullptr, nullptr),
        kRyExecStatusNotHandled);
}

TEST_F(StackFileTest, StartupStacksBecomeTheFirstMainStack)
{
    // Already there, so that the startup stack has to go ahead of it and not merely be the only
    // one.
    RyDispatcher->AppendStack(NewStack("Earlier"));
    RyStack *stack = RichStack();
    std::string bytes = Saved(stack, 8100);
    delete stack;
    RyStack *main_stack = nullptr;
    {
        ReadHandle handle(bytes);
        ASSERT_EQ(RyDispatcher->LoadStartupStack(handle, main_stack), kRyIOStatusNormal);
    }
    EXPECT_EQ(RyDispatcher->GetStacks(), main_stack);
    EXPECT_EQ(main_stack->GetOwner(), RyDispatcher);
    EXPECT_TRUE(RyDispatch::HoldsBehaviorReferences(main_stack));

    const std::string text = "script \"Startup\"\non startUp\nend startUp\n";
    RyStack *script_only = nullptr;
    {
        // The handle holds more than the script. The length passed is where reading must stop, or
        // the trailing bytes would end up in the script compared below.
        ReadHandle handle(text + "trailing bytes of the capsule");
        ASSERT_EQ(
            RyDispatcher->LoadStartupScriptOnlyStack(handle, uint32_t(text.size()), script_only),
            kRyIOStatusNormal);
    }
    // The later startup stack goes ahead of the earlier one.
    EXPECT_EQ(RyDispatcher->GetStacks(), script_only);
    EXPECT_EQ(TextOf(script_only->GetScript()), u"on startUp\nend startUp\n");
    // The stack that SendStartUp is expected to answer with.
    RyObjectHandle::AssignFromObject(RyDefaultStack, script_only);
    EXPECT_EQ(RyDispatcher->SendStartUp(false), script_only);
    // Cleared while the stack still exists, since TearDown deletes the root and its stacks, and
    // this global outlives them.
    RyObjectHandle::AssignFromObject(RyDefaultStack, nullptr);
}

} // namespace

// Buttons through object pickles: the block a button makes in each form, the newer copies of a
// three-format block replacing the older only when they read, an object that needs a newer
// format in a one-format block whatever is asked, and a block of a kind no class makes failing
// the whole pickle.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "controls/button/button.h"
#include "foundation/collections/data.h"
#include "foundation/values/name.h"
#include "objects/appearance/logical_font_table.h"
#include "objects/engine/predefined_names.h"
#include "objects/tests/stream_bytes.h"
#include "stack/card/card.h"
#include "stack/control/kinds.h"
#include "stack/core/stack.h"
#include "stack/pickle/object_pickle.h"
#include "testing/test_text.h"

namespace
{

// A button whose records need the newest format, as a widget's do.
class NewestFormatButton : public RyButton
{
  public:
    uint32_t GetRequiredFileVersion() const override { return 8000; }
};

RyOwned<RyName> Named(const char *text)
{
    RyOwned<RyName> name;
    EXPECT_TRUE(RyNameCreateWithNativeChars(text, uint32_t(strlen(text)), name.out()));
    return name;
}

uint32_t BigEndian32(const std::string &bytes, size_t at)
{
    return uint32_t(uint8_t(bytes[at])) << 24 | uint32_t(uint8_t(bytes[at + 1])) << 16 |
           uint32_t(uint8_t(bytes[at + 2])) << 8 | uint32_t(uint8_t(bytes[at + 3]));
}

class ButtonPickleTest : public BigEndianTest
{
  protected:
    void SetUp() override
    {
        BigEndianTest::SetUp();
        ASSERT_TRUE(RyPredefinedNamesInitialize());
        RyButtonRegisterKind();
        card = new RyCard;
        card->SetId(stack.NextObjectId());
        stack.AddCard(card);
    }
    void TearDown() override
    {
        RyControlKindRegister(kRyKindButton, nullptr);
        RyLogicalFontTableReset();
        RyPredefinedNamesFinalize();
        BigEndianTest::TearDown();
    }

    static std::string Pickled(const std::vector<RyObject *> &objects, bool multi_format)
    {
        RyObjectPickleContext *context = RyObjectPickleBegin(multi_format);
        EXPECT_NE(context, nullptr);
        for (RyObject *object : objects)
            RyObjectPickleWrite(context, object, 0);
        RyOwned<RyData> data;
        EXPECT_TRUE(RyObjectPickleFinish(context, data.out()));
        return std::string(reinterpret_cast<const char *>(RyDataGetBytePtr(data)),
                           RyDataGetLength(data));
    }
    // The names of the objects read, one a line; "none" when the read fails.
    std::string ReadNames(const std::string &bytes)
    {
        RyOwned<RyData> data;
        EXPECT_TRUE(RyDataCreateWithBytes(bytes.data(), uint32_t(bytes.size()), data.out()));
        RyObject **objects = nullptr;
        uint32_t count = 0;
        if (!RyObjectPickleRead(data, &stack, objects, count)) return "none";
        std::string names;
        for (uint32_t i = 0; i < count; i++)
        {
            std::unique_ptr<RyObject> object(objects[i]);
            names += Utf8(TextOf(RyNameGetString(object->GetName()))) + "\n";
        }
        delete[] objects;
        return names;
    }
    // Where each record of a block's payload starts: the records are the object's stored form
    // at each format, each between the Mac character flag and its font table and an end byte,
    // all three with the same font table.
    static std::vector<size_t> RecordStarts(RyButton &button, const std::string &block,
                                            std::initializer_list<uint32_t> formats)
    {
        size_t stored = 0;
        std::vector<size_t> sizes;
        for (uint32_t format : formats)
        {
            sizes.push_back(
                Written([&](RyIOHandle *handle) { return button.Save(handle, 0, false, format); })
                    .size());
            stored += sizes.back();
        }
        size_t payload = BigEndian32(block, 8);
        size_t fonts = (payload - stored - 2 * formats.size()) / formats.size();
        std::vector<size_t> starts;
        size_t at = 12;
        for (size_t size : sizes)
        {
            starts.push_back(at);
            at += 1 + fonts + size + 1;
        }
        EXPECT_EQ(at, block.size());
        return starts;
    }

    RyStack stack;
    RyCard *card = nullptr;
};

TEST_F(ButtonPickleTest, ABlockHoldsThreeFormatsOrTheNewestAlone)
{
    RyButton button;
    button.SetName(Named("Go"));
    std::string three = Pickled({&button}, true);
    EXPECT_EQ(three.substr(0, 8), "VURA2700");
    EXPECT_EQ(BigEndian32(three, 8), three.size() - 12);
    EXPECT_EQ(RecordStarts(button, three, {2700, 5500, 7000}).size(), 3u);
    std::string one = Pickled({&button}, false);
    EXPECT_EQ(one.substr(0, 8), "VURA8100");
    EXPECT_EQ(RecordStarts(button, one, {8100}).size(), 1u);
    EXPECT_EQ(ReadNames(three), "Go\n");
    EXPECT_EQ(ReadNames(one), "Go\n");

    NewestFormatButton newest;
    EXPECT_EQ(Pickled({&newest}, true).substr(0, 8), "VURA8100");
}

TEST_F(ButtonPickleTest, ADamagedNewerCopyLeavesTheOlderOne)
{
    RyButton button;
    button.SetName(Named("Kept"));
    std::string block = Pickled({&button}, true);
    std::vector<size_t> starts = RecordStarts(button, block, {2700, 5500, 7000});
    ASSERT_EQ(starts.size(), 3u);
    for (size_t copy : {1u, 2u})
    {
        std::string damaged = block;
        // The copy's end byte, which must be 0.
        size_t end = (copy + 1 < starts.size() ? starts[copy + 1] : block.size()) - 1;
        ASSERT_EQ(damaged[end], '\0');
        damaged[end] = '\x01';
        EXPECT_EQ(ReadNames(damaged), "Kept\n") << copy;
    }
}

TEST_F(ButtonPickleTest, AKindNoClassMakesFailsTheWholePickle)
{
    RyButton first, second;
    first.SetName(Named("One"));
    second.SetName(Named("Two"));
    std::string two = Pickled({&first, &second}, false);
    EXPECT_EQ(ReadNames(two), "One\nTwo\n");
    size_t second_block = 12 + BigEndian32(two, 8);
    std::string first_alone = two.substr(0, second_block);
    ASSERT_EQ(RecordStarts(first, first_alone, {8100}).size(), 1u);
    // The kind byte follows the Mac flag and the font table, which take what the stored form
    // leaves of the record.
    size_t stored =
        Written([&](RyIOHandle *handle) { return first.Save(handle, 0, false, 8100); }).size();
    size_t kind = second_block + 12 + (second_block - 12 - stored - 1);
    ASSERT_EQ(uint8_t(two[kind]), kRyKindButton);
    two[kind] = char(99);
    EXPECT_EQ(ReadNames(two), "none");
}

// A button's blocks byte for byte, worked out by hand from the block layout, the object record
// and the button's record: a tag, the payload's length, and per format the Mac character flag,
// an empty font table, the stored form and the end byte.
const char *const kGoRecord8100 = R"(
    00                      # Mac character flag
    0000                    # font table: no entries, the button sets no font
    08                      # kind: button
    000003ea                # id 1002
    0002 476f               # name "Go": compact length, UTF-8
    00400960                # flags: default margins, visible, 3-D, opaque, border
    0000 0000               # colour and pattern mask, colour count
    0000                    # additional flags: nothing optional follows
    000a 0014 001e 0028     # rectangle 10, 20, 30 by 40
    1b                      # check byte: any function of id and flags, readers skip it
    0000                    # menu name: empty
    01                      # family 0, menuMouseButton 1
    00                      # menu mode
    0000                    # accelerator text: empty
    0000 00 00              # acceleratorKey, acceleratorModifiers, mnemonic
    00                      # end byte
)";
// Before 7000 names are native counted strings with their terminator.
const char *const kGoRecord2700 = R"(
    00 0000 08 000003ea
    0003 476f00             # name "Go", terminated
    00400960 0000 0000 0000 000a 0014 001e 0028 1b
    0000 01 00 0000 0000 00 00 00
)";
const char *const kUpRecord8100 = R"(
    00 0000 08 000003eb     # id 1003
    0002 5570               # name "Up"
    00400960 0000 0000 0000 000a 0014 001e 0028
    7c                      # its check byte
    0000 01 00 0000 0000 00 00 00
)";

TEST_F(ButtonPickleTest, TheBlocksAreTheBytesOfTheirTables)
{
    auto make = [](auto *button, uint32_t id, const char *name)
    {
        button->SetId(id);
        button->SetName(Named(name));
        button->SetRect({10, 20, 30, 40});
        button->SetFlags(0x00400960);
    };
    RyButton go, up;
    NewestFormatButton newest;
    make(&go, 1002, "Go");
    make(&up, 1003, "Up");
    make(&newest, 1002, "Go");
    const std::string go_8100 = BytesOfHex(kGoRecord8100);
    const std::string go_2700 = BytesOfHex(kGoRecord2700);
    const std::string up_8100 = BytesOfHex(kUpRecord8100);
    ASSERT_EQ(go_8100.size(), 42u);
    ASSERT_EQ(go_2700.size(), 43u);
    struct Row
    {
        const char *name;
        std::vector<RyObject *> objects;
        bool multi_format;
        std::string expected;
    } rows[] = {
        {"one button, one format", {&go}, false, "VURA8100" + BytesOfHex("0000002a") + go_8100},
        // 2700 and 5500 share every form this button uses; 7000 brings the Unicode names.
        {"one button, three formats",
         {&go},
         true,
         "VURA2700" + BytesOfHex("00000080") + go_2700 + go_2700 + go_8100},
        // Standing in for a widget, whose minimum format is 8000.
        {"a newest-format control", {&newest}, true, "VURA8100" + BytesOfHex("0000002a") + go_8100},
        {"two buttons, two blocks",
         {&go, &up},
         false,
         "VURA8100" + BytesOfHex("0000002a") + go_8100 + "VURA8100" + BytesOfHex("0000002a") +
             up_8100},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        std::string written = Pickled(row.objects, row.multi_format);
        EXPECT_EQ(HexOf(written), HexOf(row.expected));
        // The hand-made bytes read back as the objects, in order.
        std::string names;
        for (RyObject *object : row.objects)
            names += Utf8(TextOf(RyNameGetString(object->GetName()))) + "\n";
        EXPECT_EQ(ReadNames(row.expected), names);
    }
}

// The hand-made three-format block with its 5500 copy damaged (its kind byte made one no class
// makes) pastes the 2700 copy; a hand-made block of such a kind reads nothing at all.
TEST_F(ButtonPickleTest, HandMadeDamagedBlocksKeepTheOlderCopyOrNothing)
{
    std::string go_2700 = BytesOfHex(kGoRecord2700);
    std::string damaged = go_2700;
    damaged[3] = char(99);
    EXPECT_EQ(ReadNames("VURA2700" + BytesOfHex("00000080") + go_2700 + damaged +
                        BytesOfHex(kGoRecord8100).replace(3, 1, 1, char(99))),
              "Go\n");
    EXPECT_EQ(ReadNames("VURA8100" + BytesOfHex("0000002a") + damaged.substr(0, 42)), "none");
}

// A button that counts the ones of its kind still alive.
class CountedButton : public RyButton
{
  public:
    CountedButton() { alive += 1; }
    ~CountedButton() override { alive -= 1; }
    static int alive;
};
int CountedButton::alive = 0;

// A card read from a pickle brings its controls; one that finds no place, or a pickle that
// fails after it, takes them with it.
TEST_F(ButtonPickleTest, ACardThatFindsNoPlaceTakesItsControlsWithIt)
{
    RyControlKindRegister(kRyKindButton, []() -> RyControl * { return new CountedButton; });
    RyCard *source = new RyCard;
    source->SetId(stack.NextObjectId());
    stack.AddCard(source);
    for (const char *name : {"One", "Two"})
    {
        auto *button = new RyButton;
        button->SetId(stack.NextObjectId());
        button->SetName(Named(name));
        source->AttachControl(button, nullptr);
    }
    std::string block = Pickled({source}, false);
    struct Row
    {
        const char *name;
        std::string bytes;
        bool reads;
    } rows[] = {
        {"read whole", block, true},
        {"stray bytes after it", block + "\x01\x02\x03\x04\x05", false},
        {"cut inside its second control", block.substr(0, block.size() - 20), false},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        RyOwned<RyData> data;
        ASSERT_TRUE(
            RyDataCreateWithBytes(row.bytes.data(), uint32_t(row.bytes.size()), data.out()));
        RyObject **objects = nullptr;
        uint32_t count = 0;
        ASSERT_EQ(RyObjectPickleRead(data, &stack, objects, count), row.reads);
        if (row.reads)
        {
            ASSERT_EQ(count, 1u);
            EXPECT_EQ(CountedButton::alive, 2);
            RyObjectPickleDiscard(objects[0]);
            delete[] objects;
        }
        EXPECT_EQ(CountedButton::alive, 0);
    }
}

} // namespace

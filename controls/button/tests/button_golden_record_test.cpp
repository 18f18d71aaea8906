// The button's own fields after the object record, written out by hand field by field: a
// pulldown in the newest format, an option button with a chosen line and a label in the oldest
// string form, a record of the two-icon format, hilites per card ending where the next object
// begins, and an accelerator key read from a file of the platform's characters and from one
// of Macintosh characters.
#include <gtest/gtest.h>

#include <cstring>

#include "controls/button/button.h"
#include "foundation/strings/string_encoding.h"
#include "objects/io/primitives.h"
#include "objects/tests/stream_bytes.h"
#include "stack/control/kinds.h"
#include "testing/test_text.h"

namespace
{

// Builds buttons through their setters, saves them at a given format version and compares the
// bytes after the object record with hex written out by hand. Tail cuts those bytes out of a whole
// save with Head's help, and Load then reads Head plus the expected bytes into a fresh button, so
// writer and reader are held to the same literal and not merely to each other. The character set
// used for reading is global state, which the fixture puts back after each test.
RyOwned<RyString> MakeText(const char *utf8)
{
    RyOwned<RyString> string;
    EXPECT_TRUE(RyStringCreateWithBytes(reinterpret_cast<const uint8_t *>(utf8),
                                        uint32_t(strlen(utf8)), kRyStringEncodingUTF8, false,
                                        string.out()));
    return string;
}

// BytesOfHex turns the annotated literals into bytes, the text after each # being explanation. The
// helpers are static and report through EXPECT, so a mismatch inside one is recorded and the test
// still runs on.
class ButtonGoldenRecordTest : public BigEndianTest
{
  protected:
    void TearDown() override
    {
        // The setting outlives a test, and a failed ASSERT leaves the body before its own reset,
        // so it is cleared here as well.
        RyIOSetMacCharacters(false);
        BigEndianTest::TearDown();
    }
    static std::string Saved(RyButton &button, uint32_t version, uint32_t part = 0)
    {
        return Written([&](RyIOHandle *handle)
                       { return button.Save(handle, part, false, version); });
    }
    // The kind byte and the object record the button writes before its own fields.
    static std::string Head(RyButton &button, uint32_t version)
    {
        std::string whole = Saved(button, version);
        // The qualified call bypasses the button's override and writes the bare object record. Its
        // length tells where the button's own fields begin, so no test has to spell that record
        // out.
        std::string object = Written([&](RyIOHandle *handle)
                                     { return button.RyControl::Save(handle, 0, false, version); });
        EXPECT_EQ(whole.substr(0, 1 + object.size()), "\x08" + object);
        return whole.substr(0, 1 + object.size());
    }
    static std::string Tail(RyButton &button, uint32_t version)
    {
        std::string whole = Saved(button, version);
        // substr throws when its start lies past the end of the string; the min keeps a short save
        // a plain comparison failure.
        return whole.substr(std::min(whole.size(), Head(button, version).size()));
    }
    // The record read back past its kind byte, and the byte after it left for the caller.
    static RyIOStatus Load(RyButton &button, const std::string &bytes, uint32_t version,
                           uint8_t next_kind = 5)
    {
        // The kind byte is dropped because Load starts after it, as the caller has read it to
        // choose the object. The extra byte at the end stands for the next object in the file.
        ReadHandle handle(bytes.substr(1) + std::string(1, char(next_kind)));
        RyIOStatus status = button.Load(handle, version);
        if (status != kRyIOStatusNormal) return status;
        uint8_t next = 0;
        EXPECT_EQ(RyIOReadUInt8(next, handle), kRyIOStatusNormal);
        EXPECT_EQ(next, next_kind) << "the next object's kind byte is left";
        return status;
    }
};

TEST_F(ButtonGoldenRecordTest, APulldownInTheNewestFormat)
{
    RyButton button;
    button.SetStyle(kRyButtonStyleMenu);
    button.SetMenuMode(kRyMenuModePulldown);
    button.SetText(MakeText("File\nOpen"));
    // Lengths count bytes: 4 for "File", 1 for the line break and 4 for "Open" make 0009, with no
    // terminator in this format. No label field appears, as the button has no label.
    const char *expected = R"(
        0004 0004 0004 0004      # margins: a new button's flag of default margins is clear
        0000                     # menu name: no bytes
        0009 46696c65 0a 4f70656e  # the text "File\nOpen" as UTF-8
        01                       # family 0 in the high half, menuMouseButton 1 in the low
        06                       # menu mode: pulldown (7) is written one less
                                 # no menuHistory: it is kept for tabbed and option buttons
        0000                     # accelerator text: no bytes
        0000                     # acceleratorKey
        00                       # acceleratorModifiers
        00                       # mnemonic
    )";
    EXPECT_EQ(HexOf(Tail(button, 8100)), HexOf(BytesOfHex(expected)));

    RyButton loaded;
    ASSERT_EQ(Load(loaded, Head(button, 8100) + BytesOfHex(expected), 8100), kRyIOStatusNormal);
    EXPECT_EQ(loaded.GetMenuMode(), kRyMenuModePulldown) << "byte 6 reads back as mode 7";
    EXPECT_EQ(Utf8(loaded.GetText()), "File\nOpen");
    EXPECT_EQ(loaded.GetMenuMouseButton(), 1);
    EXPECT_NE(loaded.GetFlags() & kRyButtonFlagDefaultMargins, 0u)
        << "four margins of 4 set the flag";
    // The length is passed because a string built from the bare literal would stop at its first
    // zero byte and be empty. Margins left in would start 00 04, the menu name's zero length
    // starts 00 00.
    EXPECT_EQ(Tail(loaded, 8100).substr(0, 2), std::string("\x00\x00", 2))
        << "so the next save leaves the margins out and starts with the menu name";
}

TEST_F(ButtonGoldenRecordTest, AnOptionButtonWithAChosenLineAndAPlatformLabel)
{
    RyButton button;
    button.SetStyle(kRyButtonStyleMenu);
    button.SetMenuMode(kRyMenuModeOption);
    button.SetText(MakeText("Tea\nCaf\u00e9"));
    // Lines count from 1, so 2 is "Café", the second line of the text.
    button.SetMenuHistoryQuietly(2);
    button.SetLabel(MakeText("Caf\u00e9"));
    button.SetFamily(3);
    // Here a string's length includes its terminator: "Café" is 4 bytes in the platform's
    // characters plus 1, so 0005, and the text is 3 + 1 + 4 + 1 = 9. The shared byte is family 3
    // times 16 plus mouse button 1, 0x31. The label comes ahead of the margins.
    const char *expected = R"(
        0005 436166e9 00         # the label "Café" in the platform's characters, terminated
        0004 0004 0004 0004      # margins
        0000                     # menu name
        0009 546561 0a 436166e9 00  # the text, in the same string form
        31                       # family 3, menuMouseButton 1
        08                       # option (9) written as 8
        0002                     # menuHistory: an option button with a text
        0000                     # accelerator text
        0000 00 00               # key, modifiers, mnemonic
    )";
    EXPECT_EQ(HexOf(Tail(button, 5500)), HexOf(BytesOfHex(expected)));

    RyButton loaded;
    ASSERT_EQ(Load(loaded, Head(button, 5500) + BytesOfHex(expected), 5500), kRyIOStatusNormal);
    EXPECT_EQ(Utf8(loaded.GetLabel()), "Caf\u00e9");
    EXPECT_EQ(loaded.GetMenuMode(), kRyMenuModeOption);
    EXPECT_EQ(loaded.GetMenuHistory(), 2);
    EXPECT_EQ(loaded.GetFamily(), 3);
}

TEST_F(ButtonGoldenRecordTest, TheTwoIconFormatAndHilitesPerCard)
{
    RyButton button;
    RyButtonIcons icons;
    icons.icon = 200;
    icons.hilite = 201;
    ASSERT_TRUE(button.SetIcons(&icons));
    // With a shared hilite there is one state for the button; clearing the flag lets cards 1002
    // and 1005 hold different ones.
    button.SetFlag(false, kRyButtonFlagSharedHilite);
    ASSERT_TRUE(button.SetHiliteForCard(1002, true));
    ASSERT_TRUE(button.SetHiliteForCard(1005, false));
    // Menu mode 0 is written as 0, unlike the pulldown and option modes, which are stored one
    // less. Each hilite is a 09 byte, a four-byte card id (0x3ea is 1002) and the state.
    const char *expected = R"(
        000000c8                 # icon 200
        000000c9                 # hilite icon 201, there being icons
        0004 0004 0004 0004      # margins
        0000                     # menu name
        01 00                    # family 0, menuMouseButton 1; menu mode 0
        0000                     # accelerator text
        0000 00 00               # key, modifiers, mnemonic
        09 000003ea 01           # card 1002: hilited
        09 000003ed 00           # card 1005: not
    )";
    std::string written = BytesOfHex(expected);
    EXPECT_EQ(HexOf(Tail(button, 2300)), HexOf(written));

    // The list of hilites has no count, so the reader finds its end by meeting a kind byte other
    // than 9, which it must leave unread. Both 5 and 8, a button's own kind, are tried as that
    // byte.
    for (uint8_t next : {uint8_t(5), uint8_t(8)})
    {
        SCOPED_TRACE(int(next));
        RyButton loaded;
        ASSERT_EQ(Load(loaded, Head(button, 2300) + written, 2300, next), kRyIOStatusNormal);
        ASSERT_NE(loaded.GetIcons(), nullptr);
        EXPECT_EQ(loaded.GetIcons()->icon, 200u);
        EXPECT_EQ(loaded.GetIcons()->hilite, 201u);
        // The format carries two icons, so the armed one stays unset after loading.
        EXPECT_EQ(loaded.GetIcons()->armed, 0u);
        EXPECT_TRUE(loaded.GetHiliteForCard(1002));
        EXPECT_FALSE(loaded.GetHiliteForCard(1005));
    }
}

TEST_F(ButtonGoldenRecordTest, AnAcceleratorKeyIsMappedOnlyFromMacintoshCharacters)
{
    RyButton button;
    button.SetAcceleratorKey(0xE9);
    const char *expected = R"(
        0004 0004 0004 0004  0000  01 00  0000
        00e9                     # acceleratorKey: é in the platform's characters
        00 00
    )";
    EXPECT_EQ(HexOf(Tail(button, 5500)), HexOf(BytesOfHex(expected)));
    struct Row
    {
        const char *file;
        bool mac;
        uint16_t key;
    };
    // Mac OS Roman 0xE9 is È, 0xC8 in the platform's characters.
    const Row rows[] = {{"platform characters", false, 0xE9}, {"Macintosh characters", true, 0xC8}};
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.file);
        // Taken before the character set is switched, so both rows load the same bytes and differ
        // just in how these are read.
        std::string head = Head(button, 5500);
        RyIOSetMacCharacters(row.mac);
        RyButton loaded;
        ASSERT_EQ(Load(loaded, head + BytesOfHex(expected), 5500), kRyIOStatusNormal);
        EXPECT_EQ(loaded.GetAcceleratorKey(), row.key);
        // Back to the platform's characters before the next row builds its head.
        RyIOSetMacCharacters(false);
    }
}

} // namespace

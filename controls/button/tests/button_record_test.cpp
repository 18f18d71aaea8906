// The button's record: every value read back at every format, the default margins written once
// and then left out, the menu mode's stored form, the menu history only where it counts, the
// hilites per card and for one card, the extension block's hover icon and gravity, the oldest
// formats' conversions, and damaged records that fail without a crash.
#include <gtest/gtest.h>

#include "controls/button/button.h"
#include "foundation/values/name.h"
#include "objects/io/primitives.h"
#include "objects/tests/stream_bytes.h"
#include "stack/card/data.h"
#include "stack/control/kinds.h"
#include "testing/test_text.h"

namespace
{

// The size passed on counts UTF-16 units, not characters. A failed creation is recorded as a test
// failure and the holder is still returned, so the test runs on to its own expectations. Ownership
// of the string goes to the caller.
RyOwned<RyString> Text16(const std::u16string &text)
{
    RyOwned<RyString> string;
    EXPECT_TRUE(RyStringCreateWithChars(text.data(), uint32_t(text.size()), string.out()));
    return string;
}

// Saved and Load are the two halves of a round trip. The format version is handed to both by the
// caller, so a test must give Load the same version it gave Saved.
class ButtonRecordTest : public BigEndianTest
{
  protected:
    // The result starts with the kind byte, which Load checks and strips. A part other than 0 is a
    // card id and narrows the per-card data to that card; force asks for the extension block even
    // when the button has nothing to put in it.
    static std::string Saved(RyButton &button, uint32_t version, uint32_t part = 0,
                             bool force = false)
    {
        return Written([&](RyIOHandle *handle)
                       { return button.Save(handle, part, force, version); });
    }
    // The record read back past its kind byte; the byte after it must be left for the caller.
    static RyIOStatus Load(RyButton &button, const std::string &bytes, uint32_t version)
    {
        // The cast matters where char is signed: a byte of 0x80 or more would otherwise compare as
        // a negative number.
        EXPECT_EQ(uint8_t(bytes[0]), kRyKindButton);
        // The kind byte is dropped and a marker byte of 5 is put after the record. If the button
        // reads too little, the next byte is still part of the record; if it reads too much, the
        // marker is gone.
        ReadHandle handle(bytes.substr(1) + "\x05");
        RyIOStatus status = button.Load(handle, version);
        // A failed load leaves the read position meaningless, so the marker is not looked at and
        // the caller judges the status.
        if (status != kRyIOStatusNormal) return status;
        uint8_t next = 0;
        EXPECT_EQ(RyIOReadUInt8(next, handle), kRyIOStatusNormal);
        EXPECT_EQ(next, 5);
        return status;
    }
};

TEST_F(ButtonRecordTest, EveryValueReadsBackAtEveryFormat)
{
    // Each version gets a fresh pair of buttons, so nothing set or loaded for one format can hide
    // a value lost in another. The version is streamed into the first checks to tell which format
    // failed.
    for (uint32_t version : {2400u, 2700u, 5500u, 7000u, 8100u})
    {
        RyButton button;
        button.SetRect({5, 6, 80, 22});
        button.SetLabel(Text16(u"Pick one"));
        button.SetText(Text16(u"Alpha\nBeta\nGamma"));
        RyOwned<RyName> menu;
        ASSERT_TRUE(RyNameCreateWithNativeChars("Choices", 7, menu.out()));
        button.SetMenuName(menu);
        button.SetMenuMode(kRyMenuModeOption);
        button.SetMenuHistoryQuietly(3);
        button.SetFamily(2);
        button.SetAcceleratorKey(0x41);
        button.SetAcceleratorModifiers(4);
        button.SetMnemonic(2);
        button.SetLeftMargin(9);
        // With the shared hilite off, the button keeps a state for each card, which is what the
        // two calls below fill in.
        button.SetFlag(false, kRyButtonFlagSharedHilite);
        ASSERT_TRUE(button.SetHiliteForCard(1002, true));
        ASSERT_TRUE(button.SetHiliteForCard(1005, false));
        // The hover icon is left unset here; it travels in the extension block and has its own
        // test.
        RyButtonIcons icons;
        icons.icon = 200;
        icons.hilite = 201;
        icons.armed = 202;
        ASSERT_TRUE(button.SetIcons(&icons));

        RyButton loaded;
        ASSERT_EQ(Load(loaded, Saved(button, version), version), kRyIOStatusNormal) << version;
        EXPECT_EQ(Utf8(loaded.GetLabel()), "Pick one") << version;
        EXPECT_EQ(Utf8(loaded.GetText()), "Alpha\nBeta\nGamma");
        EXPECT_EQ(Utf8(RyNameGetString(loaded.GetMenuName())), "Choices");
        EXPECT_EQ(loaded.GetMenuMode(), kRyMenuModeOption);
        EXPECT_EQ(loaded.GetMenuHistory(), 3);
        EXPECT_EQ(loaded.GetFamily(), 2);
        EXPECT_EQ(loaded.GetAcceleratorKey(), 0x41);
        EXPECT_EQ(loaded.GetAcceleratorModifiers(), 4);
        EXPECT_EQ(loaded.GetMnemonic(), 2);
        // Index 0 of the margins is the left one, index 2 the top one.
        EXPECT_EQ(loaded.GetMargins()[0], 9);
        EXPECT_TRUE(loaded.GetHiliteForCard(1002));
        EXPECT_FALSE(loaded.GetHiliteForCard(1005));
        ASSERT_NE(loaded.GetIcons(), nullptr);
        EXPECT_EQ(loaded.GetIcons()->icon, 200u);
        EXPECT_EQ(loaded.GetIcons()->hilite, 201u);
        EXPECT_EQ(loaded.GetIcons()->armed, 202u);
    }
}

TEST_F(ButtonRecordTest, AcceleratorKeysAreMappedOnlyFromMacCharacters)
{
    RyButton button;
    // 0x8E lies outside ASCII, where the Mac and the native character sets can differ. A plain
    // letter such as 0x41 would read the same either way and prove nothing.
    button.SetAcceleratorKey(0x8E);
    std::string bytes = Saved(button, 8100);
    RyButton native;
    ASSERT_EQ(Load(native, bytes, 8100), kRyIOStatusNormal);
    EXPECT_EQ(native.GetAcceleratorKey(), 0x8E);
    // The switch takes no handle, so it governs reads in general until it is turned off again. It
    // goes back off right after the load, before the values are compared.
    RyIOSetMacCharacters(true);
    RyButton mac;
    ASSERT_EQ(Load(mac, bytes, 8100), kRyIOStatusNormal);
    RyIOSetMacCharacters(false);
    EXPECT_EQ(mac.GetAcceleratorKey(), RyIOMacToNativeByte(0x8E));
    // Guards the line above: if the mapping returned its input unchanged, that comparison would
    // pass without any conversion having happened.
    EXPECT_NE(mac.GetAcceleratorKey(), 0x8E);
}

TEST_F(ButtonRecordTest, DefaultMarginsAreWrittenOnceThenLeftOut)
{
    RyButton button;
    std::string first = Saved(button, 8100);
    RyButton loaded;
    ASSERT_EQ(Load(loaded, first, 8100), kRyIOStatusNormal);
    // The first record carried the margins in full. Loading it recognises them as the defaults and
    // sets this flag, which the next save relies on to leave them out.
    EXPECT_NE(loaded.GetFlags() & kRyButtonFlagDefaultMargins, 0u);
    std::string second = Saved(loaded, 8100);
    // Four margins of 16 bits each are 4 × 2 = 8 bytes, the whole difference between the two
    // records.
    EXPECT_EQ(second.size() + 8, first.size());
    // A margin set apart clears the flag for the next save.
    loaded.SetTopMargin(6);
    RyButton again;
    ASSERT_EQ(Load(again, Saved(loaded, 8100), 8100), kRyIOStatusNormal);
    EXPECT_EQ(again.GetMargins()[2], 6);
    EXPECT_EQ(again.GetFlags() & kRyButtonFlagDefaultMargins, 0u);
}

TEST_F(ButtonRecordTest, MenuModesAndTheMenuHistory)
{
    struct Row
    {
        const char *name;
        uint8_t mode;
        const char16_t *text;
        bool history_written;
    };
    const Row rows[] = {
        {"pulldown with text", kRyMenuModePulldown, u"a", false},
        {"option with text", kRyMenuModeOption, u"a", true},
        {"tabbed with text", kRyMenuModeTabbed, u"a", true},
        {"option without a menu", kRyMenuModeOption, u"", false},
        {"plain mode 3", 3, u"a", false},
        {"combo box", kRyMenuModeComboBox, u"a", false},
    };
    // The size is compared with a button of the same text and no menu mode, so whatever differs
    // comes from the mode and the history. The history is a 16-bit value, hence 2 bytes more or
    // none; the mode itself must not lengthen the record.
    for (const Row &row : rows)
    {
        RyButton button;
        button.SetText(Text16(row.text));
        button.SetMenuMode(row.mode);
        button.SetMenuHistoryQuietly(2);
        RyButton plain;
        plain.SetText(Text16(row.text));
        std::string bytes = Saved(button, 8100);
        EXPECT_EQ(bytes.size(), Saved(plain, 8100).size() + (row.history_written ? 2 : 0))
            << row.name;
        RyButton loaded;
        ASSERT_EQ(Load(loaded, bytes, 8100), kRyIOStatusNormal) << row.name;
        EXPECT_EQ(loaded.GetMenuMode(), row.mode) << row.name;
        // The history was set to 2 before saving. Where the record leaves it out, the loaded
        // button falls back to 1.
        EXPECT_EQ(loaded.GetMenuHistory(), row.history_written ? 2 : 1) << row.name;
    }
}

TEST_F(ButtonRecordTest, HilitesForOneCard)
{
    RyButton button;
    button.SetFlag(false, kRyButtonFlagSharedHilite);
    ASSERT_TRUE(button.SetHiliteForCard(1002, true));
    ASSERT_TRUE(button.SetHiliteForCard(1005, true));
    RyButton one;
    // Naming card 1005 as the part leaves out the state kept for card 1002.
    ASSERT_EQ(Load(one, Saved(button, 8100, 1005), 8100), kRyIOStatusNormal);
    ASSERT_NE(one.GetCardData(), nullptr);
    // The state saved for one card is stored under id 0 instead of 1005, so it is not tied to the
    // card it came from.
    EXPECT_EQ(one.GetCardData()->GetId(), 0u);
    // The card data form a ring, so an entry whose next is itself is the sole one.
    EXPECT_EQ(one.GetCardData()->GetNext(), one.GetCardData());
    // A shared hilite is the button's own, not the card's.
    button.SetFlag(true, kRyButtonFlagSharedHilite);
    RyButton shared;
    ASSERT_EQ(Load(shared, Saved(button, 8100, 1005), 8100), kRyIOStatusNormal);
    EXPECT_EQ(shared.GetCardData(), nullptr);
}

TEST_F(ButtonRecordTest, TheHoverIconAndTheGravityLiveInTheExtensionBlock)
{
    RyButton button;
    RyButtonIcons icons;
    icons.hover = 300;
    ASSERT_TRUE(button.SetIcons(&icons));
    button.SetIconGravity(0x13);
    RyButton loaded;
    ASSERT_EQ(Load(loaded, Saved(button, 8100), 8100), kRyIOStatusNormal);
    ASSERT_NE(loaded.GetIcons(), nullptr);
    EXPECT_EQ(loaded.GetIcons()->hover, 300u);
    EXPECT_EQ(loaded.GetIconGravity(), 0x13u);
    // An extension block without a hover icon makes no icon record, so the next save does not
    // grow by five icon ids.
    RyButton plain;
    // Forcing makes a button without icons or gravity of its own write the extension block all the
    // same.
    std::string forced = Saved(plain, 8100, 0, true);
    RyButton reread;
    ASSERT_EQ(Load(reread, forced, 8100), kRyIOStatusNormal);
    EXPECT_EQ(reread.GetIcons(), nullptr);
    // The second record is 8 bytes shorter because the default margins are now left out. An icon
    // record made by mistake would add its ids and break this sum.
    EXPECT_EQ(Saved(reread, 8100, 0, true).size() + 8, forced.size());
}

TEST_F(ButtonRecordTest, TheOldestFormatsConvert)
{
    RyButton button;
    button.SetRect({10, 10, 100, 40});
    button.SetFlag(true, kRyButtonFlagDefault);
    RyButtonIcons icons;
    icons.icon = 7;
    icons.armed = 9;
    ASSERT_TRUE(button.SetIcons(&icons));
    RyButton old;
    ASSERT_EQ(Load(old, Saved(button, 2000), 2000), kRyIOStatusNormal);
    // A default button's rectangle comes back drawn in by 4 on both sides in this format: 10 + 4 =
    // 14 for x, and 100 − 2 × 4 = 92 for the width.
    EXPECT_EQ(old.GetRect().x, 14);
    EXPECT_EQ(old.GetRect().width, 92);
    // Only the icon and the hilite icon have a place before 2300's successor.
    ASSERT_NE(old.GetIcons(), nullptr);
    EXPECT_EQ(old.GetIcons()->icon, 7u);
    EXPECT_EQ(old.GetIcons()->armed, 0u);
    RyButton menu;
    RyOwned<RyName> name;
    ASSERT_TRUE(RyNameCreateWithNativeChars("M", 1, name.out()));
    menu.SetMenuName(name);
    // The flags are set to the opposite of what is expected after loading, so the checks below can
    // pass only if a button with a menu name is really converted: opaque goes on, auto arm goes
    // off.
    menu.SetFlag(true, kRyButtonFlagAutoArm);
    menu.SetFlag(false, kRyObjectFlagOpaque);
    RyButton converted;
    ASSERT_EQ(Load(converted, Saved(menu, 2000), 2000), kRyIOStatusNormal);
    EXPECT_NE(converted.GetFlags() & kRyObjectFlagOpaque, 0u);
    EXPECT_EQ(converted.GetFlags() & kRyButtonFlagAutoArm, 0u);
}

TEST_F(ButtonRecordTest, ACutRecordFailsWithoutACrash)
{
    RyButton button;
    // U+0416 is a Cyrillic letter, so this label cannot be stored as plain ASCII.
    button.SetLabel(Text16(u"\u0416 label"));
    button.SetText(Text16(u"x"));
    RyButtonIcons icons;
    icons.hover = 5;
    ASSERT_TRUE(button.SetIcons(&icons));
    ASSERT_TRUE(button.SetHiliteForCard(1002, true));
    std::string bytes = Saved(button, 8100).substr(1);
    // The loop stops one short of the full length, so each record tried lacks at least its last
    // byte, and each must report an error instead of loading in part. A cut of 0 is an empty
    // stream.
    for (size_t cut = 0; cut < bytes.size(); cut++)
    {
        RyButton loaded;
        // The fixture's Load is bypassed because the kind byte is already gone and a marker byte
        // after the cut would be read as part of the record.
        ReadHandle handle(bytes.substr(0, cut));
        EXPECT_NE(loaded.Load(handle, 8100), kRyIOStatusNormal) << cut;
    }
}

} // namespace

// The settings manager's property: the seeds python3's struct module wrote (the fuzz corpus)
// read to the values it was given, in either byte order, and our own writer's bytes read back
// to what was written. Which bytes are refused is held by the corpus replay.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "platform/host/host_xsettings.h"
#include "platform/host/tests/xsettings_writer.h"

namespace
{

// Answers the whole file as raw bytes, NULs included. A file that cannot be opened gives an empty
// string, not an error.
std::string Seed(const char *name)
{
    std::ifstream file(std::string(RY_SOURCE_DIR) +
                           "/platform/host/fuzz/corpus/xsettings_property/" + name,
                       std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The length goes along with the pointer because the property holds NUL bytes, so no terminator
// could mark its end.
bool Read(const std::string &bytes, HostXSettings &r_settings)
{
    return HostXSettingsRead(reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size(),
                             r_settings);
}

TEST(HostXSettings, BothByteOrdersReadToTheValuesWritten)
{
    // Both seeds hold the same values, so one set of expectations serves both and only the byte
    // order flag differs.
    for (const char *seed : {"desktop-little-endian", "desktop-big-endian"})
    {
        HostXSettings settings;
        ASSERT_TRUE(Read(Seed(seed), settings)) << seed;
        EXPECT_EQ(settings.big_endian, std::string(seed) == "desktop-big-endian");
        EXPECT_EQ(settings.serial, 7u);
        ASSERT_EQ(settings.settings.size(), 5u);
        const HostXSetting *theme = HostXSettingsFind(settings, "Net/ThemeName");
        ASSERT_NE(theme, nullptr);
        EXPECT_EQ(theme->type, kHostXSettingString);
        EXPECT_EQ(theme->text, "HighContrast");
        EXPECT_EQ(theme->last_change, 3u);
        EXPECT_EQ(HostXSettingsFind(settings, "Gtk/FontName")->text, "DejaVu Sans 10");
        // 98304 is 0x00018000. Read in the wrong byte order it would be 0x00800100, or 8388864, so
        // the value tells the orders apart.
        EXPECT_EQ(HostXSettingsFind(settings, "Xft/DPI")->integer, 98304);
        const HostXSetting *color = HostXSettingsFind(settings, "Gtk/ColorScheme/fg");
        ASSERT_NE(color, nullptr);
        EXPECT_EQ(color->type, kHostXSettingColor);
        // 0x1000 would read as 0x0010 with its bytes swapped. 0xFFFF is the same either way, so
        // the first two components carry the byte order check.
        EXPECT_EQ(color->color[0], 0x1000);
        EXPECT_EQ(color->color[1], 0x2000);
        EXPECT_EQ(color->color[2], 0xFFFF);
        EXPECT_EQ(color->color[3], 0xFFFF);
        EXPECT_EQ(HostXSettingsFind(settings, "Net/Missing"), nullptr);
    }
    HostXSettings odd;
    ASSERT_TRUE(Read(Seed("empty-text-and-negative-number"), odd));
    EXPECT_EQ(HostXSettingsFind(odd, "Net/IconThemeName")->text, "");
    // The integer is signed: the four bytes FF FF FF FF have to come back as -1 and not as
    // 4294967295.
    EXPECT_EQ(HostXSettingsFind(odd, "Gtk/CursorBlinkTime")->integer, -1);
}

TEST(HostXSettings, OnlyTheValuesCountAsAChange)
{
    HostXSettings little, big;
    ASSERT_TRUE(Read(Seed("desktop-little-endian"), little));
    ASSERT_TRUE(Read(Seed("desktop-big-endian"), big));
    // The two differ in big_endian, so this also shows that the byte order is no part of the
    // comparison.
    EXPECT_TRUE(HostXSettingsSameValues(little, big));
    // A manager that writes its property again with new serials has changed nothing.
    HostXSettings rewritten = little;
    // The serial goes from 7 to 8 and one setting's last_change moves on, while names, types and
    // values stay. The copy also keeps the little-endian flag, so the writer uses that order.
    rewritten.serial++;
    rewritten.settings[0].last_change++;
    HostXSettings read_back;
    ASSERT_TRUE(Read(XSettingsWriter::Write(rewritten), read_back));
    EXPECT_EQ(read_back.serial, 8u);
    EXPECT_TRUE(HostXSettingsSameValues(little, read_back));
    // The opposite case: a single changed text, with everything else equal, has to count as a
    // change.
    read_back.settings[0].text = "Adwaita";
    EXPECT_FALSE(HostXSettingsSameValues(little, read_back));
    read_back.settings.pop_back();
    EXPECT_FALSE(HostXSettingsSameValues(little, read_back));
    // Two empty sets are equal, so a property without settings is no change from having none.
    EXPECT_TRUE(HostXSettingsSameValues(HostXSettings{}, HostXSettings{}));
}

TEST(HostXSettings, ARefusedPropertyLeavesTheSettingsAsTheyWere)
{
    HostXSettings settings;
    ASSERT_TRUE(Read(Seed("desktop-little-endian"), settings));
    // The settings are filled first, so that untouched can be told from cleared. The same object
    // goes through every refused seed, so a partial write by one of them would show in the count
    // or the theme name.
    for (const char *seed : {"refuse-cut-short", "refuse-huge-count", "refuse-unknown-type"})
    {
        EXPECT_FALSE(Read(Seed(seed), settings)) << seed;
        EXPECT_EQ(settings.settings.size(), 5u) << seed;
        EXPECT_EQ(HostXSettingsFind(settings, "Net/ThemeName")->text, "HighContrast") << seed;
    }
}

} // namespace

/*
 * Checks the conversion of UTF-16 text to a named code set: what is replaced by a question mark,
 * what size is reported and how much is written. Each row is converted twice, first without a
 * buffer to learn the size and then into one of that size.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/host/host_console.h"

TEST(HostConsoleTranscode, ReplacesWhatTheCodeSetCannotHold)
{
    // A surrogate pair is one character and gives one question mark, while each unpaired surrogate
    // gives its own.
    struct Row
    {
        const char *codeset;
        std::u16string units;
        std::string bytes;
    } rows[] = {
        {"ISO-8859-1", u"\u00E9\u4E00x", "\xE9?x"},
        {"ISO-8859-1", u"\U0001D11E", "?"},
        {"ISO-8859-1",
         u"a\xD834"
         u"b\xDC00",
         "a?b?"},
        {"UTF-8", u"\u00E9\u4E00\U0001D11E", "\xC3\xA9\xE4\xB8\x80\xF0\x9D\x84\x9E"},
        {"UTF-8", u"x\xD834", "x?"},
        {"CP1252", u"\u20AC\u0100", "\x80?"},
        {"ISO-8859-1", std::u16string(300, u'\u4E00') + u"z", std::string(300, '?') + "z"},
    };
    for (const Row &row : rows)
    {
        uint32_t needed = 0;
        ASSERT_TRUE(HostWideCharToMultiByte(row.codeset, row.units.data(),
                                            uint32_t(row.units.size()), nullptr, 0, needed));
        EXPECT_EQ(needed, row.bytes.size()) << row.codeset;
        // The two extra bytes are guards: they must still be there after the conversion.
        std::string bytes(needed + 2, '#');
        ASSERT_TRUE(HostWideCharToMultiByte(row.codeset, row.units.data(),
                                            uint32_t(row.units.size()), bytes.data(), needed,
                                            needed));
        EXPECT_EQ(bytes, row.bytes + "##") << row.codeset;
    }
}

TEST(HostConsoleTranscode, WritesNoMoreThanTheCapacityAndRejectsUnknownCodeSets)
{
    char bytes[4] = {'#', '#', '#', '#'};
    uint32_t needed = 0;
    // The text needs four bytes and three are offered, so the second character is cut after its
    // first byte. The call still succeeds and reports the full four.
    ASSERT_TRUE(HostWideCharToMultiByte("UTF-8", u"\u00E9\u00E9", 2, bytes, 3, needed));
    EXPECT_EQ(needed, 4u);
    EXPECT_EQ(std::string(bytes, 4), "\xC3\xA9\xC3#");
    EXPECT_FALSE(HostWideCharToMultiByte("NO-SUCH-CODESET", u"a", 1, nullptr, 0, needed));
    EXPECT_NE(std::string(HostConsoleOutputCodeSet()), "");
}

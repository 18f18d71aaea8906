// Identifiers against RFC 4122's published values and Python's uuid module under the four
// standard namespaces, the bits of random ones, and the text form's parser.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <set>
#include <string>

#include "exec/security/uuid.h"
#include "foundation/values/owned.h"

namespace
{

// The value starts zeroed, so a text that fails to parse reports the failure and gives the nil
// identifier instead of stray memory.
RyUuid Parsed(const char *text)
{
    RyUuid uuid{};
    EXPECT_TRUE(RyUuidParse(text, uuid)) << text;
    return uuid;
}

std::string Text(const RyUuid &uuid)
{
    // 32 digits and 4 dashes make 36 characters, and the terminator makes 37.
    char text[37];
    RyUuidFormat(uuid, text);
    return text;
}

std::string NameBased(bool sha1, const char *name_space, const std::u16string &name)
{
    RyOwned<RyString> string;
    EXPECT_TRUE(RyStringCreateWithChars(name.data(), uint32_t(name.size()), string.out()));
    // Nothing is set here until a generator succeeds, so the value is formatted only if one did;
    // otherwise the answer is empty and matches no expected identifier.
    RyUuid uuid;
    bool made = sha1 ? RyUuidGenerateSHA1(Parsed(name_space), string, uuid)
                     : RyUuidGenerateMD5(Parsed(name_space), string, uuid);
    EXPECT_TRUE(made);
    return made ? Text(uuid) : "";
}

constexpr const char *kDns = "6ba7b810-9dad-11d1-80b4-00c04fd430c8";

TEST(Uuid, NameBasedForDomainNameAbc)
{
    // The first digit of the third group is the version, 3 for MD5 and 5 for SHA-1, so a swap of
    // the two generators shows at once.
    EXPECT_EQ(NameBased(false, kDns, u"abc"), "5bd670ce-29c8-3369-a8a1-10ce44c7259e");
    EXPECT_EQ(NameBased(true, kDns, u"abc"), "6cb8e707-0fc5-5f55-88d4-d4fed43e64a8");
}

// Python's uuid3 and uuid5 over the same octets; a character without a native form hashes as "?".
TEST(Uuid, NameBasedAgreeWithPython)
{
    // The four namespaces differ only in the last digit of their first group: 0, 1, 2 and 4.
    const char *namespaces[] = {kDns, "6ba7b811-9dad-11d1-80b4-00c04fd430c8",
                                "6ba7b812-9dad-11d1-80b4-00c04fd430c8",
                                "6ba7b814-9dad-11d1-80b4-00c04fd430c8"};
    // Each name is given twice: as the text hashed here and as the argument for Python. Two
    // characters without a native form become two question marks. The argument goes between single
    // quotes in a shell command, so a name must not contain one.
    const struct
    {
        const char *name;
        std::u16string text;
        const char *python;
    } names[] = {
        {"empty", u"", ""},
        {"host", u"www.example.com", "www.example.com"},
        {"url", u"http://example.com/a?b=c", "http://example.com/a?b=c"},
        {"object identifier", u"1.3.6.1.4.1", "1.3.6.1.4.1"},
        {"distinguished name", u"cn=John Doe, o=Acme", "cn=John Doe, o=Acme"},
        {"no native form", u"\u65e5\u672c", "??"},
    };
    for (const char *name_space : namespaces)
        for (const auto &row : names)
        {
            std::string command =
                std::string("python3 -c 'import sys, uuid; n = uuid.UUID(sys.argv[1]); "
                            "print(uuid.uuid3(n, sys.argv[2]), uuid.uuid5(n, sys.argv[2]))' ") +
                name_space + " '" + row.python + "'";
            FILE *pipe = popen(command.c_str(), "r");
            ASSERT_NE(pipe, nullptr);
            // The scan width of 39 leaves room for the terminator in 40 bytes, and an identifier
            // needs just 36.
            char v3[40] = {}, v5[40] = {};
            // Without a working python3 the pipe holds no output, so the scan finds fewer than two
            // words and the test fails instead of being skipped.
            ASSERT_EQ(std::fscanf(pipe, "%39s %39s", v3, v5), 2) << row.name;
            EXPECT_EQ(pclose(pipe), 0);
            EXPECT_EQ(NameBased(false, name_space, row.text), v3)
                << row.name << " in " << name_space;
            EXPECT_EQ(NameBased(true, name_space, row.text), v5)
                << row.name << " in " << name_space;
        }
}

TEST(Uuid, RandomOnesCarryVersionFourAndTheVariant)
{
    std::set<std::string> seen;
    for (int i = 0; i < 200; i++)
    {
        RyUuid uuid;
        ASSERT_TRUE(RyUuidGenerateRandom(uuid));
        std::string text = Text(uuid);
        ASSERT_EQ(text.size(), 36u);
        // Index 14 is the first digit of the third group: 8 digits, a dash, 4 digits and a dash
        // come before it. Index 19 opens the fourth group, where the variant fixes the top two
        // bits as 10, leaving 8, 9, a or b.
        EXPECT_EQ(text[14], '4') << text;
        EXPECT_NE(std::strchr("89ab", text[19]), nullptr) << text;
        EXPECT_EQ(Text(Parsed(text.c_str())), text);
        seen.insert(text);
    }
    EXPECT_EQ(seen.size(), 200u);
}

TEST(Uuid, ParseTable)
{
    // A null "formatted" marks a text that must be refused. Several of these are exactly 36
    // characters long, so the length alone does not give them away: "no dashes" is 32 digits
    // filled up with four letters. The sign and space rows need every digit checked, since common
    // number parsers accept a leading sign or stop quietly at a space.
    const struct
    {
        const char *name;
        const char *text;
        const char *formatted;
    } rows[] = {
        {"lower case", "6ba7b810-9dad-11d1-80b4-00c04fd430c8",
         "6ba7b810-9dad-11d1-80b4-00c04fd430c8"},
        {"upper case", "6BA7B810-9DAD-11D1-80B4-00C04FD430C8",
         "6ba7b810-9dad-11d1-80b4-00c04fd430c8"},
        {"nil", "00000000-0000-0000-0000-000000000000", "00000000-0000-0000-0000-000000000000"},
        {"all ones", "ffffffff-ffff-ffff-ffff-ffffffffffff",
         "ffffffff-ffff-ffff-ffff-ffffffffffff"},
        {"35 characters", "6ba7b810-9dad-11d1-80b4-00c04fd430c", nullptr},
        {"37 characters", "6ba7b810-9dad-11d1-80b4-00c04fd430c80", nullptr},
        {"dash out of place", "6ba7b81-09dad-11d1-80b4-00c04fd430c8", nullptr},
        {"no dashes", "6ba7b8109dad11d180b400c04fd430c8xxxx", nullptr},
        {"not hexadecimal", "6ba7b810-9dad-11d1-80b4-00c04fd430g8", nullptr},
        {"sign in a field", "+ba7b810-9dad-11d1-80b4-00c04fd430c8", nullptr},
        {"space in a field", "6ba7b810-9dad-11d1-80b4-00c04fd430 8", nullptr},
        {"empty", "", nullptr},
    };
    for (const auto &row : rows)
    {
        RyUuid uuid{};
        bool parsed = RyUuidParse(row.text, uuid);
        EXPECT_EQ(parsed, row.formatted != nullptr) << row.name;
        // The second condition matters when a text is wrongly accepted: there is then no expected
        // form to compare with.
        if (parsed && row.formatted)
        {
            EXPECT_EQ(Text(uuid), row.formatted) << row.name;
        }
    }
    // Distinct digits show where each field comes from: the groups are read as numbers from left
    // to right, the fourth splits into bytes 01 and 23, and the node runs from 45 to ef. The
    // version digit here is c, so the parser takes any version.
    RyUuid fields = Parsed("01234567-89ab-cdef-0123-456789abcdef");
    EXPECT_EQ(fields.time_low, 0x01234567u);
    EXPECT_EQ(fields.time_mid, 0x89abu);
    EXPECT_EQ(fields.time_high_and_version, 0xcdefu);
    EXPECT_EQ(fields.clock_sequence_high_and_variant, 0x01u);
    EXPECT_EQ(fields.clock_sequence_low, 0x23u);
    EXPECT_EQ(fields.node[0], 0x45u);
    EXPECT_EQ(fields.node[5], 0xefu);
}

} // namespace

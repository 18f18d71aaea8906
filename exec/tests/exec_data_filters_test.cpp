/*
 * Checks the URL, Base64 and gzip filters of RyExecFilters. Small helpers wrap plain text or bytes
 * in the library's types, run one routine with a fresh context and hand back a plain value that
 * can be compared directly. Compressed data is tested in both directions: members written by other
 * tools must inflate here, and the gzip command must inflate what is written here, so the tests
 * need that command and the seed files in the source tree. Failures are told apart by the recorded
 * error text, which comes from a list shared between calls and is cleared before each
 * decompression.
 */
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>

#include "exec/tests/runtime_values.h"
#include "exec/text/filters.h"
#include "testing/temporary_folder.h"

namespace
{

class ExecDataFilters : public ExecTest
{
};

// Uses the script form of the routine, which encodes one byte for each native character; the UTF-8
// form is called directly in the tests.
std::string Encoded(const char16_t *text)
{
    RyExecContext context;
    RyOwned<RyString> encoded;
    RyExecFilters::EvalUrlEncode(context, Text(text), encoded.out());
    return Utf8(encoded);
}

// Returns UTF-16 text, so that a zero character and characters beyond ASCII can be compared as
// they are.
std::u16string Decoded(const char16_t *text)
{
    RyExecContext context;
    RyOwned<RyString> decoded;
    RyExecFilters::EvalUrlDecode(context, Text(text), decoded.out());
    return TextOf(decoded);
}

TEST_F(ExecDataFilters, UrlEncode)
{
    EXPECT_EQ(Encoded(u"a b"), "a+b");
    // A newline is sent as the pair CR LF, while a lone carriage return, two lines below, stays a
    // single "%0D".
    EXPECT_EQ(Encoded(u"\n"), "%0D%0A");
    EXPECT_EQ(Encoded(u"\u00E9"), "%E9");
    EXPECT_EQ(Encoded(u"~"), "%7E");
    EXPECT_EQ(Encoded(u"%\r*-._Az09"), "%25%0D*-._Az09");
    // Text with no native code becomes "?".
    EXPECT_EQ(Encoded(u"\u4E00"), "%3F");
    RyOwned<RyString> utf8;
    // With true the character is written as its two UTF-8 bytes; the native form above gives the
    // single byte E9.
    ASSERT_TRUE(RyExecFilters::UrlEncode(Text(u"\u00E9"), true, utf8.out()));
    EXPECT_EQ(Utf8(utf8), "%C3%A9");
}

TEST_F(ExecDataFilters, UrlDecode)
{
    // CR LF becomes one newline whether it arrives escaped or raw, and so does a single CR.
    EXPECT_EQ(Decoded(u"%0D%0A"), u"\n");
    EXPECT_EQ(Decoded(u"\r\n"), u"\n");
    EXPECT_EQ(Decoded(u"a\rb"), u"a\nb");
    EXPECT_EQ(Decoded(u"+"), u" ");
    // Two characters that are no hexadecimal digits still use up the escape and give a zero byte.
    // The expected text is built with a count because a literal would end at the zero.
    EXPECT_EQ(Decoded(u"%zz"), std::u16string(1, u'\0'));
    EXPECT_EQ(Decoded(u"%e9%C3"), u"\u00E9\u00C3");
    // A "%" without two bytes after it stays, and so does what follows it.
    EXPECT_EQ(Decoded(u"ab%4"), u"ab%4");
    EXPECT_EQ(Decoded(u"%"), u"%");
    RyOwned<RyString> utf8;
    // The same kind of escapes, but read as UTF-8: two bytes make one character.
    ASSERT_TRUE(RyExecFilters::UrlDecode(Text(u"%C3%A9"), true, utf8.out()));
    EXPECT_EQ(TextOf(utf8), u"\u00E9");
    // Every native text without carriage returns comes back.
    std::u16string all;
    // The counter is wider than a byte, so it can reach 256 and end the loop. The carriage return
    // is left out because decoding would turn it into a newline.
    for (char16_t c = 0; c < 256; c++)
        if (c != u'\r') all += RyNativeCharMapToUnicode(char(c));
    RyOwned<RyString> encoded, back;
    ASSERT_TRUE(RyExecFilters::UrlEncode(Text(all), false, encoded.out()));
    ASSERT_TRUE(RyExecFilters::UrlDecode(encoded, false, back.out()));
    EXPECT_EQ(TextOf(back), all);
}

// Base64 against RFC 4648's test vectors and the line layout.
TEST_F(ExecDataFilters, Base64)
{
    struct Row
    {
        const char *data;
        const char *text;
    };
    // The lengths 0 to 6 cover each remainder of a division by 3: one byte left over needs "==",
    // two need "=", none needs no padding.
    const Row vectors[] = {{"", ""},
                           {"f", "Zg=="},
                           {"fo", "Zm8="},
                           {"foo", "Zm9v"},
                           {"foob", "Zm9vYg=="},
                           {"fooba", "Zm9vYmE="},
                           {"foobar", "Zm9vYmFy"}};
    RyExecContext context;
    for (const Row &row : vectors)
    {
        RyOwned<RyString> text;
        RyExecFilters::EvalBase64Encode(context, Bytes(row.data), text.out());
        EXPECT_EQ(Utf8(text), row.text);
        RyOwned<RyData> data;
        RyExecFilters::EvalBase64Decode(context, text, data.out());
        EXPECT_EQ(BytesOf(data), row.data);
    }
    struct Layout
    {
        size_t bytes;
        size_t characters;
        const char *ending;
    };
    // A line holds 72 characters and only a full one gets a newline. 54 bytes are 18 groups of 4
    // characters, 72 and the newline; 53 bytes fill the same 72 with one "=" at the end; 3 bytes
    // give 4 characters and no newline.
    const Layout layouts[] = {{54, 73, "\n"}, {53, 73, "=\n"}, {3, 4, "v"}};
    for (const Layout &layout : layouts)
    {
        RyOwned<RyString> text;
        RyExecFilters::EvalBase64Encode(context, Bytes(std::string(layout.bytes, 'o')), text.out());
        std::string encoded = Utf8(text);
        EXPECT_EQ(encoded.size(), layout.characters) << layout.bytes;
        EXPECT_EQ(encoded.substr(encoded.size() - strlen(layout.ending)), layout.ending)
            << layout.bytes;
    }
}

std::string ReadFile(const std::string &path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream contents;
    contents << file.rdbuf();
    return contents.str();
}

// Returns "<failed>" when there is no output, which keeps a failure apart from a member that holds
// no data and gives "". The error text is passed on only if the caller asks for it.
std::string Decompressed(const std::string &member, std::string *r_errors = nullptr)
{
    RyExecErrors->Clear();
    RyExecContext context;
    RyDataRef output = nullptr;
    RyExecFilters::EvalDecompress(context, Bytes(member), output);
    // Takes over the reference, so the data is released on return, after its bytes were copied
    // into the result.
    RyOwned<RyData> owned(output);
    if (r_errors != nullptr) *r_errors = ExecErrorText();
    return output == nullptr ? "<failed>" : BytesOf(output);
}

std::string Compressed(const std::string &bytes)
{
    RyExecContext context;
    RyOwned<RyData> member;
    RyExecFilters::EvalCompress(context, Bytes(bytes), member.out());
    return BytesOf(member);
}

TEST_F(ExecDataFilters, CompressedMembers)
{
    std::string empty = Compressed("");
    // Ten bytes of header, two of deflate data for an empty block and eight of trailer.
    EXPECT_EQ(empty.size(), 20u);
    // The length is given because the header contains zeros. It carries no flags and no time, so
    // nothing in it depends on when it was written.
    EXPECT_EQ(empty.substr(0, 10), std::string("\x1F\x8B\x08\0\0\0\0\0\0\x03", 10));
    // The checksum and the length of no data are both zero.
    EXPECT_EQ(empty.substr(12), std::string(8, '\0'));
    EXPECT_EQ(Decompressed(empty), "");

    std::string errors;
    EXPECT_EQ(Decompressed("not gzip at all", &errors), "<failed>");
    // Data that does not start as a gzip member is reported as 141; a member that starts well but
    // is damaged or cut short gives 142.
    EXPECT_EQ(errors, "141,0,0");
    std::string member = Compressed("hello, hello, hello");
    // Cuts into the length field at the very end, so the compressed data itself is still whole.
    EXPECT_EQ(Decompressed(member.substr(0, member.size() - 3), &errors), "<failed>");
    EXPECT_EQ(errors, "142,0,0");
    // A trailer that claims no bytes does not pass for empty data: the member is inflated and
    // its length checked like any other.
    std::string zero_length = member.substr(0, member.size() - 4) + std::string(4, '\0');
    EXPECT_EQ(Decompressed(zero_length, &errors), "<failed>");
    EXPECT_EQ(errors, "142,0,0");
}

// Members written by gzip and by Python's gzip module, kept with the fuzz seeds.
TEST_F(ExecDataFilters, MembersOfOtherTools)
{
    // Built from the source directory, so the working directory of the test does not matter.
    const std::string folder = std::string(RY_SOURCE_DIR) + "/exec/fuzz/corpus/decompress/";
    const std::string fox = "The quick brown fox jumps over the lazy dog.\n";
    // For a member that must be refused, contents is the "<failed>" that Decompressed returns.
    struct Row
    {
        const char *file;
        std::string contents;
        const char *errors;
    };
    const Row rows[] = {
        {"gzip-n-text", fox, ""},
        {"gzip-N-with-file-name", fox, ""},
        {"python-gzip-module", fox, ""},
        {"gzip-n-empty", "", ""},
        {"python-100000-bytes", std::string(100000, 'a'), ""},
        {"truncated-member", "<failed>", "142,0,0"},
        {"wrong-crc", "<failed>", "142,0,0"},
        {"trailer-claims-4-gib", "<failed>", "142,0,0"},
        {"not-gzip", "<failed>", "141,0,0"},
    };
    for (const Row &row : rows)
    {
        std::string errors;
        EXPECT_EQ(Decompressed(ReadFile(folder + row.file), &errors), row.contents) << row.file;
        EXPECT_EQ(errors, row.errors) << row.file;
    }
}

// gzip itself inflates what compress writes.
TEST_F(ExecDataFilters, GzipInflatesOurMembers)
{
    // The standard fixes the output of this generator for a given seed, so the bytes are the same
    // on each platform.
    std::mt19937 random(42);
    std::string noise(4 << 20, '\0');
    for (char &c : noise)
        c = char(random());
    std::string text;
    // Whole lines are added, so the text may end a little past 4 MiB. Each line contains its own
    // offset, which keeps the lines from being identical.
    while (text.size() < (4u << 20))
        text += "line " + std::to_string(text.size()) + " of some text\n";
    struct Row
    {
        const char *name;
        std::string bytes;
    };
    const Row rows[] = {
        {"empty", ""},
        {"one byte", "x"},
        {"64 KiB", text.substr(0, 65536)},
        {"4 MiB of text", text},
        {"4 MiB of random bytes", noise},
    };
    RyTemporaryFolder folder;
    for (const Row &row : rows)
    {
        std::string member_path = folder.PathOf("member.gz"), out_path = folder.PathOf("out");
        // The temporary stream is closed at the end of the statement, so gzip finds the complete
        // member.
        std::ofstream(member_path, std::ios::binary) << Compressed(row.bytes);
        // The quotes keep a path with spaces in one piece. Both files are written anew for each
        // row.
        std::string command = "gzip -d -c '" + member_path + "' > '" + out_path + "'";
        ASSERT_EQ(std::system(command.c_str()), 0) << row.name;
        // Comparing inside EXPECT_TRUE keeps megabytes of data out of the message when the two
        // differ.
        EXPECT_TRUE(ReadFile(out_path) == row.bytes) << row.name;
        EXPECT_TRUE(Decompressed(Compressed(row.bytes)) == row.bytes) << row.name;
    }
}

} // namespace

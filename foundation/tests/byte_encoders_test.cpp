/*
 * Tests the base64, gzip and form-style URL encoders with tables of expected results, round trips
 * and, for gzip, exchanges with the system's own gzip command. Inputs pass from byte vectors or
 * strings into library values and back through the small helpers, so that results compare as plain
 * containers. The exchange tests write files to a temporary folder and need a shell with gzip
 * available. Deterministic sample data keeps every run the same.
 */
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "foundation/collections/data.h"
#include "foundation/io/encoding.h"
#include "foundation/values/error.h"
#include "test_support.h"
#include "testing/temporary_folder.h"

namespace
{

using Bytes = std::vector<uint8_t>;

// An empty vector may hand over a null pointer with length 0, and creation has to accept that; the
// empty gzip test depends on it.
RyOwned<RyData> MakeData(const Bytes &bytes)
{
    RyOwned<RyData> data;
    EXPECT_TRUE(RyDataCreateWithBytes(bytes.data(), uint32_t(bytes.size()), data.out()));
    return data;
}

RyOwned<RyData> MakeData(const std::string &text)
{
    return MakeData(Bytes(text.begin(), text.end()));
}

// The result is a copy, so a caller may pass a temporary such as Compress(...) and keep the bytes
// after the data is released.
Bytes BytesOf(RyDataRef data)
{
    const uint8_t *bytes = RyDataGetBytePtr(data);
    return Bytes(bytes, bytes + RyDataGetLength(data));
}

// The stream closes when the function returns, so a command run afterwards sees the complete file.
// Binary mode keeps line ends as they are.
void WriteFile(const std::string &path, const Bytes &bytes)
{
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char *>(bytes.data()), std::streamsize(bytes.size()));
}

// A file that cannot be opened gives an empty vector rather than a failure, so callers check the
// size or contents.
Bytes ReadFile(const std::string &path)
{
    std::ifstream file(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Gives 0 when the command succeeds. Its error output is discarded; only the status tells that
// something went wrong.
int RunShell(const std::string &command)
{
    return std::system((command + " 2>/dev/null").c_str());
}

// Text that compresses, with enough variety that deflate uses more than one kind of block.
Bytes Sample(size_t size)
{
    Bytes bytes(size);
    // The fixed start value makes the bytes the same on each run, so a failure can be repeated.
    uint32_t state = 12345;
    for (size_t i = 0; i < size; i++)
    {
        state = state * 1103515245 + 12345;
        // Every seventh byte is the top byte of the generator and the rest walk through the 13
        // characters of the phrase: index 0 is generated, 1 is 'z', 2 is 'i', 7 is generated
        // again. The remainder by 13 stays short of the string's closing null.
        bytes[i] = i % 7 == 0 ? uint8_t(state >> 24) : uint8_t("gzip members "[i % 13]);
    }
    return bytes;
}

RyOwned<RyData> Compress(const Bytes &bytes)
{
    RyOwned<RyData> compressed;
    EXPECT_TRUE(RyEncodingGzipCompress(MakeData(bytes), compressed.out()));
    return compressed;
}

} // namespace

TEST(EncodingBase64, MatchesTheRfcVectorsBothWays)
{
    const struct
    {
        // The last row reaches the two symbols that are neither letter nor digit: FF EF splits
        // into the six-bit values 63, 62 and 60, which are '/', '+' and '8', and one '=' fills the
        // group.
        std::string bytes;
        std::string text;
    } rows[] = {{"", ""},
                {"f", "Zg=="},
                {"fo", "Zm8="},
                {"foo", "Zm9v"},
                {"foob", "Zm9vYg=="},
                {"fooba", "Zm9vYmE="},
                {"foobar", "Zm9vYmFy"},
                {"Man", "TWFu"},
                {"\xFF\xEF", "/+8="}};
    for (const auto &row : rows)
    {
        RyOwned<RyString> text;
        ASSERT_TRUE(RyEncodingBase64Encode(MakeData(row.bytes), text.out()));
        EXPECT_EQ(NativeTextOf(text), row.text);
        RyOwned<RyData> bytes;
        ASSERT_TRUE(RyEncodingBase64Decode(text, bytes.out()));
        EXPECT_EQ(BytesOf(bytes), Bytes(row.bytes.begin(), row.bytes.end())) << row.text;
    }
}

TEST(EncodingBase64, BreaksLinesAfterSeventyTwoSymbols)
{
    const struct
    {
        // Three bytes make four symbols, so 54 bytes fill one line of 72. 53 bytes do too, thanks
        // to padding, while 51 give 68 and no break. A full line is followed by a break even when
        // nothing comes after it, hence the closing 0.
        size_t bytes;
        std::vector<size_t> line_lengths;
    } rows[] = {{51, {68}}, {53, {72, 0}}, {54, {72, 0}}, {55, {72, 4}}, {108, {72, 72, 0}}};
    for (const auto &row : rows)
    {
        Bytes bytes = Sample(row.bytes);
        RyOwned<RyString> text;
        ASSERT_TRUE(RyEncodingBase64Encode(MakeData(bytes), text.out()));
        std::string native = NativeTextOf(text);
        std::vector<size_t> lengths;
        size_t start = 0;
        for (size_t lf; (lf = native.find('\n', start)) != std::string::npos; start = lf + 1)
            lengths.push_back(lf - start);
        // Adds what follows the last break, which is a length of 0 when the text ends in one.
        lengths.push_back(native.size() - start);
        EXPECT_EQ(lengths, row.line_lengths) << row.bytes;
        RyOwned<RyData> decoded;
        // The decoder gets the text with its breaks still in, so it has to skip them.
        ASSERT_TRUE(RyEncodingBase64Decode(text, decoded.out()));
        EXPECT_EQ(BytesOf(decoded), bytes);
    }
}

TEST(EncodingBase64, DecodingSkipsStrangersAndStopsAtPadding)
{
    const struct
    {
        // Unpadded text keeps its whole bytes: "TWE" is 18 bits, giving two bytes and dropping two
        // bits, while "T" has only six and gives none. The first '=' ends decoding, so "TQ==TWFu"
        // stops after 4D.
        std::string text;
        Bytes bytes;
    } rows[] = {
        {"TQ==TWFu", {0x4D}},
        {"TW Fu", {0x4D, 0x61, 0x6E}},
        {"T\r\nW\tF*u", {0x4D, 0x61, 0x6E}},
        {"TWE", {0x4D, 0x61}},
        {"TWFuTQ", {0x4D, 0x61, 0x6E, 0x4D}},
        {"TWFu=TWFu", {0x4D, 0x61, 0x6E}},
        {"T", {}},
        {"====", {}},
    };
    for (const auto &row : rows)
    {
        RyOwned<RyData> bytes;
        ASSERT_TRUE(RyEncodingBase64Decode(MakeNative(row.text), bytes.out()));
        EXPECT_EQ(BytesOf(bytes), row.bytes) << row.text;
    }
}

TEST(EncodingGzip, EmptyInputMakesTheSmallestMember)
{
    RyOwned<RyData> compressed = Compress({});
    // Twenty bytes: ten of header, two of compressed body and eight of trailer, which are zero
    // because there is no content to sum or count.
    const Bytes expected = {0x1F, 0x8B, 8, 0, 0, 0, 0, 0, 0, 3, 0x03, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(BytesOf(compressed), expected);
    RyOwned<RyData> decompressed;
    ASSERT_TRUE(RyEncodingGzipDecompress(compressed, decompressed.out()));
    // Compares the pointer, not the contents: empty output must be the shared empty value.
    EXPECT_EQ(decompressed.get(), kRyEmptyData);
}

TEST(EncodingGzip, OurMembersPassTheRealGzip)
{
    RyTemporaryFolder folder("ry_encoders");
    // From a single byte to far more than deflate's 32 KiB window. Each pass overwrites the same
    // two files.
    for (size_t size : {size_t(1), size_t(1000), size_t(300000)})
    {
        Bytes bytes = Sample(size);
        RyOwned<RyData> compressed = Compress(bytes);
        EXPECT_TRUE(RyEncodingIsGzip(compressed));
        std::string path = folder.PathOf("ours.gz");
        WriteFile(path, BytesOf(compressed));
        EXPECT_EQ(RunShell("gzip -t " + path), 0) << size;
        // With -c the output goes to the other file and the member stays where it is.
        ASSERT_EQ(RunShell("gzip -dc " + path + " > " + folder.PathOf("ours")), 0);
        EXPECT_EQ(ReadFile(folder.PathOf("ours")), bytes);
        RyOwned<RyData> decompressed;
        ASSERT_TRUE(RyEncodingGzipDecompress(compressed, decompressed.out()));
        EXPECT_EQ(BytesOf(decompressed), bytes);
    }
}

TEST(EncodingGzip, DecompressesMembersMadeByTheRealGzip)
{
    RyTemporaryFolder folder("ry_encoders");
    Bytes first = Sample(5000);
    // A long run of one byte compresses very differently from the mixed sample.
    Bytes second(70000, 'z');
    WriteFile(folder.PathOf("first.txt"), first);
    WriteFile(folder.PathOf("second.txt"), second);
    // Compressing a file stores its name in the header.
    ASSERT_EQ(RunShell("gzip -k -N " + folder.PathOf("first.txt")), 0);
    // -k keeps the input file and -N stores its name.
    ASSERT_EQ(RunShell("gzip -k -N " + folder.PathOf("second.txt")), 0);
    Bytes named = ReadFile(folder.PathOf("first.txt.gz"));
    // Stops the test before the flag byte is read if the command left no usable file.
    ASSERT_GT(named.size(), 10u);
    EXPECT_NE(named[3] & 0x08, 0) << "the member carries a file name";

    RyOwned<RyData> decompressed;
    ASSERT_TRUE(RyEncodingIsGzip(MakeData(named)));
    ASSERT_TRUE(RyEncodingGzipDecompress(MakeData(named), decompressed.out()));
    EXPECT_EQ(BytesOf(decompressed), first);

    // Concatenated members make one file whose contents are theirs, one after the other.
    Bytes both = named;
    Bytes tail = ReadFile(folder.PathOf("second.txt.gz"));
    both.insert(both.end(), tail.begin(), tail.end());
    ASSERT_TRUE(RyEncodingGzipDecompress(MakeData(both), decompressed.out()));
    Bytes expected = first;
    expected.insert(expected.end(), second.begin(), second.end());
    EXPECT_EQ(BytesOf(decompressed), expected);
}

TEST(EncodingGzip, DamagedMembersFailWithoutAnError)
{
    const Bytes good = BytesOf(Compress(Sample(4000)));
    const size_t n = good.size();
    // Both helpers work on a fresh copy of the good member, so each row carries one kind of
    // damage. The index has to lie inside the member.
    auto changed = [&](size_t index, uint8_t value)
    {
        Bytes bytes = good;
        bytes[index] = value;
        return bytes;
    };
    auto cut = [&](size_t length) { return Bytes(good.begin(), good.begin() + length); };
    // The trailer added next is valid for the full contents, so the fault lies in the incomplete
    // body alone.
    Bytes truncated_body = cut(n / 2);
    // The trailer of the complete member after half its body.
    truncated_body.insert(truncated_body.end(), good.end() - 8, good.end());
    Bytes with_garbage = good;
    with_garbage.push_back(0);
    Bytes huge_size = good;
    // The length sits in the last four bytes, lowest byte first. For 4000 this changes the claim
    // to 4278194080, which must be refused.
    huge_size[n - 1] = 0xFF;
    const struct
    {
        const char *what;
        Bytes bytes;
    } rows[] = {
        {"wrong CRC", changed(n - 8, uint8_t(good[n - 8] ^ 1))},
        {"wrong length", changed(n - 4, uint8_t(good[n - 4] + 1))},
        {"claims 4 GiB", huge_size},
        {"trailer cut short", cut(n - 1)},
        {"no trailer", cut(n - 8)},
        {"half the body", truncated_body},
        {"corrupt body", changed(12, uint8_t(good[12] ^ 0xFF))},
        {"bytes after the member", with_garbage},
        {"name without its end", Bytes{0x1F, 0x8B, 8, 0x08, 0, 0, 0, 0, 0, 3, 'a', 'b'}},
        {"extra field past the end", Bytes{0x1F, 0x8B, 8, 0x04, 0, 0, 0, 0, 0, 3, 0xFF, 0}},
        {"header CRC wrong",
         Bytes{0x1F, 0x8B, 8, 0x02, 0, 0, 0, 0, 0, 3, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"reserved flag", changed(3, 0x20)},
        {"too short", cut(9)},
    };
    for (const auto &row : rows)
    {
        RyOwned<RyData> decompressed;
        EXPECT_FALSE(RyEncodingGzipDecompress(MakeData(row.bytes), decompressed.out())) << row.what;
        EXPECT_FALSE(RyErrorIsPending()) << row.what;
        // These tests have no fixture to clear errors, so one raised by mistake is dropped here
        // and cannot fail the next row.
        RyErrorReset();
    }
}

TEST(EncodingGzip, RecognisesTheHeader)
{
    const struct
    {
        // Ten bytes are enough to be recognised, even with no body or trailer after them, and nine
        // are too few. Flags up to 0x1F are accepted, while 0x20 is refused.
        Bytes bytes;
        bool is_gzip;
    } rows[] = {
        {{0x1F, 0x8B, 8, 0, 0, 0, 0, 0, 0, 3}, true},
        {{0x1F, 0x8B, 8, 0x1F, 0, 0, 0, 0, 0, 3}, true},
        {{0x1F, 0x8B, 8, 0x20, 0, 0, 0, 0, 0, 3}, false},
        {{0x1F, 0x8B, 8, 0, 0, 0, 0, 0, 0}, false},
        {{0x1F, 0x8B, 7, 0, 0, 0, 0, 0, 0, 3}, false},
        {{0x1F, 0x8C, 8, 0, 0, 0, 0, 0, 0, 3}, false},
    };
    for (const auto &row : rows)
        EXPECT_EQ(RyEncodingIsGzip(MakeData(row.bytes)), row.is_gzip);
}

TEST(EncodingUrl, EncodesFormStyle)
{
    const struct
    {
        // A line feed is written as a CR LF pair, but a lone '\r' stays one %0D. Other characters
        // are escaped by their UTF-8 bytes, so U+1F600, two UTF-16 units, becomes four escapes.
        // '~' is escaped although '*', '-', '.' and '_' are not.
        std::u16string text;
        std::string encoded;
    } rows[] = {
        {u"a b~", "a+b%7E"},
        {u"\n", "%0D%0A"},
        {u"\u00E9", "%C3%A9"},
        {u"AZaz09*-._", "AZaz09*-._"},
        {u"+%&=/?\r", "%2B%25%26%3D%2F%3F%0D"},
        {u"\U0001F600", "%F0%9F%98%80"},
        {u"", ""},
    };
    for (const auto &row : rows)
    {
        RyOwned<RyString> encoded;
        ASSERT_TRUE(RyEncodingUrlEncode(MakeString(row.text), encoded.out()));
        EXPECT_EQ(NativeTextOf(encoded), row.encoded);
        // The result holds only ASCII, so it must be a native string even when the input was not.
        EXPECT_TRUE(RyStringIsNative(encoded));
    }
}

TEST(EncodingUrl, DecodesEscapesAndLineEnds)
{
    const struct
    {
        // Line ends are folded after unescaping: "%0d%0A" gives one '\n', as a plain CR LF does. A
        // '%' with fewer than two characters after it is kept as text, and in "%G1" the G counts
        // as zero, giving 1.
        std::string encoded;
        std::u16string text;
    } rows[] = {
        {"%41+%0d%0A", u"A \n"},
        {"a\r\nb\rc", u"a\nb\nc"},
        {"%C3%A9", u"\u00E9"},
        {"%G1", u"\x01"},
        {"100%", u"100%"},
        {"%4", u"%4"},
        {"%", u"%"},
        {"plain", u"plain"},
    };
    for (const auto &row : rows)
    {
        RyOwned<RyString> decoded;
        ASSERT_TRUE(RyEncodingUrlDecode(MakeNative(row.encoded), decoded.out()));
        EXPECT_EQ(TextOf(decoded), row.text) << row.encoded;
    }
}

TEST(EncodingUrl, RoundTripsText)
{
    // The texts use '\n' but no '\r', because decoding folds line ends to '\n' and could not give
    // a '\r' back. The '+' and '%' check that characters with a meaning in the encoding survive.
    const std::u16string texts[] = {u"Gr\u00FC\u00DFe, \u4E16\u754C! ~\n\t+%&=", u"a+b c",
                                    u"\U0001F600 line\nline"};
    for (const std::u16string &text : texts)
    {
        RyOwned<RyString> encoded;
        RyOwned<RyString> decoded;
        ASSERT_TRUE(RyEncodingUrlEncode(MakeString(text), encoded.out()));
        ASSERT_TRUE(RyEncodingUrlDecode(encoded, decoded.out()));
        EXPECT_EQ(TextOf(decoded), text);
    }
}

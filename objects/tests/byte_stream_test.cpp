// The byte-stream primitives byte for byte: compact lengths, counted strings in their prefix
// sizes, the string forms, reals and the Mac character table.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "foundation/values/memory.h"
#include "foundation/values/owned.h"
#include "objects/io/primitives.h"
#include "objects/tests/stream_bytes.h"
#include "testing/test_text.h"

namespace
{

using ByteStreamTest = BigEndianTest;

// The test compares hex with the output of HexOf directly, so it must be written in lower case
// without spaces.
struct CompactRow
{
    const char *name;
    uint32_t value;
    const char *hex;
};

// From 16384 on, the first word holds the low 15 bits with the top bit set and the second word
// holds the rest. 70000 is 2 * 32768 + 4464: 4464 is 0x1170, with the top bit 0x9170, and the
// second word is 2, giving 91700002.
TEST_F(ByteStreamTest, CompactLengthsTakeOneWordBelow16384AndTwoAbove)
{
    const CompactRow rows[] = {
        {"zero", 0, "0000"},
        {"largest one-word", 16383, "3fff"},
        {"smallest two-word", 16384, "c0000000"},
        {"two-word 32767", 32767, "ffff0000"},
        {"70000", 70000, "91700002"},
        {"largest", 0x7FFFFFFF, "ffffffff"},
    };
    for (const CompactRow &row : rows)
    {
        SCOPED_TRACE(row.name);
        std::string bytes =
            Written([&](RyIOHandle *h) { return RyIOWriteCompactLength(row.value, h); });
        EXPECT_EQ(HexOf(bytes), row.hex);
        ReadHandle handle(bytes);
        uint32_t value = 0;
        EXPECT_EQ(RyIOReadCompactLength(value, handle), kRyIOStatusNormal);
        EXPECT_EQ(value, row.value);
    }
}

// The writer gives 32767 two words, but the reader goes by the top bit alone: 7fff has it clear
// and is a complete length. Both forms must read as the same value.
TEST_F(ByteStreamTest, CompactLengthReaderTakesTheOneWordFormOf32767)
{
    ReadHandle handle(BytesOfHex("7fff"));
    uint32_t value = 0;
    EXPECT_EQ(RyIOReadCompactLength(value, handle), kRyIOStatusNormal);
    EXPECT_EQ(value, 32767u);
}

// With a terminator the prefix counts it, so kept is stored less one; without one the two are
// equal.
struct CountedRow
{
    const char *name;
    uint32_t length;
    uint32_t prefix;
    bool terminator;
    // The prefix as stored and how many text bytes follow.
    uint32_t stored;
    uint32_t kept;
};

// A text too long for its prefix is cut, not refused. One byte holds at most 255, which leaves 254
// text bytes beside a terminator and 255 without one.
TEST_F(ByteStreamTest, CountedStringsClampToWhatThePrefixHolds)
{
    const CountedRow rows[] = {
        {"300 bytes, 1-byte prefix", 300, 1, true, 255, 254},
        {"300 bytes, 2-byte prefix", 300, 2, true, 301, 300},
        {"70000 bytes, 2-byte prefix", 70000, 2, true, 65535, 65534},
        {"70000 bytes, 4-byte prefix", 70000, 4, true, 70001, 70000},
        {"300 bytes, 1-byte prefix, no terminator", 300, 1, false, 255, 255},
    };
    for (const CountedRow &row : rows)
    {
        SCOPED_TRACE(row.name);
        std::string text(row.length, 'x');
        std::string bytes = Written(
            [&](RyIOHandle *h) {
                return RyIOWriteCountedBytes(text.data(), row.length, h, row.prefix,
                                             row.terminator);
            });
        // For the first row this is 1 + 254 + 1 = 256 bytes. It must hold before the loop below
        // indexes into the prefix.
        ASSERT_EQ(bytes.size(), row.prefix + row.kept + (row.terminator ? 1 : 0));
        uint32_t stored = 0;
        // Rebuilds the prefix with its first byte as the highest: 01 2d gives 301. The cast to an
        // unsigned byte matters, as a negative char would spread its sign over the higher bits.
        for (uint32_t i = 0; i < row.prefix; i++)
            stored = stored << 8 | uint8_t(bytes[i]);
        EXPECT_EQ(stored, row.stored);
        if (row.terminator)
        {
            EXPECT_EQ(bytes.back(), '\0');
        }
        ReadHandle handle(bytes);
        // The reader allocates the buffer and the caller frees it with RyMemoryDeallocate. The
        // length it reports leaves out the terminator.
        char *read = nullptr;
        uint32_t length = 0;
        EXPECT_EQ(RyIOReadCountedBytes(read, length, handle, row.prefix, row.terminator, false),
                  kRyIOStatusNormal);
        EXPECT_EQ(length, row.kept);
        RyMemoryDeallocate(read);
    }
}

// Empty text is the one case without a terminator byte: the stream holds a zero length and not a
// length of one with a zero behind it. A null pointer writes the same two bytes.
TEST_F(ByteStreamTest, AnEmptyCountedStringIsAZeroLengthAlone)
{
    EXPECT_EQ(HexOf(Written([](RyIOHandle *h) { return RyIOWriteCString("", h); })), "0000");
    EXPECT_EQ(HexOf(Written([](RyIOHandle *h) { return RyIOWriteCString(nullptr, h); })), "0000");
    ReadHandle handle(BytesOfHex("0000"));
    // Starts as a pointer that is not null, so the check below proves that the reader set it to
    // null and did not just leave it alone. It must never be followed or freed.
    char *read = reinterpret_cast<char *>(1);
    EXPECT_EQ(RyIOReadCString(read, handle), kRyIOStatusNormal);
    EXPECT_EQ(read, nullptr);
}

TEST_F(ByteStreamTest, ACountedLengthPastTheEndFailsBeforeAllocating)
{
    // A 4-byte length of 4 GiB over a handle of eight bytes.
    ReadHandle handle(BytesOfHex("ffffffff 41424344"));
    char *read = nullptr;
    uint32_t length = 0;
    // The length asks for 4294967295 bytes where four remain. The call must report the error and
    // leave no buffer behind, so there is nothing to free.
    EXPECT_EQ(RyIOReadCountedBytes(read, length, handle, 4, false, false), kRyIOStatusError);
    EXPECT_EQ(read, nullptr);
}

// The flag is shared state that outlives a call. The loop sets it last to true, and the raw read
// after the loop needs that: with the flag off, an untranslated byte would prove nothing.
TEST_F(ByteStreamTest, MacTextIsTranslatedOnlyWhileTheFlagIsSet)
{
    // The length 2 covers the byte 0x80 and its zero. In the Mac set 0x80 is the letter that
    // Windows-1252 has at 0xC4.
    std::string bytes = BytesOfHex("0002 80 00");
    for (bool mac : {false, true})
    {
        RyIOSetMacCharacters(mac);
        ReadHandle handle(bytes);
        char *read = nullptr;
        ASSERT_EQ(RyIOReadCString(read, handle), kRyIOStatusNormal);
        EXPECT_EQ(uint8_t(read[0]), mac ? 0xC4 : 0x80);
        RyMemoryDeallocate(read);
    }
    // The raw form never translates.
    ReadHandle handle(bytes);
    char *read = nullptr;
    ASSERT_EQ(RyIOReadRawCString(read, handle), kRyIOStatusNormal);
    EXPECT_EQ(uint8_t(read[0]), 0x80);
    RyMemoryDeallocate(read);
}

TEST_F(ByteStreamTest, TheMacTableAgreesWithPythonsCodecs)
{
    std::ifstream file(RY_SOURCE_DIR "/objects/tests/data/mac_roman_cp1252.txt");
    ASSERT_TRUE(file.good());
    std::string line;
    int compared = 0;
    // Each line of data is a Mac code and its native code as decimal numbers; empty lines and
    // those starting with # are passed over.
    while (std::getline(file, line))
    {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        int mac = 0, native = 0;
        fields >> mac >> native;
        // The old currency sign, which the stored form keeps where Python has the euro.
        if (mac == 0xDB)
        {
            EXPECT_EQ(RyIOMacToNativeByte(uint8_t(mac)), 164);
            continue;
        }
        EXPECT_EQ(RyIOMacToNativeByte(uint8_t(mac)), native) << "Mac byte " << mac;
        compared++;
    }
    // The exact count keeps a shortened data file from passing with few or no comparisons. The
    // currency sign is not in it, because its branch continues before the increment.
    EXPECT_EQ(compared, 102);
}

// The round trip can hold for all 128 upper codes only if no two of them map to the same native
// byte; a change to the table that breaks this loses one of the pair.
TEST_F(ByteStreamTest, NativeToMacUndoesMacToNative)
{
    for (int mac = 128; mac < 256; mac++)
    {
        char byte = char(mac);
        RyIOTranslateMacToNative(&byte, 1);
        RyIOTranslateNativeToMac(&byte, 1);
        EXPECT_EQ(uint8_t(byte), mac);
    }
    // Codes no Mac code maps to stay themselves.
    char control = 7;
    RyIOTranslateNativeToMac(&control, 1);
    EXPECT_EQ(control, 7);
}

// Reals and integers differ in byte order: 1.5 is 3ff8000000000000 as a number and is stored from
// its lowest byte, while -2 is stored as fffe and each colour part has its high byte first.
TEST_F(ByteStreamTest, RealsAreLittleEndianWhateverTheSwapFlag)
{
    EXPECT_EQ(HexOf(Written([](RyIOHandle *h) { return RyIOWriteFloat64(1.5, h); })),
              "000000000000f83f");
    EXPECT_EQ(HexOf(Written([](RyIOHandle *h) { return RyIOWriteFloat32(1.5f, h); })), "0000c03f");
    EXPECT_EQ(HexOf(Written([](RyIOHandle *h) { return RyIOWriteInt16(-2, h); })), "fffe");
    EXPECT_EQ(HexOf(Written(
                  [](RyIOHandle *h) {
                      return RyIOWriteColor(RyColor{0x0102, 0x0304, 0x0506}, h);
                  })),
              "010203040506");
}

// The same text may appear once for each format. Unlike in CompactRow, hex may hold spaces, since
// the test normalises it.
struct StringFormRow
{
    const char *name;
    bool unicode;
    const char16_t *text;
    const char *hex;
};

// Both forms of the accented word begin with 0005 for different reasons: the native one counts
// four characters and a terminator, the Unicode one counts five UTF-8 bytes, two of them for the
// last letter, and has no terminator.
TEST_F(ByteStreamTest, StringRefFormsByFormat)
{
    const StringFormRow rows[] = {
        // Native: a 2-byte count with the terminator, the Windows-1252 bytes and a zero.
        {"native", false, u"Caf\u00e9", "0005 436166e9 00"},
        {"native empty", false, u"", "0000"},
        // Unicode: a compact length and the UTF-8 bytes.
        {"unicode", true, u"Caf\u00e9", "0005 436166c3a9"},
        {"unicode non-Latin", true, u"\u65e5\u672c", "0006 e697a5e69cac"},
        {"unicode empty", true, u"", "0000"},
    };
    for (const StringFormRow &row : rows)
    {
        SCOPED_TRACE(row.name);
        RyOwned<RyString> text;
        // The length is found by searching for the closing zero, so a row cannot hold a text with
        // a zero character inside.
        ASSERT_TRUE(RyStringCreateWithChars(row.text, uint32_t(std::u16string(row.text).size()),
                                            text.out()));
        std::string bytes =
            Written([&](RyIOHandle *h) { return RyIOWriteStringRef(text, h, row.unicode, 2); });
        EXPECT_EQ(HexOf(bytes), HexOf(BytesOfHex(row.hex)));
        ReadHandle handle(bytes);
        RyOwned<RyString> read;
        ASSERT_EQ(RyIOReadStringRef(read.out(), handle, row.unicode, 2), kRyIOStatusNormal);
        EXPECT_EQ(TextOf(read), std::u16string(row.text));
    }
}

TEST_F(ByteStreamTest, AClampedUtf8TextEndsAtACharacterBoundary)
{
    // 32,767 two-byte characters are 65,534 bytes: one more byte of terminator fits, but a
    // text of 32,768 such characters must lose a whole character, not half of one.
    std::u16string long_text(32768, u'\u00e9');
    RyOwned<RyString> text;
    ASSERT_TRUE(RyStringCreateWithChars(long_text.data(), uint32_t(long_text.size()), text.out()));
    std::string bytes = Written([&](RyIOHandle *h) { return RyIOWriteUTF8CString(text, h, 2); });
    // Two bytes of prefix, the text and its terminator. The prefix can say at most 65535, one of
    // which is the terminator, so 65534 bytes or 32767 whole characters stay.
    ASSERT_EQ(bytes.size(), 2u + 65534u + 1u);
    ReadHandle handle(bytes);
    RyOwned<RyString> read;
    ASSERT_EQ(RyIOReadUTF8CString(read.out(), handle, 2), kRyIOStatusNormal);
    EXPECT_EQ(RyStringGetLength(read), 32767u);
    // The last character must still be whole; half of a two-byte sequence would not decode to it.
    EXPECT_EQ(RyStringGetCharAtIndex(read, 32766), u'\u00e9');
}

// The count is in bytes, not characters: two units of two bytes each and a terminator of a single
// zero byte make 5.
TEST_F(ByteStreamTest, EncodedStringsHoldUtf16BigEndian)
{
    RyOwned<RyString> text;
    ASSERT_TRUE(RyStringCreateWithChars(u"A\u65e5", 2, text.out()));
    std::string bytes =
        Written([&](RyIOHandle *h) { return RyIOWriteEncodedString(text, h, true, 2); });
    EXPECT_EQ(HexOf(bytes), "0005004165e500");
    ReadHandle handle(bytes);
    RyOwned<RyString> read;
    ASSERT_EQ(RyIOReadEncodedString(read.out(), handle, true, 2), kRyIOStatusNormal);
    EXPECT_EQ(TextOf(read), u"A\u65e5");
}

// A number outside the known range, such as 99, falls back to the native encoding, just as 1 does.
TEST_F(ByteStreamTest, TextEncodingsMapToStringEncodings)
{
    const std::pair<uint32_t, RyStringEncoding> rows[] = {
        {1, kRyStringEncodingNative},  {2, kRyStringEncodingUTF8},    {3, kRyStringEncodingUTF16},
        {4, kRyStringEncodingUTF16LE}, {5, kRyStringEncodingUTF16BE}, {6, kRyStringEncodingUTF32},
        {7, kRyStringEncodingUTF32LE}, {8, kRyStringEncodingUTF32BE}, {99, kRyStringEncodingNative},
    };
    for (const auto &[text, string] : rows)
        EXPECT_EQ(RyIOTextEncodingToStringEncoding(text), string) << text;
}

} // namespace

/*
 * Checks the conversions between UTF-16 text and bytes, from the raw UTF-8 routines up to strings,
 * data values, BSTRs, console text and the native character table. Most tests walk a table of
 * rows, each pairing an input with its expected result. Small helpers at the top wrap the calls
 * that count first and write second, and the buffers the caller must free, so that tests compare
 * plain vectors and strings. Where the result must not depend on how a string is stored, the text
 * runs through both storage forms. Tests of failing calls check that an error is pending and reset
 * it, so that the next check starts with none.
 */
#include <zlib.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <unicode/ustring.h>

#include "foundation/collections/data.h"
#include "foundation/strings/string_encoding.h"
#include "foundation/strings/string_internal.h"
#include "foundation/strings/utf16.h"
#include "foundation/values/error.h"
#include "foundation/values/memory.h"
#include "platform/host/host_ole.h"
#include "test_support.h"

namespace
{

using Bytes = std::vector<uint8_t>;

// Decodes in three passes: a count, a write into exactly that much room, and a write into a unit
// per byte. The last is always enough room, since a four-byte sequence gives two units and shorter
// ones give one. Each test that decodes through here therefore also checks that the passes agree.
std::u16string Decoded(const Bytes &bytes)
{
    auto *input = reinterpret_cast<const char *>(bytes.data());
    // The null buffer, not the zero capacity, asks for the full count: with a real buffer and
    // capacity 0 the decoder returns 0.
    uint32_t count = RyUTF8ToUnicodeChars(input, uint32_t(bytes.size()), nullptr, 0);
    std::u16string units(count, u'\0');
    EXPECT_EQ(RyUTF8ToUnicodeChars(input, uint32_t(bytes.size()), units.data(), count), count);
    // With room for a unit per byte the decoder runs without capacity tests; it must agree.
    std::u16string roomy(bytes.size(), u'\0');
    uint32_t roomy_count =
        RyUTF8ToUnicodeChars(input, uint32_t(bytes.size()), roomy.data(), uint32_t(roomy.size()));
    EXPECT_EQ(roomy.substr(0, roomy_count), units);
    return units;
}

// Counts with a null buffer, then writes into exactly that many bytes, so a count that differs
// from what the conversion writes fails in whichever test calls this.
Bytes Encoded(const std::u16string &units)
{
    uint32_t count = RyUnicodeCharsToUTF8(units.data(), uint32_t(units.size()), nullptr, 0);
    Bytes bytes(count);
    // For empty text the vector's pointer may be null, which makes this a second counting call;
    // the result is 0 either way.
    EXPECT_EQ(RyUnicodeCharsToUTF8(units.data(), uint32_t(units.size()),
                                   reinterpret_cast<char *>(bytes.data()), count),
              count);
    return bytes;
}

// Lets a row mix ASCII runs with raw bytes, as in sixteen letters, then 0xC3 0xA9, then more
// letters.
Bytes Concat(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes &part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Leaves out the terminating zero, so the result can sit in the middle of a longer sequence.
Bytes Ascii(const char *text)
{
    return Bytes(text, text + std::strlen(text));
}

// The same text once in whichever storage creation picks and once forced into UTF-16.
std::vector<RyOwned<RyString>> BothForms(const std::u16string &text)
{
    // The vector owns both strings. Callers loop directly over the returned temporary, which a
    // range-based for keeps alive until the loop ends.
    std::vector<RyOwned<RyString>> forms;
    forms.push_back(MakeString(text));
    RyOwned<RyString> unicode;
    EXPECT_TRUE(RyStringCreateUnicodeWithChars(text.data(), uint32_t(text.size()), unicode.out()));
    forms.push_back(std::move(unicode));
    return forms;
}

// The conversion hands over a buffer that the caller must free. The units are copied out by count
// first, so a NUL inside the text is kept.
std::u16string UnitsOf(RyStringRef string)
{
    char16_t *units = nullptr;
    uint32_t count = 0;
    EXPECT_TRUE(RyStringConvertToUnicode(string, units, count));
    std::u16string text(units, count);
    RyMemoryDeallocate(units);
    return text;
}

// Reports failure through r_converted instead of asserting, because some tests expect it. After a
// failure the error is still pending and the caller has to reset it.
Bytes BytesOf(RyStringRef string, RyStringEncoding encoding, bool &r_converted)
{
    void *buffer = nullptr;
    uint32_t count = 0;
    r_converted = RyStringConvertToBytes(string, encoding, false, buffer, count);
    // A failed conversion leaves the buffer null, so there is nothing to free on this path.
    if (!r_converted) return {};
    Bytes bytes(static_cast<uint8_t *>(buffer), static_cast<uint8_t *>(buffer) + count);
    RyMemoryDeallocate(buffer);
    return bytes;
}

} // namespace

// A byte that cannot start or finish a sequence vanishes without a replacement character. When a
// sequence breaks off, the byte that broke it is read afresh: in E4 41 B8 80 the E4 is dropped, 41
// gives "A", and B8 and 80 are then stray continuation bytes and are dropped too.
TEST(Utf8Codec, DecodesWellFormedTextAndDropsBytesThatStartNoSequence)
{
    // The valid rows sit at the edges of each length: U+0080 and U+07FF for two bytes, U+0800 and
    // U+FFFF for three, U+10FFFF for four. A leading byte order mark is kept as U+FEFF.
    struct Row
    {
        Bytes bytes;
        std::u16string units;
    } rows[] = {
        {{}, u""},
        {{0x61, 0x80, 0x62}, u"ab"},
        {{0x61, 0xE4, 0xB8}, u"a"},
        {{0xC3}, u""},
        {{0xC3, 0xA9}, u"\u00E9"},
        {{0xE4, 0xB8, 0x80}, u"\u4E00"},
        {{0xF0, 0x9D, 0x84, 0x9E}, u"\U0001D11E"},
        {{0xF4, 0x8F, 0xBF, 0xBF}, u"\U0010FFFF"},
        {{0xC2, 0x80, 0xDF, 0xBF, 0xE0, 0xA0, 0x80, 0xEF, 0xBF, 0xBF}, u"\u0080\u07FF\u0800\uFFFF"},
        {{0xED, 0x9F, 0xBF, 0xEE, 0x80, 0x80}, u"\uD7FF\uE000"},
        {{0xEF, 0xBB, 0xBF, 0x41},
         u"\uFEFF"
         u"A"},
        {{0xE4, 0x41, 0xB8, 0x80}, u"A"},
        {{0xF8, 0x88, 0x80, 0x80, 0x80, 0xFF, 0x61}, u"a"},
        {{0xF0, 0x9D, 0x84, 0x41}, u"A"},
        {Concat({Ascii("0123456789abcdef"), {0xC3, 0xA9}, Ascii("0123456"), {0x80}, Ascii("xyz")}),
         u"0123456789abcdef\u00E9"
         u"0123456xyz"},
    };
    for (const Row &row : rows)
        EXPECT_EQ(Decoded(row.bytes), row.units) << testing::PrintToString(row.bytes);
}

// Unlike a broken sequence, one with all its continuation bytes but a forbidden value leaves a
// trace: one U+FFFD for the whole sequence, not one per byte. E0 80 AF carries the value 0x2F,
// which fits in a single byte, so its three bytes become one replacement.
TEST(Utf8Codec, DecodesUnsafeFormsAsReplacementCharacters)
{
    // The six-byte row spells the surrogates D834 and DD1E as two three-byte sequences. They are
    // not joined into U+1D11E but replaced one by one. F4 90 80 80 is 0x110000, the first value
    // past the Unicode range.
    struct Row
    {
        Bytes bytes;
        std::u16string units;
    } rows[] = {
        // Overlong forms, among them "/" and NUL in disguise.
        {{0xC0, 0xAF}, u"\uFFFD"},
        {{0xC0, 0x80}, u"\uFFFD"},
        {{0xC1, 0xBF}, u"\uFFFD"},
        {{0xE0, 0x80, 0xAF}, u"\uFFFD"},
        {{0xE0, 0x9F, 0xBF}, u"\uFFFD"},
        {{0xF0, 0x80, 0x80, 0xAF}, u"\uFFFD"},
        {{0xF0, 0x8F, 0xBF, 0xBF}, u"\uFFFD"},
        // Encoded surrogates, alone or as a pair.
        {{0xED, 0xA0, 0x80}, u"\uFFFD"},
        {{0xED, 0xBF, 0xBF}, u"\uFFFD"},
        {{0xED, 0xA0, 0xB4, 0xED, 0xB4, 0x9E}, u"\uFFFD\uFFFD"},
        // Beyond U+10FFFF.
        {{0xF4, 0x90, 0x80, 0x80}, u"\uFFFD"},
        {{0xF7, 0xBF, 0xBF, 0xBF}, u"\uFFFD"},
        {{0x61, 0xC0, 0xAF, 0x62},
         u"a\uFFFD"
         u"b"},
    };
    for (const Row &row : rows)
        EXPECT_EQ(Decoded(row.bytes), row.units) << testing::PrintToString(row.bytes);
}

// Output ends at a whole character, and the converter stops there instead of looking for a later
// one that would fit. U+1D11E needs two units, so with capacity 1 nothing is written, not even the
// "a" that follows it.
TEST(Utf8Codec, StopsWhereTheNextCharacterDoesNotFit)
{
    struct Row
    {
        Bytes bytes;
        uint32_t capacity;
        std::u16string units;
    } rows[] = {
        {{0xF0, 0x9D, 0x84, 0x9E, 0x61}, 1, u""},
        {{0xF0, 0x9D, 0x84, 0x9E, 0x61}, 2, u"\U0001D11E"},
        {Ascii("abcdefghij"), 9, u"abcdefghi"},
        {Ascii("abc"), 0, u""},
    };
    for (const Row &row : rows)
    {
        // Four marker units lie behind the stated capacity, and a write past it would change them.
        // They also keep the buffer non-null at capacity 0, so the call is a real conversion and
        // not a count.
        std::u16string units(row.capacity + 4, u'#');
        uint32_t count =
            RyUTF8ToUnicodeChars(reinterpret_cast<const char *>(row.bytes.data()),
                                 uint32_t(row.bytes.size()), units.data(), row.capacity);
        EXPECT_EQ(units.substr(0, count), row.units);
        EXPECT_EQ(units.substr(row.capacity), u"####");
    }

    // The same rule when encoding: with capacity 2, "a" takes one byte and U+00E9 needs two, so
    // the result is 0x61 alone. Three bytes cannot hold the four of U+1D11E, so that row stays
    // empty.
    struct EncodeRow
    {
        std::u16string units;
        uint32_t capacity;
        Bytes bytes;
    } encode_rows[] = {
        {u"a\u00E9", 2, {0x61}},
        {u"\U0001D11E", 3, {}},
        {u"abcdefgh", 5, Ascii("abcde")},
    };
    for (const EncodeRow &row : encode_rows)
    {
        Bytes bytes(row.capacity + 4, '#');
        uint32_t count = RyUnicodeCharsToUTF8(row.units.data(), uint32_t(row.units.size()),
                                              reinterpret_cast<char *>(bytes.data()), row.capacity);
        // The returned count covers just the bytes written, so the slice up to it must match the
        // row exactly.
        EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + count), row.bytes);
        EXPECT_EQ(Bytes(bytes.begin() + row.capacity, bytes.end()), Bytes(4, '#'));
    }
}

// A surrogate without its partner is written as a three-byte sequence of its own value: D834
// becomes ED A0 B4. The way back differs, as the decoder turns such bytes into U+FFFD, so text
// with lone surrogates does not survive a round trip through UTF-8.
TEST(Utf8Codec, EncodesPairsJoinedAndLoneSurrogatesByValue)
{
    // A hex escape swallows every hex digit after it, so the "b" that follows \xD834 has to begin
    // a new literal. The row with DD1E before D834 is in the wrong order for a pair and must give
    // two separate sequences.
    struct Row
    {
        std::u16string units;
        Bytes bytes;
    } rows[] = {
        {u"\U0001D11E", {0xF0, 0x9D, 0x84, 0x9E}},
        {u"\U0010FFFF", {0xF4, 0x8F, 0xBF, 0xBF}},
        {u"a\xD834"
         u"b",
         {0x61, 0xED, 0xA0, 0xB4, 0x62}},
        {u"\xDD1E\xD834", {0xED, 0xB4, 0x9E, 0xED, 0xA0, 0xB4}},
        {u"\u007F\u0080\u07FF\u0800\uFFFF",
         {0x7F, 0xC2, 0x80, 0xDF, 0xBF, 0xE0, 0xA0, 0x80, 0xEF, 0xBF, 0xBF}},
        {u"\uFEFF", {0xEF, 0xBB, 0xBF}},
        {u"abcdefg\u00E9", Concat({Ascii("abcdefg"), {0xC3, 0xA9}})},
    };
    for (const Row &row : rows)
        EXPECT_EQ(Encoded(row.units), row.bytes);
}

// The ASCII blocks are taken many bytes or units at once: a piece that is no ASCII, valid or
// not, gives the same result at every place in a run of ASCII as it gives alone, and the
// string conversions, which write into blocks of the counted size, agree.
TEST(Utf8Codec, BlockStepsGiveTheSameResultAtEveryAlignment)
{
    // Valid sequences stand next to stray, cut-off, overlong and surrogate ones. The cut-off
    // pieces still decode as they do alone, because what follows them is an ASCII "b" or the end
    // of the input and can never complete them.
    const Bytes byte_pieces[] = {
        {0xC3, 0xA9}, {0xE4, 0xB8, 0x80}, {0xF0, 0x9F, 0x98, 0x80}, {0x80},
        {0xE4, 0xB8}, {0xC0, 0xAF},       {0xED, 0xA0, 0x80},       {0xF8},
        {0xFF, 0xC3},
    };
    const std::u16string unit_pieces[] = {
        u"é", u"一", u"😀", u"Ø34", u"Ý1E", u"Ý1EØ34", u"߿",
    };
    // Places 0 to 33 put the piece at every offset within a block of any power-of-two size up to
    // 32. The tail lengths make the input end at the piece, shortly after it, or beyond another
    // eight or sixteen elements.
    for (uint32_t before = 0; before <= 33; before++)
        for (uint32_t after : {0u, 1u, 7u, 8u, 17u})
        {
            SCOPED_TRACE(std::to_string(before) + " before, " + std::to_string(after) + " after");
            Bytes head(before, 'a'), tail(after, 'b');
            for (const Bytes &piece : byte_pieces)
            {
                // The three parts are decoded separately, so the expected text does not depend on
                // where the piece falls in the whole.
                std::u16string expected = Decoded(head) + Decoded(piece) + Decoded(tail);
                Bytes whole = Concat({head, piece, tail});
                EXPECT_EQ(Decoded(whole), expected);
                RyOwned<RyString> string;
                ASSERT_TRUE(RyStringCreateWithBytes(whole.data(), uint32_t(whole.size()),
                                                    kRyStringEncodingUTF8, false, string.out()));
                EXPECT_EQ(UnitsOf(string), expected);
            }
            std::u16string units_head(before, u'a'), units_tail(after, u'b');
            for (const std::u16string &piece : unit_pieces)
            {
                // Head and tail are ASCII and have the same values as bytes and as units, so just
                // the piece needs encoding here.
                Bytes expected = Concat({head, Encoded(piece), tail});
                std::u16string units = units_head + piece + units_tail;
                EXPECT_EQ(Encoded(units), expected);
                for (const RyOwned<RyString> &form : BothForms(units))
                {
                    bool converted = false;
                    EXPECT_EQ(BytesOf(form, kRyStringEncodingUTF8, converted), expected);
                    EXPECT_TRUE(converted);
                }
            }
        }
}

// The count of a long text, taken in wide steps summed in blocks, is what the conversion
// writes, with room for three bytes a unit or exactly the count.
TEST(Utf8Codec, CountsLongTextsAsTheConversionWrites)
{
    // The pieces take one to four bytes in UTF-8. D834 and DD1E are also listed singly: when
    // chance puts them side by side in that order they join into one four-byte character instead
    // of two three-byte ones, so a count has to look across neighbouring units.
    const std::u16string pieces[] = {u"ab",     u"\u00E9", u"\u4E00", u"\U0001F600",
                                     u"\xD834", u"\xDD1E", u"c",      u"\u07FF\u0800"};
    std::u16string units;
    // A fixed seed gives the same text on each run. The unsigned arithmetic wraps by definition,
    // and the piece is chosen from the upper bits because the low bits of such a generator repeat
    // after a short cycle.
    uint32_t state = 7;
    while (units.size() < 200003)
    {
        state = state * 1103515245 + 12345;
        units += pieces[(state >> 16) % std::size(pieces)];
    }
    uint32_t count = RyUnicodeCharsToUTF8(units.data(), uint32_t(units.size()), nullptr, 0);
    // Three bytes a unit is the upper bound: one unit gives at most three, and a pair gives four
    // for its two units.
    std::string roomy(units.size() * 3, '\0');
    EXPECT_EQ(RyUnicodeCharsToUTF8(units.data(), uint32_t(units.size()), roomy.data(),
                                   uint32_t(roomy.size())),
              count);
    Bytes exact = Encoded(units);
    // This has to stop the test on a mismatch, because the comparison below reads count bytes from
    // the exact buffer.
    ASSERT_EQ(exact.size(), count);
    EXPECT_EQ(roomy.compare(0, count, reinterpret_cast<const char *>(exact.data()), count), 0);
}

// Every scalar value, in the forms an independent codec gives, goes both ways unchanged.
TEST(Utf8Codec, AgreesWithIcuOnEveryScalarValue)
{
    std::u16string units;
    for (uint32_t codepoint = 0; codepoint <= 0x10FFFF; codepoint++)
    {
        // Surrogates are not scalar values. ICU reports an error for unpaired ones, and the
        // decoder would not give them back.
        if (RyUtf16IsSurrogate(codepoint)) continue;
        char16_t pair[2];
        // The encoder returns how many units it wrote, one or two, and just that many are
        // appended.
        units.append(pair, RyUtf16Encode(codepoint, pair));
    }
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = 0;
    // With no room given, ICU still sets the length but reports a buffer overflow. The status must
    // be cleared before the next call, since ICU functions return at once when handed a failure.
    u_strToUTF8(nullptr, 0, &length, units.data(), int32_t(units.size()), &status);
    Bytes reference(length);
    status = U_ZERO_ERROR;
    u_strToUTF8(reinterpret_cast<char *>(reference.data()), length, &length, units.data(),
                int32_t(units.size()), &status);
    // The buffer has no room for a terminator, which ICU reports as a warning; U_SUCCESS accepts
    // warnings.
    ASSERT_TRUE(U_SUCCESS(status));

    // A mismatch prints just the failed condition and not the texts, which run to about 2.16
    // million units.
    EXPECT_TRUE(Encoded(units) == reference);
    EXPECT_TRUE(Decoded(reference) == units);
}

// Storage follows the decoded characters and not the source encoding. U+20AC arrives from three
// UTF-8 bytes or four UTF-32 ones and is stored natively both times, because the native table has
// a byte for it; U+4E00 has none and forces UTF-16.
TEST(StringEncodingDecode, DecodesEveryEncodingIntoTheFittingStorage)
{
    // Trailing bytes that do not fill a unit are dropped, so 61 00 62 00 63 read as UTF-16LE gives
    // "ab". The encodings without a stated byte order are read as little-endian here, and FF FE is
    // kept as the character U+FEFF instead of being consumed as a mark.
    struct Row
    {
        RyStringEncoding encoding;
        Bytes bytes;
        std::u16string units;
        // Whether the new string must report native storage.
        bool native;
    } rows[] = {
        {kRyStringEncodingNative, {0x80}, u"\u20AC", true},
        {kRyStringEncodingNative,
         {0x81, 0x8D, 0x8F, 0x90, 0x9D},
         u"\u0081\u008D\u008F\u0090\u009D",
         true},
        {kRyStringEncodingASCII, {0x63, 0xE9}, u"c?", true},
        {kRyStringEncodingUTF8, {0xC3, 0xA9}, u"\u00E9", true},
        {kRyStringEncodingUTF8, {0xE2, 0x82, 0xAC}, u"\u20AC", true},
        {kRyStringEncodingUTF8, {0xE4, 0xB8, 0x80}, u"\u4E00", false},
        {kRyStringEncodingUTF8, {0xF0, 0x9D, 0x84, 0x9E}, u"\U0001D11E", false},
        {kRyStringEncodingUTF8,
         {0xEF, 0xBB, 0xBF, 0x41},
         u"\uFEFF"
         u"A",
         false},
        {kRyStringEncodingUTF8, {0x80, 0xC0, 0xAF}, u"\uFFFD", false},
        {kRyStringEncodingUTF16LE, {0x61, 0x00, 0x62, 0x00, 0x63}, u"ab", true},
        {kRyStringEncodingUTF16LE, {0x34, 0xD8, 0x1E, 0xDD}, u"\U0001D11E", false},
        {kRyStringEncodingUTF16BE, {0x00, 0xE9}, u"\u00E9", true},
        {kRyStringEncodingUTF16BE, {0xD8, 0x34, 0xDD, 0x1E}, u"\U0001D11E", false},
        {kRyStringEncodingUTF16, {0x1E, 0xDD, 0x34, 0xD8}, u"\xDD1E\xD834", false},
        {kRyStringEncodingUTF16, {0xFF, 0xFE}, u"\uFEFF", false},
        {kRyStringEncodingUTF32LE, {0x1E, 0xD1, 0x01, 0x00, 0x61, 0x00}, u"\U0001D11E", false},
        {kRyStringEncodingUTF32BE, {0x00, 0x01, 0xD1, 0x1E}, u"\U0001D11E", false},
        {kRyStringEncodingUTF32BE, {0x00, 0x00, 0x20, 0xAC}, u"\u20AC", true},
        {kRyStringEncodingUTF32, {0xE9, 0x00, 0x00, 0x00}, u"\u00E9", true},
        // No UTF-16 form exists beyond U+10FFFF.
        {kRyStringEncodingUTF32LE, {0x00, 0x00, 0x11, 0x00}, u"\uFFFD", false},
        {kRyStringEncodingUTF32BE, {0xFF, 0xFF, 0xFF, 0xFF}, u"\uFFFD", false},
    };
    for (const Row &row : rows)
    {
        RyOwned<RyString> string;
        ASSERT_TRUE(RyStringCreateWithBytes(row.bytes.data(), uint32_t(row.bytes.size()),
                                            row.encoding, false, string.out()));
        EXPECT_EQ(TextOf(string), row.units) << row.encoding;
        EXPECT_EQ(RyStringIsNative(string), row.native) << row.encoding;
    }
}

TEST(StringEncodingDecode, AsciiDecodingAgreesWithAsciiEncoding)
{
    // Every byte, decoded as ASCII by either form, gives the text that the native character
    // of that byte encodes to: itself below 0x80, "?" from there on.
    for (uint32_t byte = 0; byte < 256; byte++)
    {
        char native = char(byte);
        RyOwned<RyString> character;
        ASSERT_TRUE(RyStringCreateWithNativeChars(&native, 1, character.out()));
        bool converted;
        Bytes encoded = BytesOf(character, kRyStringEncodingASCII, converted);
        ASSERT_TRUE(converted);
        ASSERT_EQ(encoded.size(), 1u);
        EXPECT_EQ(encoded[0], byte < 0x80 ? byte : uint8_t('?')) << byte;

        RyOwned<RyString> decoded;
        ASSERT_TRUE(
            RyStringCreateWithBytes(&native, 1, kRyStringEncodingASCII, false, decoded.out()));
        EXPECT_EQ(TextOf(decoded), std::u16string(1, char16_t(encoded[0]))) << byte;
        void *buffer;
        // The releasing form takes over its buffer, so it needs a heap copy where the plain form
        // can read the local variable. After success the buffer must not be freed here.
        ASSERT_TRUE(RyMemoryAllocateCopy(&native, 1, buffer));
        RyOwned<RyString> released;
        ASSERT_TRUE(RyStringCreateWithBytesAndRelease(buffer, 1, kRyStringEncodingASCII, false,
                                                      released.out()));
        EXPECT_EQ(TextOf(released), TextOf(decoded)) << byte;
    }
}

// With no bytes there is nothing to decode, and the call succeeds whatever the encoding. With one
// byte the same codes must fail and leave an error pending.
TEST(StringEncodingDecode, UnsupportedEncodingsFailWithAnErrorUnlessTheInputIsEmpty)
{
    const uint8_t bytes[] = {0x61};
    for (uint32_t code : {2u, 3u, 11u, 0xFFFFFFFFu})
    {
        auto encoding = RyStringEncoding(code);
        RyStringRef string = nullptr;
        EXPECT_FALSE(RyStringCreateWithBytes(bytes, 1, encoding, false, string)) << code;
        EXPECT_TRUE(RyErrorIsPending());
        RyErrorReset();
        ASSERT_TRUE(RyStringCreateWithBytes(bytes, 0, encoding, false, string));
        EXPECT_EQ(string, kRyEmptyString);
        // A successful creation gives the caller a reference to release, even when the result is
        // the shared empty string.
        RyValueRelease(string);

        void *buffer = nullptr;
        uint32_t count = 0;
        EXPECT_FALSE(RyStringConvertToBytes(kRyTrueString, encoding, false, buffer, count));
        EXPECT_TRUE(RyErrorIsPending());
        RyErrorReset();
        // The out parameter stays null after a failure; BytesOf relies on this when it returns
        // without freeing.
        EXPECT_EQ(buffer, nullptr);
    }
}

// Ownership of the buffer passes with success. The rows therefore free nothing, while the failing
// call at the end leaves the buffer to the test; freeing it in the wrong case would be a double
// free, and not freeing it in the other a leak.
TEST(StringEncodingDecode, ReleasingFormsTakeTheBufferOnlyOnSuccess)
{
    // The MacRoman row has no bytes, so it succeeds without any decoding.
    struct Row
    {
        RyStringEncoding encoding;
        Bytes bytes;
        std::u16string units;
    } rows[] = {
        {kRyStringEncodingNative, {0x80, 0x61}, u"\u20ACa"},
        {kRyStringEncodingASCII, Ascii("plain"), u"plain"},
        {kRyStringEncodingUTF8, {0xE4, 0xB8, 0x80}, u"\u4E00"},
        {kRyStringEncodingUTF16BE, {0x00, 0x61}, u"a"},
        {kRyStringEncodingMacRoman, {}, u""},
    };
    for (const Row &row : rows)
    {
        void *buffer;
        ASSERT_TRUE(RyMemoryAllocateCopy(row.bytes.data(), row.bytes.size(), buffer));
        RyOwned<RyString> string;
        ASSERT_TRUE(RyStringCreateWithBytesAndRelease(buffer, uint32_t(row.bytes.size()),
                                                      row.encoding, false, string.out()));
        EXPECT_EQ(TextOf(string), row.units);
    }

    void *buffer;
    ASSERT_TRUE(RyMemoryAllocateCopy("x", 1, buffer));
    RyStringRef string = nullptr;
    EXPECT_FALSE(
        RyStringCreateWithBytesAndRelease(buffer, 1, kRyStringEncodingISO8859_1, false, string));
    EXPECT_TRUE(RyErrorIsPending());
    RyErrorReset();
    // The call above failed, so the buffer still belongs to this test.
    RyMemoryDeallocate(buffer);
}

// The first byte is the length and the bytes after it are native characters: 0x80 gives the euro
// sign. Anything beyond the length is ignored, like the "x" after "hello", and length 0 yields the
// shared empty string.
TEST(StringEncodingDecode, PascalStringsReadTheirLengthByte)
{
    const uint8_t hello[] = {5, 'h', 'e', 'l', 'l', 'o', 'x'};
    RyOwned<RyString> string;
    ASSERT_TRUE(RyStringCreateWithPascalString(hello, string.out()));
    EXPECT_EQ(TextOf(string), u"hello");

    const uint8_t euro[] = {1, 0x80};
    ASSERT_TRUE(RyStringCreateWithPascalString(euro, string.out()));
    EXPECT_EQ(TextOf(string), u"\u20AC");

    const uint8_t empty[] = {0, 'z'};
    ASSERT_TRUE(RyStringCreateWithPascalString(empty, string.out()));
    EXPECT_EQ(string.get(), kRyEmptyString);
}

// What ASCII or the native set cannot hold becomes "?", while the Unicode encodings keep the
// value. No byte order mark is added: U+20AC in plain UTF-16 is just AC 20, and a U+FEFF in the
// text is written like any other character.
TEST(StringEncodingEncode, WritesEveryEncodingFromEitherStorage)
{
    // U+0080 becomes "?" in native text although U+0081 maps to byte 0x81, because byte 0x80
    // already stands for U+20AC.
    struct Row
    {
        std::u16string units;
        RyStringEncoding encoding;
        Bytes bytes;
    } rows[] = {
        {u"caf\u00E9", kRyStringEncodingASCII, Ascii("caf?")},
        {u"\u20AC", kRyStringEncodingASCII, Ascii("?")},
        {u"\u20AC", kRyStringEncodingNative, {0x80}},
        {u"\u0081\u009D", kRyStringEncodingNative, {0x81, 0x9D}},
        {u"\u0080\u4E00", kRyStringEncodingNative, Ascii("??")},
        {u"\u20AC\u00E9", kRyStringEncodingUTF8, {0xE2, 0x82, 0xAC, 0xC3, 0xA9}},
        {u"\U0001D11E", kRyStringEncodingUTF8, {0xF0, 0x9D, 0x84, 0x9E}},
        {u"a\xD834"
         u"b",
         kRyStringEncodingUTF8,
         {0x61, 0xED, 0xA0, 0xB4, 0x62}},
        {u"\u00E9", kRyStringEncodingUTF16BE, {0x00, 0xE9}},
        {u"\u00E9", kRyStringEncodingUTF16LE, {0xE9, 0x00}},
        {u"\u20AC", kRyStringEncodingUTF16, {0xAC, 0x20}},
        {u"\U0001D11E", kRyStringEncodingUTF16BE, {0xD8, 0x34, 0xDD, 0x1E}},
        {u"\U0001D11E", kRyStringEncodingUTF32LE, {0x1E, 0xD1, 0x01, 0x00}},
        {u"\U0001D11E", kRyStringEncodingUTF32BE, {0x00, 0x01, 0xD1, 0x1E}},
        {u"\u20AC", kRyStringEncodingUTF32BE, {0x00, 0x00, 0x20, 0xAC}},
        {u"\u00E9", kRyStringEncodingUTF32, {0xE9, 0x00, 0x00, 0x00}},
        // A high surrogate that ends the text and a lone low one stand for themselves.
        {u"\xDC00"
         u"a\xD834",
         kRyStringEncodingUTF32LE,
         {0x00, 0xDC, 0x00, 0x00, 0x61, 0x00, 0x00, 0x00, 0x34, 0xD8, 0x00, 0x00}},
        {u"\uFEFF", kRyStringEncodingUTF16LE, {0xFF, 0xFE}},
        {u"", kRyStringEncodingUTF8, {}},
    };
    for (const Row &row : rows)
        for (const RyOwned<RyString> &string : BothForms(row.units))
        {
            bool converted;
            EXPECT_EQ(BytesOf(string, row.encoding, converted), row.bytes)
                << row.encoding << " native " << RyStringIsNative(string);
            EXPECT_TRUE(converted);
        }
}

// UTF-32 is stricter than UTF-8 here. A high surrogate followed by something other than a low one
// fails the whole conversion, whereas UTF-8 writes it by value, and a high surrogate at the very
// end of the text still passes in UTF-32.
TEST(StringEncodingEncode, Utf32FailsOnAHighSurrogateWithoutItsPartner)
{
    RyOwned<RyString> string = MakeString(u"a\xD834"
                                          u"b");
    bool converted;
    for (RyStringEncoding encoding : {kRyStringEncodingUTF32LE, kRyStringEncodingUTF32BE})
    {
        BytesOf(string, encoding, converted);
        EXPECT_FALSE(converted);
        EXPECT_TRUE(RyErrorIsPending());
        RyErrorReset();
    }
    uint32_t *values = nullptr;
    uint32_t count;
    EXPECT_FALSE(RyStringConvertToUTF32(string, values, count));
    EXPECT_TRUE(RyErrorIsPending());
    RyErrorReset();
    // Nothing was allocated for the caller, so there is nothing to free.
    EXPECT_EQ(values, nullptr);
}

// The returned counts leave out the terminator, so reading count + 1 elements checks the closing
// zero as well. The native form has one "?" for each surrogate of U+1D11E, which makes three
// characters and the zero.
TEST(StringEncodingEncode, TerminatedFormsEndInZeroAndLeaveTheStorageAlone)
{
    for (const RyOwned<RyString> &string : BothForms(u"\u20AC\U0001D11E"))
    {
        bool native = RyStringIsNative(string);
        char *chars;
        uint32_t count;
        ASSERT_TRUE(RyStringConvertToNative(string, chars, count));
        EXPECT_EQ(std::string(chars, count + 1), std::string("\x80??", 4));
        RyMemoryDeallocate(chars);

        ASSERT_TRUE(RyStringConvertToUTF8String(string, chars));
        EXPECT_STREQ(chars, "\xE2\x82\xAC\xF0\x9D\x84\x9E");
        RyMemoryDeallocate(chars);

        ASSERT_TRUE(RyStringConvertToCString(string, chars));
        EXPECT_STREQ(chars, "\x80??");
        RyMemoryDeallocate(chars);

        char16_t *wide;
        ASSERT_TRUE(RyStringConvertToWString(string, wide));
        // This call returns no count, so the length is fixed here: U+20AC, the two surrogates and
        // the zero make four units.
        EXPECT_EQ(std::u16string(wide, 4), std::u16string(u"\u20AC\U0001D11E\0", 4));
        RyMemoryDeallocate(wide);

        uint32_t *values;
        ASSERT_TRUE(RyStringConvertToUTF32(string, values, count));
        // UTF-32 counts code points, so the pair is one value and the count is 2 where UTF-16 has
        // three units.
        EXPECT_EQ(std::vector<uint32_t>(values, values + count + 1),
                  (std::vector<uint32_t>{0x20AC, 0x1D11E, 0}));
        RyMemoryDeallocate(values);

        // A conversion hands out a separate buffer and must not switch the string's own storage.
        EXPECT_EQ(RyStringIsNative(string), native);
    }
    // U+1D11E has no native byte, so the loop's text cannot be stored natively. This text can, and
    // takes the conversion from native bytes to UTF-32.
    RyOwned<RyString> native = MakeString(u"\u20AC\u00E9");
    uint32_t *values;
    uint32_t count;
    ASSERT_TRUE(RyStringConvertToUTF32(native, values, count));
    EXPECT_EQ(std::vector<uint32_t>(values, values + count + 1),
              (std::vector<uint32_t>{0x20AC, 0xE9, 0}));
    RyMemoryDeallocate(values);
}

// The native table has no combining marks, so a plain conversion of "e" and U+0301 gives "e?".
// Normalising first composes them into U+00E9, which has the byte 0xE9. U+212B likewise becomes
// U+00C5, while U+4E00 has no native form and stays "?".
TEST(StringEncodingEncode, NormalisingFirstFindsNativeBytesForDecomposedLetters)
{
    struct Row
    {
        std::u16string units;
        std::string plain;
        std::string normalized;
    } rows[] = {
        {u"e\u0301", "e?", "\xE9"},
        {u"A\u030A\u4E00", "A??", "\xC5?"},
        {u"\u212B", "?", "\xC5"},
        {u"caf\u00E9", "caf\xE9", "caf\xE9"},
    };
    for (const Row &row : rows)
        for (const RyOwned<RyString> &string : BothForms(row.units))
        {
            char *chars;
            uint32_t count;
            ASSERT_TRUE(RyStringConvertToNative(string, chars, count));
            EXPECT_EQ(std::string(chars, count), row.plain);
            RyMemoryDeallocate(chars);
            ASSERT_TRUE(RyStringNormalizeAndConvertToNative(string, chars, count));
            EXPECT_EQ(std::string(chars, count + 1), row.normalized + '\0');
            RyMemoryDeallocate(chars);
            ASSERT_TRUE(RyStringNormalizeAndConvertToCString(string, chars));
            EXPECT_EQ(std::string(chars), row.normalized);
            RyMemoryDeallocate(chars);
        }
}

// Each text goes out through a data value and comes back the same in every encoding that can
// hold it.
TEST(StringEncodingEncode, DataRoundTripsEveryUnicodeEncoding)
{
    // Every surrogate in this text is paired, since a lone one would come back from UTF-8 as
    // U+FFFD. The U+FEFF checks that it is carried as text and not stripped as a mark.
    const std::u16string text = u"plain caf\u00E9 \u20AC \u4E00\u4E8C \U0001D11E\U0001F600 \uFEFF";
    for (RyStringEncoding encoding :
         {kRyStringEncodingUTF8, kRyStringEncodingUTF16LE, kRyStringEncodingUTF16BE,
          kRyStringEncodingUTF16, kRyStringEncodingUTF32LE, kRyStringEncodingUTF32BE,
          kRyStringEncodingUTF32})
    {
        // Plain references and no owning wrappers, because the releasing calls below consume both
        // the string and the data; a second release here would be one too many.
        RyStringRef string = nullptr;
        ASSERT_TRUE(RyStringCreateWithChars(text.data(), uint32_t(text.size()), string));
        RyDataRef data = nullptr;
        ASSERT_TRUE(RyStringEncodeAndRelease(string, encoding, false, data));
        RyOwned<RyString> decoded;
        // The form that leaves the data alone has to come first, as the releasing one below gives
        // up the last use of it.
        ASSERT_TRUE(RyStringDecode(data, encoding, false, decoded.out()));
        EXPECT_EQ(TextOf(decoded), text) << encoding;
        RyOwned<RyString> again;
        ASSERT_TRUE(RyStringDecodeAndRelease(data, encoding, false, again.out()));
        EXPECT_TRUE(RyValueIsEqualTo(again, decoded));
    }
    RyOwned<RyData> empty;
    ASSERT_TRUE(RyStringEncode(kRyEmptyString, kRyStringEncodingUTF8, false, empty.out()));
    EXPECT_EQ(empty.get(), kRyEmptyData);
}

// Empty input needs no converter, so even ISO8859_1, which fails on a single byte in the release
// test, works in both directions here.
TEST(StringEncodingEncode, TheEmptyTextIsNoBytesInEveryEncodingNoBytesDecodeFrom)
{
    for (RyStringEncoding encoding :
         {kRyStringEncodingMacRoman, kRyStringEncodingISO8859_1, kRyStringEncodingASCII,
          kRyStringEncodingNative, kRyStringEncodingUTF8, kRyStringEncodingUTF16BE,
          kRyStringEncodingUTF32LE})
    {
        RyOwned<RyString> decoded;
        ASSERT_TRUE(RyStringDecode(kRyEmptyData, encoding, false, decoded.out())) << encoding;
        EXPECT_TRUE(RyStringIsEmpty(decoded)) << encoding;
        RyOwned<RyData> encoded;
        ASSERT_TRUE(RyStringEncode(decoded, encoding, false, encoded.out())) << encoding;
        EXPECT_EQ(RyDataGetLength(encoded), 0u) << encoding;
    }
}

// The conversion ends at the first NUL even though the string itself holds more. The row with a
// NUL passes its length of 5 explicitly, as a constructor from the bare literal would already stop
// after "ab".
TEST(StringEncodingEncode, BstrsHoldTheTextUpToItsFirstNul)
{
    struct Row
    {
        std::u16string units;
        std::u16string bstr;
    } rows[] = {
        {u"h\u00E9llo \u4E00\U0001D11E", u"h\u00E9llo \u4E00\U0001D11E"},
        {std::u16string(u"ab\0cd", 5), u"ab"},
        {u"", u""},
    };
    for (const Row &row : rows)
        for (const RyOwned<RyString> &string : BothForms(row.units))
        {
            char16_t *bstr;
            ASSERT_TRUE(RyStringConvertToBSTR(string, bstr));
            // The length is the one the BSTR itself carries.
            EXPECT_EQ(std::u16string(bstr, HostSysStringLen(bstr)), row.bstr);
            RyOwned<RyString> back;
            ASSERT_TRUE(RyStringCreateWithBSTR(bstr, back.out()));
            EXPECT_EQ(TextOf(back), row.bstr);
            // Creating the string did not take over the BSTR, so it is still freed here, with the
            // matching system call and not with RyMemoryDeallocate.
            HostSysFreeString(bstr);
        }
}

// Console text follows the code set of the environment's locale.
TEST(StringEncodingEncode, SysStringsUseTheConsoleCodeSet)
{
    struct Row
    {
        const char *locale;
        std::u16string units;
        std::string bytes;
    } rows[] = {
        {"C.UTF-8", u"e\u0301\u4E00", "\xC3\xA9\xE4\xB8\x80"},
        {"C.UTF-8", std::u16string(u"a\0b", 3), "a"},
        {"C", u"caf\u00E9\U0001D11E!",
         "caf??"
         "!"},
    };
    const char *saved = std::getenv("LC_ALL");
    // The value is copied because a later setenv may invalidate the pointer from getenv. After
    // this the pointer just tells whether the variable was set at all.
    std::string saved_value = saved != nullptr ? saved : "";
    for (const Row &row : rows)
    {
        setenv("LC_ALL", row.locale, 1);
        RyOwned<RyString> string = MakeString(row.units);
        char *bytes;
        uint32_t count;
        ASSERT_TRUE(RyStringConvertToSysString(string, bytes, count));
        EXPECT_EQ(std::string(bytes, count + 1), row.bytes + '\0') << row.locale;
        RyMemoryDeallocate(bytes);
    }
    // The environment is shared by the whole process, so the old state is put back for later
    // tests. An unset variable is removed again and not left as an empty one.
    if (saved != nullptr)
        setenv("LC_ALL", saved_value.c_str(), 1);
    else
        unsetenv("LC_ALL");
}

// The native table against the system's own charmap of code page 1252, which leaves five
// bytes unassigned; those stand for the C1 controls of the same value.
TEST(StringEncodingNative, MatchesTheSystemCharmapBothWays)
{
    // The test needs this charmap to be installed and fails without it.
    gzFile file = gzopen("/usr/share/i18n/charmaps/CP1252.gz", "rb");
    ASSERT_NE(file, nullptr);
    // Maps each byte to its code point, as read from the file.
    std::map<uint32_t, uint32_t> charmap;
    char line[512];
    bool in_map = false;
    while (gzgets(file, line, sizeof line) != nullptr)
    {
        if (std::strncmp(line, "CHARMAP", 7) == 0)
            in_map = true;
        else if (std::strncmp(line, "END CHARMAP", 11) == 0)
            in_map = false;
        unsigned codepoint;
        unsigned byte;
        // A line such as "<U20AC> /x80 EURO SIGN" gives charmap[0x80] = 0x20AC; the blank in the
        // format matches any run of spaces. Lines that lack either field are skipped.
        if (in_map && std::sscanf(line, "<U%X> /x%2x", &codepoint, &byte) == 2)
            charmap[byte] = codepoint;
    }
    gzclose(file);

    std::set<uint32_t> unassigned;
    std::map<uint32_t, uint32_t> expected = charmap;
    for (uint32_t byte = 0; byte < 256; byte++)
        if (!charmap.count(byte))
        {
            unassigned.insert(byte);
            expected[byte] = byte;
        }
    EXPECT_EQ(unassigned, (std::set<uint32_t>{0x81, 0x8D, 0x8F, 0x90, 0x9D}));

    std::map<uint32_t, uint32_t> reverse;
    for (auto [byte, codepoint] : expected)
    {
        // Turns the table round for the second direction, from code point to byte.
        reverse[codepoint] = byte;
        EXPECT_EQ(RyNativeCharMapToUnicode(char(byte)), codepoint) << byte;
    }
    for (uint32_t unit = 0; unit <= 0xFFFF; unit++)
    {
        char native = 0;
        bool mapped = RyUnicodeCharMapToNative(char16_t(unit), native);
        auto found = reverse.find(unit);
        // Must end the test on a mismatch: below, a mapped unit looks at the entry found, which
        // does not exist if the two disagree.
        ASSERT_EQ(mapped, found != reverse.end()) << unit;
        if (mapped)
        {
            EXPECT_EQ(uint8_t(native), found->second) << unit;
        }
        // The variant that cannot fail must give the same byte, or "?" for a unit without one.
        EXPECT_EQ(RyUnicodeCharToNativeOrQuestion(char16_t(unit)), mapped ? native : '?');
    }

    // And through strings: all 256 bytes decode natively and encode back unchanged.
    Bytes all(256);
    std::u16string units;
    for (uint32_t byte = 0; byte < 256; byte++)
    {
        all[byte] = uint8_t(byte);
        units += char16_t(expected[byte]);
    }
    RyOwned<RyString> string;
    ASSERT_TRUE(
        RyStringCreateWithBytes(all.data(), 256, kRyStringEncodingNative, false, string.out()));
    EXPECT_EQ(TextOf(string), units);
    bool converted;
    EXPECT_EQ(BytesOf(string, kRyStringEncodingNative, converted), all);
    RyOwned<RyString> from_units = MakeString(units);
    // Each of these units has a native byte, so creation from UTF-16 must choose native storage
    // too.
    EXPECT_TRUE(RyStringIsNative(from_units));
    EXPECT_EQ(BytesOf(from_units, kRyStringEncodingNative, converted), all);
}

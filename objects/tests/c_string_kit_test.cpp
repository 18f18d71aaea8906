// The C-string kit: splitting, the UTF-8 and UTF-16 codecs against ICU over every code point
// of Unicode's own data file, the linked queue, blobs, and "QDCT" blobs against zlib.
#include <gtest/gtest.h>
#include <unicode/ustring.h>
#include <zlib.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "objects/io/blob.h"
#include "objects/io/tagged_dictionary.h"
#include "objects/utilities/c_string.h"
#include "objects/utilities/legacy_string.h"
#include "objects/utilities/linked_queue.h"

namespace
{

// Takes over the array: the fields are copied into strings first and the array is freed after
// that, so a caller must not use it again. Each field must be a real string, as a null pointer
// cannot become a std::string.
std::vector<std::string> Fields(char **array, uint32_t count)
{
    std::vector<std::string> fields(array, array + count);
    RyCStringArrayFree(array, count);
    return fields;
}

// Asks for the size first with a null output, then converts. Sizes are in bytes, not units, which
// is why the result has needed / 2 units: an emoji needs 4 bytes and gives 2 units. The second
// call must report the same size.
std::u16string Decode(const std::string &bytes)
{
    const auto *data = reinterpret_cast<const uint8_t *>(bytes.data());
    size_t needed = RyUTF8ToUTF16(data, bytes.size(), nullptr, 0);
    std::u16string units(needed / 2, u'\0');
    EXPECT_EQ(RyUTF8ToUTF16(data, bytes.size(), units.data(), needed), needed);
    return units;
}

// The same two steps the other way. The input length is in bytes too, so the number of units is
// doubled.
std::string Encode(const std::u16string &units)
{
    size_t needed = RyUTF16ToUTF8(units.data(), units.size() * 2, nullptr, 0);
    std::string bytes(needed, '\0');
    RyUTF16ToUTF8(units.data(), units.size() * 2, reinterpret_cast<uint8_t *>(bytes.data()),
                  needed);
    return bytes;
}

// The number of fields is that of the separators plus one: three commas give four fields, the last
// one empty, and an empty string gives one empty field. Only a null string gives no fields, with a
// null array that needs no freeing.
TEST(CStringKit, SplitKeepsEveryEmptyField)
{
    char **array;
    uint32_t count;
    ASSERT_TRUE(RyCStringSplit("a,,b,", ',', array, count));
    EXPECT_EQ(Fields(array, count), (std::vector<std::string>{"a", "", "b", ""}));
    ASSERT_TRUE(RyCStringSplit("", ',', array, count));
    EXPECT_EQ(Fields(array, count), (std::vector<std::string>{""}));
    ASSERT_TRUE(RyCStringSplit(nullptr, ',', array, count));
    EXPECT_EQ(array, nullptr);
    EXPECT_EQ(count, 0u);
}

// A blank inside quotes does not split, and the quotes stay part of the field. A quote that is
// never closed runs to the end of the text instead of failing.
TEST(CStringKit, SplitArgumentsKeepsQuotes)
{
    char **array;
    uint32_t count;
    ASSERT_TRUE(RyCStringSplitArguments("a \"b c\" d", array, count));
    EXPECT_EQ(Fields(array, count), (std::vector<std::string>{"a", "\"b c\"", "d"}));
    ASSERT_TRUE(RyCStringSplitArguments("x \"open end", array, count));
    EXPECT_EQ(Fields(array, count), (std::vector<std::string>{"x", "\"open end"}));
}

TEST(CStringKit, JoinFormatAndCompare)
{
    char *fields[] = {const_cast<char *>("a"), nullptr, const_cast<char *>("c")};
    char *joined;
    // The null in the middle counts as an empty field, so its separators stay: "a;;c".
    ASSERT_TRUE(RyCStringJoin(fields, 3, ';', joined));
    EXPECT_STREQ(joined, "a;;c");
    // The call may replace the string behind the pointer, so only the value joined has afterwards
    // is used and freed.
    ASSERT_TRUE(RyCStringAppendFormat(joined, "-%d", 42));
    EXPECT_STREQ(joined, "a;;c-42");
    RyCStringFree(joined);
    EXPECT_TRUE(RyCStringEndsWithCaseless("Report.TXT", ".txt"));
    EXPECT_FALSE(RyCStringBeginsWith("ab", "abc"));
    size_t offset;
    // "bc" occurs at 1 and at 4, and the search from the end reports 4.
    ASSERT_TRUE(RyCStringLastIndexOf("abcabc", "bc", offset));
    EXPECT_EQ(offset, 4u);
    EXPECT_FALSE(RyCStringFirstIndexOfChar(nullptr, 'a', offset));
    EXPECT_TRUE(RyCStringIsEqualNullable(nullptr, nullptr));
    EXPECT_FALSE(RyCStringIsEqualNullable("a", nullptr));
    EXPECT_LT(RyCStringCompareCaseless("ABC", "abd"), 0);
    EXPECT_EQ(RyCStringCompareCaseless("ABC", "abc"), 0);
}

// The euro sign has a Windows-1252 code, 0x80, and survives both ways. The Chinese character has
// none and becomes a question mark, which the way back cannot undo.
TEST(CStringKit, NativeConversionsUseWindows1252)
{
    char *native, *utf8;
    ASSERT_TRUE(RyCStringUTF8ToNative("\xE2\x82\xAC \xE4\xB8\x80", native));
    EXPECT_STREQ(native, "\x80 ?");
    ASSERT_TRUE(RyCStringNativeToUTF8(native, utf8));
    EXPECT_STREQ(utf8, "\xE2\x82\xAC ?");
    RyCStringFree(native);
    RyCStringFree(utf8);
    EXPECT_FALSE(RyCStringCreateUTF8FromWString(nullptr, utf8));
}

// The name becomes part of the test's name, so it must be unique and made of letters and digits.
struct CodecRow
{
    const char *name;
    std::string bytes;
    std::u16string units;
};

class Utf8Decoding : public testing::TestWithParam<CodecRow>
{
};

// After a bad sequence the decoder drops the lead byte only and goes on with the next one; no
// replacement character is written. In E2 28 A1, E2 goes, 28 is read as "(" and A1, a continuation
// without a lead, goes as well.
TEST_P(Utf8Decoding, DecodesOrSkipsTheLeadByte)
{
    EXPECT_EQ(Decode(GetParam().bytes), GetParam().units);
}

// The overlong rows would spell a slash in more bytes than it needs. ED A0 80 would be the
// surrogate U+D800, and F4 90 80 80 would be U+110000, one past the last code point.
INSTANTIATE_TEST_SUITE_P(Rows, Utf8Decoding,
                         testing::Values(CodecRow{"Emoji", "\xF0\x9F\x98\x80", u"\xD83D\xDE00"},
                                         CodecRow{"TruncatedAtEnd", "\xC3", u""},
                                         CodecRow{"WrongContinuation", "\xE2\x28\xA1", u"("},
                                         CodecRow{"OverlongSlash", "\xC0\xAF", u""},
                                         CodecRow{"OverlongThreeByte", "\xE0\x80\xAF", u""},
                                         CodecRow{"EncodedSurrogate", "\xED\xA0\x80", u""},
                                         CodecRow{"AboveUnicode", "\xF4\x90\x80\x80", u""},
                                         CodecRow{"LeadF8", "\xF8\x41", u"A"}),
                         [](const testing::TestParamInfo<CodecRow> &info)
                         { return info.param.name; });

TEST(CStringKit, LoneSurrogateEncodesAlone)
{
    // The encoder writes a lone surrogate as three bytes that the decoder drops, as the row
    // EncodedSurrogate shows, so such text does not survive a round trip.
    EXPECT_EQ(Encode(u"\xD800"), "\xED\xA0\x80");
    char16_t odd[2] = {u'A', u'B'};
    uint8_t out[4];
    // Three bytes are one unit and half of another; the half is ignored and only A is written.
    EXPECT_EQ(RyUTF16ToUTF8(odd, 3, out, sizeof out), 1u);
}

// The capacity of 4 is in bytes, room for two units. The letter takes one and the emoji needs two,
// so the output ends after the letter and the result is 2 bytes, never half a pair.
TEST(CStringKit, CapacityStopsBeforeAPairThatDoesNotFit)
{
    std::string bytes = "a\xF0\x9F\x98\x80";
    char16_t out[2];
    EXPECT_EQ(RyUTF8ToUTF16(reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size(), out, 4),
              2u);
    EXPECT_EQ(out[0], u'a');
}

// Every scalar value Unicode assigns, through our codecs and through ICU's.
TEST(CStringKit, CodecsAgreeWithIcuOnUnicodeData)
{
    std::ifstream file(RY_UNICODE_DATA_DIR "/UnicodeData.txt");
    ASSERT_TRUE(file) << "UnicodeData.txt (package unicode-data)";
    std::string line;
    std::u16string units;
    size_t checked = 0;
    while (std::getline(file, line))
    {
        uint32_t codepoint = uint32_t(std::stoul(line.substr(0, line.find(';')), nullptr, 16));
        // The data file also lists the bounds of the surrogate ranges. They are not scalar values,
        // and ICU refuses them when they stand alone.
        if (codepoint >= 0xD800 && codepoint <= 0xDFFF) continue;
        if (codepoint >= 0x10000)
        {
            // 0xD7C0 is 0xD800 less 0x40, which takes off the 0x10000 in the same step. U+1F600
            // shifted right by 10 is 0x7D and gives D83D; its low ten bits are 0x200 and give
            // DE00.
            units += char16_t(0xD7C0 + (codepoint >> 10));
            units += char16_t(0xDC00 | (codepoint & 0x3FF));
        }
        else
            units += char16_t(codepoint);
        checked++;
    }
    // Guards against a short or damaged data file, with which the comparisons below would pass on
    // little text.
    ASSERT_GT(checked, 30000u);
    std::string ours = Encode(units);
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = 0;
    // With no room given, ICU only reports the length it needs and sets an overflow error. The
    // status must be reset before the next call, because ICU functions do nothing when they are
    // handed a failed status.
    u_strToUTF8(nullptr, 0, &length, reinterpret_cast<const UChar *>(units.data()),
                int32_t(units.size()), &status);
    std::string icu(size_t(length), '\0');
    status = U_ZERO_ERROR;
    u_strToUTF8(icu.data(), length, &length, reinterpret_cast<const UChar *>(units.data()),
                int32_t(units.size()), &status);
    ASSERT_TRUE(U_SUCCESS(status));
    EXPECT_EQ(ours, icu);
    std::u16string back(units.size(), u'\0');
    status = U_ZERO_ERROR;
    // The buffer is exactly as long as the text. ICU then warns that there is no closing zero, and
    // U_SUCCESS accepts warnings.
    u_strFromUTF8(reinterpret_cast<UChar *>(back.data()), int32_t(back.size()), &length, icu.data(),
                  int32_t(icu.size()), &status);
    ASSERT_TRUE(U_SUCCESS(status));
    EXPECT_EQ(Decode(icu), back);
    EXPECT_EQ(back, units);
}

// The link is the base class, so an entry taken from the list can be cast back to its record. The
// records here live on the stack and the list only links them.
struct Record : RyLinkedListEntry
{
    int value;
};

// Remove returns the entry before the removed one, and this wraps around: taking out the first
// entry, a, returns the last, c. An entry that is not in the list gives null and changes nothing.
TEST(CStringKit, LinkedQueueOrderAndRemoval)
{
    Record a{{nullptr}, 1}, b{{nullptr}, 2}, c{{nullptr}, 3}, stray{{nullptr}, 4};
    RyLinkedListEntry *head = nullptr;
    RyLinkedListAppend(head, &b);
    RyLinkedListAppend(head, &c);
    RyLinkedListPush(head, &a);
    EXPECT_EQ(RyLinkedListRemove(head, &b), &a);
    EXPECT_EQ(RyLinkedListRemove(head, &stray), nullptr);
    EXPECT_EQ(RyLinkedListRemove(head, &a), &c);
    EXPECT_EQ(static_cast<Record *>(RyLinkedListPopFront(head))->value, 3);
    EXPECT_EQ(head, nullptr);
}

TEST(CStringKit, BlobFieldsRoundTripAndShortReadsFail)
{
    uint8_t *bytes = nullptr;
    uint32_t capacity = 0, offset = 0;
    ASSERT_TRUE(RyBlobAppendUInt32(bytes, capacity, offset, 7));
    ASSERT_TRUE(RyBlobAppendSizedBytes(bytes, capacity, offset, "abc", 3));
    // The buffer has grown to just what was written: 4 bytes for the number, 4 for the length and
    // 3 for the text.
    EXPECT_EQ(capacity, 11u);
    uint32_t at = 0, value;
    ASSERT_TRUE(RyBlobReadUInt32(bytes, offset, at, value));
    EXPECT_EQ(value, 7u);
    uint8_t small[2];
    uint8_t *buffer = small;
    uint32_t buffer_size = sizeof small;
    uint32_t saved = at;
    // Two bytes cannot take three, so the read fails and puts the offset back before the length.
    // This is what lets the same field be read again below.
    EXPECT_FALSE(RyBlobReadSizedBytes(bytes, offset, at, buffer, buffer_size));
    EXPECT_EQ(at, saved);
    // A null buffer tells the reader to allocate one of the right size, which the caller then
    // releases with free.
    buffer = nullptr;
    ASSERT_TRUE(RyBlobReadSizedBytes(bytes, offset, at, buffer, buffer_size));
    EXPECT_EQ(std::string(reinterpret_cast<char *>(buffer), buffer_size), "abc");
    EXPECT_FALSE(RyBlobReadUInt32(bytes, offset, at, value));
    free(buffer);
    free(bytes);
}

// Builds a blob independently of the code under test: the tag, the total size with its 12-byte
// head, the checksum of the entries, both with the high byte first, then the entries. A
// total_delta other than zero falsifies the size alone and leaves the checksum right.
std::string Blob(const std::string &entries, uint32_t total_delta = 0)
{
    std::string blob = "QDCT";
    uint32_t total = uint32_t(12 + entries.size()) + total_delta;
    uint32_t sum =
        uint32_t(adler32(1, reinterpret_cast<const Bytef *>(entries.data()), uInt(entries.size())));
    for (uint32_t value : {total, sum})
        for (int shift = 24; shift >= 0; shift -= 8)
            blob += char(value >> shift);
    return blob + entries;
}

bool Unpickle(RyTaggedDictionary &dictionary, const std::string &blob)
{
    return dictionary.Unpickle(reinterpret_cast<const uint8_t *>(blob.data()),
                               uint32_t(blob.size()));
}

// The known checksum of a known word pins the reference first. The pickled entries are then cut
// out, put into a blob by the helper above and compared with the whole output, head included.
TEST(TaggedDictionary, ChecksumIsZlibsAdler32)
{
    EXPECT_EQ(adler32(1, reinterpret_cast<const Bytef *>("Wikipedia"), 9), 0x11E60398u);
    RyTaggedDictionary dictionary;
    ASSERT_TRUE(dictionary.Store(RyFourCharCode("NMEA"), {"Wikipedia", 9}));
    uint8_t *bytes;
    uint32_t size;
    ASSERT_TRUE(dictionary.Pickle(bytes, size));
    std::string entries(reinterpret_cast<char *>(bytes) + 12, size - 12);
    EXPECT_EQ(std::string(reinterpret_cast<char *>(bytes), size), Blob(entries));
    // The head, then 8 bytes of key and length, then nine bytes of text filled up to 12, so that
    // entries stay on four-byte bounds.
    EXPECT_EQ(size, 12u + 8u + 12u);
    free(bytes);
    dictionary.Clear();
}

TEST(TaggedDictionary, RoundTripReversesTheOrder)
{
    RyTaggedDictionary dictionary;
    ASSERT_TRUE(dictionary.Store(kRyTaggedKeyPrinterName, {"Printer", 7}));
    ASSERT_TRUE(dictionary.Store(kRyTaggedKeyDeviceSettings, {"\x01\x02\x03\x04", 4}));
    // Storing under a key already present replaces its value; the fetch after the round trip must
    // give the later text.
    ASSERT_TRUE(dictionary.Store(kRyTaggedKeyPrinterName, {"Laser", 5}));
    uint8_t *bytes;
    uint32_t size;
    ASSERT_TRUE(dictionary.Pickle(bytes, size));
    RyTaggedDictionary read;
    ASSERT_TRUE(read.Unpickle(bytes, size));
    RyLegacyString name;
    ASSERT_TRUE(read.Fetch(kRyTaggedKeyPrinterName, name));
    EXPECT_EQ(std::string(name.chars, name.length), "Laser");
    uint8_t *again;
    uint32_t again_size;
    ASSERT_TRUE(read.Pickle(again, again_size));
    // The sizes must match before the comparison below, which counts back 12 bytes from the end of
    // the second blob, the size of the device settings entry: 4 key, 4 length and 4 data bytes.
    ASSERT_EQ(again_size, size);
    // The first entry written is now the last one.
    EXPECT_EQ(memcmp(again + size - 12, bytes + 12, 12), 0);
    free(bytes);
    free(again);
    dictionary.Clear();
    read.Clear();
}

// With no entries only the head is left, and reading it back is a success, not an error.
TEST(TaggedDictionary, EmptyPicklesToTwelveBytes)
{
    RyTaggedDictionary dictionary;
    uint8_t *bytes;
    uint32_t size;
    ASSERT_TRUE(dictionary.Pickle(bytes, size));
    EXPECT_EQ(size, 12u);
    EXPECT_TRUE(dictionary.Unpickle(bytes, size));
    free(bytes);
}

// The stated length is separate from the data so that a test can make it lie. Key and length fill
// 8 bytes, so filling the whole entry up to a multiple of four also aligns the data: "abc" gives
// 11 bytes and one zero.
std::string Entry(const char *key, const std::string &data, uint32_t length)
{
    std::string entry(key, 4);
    for (int shift = 24; shift >= 0; shift -= 8)
        entry += char(length >> shift);
    entry += data;
    while (entry.size() % 4 != 0)
        entry += '\0';
    return entry;
}

TEST(TaggedDictionary, RefusesDamagedBlobs)
{
    RyTaggedDictionary dictionary;
    std::string good = Blob(Entry("NMEA", "abc", 3));
    // Shows that the undamaged blob is accepted, so each refusal below comes from its one change.
    // The dictionary is then emptied for the final check.
    ASSERT_TRUE(Unpickle(dictionary, good));
    dictionary.Clear();
    std::string changed = good;
    // Byte 9 lies in the checksum, which fills bytes 8 to 11 after the tag and the size.
    changed[9] ^= 1;
    EXPECT_FALSE(Unpickle(dictionary, changed));
    EXPECT_FALSE(Unpickle(dictionary, Blob(Entry("NMEA", "abc", 3), 4)));
    // Size and checksum are both right here; only the entry's own length, 9 with four bytes left,
    // gives it away.
    EXPECT_FALSE(Unpickle(dictionary, Blob(Entry("NMEA", "abc", 9))));
    // A length near 2^32 must not wrap past the check.
    EXPECT_FALSE(Unpickle(dictionary, Blob(Entry("NMEA", "abcd", 0xFFFFFFFC))));
    // Three bytes are too few for even a key, so the entry head itself must be checked against the
    // end.
    EXPECT_FALSE(Unpickle(dictionary, Blob("NME")));
    EXPECT_FALSE(Unpickle(dictionary, "QDCX" + good.substr(4)));
    RyLegacyString value;
    // No refused blob may leave an entry behind, though several of them contain this key.
    EXPECT_FALSE(dictionary.Fetch(RyFourCharCode("NMEA"), value));
}

TEST(LegacyString, SplitLinesAndFind)
{
    RyLegacyString text = {"one\ntwo\n\nthree\n", 15};
    RyLegacyString *lines;
    uint32_t count;
    // The final line break ends the fourth line and does not open a fifth, while the empty line in
    // the middle is kept.
    ASSERT_TRUE(RyLegacyString::SplitLines(text, lines, count, false));
    ASSERT_EQ(count, 4u);
    EXPECT_EQ(std::string(lines[2].chars, lines[2].length), "");
    EXPECT_EQ(std::string(lines[3].chars, lines[3].length), "three");
    delete[] lines;
    uint32_t offset;
    // The last argument asks for exact case: "TWO" finds "two" at 4 without it and nothing with
    // it. An empty pattern is never found.
    EXPECT_TRUE(RyLegacyString::Find({"TWO", 3}, text, offset, false));
    EXPECT_EQ(offset, 4u);
    EXPECT_FALSE(RyLegacyString::Find({"TWO", 3}, text, offset, true));
    EXPECT_FALSE(RyLegacyString::Find({"", 0}, text, offset, true));
    const char *cursor = text.chars;
    uint32_t remaining = text.length;
    // A failed search leaves the cursor where it was. A successful one moves it onto the character
    // found and lowers the remaining count to match, here 15 - 4 = 11, with the found character
    // still counted.
    EXPECT_FALSE(RyLegacyString::FindChar(cursor, remaining, 'z', false));
    EXPECT_EQ(cursor, text.chars);
    ASSERT_TRUE(RyLegacyString::FindChar(cursor, remaining, 't', false));
    EXPECT_EQ(remaining, 11u);
}

} // namespace

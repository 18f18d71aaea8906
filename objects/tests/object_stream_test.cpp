// Object streams: tag words in both forms, buffered reads across refills, sections that skip
// what a later format added, and strings in both forms.
#include <gtest/gtest.h>

#include "foundation/values/owned.h"
#include "objects/io/object_stream.h"
#include "objects/tests/stream_bytes.h"
#include "testing/test_text.h"

namespace
{

// Counts the writes that reach the handle below a stream.
class CountingHandle final : public RyIOHandle
{
  public:
    // The handle deletes itself, so it has to be made with new and its counters have to be read
    // before Close.
    void Close() override { delete this; }
    bool IsExhausted() override { return false; }
    bool Read(void *, size_t, size_t &r_count) override
    {
        r_count = 0;
        return false;
    }
    // Accepts whatever it is given and keeps only the tally, so a test can tell how many calls a
    // stream made from how many bytes it passed on.
    bool Write(const void *, size_t size) override
    {
        writes++;
        bytes += size;
        return true;
    }
    bool Seek(int64_t, int32_t) override { return false; }
    bool Truncate() override { return false; }
    bool Sync() override { return true; }
    bool Flush() override { return true; }
    bool PutBack(char) override { return false; }
    // Nothing can seek here, so the position is the number of bytes accepted so far.
    int64_t Tell() override { return int64_t(bytes); }
    void *GetNativeHandle() override { return nullptr; }
    int64_t GetFileSize() override { return int64_t(bytes); }
    bool TakeBuffer(void *&, size_t &) override { return false; }

    size_t writes = 0;
    size_t bytes = 0;
};

// One tag and the exact bytes it takes. The same row drives the writer, the size function and the
// reader, so the three have to agree.
struct TagRow
{
    const char *name;
    uint32_t kind;
    uint32_t length;
    const char *hex;
};

TEST(ObjectStreamTest, TagWordsTakeOneWordUntilKindOrLengthOutgrowIt)
{
    // One word holds length << 8 | kind, with the top bit clear: kind up to 255, length up to
    // 0x7FFFFF. Otherwise the top bit is set, the first word keeps the low 23 bits of the length
    // and the low 8 of the kind, and a second word holds length >> 23 in its top byte and kind >>
    // 8 below. For kind 0x12345678 and length 0x7FFFFFFF that gives ffffff78, then ff and 123456.
    const TagRow rows[] = {
        {"kind 255, length 0x7FFFFF", 255, 0x7FFFFF, "7fffffff"},
        {"kind 0, length 0", 0, 0, "00000000"},
        {"kind 256", 256, 1, "80000100 00000001"},
        {"length 0x800000", 1, 0x800000, "80000001 01000000"},
        {"both large", 0x12345678, 0x7FFFFFFF, "ffffff78 ff123456"},
    };
    for (const TagRow &row : rows)
    {
        SCOPED_TRACE(row.name);
        std::string bytes = Written(
            [&](RyIOHandle *h)
            {
                RyObjectOutputStream stream(h);
                RyIOStatus status = stream.WriteTag(row.kind, row.length);
                // The stream buffers what it is given, so without the flush the bytes would not
                // reach the handle. A failed write is returned as it is.
                return status == kRyIOStatusNormal ? stream.Flush() : status;
            });
        // The expected hex is parsed and printed again, so the spaces that set its words apart
        // don't count.
        EXPECT_EQ(HexOf(bytes), HexOf(BytesOfHex(row.hex)));
        EXPECT_EQ(RyObjectStreamTagSize(row.kind, row.length), bytes.size());
        ReadHandle handle(bytes);
        RyObjectInputStream stream(handle, uint32_t(bytes.size()), true);
        uint32_t kind = 0, length = 0, header = 0;
        ASSERT_EQ(stream.ReadTag(kind, length, header), kRyIOStatusNormal);
        EXPECT_EQ(kind, row.kind);
        EXPECT_EQ(length, row.length);
        // The reader also reports how many bytes the tag took, 4 or 8, which a caller needs to
        // work out where the tagged data starts.
        EXPECT_EQ(header, bytes.size());
    }
}

TEST(ObjectStreamTest, WritesReachTheHandleOncePerBuffer)
{
    // Made with new because Close deletes it. The inner block ends the stream's life while the
    // handle still exists.
    auto *handle = new CountingHandle;
    {
        RyObjectOutputStream stream(handle);
        for (uint32_t i = 0; i < 100000; i++)
            ASSERT_EQ(stream.WriteUInt32(i), kRyIOStatusNormal);
        ASSERT_EQ(stream.Flush(), kRyIOStatusNormal);
    }
    EXPECT_EQ(handle->bytes, 400000u);
    // The division rounds up: 400000 bytes fill 24 buffers of 16384 and leave 6784 bytes, which
    // the flush writes as the 25th call.
    EXPECT_EQ(handle->writes, (400000u + 16383) / 16384);
    handle->Close();
}

TEST(ObjectStreamTest, ReadsCrossRefillsAndStopAtTheByteCount)
{
    std::string bytes;
    // Big-endian words, each holding its own index, so a word lost, repeated or shifted at a
    // refill shows up at once as a wrong value.
    for (uint32_t i = 0; i < 10000; i++)
        bytes += {char(i >> 24), char(i >> 16), char(i >> 8), char(i)};
    bytes += "after";
    ReadHandle handle(bytes);
    {
        // The count of 40000 covers exactly the 10000 words and leaves out the five bytes of
        // "after".
        RyObjectInputStream stream(handle, 40000, false);
        uint32_t value = 0;
        for (uint32_t i = 0; i < 10000; i++)
        {
            ASSERT_EQ(stream.ReadUInt32(value), kRyIOStatusNormal);
            ASSERT_EQ(value, i);
        }
        // The handle still has five bytes, but the stream's own count is used up, so it reports
        // the end of data rather than reading on.
        EXPECT_EQ(stream.ReadUInt32(value), kRyIOStatusEndOfData);
        EXPECT_EQ(stream.Drain(), kRyIOStatusNormal);
    }
    char after[5];
    // Read from the handle itself: had a refill taken more than the stream's count, part of
    // "after" would be missing here.
    EXPECT_EQ(RyIOHandleRead(after, 5, handle), kRyIOStatusNormal);
    EXPECT_EQ(std::string(after, 5), "after");
}

TEST(ObjectStreamTest, DrainLeavesTheHandleAfterTheStreamsBytes)
{
    std::string bytes = BytesOfHex("01020304 05060708 ff");
    ReadHandle handle(bytes);
    {
        // Eight of the nine bytes belong to the stream; the last, ff, is for whoever uses the
        // handle next.
        RyObjectInputStream stream(handle, 8, true);
        uint8_t first = 0;
        ASSERT_EQ(stream.ReadUInt8(&first), kRyIOStatusNormal);
        EXPECT_EQ(first, 1);
        // Only one byte was asked for. Drain has to leave the handle past the other seven, whether
        // or not they were already buffered.
        EXPECT_EQ(stream.Drain(), kRyIOStatusNormal);
    }
    uint8_t next = 0;
    EXPECT_EQ(RyIOHandleRead(&next, 1, handle), kRyIOStatusNormal);
    EXPECT_EQ(next, 0xFF);
}

TEST(ObjectStreamTest, SkipSectionSkipsTheRestAndRefusesAnOverrun)
{
    // A section of 6 bytes of which the reader knows the first 2.
    std::string bytes = BytesOfHex("00000600 0102 03040506 aa");
    {
        ReadHandle handle(bytes);
        RyObjectInputStream stream(handle, uint32_t(bytes.size()), true);
        uint32_t kind, length, header;
        ASSERT_EQ(stream.ReadTag(kind, length, header), kRyIOStatusNormal);
        // Marks where the section starts. It comes after ReadTag because the length, 6, doesn't
        // count the tag's own four bytes.
        stream.BeginSection();
        uint16_t known = 0;
        ASSERT_EQ(stream.ReadUInt16(known), kRyIOStatusNormal);
        // Two of the six bytes have been read, so the remaining four, 03 to 06, are passed over
        // and the next byte is aa.
        EXPECT_EQ(stream.SkipSection(length), kRyIOStatusNormal);
        uint8_t after = 0;
        ASSERT_EQ(stream.ReadUInt8(&after), kRyIOStatusNormal);
        EXPECT_EQ(after, 0xAA);
    }
    {
        ReadHandle handle(bytes);
        RyObjectInputStream stream(handle, uint32_t(bytes.size()), true);
        uint32_t kind, length, header;
        ASSERT_EQ(stream.ReadTag(kind, length, header), kRyIOStatusNormal);
        stream.BeginSection();
        // One byte past the section's six.
        ASSERT_EQ(stream.ReadBytes(nullptr, 7), kRyIOStatusNormal);
        // After the tag the stream holds seven bytes, so reading all seven succeeds. Only the
        // section is overrun, and SkipSection reports that as an error instead of moving back.
        EXPECT_EQ(stream.SkipSection(length), kRyIOStatusError);
    }
}

// The unicode form is a four-byte count of UTF-8 bytes followed by those bytes; the native form is
// one byte per character here, closed by a zero byte.
struct StringRow
{
    const char *name;
    bool unicode;
    const char16_t *text;
    const char *hex;
};

TEST(ObjectStreamTest, StringsInBothForms)
{
    // The count is in bytes, not characters: the three characters of the first text take 2 + 1 + 2
    // = 5. An empty text is a zero count in one form and a lone zero byte in the other.
    const StringRow rows[] = {
        {"unicode", true, u"\u00e9t\u00e9", "00000005 c3a974c3a9"},
        {"unicode empty", true, u"", "00000000"},
        {"native", false, u"\u00e9t\u00e9", "e974e9 00"},
        {"native empty", false, u"", "00"},
    };
    for (const StringRow &row : rows)
    {
        SCOPED_TRACE(row.name);
        RyOwned<RyString> text;
        ASSERT_TRUE(RyStringCreateWithChars(row.text, uint32_t(std::u16string(row.text).size()),
                                            text.out()));
        std::string bytes = Written(
            [&](RyIOHandle *h)
            {
                RyObjectOutputStream stream(h);
                RyIOStatus status = stream.WriteString(text, row.unicode);
                return status == kRyIOStatusNormal ? stream.Flush() : status;
            });
        EXPECT_EQ(HexOf(bytes), HexOf(BytesOfHex(row.hex)));
        // The measure counts the length word or the closing zero as well, so it matches what was
        // written.
        EXPECT_EQ(RyObjectOutputStreamMeasureString(text, row.unicode), bytes.size());
        ReadHandle handle(bytes);
        RyObjectInputStream stream(handle, uint32_t(bytes.size()), row.unicode);
        RyOwned<RyString> read;
        ASSERT_EQ(stream.ReadString(read.out(), row.unicode), kRyIOStatusNormal);
        EXPECT_EQ(TextOf(read), std::u16string(row.text));
    }
}

TEST(ObjectStreamTest, StringsThatRunPastTheStreamFail)
{
    // The first case claims 0x7FFFFFFF bytes with only one present; the second has three letters
    // and no closing zero. Both must end in an error, not in a shortened string.
    const char *cases[] = {"7fffffff 41", "414243"};
    for (bool unicode : {true, false})
    {
        std::string bytes = BytesOfHex(cases[unicode ? 0 : 1]);
        ReadHandle handle(bytes);
        RyObjectInputStream stream(handle, uint32_t(bytes.size()), unicode);
        RyOwned<RyString> read;
        EXPECT_EQ(stream.ReadString(read.out(), unicode), kRyIOStatusError) << unicode;
    }
}

TEST(ObjectStreamTest, ANativeStringLongerThanTheBufferReadsBack)
{
    // At 40000 letters the text can't lie whole in the buffer, so the reader has to gather it over
    // several refills before it meets the zero byte.
    std::string text(40000, 'q');
    std::string bytes = text + std::string(1, '\0');
    ReadHandle handle(bytes);
    RyObjectInputStream stream(handle, uint32_t(bytes.size()), false);
    RyOwned<RyString> read;
    ASSERT_EQ(stream.ReadTranslatedCString(read.out()), kRyIOStatusNormal);
    EXPECT_EQ(RyStringGetLength(read), 40000u);
}

} // namespace

namespace
{

TEST(ObjectStreamTest, ANativeStringEndsAtItsFirstZeroByte)
{
    RyOwned<RyString> text;
    // The length is given as 5 because the text has a zero inside it; the string object holds all
    // five characters, and only the native form cuts it short.
    ASSERT_TRUE(RyStringCreateWithChars(u"ab\0cd", 5, text.out()));
    std::string bytes = Written(
        [&](RyIOHandle *h)
        {
            RyObjectOutputStream stream(h);
            RyIOStatus status = stream.WriteString(text, false);
            return status == kRyIOStatusNormal ? stream.Flush() : status;
        });
    // What a reader sees, and what the measure says, so that section lengths stay true.
    EXPECT_EQ(HexOf(bytes), "616200");
    EXPECT_EQ(RyObjectOutputStreamMeasureString(text, false), 3u);
}

} // namespace

namespace
{

struct MacRow
{
    const char *name;
    bool mac;
};

// Texts read where they lie in the buffer and texts gathered across a refill give the same
// strings and names, translated from Mac text while the flag is set.
TEST(ObjectStreamTest, TextsAcrossARefillReadAsTextsWithin)
{
    // The first text ends just before a buffer's end, the second runs over it.
    std::string first(16380, 'p');
    // The first text and its zero take 16381 bytes. With a 16384-byte buffer, "caf" is the last
    // thing in it and the accented byte opens the next one, so the translation has to work on a
    // text joined from two pieces.
    std::string second = "caf\x8e au lait";
    std::string third = "r\x8esum\x8e";
    std::string bytes = first + '\0' + second + '\0' + third + '\0' + "native";
    const MacRow rows[] = {{"native text", false}, {"Mac text", true}};
    for (const MacRow &row : rows)
    {
        SCOPED_TRACE(row.name);
        // The flag is shared state outside the stream, so its old value is kept and put back once
        // the reads are done.
        bool was = RyIOGetMacCharacters();
        RyIOSetMacCharacters(row.mac);
        // Works on its own copy, translated in place at the same length, so the texts that built
        // the stream stay unchanged for the next row.
        auto expected = [&](std::string text)
        {
            if (row.mac) RyIOTranslateMacToNative(text.data(), uint32_t(text.size()));
            return text;
        };
        ReadHandle handle(bytes);
        RyObjectInputStream stream(handle, uint32_t(bytes.size()), false);
        RyOwned<RyString> a, b;
        RyOwned<RyName> c;
        RyOwned<RyString> d;
        ASSERT_EQ(stream.ReadTranslatedCString(a.out()), kRyIOStatusNormal);
        ASSERT_EQ(stream.ReadTranslatedCString(b.out()), kRyIOStatusNormal);
        ASSERT_EQ(stream.ReadTranslatedCName(c.out()), kRyIOStatusNormal);
        // These last six bytes have no closing zero, so the caller supplies the length. They are
        // plain ASCII and come out the same in both rows.
        ASSERT_EQ(stream.ReadNativeText(6, d.out()), kRyIOStatusNormal);
        RyIOSetMacCharacters(was);
        RyOwned<RyString> want_a, want_b, want_c;
        ASSERT_TRUE(RyStringCreateWithCString(expected(first).c_str(), want_a.out()));
        EXPECT_EQ(TextOf(a), TextOf(want_a));
        ASSERT_TRUE(RyStringCreateWithCString(expected(second).c_str(), want_b.out()));
        ASSERT_TRUE(RyStringCreateWithCString(expected(third).c_str(), want_c.out()));
        EXPECT_EQ(TextOf(b), TextOf(want_b));
        EXPECT_EQ(TextOf(RyNameGetString(c)), TextOf(want_c));
        EXPECT_EQ(TextOf(d), u"native");
    }
    // A text whose zero byte never comes is refused.
    std::string open = first + "no end";
    ReadHandle handle(open);
    RyObjectInputStream stream(handle, uint32_t(open.size()), false);
    RyOwned<RyName> name;
    EXPECT_EQ(stream.ReadTranslatedCName(name.out()), kRyIOStatusError);
}

} // namespace

// Tagged values through their buffers: a large generated dictionary of every kind keeps the
// exact bytes it had when each part went to the handle on its own (a checked-in digest), the
// handle stands right after the value when the reader took bytes ahead, a handle that cannot
// seek is read part by part, and whole buffers reach the handle rather than single values.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/collections/array.h"
#include "foundation/collections/data.h"
#include "foundation/collections/proper_list.h"
#include "foundation/values/error.h"
#include "foundation/values/number.h"
#include "foundation/values/owned.h"
#include "objects/io/primitives.h"
#include "objects/tests/stream_bytes.h"

namespace
{

using TaggedValueBufferingTest = BigEndianTest;

// A fixed pseudo-random sequence, so that the dictionary is the same on every run.
struct Random
{
    uint32_t state = 12345;
    // Values still to be made at any depth; past them only a few flat kinds are.
    uint32_t budget = 20000;
    uint32_t Next()
    {
        // Unsigned arithmetic wraps modulo 2^32, so the sequence does not depend on the platform.
        // The lowest bits repeat quickly (bit 0 merely alternates), so Next shifts them out and
        // returns 0 to 0xFFFFFF.
        state = state * 1103515245u + 12345u;
        return state >> 8;
    }
};

RyOwned<RyValue> Number(double value, bool integer)
{
    RyNumberRef number = nullptr;
    EXPECT_TRUE(integer ? RyNumberCreateWithInteger(int32_t(value), number)
                        : RyNumberCreateWithReal(value, number));
    return RyOwned<RyValue>(RyValueOf(number));
}

RyOwned<RyValue> Text(const std::u16string &units)
{
    RyStringRef string = nullptr;
    EXPECT_TRUE(RyStringCreateWithChars(units.data(), uint32_t(units.size()), string));
    return RyOwned<RyValue>(RyValueOf(string));
}

RyOwned<RyValue> NativeText(const std::string &chars)
{
    RyStringRef string = nullptr;
    EXPECT_TRUE(RyStringCreateWithNativeChars(chars.data(), uint32_t(chars.size()), string));
    return RyOwned<RyValue>(RyValueOf(string));
}

RyOwned<RyName> KeyOf(RyValueRef text)
{
    RyNameRef name = nullptr;
    EXPECT_TRUE(RyNameCreate(RyValueAs<RyString>(text), name));
    return RyOwned<RyName>(name);
}

void Store(RyArrayRef array, RyValueRef key_text, RyValueRef value)
{
    EXPECT_TRUE(RyArrayStoreValue(array, false, KeyOf(key_text), value));
}

RyOwned<RyValue> MakeValue(Random &random, uint32_t depth);

// Keys 1 to count stored in a shuffled order.
RyOwned<RyValue> MakeSequence(Random &random, uint32_t count, uint32_t depth)
{
    RyOwned<RyArray> array;
    EXPECT_TRUE(RyArrayCreateMutable(array.out()));
    std::vector<uint32_t> order;
    for (uint32_t i = 1; i <= count; i++)
        order.push_back(i);
    // Fisher-Yates from the back: for count 3, slot 2 swaps with one of slots 0 to 2, then slot 1
    // with one of 0 to 1. A count of 1 draws nothing.
    for (uint32_t i = count; i > 1; i--)
        std::swap(order[i - 1], order[random.Next() % i]);
    // Elements are made in the shuffled order, so the draws follow insertion, not index. The depth
    // grows by one here, which is why callers pass their own depth unchanged.
    for (uint32_t index : order)
        EXPECT_TRUE(RyArrayStoreValueAtIndex(array, int32_t(index), MakeValue(random, depth + 1)));
    return RyOwned<RyValue>(RyValueOf(array.take()));
}

// Keys of every shape: words, non-Latin text, and texts that look like integers but are not
// the plain decimals a sequence is made of.
RyOwned<RyValue> MakeKeyed(Random &random, uint32_t count, uint32_t depth)
{
    static const char *const kOddKeys[] = {
        "007", "+5", " 3", "1.5", "-2", "99999999999", "0", "2147483647", "2147483648", "1e3", ""};
    RyOwned<RyArray> array;
    EXPECT_TRUE(RyArrayCreateMutable(array.out()));
    for (uint32_t i = 0; i < count; i++)
    {
        RyOwned<RyValue> key;
        switch (random.Next() % 4)
        {
        case 0:
            key = NativeText("k" + std::to_string(i));
            break;
        case 1:
            // The two suffixes repeat together after 130 elements: i = 0 and i = 130 both end in
            // a0. Repeated keys, here and in the next two cases, can leave the array with fewer
            // than count elements.
            key = Text(u"cl\u00e9\u4e2d" + std::u16string(1, char16_t(u'a' + i % 26)) +
                       std::u16string(1, char16_t(u'0' + i % 10)));
            break;
        case 2:
            key = NativeText(kOddKeys[random.Next() % (sizeof kOddKeys / sizeof *kOddKeys)]);
            break;
        default:
            key = NativeText(std::to_string(random.Next() % 5000 + 1));
            break;
        }
        Store(array, key, MakeValue(random, depth + 1));
    }
    return RyOwned<RyValue>(RyValueOf(array.take()));
}

RyOwned<RyValue> MakeValue(Random &random, uint32_t depth)
{
    // The test keeps the unsigned budget from wrapping past zero. Values still get made once it is
    // spent, because the loops that asked for them run to their count.
    if (random.budget != 0) random.budget--;
    // Kinds 0 to 10 have no elements, so recursion ends at depth 6 or when the budget is spent.
    // The call that takes the budget from 1 to 0 already gets one of them. The test below draws
    // again for kinds 11 and 13 only.
    uint32_t kind = random.Next() % (depth < 6 && random.budget != 0 ? 22 : 11);
    // Long texts and data are rare, so the dictionary stays about a megabyte.
    if ((kind == 11 || kind == 13) && random.Next() % 16 != 0) kind = 8;
    switch (kind)
    {
    case 0:
        // RyOwned releases what it holds, so a shared constant is retained first; without that,
        // each value made would give up a reference it never had.
        return RyOwned<RyValue>(RyValueRetain(kRyNull));
    case 1:
        return RyOwned<RyValue>(RyValueRetain(RyValueOf(kRyTrue)));
    case 2:
        return RyOwned<RyValue>(RyValueRetain(RyValueOf(kRyFalse)));
    case 3:
        // The product wraps at 2^32 so that both signs occur: a draw of 3000000 gives 2931000000,
        // which becomes -1363967296. A double holds each int32_t exactly, so passing through
        // Number loses nothing.
        return Number(double(int32_t(random.Next() * 977u)), true);
    case 4:
        return Number(double(random.Next()) / 7.0 - 1e6, false);
    case 5:
        return RyOwned<RyValue>(RyValueRetain(RyValueOf(kRyEmptyName)));
    case 6:
        return RyOwned<RyValue>(
            RyValueOf(RyNAME(("name" + std::to_string(random.Next() % 50)).c_str())));
    case 7:
        return RyOwned<RyValue>(RyValueRetain(RyValueOf(kRyEmptyString)));
    case 8:
        return NativeText("a property value " + std::to_string(random.Next() % 40));
    case 9:
        return NativeText("caf\xe9 \x80 na\xefve");
    case 10:
        return Text(u"\u65e5\u672c\u8a9e \U0001F600 \u00fc");
    case 11:
    {
        // Lengths about the one-word limit of a compact length and beyond one buffer.
        static const uint32_t kLengths[] = {0x3FFF, 0x4000, 16383, 16385, 40000};
        uint32_t length = kLengths[random.Next() % 5];
        std::string chars(length, 'x');
        // Letters at every 97th place (a at 0, t at 97, m at 194) make a lost, repeated or shifted
        // buffer show, which a run of equal characters could hide.
        for (uint32_t i = 0; i < length; i += 97)
            chars[i] = char('a' + i % 26);
        if (random.Next() % 2 == 0) chars[length / 2] = '\xe9';
        return NativeText(chars);
    }
    case 12:
        return RyOwned<RyValue>(RyValueRetain(RyValueOf(kRyEmptyData)));
    case 13:
    {
        std::string bytes(random.Next() % 4 == 0 ? 40000 : random.Next() % 64, '\0');
        for (size_t i = 0; i < bytes.size(); i++)
            bytes[i] = char(random.Next());
        RyDataRef data = nullptr;
        EXPECT_TRUE(RyDataCreateWithBytes(bytes.data(), uint32_t(bytes.size()), data));
        return RyOwned<RyValue>(RyValueOf(data));
    }
    case 14:
        return RyOwned<RyValue>(RyValueRetain(RyValueOf(kRyEmptyArray)));
    case 15:
        return RyOwned<RyValue>(RyValueRetain(RyValueOf(kRyEmptyProperList)));
    case 16:
        return NativeText("x");
    case 17:
    case 18:
        return MakeSequence(random, random.Next() % 40 + 1, depth);
    case 19:
    case 20:
        return MakeKeyed(random, random.Next() % 12 + 1, depth);
    default:
    {
        RyOwned<RyProperList> list;
        EXPECT_TRUE(RyProperListCreateMutable(list.out()));
        for (uint32_t i = random.Next() % 6 + 1; i > 0; i--)
            EXPECT_TRUE(RyProperListPushElementOntoBack(list, MakeValue(random, depth + 1)));
        RyProperListRef frozen = nullptr;
        // take() gives up the mutable list, whose reference this call consumes as it makes the
        // immutable one; if list kept it, it would be released twice.
        EXPECT_TRUE(RyProperListCopyAndRelease(list.take(), frozen));
        return RyOwned<RyValue>(RyValueOf(frozen));
    }
    }
}

RyOwned<RyValue> MakeDictionary()
{
    // A new generator each time, so every call gives an equal dictionary. The three parts share
    // its budget in this order: what the sequence spends is gone for the other two.
    Random random;
    RyOwned<RyArray> top;
    EXPECT_TRUE(RyArrayCreateMutable(top.out()));
    Store(top, RyValueOf(RySTR("sequence")), MakeSequence(random, 3000, 0));
    Store(top, RyValueOf(RySTR("keyed")), MakeKeyed(random, 3000, 0));
    // Integer keys with a gap: written with their keys.
    RyOwned<RyArray> gap;
    EXPECT_TRUE(RyArrayCreateMutable(gap.out()));
    // Index 7 moves to 70, which leaves 50 elements at 1 to 6, 8 to 50 and 70: the highest index
    // no longer equals the count.
    for (int32_t i = 1; i <= 50; i++)
        EXPECT_TRUE(RyArrayStoreValueAtIndex(gap, i == 7 ? 70 : i, MakeValue(random, 1)));
    Store(top, RyValueOf(RySTR("gap")), RyValueOf(gap.get()));
    return RyOwned<RyValue>(RyValueOf(top.take()));
}

std::string WriteOf(RyValueRef value)
{
    return Written([&](RyIOHandle *h) { return RyIOWriteValue(value, h); });
}

TEST_F(TaggedValueBufferingTest, AGeneratedDictionaryKeepsItsBytesAndReadsBack)
{
    RyOwned<RyValue> dictionary(MakeDictionary());
    std::string bytes = WriteOf(dictionary);
    // The bytes the writer gave before it gathered its output in buffers.
    EXPECT_EQ(bytes.size(), 984916u);
    // The size and digest depend on the generator as much as on the writer: a new length, kind or
    // draw above, or a changed order of draws, needs new values here even if the format stays the
    // same.
    EXPECT_EQ(DigestOf(bytes), "0786bc60d2880499");

    ReadHandle handle(bytes);
    RyOwned<RyValue> read;
    ASSERT_EQ(RyIOReadValue(read.out(), handle), kRyIOStatusNormal);
    EXPECT_TRUE(RyValueIsEqualTo(read, dictionary));
    // Equality says nothing of the stored form: the arrays read back were filled in stored order,
    // the first ones shuffled, and both have to give the same bytes.
    EXPECT_EQ(WriteOf(read), bytes);
}

// Bytes in a string, counting the calls that reach them; seeking can be refused, as a pipe
// refuses it.
class ByteHandle final : public RyIOHandle
{
  public:
    ByteHandle(std::string bytes, bool seeks) : m_bytes(std::move(bytes)), m_seeks(seeks) {}

    // The handle frees itself, so it has to come from new and must not be touched after
    // RyIOHandleClose; its counts and bytes are looked at before.
    void Close() override { delete this; }
    bool IsExhausted() override { return m_exhausted; }
    bool Read(void *buffer, size_t size, size_t &r_count) override
    {
        reads++;
        // Seek, Read and Write keep m_position at or below the size, so the subtraction cannot
        // wrap. Past the end the count is short, yet the result is still true.
        r_count = std::min(size, m_bytes.size() - m_position);
        std::memcpy(buffer, m_bytes.data() + m_position, r_count);
        m_position += r_count;
        // Set only by a short read: taking exactly the 3 bytes left keeps it false, and the next
        // read gets 0 bytes and sets it.
        m_exhausted = r_count < size;
        return true;
    }
    bool Write(const void *buffer, size_t size) override
    {
        writes++;
        // Overwrites what lies ahead and grows the string by the rest: writing XY at position 3 of
        // abcd replaces one character with two and gives abcXY.
        m_bytes.replace(m_position, std::min(size, m_bytes.size() - m_position),
                        static_cast<const char *>(buffer), size);
        m_position += size;
        return true;
    }
    bool Seek(int64_t offset, int32_t origin) override
    {
        int64_t target = (origin == kRyIOSeekCurrent ? int64_t(m_position) : 0) + offset;
        // A refused seek leaves the position alone. Without m_seeks even a move by 0 is refused;
        // standing right at the end is allowed.
        if (!m_seeks || origin == kRyIOSeekEnd || target < 0 || size_t(target) > m_bytes.size())
            return false;
        m_position = size_t(target);
        return true;
    }
    bool Truncate() override { return false; }
    bool Sync() override { return true; }
    bool Flush() override { return true; }
    bool PutBack(char) override { return false; }
    int64_t Tell() override { return int64_t(m_position); }
    void *GetNativeHandle() override { return nullptr; }
    int64_t GetFileSize() override { return int64_t(m_bytes.size()); }
    bool TakeBuffer(void *&, size_t &) override { return false; }

    const std::string &Bytes() const { return m_bytes; }
    size_t reads = 0;
    size_t writes = 0;

  private:
    std::string m_bytes;
    size_t m_position = 0;
    bool m_seeks;
    bool m_exhausted = false;
};

// The dictionary of the stack-file benchmark: 10,000 numbers, texts and one-key arrays.
RyOwned<RyValue> MakeProperties()
{
    RyOwned<RyArray> array;
    EXPECT_TRUE(RyArrayCreateMutable(array.out()));
    for (int32_t i = 0; i < 10000; i++)
    {
        RyOwned<RyValue> value;
        if (i % 3 == 0)
            value = Number(i * 0.5, false);
        else if (i % 3 == 1)
            value = NativeText("a property value");
        else
        {
            RyOwned<RyArray> nested;
            EXPECT_TRUE(RyArrayCreateMutable(nested.out()));
            Store(nested, RyValueOf(RySTR("inner")), RyValueOf(RySTR("x")));
            value.reset(RyValueOf(nested.take()));
        }
        EXPECT_TRUE(RyArrayStoreValueAtIndex(array, i + 1, value));
    }
    return RyOwned<RyValue>(RyValueOf(array.take()));
}

struct HandleRow
{
    const char *name;
    bool seeks;
};

TEST_F(TaggedValueBufferingTest, TheHandleStandsRightAfterTheValueWhetherOrNotItSeeks)
{
    RyOwned<RyValue> dictionary(MakeDictionary());
    std::string bytes = WriteOf(dictionary);
    const HandleRow rows[] = {{"seeks, so bytes are taken ahead", true},
                              {"cannot seek, so each part is read alone", false}};
    for (const HandleRow &row : rows)
    {
        SCOPED_TRACE(row.name);
        auto *handle = new ByteHandle(bytes + BytesOfHex("abcd"), row.seeks);
        RyOwned<RyValue> read;
        // EXPECT rather than ASSERT in this loop: a failure must not return before the handle is
        // closed, since nothing else frees it.
        EXPECT_EQ(RyIOReadValue(read.out(), handle), kRyIOStatusNormal);
        EXPECT_TRUE(RyValueIsEqualTo(read, dictionary));
        // bytes.size() leaves out the two trailing bytes. What was taken ahead has to be given
        // back by seeking, or the trailer read below starts too late.
        EXPECT_EQ(RyIOHandleTell(handle), int64_t(bytes.size()));
        uint16_t trailer = 0;
        EXPECT_EQ(RyIOReadUInt16(trailer, handle), kRyIOStatusNormal);
        EXPECT_EQ(trailer, 0xabcd);
        RyIOHandleClose(handle);
    }
}

TEST_F(TaggedValueBufferingTest, ADictionaryOfSmallValuesMovesWholeBuffers)
{
    RyOwned<RyValue> properties(MakeProperties());
    auto *out = new ByteHandle("", true);
    ASSERT_EQ(RyIOWriteValue(properties, out), kRyIOStatusNormal);
    std::string bytes = out->Bytes();
    // The full buffers of 16384 bytes plus one for the rest. At the sizes shown in
    // tagged_value_test.cpp the value fills between 8 and 9 buffers, so 9 calls are allowed; one
    // per element would be 10000.
    size_t buffers = bytes.size() / 16384 + 1;
    EXPECT_GT(bytes.size(), 100000u);
    EXPECT_LE(out->writes, buffers);
    RyIOHandleClose(out);

    auto *in = new ByteHandle(bytes, true);
    RyOwned<RyValue> read;
    ASSERT_EQ(RyIOReadValue(read.out(), in), kRyIOStatusNormal);
    EXPECT_TRUE(RyValueIsEqualTo(read, properties));
    EXPECT_LE(in->reads, buffers);
    RyIOHandleClose(in);
}

// Integer keys that are not the plain decimals 1 to N ("+1" reads as 1) once made the writer
// take the array for a sequence, find no element at index 1 and fail; such an array keeps
// its keys.
TEST_F(TaggedValueBufferingTest, IntegerKeysOtherThanPlainDecimalsKeepTheirText)
{
    RyOwned<RyArray> array;
    ASSERT_TRUE(RyArrayCreateMutable(array.out()));
    Store(array, RyValueOf(RySTR("+1")), RyValueOf(RySTR("a")));
    Store(array, RyValueOf(RySTR("2")), RyValueOf(RySTR("b")));
    std::string bytes = WriteOf(RyValueOf(array.get()));
    // Tag 0d and count 2, then each key as length and text before its value: 2b31 is +1, holding
    // 61 for a; 32 is 2, holding 62 for b. Tag 0c would have dropped the plus sign.
    EXPECT_EQ(HexOf(bytes), HexOf(BytesOfHex("0d 00000002  0002 2b31 08 0001 61 "
                                             "0001 32 08 0001 62")));
    ReadHandle handle(bytes);
    RyOwned<RyValue> read;
    ASSERT_EQ(RyIOReadValue(read.out(), handle), kRyIOStatusNormal);
    EXPECT_TRUE(RyValueIsEqualTo(read, RyValueOf(array.get())));
}

} // namespace

/*
 * Checks streams at three levels: big-endian typed reads and writes, the memory input and output
 * streams, and values read from a tagged byte format. Input wraps bytes for reading and Finish
 * collects what was written, so most checks compare whole byte vectors or descriptions. Trickle is
 * a stream built on callbacks that records how it is read, with or without a way to tell how much
 * is left. Input that ends early makes a read return false, and several tests confirm that no
 * error is pending afterwards.
 */
#include <cstring>
#include <vector>

#include "foundation/collections/array.h"
#include "foundation/io/stream.h"
#include "foundation/strings/string_internal.h"
#include "foundation/values/custom_internal.h"
#include "foundation/values/error.h"
#include "foundation/values/name.h"
#include "foundation/values/number_internal.h"
#include "stream_test_support.h"
#include "test_support.h"

namespace
{

// Callers keep the bytes in a named variable for as long as they use the stream, so nothing here
// depends on whether the stream copies them.
RyOwned<RyCustomValue> Input(const Bytes &bytes)
{
    RyOwned<RyCustomValue> stream;
    EXPECT_TRUE(RyMemoryInputStreamCreate(bytes.data(), bytes.size(), stream.out()));
    return stream;
}

std::u16string Describe(RyValueRef value)
{
    RyOwned<RyString> description;
    EXPECT_TRUE(RyValueCopyDescription(value, description.out()));
    return TextOf(description);
}

uint64_t Position(RyStreamRef stream)
{
    // Starting from all ones means that a tell which succeeds without writing a position cannot
    // pass for a real offset.
    uint64_t position = ~uint64_t(0);
    EXPECT_TRUE(RyStreamTell(stream, position));
    return position;
}

// A stream over bytes that cannot say how many it still holds, and remembers the largest read
// it was asked for.
struct Trickle
{
    // Borrowed from the vector given to TrickleStream, which must outlive the stream.
    const uint8_t *bytes;
    uint64_t length;
    uint64_t position;
    uint64_t largest_read;
    // Counts refused reads as well as successful ones.
    uint32_t reads;
};

// The state lives in the extra bytes reserved when the stream is created, so it needs no
// allocation or release of its own.
Trickle *TrickleOf(RyStreamRef stream)
{
    return static_cast<Trickle *>(RyStreamGetExtraBytesPtr(stream));
}

bool TrickleRead(RyStreamRef stream, void *r_buffer, uint64_t count)
{
    Trickle *state = TrickleOf(stream);
    // Both records are updated before the length check, so a request that is refused still shows
    // up in them.
    state->reads++;
    if (count > state->largest_read) state->largest_read = count;
    // Subtracting keeps this correct for a huge count, where position + count could wrap. The
    // position never passes the length, so the difference cannot wrap either. A short read takes
    // nothing.
    if (state->length - state->position < count) return false;
    std::memcpy(r_buffer, state->bytes + state->position, count);
    state->position += count;
    return true;
}

bool TrickleAvailable(RyStreamRef stream, uint64_t &r_count)
{
    r_count = TrickleOf(stream)->length - TrickleOf(stream)->position;
    return true;
}

// Callbacks that are not named stay null, and the absent get_available_for_read is what makes this
// stream unable to count.
const RyStreamCallbacks kUncountedCallbacks = {.read = TrickleRead};
const RyStreamCallbacks kCountedCallbacks = {.get_available_for_read = TrickleAvailable,
                                             .read = TrickleRead};

RyOwned<RyCustomValue> TrickleStream(const RyStreamCallbacks *callbacks, const Bytes &bytes)
{
    RyOwned<RyCustomValue> stream;
    // The extra bytes must be large enough for a Trickle, which is assigned into them right after
    // creation.
    EXPECT_TRUE(RyStreamCreate(callbacks, sizeof(Trickle), stream.out()));
    *TrickleOf(stream) = Trickle{bytes.data(), bytes.size(), 0, 0, 0};
    return stream;
}

} // namespace

TEST(StreamTyped, WritesBigEndianAndReadsBack)
{
    RyOwned<RyCustomValue> output;
    ASSERT_TRUE(RyMemoryOutputStreamCreate(output.out()));
    ASSERT_TRUE(RyStreamWriteInt32(output, -2));
    ASSERT_TRUE(RyStreamWriteInt64(output, 1));
    ASSERT_TRUE(RyStreamWriteUInt16(output, 0xABCD));
    ASSERT_TRUE(RyStreamWriteInt8(output, -128));
    ASSERT_TRUE(RyStreamWriteDouble(output, -2.5));
    Bytes bytes = Finish(output);
    // The 23 bytes are 4 + 8 + 2 + 1 + 8. In two's complement -2 ends in FE and -128 is the single
    // byte 80, while -2.5 is the IEEE double C0 04 followed by six zeros.
    const Bytes expected = {0xFF, 0xFF, 0xFF, 0xFE, 0,    0, 0, 0, 0, 0, 0, 1,
                            0xAB, 0xCD, 0x80, 0xC0, 0x04, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(bytes, expected);

    RyOwned<RyCustomValue> input = Input(bytes);
    int32_t i32;
    int64_t i64;
    uint16_t u16;
    int8_t i8;
    double real;
    // The bytes carry no type marks, so the reads must follow the order and widths of the writes.
    ASSERT_TRUE(RyStreamReadInt32(input, i32));
    ASSERT_TRUE(RyStreamReadInt64(input, i64));
    ASSERT_TRUE(RyStreamReadUInt16(input, u16));
    ASSERT_TRUE(RyStreamReadInt8(input, i8));
    ASSERT_TRUE(RyStreamReadDouble(input, real));
    EXPECT_EQ(i32, -2);
    EXPECT_EQ(i64, 1);
    EXPECT_EQ(u16, 0xABCD);
    EXPECT_EQ(i8, -128);
    EXPECT_EQ(real, -2.5);
    uint8_t more;
    // The input is used up, so one more byte is refused without an error.
    EXPECT_FALSE(RyStreamReadUInt8(input, more));
    EXPECT_FALSE(RyErrorIsPending());
}

TEST(StreamMemory, OutputGrowsInWholeStepsAndStartsAgainAfterFinish)
{
    struct Row
    {
        size_t written;
        // Capacity is a multiple of 65536 and stays above the length written: 65535 bytes fit in
        // one step, exactly 65536 already need a second, and 200000 need four, which is 262144.
        uint64_t capacity;
    } rows[] = {{1, 65536}, {65535, 65536}, {65536, 131072}, {200000, 262144}};
    for (const Row &row : rows)
    {
        RyOwned<RyCustomValue> output;
        ASSERT_TRUE(RyMemoryOutputStreamCreate(output.out()));
        Bytes bytes(row.written, 0x5A);
        ASSERT_TRUE(RyStreamWrite(output, bytes.data(), bytes.size()));
        // The stream's state: buffer, length written, capacity.
        auto *words = static_cast<uint64_t *>(RyStreamGetExtraBytesPtr(output));
        // The state is read as 64-bit words, so this test depends on the order and width of the
        // stream's fields.
        EXPECT_EQ(words[1], row.written);
        EXPECT_EQ(words[2], row.capacity) << row.written;
        EXPECT_EQ(Finish(output), bytes);
        // Finish gives the buffer away, so no capacity is left. The pointer stays usable because
        // the state belongs to the stream, not to the buffer, and the next write starts a new
        // buffer without the old bytes.
        EXPECT_EQ(words[2], 0u);
        ASSERT_TRUE(RyStreamWriteUInt8(output, 7));
        EXPECT_EQ(Finish(output), Bytes{7});
    }
}

TEST(StreamMemory, InputReadsWholeOrNothingAndSeeksWithinRange)
{
    const Bytes bytes = {1, 2, 3, 4, 5};
    RyOwned<RyCustomValue> input = Input(bytes);
    EXPECT_TRUE(RyStreamIsReadable(input) && RyStreamIsMarkable(input) &&
                RyStreamIsSeekable(input));
    EXPECT_FALSE(RyStreamIsWritable(input));
    uint8_t buffer[8];
    ASSERT_TRUE(RyStreamSkip(input, 2));
    ASSERT_TRUE(RyStreamMark(input));
    // Three bytes remain after the skip, so a read of 4 fails, and it must leave the position at
    // 2. The skip of 4 further down fails for the same reason.
    EXPECT_FALSE(RyStreamRead(input, buffer, 4));
    EXPECT_EQ(Position(input), 2u);
    EXPECT_FALSE(RyStreamSkip(input, 4));
    ASSERT_TRUE(RyStreamRead(input, buffer, 3));
    EXPECT_EQ(buffer[0], 3);
    EXPECT_TRUE(RyStreamRead(input, buffer, 0));
    // The read of three bytes moved the position to 5, and the reset brings it back to the mark at
    // 2.
    ASSERT_TRUE(RyStreamReset(input));
    EXPECT_EQ(Position(input), 2u);

    // The flag starts as the opposite of the expected answer, so a callback that leaves it
    // unwritten is noticed.
    bool finished = true;
    ASSERT_TRUE(RyStreamGetCallbacks(input)->is_finished(input, finished));
    EXPECT_FALSE(finished);
    ASSERT_TRUE(RyStreamSeek(input, 5));
    ASSERT_TRUE(RyStreamGetCallbacks(input)->is_finished(input, finished));
    EXPECT_TRUE(finished);
    // Beyond the end a seek succeeds, and nothing can be read there.
    ASSERT_TRUE(RyStreamSeek(input, 9));
    uint64_t available = 1;
    ASSERT_TRUE(RyStreamGetAvailableForRead(input, available));
    // The position is 9 and the length 5, so a plain unsigned 5 - 9 would wrap to a huge count.
    // The answer must be 0.
    EXPECT_EQ(available, 0u);
    EXPECT_TRUE(RyStreamRead(input, buffer, 0));
    EXPECT_FALSE(RyStreamRead(input, buffer, 1));
    // 2 to the power 63 does not fit a signed 64-bit offset. The seek is refused and the position
    // stays at 9.
    EXPECT_FALSE(RyStreamSeek(input, uint64_t(1) << 63));
    EXPECT_EQ(Position(input), 9u);
}

TEST(StreamMemory, AbsentOperationsFailWithoutAnError)
{
    RyOwned<RyCustomValue> output;
    ASSERT_TRUE(RyMemoryOutputStreamCreate(output.out()));
    uint8_t byte = 0;
    uint64_t value;
    EXPECT_FALSE(RyStreamSkip(output, 1));
    EXPECT_FALSE(RyStreamRead(output, &byte, 1));
    EXPECT_FALSE(RyStreamTell(output, value));
    EXPECT_FALSE(RyStreamMark(output));
    EXPECT_FALSE(RyStreamGetAvailableForRead(output, value));
    EXPECT_FALSE(RyErrorIsPending());
    ASSERT_TRUE(RyStreamGetAvailableForWrite(output, value));
    // An output stream that grows has no fixed room to report, so it answers with the largest
    // 64-bit value.
    EXPECT_EQ(value, UINT64_MAX);
}

TEST(StreamValue, StreamsAreTheirOwnUniqueCopies)
{
    RyOwned<RyCustomValue> stream;
    ASSERT_TRUE(RyMemoryOutputStreamCreate(stream.out()));
    EXPECT_EQ(RyValueGetTypeInfo(stream), RyStreamTypeInfo());
    EXPECT_TRUE(RyValueIsUnique(stream));
    RyOwned<RyValue> copy;
    ASSERT_TRUE(RyValueCopy(stream, copy.out()));
    // The copy is the same object, so the two references share one position and one buffer.
    EXPECT_EQ(copy.get(), static_cast<RyValueRef>(stream.get()));
    RyOwned<RyString> description;
    EXPECT_FALSE(RyValueCopyDescription(stream, description.out()));
}

TEST(StreamValue, ReadsTheTaggedFormat)
{
    // The first byte is the tag. Tag 3 takes a four-byte big-endian integer, tags 4 and 5 a
    // four-byte length and then one native byte per character, and tag 6 a count of limbs and then
    // the limbs. Limb bytes run from the lowest up: 5, 0, 0, 0 is the number 5, bits 0 and 2,
    // hence {0,2}.
    struct Row
    {
        Bytes bytes;
        std::u16string description;
    } rows[] = {
        {{0}, u"<null>"},
        {{1}, u"true"},
        {{2}, u"false"},
        {{3, 0xFF, 0xFF, 0xFF, 0xFE}, u"-2"},
        {{4, 0, 0, 0, 3, 0x41, 0xE9, 0x42}, u"\"A\u00E9B\""},
        {{4, 0, 0, 0, 0}, u"\"\""},
        {{5, 0, 0, 0, 2, 'i', 'd'}, u"id"},
        {{6, 0, 0, 0, 1, 5, 0, 0, 0}, u"{0,2}"},
        {{6, 0, 0, 0, 0}, u"{}"},
    };
    for (const Row &row : rows)
    {
        RyOwned<RyCustomValue> input = Input(row.bytes);
        RyOwned<RyValue> value;
        ASSERT_TRUE(RyStreamReadValue(input, value.out())) << int(row.bytes[0]);
        EXPECT_EQ(Describe(value), row.description);
        // A value must take exactly its own bytes, since another may follow it in the same stream.
        EXPECT_EQ(Position(input), row.bytes.size());
    }
    // In order: a tag with no row above, no tag at all, an integer cut short, a string that claims
    // three bytes but has one, and a set that claims two limbs but has one.
    const Bytes failing[] = {
        {7}, {}, {3, 0, 0}, {4, 0, 0, 0, 3, 0x41}, {6, 0, 0, 0, 2, 1, 0, 0, 0}};
    for (const Bytes &bytes : failing)
    {
        RyOwned<RyCustomValue> input = Input(bytes);
        RyOwned<RyValue> value;
        EXPECT_FALSE(RyStreamReadValue(input, value.out()));
        EXPECT_FALSE(RyErrorIsPending());
    }
}

TEST(StreamValue, ReadsNumbersBooleansAndArrays)
{
    // Here the leading byte picks the kind of number: 0 is followed by a four-byte integer, 1 by
    // an eight-byte double. 3F F8 and six zeros are 1.5.
    const Bytes number_bytes = {0, 0, 0, 0, 42, 1, 0x3F, 0xF8, 0, 0, 0, 0, 0, 0};
    RyOwned<RyCustomValue> numbers = Input(number_bytes);
    RyOwned<RyNumber> number;
    ASSERT_TRUE(RyStreamReadNumber(numbers, number.out()));
    EXPECT_EQ(Describe(number), u"42");
    ASSERT_TRUE(RyStreamReadNumber(numbers, number.out()));
    EXPECT_EQ(Describe(number), u"1.500000");

    // 0x80 reads as true, so the reader accepts more than the byte 1.
    const Bytes boolean_bytes = {0x80};
    RyOwned<RyCustomValue> booleans = Input(boolean_bytes);
    RyOwned<RyValue> boolean;
    ASSERT_TRUE(RyStreamReadBoolean(booleans, boolean.out()));
    EXPECT_EQ(boolean.get(), kRyTrue);

    // Two entries whose keys differ only in case stay apart.
    const Bytes array_bytes = {0, 0, 0, 2, 0, 0, 0, 1, 'k', 3, 0, 0, 0, 1, 0, 0, 0, 1, 'K', 2};
    // After the entry count of 2, each entry is a key, given as a length and its characters, and
    // then a tagged value: k maps to the integer 1 and K to false.
    RyOwned<RyCustomValue> arrays = Input(array_bytes);
    RyOwned<RyArray> array;
    ASSERT_TRUE(RyStreamReadArray(arrays, array.out()));
    EXPECT_FALSE(RyArrayIsMutable(array));
    ASSERT_EQ(RyArrayGetCount(array), 2u);
    const struct
    {
        char key;
        std::u16string value;
    } entries[] = {{'k', u"1"}, {'K', u"false"}};
    for (const auto &entry : entries)
    {
        RyOwned<RyName> key;
        ASSERT_TRUE(RyNameCreateWithNativeChars(&entry.key, 1, key.out()));
        RyValueRef found;
        // A lookup that ignored case could not give two different answers for these keys.
        ASSERT_TRUE(RyArrayFetchValue(array, true, key, found));
        EXPECT_EQ(Describe(found), entry.value);
    }

    const Bytes empty_bytes = {0, 0, 0, 0};
    RyOwned<RyCustomValue> empty = Input(empty_bytes);
    ASSERT_TRUE(RyStreamReadArray(empty, array.out()));
    // A count of zero yields the shared empty array, compared here by reference.
    EXPECT_EQ(array.get(), kRyEmptyArray);

    // An entry whose value cannot be read fails the whole array.
    const Bytes broken_bytes = {0, 0, 0, 2, 0, 0, 0, 1, 'k', 3, 0, 0, 0, 1, 0, 0, 0, 1, 'j', 9};
    RyOwned<RyCustomValue> broken = Input(broken_bytes);
    // The first entry is sound, but the value of j starts with 9, which is not a readable tag.
    EXPECT_FALSE(RyStreamReadArray(broken, array.out()));
}

TEST(StreamValue, CountsLargerThanTheStreamAllocateNothing)
{
    // A string and a set that claim far more bytes than follow them.
    const Bytes inputs[] = {{4, 0xFF, 0xFF, 0xFF, 0xFF, 'a', 'b'},
                            {6, 0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0}};
    for (const Bytes &bytes : inputs)
    {
        // A stream that knows what it holds is not even asked to read.
        RyOwned<RyCustomValue> counted = TrickleStream(&kCountedCallbacks, bytes);
        RyOwned<RyValue> value;
        EXPECT_FALSE(RyStreamReadValue(counted, value.out()));
        EXPECT_FALSE(RyErrorIsPending());
        // The two reads are the tag and the four-byte count. The claimed size is then checked
        // against the 2 or 4 bytes left, and no third read is made.
        EXPECT_EQ(TrickleOf(counted)->reads, 2u);

        // One that does not is read in bounded pieces until it runs out.
        RyOwned<RyCustomValue> uncounted = TrickleStream(&kUncountedCallbacks, bytes);
        EXPECT_FALSE(RyStreamReadValue(uncounted, value.out()));
        EXPECT_FALSE(RyErrorIsPending());
        // Refused requests are recorded too, so this bounds what was asked for, not just what was
        // delivered.
        EXPECT_LE(TrickleOf(uncounted)->largest_read, 65536u);
    }

    // Pieces join up: a long string from a stream that cannot count comes whole.
    Bytes long_string = {4, 0, 2, 0, 0};
    // The header's length 00 02 00 00 is 131072, twice 65536. As 65536 is not a multiple of 26, a
    // lost or repeated piece would shift the last letter.
    for (uint32_t i = 0; i < 0x20000; i++)
        long_string.push_back(uint8_t('a' + i % 26));
    RyOwned<RyCustomValue> uncounted = TrickleStream(&kUncountedCallbacks, long_string);
    RyOwned<RyValue> value;
    ASSERT_TRUE(RyStreamReadValue(uncounted, value.out()));
    auto string = static_cast<RyStringRef>(value.get());
    ASSERT_EQ(RyStringGetLength(string), 0x20000u);
    EXPECT_EQ(RyStringGetCharAtIndex(string, 0x1FFFF), u'a' + 0x1FFFF % 26);
}

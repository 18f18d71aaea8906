/*
 * Checks byte values through creation, editing, copying, searching and comparison. Most tests
 * build small values with the helpers, run one operation and compare the bytes read back as a
 * vector. A recurring concern is sharing: a mutable value may read the same bytes as an immutable
 * one, so a write has to leave the other value as it was. Ranges that reach past the end are
 * clamped, not refused, and several results are checked by pointer because they have to be the
 * shared constant values.
 */
#include <functional>
#include <vector>

#include "foundation/collections/data_internal.h"
#include "foundation/values/error.h"
#include "test_support.h"

namespace
{

using Bytes = std::vector<uint8_t>;

// Hands back an owner, so a call can stand directly as an argument; the temporary then lives until
// the end of that full expression.
RyOwned<RyData> Immutable(const Bytes &bytes)
{
    RyOwned<RyData> data;
    EXPECT_TRUE(RyDataCreateWithBytes(bytes.data(), uint32_t(bytes.size()), data.out()));
    return data;
}

// A mutable value that shares its bytes with an immutable one, as most writers start out.
RyOwned<RyData> Writable(const Bytes &bytes)
{
    RyOwned<RyData> data;
    EXPECT_TRUE(RyDataMutableCopy(Immutable(bytes), data.out()));
    return data;
}

// Copies the bytes out, so the result stays valid after a later edit moves or changes the buffer.
Bytes BytesOf(RyDataRef data)
{
    const uint8_t *bytes = RyDataGetBytePtr(data);
    return Bytes(bytes, bytes + RyDataGetLength(data));
}

} // namespace

TEST(Data, CreationAndConstants)
{
    RyOwned<RyData> data;
    // A null pointer outweighs the length of 5: the result is the empty constant itself, not a new
    // empty value.
    ASSERT_TRUE(RyDataCreateWithBytes(nullptr, 5, data.out()));
    EXPECT_EQ(data.get(), kRyEmptyData);

    RyOwned<RyData> joined;
    ASSERT_TRUE(RyDataCreateWithData(Immutable({1, 2}), Immutable({3}), joined.out()));
    EXPECT_EQ(BytesOf(joined), (Bytes{1, 2, 3}));
    // Joining two empty values also yields the constant, so a pointer comparison is enough.
    ASSERT_TRUE(RyDataCreateWithData(kRyEmptyData, kRyEmptyData, joined.out()));
    EXPECT_EQ(joined.get(), kRyEmptyData);

    // One-byte ranges come from the preallocated values, the same value every time.
    RyOwned<RyData> source = Immutable({10, 20, 30});
    RyOwned<RyData> first;
    RyOwned<RyData> second;
    ASSERT_TRUE(RyDataCopyRange(source, {2, 1}, first.out()));
    // Taken from a different value, and with a length far past the end, yet it is the same
    // one-byte value as above.
    ASSERT_TRUE(RyDataCopyRange(Immutable({30}), {0, 0xFFFFFFFF}, second.out()));
    EXPECT_EQ(first.get(), second.get());
    EXPECT_EQ(BytesOf(first), (Bytes{30}));
    ASSERT_TRUE(RyDataCopyRange(source, {3, 1}, first.out()));
    EXPECT_EQ(first.get(), kRyEmptyData);
    // Offset plus length would wrap around to 0 in 32 bits. The length has to be limited to the
    // two bytes that remain after offset 1.
    ASSERT_TRUE(RyDataCopyRange(source, {1, 0xFFFFFFFF}, first.out()));
    EXPECT_EQ(BytesOf(first), (Bytes{20, 30}));

    RyOwned<RyData> fresh;
    ASSERT_TRUE(RyDataCreateMutable(70, fresh.out()));
    EXPECT_EQ(RyDataGetLength(fresh), 70u);
    // The 70 bytes count as length at once, and the buffer behind them is rounded up to the next
    // multiple of 64.
    EXPECT_EQ(fresh->direct.capacity, 128u);
    EXPECT_TRUE(RyDataIsMutable(fresh));
}

TEST(Data, StringsConvertThroughTheirNativeForm)
{
    struct Case
    {
        std::u16string text;
        Bytes bytes;
    };
    // The euro sign has a one-byte native form, 0x80, while the Cyrillic letter has none and
    // becomes a question mark. Each character here gives one byte.
    const Case cases[] = {
        {u"abc", {'a', 'b', 'c'}},
        {u"\u00e9\u20ac", {0xE9, 0x80}},
        {u"\u0416", {'?'}},
        {u"", {}},
    };
    for (const Case &c : cases)
    {
        RyOwned<RyData> data;
        ASSERT_TRUE(RyDataConvertStringToData(MakeString(c.text), data.out()));
        EXPECT_EQ(BytesOf(data), c.bytes);
    }

    // A string that others still read keeps its text.
    RyOwned<RyString> kept = MakeNative("kept");
    RyOwned<RyData> data;
    ASSERT_TRUE(RyDataConvertStringToData(kept, data.out()));
    EXPECT_EQ(BytesOf(data), (Bytes{'k', 'e', 'p', 't'}));
    EXPECT_EQ(TextOf(kept), u"kept");
}

TEST(Data, EditsClampTheirRanges)
{
    struct Case
    {
        const char *name;
        // Receives a mutable value that holds {1, 2, 3} and returns whether the edit succeeded. An
        // edit that changes nothing still has to return true.
        std::function<bool(RyDataRef)> edit;
        Bytes expected;
    };
    const uint8_t nines[] = {8, 9};
    const uint8_t sevens[] = {7, 7, 7};
    // The rows that append or insert the value into itself read from the buffer they are changing.
    // Inserting {1, 2, 3} into itself at 1 has to give {1, 1, 2, 3, 2, 3}, so the source bytes
    // must survive the shift and any growth.
    const Case cases[] = {
        {"insert inside",
         [&](RyDataRef d) { return RyDataInsertBytes(d, 1, nines, 2); },
         {1, 8, 9, 2, 3}},
        {"insert past the end appends",
         [&](RyDataRef d) { return RyDataInsertBytes(d, 9, nines, 2); },
         {1, 2, 3, 8, 9}},
        {"replace by more",
         [&](RyDataRef d) {
             return RyDataReplaceBytes(d, {1, 1}, sevens, 3);
         },
         {1, 7, 7, 7, 3}},
        {"replace by fewer",
         [&](RyDataRef d) {
             return RyDataReplaceBytes(d, {0, 2}, sevens, 1);
         },
         {7, 3}},
        {"replace past the end",
         [&](RyDataRef d) {
             // Only one byte lies at or after offset 2, so one byte is replaced by two and the
             // length grows to 4.
             return RyDataReplaceBytes(d, {2, 0xFFFFFFFF}, nines, 2);
         },
         {1, 2, 8, 9}},
        {"replace by another value",
         [&](RyDataRef d) {
             return RyDataReplace(d, {1, 2}, Immutable({5}));
         },
         {1, 5}},
        {"remove a range",
         [](RyDataRef d) {
             return RyDataRemove(d, {0, 2});
         },
         {3}},
        {"remove past the end",
         [](RyDataRef d) {
             return RyDataRemove(d, {1, 0xFFFFFFFF});
         },
         {1}},
        {"remove outside",
         [](RyDataRef d) {
             // The range starts beyond the three bytes, so nothing is removed.
             return RyDataRemove(d, {5, 2});
         },
         {1, 2, 3}},
        {"prepend", [](RyDataRef d) { return RyDataPrepend(d, Immutable({0})); }, {0, 1, 2, 3}},
        {"prepend a byte", [](RyDataRef d) { return RyDataPrependByte(d, 4); }, {4, 1, 2, 3}},
        {"append a byte", [](RyDataRef d) { return RyDataAppendByte(d, 4); }, {1, 2, 3, 4}},
        {"pad", [](RyDataRef d) { return RyDataPad(d, 0xFF, 2); }, {1, 2, 3, 0xFF, 0xFF}},
        {"reverse", [](RyDataRef d) { return RyDataReverse(d); }, {3, 2, 1}},
        {"append itself", [](RyDataRef d) { return RyDataAppend(d, d); }, {1, 2, 3, 1, 2, 3}},
        {"insert itself", [](RyDataRef d) { return RyDataInsert(d, 1, d); }, {1, 1, 2, 3, 2, 3}},
        {"append its own bytes",
         [](RyDataRef d) { return RyDataAppendBytes(d, RyDataGetBytePtr(d) + 1, 2); },
         {1, 2, 3, 2, 3}},
    };
    for (const Case &c : cases)
    {
        RyOwned<RyData> original = Immutable({1, 2, 3});
        RyOwned<RyData> data;
        ASSERT_TRUE(RyDataMutableCopy(original, data.out()));
        ASSERT_TRUE(c.edit(data)) << c.name;
        EXPECT_EQ(BytesOf(data), c.expected) << c.name;
        // The mutable copy starts out on the original's bytes, so this catches an edit that writes
        // before it has made them its own.
        EXPECT_EQ(BytesOf(original), (Bytes{1, 2, 3})) << c.name;
    }
}

TEST(Data, BuffersGrowInSteps)
{
    RyOwned<RyData> data;
    ASSERT_TRUE(RyDataCreateMutable(0, data.out()));
    std::vector<uint32_t> capacities;
    for (uint32_t i = 0; i < 130; i++)
    {
        ASSERT_TRUE(RyDataAppendByte(data, uint8_t(i)));
        // Records a capacity only when it changes, so the list shows the steps and not 130
        // entries. The 65th byte moves the buffer to 128 and the 129th to 192.
        if (capacities.empty() || capacities.back() != data->direct.capacity)
            capacities.push_back(data->direct.capacity);
    }
    EXPECT_EQ(capacities, (std::vector<uint32_t>{64, 128, 192}));
    EXPECT_EQ(RyDataGetByteAtIndex(data, 129), 129);
    // One past the last byte reads as 0 and does not fail.
    EXPECT_EQ(RyDataGetByteAtIndex(data, 130), 0);
}

TEST(Data, CopiesAreIsolated)
{
    RyOwned<RyData> data = Writable({1, 2});
    ASSERT_TRUE(RyDataAppendByte(data, 3));
    RyOwned<RyData> copy;
    ASSERT_TRUE(RyDataCopy(data, copy.out()));
    EXPECT_FALSE(RyDataIsMutable(copy));
    ASSERT_TRUE(RyDataAppendByte(data, 4));
    EXPECT_EQ(BytesOf(copy), (Bytes{1, 2, 3}));
    EXPECT_EQ(BytesOf(data), (Bytes{1, 2, 3, 4}));

    // A uniqued copy that only the mutable value still reads leaves the uniquing table when
    // the mutable value is written.
    uint32_t members = RyUniqueTableGetCount();
    RyValueRef unique;
    ASSERT_TRUE(RyValueInter(data, unique));
    // Gives up the test's own reference; from here on only the mutable value refers to the uniqued
    // copy.
    RyValueRelease(unique);
    ASSERT_TRUE(RyDataAppendByte(data, 4));
    EXPECT_EQ(RyUniqueTableGetCount(), members);
    // Takes out the extra 4 at offset 3, which brings the value back to {1, 2, 3, 4} for the next
    // check.
    ASSERT_TRUE(RyDataRemove(data, {3, 1}));

    // The generic copy goes the same way.
    RyValueRef generic;
    ASSERT_TRUE(RyValueCopy(data, generic));
    ASSERT_TRUE(RyDataAppendByte(data, 5));
    EXPECT_EQ(BytesOf(static_cast<RyDataRef>(generic)), (Bytes{1, 2, 3, 4}));
    RyValueRelease(generic);

    // The only reference of a mutable value becomes immutable in place.
    RyDataRef sole;
    // A plain reference instead of an owner, because the calls below consume the reference they
    // are given. Each result takes over from the one before, and only the last is released.
    ASSERT_TRUE(RyDataCreateMutable(2, sole));
    RyDataRef frozen;
    ASSERT_TRUE(RyDataCopyAndRelease(sole, frozen));
    EXPECT_EQ(frozen, sole);
    EXPECT_FALSE(RyDataIsMutable(frozen));

    // A uniqued value is not made mutable in place, even through its only reference.
    ASSERT_TRUE(RyValueInterAndRelease(frozen, unique));
    RyDataRef writable;
    ASSERT_TRUE(RyDataMutableCopyAndRelease(static_cast<RyDataRef>(unique), writable));
    // Writing in place would change a value that the uniquing table holds under its old contents,
    // so the call has to return a different value.
    EXPECT_FALSE(RyValueIsUnique(writable));
    ASSERT_TRUE(RyDataAppendByte(writable, 9));
    EXPECT_EQ(RyDataGetLength(writable), 3u);
    RyValueRelease(writable);
}

TEST(Data, SearchesAndComparisons)
{
    // The bytes repeat, so first and last matches differ, and an answer relative to the range
    // differs from one relative to the whole value.
    RyOwned<RyData> data = Immutable({7, 1, 7, 1, 7});
    RyOwned<RyData> seven = Immutable({7});
    RyOwned<RyData> pair = Immutable({1, 7});
    struct Case
    {
        const char *name;
        std::function<bool(uint32_t &)> search;
        bool found;
        // A first-index search that finds nothing answers 0 as well.
        uint32_t offset;
    };
    const Case cases[] = {
        {"first in a range",
         [&](uint32_t &r) {
             // The range covers {1, 7}, so the 7 is at 1 within it, although it is byte 2 of the
             // value. First-index answers count from the start of the range.
             return RyDataFirstIndexOf(data, seven, {1, 2}, r);
         },
         true, 1},
        {"first, range too short",
         [&](uint32_t &r) {
             return RyDataFirstIndexOf(data, seven, {1, 1}, r);
         },
         false, 0},
        {"first, empty range",
         [&](uint32_t &r) {
             return RyDataFirstIndexOf(data, seven, {2, 0}, r);
         },
         false, 0},
        {"first, empty needle",
         [&](uint32_t &r) {
             // An empty needle has no index, although RyDataContains below answers true for it.
             return RyDataFirstIndexOf(data, kRyEmptyData, {0, 5}, r);
         },
         false, 0},
        {"first of two bytes, range past the end",
         [&](uint32_t &r) {
             return RyDataFirstIndexOf(data, pair, {2, 0xFFFFFFFF}, r);
         },
         true, 1},
        {"last in the whole value",
         [&](uint32_t &r) {
             return RyDataLastIndexOf(data, pair, {0, 0xFFFFFFFF}, r);
         },
         true, 3},
        {"last wholly inside the range",
         [&](uint32_t &r) {
             // The later match starts at 3 and would end past the range's four bytes, so the one
             // at 1 is the answer.
             return RyDataLastIndexOf(data, pair, {0, 4}, r);
         },
         true, 1},
        {"last, range shorter than the needle",
         [&](uint32_t &r) {
             return RyDataLastIndexOf(data, pair, {4, 1}, r);
         },
         false, 99},
    };
    for (const Case &c : cases)
    {
        // A last-index search that finds nothing leaves the output alone, so its row expects this
        // 99 back.
        uint32_t offset = 99;
        EXPECT_EQ(c.search(offset), c.found) << c.name;
        EXPECT_EQ(offset, c.offset) << c.name;
    }

    EXPECT_TRUE(RyDataContains(data, pair));
    EXPECT_TRUE(RyDataContains(data, kRyEmptyData));
    EXPECT_FALSE(RyDataContains(data, Immutable({7, 7})));
    EXPECT_TRUE(RyDataBeginsWith(data, Immutable({7, 1})));
    EXPECT_FALSE(RyDataBeginsWith(data, pair));
    EXPECT_TRUE(RyDataEndsWith(data, pair));
    EXPECT_TRUE(RyDataEndsWith(data, kRyEmptyData));
    // The needle is longer than the value, so there is no tail to compare.
    EXPECT_FALSE(RyDataEndsWith(seven, data));

    // A value sorts before a longer one that it begins. Otherwise the first differing byte
    // decides, whatever the lengths: {1, 3} comes after {1, 2, 3}.
    EXPECT_LT(RyDataCompareTo(Immutable({1, 2}), Immutable({1, 2, 3})), 0);
    EXPECT_GT(RyDataCompareTo(Immutable({1, 3}), Immutable({1, 2, 3})), 0);
    EXPECT_EQ(RyDataCompareTo(Writable({4, 5}), Immutable({4, 5})), 0);
    EXPECT_TRUE(RyValueIsEqualTo(Writable({4, 5}), Immutable({4, 5})));
    // Equal values need equal hashes, whether mutable or not, or a hashed lookup would miss one of
    // them.
    EXPECT_EQ(RyValueHash(Writable({4, 5})), RyValueHash(Immutable({4, 5})));

    RyOwned<RyString> description;
    ASSERT_TRUE(RyValueCopyDescription(data, description.out()));
    // The description gives the size and none of the contents.
    EXPECT_EQ(TextOf(description), u"<data: 5 B>");
}

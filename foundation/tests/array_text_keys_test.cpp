// Keys given as text, which the table keeps as the text itself: each operation answers as the
// text's name would, a walk hands out the same names in the same order, pickled arrays are the
// same bytes, and every key and value is released once.
#include <cstddef>
#include <string>
#include <vector>

#include "array_test_support.h"
#include "foundation/collections/array_internal.h"
#include "foundation/io/pickle.h"
#include "foundation/strings/string_internal.h"
#include "foundation/values/name_internal.h"
#include "foundation/values/number_internal.h"
#include "stream_test_support.h"
#include "test_support.h"

namespace
{

// The text as the string library holds it by choice (native where it can), or as UTF-16. The
// empty text is the library's shared constant, left as it is.
RyOwned<RyString> Text(const std::u16string &text, bool utf16)
{
    RyOwned<RyString> string = MakeString(text);
    if (utf16 && !text.empty())
    {
        EXPECT_TRUE(RyStringMakeUnicode(string));
    }
    return string;
}

RyOwned<RyName> NameOf(RyStringRef text)
{
    RyOwned<RyName> name;
    EXPECT_TRUE(RyNameCreate(text, name.out()));
    return name;
}

// Keys that differ only in case, in number form, in characters native text holds or only
// UTF-16 does, texts of integers (kept by name), the empty text and texts too long to lie in
// their string's own block.
const std::u16string kKeys[] = {
    u"k1",
    u"K1",
    u"k10",
    u"alpha",
    u"ALPHA",
    u"Alpha ",
    u"\u00e9t\u00e9",
    u"\u00c9T\u00c9",
    u"\u03a9mega",
    u"\u03c9MEGA",
    u"stra\u00dfe",
    u"STRASSE",
    u"1",
    u"01",
    u"1.0",
    u"-0",
    u"-7",
    u"2147483648",
    u"",
    u"a text of forty characters or so, longer",
    u"A TEXT OF FORTY CHARACTERS OR SO, LONGER",
};

struct ValueRecord
{
    RyValueRef value;
};
const RyPickleField kValueFields[] = {
    {kRyPickleKindValue, "value", offsetof(ValueRecord, value), 0, nullptr}, {}};
const RyPickleInfo kValueInfo = {sizeof(ValueRecord), kValueFields};

Bytes Pickled(RyArrayRef array)
{
    RyOwned<RyCustomValue> stream;
    EXPECT_TRUE(RyMemoryOutputStreamCreate(stream.out()));
    ValueRecord record = {RyValueOf(array)};
    EXPECT_TRUE(RyPickleWrite(stream, &kValueInfo, &record));
    return Finish(stream);
}

struct Walked
{
    RyNameRef key;
    RyValueRef value;
};

std::vector<Walked> Walk(RyArrayRef array)
{
    std::vector<Walked> walked;
    uint64_t cursor = 0;
    RyNameRef key;
    RyValueRef value;
    while (RyArrayIterate(array, cursor, key, value))
        walked.push_back({key, value});
    return walked;
}

// Every key, held both ways, fetched from both arrays by text and by name and in both case rules.
void ExpectSameFetches(RyArrayRef by_name, RyArrayRef by_text)
{
    EXPECT_EQ(RyArrayGetCount(by_name), RyArrayGetCount(by_text));
    for (size_t k = 0; k < std::size(kKeys); k++)
        for (bool utf16 : {false, true})
            for (bool case_sensitive : {false, true})
            {
                SCOPED_TRACE(testing::Message()
                             << "key " << k << ", " << (utf16 ? "UTF-16" : "native") << ", "
                             << (case_sensitive ? "exact" : "caseless"));
                RyOwned<RyString> text = Text(kKeys[k], utf16);
                RyOwned<RyName> name = NameOf(text);
                RyValueRef expected = nullptr, text_in_texts = nullptr, name_in_texts = nullptr,
                           text_in_names = nullptr;
                bool found = RyArrayFetchValue(by_name, case_sensitive, name, expected);
                EXPECT_EQ(RyArrayFetchValueWithText(by_text, case_sensitive, text, text_in_texts),
                          found);
                EXPECT_EQ(RyArrayFetchValue(by_text, case_sensitive, name, name_in_texts), found);
                EXPECT_EQ(RyArrayFetchValueWithText(by_name, case_sensitive, text, text_in_names),
                          found);
                // A name made from native characters, as the scanner makes a literal's, hashes
                // as the text does.
                uint32_t length = 0;
                const char *chars = RyStringIsNative(text)
                                        ? RyStringGetNativeCharPtrAndLength(text, length)
                                        : nullptr;
                RyOwned<RyName> scanned;
                RyValueRef scanned_in_texts = nullptr;
                if (chars != nullptr)
                {
                    ASSERT_TRUE(RyNameCreateWithNativeChars(chars, length, scanned.out()));
                    EXPECT_EQ(RyArrayFetchValue(by_text, case_sensitive, scanned, scanned_in_texts),
                              found);
                }
                if (!found) continue;
                EXPECT_EQ(text_in_texts, expected);
                EXPECT_EQ(name_in_texts, expected);
                EXPECT_EQ(text_in_names, expected);
                if (chars != nullptr)
                {
                    EXPECT_EQ(scanned_in_texts, expected);
                }
            }
}

} // namespace

// The same stores and deletes through names into one array and through texts into another, for
// both case rules, the texts held natively or as UTF-16 turn about; deleted keys come back.
TEST(ArrayTextKeys, AnArrayKeyedByTextsAnswersAsOneKeyedByTheirNames)
{
    std::vector<RyOwned<RyNumber>> numbers;
    for (int32_t i = 0; i < 200; i++)
        numbers.push_back(MakeInteger(i));
    for (bool case_sensitive : {false, true})
    {
        SCOPED_TRACE(case_sensitive ? "stored exactly" : "stored caselessly");
        RyOwned<RyArray> by_name = MakeMutableArray(), by_text = MakeMutableArray();
        int32_t next = 0;
        auto store = [&](const std::u16string &key, bool utf16)
        {
            RyOwned<RyString> text = Text(key, utf16);
            RyNumberRef value = numbers[size_t(next++ % 200)];
            ASSERT_TRUE(RyArrayStoreValue(by_name, case_sensitive, NameOf(text), value));
            ASSERT_TRUE(RyArrayStoreValueWithText(by_text, case_sensitive, text, value));
        };
        for (int round = 0; round < 3; round++)
            for (size_t k = 0; k < std::size(kKeys); k++)
                store(kKeys[k], (k + size_t(round)) % 2 == 1);
        // Enough more keys to grow the table a few times past the first ones.
        for (int32_t i = 0; i < 150; i++)
            store(u"grown" + std::u16string(1, char16_t(u'a' + i % 26)) +
                      std::u16string(size_t(i / 26 + 1), u'x'),
                  i % 3 == 0);
        ExpectSameFetches(by_name, by_text);

        for (size_t k = 0; k < std::size(kKeys); k += 2)
        {
            RyOwned<RyName> name = NameOf(Text(kKeys[k], false));
            ASSERT_TRUE(RyArrayRemoveValue(by_name, case_sensitive, name));
            ASSERT_TRUE(RyArrayRemoveValue(by_text, case_sensitive, name));
        }
        ExpectSameFetches(by_name, by_text);
        for (size_t k = 0; k < std::size(kKeys); k += 4)
            store(kKeys[k], k % 8 == 0);
        ExpectSameFetches(by_name, by_text);

        EXPECT_TRUE(RyValueIsEqualTo(by_name, by_text));
        EXPECT_TRUE(RyValueIsEqualTo(by_text, by_name));
        EXPECT_EQ(Pickled(by_text), Pickled(by_name));
        std::vector<Walked> expected = Walk(by_name), walked = Walk(by_text);
        ASSERT_EQ(walked.size(), expected.size());
        for (size_t i = 0; i < walked.size(); i++)
        {
            EXPECT_EQ(walked[i].key, expected[i].key) << i;
            EXPECT_EQ(walked[i].value, expected[i].value) << i;
        }
        // Walked, the table holds names: it answers as before.
        ExpectSameFetches(by_name, by_text);
    }
}

// A table of text keys makes no names while it is filled, fetched, walked for its values or for
// its keys as texts, copied and freed; a walk for its keys makes each key's name once, and they go
// with the table.
TEST(ArrayTextKeys, TextKeysMakeNoNamesUntilAWalkAsksForThem)
{
    constexpr int32_t kCount = 70000;
    uint32_t groups = RyNameTableGetGroupCount();
    RyOwned<RyNumber> one = MakeInteger(1), two = MakeInteger(2);
    std::vector<RyOwned<RyString>> texts;
    for (int32_t i = 0; i < kCount; i++)
        texts.push_back(MakeNative("k" + std::to_string(i)));
    for (bool walk_keys : {false, true})
    {
        SCOPED_TRACE(walk_keys ? "keys walked" : "values walked");
        {
            RyOwned<RyArray> array = MakeMutableArray();
            for (int32_t i = 0; i < kCount; i++)
            {
                ASSERT_TRUE(RyArrayStoreValueWithText(array, false, texts[size_t(i)], one));
                if (i % 7 == 0)
                {
                    ASSERT_TRUE(RyArrayStoreValueAtIndex(array, i, two));
                }
            }
            // A text stored again under another case is the same key of a caseless table.
            ASSERT_TRUE(RyArrayStoreValueWithText(array, false, MakeNative("K12"), two));
            EXPECT_EQ(RyArrayGetCount(array), uint32_t(kCount + kCount / 7));
            RyValueRef found;
            ASSERT_TRUE(RyArrayFetchValueWithText(array, true, texts[12], found));
            EXPECT_EQ(found, two.get());
            for (int32_t i = 0; i < kCount; i += 11)
                ASSERT_TRUE(RyArrayRemoveValue(array, false, NameOf(texts[size_t(i)])));
            RyOwned<RyArray> copy;
            ASSERT_TRUE(RyArrayMutableCopy(array, copy.out()));
            ASSERT_TRUE(
                RyArrayStoreValueWithText(copy, false, MakeNative("only in the copy"), one));
            EXPECT_FALSE(
                RyArrayFetchValueWithText(array, false, MakeNative("Only in the copy"), found));
            uint64_t cursor = 0;
            RyValueRef value;
            uint32_t values = 0;
            while (RyArrayIterateValues(array, cursor, value))
                values++;
            EXPECT_EQ(values, RyArrayGetCount(array));
            // A walk of the keys that takes texts as texts: every key is a text or an index.
            cursor = 0;
            RyNameRef key;
            RyStringRef text;
            int32_t index;
            uint32_t texts_walked = 0, indices = 0;
            while (RyArrayIterateKeyTexts(array, cursor, key, text, index, value))
            {
                EXPECT_EQ(key, nullptr);
                if (text != nullptr)
                    texts_walked++;
                else
                    indices++;
            }
            EXPECT_EQ(indices, uint32_t(kCount / 7));
            EXPECT_EQ(texts_walked + indices, RyArrayGetCount(array));
            EXPECT_EQ(RyNameTableGetGroupCount(), groups);
            if (walk_keys)
            {
                EXPECT_EQ(Walk(array).size(), RyArrayGetCount(array));
                EXPECT_GT(RyNameTableGetGroupCount(), groups + kCount / 2);
            }
        }
        EXPECT_EQ(RyNameTableGetGroupCount(), groups);
    }
    for (const RyOwned<RyString> &text : texts)
        EXPECT_EQ(RyValueGetRetainCount(RyValueOf(text.get())), 1u);
}

// A table larger than the caches, filled by text, by name and by index through many growths,
// thinned by deletes that leave gaps a walk must cross and filled again: every key answers its
// own value, and a walk meets each value once.
TEST(ArrayTextKeys, ATableLargerThanTheCachesAnswersEveryKey)
{
    constexpr int32_t kCount = 600000;
    RyOwned<RyArray> array = MakeMutableArray();
    std::vector<RyOwned<RyNumber>> numbers;
    for (int32_t i = 0; i < kCount; i++)
        numbers.push_back(MakeInteger(i));
    auto text = [](int32_t i) { return MakeNative("key " + std::to_string(i)); };
    for (int32_t i = 0; i < kCount; i++)
    {
        bool stored =
            i % 3 == 0   ? RyArrayStoreValueWithText(array, false, text(i), numbers[size_t(i)])
            : i % 3 == 1 ? RyArrayStoreValue(array, false, NameOf(text(i)), numbers[size_t(i)])
                         : RyArrayStoreValueAtIndex(array, i, numbers[size_t(i)]);
        ASSERT_TRUE(stored) << i;
    }
    ASSERT_GE(size_t(RyArrayGetCapacity(array)) * sizeof(RyArraySlot), size_t(32) << 20);
    for (int32_t i = 0; i < kCount; i += 4)
        ASSERT_TRUE(i % 3 == 2 ? RyArrayRemoveValueAtIndex(array, i)
                               : RyArrayRemoveValue(array, false, NameOf(text(i))));
    for (int32_t i = 0; i < kCount; i += 8)
        ASSERT_TRUE(RyArrayStoreValueWithText(array, true, text(-i - 1), numbers[size_t(i)]));
    for (int32_t i = 0; i < kCount; i++)
    {
        RyValueRef found = nullptr;
        bool present = i % 3 == 2 ? RyArrayFetchValueAtIndex(array, i, found)
                                  : RyArrayFetchValueWithText(array, false, text(i), found);
        ASSERT_EQ(present, i % 4 != 0) << i;
        if (present)
        {
            ASSERT_EQ(found, numbers[size_t(i)].get()) << i;
        }
        if (i % 8 == 0)
        {
            ASSERT_TRUE(RyArrayFetchValueWithText(array, false, text(-i - 1), found)) << i;
            ASSERT_EQ(found, numbers[size_t(i)].get()) << i;
        }
    }
    uint64_t cursor = 0;
    RyValueRef value;
    uint64_t walked = 0, sum = 0;
    while (RyArrayIterateValues(array, cursor, value))
    {
        walked++;
        sum += uint64_t(RyNumberFetchAsInteger(RyValueAs<RyNumber>(value)));
    }
    EXPECT_EQ(walked, RyArrayGetCount(array));
    uint64_t expected = 0, count = 0;
    for (int32_t i = 0; i < kCount; i++)
    {
        int32_t held = (i % 4 != 0 ? 1 : 0) + (i % 8 == 0 ? 1 : 0);
        expected += uint64_t(held) * uint64_t(i);
        count += uint64_t(held);
    }
    EXPECT_EQ(walked, count);
    EXPECT_EQ(sum, expected);
}

// Text stores into a table larger than the caches, each followed by another kind of operation
// in turn: every operation finds the stores before it made, whichever array they went to, and
// the table comes out slot for slot as one filled with the same keys' names in the same order.
TEST(ArrayTextKeys, EachOperationFindsTheTextStoresBeforeIt)
{
    constexpr int32_t kCount = 400000;
    RyOwned<RyArray> by_text = MakeMutableArray();
    RyOwned<RyArray> by_name = MakeMutableArray();
    RyOwned<RyArray> other = MakeMutableArray();
    RyOwned<RyNumber> replacement = MakeInteger(-1);
    auto text = [](int32_t i) { return MakeNative("key " + std::to_string(i)); };
    auto store_both = [&](RyStringRef key, bool case_sensitive, RyValueRef value)
    {
        ASSERT_TRUE(RyArrayStoreValueWithText(by_text, case_sensitive, key, value));
        ASSERT_TRUE(RyArrayStoreValue(by_name, case_sensitive, NameOf(key), value));
    };
    auto fetched = [&](RyStringRef key, bool case_sensitive)
    {
        RyValueRef value = nullptr;
        return RyArrayFetchValueWithText(by_text, case_sensitive, key, value) ? value : nullptr;
    };
    uint32_t removed = 0, upper = 0;
    std::vector<RyOwned<RyNumber>> numbers;
    for (int32_t i = 0; i < kCount; i++)
        numbers.push_back(MakeInteger(i));
    for (int32_t i = 0; i < kCount; i++)
    {
        RyOwned<RyString> key = text(i);
        RyValueRef number = numbers[size_t(i)].get();
        switch (i % 10)
        {
        case 0: // nothing: the stores pile up
            store_both(key, false, number);
            break;
        case 1:
            store_both(key, false, number);
            ASSERT_EQ(fetched(key, false), number) << i;
            break;
        case 2:
            store_both(key, false, number);
            ASSERT_EQ(RyArrayGetCount(by_text), uint32_t(i + 1) - removed + upper) << i;
            break;
        case 3:
        {
            store_both(key, false, number);
            RyValueRef value = nullptr;
            ASSERT_TRUE(RyArrayFetchValue(by_text, false, NameOf(text(i - 1)), value)) << i;
            ASSERT_EQ(value, numbers[size_t(i - 1)].get()) << i;
            break;
        }
        case 4:
        {
            // An array under the key, replaced while its store may still wait, goes then.
            RyOwned<RyArray> nested = MakeMutableArray();
            ASSERT_TRUE(RyArrayStoreValueWithText(nested, false, key, number));
            store_both(key, false, nested);
            store_both(key, false, replacement);
            store_both(key, false, number);
            ASSERT_EQ(fetched(key, false), number) << i;
            ASSERT_EQ(RyValueGetRetainCount(nested), 1u) << i;
            break;
        }
        case 5:
            store_both(key, false, number);
            ASSERT_TRUE(RyArrayStoreValueWithText(other, false, key, number));
            ASSERT_EQ(fetched(key, false), number) << i;
            break;
        case 6:
            store_both(key, false, number);
            ASSERT_TRUE(RyArrayRemoveValue(by_text, false, NameOf(text(i - 2))));
            ASSERT_TRUE(RyArrayRemoveValue(by_name, false, NameOf(text(i - 2))));
            removed++;
            ASSERT_EQ(fetched(text(i - 2), false), nullptr) << i;
            break;
        case 7:
        {
            store_both(key, false, number);
            if (i % 50000 != 7) break;
            RyOwned<RyArray> copy;
            ASSERT_TRUE(RyArrayCopy(by_text, copy.out()));
            ASSERT_EQ(RyArrayGetCount(copy), RyArrayGetCount(by_name)) << i;
            break;
        }
        case 8:
        {
            store_both(key, false, number);
            uint64_t cursor = 0;
            RyValueRef value;
            uint32_t walked = 0;
            while (walked < 3 && RyArrayIterateValues(by_text, cursor, value))
                walked++;
            ASSERT_EQ(walked, 3u) << i;
            break;
        }
        case 9:
        {
            // Caselessly the same key as the one stored, exactly another.
            store_both(key, false, number);
            RyOwned<RyString> loud = MakeNative("KEY " + std::to_string(i));
            store_both(loud, true, numbers[size_t(i - 1)]);
            upper++;
            ASSERT_EQ(fetched(loud, true), numbers[size_t(i - 1)].get()) << i;
            ASSERT_EQ(fetched(key, true), number) << i;
            break;
        }
        }
    }
    ASSERT_GE(size_t(RyArrayGetCapacity(by_text)) * sizeof(RyArraySlot), size_t(16) << 20);
    ASSERT_EQ(RyArrayGetCount(other), uint32_t(kCount / 10));
    EXPECT_TRUE(RyValueIsEqualTo(by_text, by_name));
    EXPECT_EQ(Pickled(by_text), Pickled(by_name));
    std::vector<Walked> texts = Walk(by_text), names = Walk(by_name);
    ASSERT_EQ(texts.size(), names.size());
    for (size_t n = 0; n < texts.size(); n++)
    {
        ASSERT_TRUE(RyStringIsEqualTo(RyNameGetString(texts[n].key), RyNameGetString(names[n].key),
                                      kRyStringOptionExact))
            << n;
        ASSERT_EQ(texts[n].value, names[n].value) << n;
    }
    // Stores still waiting when the array goes are made, and their values released with it.
    for (int32_t i = 0; i < 3; i++)
        ASSERT_TRUE(RyArrayStoreValueWithText(by_text, false, text(-i - 1), replacement));
    uint32_t held = RyValueGetRetainCount(replacement);
    by_text.reset();
    EXPECT_LT(RyValueGetRetainCount(replacement), held);
}

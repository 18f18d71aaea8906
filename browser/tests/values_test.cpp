// Lists and dictionaries through the exported functions: sizes, types without conversion,
// caseless keys in insertion order, shared containers kept alive by their holders, and counts
// that two threads may drop at once.
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "browser/browser.h"
#include "foundation/values/memory.h"

namespace
{

// Exercises lists and dictionaries purely through handles, boolean results and out parameters. A
// test creates a container, fills it, reads it back and gives up its own reference at the end.
// Text read from a container is an allocation the caller must free, so Take copies it into a
// std::string and deallocates the original. A null pointer becomes "<null>", so a comparison fails
// with readable text instead of crashing. A list got out of another list is only borrowed: the
// tests never release it.
std::string Take(char *text)
{
    std::string copy = text != nullptr ? text : "<null>";
    RyMemoryDeallocate(text);
    return copy;
}

TEST(BrowserList, StartsWithNoneElementsThatReadAsNothingElse)
{
    RyBrowserListRef list = nullptr;
    ASSERT_TRUE(RyBrowserListCreate(list, 3));
    uint32_t size = 0;
    ASSERT_TRUE(RyBrowserListGetSize(list, size));
    EXPECT_EQ(size, 3u);
    for (uint32_t i = 0; i < 3; i++)
    {
        // Starts as another type, so the check proves that the call wrote None and did not just
        // leave the variable alone.
        RyBrowserValueType type = kRyBrowserValueTypeList;
        ASSERT_TRUE(RyBrowserListGetType(list, i, type));
        EXPECT_EQ(type, kRyBrowserValueTypeNone);
    }
    bool flag = true;
    EXPECT_FALSE(RyBrowserListGetBoolean(list, 0, flag));
    RyBrowserValueType type;
    // Index 3 is one past the last element of a list of three.
    EXPECT_FALSE(RyBrowserListGetType(list, 3, type));
    RyBrowserListRelease(list);
}

TEST(BrowserList, SettingPastTheEndFailsAndAppendingGrows)
{
    RyBrowserListRef list = nullptr;
    ASSERT_TRUE(RyBrowserListCreate(list, 3));
    // Valid indexes are 0 to 2, and setting never grows the list. The size of 4 below is the three
    // first elements plus the appended one, so the refused call left nothing behind.
    EXPECT_FALSE(RyBrowserListSetInteger(list, 3, 7));
    ASSERT_TRUE(RyBrowserListAppendInteger(list, 7));
    uint32_t size = 0;
    ASSERT_TRUE(RyBrowserListGetSize(list, size));
    EXPECT_EQ(size, 4u);
    int32_t value = 0;
    ASSERT_TRUE(RyBrowserListGetInteger(list, 3, value));
    EXPECT_EQ(value, 7);
    RyBrowserListRelease(list);
}

// Each kind of element is read back only through its own getter.
TEST(BrowserList, ReadsNeverConvert)
{
    RyBrowserListRef list = nullptr;
    ASSERT_TRUE(RyBrowserListCreate(list, 0));
    ASSERT_TRUE(RyBrowserListAppendBoolean(list, true));
    ASSERT_TRUE(RyBrowserListAppendInteger(list, 1));
    ASSERT_TRUE(RyBrowserListAppendDouble(list, 1.5));
    ASSERT_TRUE(RyBrowserListAppendUTF8String(list, "1"));
    const RyBrowserValueType kTypes[] = {kRyBrowserValueTypeBoolean, kRyBrowserValueTypeInteger,
                                         kRyBrowserValueTypeDouble, kRyBrowserValueTypeUTF8String};
    // Runs the four getters against each of the four elements: sixteen reads, of which four may
    // succeed. The values true, 1 and "1" are close enough that a converting getter would accept a
    // neighbour's.
    for (uint32_t i = 0; i < 4; i++)
    {
        SCOPED_TRACE(i);
        bool b;
        int32_t n;
        double d;
        char *s = nullptr;
        EXPECT_EQ(RyBrowserListGetBoolean(list, i, b), kTypes[i] == kRyBrowserValueTypeBoolean);
        EXPECT_EQ(RyBrowserListGetInteger(list, i, n), kTypes[i] == kRyBrowserValueTypeInteger);
        EXPECT_EQ(RyBrowserListGetDouble(list, i, d), kTypes[i] == kRyBrowserValueTypeDouble);
        // The result is kept because a successful read hands over text that has to be freed.
        bool is_string = RyBrowserListGetUTF8String(list, i, s);
        EXPECT_EQ(is_string, kTypes[i] == kRyBrowserValueTypeUTF8String);
        if (is_string)
        {
            EXPECT_EQ(Take(s), "1");
        }
    }
    RyBrowserListRelease(list);
}

TEST(BrowserList, ANestedListLivesAsLongAsItsHolder)
{
    RyBrowserListRef outer = nullptr, inner = nullptr;
    ASSERT_TRUE(RyBrowserListCreate(outer, 1));
    ASSERT_TRUE(RyBrowserListCreate(inner, 0));
    ASSERT_TRUE(RyBrowserListAppendUTF8String(inner, "kept"));
    ASSERT_TRUE(RyBrowserListSetList(outer, 0, inner));
    // The outer list holds its own reference from here on, so the inner list must survive the test
    // giving up the one it was created with.
    RyBrowserListRelease(inner);
    // Setting the element to the list it holds keeps the list.
    RyBrowserListRef held = nullptr;
    ASSERT_TRUE(RyBrowserListGetList(outer, 0, held));
    // The outer list's reference is the only one left, so a setter that released the old value
    // before retaining the new one would free the list it is about to store.
    ASSERT_TRUE(RyBrowserListSetList(outer, 0, held));
    ASSERT_TRUE(RyBrowserListGetList(outer, 0, held));
    char *text = nullptr;
    ASSERT_TRUE(RyBrowserListGetUTF8String(held, 0, text));
    EXPECT_EQ(Take(text), "kept");
    RyBrowserListRelease(outer);
}

TEST(BrowserDictionary, KeysFoldCaseAndKeepTheirFirstSpelling)
{
    RyBrowserDictionaryRef dictionary = nullptr;
    ASSERT_TRUE(RyBrowserDictionaryCreate(dictionary, 0));
    ASSERT_TRUE(RyBrowserDictionarySetInteger(dictionary, "Key", 1));
    // The same key in another case and with another type replaces the whole entry: the count stays
    // 1, and the integer read further down fails.
    ASSERT_TRUE(RyBrowserDictionarySetUTF8String(dictionary, "KEY", "x"));
    uint32_t count = 0;
    ASSERT_TRUE(RyBrowserDictionaryGetKeyCount(dictionary, count));
    EXPECT_EQ(count, 1u);
    char *key = nullptr;
    ASSERT_TRUE(RyBrowserDictionaryGetKey(dictionary, 0, key));
    EXPECT_EQ(Take(key), "Key");
    RyBrowserValueType type = kRyBrowserValueTypeNone;
    ASSERT_TRUE(RyBrowserDictionaryGetType(dictionary, "kEy", type));
    EXPECT_EQ(type, kRyBrowserValueTypeUTF8String);
    int32_t number = 0;
    EXPECT_FALSE(RyBrowserDictionaryGetInteger(dictionary, "Key", number));
    EXPECT_FALSE(RyBrowserDictionaryGetType(dictionary, "Kez", type));
    // Only ASCII letters fold: "É" and "é" stay two keys.
    ASSERT_TRUE(RyBrowserDictionarySetBoolean(dictionary, "\xc3\x89", true));
    ASSERT_TRUE(RyBrowserDictionarySetBoolean(dictionary, "\xc3\xa9", false));
    ASSERT_TRUE(RyBrowserDictionaryGetKeyCount(dictionary, count));
    // The three are "Key" and the two accented ones.
    EXPECT_EQ(count, 3u);
    RyBrowserDictionaryRelease(dictionary);
}

TEST(BrowserDictionary, KeysComeInInsertionOrder)
{
    RyBrowserDictionaryRef dictionary = nullptr;
    // The 1 is not a number of entries, as it would be for a list: after three keys are set the
    // count is 3, not 4.
    ASSERT_TRUE(RyBrowserDictionaryCreate(dictionary, 1));
    for (const char *key : {"zeta", "alpha", "mid"})
        ASSERT_TRUE(RyBrowserDictionarySetDouble(dictionary, key, 0.5));
    char **keys = nullptr;
    uint32_t count = 0;
    ASSERT_TRUE(RyBrowserDictionaryGetKeys(dictionary, keys, count));
    ASSERT_EQ(count, 3u);
    // Sorted order would give alpha, mid, zeta, so this order can only come from insertion.
    EXPECT_STREQ(keys[0], "zeta");
    EXPECT_STREQ(keys[1], "alpha");
    EXPECT_STREQ(keys[2], "mid");
    RyBrowserDictionaryRelease(dictionary);
}

TEST(BrowserValues, NullHandlesFailOrDoNothing)
{
    uint32_t size = 0;
    EXPECT_FALSE(RyBrowserListGetSize(nullptr, size));
    EXPECT_FALSE(RyBrowserListAppendInteger(nullptr, 1));
    // Retain returns a handle, so for null the answer to check is null and not false.
    EXPECT_EQ(RyBrowserListRetain(nullptr), nullptr);
    RyBrowserListRelease(nullptr);
    EXPECT_FALSE(RyBrowserDictionarySetInteger(nullptr, "a", 1));
    EXPECT_EQ(RyBrowserDictionaryRetain(nullptr), nullptr);
    RyBrowserDictionaryRelease(nullptr);
    RyBrowserListRef list = nullptr;
    ASSERT_TRUE(RyBrowserListCreate(list, 1));
    // The list and the index are valid here; it is the null container that makes the call fail.
    EXPECT_FALSE(RyBrowserListSetList(list, 0, nullptr));
    EXPECT_FALSE(RyBrowserListAppendDictionary(list, nullptr));
    RyBrowserListRelease(list);
}

// A list handed from the thread that built it while that thread still holds it: the last of
// the two releases frees it, whichever thread makes it (ThreadSanitizer checks the count).
TEST(BrowserValues, TwoThreadsReleaseOneList)
{
    // The outcome depends on how the threads interleave, so many rounds give a wrong count more
    // chances to show.
    for (int round = 0; round < 200; round++)
    {
        RyBrowserListRef list = nullptr;
        ASSERT_TRUE(RyBrowserListCreate(list, 0));
        ASSERT_TRUE(RyBrowserListAppendUTF8String(list, "shared"));
        // The second reference has to be taken before the thread starts. Taken later, the other
        // thread's release could already have freed the list.
        RyBrowserListRetain(list);
        std::thread other([list] { RyBrowserListRelease(list); });
        RyBrowserListRelease(list);
        // A std::thread destroyed while still joinable ends the program, so the join comes before
        // the round closes.
        other.join();
    }
}

} // namespace

// The reader of a page's handler arguments: what each JSON value becomes, and the texts it must
// refuse whole.
#include <gtest/gtest.h>

#include <string>

#include "browser/json_arguments.h"
#include "foundation/values/memory.h"

namespace
{

// Feeds JSON text to the argument reader and checks the list that comes out, or that none does.
// Read folds the reader's boolean result and its out parameter into one pointer, null for a
// refused text, so one comparison tells success from refusal. A test that gets a list holds a
// reference to it and ends with Release.
RyBrowserList *Read(const std::string &text)
{
    RyBrowserList *list = nullptr;
    return RyBrowserListFromJSON(text.data(), text.size(), list) ? list : nullptr;
}

TEST(BrowserJSONArguments, ValuesTakeTheirOwnTypes)
{
    // The numbers sit at the edges of int32_t: -2147483648 still fits, 2147483648 is one past the
    // top and becomes a double, and 1e2 is a double although its value is whole.
    RyBrowserList *list = Read(R"([1, "a", true, 1.5, -2147483648, 2147483648, 1e2,
                                    "\u00e9\ud83d\ude00\ud800x", [], {"K": 1, "k": 2}])");
    ASSERT_NE(list, nullptr);
    const RyBrowserValueType kTypes[] = {
        kRyBrowserValueTypeInteger,    kRyBrowserValueTypeUTF8String, kRyBrowserValueTypeBoolean,
        kRyBrowserValueTypeDouble,     kRyBrowserValueTypeInteger,    kRyBrowserValueTypeDouble,
        kRyBrowserValueTypeDouble,     kRyBrowserValueTypeUTF8String, kRyBrowserValueTypeList,
        kRyBrowserValueTypeDictionary,
    };
    uint32_t size = 0;
    ASSERT_TRUE(RyBrowserListGetSize(list, size));
    ASSERT_EQ(size, std::size(kTypes));
    for (uint32_t i = 0; i < size; i++)
    {
        RyBrowserValueType type;
        ASSERT_TRUE(RyBrowserListGetType(list, i, type));
        EXPECT_EQ(type, kTypes[i]) << i;
    }
    char *text = nullptr;
    ASSERT_TRUE(RyBrowserListGetUTF8String(list, 7, text));
    EXPECT_STREQ(text, "\xc3\xa9\xf0\x9f\x98\x80\xef\xbf\xbdx");
    RyMemoryDeallocate(text);
    RyBrowserDictionary *dictionary = nullptr;
    ASSERT_TRUE(RyBrowserListGetDictionary(list, 9, dictionary));
    uint32_t keys = 0;
    ASSERT_TRUE(RyBrowserDictionaryGetKeyCount(dictionary, keys));
    // K and k fold into one key, and the later value wins.
    EXPECT_EQ(keys, 1u);
    int32_t value = 0;
    ASSERT_TRUE(RyBrowserDictionaryGetInteger(dictionary, "K", value));
    EXPECT_EQ(value, 2);
    list->Release();
}

TEST(BrowserJSONArguments, RefusesWholeTexts)
{
    const std::string deep(kRyBrowserJSONDepthLimit + 1, '[');
    // "[null]" and "{}" are valid JSON and still refused: null is no argument value, and the top
    // level must be an array. 1e999 is well formed but overflows a double.
    for (const std::string &text :
         {std::string("[null]"), std::string("[1,]"), std::string("{}"), std::string("[1] x"),
          std::string("[\"a\x01\"]"), std::string("[01]"), std::string("[\"\\q\"]"),
          std::string("[tru]"), std::string("[1e999]"), std::string("[\"open"), std::string(""),
          deep + "]"})
    {
        SCOPED_TRACE(text.substr(0, 20));
        EXPECT_EQ(Read(text), nullptr);
    }
}

TEST(BrowserJSONArguments, NestingUpToTheLimitReads)
{
    std::string text(kRyBrowserJSONDepthLimit, '[');
    text += std::string(kRyBrowserJSONDepthLimit, ']');
    RyBrowserList *list = Read(text);
    ASSERT_NE(list, nullptr);
    list->Release();
}

} // namespace

// The properties array and the custom property rows: the per-type key lists, reading an
// object's array, applying one in priority order, and the custom property sets as scripts
// name, list, key and fill them.
#include <cstring>

#include "foundation/collections/array.h"
#include "objects/properties/properties_array.h"
#include "script/keyword_tables.h"
#include "stack/tests/property_test_support.h"

namespace
{

enum : uint32_t
{
    kProperties = 365,
    kCustomPropertySet = 363,
    kCustomPropertySets = 364,
    kCustomKeys = 651,
    kCustomProperties = 652,
};

uint32_t PropertyWord(const char *key)
{
    const RyKeywordRow *row =
        RyKeywordTableLookup(kRyKeywordTableFactors, key, uint32_t(strlen(key)));
    return row != nullptr && row->type == kRyKeywordTypeProperty ? row->id : 0;
}

class PropertiesArrayTest : public PropertyFixture
{
  protected:
    RyOwned<RyArray> ReadArray(RyObject &object)
    {
        RyOwned<RyArray> array;
        context.SetStatus(kRyExecStatusNormal);
        EXPECT_TRUE(object.GetPropertiesArray(context, 0, false, array.out()));
        return array;
    }
    std::string Element(RyArrayRef array, const char *key)
    {
        RyValueRef value = nullptr;
        if (!RyArrayFetchValue(array, false, MakeName(key), value)) return "(missing)";
        RyExecValue exec = RyExecValueEmpty(), text = RyExecValueEmpty();
        exec.value = RyValueRetain(value);
        exec.type = kRyExecValueTypeValueRef;
        context.ConvertExecValue(exec.type, exec, kRyExecValueTypeStringRef, text);
        std::string utf8 = Text(RyValueAs<RyString>(text.value));
        RyExecValueRelease(text);
        return utf8;
    }
    void Apply(RyObject &object, std::initializer_list<std::pair<const char *, const char *>> rows)
    {
        RyOwned<RyArray> array;
        ASSERT_TRUE(RyArrayCreateMutable(array.out()));
        for (const auto &[key, text] : rows)
            ASSERT_TRUE(
                RyArrayStoreValue(array, false, MakeName(key), RyValueOf(MakeString(text).get())));
        object.SetPropertiesArray(context, 0, array);
    }
    RyValueRef ArrayOf(std::initializer_list<std::pair<const char *, const char *>> rows)
    {
        RyArrayRef array = nullptr;
        EXPECT_TRUE(RyArrayCreateMutable(array));
        for (const auto &[key, text] : rows)
            EXPECT_TRUE(
                RyArrayStoreValue(array, false, MakeName(key), RyValueOf(MakeString(text).get())));
        return RyValueOf(array);
    }
};

TEST(PropertiesArrayLists, EveryTypesKeysAreTheirPropertyWords)
{
    struct Row
    {
        uint32_t type;
        size_t count;
    };
    const Row rows[] = {{41, 66}, {43, 4},  {44, 7},  {46, 34}, {48, 65}, {50, 83}, {52, 54},
                        {53, 56}, {54, 56}, {55, 75}, {56, 51}, {58, 4},  {60, 76}, {59, 0}};
    for (const Row &row : rows)
    {
        const RyPropertiesArrayList *list = RyPropertiesArrayListFind(row.type);
        ASSERT_NE(list, nullptr) << row.type;
        EXPECT_EQ(list->count, row.count) << row.type;
        for (size_t i = 0; i < list->count; i++)
            EXPECT_NE(PropertyWord(list->keys[i]), 0u) << row.type << " " << list->keys[i];
    }
    EXPECT_EQ(RyPropertiesArrayListFind(0), nullptr) << "the dispatch root has no list";
    EXPECT_EQ(RyPropertiesArrayListFind(57), nullptr) << "nor has the magnifier";

    size_t count = 0;
    const RyPropertiesArrayPriority *priority = RyPropertiesArrayPriorityList(count);
    ASSERT_EQ(count, 29u);
    EXPECT_STREQ(priority[0].key, "lockLocation");
    EXPECT_STREQ(priority[28].key, "patterns");
    // Every row's key is its property's word, except two older pattern synonyms that the
    // priority list keeps under the pattern ids they stood for.
    for (size_t i = 0; i < count; i++)
    {
        uint32_t word = PropertyWord(priority[i].key);
        if (strcmp(priority[i].key, "fillPat") == 0 || strcmp(priority[i].key, "thirdPattern") == 0)
            continue;
        EXPECT_EQ(word, priority[i].property) << priority[i].key;
    }
}

TEST_F(PropertiesArrayTest, ReadingAButtonsArray)
{
    TestControl *button = Add();
    button->SetRect({10, 20, 30, 40});
    ASSERT_TRUE(Write(*button, 239, "red"));
    RyOwned<RyArray> array = ReadArray(*button);
    EXPECT_EQ(Element(array, "name"), "") << "an unnamed button's name is empty";
    EXPECT_EQ(Element(array, "foreColor"), "red");
    EXPECT_EQ(Element(array, "rect"), "10,20,40,60");
    EXPECT_EQ(Element(array, "id"), std::to_string(button->GetId()));
    EXPECT_EQ(Element(array, "accelKey"), "(missing)") << "a row that cannot be read is left out";
    EXPECT_TRUE(Errors().empty()) << "reading records no errors";
    button->SetName(MakeName("OK"));
    EXPECT_EQ(Element(ReadArray(*button), "name"), "OK");
}

TEST_F(PropertiesArrayTest, ApplyingAnArray)
{
    TestControl *button = Add();
    uint32_t id = button->GetId();
    Apply(*button, {{"width", "50"},
                    {"rect", "0,0,100,100"},
                    {"id", "9999"},
                    {"foreColor", "nonsense"},
                    {"backColor", "blue"},
                    {"locked", "true"},
                    {"bogus", "1"}});
    EXPECT_EQ(Read(*button, 264), "25,0,75,100") << "rect first, then the width around its centre";
    EXPECT_EQ(button->GetId(), id) << "the id is never set";
    EXPECT_EQ(Read(*button, 240), "blue");
    EXPECT_EQ(Read(*button, 239), "") << "a bad value is skipped";
    EXPECT_EQ(Read(*button, 260), "false")
        << "a property of the priority list is applied only under the list's keys";
    EXPECT_TRUE(Errors().empty());
    EXPECT_TRUE(context.Succeeded());
}

TEST_F(PropertiesArrayTest, CustomPropertySets)
{
    TestControl *button = Add();
    ASSERT_TRUE(Write(*button, kCustomPropertySet, "Colors"));
    EXPECT_EQ(Read(*button, kCustomPropertySet), "Colors");
    RyValueRef colors = ArrayOf({{"sky", "blue"}});
    button->SetCustomProperties(context, kRyEmptyName, colors);
    RyValueRelease(colors);
    ASSERT_TRUE(Write(*button, kCustomPropertySet, "Sizes"));
    EXPECT_EQ(Read(*button, kCustomKeys), "") << "a new name makes an empty set";
    ASSERT_TRUE(Write(*button, kCustomPropertySet, "Colors"));
    EXPECT_EQ(Read(*button, kCustomKeys), "sky") << "an existing set becomes current unchanged";
    EXPECT_EQ(Read(*button, kCustomKeys, false, "Sizes"), "");
    EXPECT_EQ(Read(*button, kCustomPropertySets), "Colors\nSizes");

    ASSERT_TRUE(Write(*button, kCustomKeys, "sky\nsea"));
    RyValueRef value = nullptr;
    button->GetCustomProperties(context, kRyEmptyName, value);
    RyValueRef sky = nullptr;
    ASSERT_TRUE(RyArrayFetchValue(RyValueAs<RyArray>(value), false, MakeName("sky"), sky));
    EXPECT_EQ(Text(RyValueAs<RyString>(sky)), "blue") << "a key that stays keeps its value";
    RyValueRelease(value);

    ASSERT_TRUE(Write(*button, kCustomProperties, "just text"));
    EXPECT_EQ(Read(*button, kCustomKeys), "") << "a string clears the set";

    ASSERT_TRUE(Write(*button, kCustomPropertySets, "Sizes\nShapes"));
    EXPECT_EQ(Read(*button, kCustomPropertySets), "Sizes\nShapes");
    ASSERT_TRUE(Write(*button, kCustomPropertySets, ""));
    EXPECT_EQ(Read(*button, kCustomPropertySets), "");
    EXPECT_EQ(Read(*button, kCustomPropertySet), "") << "only the unnamed set is left";
}

} // namespace

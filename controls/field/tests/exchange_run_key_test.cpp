// The key the exchange writers know a run's style by: runs given the same attribute by the same
// setter have equal keys, whichever attribute it is; runs that differ in one attribute's value,
// in which attribute they have, or in having one at all have keys that differ; a run is matched
// against a key as its own key compares; and wherever two keys are equal the runs read as
// equal attributes, also after an attribute was set and cleared again.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "controls/field/block.h"
#include "controls/field/exchange/run_texts.h"
#include "controls/field/text_attributes.h"
#include "foundation/values/owned.h"
#include "objects/appearance/text_style.h"
#include "stack/tests/property_test_support.h"

namespace
{

struct Values
{
    RyColor red = {0xFFFF, 0, 0};
    RyColor blue = {0, 0, 0xFFFF};
    RyOwned<RyString> texts[2] = {MakeString("https://example.org/?a=1&b=2"), MakeString("n")};
    RyOwned<RyName> fonts[2] = {MakeName("Serif"), MakeName("Mono")};
};

// Sets one attribute to the first or the second of two values.
using Setter = std::function<bool(RyBlock &, const Values &, int)>;

struct Row
{
    const char *name;
    Setter set;
};

const Row kRows[] = {
    {"foreground",
     [](RyBlock &r, const Values &v, int i) { return r.SetForeground(i == 0 ? &v.red : &v.blue); }},
    {"background",
     [](RyBlock &r, const Values &v, int i) { return r.SetBackground(i == 0 ? &v.red : &v.blue); }},
    {"link text", [](RyBlock &r, const Values &v, int i) { return r.SetLinkText(v.texts[i]); }},
    {"image source",
     [](RyBlock &r, const Values &v, int i) { return r.SetImageSource(v.texts[i]); }},
    {"metadata", [](RyBlock &r, const Values &v, int i) { return r.SetMetadata(v.texts[i]); }},
    {"font name", [](RyBlock &r, const Values &v, int i) { return r.SetFont(v.fonts[i], 0, 0); }},
    {"font size",
     [](RyBlock &r, const Values &, int i) { return r.SetFont(nullptr, i == 0 ? 12 : 18, 0); }},
    {"font style", [](RyBlock &r, const Values &, int i)
     { return r.SetFont(nullptr, 0, i == 0 ? 0x57 : 0x55 | kRyTextStyleItalic); }},
    {"shift", [](RyBlock &r, const Values &, int i) { return r.SetShift(i == 0 ? 2 : -3); }},
};

bool SameView(const RyBlock &a, const RyBlock &b)
{
    RyTextAttributesView x, y;
    a.ViewStyleAttributes(x);
    b.ViewStyleAttributes(y);
    return x.mask == y.mask && x.foreground == y.foreground && x.background == y.background &&
           x.link_text == y.link_text && x.image_source == y.image_source &&
           x.metadata == y.metadata && x.font_name == y.font_name && x.text_style == y.text_style &&
           x.text_size == y.text_size && x.text_shift == y.text_shift;
}

// Whether the keys of the two runs are equal, after checking that matching agrees with the
// keys and that equal keys read as equal attributes.
bool SameKey(const RyBlock *a, const RyBlock *b, const char *what)
{
    RyExchangeRunKey key(a);
    bool same = key == RyExchangeRunKey(b);
    EXPECT_EQ(key.Matches(b), same) << what;
    EXPECT_EQ(RyExchangeRunKey(b).Matches(a), same) << what;
    if (same && a != nullptr && b != nullptr)
    {
        EXPECT_TRUE(SameView(*a, *b)) << what;
    }
    return same;
}

TEST(ExchangeRunKey, EachAttributeTellsRunsApartAndAlike)
{
    Values values;
    RyBlock plain;
    EXPECT_TRUE(SameKey(&plain, nullptr, "a plain run and text without runs"));
    std::vector<std::unique_ptr<RyBlock>> firsts;
    for (const Row &row : kRows)
    {
        RyBlock alike[2][2];
        for (int value = 0; value < 2; value++)
            for (RyBlock &run : alike[value])
                ASSERT_TRUE(row.set(run, values, value)) << row.name;
        EXPECT_TRUE(SameKey(&alike[0][0], &alike[0][1], row.name));
        EXPECT_TRUE(SameKey(&alike[1][0], &alike[1][1], row.name));
        EXPECT_FALSE(SameKey(&alike[0][0], &alike[1][0], row.name));
        EXPECT_FALSE(SameKey(&alike[0][0], &plain, row.name));
        auto first = std::make_unique<RyBlock>();
        ASSERT_TRUE(row.set(*first, values, 0));
        for (const auto &other : firsts)
            EXPECT_FALSE(SameKey(first.get(), other.get(), row.name));
        firsts.push_back(std::move(first));
    }
}

TEST(ExchangeRunKey, EqualKeysReadAlikeAfterAnAttributeIsCleared)
{
    Values values;
    RyBlock plain, linked;
    ASSERT_TRUE(linked.SetLinkText(values.texts[0]));
    // Each attribute set and cleared again, alone and beside a link.
    for (const Row &row : kRows)
        for (bool with_link : {false, true})
        {
            RyBlock run;
            ASSERT_TRUE(!with_link || run.SetLinkText(values.texts[0]));
            ASSERT_TRUE(row.set(run, values, 0));
            run.FreeAttributes();
            ASSERT_TRUE(!with_link || run.SetLinkText(values.texts[0]));
            SameKey(&run, with_link ? &linked : &plain, row.name);
        }
    RyBlock shifted;
    ASSERT_TRUE(shifted.SetShift(2));
    ASSERT_TRUE(shifted.SetShift(0));
    SameKey(&shifted, &plain, "a shift set and cleared");
    RyBlock colored;
    ASSERT_TRUE(colored.SetLinkText(values.texts[0]));
    ASSERT_TRUE(colored.SetForeground(&values.red));
    ASSERT_TRUE(colored.SetForeground(nullptr));
    SameKey(&colored, &linked, "a colour set and cleared beside a link");
}

} // namespace

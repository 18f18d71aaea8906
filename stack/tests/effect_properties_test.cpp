// The effect properties of a control: one parameter by key, the whole effect as an array of
// the parameters it takes, the defaults an effect starts from, the clamps, the two key errors,
// and the redraw from the old effective rectangle to the new one.
#include <string>

#include "foundation/collections/array.h"
#include "foundation/values/owned.h"
#include "stack/drawing/bitmap_effects.h"
#include "stack/tests/property_test_support.h"

namespace
{

// Exercises the effect properties of one control through the generic property calls, writing and
// reading either a single key or the whole effect as an array. These numbers are the property ids
// handed to Read, Write, Keys and WriteArray. The control starts each test without effects, and
// table rows run in order on it, so what one row writes can be what a later row reads. Besides the
// values read back, the tests watch GetBitmapEffects, which must be null whenever no effect is
// left.
enum : uint32_t
{
    kDropShadow = 656,
    kInnerShadow = 657,
    kOuterGlow = 658,
    kInnerGlow = 659,
    kColorOverlay = 660,
};

class EffectPropertiesTest : public PropertyFixture
{
  protected:
    TestControl *control = nullptr;

    void SetUp() override
    {
        PropertyFixture::SetUp();
        control = Add();
        control->SetRect({0, 0, 100, 100});
    }
    // The keys of the whole effect, in the array's order of keys sorted as read.
    std::string Keys(uint32_t property)
    {
        // The context is shared by the fixture's calls, so its status is reset first to keep an
        // earlier refusal out of this read.
        context.SetStatus(kRyExecStatusNormal);
        RyExecValue value = RyExecValueEmpty();
        // A refused read gives "(failed)", which stays distinct from "", the result when the
        // effect is absent and its value is no array.
        if (!control->GetProperty(context, 0, property, nullptr, false, value)) return "(failed)";
        std::string keys;
        if (RyValueGetTypeCode(value.value) == kRyValueTypeCodeArray)
        {
            // The result follows the order of this list, not the array's own, and a key that is
            // not listed here goes unnoticed. A new parameter has to be added here to be seen by
            // the tests.
            for (const char *key : {"color", "opacity", "blendmode", "filter", "size", "spread",
                                    "range", "knockout", "distance", "angle", "source"})
            {
                RyOwned<RyName> name = MakeName(key);
                RyValueRef element = nullptr;
                if (RyArrayFetchValue(RyValueAs<RyArray>(value.value), false, name.get(), element))
                    keys += std::string(keys.empty() ? "" : ",") + key;
            }
        }
        // Released only after the loop, because the fetches read from the array this value holds.
        RyExecValueRelease(value);
        return keys;
    }
    // Sets the whole effect to an array of the pairs.
    bool WriteArray(uint32_t property,
                    std::initializer_list<std::pair<const char *, const char *>> pairs)
    {
        RyOwned<RyArray> array;
        EXPECT_TRUE(RyArrayCreateMutable(array.out()));
        for (const auto &[key, text] : pairs)
        {
            RyOwned<RyName> name = MakeName(key);
            RyOwned<RyString> string = MakeString(text);
            EXPECT_TRUE(RyArrayStoreValue(array.get(), false, name.get(), RyValueOf(string.get())));
        }
        context.SetStatus(kRyExecStatusNormal);
        RyExecValue value = RyExecValueEmpty();
        // The value borrows the array from its RyOwned holder, so unlike the value in Keys it is
        // not released here.
        value.value = RyValueOf(array.get());
        value.type = kRyExecValueTypeArrayRef;
        return control->SetProperty(context, 0, property, nullptr, false, value);
    }
};

TEST_F(EffectPropertiesTest, AnEffectStartsFromItsDefaultsAndKeepsItsFieldsInRange)
{
    // Reading a key of an absent effect gives an empty value, not an error, and must not create
    // the effect as a side effect.
    EXPECT_EQ(Read(*control, kDropShadow, false, "size"), "");
    EXPECT_EQ(control->GetBitmapEffects(), nullptr);
    struct Row
    {
        const char *name;
        uint32_t property;
        const char *key;
        const char *written;
        const char *reads;
    };
    // The order matters: the first row creates the drop shadow and the next five read defaults it
    // was never given. Later rows build on earlier writes too: the colour row must leave the
    // opacity at the 255 that 999 was cut to, and the inner glow must keep its source when its
    // range is written.
    const Row rows[] = {
        {"the first key made the effect", kDropShadow, "opacity", "191", "191"},
        {"its default angle", kDropShadow, "angle", nullptr, "60"},
        {"its default distance", kDropShadow, "distance", nullptr, "5"},
        {"its default filter", kDropShadow, "filter", nullptr, "box3pass"},
        {"its default knockout", kDropShadow, "knockout", nullptr, "true"},
        {"its default colour", kDropShadow, "color", nullptr, "0,0,0"},
        {"an angle is kept modulo 360", kDropShadow, "angle", "400", "40"},
        {"a size is limited to 255", kDropShadow, "size", "300", "255"},
        {"a distance to 32767", kDropShadow, "distance", "40000", "32767"},
        {"an opacity to 255", kDropShadow, "opacity", "999", "255"},
        {"names match caselessly", kDropShadow, "BlendMode", "ColorDodge", "colordodge"},
        {"a colour keeps the opacity", kDropShadow, "color", "10,20,30", "10,20,30"},
        {"the opacity after it", kDropShadow, "opacity", nullptr, "255"},
        {"a glow made by its size", kOuterGlow, "size", "3", "3"},
        {"its default range", kOuterGlow, "range", nullptr, "255"},
        {"a glow's source by name", kInnerGlow, "source", "center", "center"},
        {"the range beside the source", kInnerGlow, "range", "12", "12"},
        {"the source after the range", kInnerGlow, "source", nullptr, "center"},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        // A null text marks a row that only reads what the earlier rows left.
        if (row.written != nullptr)
        {
            EXPECT_TRUE(Write(*control, row.property, row.written, false, row.key));
        }
        EXPECT_EQ(Read(*control, row.property, false, row.key), row.reads);
    }
    EXPECT_EQ(Errors(), "");
}

TEST_F(EffectPropertiesTest, TheWholeEffectIsAnArrayOfTheKeysItTakes)
{
    ASSERT_TRUE(WriteArray(kInnerShadow, {{"size", "9"}}));
    // An array with no usable key still creates the effect, filled with defaults; the opacity of
    // 191 read further down was never written.
    ASSERT_TRUE(WriteArray(kColorOverlay, {{"depth", "1"}}));
    // Keys in an array match in any case, so "SIZE" sets the size to 7. The knockout, which this
    // effect does not take, is skipped without an error, whereas a write to such a key by name is
    // refused.
    ASSERT_TRUE(WriteArray(kInnerGlow, {{"SIZE", "7"}, {"knockout", "false"}}));
    struct Row
    {
        uint32_t property;
        const char *keys;
    };
    // The drop shadow is the one effect not written here, so its row shows that creating the
    // others does not create it.
    const Row rows[] = {
        {kInnerShadow, "color,opacity,blendmode,filter,size,spread,distance,angle"},
        {kColorOverlay, "color,opacity,blendmode"},
        {kInnerGlow, "color,opacity,blendmode,filter,size,spread,range,source"},
        {kDropShadow, ""},
    };
    for (const Row &row : rows)
        EXPECT_EQ(Keys(row.property), row.keys) << row.property;
    EXPECT_EQ(Read(*control, kInnerShadow, false, "size"), "9");
    EXPECT_EQ(Read(*control, kInnerGlow, false, "size"), "7");
    EXPECT_EQ(Read(*control, kColorOverlay, false, "opacity"), "191");

    // An empty value takes the effect away; the set goes with the last one.
    for (uint32_t property : {kInnerShadow, kColorOverlay, kInnerGlow})
        EXPECT_TRUE(Write(*control, property, ""));
    EXPECT_EQ(Keys(kInnerShadow), "");
    // Null shows that the whole set is gone, not merely emptied, once the third effect is removed.
    EXPECT_EQ(control->GetBitmapEffects(), nullptr);
}

TEST_F(EffectPropertiesTest, AKeyThatIsNoParameterOrNotOneOfTheEffectIsRefused)
{
    struct Row
    {
        const char *name;
        uint32_t property;
        const char *key;
        const char *error;
    };
    // 686 is for a key that no effect knows, 687 for a known key that the given effect does not
    // take.
    const Row rows[] = {
        {"no such key", kDropShadow, "depth", "686"},
        {"a glow has no knockout", kOuterGlow, "knockout", "687"},
        {"an overlay has no size", kColorOverlay, "size", "687"},
        {"only the inner glow has a source", kOuterGlow, "source", "687"},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        EXPECT_FALSE(Write(*control, row.property, "1", false, row.key));
        // Only the first three characters, the error number, are compared.
        EXPECT_EQ(Errors().substr(0, 3), row.error);
        // The key is checked even though the effect is absent: a valid key would read as empty
        // here, a refused one fails.
        EXPECT_EQ(Read(*control, row.property, false, row.key), "(failed)");
        EXPECT_EQ(Errors().substr(0, 3), row.error);
    }
    // A name that is no blend mode leaves the effect as it was.
    EXPECT_FALSE(Write(*control, kDropShadow, "sideways", false, "blendmode"));
    // The control had no effects before, so a refused write must not leave a newly made, default
    // effect behind.
    EXPECT_EQ(control->GetBitmapEffects(), nullptr);
}

TEST_F(EffectPropertiesTest, AChangeRedrawsTheOldAndTheNewExtent)
{
    control->SetRect({100, 100, 50, 50});
    stack->OpenWindow(kRyStackModeTopLevel);
    ASSERT_GT(control->GetOpenCount(), 0u);
    // Drops what opening the window left pending, so that the rectangle read below comes from the
    // write alone.
    stack->ClearPendingUpdate();
    // A glow of 10 grows the area; the redraw covers it.
    EXPECT_TRUE(Write(*control, kOuterGlow, "10", false, "size"));
    RyRectangle pending = stack->GetPendingUpdate();
    // The size of 10 is added on both sides: x is 100 - 10 = 90 and the width 50 + 2 * 10 = 70.
    EXPECT_EQ(pending.x, 90);
    EXPECT_EQ(pending.width, 70);
    EXPECT_TRUE(control->LayerAttributesDirty());

    // The same value changes nothing and draws nothing.
    stack->ClearPendingUpdate();
    EXPECT_TRUE(Write(*control, kOuterGlow, "10", false, "size"));
    EXPECT_EQ(stack->GetPendingUpdate().width, 0);

    // Taking it away redraws the old, larger area.
    EXPECT_TRUE(Write(*control, kOuterGlow, ""));
    pending = stack->GetPendingUpdate();
    // The control alone now covers only 50 pixels from 100, so 90 and 70 can come only from the
    // extent it had before the glow was removed.
    EXPECT_EQ(pending.x, 90);
    EXPECT_EQ(pending.height, 70);
    stack->CloseWindow();
}

} // namespace

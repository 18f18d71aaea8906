// Effects: the defaults of each type, properties a type lacks, property arrays with keys and
// values of the wrong kind, and the record handed to the graphics library.
#include "modules/canvas/canvas_effect.h"

#include "foundation/collections/array.h"
#include "modules/canvas/canvas_paint.h"
#include "modules/canvas/tests/canvas_test_support.h"

namespace
{

// Each key is released at the end of its pass, while the value goes straight from the caller into
// the array. Temporaries such as Text("big").get() can be handed in, as they live until the full
// expression around the call ends.
RyOwned<RyArray> Properties(std::initializer_list<std::pair<const char *, RyValueRef>> pairs)
{
    RyOwned<RyArray> array;
    EXPECT_TRUE(RyArrayCreateMutable(array.out()));
    for (const auto &pair : pairs)
    {
        RyOwned<RyName> key;
        EXPECT_TRUE(RyNameCreate(Text(pair.first), key.out()));
        EXPECT_TRUE(RyArrayStoreValue(array, false, key, pair.second));
    }
    return array;
}

TEST(CanvasEffect, TheOuterShadowsDefaultsAndItsOffset)
{
    Value shadow;
    ASSERT_TRUE(RyCanvasEffectMake(2, shadow.out()));
    float size, spread, distance, angle;
    bool knockout;
    ASSERT_TRUE(RyCanvasEffectGetSize(shadow, size) && RyCanvasEffectGetSpread(shadow, spread) &&
                RyCanvasEffectGetDistance(shadow, distance) &&
                RyCanvasEffectGetAngle(shadow, angle) &&
                RyCanvasEffectGetKnockOut(shadow, knockout));
    EXPECT_EQ(size, 5);
    EXPECT_EQ(spread, 0);
    EXPECT_EQ(distance, 5);
    EXPECT_EQ(angle, 60);
    EXPECT_TRUE(knockout);
    RyOwned<RyString> mode, type;
    ASSERT_TRUE(RyCanvasEffectGetBlendModeAsString(shadow, mode.out()));
    ASSERT_TRUE(RyCanvasEffectGetTypeAsString(shadow, type.out()));
    EXPECT_EQ(TextOf(mode), "source over");
    EXPECT_EQ(TextOf(type), "outer shadow");
    RyGBitmapEffects effects = RyCanvasEffectGetGEffects(shadow, false);
    EXPECT_TRUE(effects.has_drop_shadow);
    EXPECT_FALSE(effects.has_inner_shadow || effects.has_outer_glow || effects.has_overlay ||
                 effects.has_inner_glow);
    // Distance 5 at 60 degrees gives 5 × cos 60° = 2.5 in x and 5 × sin 60° = 4.330127 in y,
    // compared with a tolerance because of float rounding.
    EXPECT_NEAR(effects.drop_shadow_x_offset, 2.5, 1e-5);
    EXPECT_NEAR(effects.drop_shadow_y_offset, 4.330127, 1e-5);
    EXPECT_EQ(effects.drop_shadow_colour, 0xFF000000u);
    EXPECT_TRUE(effects.drop_shadow_knockout);
}

TEST(CanvasEffect, ASpreadPastOneIsKeptButHandedOverAsOne)
{
    RyCustomValueRef glow = nullptr;
    // The reference stays plain until the setter has run, because the setter can put a different
    // effect in it; held then takes over whichever one came back.
    ASSERT_TRUE(RyCanvasEffectMake(4, glow));
    ASSERT_TRUE(RyCanvasEffectSetSpread(2, glow));
    Value held(glow);
    float spread;
    ASSERT_TRUE(RyCanvasEffectGetSpread(glow, spread));
    EXPECT_EQ(spread, 2);
    RyGBitmapEffects effects = RyCanvasEffectGetGEffects(glow, true);
    // The limit applies while the record is built: the effect still answers 2, the record holds 1.
    EXPECT_EQ(effects.outer_glow_spread, 1);
    EXPECT_TRUE(effects.effect_only);
}

TEST(CanvasEffect, APropertyTheTypeLacksIsNamedInTheError)
{
    Value glow;
    ASSERT_TRUE(RyCanvasEffectMake(3, glow.out()));
    float distance;
    EXPECT_FALSE(RyCanvasEffectGetDistance(glow, distance));
    EXPECT_EQ(TakeErrorMessage(), "Property \"distance\" not valid for effect type inner glow");
    RyOwned<RyString> source;
    ASSERT_TRUE(RyCanvasEffectGetSourceAsString(glow, source.out()));
    EXPECT_EQ(TextOf(source), "edge");
    // The setter works on a second reference, so glow keeps its own.
    RyCustomValueRef changing = RyValueRetain(glow.get());
    ASSERT_TRUE(RyCanvasEffectSetSourceAsString(Text("CENTER"), changing));
    Value changed(changing);
    EXPECT_FALSE(RyCanvasEffectGetGEffects(changed, false).inner_glow_from_edges);
    RyCustomValueRef kept = RyValueRetain(changed.get());
    EXPECT_FALSE(RyCanvasEffectSetSourceAsString(Text("middle"), kept));
    EXPECT_EQ(TakeErrorMessage(), "Invalid value for effect property \"source\" - middle");
    // A refused setter must leave the caller's reference as it was and still owned by the caller,
    // hence the release by hand.
    EXPECT_EQ(kept, changed.get());
    RyValueRelease(kept);
}

struct ArrayRow
{
    const char *name;
    RyOwned<RyArray> properties;
    // Null expects a failure whose message is checked by its beginning alone, an empty text
    // expects success, and other text expects a failure with exactly that message.
    const char *message;
};

TEST(CanvasEffect, PropertyArraysAreCheckedKeyByKey)
{
    Value red;
    ASSERT_TRUE(RyCanvasColorMakeRGBA(1, 0, 0, 1, red.out()));
    // Keys match whatever their case: "Size" and "Distance" reach the properties that the messages
    // write in lower case. Values of the wrong kind are not converted, so the number 1 is refused
    // for a knockout instead of being read as true.
    ArrayRow rows[] = {
        {"a size that is a string", Properties({{"Size", RyValueOf(Text("big").get())}}),
         "Invalid value for effect property \"size\" - big"},
        {"an unknown key", Properties({{"radius", Number(3)}}),
         "Unrecognised effect property \"radius\"."},
        {"a knockout that is a number", Properties({{"knockout", Integer(1)}}),
         "Invalid value for effect property \"knockout\" - 1"},
        {"a colour that is a list", Properties({{"color", RyValueOf(Numbers({1, 0, 0}).get())}}),
         nullptr},
        {"a property of another type", Properties({{"source", RyValueOf(Text("edge").get())}}),
         "Property \"source\" not valid for effect type outer shadow"},
        {"an unknown blend mode", Properties({{"blend mode", RyValueOf(Text("normal").get())}}),
         "Invalid value for effect property \"blend mode\" - normal"},
        {"all well", Properties({{"color", RyValueOf(red.get())}, {"Distance", Number(10)}}), ""},
    };
    for (ArrayRow &row : rows)
    {
        SCOPED_TRACE(row.name);
        Value effect;
        bool made = RyCanvasEffectMakeWithPropertyArray(2, row.properties, effect.out());
        // Read before the branches, so that the successful row is also shown to leave no message.
        std::string message = TakeErrorMessage();
        if (row.message == nullptr)
        {
            EXPECT_FALSE(made);
            // Searching backwards from position 0 can match only at the very start, so this tests
            // a prefix and leaves the text after it open.
            EXPECT_EQ(message.rfind("Invalid value for effect property \"color\"", 0), 0u)
                << message;
            continue;
        }
        EXPECT_EQ(made, *row.message == 0);
        EXPECT_EQ(message, row.message);
        if (made)
        {
            float distance;
            ASSERT_TRUE(RyCanvasEffectGetDistance(effect, distance));
            // 10 and red differ from the defaults of 5 and black, so both keys must have taken
            // effect.
            EXPECT_EQ(distance, 10);
            EXPECT_EQ(RyCanvasEffectGetGEffects(effect, false).drop_shadow_colour, 0xFFFF0000u);
        }
    }
}

TEST(CanvasEffect, EqualEffectsAreOneValueAndAnUnknownTypeIsRefused)
{
    Value a, b, c, none;
    ASSERT_TRUE(RyCanvasEffectMake(1, a.out()));
    ASSERT_TRUE(RyCanvasEffectMakeWithPropertyArray(1, Properties({}), b.out()));
    ASSERT_TRUE(RyCanvasEffectMake(2, c.out()));
    // This compares the references themselves: an effect made from the type alone and one made
    // from an empty array must be the same object.
    EXPECT_EQ(a.get(), b.get());
    EXPECT_NE(a.get(), c.get());
    EXPECT_FALSE(RyCanvasEffectMake(5, none.out()));
    EXPECT_EQ(TakeErrorMessage(), "invalid effect type");
}

} // namespace

// A field's font under the legacy look: it draws with its card's font and answers whether a
// font handed down changed its own.
#include <gtest/gtest.h>

#include <cstring>

#include "controls/field/field.h"
#include "graphics/library.h"
#include "objects/appearance/font_cache.h"
#include "objects/dispatch/dispatch.h"
#include "objects/engine/predefined_names.h"
#include "stack/tests/group_test_support.h"

namespace
{

constexpr uint32_t kThemeLegacy = 2;

class FieldFont : public FontFixture
{
  protected:
    void SetUp() override
    {
        FontFixture::SetUp();
        RyOwned<RyName> face;
        ASSERT_TRUE(RyNameCreateWithNativeChars("DejaVu Sans", 11, face.out()));
        stack->SetFontAttributes(kRyObjectFontName | kRyObjectFontSize, face, 12, 0);
        stack->SetTheme(kThemeLegacy);
        field = new RyField;
        field->SetId(stack->NextObjectId());
        card->AttachControl(field, nullptr);
        OpenInOrder({stack, card, field});
    }

    RyField *field = nullptr;
};

TEST_F(FieldFont, AFieldAnswersWhetherTheFontHandedDownChangedItsOwn)
{
    ASSERT_NE(card->GetOpenFont(), nullptr);
    EXPECT_EQ(field->GetOpenFont(), card->GetOpenFont());
    EXPECT_FALSE(field->ResolveFontOrAdopt(card->GetOpenFont(), false)) << "unchanged";
    EXPECT_TRUE(field->ResolveFontOrAdopt(card->GetOpenFont(), true)) << "forced";

    RyOwned<RyName> serif;
    ASSERT_TRUE(RyNameCreateWithNativeChars("DejaVu Serif", 12, serif.out()));
    RyFont *other = nullptr;
    ASSERT_TRUE(RyFontCreate(serif, 0, 12, other));
    EXPECT_TRUE(field->ResolveFontOrAdopt(other, false));
    EXPECT_EQ(field->GetOpenFont(), other);
    RyFontRelease(other);
    // A card whose font changed hands it to its open field.
    EXPECT_TRUE(card->ResolveFontOrAdopt(stack->GetOpenFont(), true));
    EXPECT_EQ(field->GetOpenFont(), card->GetOpenFont());
}

} // namespace

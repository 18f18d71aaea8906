// Recomputing fonts down a stack: a changed stack font reaches its open card, the card's open
// controls and a group's open children, each adopting the font above it unless it sets its
// own; objects that are not open keep no font.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "graphics/library.h"
#include "group_test_support.h"
#include "objects/appearance/font_cache.h"
#include "objects/dispatch/dispatch.h"
#include "objects/engine/predefined_names.h"

namespace
{

constexpr uint32_t kThemeLegacy = 2;

RyOwned<RyName> Face(const char *text)
{
    RyOwned<RyName> name;
    EXPECT_TRUE(RyNameCreateWithNativeChars(text, uint32_t(strlen(text)), name.out()));
    return name;
}

std::string FaceOf(RyObject *object)
{
    RyFont *font = object->GetOpenFont();
    return font != nullptr ? Utf8(RyNameGetString(RyFontGetName(font))) : "(none)";
}

class FontRecompute : public FontFixture
{
  protected:
    void SetUp() override
    {
        FontFixture::SetUp();
        stack->SetFontAttributes(kRyObjectFontName | kRyObjectFontSize, Face("DejaVu Sans"), 12, 0);
        // The legacy look, under which objects setting nothing draw with their owner's font.
        stack->SetTheme(kThemeLegacy);
        group = AddGroup();
        child = AddChild(group, {0, 0, 10, 10});
        loose = Add();
        // A control of a card that is not shown is not open.
        other = new RyCard;
        other->SetId(stack->NextObjectId());
        stack->AddCard(other);
        stack->SetCurrentCard(card);
        closed = Add(kRyTypeButton, other);
        OpenInOrder({stack, card, group, child, loose});
    }
    std::string Faces()
    {
        return FaceOf(stack) + "/" + FaceOf(card) + "/" + FaceOf(group) + "/" + FaceOf(child) +
               "/" + FaceOf(loose) + "/" + FaceOf(closed);
    }

    RyGroup *group = nullptr;
    TestControl *child = nullptr;
    TestControl *loose = nullptr;
    TestControl *closed = nullptr;
    RyCard *other = nullptr;
};

TEST_F(FontRecompute, AChangedStackFontReachesEveryOpenObjectBelow)
{
    EXPECT_EQ(Faces(), "DejaVu Sans/DejaVu Sans/DejaVu Sans/DejaVu Sans/DejaVu Sans/(none)");
    EXPECT_FALSE(stack->ResolveFontOrAdopt(nullptr, false)) << "nothing changed";

    stack->SetFontAttributes(kRyObjectFontName, Face("DejaVu Serif"), 0, 0);
    EXPECT_TRUE(stack->ResolveFontOrAdopt(nullptr, false));
    EXPECT_EQ(Faces(), "DejaVu Serif/DejaVu Serif/DejaVu Serif/DejaVu Serif/DejaVu Serif/(none)");
    EXPECT_EQ(card->GetOpenFont(), stack->GetOpenFont()) << "one shared record";
    EXPECT_EQ(child->GetOpenFont(), stack->GetOpenFont());
}

TEST_F(FontRecompute, AnObjectSettingItsOwnFontKeepsItAndHandsItOn)
{
    // The card's font did not change, so it asks nothing of its controls; the group's own
    // change is the group's to recompute.
    group->SetFontAttributes(kRyObjectFontName, Face("DejaVu Sans Mono"), 0, 0);
    EXPECT_FALSE(card->ResolveFontOrAdopt(stack->GetOpenFont(), false));
    EXPECT_EQ(FaceOf(group), "DejaVu Sans");
    EXPECT_TRUE(group->ResolveFontOrAdopt(card->GetOpenFont(), false));
    EXPECT_EQ(Faces(),
              "DejaVu Sans/DejaVu Sans/DejaVu Sans Mono/DejaVu Sans Mono/DejaVu Sans/(none)");

    stack->SetFontAttributes(kRyObjectFontName, Face("DejaVu Serif"), 0, 0);
    EXPECT_TRUE(stack->ResolveFontOrAdopt(nullptr, false));
    EXPECT_EQ(Faces(), "DejaVu Serif/DejaVu Serif/DejaVu Sans Mono/DejaVu Sans Mono/DejaVu Serif/"
                       "(none)");
}

TEST_F(FontRecompute, AGroupAnswersForItsLabelAndItsChildren)
{
    RyFont *sans = stack->GetOpenFont();
    EXPECT_FALSE(group->ResolveFontOrAdopt(sans, false)) << "unchanged";
    EXPECT_TRUE(group->ResolveFontOrAdopt(sans, true)) << "forced, the child answers";

    RyFont *serif = nullptr;
    ASSERT_TRUE(RyFontCreate(Face("DejaVu Serif"), 0, 12, serif));
    while (child->GetOpenCount() != 0)
        (void)child->Close();
    EXPECT_FALSE(group->ResolveFontOrAdopt(serif, false)) << "no label, no open child";
    EXPECT_EQ(FaceOf(group), "DejaVu Serif");
    group->SetName(MakeName("Panel"));
    group->SetFlag(true, kRyGroupFlagShowName);
    EXPECT_TRUE(group->ResolveFontOrAdopt(sans, false)) << "its label is drawn anew";
    RyFontRelease(serif);
}

TEST_F(FontRecompute, TheRootRecomputesEveryOpenMainStack)
{
    m_platform.AppendStack(stack);
    stack->SetOwner(&m_platform);
    stack->SetFontAttributes(kRyObjectFontName, Face("DejaVu Serif"), 0, 0);
    EXPECT_TRUE(m_platform.ResolveFontOrAdopt(nullptr, true));
    EXPECT_EQ(Faces(), "DejaVu Serif/DejaVu Serif/DejaVu Serif/DejaVu Serif/DejaVu Serif/(none)");
    m_platform.RemoveStack(stack);
    stack->SetOwner(&root);
}

} // namespace

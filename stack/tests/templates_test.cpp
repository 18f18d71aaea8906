// The clip templates: audio and video clips register their classes in the clip kind table, not
// the control kind table, and their templates are made from there like any other.
#include <cstdint>

#include "stack/control/kinds.h"
#include "stack/core/templates.h"
#include "stack/tests/stack_test_support.h"

namespace
{

// A clip class standing in for the controls library's, telling which kind made it.
class KindClip : public RyObject
{
  public:
    explicit KindClip(uint8_t kind) : kind(kind) {}
    uint8_t kind;
};

class TemplatesTest : public StackFixture
{
  protected:
    void TearDown() override
    {
        RyTemplatesFree();
        RyClipKindRegister(kRyKindAudioClip, nullptr);
        RyClipKindRegister(kRyKindVideoClip, nullptr);
        StackFixture::TearDown();
    }
};

TEST_F(TemplatesTest, TheClipTemplatesAreMadeThroughTheClipKinds)
{
    RyClipKindRegister(kRyKindAudioClip,
                       []() -> RyObject * { return new KindClip(kRyKindAudioClip); });
    RyClipKindRegister(kRyKindVideoClip,
                       []() -> RyObject * { return new KindClip(kRyKindVideoClip); });
    RyTemplatesCreate();
    const struct
    {
        uint32_t index;
        uint8_t kind;
    } rows[] = {{kRyTemplateAudioClip, kRyKindAudioClip}, {kRyTemplateVideoClip, kRyKindVideoClip}};
    for (const auto &row : rows)
    {
        SCOPED_TRACE(row.index);
        auto *clip = dynamic_cast<KindClip *>(RyTemplateGet(row.index));
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->kind, row.kind);
        // What a script set on it goes with a reset, which makes the template again.
        uint32_t fresh_flags = clip->GetFlags();
        clip->SetFlags(fresh_flags ^ 0x8000u);
        ASSERT_TRUE(RyTemplateReset(row.index));
        ASSERT_NE(dynamic_cast<KindClip *>(RyTemplateGet(row.index)), nullptr);
        EXPECT_EQ(RyTemplateGet(row.index)->GetFlags(), fresh_flags);
    }
}

TEST_F(TemplatesTest, AClipKindWithoutAClassHasNoTemplate)
{
    RyClipKindRegister(kRyKindAudioClip,
                       []() -> RyObject * { return new KindClip(kRyKindAudioClip); });
    RyTemplatesCreate();
    EXPECT_NE(dynamic_cast<KindClip *>(RyTemplateGet(kRyTemplateAudioClip)), nullptr);
    EXPECT_EQ(RyTemplateGet(kRyTemplateVideoClip), nullptr);
    EXPECT_FALSE(RyTemplateReset(kRyTemplateVideoClip));
}

} // namespace

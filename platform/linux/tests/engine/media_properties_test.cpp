// The media properties kept on the templates, from a button's handler: the play destination is
// the template audio clip's "external" flag and the play loudness reaches its loudness; the
// record format, whose names this engine does not know, refuses every text and reads empty.
#include <gtest/gtest.h>

#include <string>

#include "controls/audio_clip.h"
#include "exec/tests/home_stack_test_support.h"
#include "stack/core/templates.h"

namespace
{

class MediaPropertiesTest : public HomeStackTest
{
  protected:
    // Other tests of this program take the clip classes out of the kind table again; the
    // templates the fixture makes need the audio clip's.
    void SetUp() override
    {
        RyAudioClipRegisterKind();
        HomeStackTest::SetUp();
    }
};

TEST_F(MediaPropertiesTest, PlayDestinationIsTheTemplateClipsFlagAndRecordFormatHasNoText)
{
    RyObject *model = RyTemplateGet(kRyTemplateAudioClip);
    ASSERT_NE(dynamic_cast<RyAudioClip *>(model), nullptr);
    EXPECT_EQ(RunInButton("put the playDestination into gOut"), "internal");
    const struct
    {
        const char *set, *read_back;
        bool external;
    } rows[] = {{"external", "external", true}, {"internal", "internal", false}};
    for (const auto &row : rows)
    {
        EXPECT_EQ(RunInButton(std::string("set the playDestination to \"") + row.set +
                              "\"\nput the playDestination into gOut"),
                  row.read_back);
        EXPECT_EQ(FirstExecError(), "") << row.set;
        EXPECT_EQ((model->GetFlags() & kRyAudioClipFlagExternal) != 0, row.external) << row.set;
    }
    RunInButton("set the playDestination to \"loud\"");
    EXPECT_NE(FirstExecError(), "");
    EXPECT_EQ(RunInButton("put the playDestination into gOut"), "internal");
    // No format's name is understood: the set fails and the format stays the one of start-up.
    EXPECT_EQ(RunInButton("put \"[\" & the recordFormat & \"]\" into gOut"), "[]");
    RunInButton("set the recordFormat to \"wave\"");
    EXPECT_NE(FirstExecError(), "");
    EXPECT_EQ(RunInButton("put \"[\" & the recordFormat & \"]\" into gOut"), "[]");
}

TEST_F(MediaPropertiesTest, PlayLoudnessReachesTheTemplateClip)
{
    auto *model = dynamic_cast<RyAudioClip *>(RyTemplateGet(kRyTemplateAudioClip));
    ASSERT_NE(model, nullptr);
    const struct
    {
        const char *set;
        uint16_t loudness;
    } rows[] = {{"40", 40}, {"250", 100}, {"0", 0}};
    for (const auto &row : rows)
    {
        RunInButton(std::string("set the playLoudness to ") + row.set);
        EXPECT_EQ(FirstExecError(), "") << row.set;
        EXPECT_EQ(model->GetLoudness(), row.loudness) << row.set;
    }
}

} // namespace

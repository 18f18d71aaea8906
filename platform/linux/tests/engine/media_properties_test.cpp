// The media properties kept on the templates, from a button's handler: the play destination is
// the template audio clip's "external" flag, and the record format, whose names this engine
// does not know, refuses every text and reads empty.
#include <gtest/gtest.h>

#include <string>

#include "controls/audio_clip.h"
#include "exec/tests/home_stack_test_support.h"
#include "stack/core/templates.h"

namespace
{

class MediaPropertiesTest : public HomeStackTest
{
};

TEST_F(MediaPropertiesTest, PlayDestinationIsTheTemplateClipsFlagAndRecordFormatHasNoText)
{
    RyTemplatesCreate();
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
        if (RyObject *model = RyTemplateGet(kRyTemplateAudioClip))
        {
            EXPECT_EQ((model->GetFlags() & kRyAudioClipFlagExternal) != 0, row.external) << row.set;
        }
    }
    RunInButton("set the playDestination to \"loud\"");
    EXPECT_NE(FirstExecError(), "");
    EXPECT_EQ(RunInButton("put the playDestination into gOut"), "internal");
    // No format's name is understood: the set fails and the format stays the one of start-up.
    EXPECT_EQ(RunInButton("put \"[\" & the recordFormat & \"]\" into gOut"), "[]");
    RunInButton("set the recordFormat to \"wave\"");
    EXPECT_NE(FirstExecError(), "");
    EXPECT_EQ(RunInButton("put \"[\" & the recordFormat & \"]\" into gOut"), "[]");
    RyTemplatesFree();
}

} // namespace

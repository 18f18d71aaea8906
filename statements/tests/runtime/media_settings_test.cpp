// The engine-wide media settings from a button's handler: the recorder's values snap as the
// recorder would take them, its codes keep four characters, the idle rate keeps above 1, the play
// loudness is held to 100; recording itself is refused without the privacy permission and
// answers "not supported" with it.
#include <gtest/gtest.h>

#include <string>

#include "exec/tests/home_stack_test_support.h"
#include "script/secure_mode_mask.h"

namespace
{

class MediaSettingsTest : public HomeStackTest
{
};

TEST_F(MediaSettingsTest, EachSettingReadsBackWhatItsRuleMakesOfTheValue)
{
    const struct
    {
        const char *word;
        const char *set;
        const char *read_back;
    } rows[] = {
        {"recordRate", "16", "12"},       {"recordRate", "30", "32"},
        {"recordRate", "100", "48"},      {"recordRate", "9.5", "8"},
        {"recordRate", "22.05", "22.05"}, {"recordSampleSize", "12", "16"},
        {"recordSampleSize", "8", "8"},   {"recordChannels", "0", "1"},
        {"recordChannels", "2", "2"},     {"recordChannels", "1", "1"},
        {"qtIdleRate", "0", "1"},         {"qtIdleRate", "50", "50"},
        {"playLoudness", "250", "100"},   {"playLoudness", "40", "40"},
        {"playLoudness", "100", "100"},   {"dontUseQT", "false", "false"},
        {"dontUseQT", "true", "true"},    {"recordInput", "mic1", "mic1"},
    };
    for (const auto &row : rows)
    {
        SCOPED_TRACE(std::string(row.word) + " " + row.set);
        EXPECT_EQ(RunInButton(std::string("set the ") + row.word + " to \"" + row.set +
                              "\"\nput the " + row.word + " into gOut"),
                  row.read_back);
        EXPECT_EQ(FirstExecError(), "");
    }
}

TEST_F(MediaSettingsTest, ACompressionCodeKeepsFourCharactersFilledWithZeroBytes)
{
    EXPECT_EQ(RunInButton("set the recordCompression to \"ab\"\nget the recordCompression\n"
                          "put length(it) & \",\" & char 1 to 2 of it & \",\" & "
                          "charToNum(char 3 of it) & charToNum(char 4 of it) into gOut"),
              "4,ab,00");
    EXPECT_EQ(RunInButton("set the recordCompression to \"raw twice\"\n"
                          "put the recordCompression into gOut"),
              "raw ");
}

TEST_F(MediaSettingsTest, RecordingNeedsPrivacyAndIsNotSupported)
{
    RySecureModeMask = 1u << kRySecureModePrivacy;
    RunInButton("record sound file \"/tmp/never.wav\"");
    EXPECT_EQ(FirstExecError(), "685");
    RySecureModeMask = 0;
    EXPECT_EQ(RunInButton("record sound file \"/tmp/never.wav\"\nput the result into gOut"),
              "not supported");
    EXPECT_EQ(RunInButton("put the recording into gOut"), "false");
}

} // namespace

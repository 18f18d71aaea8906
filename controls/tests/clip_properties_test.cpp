// The audio and video clips' properties as a script reads and sets them: each row's value, the
// flags it leaves for the stack file, the refused writes with their errors, and what a set row
// puts into the clip's record.
#include <string>

#include "controls/audio_clip.h"
#include "controls/video_clip.h"
#include "objects/tests/stream_bytes.h"
#include "script/property_ids.h"
#include "stack/tests/property_test_support.h"

namespace
{

// Runs script-style writes and reads against an audio and a video clip and compares the results
// with a table, then checks the bytes the clips save. Set hands a text to SetProperty the way a
// script does, the fixture's Read and Errors report what came of it, and Tail turns the end of a
// saved record into hex. The table test makes new clips for each row, so no row sees flags left by
// another. The two later tests make several writes on one clip, so the order of their steps
// matters.
class ClipPropertiesTest : public PropertyFixture
{
  protected:
    // As a script hands a value over: empty is the empty value, not a string.
    bool Set(RyObject &object, uint32_t property, const char *text)
    {
        // The context is shared by a test's writes, so a status left by a refused one is cleared
        // before the next.
        context.SetStatus(kRyExecStatusNormal);
        RyOwned<RyString> string = MakeString(text);
        RyExecValue value = RyExecValueEmpty();
        value.value = RyValueOf(string.get());
        value.type = kRyExecValueTypeValueRef;
        return object.SetProperty(context, 0, property, nullptr, false, value);
    }
    // Only the end of the record is returned, so a test need not spell out the object fields
    // before it. The count must not exceed the record's length: the subtraction is unsigned and
    // would wrap, and substr would throw.
    static std::string Tail(RyObject &clip, size_t count)
    {
        // The stack file's byte order, as start-up sets it.
        bool was = RyIOByteOrderGetSwap();
        // The byte order is global state, so the earlier setting is put back after the save and
        // later tests do not inherit this one.
        RyEngineSetStackFileByteOrder();
        std::string bytes =
            Written([&](RyIOHandle *handle) { return clip.Save(handle, 0, false, 8100); });
        (void)RyIOByteOrderSwitch(was);
        return HexOf(bytes.substr(bytes.size() - count));
    }
};

struct Row
{
    const char *name;
    bool video;
    uint32_t property;
    const char *set;    // null: only read
    // For a refused write this is the value from before it, which shows that the clip was left as
    // it was.
    const char *read;   // after the set
    const char *errors; // of the set: "" taken, "-" refused while converting, else the list
    uint32_t flags;     // the clip's own flags afterwards
};

// Loudness shows how value and flag go together: 250 is cut to 100, which is full and needs no
// flag, while -5 becomes 0, which does.
const Row kRows[] = {
    {"an audio clip's size", false, kRyPropertySize, nullptr, "4", "", 0},
    {"an audio clip's size is read only", false, kRyPropertySize, "9", "4", "361,0,0", 0},
    {"loudness starts full", false, kRyPropertyPlayLoudness, nullptr, "100", "", 0},
    {"loudness 50 is flagged", false, kRyPropertyPlayLoudness, "50", "50", "",
     kRyAudioClipFlagLoudness},
    {"loudness above 100 is 100, unflagged", false, kRyPropertyPlayLoudness, "250", "100", "", 0},
    {"a negative loudness is 0", false, kRyPropertyPlayLoudness, "-5", "0", "",
     kRyAudioClipFlagLoudness},
    {"loudness is a number", false, kRyPropertyPlayLoudness, "loud", "100", "-", 0},
    {"the destination starts internal", false, kRyPropertyPlayDestination, nullptr, "internal", "",
     0},
    {"external is flagged", false, kRyPropertyPlayDestination, "external", "external", "",
     kRyAudioClipFlagExternal},
    {"internal is unflagged", false, kRyPropertyPlayDestination, "internal", "internal", "", 0},
    {"another destination is refused", false, kRyPropertyPlayDestination, "left", "internal",
     "855,0,0", 0},
    {"a video clip's size", true, kRyPropertySize, nullptr, "4", "", 0},
    {"a video clip's size is read only", true, kRyPropertySize, "1", "4", "361,0,0", 0},
    {"no frame rate reads empty", true, kRyPropertyFrameRate, nullptr, "", "", 0},
    {"a frame rate is flagged", true, kRyPropertyFrameRate, "24", "24", "",
     kRyVideoClipFlagFrameRate},
    {"an empty frame rate is none", true, kRyPropertyFrameRate, "", "", "", 0},
    {"a frame rate beyond 16 bits", true, kRyPropertyFrameRate, "70000", "", "453,0,0", 0},
    {"a frame rate is a number", true, kRyPropertyFrameRate, "fast", "", "-", 0},
    {"the scale starts at 1", true, kRyPropertyScale, nullptr, "1", "", 0},
    {"a scale is flagged", true, kRyPropertyScale, "0.5", "0.5", "", kRyVideoClipFlagScale},
    {"a scale is a number", true, kRyPropertyScale, "big", "1", "-", 0},
    {"dontRefresh starts false", true, kRyPropertyDontRefresh, nullptr, "false", "", 0},
    {"dontRefresh set", true, kRyPropertyDontRefresh, "true", "true", "",
     kRyVideoClipFlagDontRefresh},
    {"dontRefresh is a boolean", true, kRyPropertyDontRefresh, "maybe", "false", "-", 0},
    {"the text is the data", true, kRyPropertyText, nullptr, "moov", "", 0},
    {"text replaces the data", true, kRyPropertyText, "abcdef", "abcdef", "", 0},
};

TEST_F(ClipPropertiesTest, EachRowReadsSetsAndRefuses)
{
    // Masks out the flags objects have by default, which would otherwise upset each comparison.
    constexpr uint32_t kOwnFlags = kRyAudioClipFlagLoudness | kRyAudioClipFlagExternal |
                                   kRyVideoClipFlagFrameRate | kRyVideoClipFlagScale |
                                   kRyVideoClipFlagDontRefresh;
    for (const Row &row : kRows)
    {
        SCOPED_TRACE(row.name);
        RyAudioClip audio;
        // These four bytes, like the four letters of "moov" below, are the "4" the size rows
        // expect.
        std::unique_ptr<uint8_t[]> samples(new uint8_t[4]{1, 2, 3, 4});
        audio.SetSamples(std::move(samples), 4, kRyAudioFormatLinear, 1, 1, 8000);
        RyVideoClip video;
        ASSERT_TRUE(video.SetText(RySTR("moov")));
        RyObject &clip = row.video ? static_cast<RyObject &>(video) : audio;
        if (row.set != nullptr)
        {
            bool taken = Set(clip, row.property, row.set);
            // Both "-" and an error list mean a refused write, so only an empty string expects
            // true.
            EXPECT_EQ(taken, row.errors[0] == '\0');
        }
        // A value that fails to convert leaves no entry in the list, so "-" is compared as empty;
        // only the result checked above tells it from a write that was taken.
        EXPECT_EQ(Errors(), std::string(row.errors) == "-" ? "" : row.errors);
        EXPECT_EQ(Read(clip, row.property), row.read);
        EXPECT_EQ(clip.GetFlags() & kOwnFlags, row.flags);
    }
}

TEST_F(ClipPropertiesTest, TheTextDataWordNamesTheSameBytes)
{
    RyVideoClip clip;
    ASSERT_TRUE(Set(clip, kRyPropertyText, "xyz"));
    EXPECT_EQ(Read(clip, kRyPropertySize), "3");
    EXPECT_EQ(clip.GetByteCount(), 3u);
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(clip.GetData()), 3), "xyz");
    // Empty text is a valid write that drops the old bytes, not a refusal.
    EXPECT_TRUE(Set(clip, kRyPropertyText, ""));
    EXPECT_EQ(Read(clip, kRyPropertySize), "0");
    EXPECT_EQ(clip.GetData(), nullptr) << "no data, so no temporary file can be made from it";
}

TEST_F(ClipPropertiesTest, SetRowsReachTheRecord)
{
    RyVideoClip video;
    ASSERT_TRUE(Set(video, kRyPropertyFrameRate, "24"));
    // 0.5 times 65535 is 32767.5, stored as 32767, or 7fff.
    ASSERT_TRUE(Set(video, kRyPropertyScale, "0.5"));
    // No data, the frame rate, then the scale in 1/65535ths, truncated.
    EXPECT_EQ(Tail(video, 10), HexOf(BytesOfHex("00000000 0018 00007fff")));
    // Clearing the rate takes its two bytes away, so the scale now directly follows the byte
    // count.
    ASSERT_TRUE(Set(video, kRyPropertyFrameRate, ""));
    EXPECT_EQ(Tail(video, 8), HexOf(BytesOfHex("00000000 00007fff")))
        << "an empty frame rate leaves the record";

    RyAudioClip audio;
    ASSERT_TRUE(Set(audio, kRyPropertyPlayLoudness, "30"));
    // Format, channels, width and rate, then the loudness the flag keeps.
    EXPECT_EQ(Tail(audio, 10), HexOf(BytesOfHex("0000 0001 0001 1f40 001e")));
    // Full loudness clears the flag, so the record ends at the rate, 1f40 for 8000.
    ASSERT_TRUE(Set(audio, kRyPropertyPlayLoudness, "100"));
    EXPECT_EQ(Tail(audio, 8), HexOf(BytesOfHex("0000 0001 0001 1f40")));
}

} // namespace

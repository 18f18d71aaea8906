// Sounds through GStreamer on files sox writes for the test. With the sound device pointed at an
// app sink the PCM that reaches it is compared with sox's own little-endian conversion and with
// Python's mu-law expansion; without it a clip keeps its time, so "the sound" names it until it
// ends. The play command's texts for a name with no data and for a damaged file.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "controls/audio_clip.h"
#include "exec/interface/multimedia.h"
#include "platform/interface/screen_context.h"
#include "platform/linux/gstreamer_sound.h"
#include "script/result_variable.h"
#include "script/variable.h"
#include "stack/core/current_sound.h"
#include "stack/tests/property_test_support.h"
#include "testing/temporary_folder.h"

namespace
{

// Plays generated sound files through the engine's multimedia calls and checks the result text,
// the name of the current sound, the messages sent and the bytes that reach the device. The files
// and the expected bytes are made once and shared by the tests. A test that compares bytes turns
// capture on before it plays, lets the engine's wait run so that playback can go on, then takes
// what was captured. The current sound, the loudness, the capture and the result are global, so
// the fixture sets or clears them around each test.
std::string Slurp(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

struct SoundFiles
{
    RyTemporaryFolder folder{"ry_sound_output"};
    // Stays false if a command fails, which the fixture's set-up reports.
    bool made = false;
    std::string Path(const char *name) const { return folder.PathOf(name); }
    SoundFiles()
    {
        std::string in = "cd '" + folder.Path().string() + "' && ";
        // The order matters: be16.raw is converted from be16.au, and ulaw.expected from ulaw.au.
        // In the mu-law step a sample of 0 becomes 128 and one of -256 becomes 127. In cut.wav the
        // RIFF size of 44 fits the file, but the data chunk claims 1000 bytes and has 8.
        const char *commands[] = {
            "sox -n -r 8000 -c 1 -b 16 tone.wav synth 0.4 sine 440",
            "sox -n -r 8000 -c 1 -b 16 -e signed -B be16.au synth 0.2 sine 300",
            "sox be16.au -t raw -e signed -b 16 -L be16.raw",
            "sox -n -r 8000 -c 1 -e mu-law ulaw.au synth 0.2 sine 500",
            // Python reads the mu-law file into 16-bit values; the device plays their high bytes
            // made unsigned.
            "python3 -W ignore -c \"import sunau, struct; f = sunau.open('ulaw.au'); "
            "d = f.readframes(f.getnframes()); "
            "v = struct.unpack('<%dh' % (len(d) // 2), d); "
            "open('ulaw.expected', 'wb').write(bytes(((x >> 8) + 128) & 255 for x in v))\"",
            // A WAV whose data chunk claims more bytes than follow.
            "python3 -c \"import struct; open('cut.wav', 'wb').write(b'RIFF' + "
            "struct.pack('<I', 44) + b'WAVEfmt ' + struct.pack('<IHHIIHH', 16, 1, 1, 8000, "
            "16000, 2, 16) + b'data' + struct.pack('<I', 1000) + bytes(8))\"",
        };
        for (const char *command : commands)
            if (std::system((in + command + " > /dev/null 2>&1").c_str()) != 0) return;
        made = true;
    }
};

SoundFiles &TheFiles()
{
    // Made on first use and kept until the process ends, so the commands run once however many
    // tests ask.
    static SoundFiles files;
    return files;
}

class SoundOutputTest : public PropertyFixture
{
  protected:
    void SetUp() override
    {
        PropertyFixture::SetUp();
        ASSERT_TRUE(TheFiles().made) << "sox and python3 write the sounds";
        RyAudioClipRegisterKind();
        RySoundSetDeviceFactory(RyGStreamerSoundPlay);
        // One test lowers the loudness to 50, so it is put back to full for each test.
        RyAudioSetDeviceLoudness(100);
        RyObjectHandle::AssignFromObject(RyDefaultStack, stack);
        stack->SetRect({0, 0, 200, 200});
        stack->OpenWindow(kRyStackModeTopLevel);
        // Drops whatever set-up logged, since a test compares the whole log.
        MessageLog().clear();
    }
    void TearDown() override
    {
        // The sound is stopped and capture turned off before the leftover bytes are drained, so
        // that nothing is added afterwards for the next test to find. Timed messages are cleared
        // while the base fixture's objects still exist.
        RyCurrentSoundStop();
        RyGStreamerSoundSetCapture(false);
        std::vector<uint8_t> rest;
        RyGStreamerSoundTakeCaptured(rest);
        RyScreenContextGet().ClearTimedMessages();
        PropertyFixture::TearDown();
    }
    void Play(const std::string &name)
    {
        // A play reports through the status and the result, so leftovers from an earlier one would
        // be mistaken for its own.
        context.SetStatus(kRyExecStatusNormal);
        RyTheResult->Clear();
        RyExecMultimedia::ExecPlayAudioClip(context, nullptr, 0, MakeString(name.c_str()), false);
    }
    std::string Sound()
    {
        RyOwned<RyString> sound;
        RyExecMultimedia::EvalSound(context, sound.out());
        return Text(sound);
    }
    // Runs the engine's wait until the current sound has gone (or the bound passes).
    bool RunUntilDone(double bound = 10)
    {
        // The bound, in seconds, keeps a sound that does not end from hanging the test; false then
        // means it was still current.
        double end = RyScreenGetCurrentTime() + bound;
        while (RyObjectHandle::IsValid(RyCurrentSound) && RyScreenGetCurrentTime() < end)
            (void)RyScreenContextGet().Wait(0.05, true, false);
        return !RyObjectHandle::IsValid(RyCurrentSound);
    }
    static std::string Result()
    {
        RyValueRef value = RyTheResult->GetValueRef();
        // An unset result and one that is not a string both read as empty here.
        if (value == nullptr || RyValueGetTypeCode(value) != kRyValueTypeCodeString) return "";
        return Utf8(TextOf(RyValueAs<RyString>(value)));
    }
    static std::vector<uint8_t> Captured()
    {
        std::vector<uint8_t> bytes;
        RyGStreamerSoundTakeCaptured(bytes);
        return bytes;
    }
};

TEST_F(SoundOutputTest, AWavFileIsTheSoundUntilItEndsThenDone)
{
    Play(TheFiles().Path("tone.wav"));
    EXPECT_EQ(Result(), "");
    // The sound is named by its file name alone, though it was played by its full path.
    EXPECT_EQ(Sound(), "tone.wav");
    ASSERT_TRUE(RunUntilDone());
    EXPECT_EQ(Sound(), "done");
    EXPECT_EQ(MessageLog(), std::vector<std::string>{"root playStopped tone.wav"});
}

TEST_F(SoundOutputTest, TheDeviceHearsLittleEndianAndExpandedMuLawAtTheClipsLoudness)
{
    std::string be16 = Slurp(TheFiles().Path("be16.raw"));
    std::string ulaw = Slurp(TheFiles().Path("ulaw.expected"));
    ASSERT_FALSE(be16.empty());
    ASSERT_FALSE(ulaw.empty());
    RyGStreamerSoundSetCapture(true);
    Play(TheFiles().Path("be16.au"));
    ASSERT_TRUE(RunUntilDone());
    std::vector<uint8_t> heard = Captured();
    // Full loudness has to leave each byte as sox wrote it.
    EXPECT_EQ(std::string(heard.begin(), heard.end()), be16);
    Play(TheFiles().Path("ulaw.au"));
    ASSERT_TRUE(RunUntilDone());
    // Taking the bytes after each play keeps one clip's sound out of the next comparison.
    heard = Captured();
    EXPECT_EQ(std::string(heard.begin(), heard.end()), ulaw);
    // At half the engine's loudness every sample is halved, within one.
    RyAudioSetDeviceLoudness(50);
    Play(TheFiles().Path("be16.au"));
    ASSERT_TRUE(RunUntilDone());
    heard = Captured();
    // Equal sizes keep the indexes into be16 below within range.
    ASSERT_EQ(heard.size(), be16.size());
    for (size_t index = 0; index + 1 < heard.size(); index += 2)
    {
        // Two bytes make a sample, low byte first: 34 12 is 0x1234, or 4660, and should be heard
        // near 2330. The casts to uint8_t matter where char is signed, as a low byte of 0x80 or
        // more would otherwise spread its sign over the high byte.
        int full = int16_t(uint8_t(be16[index]) | uint8_t(be16[index + 1]) << 8);
        int half = int16_t(heard[index] | heard[index + 1] << 8);
        // Dividing by 2.0 keeps the half of an odd sample: -257 gives -128.5, so both -129 and
        // -128 pass.
        EXPECT_NEAR(half, full / 2.0, 1) << index;
    }
}

TEST_F(SoundOutputTest, StoppingEndsTheSoundAndALoopingOnePlaysAgain)
{
    Play(TheFiles().Path("tone.wav"));
    ASSERT_EQ(Sound(), "tone.wav");
    RyExecMultimedia::ExecStopPlaying(context);
    // Stopping takes effect at once, without running the engine's wait.
    EXPECT_EQ(Sound(), "done");
    // Looping, the sound is still the current one after more than twice its length.
    std::string once = Slurp(TheFiles().Path("be16.raw"));
    RyGStreamerSoundSetCapture(true);
    context.SetStatus(kRyExecStatusNormal);
    RyExecMultimedia::ExecPlayAudioClip(context, nullptr, 0,
                                        MakeString(TheFiles().Path("be16.au").c_str()), true);
    std::vector<uint8_t> heard;
    double end = RyScreenGetCurrentTime() + 10;
    // The clip is 0.2 seconds at 8000 samples of two bytes, 3200 bytes, so this gathers at least
    // 9600 or gives up after ten seconds.
    while (heard.size() < 3 * once.size() && RyScreenGetCurrentTime() < end)
    {
        (void)RyScreenContextGet().Wait(0.05, true, false);
        std::vector<uint8_t> more = Captured();
        heard.insert(heard.end(), more.begin(), more.end());
    }
    EXPECT_EQ(Sound(), "be16.au");
    // Asserted first because the slice below would run past the end of a shorter capture.
    ASSERT_GE(heard.size(), 3 * once.size());
    // The second pass, bytes 3200 to 6399, has to equal the clip exactly, so the loop adds no gap
    // and loses no samples.
    EXPECT_EQ(std::string(heard.begin() + std::ptrdiff_t(once.size()),
                          heard.begin() + std::ptrdiff_t(2 * once.size())),
              once);
    RyExecMultimedia::ExecStopPlaying(context);
    EXPECT_EQ(Sound(), "done");
}

TEST_F(SoundOutputTest, TheVersionIsTheBackEndsOwn)
{
    RyOwned<RyString> version;
    RyExecMultimedia::EvalQtVersion(context, version.out());
    // Searching backwards from position 0 can match only at the start, so this tests the prefix
    // and leaves the rest of the version open.
    EXPECT_EQ(Text(version).rfind("GStreamer 1.", 0), 0u) << Text(version);
}

TEST_F(SoundOutputTest, ANameWithoutDataAndADamagedFileAreRefused)
{
    // Both names leave a text in the result, but only the damaged file also sets the error status;
    // a missing one lets the script go on.
    struct Row
    {
        std::string name;
        const char *result;
        bool fails;
    } rows[] = {
        {TheFiles().Path("missing.wav"), "no data in audioClip", false},
        {TheFiles().Path("cut.wav"), "error reading audioClip", true},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        Play(row.name);
        EXPECT_EQ(Result(), row.result);
        EXPECT_EQ(context.GetStatus() == kRyExecStatusError, row.fails);
        // A refused clip must not stay behind as the current sound.
        EXPECT_EQ(RyCurrentSound, nullptr);
        EXPECT_EQ(Sound(), "done");
    }
}

} // namespace

// Audio clips playing on a recording stand-in for the sound device: what the device is handed
// for each encoding (mu-law against Python's audioop), what a played clip saves, the volume from
// the engine's and the clip's loudness (also changed while it plays), the end of a sound, and a
// machine with no device, where the card hears "playStopped" at the clip's end time.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "controls/audio_clip.h"
#include "controls/audio_mulaw.h"
#include "controls/sound_device.h"
#include "objects/engine/predefined_names.h"
#include "objects/io/handle.h"
#include "objects/object/owned_handle.h"
#include "platform/interface/screen_context.h"
#include "stack/core/current_sound.h"
#include "stack/tests/stack_test_support.h"

namespace
{

// What the newest stand-in device was given and told.
struct Heard
{
    // Stays false unless the factory is called, which is how a test can tell that no device was
    // asked for.
    bool opened = false;
    RySoundFormat format{};
    std::vector<uint8_t> samples;
    // Lies outside the range 0 to 1, so a volume that was never set cannot be taken for silence.
    double volume = -1;
    bool done = false;
};

// Global because the factory is a plain function pointer and can carry no state of its own. Tests
// reset it before a play they want to judge alone.
Heard s_heard;

class RecordingDevice final : public RySoundDevice
{
  public:
    void SetVolume(double volume) override { s_heard.volume = volume; }
    // A sound ends when a test sets done, not when time passes.
    bool IsDone(bool) override { return s_heard.done; }
};

RySoundDevice *PlayOnRecorder(const RySoundFormat &format, const uint8_t *samples, uint32_t count,
                              double volume)
{
    s_heard.opened = true;
    s_heard.format = format;
    // The samples are copied, since the caller may free its buffer as soon as the factory returns.
    // The count is in bytes, whatever the sample width.
    s_heard.samples.assign(samples, samples + count);
    s_heard.volume = volume;
    return new RecordingDevice;
}

std::unique_ptr<uint8_t[]> Bytes(const std::vector<uint8_t> &bytes)
{
    // The buffer is one byte longer than the data; that byte is not filled, and Clip does not
    // count it in the size it passes on.
    std::unique_ptr<uint8_t[]> copy(new uint8_t[bytes.size() + 1]);
    std::copy(bytes.begin(), bytes.end(), copy.get());
    return copy;
}

// The clip as its saved record reads back: its samples and format.
std::pair<std::vector<uint8_t>, uint16_t> SavedAndReadBack(RyAudioClip &clip)
{
    RyIOHandle *handle = nullptr;
    EXPECT_TRUE(RyIOHandleCreateMemory(handle));
    EXPECT_EQ(clip.Save(handle, 0, false, kRyObjectFileVersionLowest), kRyIOStatusNormal);
    void *bytes = nullptr;
    size_t size = 0;
    // Closing this way hands the written buffer to the caller, who must free it.
    EXPECT_EQ(RyIOHandleCloseTakingBuffer(handle, bytes, size), kRyIOStatusNormal);
    RyAudioClip read;
    RyIOHandle *input = nullptr;
    // After the kind byte, which the stack reads.
    EXPECT_TRUE(RyIOHandleCreateWithData(static_cast<uint8_t *>(bytes) + 1, size - 1, input));
    EXPECT_EQ(read.Load(input, kRyObjectFileVersionLowest), kRyIOStatusNormal);
    RyIOHandleClose(input);
    // Freed only after the input handle that was opened over these bytes is closed.
    std::free(bytes);
    const uint8_t *samples = read.GetSamples();
    // The samples are copied out here because the clip they belong to is destroyed on return.
    return {std::vector<uint8_t>(samples, samples + read.GetByteCount()), read.GetFormat()};
}

class AudioClipPlayTest : public StackFixture
{
  protected:
    void SetUp() override
    {
        StackFixture::SetUp();
        ASSERT_TRUE(RyPredefinedNamesInitialize());
        RyAudioClipRegisterKind();
        RySoundSetDeviceFactory(PlayOnRecorder);
        // Loudness, looping and the device factory are shared by all clips, so each test starts
        // from full volume, no looping and an empty recorder.
        RyAudioSetDeviceLoudness(100);
        RyAudioClipSetLooping(false);
        s_heard = Heard();
        RyObjectHandle::AssignFromObject(RyDefaultStack, stack);
    }
    void TearDown() override
    {
        // The sound is stopped first, while the stack and its objects still exist. The predefined
        // names are released last, after the stack has been torn down.
        RyCurrentSoundStop();
        RySoundSetDeviceFactory(nullptr);
        RyScreenContextGet().ClearTimedMessages();
        StackFixture::TearDown();
        RyPredefinedNamesFinalize();
    }
    // The caller owns the clip it gets. Its name, Ring, is what the playStopped message carries.
    RyAudioClip *Clip(const std::vector<uint8_t> &samples, uint16_t format, uint16_t width,
                      uint16_t rate = 8000, uint16_t channels = 1)
    {
        auto *clip = new RyAudioClip;
        clip->SetName(MakeName("Ring"));
        clip->SetSamples(Bytes(samples), uint32_t(samples.size()), format, channels, width, rate);
        return clip;
    }
};

// Python's G.711 expansion of every code, as 16-bit values.
std::vector<int> AudioopExpansion()
{
    FILE *pipe = popen("python3 -W ignore -c \"import audioop, struct; "
                       "print(' '.join(str(v) for v in struct.unpack('<256h', "
                       "audioop.ulaw2lin(bytes(range(256)), 2))))\"",
                       "r");
    std::vector<int> values;
    // Without python3 or its audioop the list comes back empty or short, which the caller's check
    // for 256 values reports.
    if (pipe == nullptr) return values;
    int value = 0;
    while (fscanf(pipe, "%d", &value) == 1)
        values.push_back(value);
    pclose(pipe);
    return values;
}

TEST_F(AudioClipPlayTest, MuLawExpandsAsAudioopDoesToUnsignedHighBytes)
{
    std::vector<int> expansion = AudioopExpansion();
    ASSERT_EQ(expansion.size(), 256u) << "python3's audioop gives the expansion";
    std::array<uint8_t, 256> codes{}, expanded{};
    for (int code = 0; code < 256; code++)
        codes[size_t(code)] = uint8_t(code);
    RyAudioExpandMuLaw(codes.data(), codes.size(), expanded.data());
    // The device gets the high byte of the 16-bit value, moved up by 128 to be unsigned. Code 0xFF
    // expands to 0 and gives 0x80; code 0x00 expands to -32124, whose high byte is 130, and 130 +
    // 128 = 258 wraps to 2.
    for (int code = 0; code < 256; code++)
        EXPECT_EQ(expanded[size_t(code)], uint8_t(((expansion[size_t(code)] >> 8) & 0xFF) + 128))
            << code;
}

// Linear samples of one or two bytes are converted in the clip itself, so the record afterwards
// holds the converted bytes, marked as wave. Mu-law and wider samples are converted for the device
// only and saved as they came. From the 24-bit sample 12 34 56 the top two bytes are kept and
// swapped to 34 12; the little-endian 01 02 03 04 has its top bytes last, so 03 04 is played.
TEST_F(AudioClipPlayTest, EachEncodingReachesTheDeviceAsLittleEndianAndSavesAsTheRulesSay)
{
    struct Row
    {
        const char *name;
        std::vector<uint8_t> stored;
        uint16_t format, width;
        std::vector<uint8_t> heard;
        uint16_t heard_width;
        // What the record keeps after the play: samples and format.
        std::vector<uint8_t> saved;
        uint16_t saved_format;
    } rows[] = {
        {"16-bit big-endian, swapped in place",
         {0x12, 0x34, 0x80, 0x01},
         kRyAudioFormatLinear,
         2,
         {0x34, 0x12, 0x01, 0x80},
         2,
         {0x34, 0x12, 0x01, 0x80},
         kRyAudioFormatWave},
        {"8-bit signed, made unsigned",
         {0x00, 0x7f, 0x80},
         kRyAudioFormatLinear,
         1,
         {0x80, 0xff, 0x00},
         1,
         {0x80, 0xff, 0x00},
         kRyAudioFormatWave},
        {"mu-law, expanded and saved as imported",
         {0xff, 0x00, 0x7f},
         kRyAudioFormatMuLaw,
         1,
         {0x80, 0x02, 0x80},
         1,
         {0xff, 0x00, 0x7f},
         kRyAudioFormatMuLaw},
        {"24-bit big-endian, its high bytes played",
         {0x12, 0x34, 0x56, 0xfe, 0xdc, 0xba},
         kRyAudioFormatLinear,
         3,
         {0x34, 0x12, 0xdc, 0xfe},
         2,
         {0x12, 0x34, 0x56, 0xfe, 0xdc, 0xba},
         kRyAudioFormatLinear},
        {"32-bit little-endian wave, its high bytes played",
         {0x01, 0x02, 0x03, 0x04},
         kRyAudioFormatWave,
         4,
         {0x03, 0x04},
         2,
         {0x01, 0x02, 0x03, 0x04},
         kRyAudioFormatWave},
        {"wave bytes as they are",
         {0x10, 0x20},
         kRyAudioFormatWave,
         2,
         {0x10, 0x20},
         2,
         {0x10, 0x20},
         kRyAudioFormatWave},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        // Without this reset, a row that never reached the device could pass on the bytes of the
        // row before.
        s_heard = Heard();
        std::unique_ptr<RyAudioClip> clip(Clip(row.stored, row.format, row.width));
        RyCurrentSoundSet(clip.get(), nullptr);
        ASSERT_TRUE(clip->PlayOrSchedule());
        EXPECT_EQ(s_heard.samples, row.heard);
        EXPECT_EQ(s_heard.format.width, row.heard_width);
        EXPECT_EQ(s_heard.format.rate, 8000u);
        // Saving has to come after the play, because playing is what converts the samples.
        auto [saved, format] = SavedAndReadBack(*clip);
        EXPECT_EQ(saved, row.saved);
        EXPECT_EQ(format, row.saved_format);
        // The sound is let go while its clip still exists; the clip is deleted at the end of this
        // pass.
        RyCurrentSoundStop();
    }
}

TEST_F(AudioClipPlayTest, TheVolumeIsTheEngineLoudnessTimesTheClipsAlsoWhilePlaying)
{
    std::unique_ptr<RyAudioClip> clip(Clip({0x00, 0x01}, kRyAudioFormatWave, 1));
    clip->SetLoudness(50);
    RyCurrentSoundSet(clip.get(), nullptr);
    ASSERT_TRUE(clip->PlayOrSchedule());
    // Engine 100 and clip 50 give 1.0 * 0.5 = 0.5. With the engine at 40 it is 0.4 * 0.5 = 0.2,
    // and the playing device hears of it without a new play.
    EXPECT_DOUBLE_EQ(s_heard.volume, 0.5);
    RyAudioSetDeviceLoudness(40);
    EXPECT_EQ(RyAudioGetDeviceLoudness(), 40);
    EXPECT_DOUBLE_EQ(s_heard.volume, 0.2);
    // The silent case comes last, so the device is left at volume 0 for the check after the loop.
    for (auto [set, read] : {std::pair{250, 100}, {-5, 0}})
    {
        RyAudioSetDeviceLoudness(set);
        EXPECT_EQ(RyAudioGetDeviceLoudness(), read);
    }
    EXPECT_EQ(s_heard.volume, 0);
    // Setting returns the clamped value. At full loudness the clip carries no loudness flag.
    EXPECT_EQ(clip->SetLoudness(250), 100);
    EXPECT_EQ(clip->GetFlags() & kRyAudioClipFlagLoudness, 0u);
    EXPECT_EQ(clip->SetLoudness(-5), 0);
}

TEST_F(AudioClipPlayTest, AnEndedSoundIsLetGoItsStackHearsItAndATemporaryClipGoes)
{
    // Held by a plain pointer because a temporary clip is deleted when its sound ends; an owning
    // pointer would delete it a second time.
    RyAudioClip *clip = Clip({0x00, 0x01}, kRyAudioFormatWave, 1);
    clip->MarkTemporary();
    RyCurrentSoundSet(clip, nullptr);
    // While the device is still playing, an update must leave the clip as the current sound.
    RyAudioClipUpdateCurrentSound();
    EXPECT_EQ(RyObjectHandle::Get(RyCurrentSound), clip);
    // The retained handle outlives the clip, so the test can ask whether the clip is gone without
    // touching its memory.
    RyOwnedHandle watch = RyOwnedHandle::Retaining(clip->GetHandle());
    s_heard.done = true;
    MessageLog().clear();
    // Calling the timer directly makes the clip notice the end at once, with no wait for a
    // scheduled message.
    clip->Timer(kRyInternalName, nullptr);
    EXPECT_EQ(RyCurrentSound, nullptr);
    EXPECT_EQ(MessageLog(), std::vector<std::string>{"root playStopped Ring"});
    EXPECT_FALSE(RyObjectHandle::IsValid(watch));
    RyDeletionPoolDrainCurrent();
}

TEST_F(AudioClipPlayTest, WithoutADeviceTheCardHearsTheEndWhenTheClipWouldHaveEnded)
{
    RySoundSetDeviceFactory(nullptr);
    // 16000 bytes of 16-bit mono at 4000 a second: two seconds.
    std::unique_ptr<RyAudioClip> clip(
        Clip(std::vector<uint8_t>(16000, 0), kRyAudioFormatLinear, 2, 4000));
    RyCurrentSoundSet(clip.get(), nullptr);
    double before = RyScreenGetCurrentTime();
    // False means no device took the sound, yet the end has been scheduled all the same.
    EXPECT_FALSE(clip->PlayOrSchedule());
    double after = RyScreenGetCurrentTime();
    const std::vector<RyPendingMessage> &pending = RyScreenContextGet().GetTimedMessages();
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(RyObjectHandle::Get(pending[0].target), card);
    // The clock is read on both sides of the play, so the due time must lie between the two
    // readings plus the clip's length, 16000 / (2 * 4000) = 2 seconds. No exact time has to be
    // guessed.
    EXPECT_GE(pending[0].fire_time, before + 2);
    EXPECT_LE(pending[0].fire_time, after + 2);
    EXPECT_FALSE(s_heard.opened);
}

} // namespace

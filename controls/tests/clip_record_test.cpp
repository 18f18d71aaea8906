// The audio and video clips' records, against bytes worked out by hand from the record's
// layout at the Unicode, the native and the oldest format; what a loaded clip holds; damaged
// records that end the load without a crash; and the video clip's text and temporary file.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "foundation/strings/strings.h"

#include "controls/audio_clip.h"
#include "controls/video_clip.h"
#include "objects/engine/predefined_names.h"
#include "objects/io/primitives.h"
#include "objects/tests/stream_bytes.h"
#include "stack/control/kinds.h"
#include "testing/test_text.h"

namespace
{

using namespace std::string_literals;

class ClipRecordTest : public BigEndianTest
{
  protected:
    void SetUp() override
    {
        BigEndianTest::SetUp();
        ASSERT_TRUE(RyPredefinedNamesInitialize());
    }
    void TearDown() override
    {
        RyPredefinedNamesFinalize();
        BigEndianTest::TearDown();
    }

    static std::string Saved(RyObject &clip, uint32_t version)
    {
        return Written([&](RyIOHandle *handle) { return clip.Save(handle, 0, false, version); });
    }
    // The record read back past its kind byte; the byte after it must be left for the caller.
    static RyIOStatus Load(RyObject &clip, const std::string &bytes, uint32_t version)
    {
        ReadHandle handle(bytes.substr(1) + "\x05");
        RyIOStatus status = clip.Load(handle, version);
        if (status != kRyIOStatusNormal) return status;
        uint8_t next = 0;
        EXPECT_EQ(RyIOReadUInt8(next, handle), kRyIOStatusNormal);
        EXPECT_EQ(next, 5);
        return status;
    }
    static void Name(RyObject &clip, const char *name)
    {
        clip.SetId(1004);
        RyOwned<RyName> owned;
        ASSERT_TRUE(RyNameCreateWithNativeChars(name, uint32_t(strlen(name)), owned.out()));
        clip.SetName(owned);
    }
};

// Each format writes the name its own way; from 2700 on the object record ends with a check
// byte whose value is the writer's own, so the bytes before and after it are compared.
struct Format
{
    uint32_t version;
    const char *name; // the name "s"
    bool check_byte;
};
const Format kFormats[] = {
    {8100, "0001 73", true},   // compact UTF-8
    {5500, "0002 7300", true}, // native with its terminator
    {2400, "0002 7300", false},
};

void ExpectRecord(const std::string &bytes, const std::string &head, const std::string &tail,
                  const Format &format)
{
    size_t check = format.check_byte ? 1 : 0;
    ASSERT_EQ(bytes.size(), head.size() + check + tail.size()) << HexOf(bytes);
    EXPECT_EQ(HexOf(bytes.substr(0, head.size())), HexOf(head)) << format.version;
    EXPECT_EQ(HexOf(bytes.substr(head.size() + check)), HexOf(tail)) << format.version;
}

TEST_F(ClipRecordTest, AnAudioClipAtEachFormat)
{
    RyAudioClip clip;
    Name(clip, "s");
    auto samples = std::make_unique<uint8_t[]>(3);
    samples[0] = 0x80, samples[1] = 0x00, samples[2] = 0x7f;
    clip.SetSamples(std::move(samples), 3, kRyAudioFormatWave, 2, 2, 44100);
    struct Loudness
    {
        int64_t set;
        const char *flags; // the object flags: the defaults, with the loudness bit when saved
        const char *tail;  // what follows the byte count, samples and sample fields
    } loudnesses[] = {
        {100, "00000960", ""}, {50, "00004960", "0032"}, // loudness 50
    };
    for (const Loudness &loudness : loudnesses)
        for (const Format &format : kFormats)
        {
            clip.SetLoudness(loudness.set);
            std::string head = BytesOfHex(std::string("14") +     // kind: audio clip
                                          "000003ec" +            // id 1004
                                          format.name +           // name
                                          loudness.flags +        // flags
                                          "0000 0000"             // colour mask, colour count
                                          "0000"                  // additional flags: none
                                          "0000 0000 0000 0000"); // rectangle
            std::string tail = BytesOfHex(std::string("00000003 80007f") + // byte count, samples
                                          "0002" +                         // format: wave
                                          "0002" +                         // channels
                                          "0002" +                         // width
                                          "ac44" +                         // rate 44100
                                          loudness.tail);
            std::string saved = Saved(clip, format.version);
            ExpectRecord(saved, head, tail, format);

            RyAudioClip read;
            ASSERT_EQ(Load(read, saved, format.version), kRyIOStatusNormal) << format.version;
            EXPECT_EQ(Utf8(RyNameGetString(read.GetName())), "s");
            ASSERT_EQ(read.GetByteCount(), 3u);
            EXPECT_EQ(std::string(reinterpret_cast<const char *>(read.GetSamples()), 3),
                      "\x80\x00\x7f"s);
            EXPECT_EQ(read.GetFormat(), kRyAudioFormatWave);
            EXPECT_EQ(read.GetChannels(), 2);
            EXPECT_EQ(read.GetWidth(), 2);
            EXPECT_EQ(read.GetRate(), 44100);
            EXPECT_EQ(read.GetLoudness(), loudness.set);
            EXPECT_EQ(HexOf(Saved(read, format.version)), HexOf(saved));
        }
}

TEST_F(ClipRecordTest, AnEmptyAudioClipKeepsItsDefaults)
{
    RyAudioClip clip;
    Name(clip, "s");
    std::string saved = Saved(clip, 8100);
    EXPECT_EQ(HexOf(saved.substr(saved.size() - 12)),
              HexOf(BytesOfHex("00000000"                // no samples
                               "0000 0001 0001 1f40"))); // linear, mono, one byte, 8000
    RyAudioClip read;
    ASSERT_EQ(Load(read, saved, 8100), kRyIOStatusNormal);
    EXPECT_EQ(read.GetSamples(), nullptr);
    EXPECT_EQ(read.GetRate(), 8000);
    EXPECT_EQ(read.GetLoudness(), 100);
}

TEST_F(ClipRecordTest, TheRateFieldHoldsItsWholeRange)
{
    // The rate is 16 bits wide in the clip and in the record: its ends come back as they went.
    struct Row
    {
        uint16_t rate;
        const char *stored;
    } rows[] = {{1, "0001"}, {48000, "bb80"}, {65535, "ffff"}};
    for (const Row &row : rows)
    {
        RyAudioClip clip;
        clip.SetSamples(nullptr, 0, kRyAudioFormatLinear, 1, 1, row.rate);
        std::string saved = Saved(clip, 8100);
        EXPECT_EQ(HexOf(saved.substr(saved.size() - 2)), row.stored);
        RyAudioClip read;
        ASSERT_EQ(Load(read, saved, 8100), kRyIOStatusNormal);
        EXPECT_EQ(read.GetRate(), row.rate);
    }
}

TEST_F(ClipRecordTest, AVideoClipAtEachFormat)
{
    RyVideoClip clip;
    Name(clip, "s");
    ASSERT_TRUE(clip.SetText(RySTR("mov")));
    uint16_t rate = 25;
    struct Row
    {
        const char *what;
        bool frame_rate;
        double scale; // 0 for none set
        const char *flags;
        const char *tail; // after the byte count and the data
        double read_scale;
    } rows[] = {
        {"nothing set", false, 0, "00000960", "", 1.0},
        {"a frame rate", true, 0, "00004960", "0019", 1.0}, // rate 25
        // Half is 32767.5 units, truncated.
        {"half scale", false, 0.5, "00008960", "00007fff", 32767 / 65535.0},
        {"both", true, 2, "0000c960", "0019 0001fffe", 2.0}, // rate, scale 131070 units
        // -16383.75 units, truncated towards zero.
        {"a scale below zero", false, -0.25, "00008960", "ffffc001", -16383 / 65535.0},
    };
    for (const Row &row : rows)
        for (const Format &format : kFormats)
        {
            RyVideoClip video;
            Name(video, "s");
            ASSERT_TRUE(video.SetText(RySTR("mov")));
            video.SetFrameRate(row.frame_rate ? &rate : nullptr);
            if (row.scale != 0) video.SetScale(row.scale);
            std::string head = BytesOfHex(std::string("15") + // kind: video clip
                                          "000003ec" + format.name + row.flags +
                                          "0000 0000 0000 0000 0000 0000 0000");
            std::string tail = BytesOfHex(std::string("00000003 6d6f76") + row.tail);
            std::string saved = Saved(video, format.version);
            ExpectRecord(saved, head, tail, format);

            RyVideoClip read;
            ASSERT_EQ(Load(read, saved, format.version), kRyIOStatusNormal) << row.what;
            RyOwned<RyString> text;
            ASSERT_TRUE(read.GetText(text.out()));
            EXPECT_EQ(Utf8(text), "mov") << row.what;
            uint16_t read_rate = 0;
            EXPECT_EQ(read.GetFrameRate(read_rate), row.frame_rate) << row.what;
            if (row.frame_rate)
            {
                EXPECT_EQ(read_rate, 25);
            }
            EXPECT_DOUBLE_EQ(read.GetScale(), row.read_scale) << row.what;
            EXPECT_EQ(HexOf(Saved(read, format.version)), HexOf(saved)) << row.what;
        }
}

TEST_F(ClipRecordTest, ClearingTheFrameRateDropsItFromTheRecord)
{
    RyVideoClip clip;
    uint16_t rate = 30;
    clip.SetFrameRate(&rate);
    clip.SetFrameRate(nullptr);
    uint16_t read = 0;
    EXPECT_FALSE(clip.GetFrameRate(read));
    std::string saved = Saved(clip, 8100);
    EXPECT_EQ(HexOf(saved.substr(saved.size() - 4)), "00000000") << "the record ends at the data";
}

TEST_F(ClipRecordTest, DamagedRecordsEndTheLoad)
{
    RyAudioClip audio;
    auto samples = std::make_unique<uint8_t[]>(4);
    audio.SetSamples(std::move(samples), 4, kRyAudioFormatLinear, 1, 1, 8000);
    audio.SetLoudness(10);
    RyVideoClip video;
    ASSERT_TRUE(video.SetText(RySTR("abcd")));
    uint16_t rate = 12;
    video.SetFrameRate(&rate);
    video.SetScale(3);
    for (RyObject *clip : {static_cast<RyObject *>(&audio), static_cast<RyObject *>(&video)})
    {
        std::string saved = Saved(*clip, 8100).substr(1);
        // Every record cut short fails, whichever field it ends in.
        for (size_t length = 0; length < saved.size(); length++)
        {
            ReadHandle handle(saved.substr(0, length));
            std::unique_ptr<RyObject> read(RyClipKindCreate(uint8_t(Saved(*clip, 8100)[0])));
            ASSERT_NE(read, nullptr);
            EXPECT_NE(read->Load(handle, 8100), kRyIOStatusNormal) << length;
        }
        // A byte count beyond the stream is refused before anything is allocated.
        std::string huge = saved;
        size_t count_at = saved.size() - (clip == &audio ? 4 + 4 + 8 + 2 : 4 + 4 + 2 + 4);
        huge.replace(count_at, 4, "\xff\xff\xff\xf0");
        ReadHandle handle(huge);
        std::unique_ptr<RyObject> read(RyClipKindCreate(uint8_t(Saved(*clip, 8100)[0])));
        EXPECT_NE(read->Load(handle, 8100), kRyIOStatusNormal);
    }
}

TEST_F(ClipRecordTest, VideoTextOutsideTheNativeSetStoresQuestionMarks)
{
    RyVideoClip clip;
    // A Greek capital omega and a Han character: neither is a native character.
    const char16_t chars[] = u"a\u03a9b\u4e2d";
    RyOwned<RyString> text;
    ASSERT_TRUE(RyStringCreateWithChars(chars, 4, text.out()));
    ASSERT_TRUE(clip.SetText(text));
    ASSERT_EQ(clip.GetByteCount(), 4u);
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(clip.GetData()), 4), "a?b?");
}

TEST_F(ClipRecordTest, AVideoClipWithoutDataMakesNoTemporaryFile)
{
    RyVideoClip clip;
    RyStringRef path = nullptr;
    EXPECT_FALSE(clip.WriteTempFile(path));
    EXPECT_EQ(path, nullptr);
}

} // namespace

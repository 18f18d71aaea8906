// Sound files into audio clips: files Python's sunau, aifc and wave modules and sox write, each
// against the fields and samples Python reads back from it (AU in both encodings, AIFF's 80-bit
// rates, a WAV whose data follows a LIST chunk, 96 kHz joined down to 48 kHz, 8-bit WAV, raw
// bytes), and damaged headers that fail without touching the clip or reading past the file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "controls/audio_clip.h"
#include "objects/io/handle.h"
#include "objects/object/deletion_pool.h"
#include "stack/window/engine_view.h"
#include "testing/temporary_folder.h"
#include "testing/test_text.h"

namespace
{

// Feeds sound files to RyAudioClip::Import through in-memory handles and compares the clip with
// what was expected. The good files come from a script that runs once, and beside each lie an
// .expect file with four numbers and a .pcm file with the samples. The damaged ones are put
// together in the test from byte strings, each checked on a new clip. Slurp reads a file whole and
// gives an empty string for one that cannot be opened, so a missing fixture shows up as a failed
// comparison.
std::string Slurp(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Runs the script that writes the fixtures into a temporary folder. The folder is the first
// member, so it exists before the constructor body needs its path.
struct Sounds
{
    RyTemporaryFolder folder{"ry_sounds"};
    bool made = false;
    Sounds()
    {
        std::string command = "python3 '" RY_SOURCE_DIR "/controls/tests/data/write_sounds.py' '" +
                              folder.Path().string() + "' > /dev/null 2>&1";
        // The result is 0 only when the shell could run the script and the script succeeded. It is
        // kept in a flag because a constructor cannot use a fatal assertion; the test that needs
        // the files asserts it.
        made = std::system(command.c_str()) == 0;
    }
};

// The static is built on the first call, so the script runs at most once, and only if a test asks
// for the files. The folder then lives until the program ends.
Sounds &TheSounds()
{
    static Sounds sounds;
    return sounds;
}

class AudioClipImportTest : public testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(RyDeletionPoolsInitialize());
        // The stack globals are reset before and after each test, so nothing left by one reaches
        // the next.
        RyStackGlobalsReset();
    }
    void TearDown() override
    {
        RyDeletionPoolsFinalize();
        RyStackGlobalsReset();
    }
    // The path only names the clip; the bytes come from the handle, which is closed whether or not
    // the import succeeds and while the caller's bytes are still alive.
    static bool Import(RyAudioClip &clip, const std::string &bytes, const char *path)
    {
        RyIOHandle *handle = nullptr;
        EXPECT_TRUE(RyIOHandleCreateWithData(bytes.data(), bytes.size(), handle));
        RyOwned<RyString> name;
        EXPECT_TRUE(RyStringCreateWithCString(path, name.out()));
        bool imported = clip.Import(name, handle);
        RyIOHandleClose(handle);
        return imported;
    }
};

TEST_F(AudioClipImportTest, FilesOfEveryKindGiveTheFieldsAndSamplesTheirWritersPutThere)
{
    ASSERT_TRUE(TheSounds().made) << "python3 and sox write the fixtures";
    const char *names[] = {
        "be16.au",          "ulaw.au",  "stereo8000.aiff", "stereo11025.aiff", "stereo22050.aiff",
        "stereo44100.aiff", "list.wav", "hi.wav",          "sox8.wav",         "raw.bin"};
    for (const char *name : names)
    {
        std::string path = TheSounds().folder.PathOf(name);
        std::istringstream expect(Slurp(path + ".expect"));
        // If the .expect file is missing or empty, nothing is extracted and the format stays -1,
        // which no clip has.
        int format = -1, channels = 0, width = 0, rate = 0;
        expect >> format >> channels >> width >> rate;
        std::string pcm = Slurp(path + ".pcm");
        RyAudioClip clip;
        ASSERT_TRUE(Import(clip, Slurp(path), ("/sounds/" + std::string(name)).c_str())) << name;
        EXPECT_EQ(clip.GetFormat(), format) << name;
        EXPECT_EQ(clip.GetChannels(), channels) << name;
        EXPECT_EQ(clip.GetWidth(), width) << name;
        EXPECT_EQ(clip.GetRate(), rate) << name;
        // This must be fatal, because the next check reads pcm.size() bytes from the clip's
        // samples and would run past a shorter buffer.
        ASSERT_EQ(clip.GetByteCount(), pcm.size()) << name;
        EXPECT_EQ(std::string(reinterpret_cast<const char *>(clip.GetSamples()), pcm.size()), pcm)
            << name;
        // The clip is named after the last part of the path, without /sounds/.
        EXPECT_EQ(Utf8(TextOf(RyNameGetString(clip.GetName()))), name);
    }
}

TEST_F(AudioClipImportTest, DamagedHeadersFailWithoutTouchingTheClip)
{
    // Each cast keeps the low eight bits, so be32(24) ends in byte 24 and le32(24) begins with it.
    // The braces build the string from four characters, zeros included.
    auto be32 = [](uint32_t v) {
        return std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
    };
    auto le32 = [](uint32_t v) {
        return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
    };
    // The explicit lengths are needed because these literals contain zero bytes, where a plain C
    // string would stop. The body is 4 + 4 + 4 + 4 = 16 bytes here and 8 + 10 = 18 in the next
    // chunk, as their size fields say.
    std::string fmt = "fmt " + le32(16) + std::string("\x01\x00\x01\x00", 4) + le32(8000) +
                      le32(16000) + std::string("\x02\x00\x10\x00", 4);
    std::string comm = "COMM" + be32(18) + std::string("\x00\x01\x00\x00\x00\x02\x00\x10", 8) +
                       std::string("\x40\x0b\xfa\x00\x00\x00\x00\x00\x00\x00", 10);
    struct Row
    {
        const char *name;
        std::string bytes;
    };
    const Row rows[] = {
        {"an empty file", ""},
        {"an AU header longer than the file",
         ".snd" + be32(4000) + be32(4) + be32(3) + be32(8000) + be32(1) + "abcd"},
        {"an AU without channels", ".snd" + be32(24) + be32(4) + be32(3) + be32(8000) + be32(0)},
        {"a WAV without fmt", "RIFF" + le32(20) + "WAVE" + "data" + le32(4) + "abcd"},
        {"a WAV whose data runs past the end",
         "RIFF" + le32(100) + "WAVE" + fmt + "data" + le32(1000) + "abcd"},
        {"a WAV whose chunks run out", "RIFF" + le32(100) + "WAVE" + fmt + "LIST" + le32(900)},
        {"an AIFF without SSND", "FORM" + be32(100) + "AIFF" + comm},
        {"an AIFF with a short COMM",
         "FORM" + be32(100) + "AIFF" + "COMM" + be32(6) + "\x00\x01\x00\x00\x00\x02"},
        {"an AIFF whose SSND runs past the end",
         "FORM" + be32(100) + "AIFF" + comm + "SSND" + be32(500) + std::string(8, '\0') + "ab"},
    };
    for (const Row &row : rows)
    {
        RyAudioClip clip;
        RyNameRef before = clip.GetName();
        EXPECT_FALSE(Import(clip, row.bytes, "/sounds/bad")) << row.name;
        EXPECT_EQ(clip.GetByteCount(), 0u) << row.name;
        // 8000 is the rate of a new clip, so a failed import leaves the defaults in place.
        EXPECT_EQ(clip.GetRate(), 8000) << row.name;
        EXPECT_EQ(clip.GetName(), before) << row.name;
    }
    // Samples far into the file, after a long chunk, and longer than the first bytes read.
    std::string list(70000, 'L');
    std::string data(100000, '\0');
    // The extra i / 256 makes each block of 256 bytes differ from the one before: index 0 holds 0
    // and index 256 holds 1. A block read twice or left out would show.
    for (size_t i = 0; i < data.size(); i++)
        data[i] = char(i * 7 + i / 256);
    // The samples begin at byte 12 + 24 + 8 + 70000 + 8 = 70052. The RIFF size says just 100, so
    // the import has to follow the chunk sizes and not stop at that figure.
    std::string far = "RIFF" + le32(100) + "WAVE" + fmt + "LIST" + le32(uint32_t(list.size())) +
                      list + "data" + le32(uint32_t(data.size())) + data;
    RyAudioClip wav;
    ASSERT_TRUE(Import(wav, far, "far.wav"));
    ASSERT_EQ(wav.GetByteCount(), data.size());
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(wav.GetSamples()), data.size()), data);
    RyAudioClip short_data;
    // One byte short of what the data chunk claims is a failure, not a shorter clip.
    EXPECT_FALSE(Import(short_data, far.substr(0, far.size() - 1), "short.wav"));
    // The same AIFF with its samples is read.
    RyAudioClip clip;
    ASSERT_TRUE(Import(clip,
                       "FORM" + be32(100) + "AIFF" + comm + "SSND" + be32(12) +
                           std::string(8, '\0') + "abcd",
                       "good"));
    EXPECT_EQ(clip.GetRate(), 8000);
    // The SSND chunk counts 12 bytes, but its first 8 are header fields, which leaves 4 bytes of
    // samples.
    EXPECT_EQ(clip.GetByteCount(), 4u);
}

} // namespace

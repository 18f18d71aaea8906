// Movies the play command is given as data, in the text itself or behind a URL: each plays from a
// file of the engine's own in the temporary folder, which lasts until "playStopped" and goes with
// its player; the files an engine that is no longer running left there are removed, a running
// one's kept.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

#include "controls/player/player.h"
#include "controls/video_clip.h"
#include "exec/interface/multimedia.h"
#include "foundation/strings/string_encoding.h"
#include "objects/system/facade.h"
#include "platform/interface/screen_context.h"
#include "script/result_variable.h"
#include "script/variable.h"
#include "stack/control/kinds.h"
#include "stack/tests/property_test_support.h"
#include "testing/temporary_folder.h"

namespace
{

// A 12-frame, 64 × 48 Theora movie, held both as a file and as the bytes read back from it. The
// bytes stay empty when gst-launch-1.0 fails, and the size check in SetUp then fails the test.
struct Bars
{
    RyTemporaryFolder folder{"ry_movie_data"};
    std::string path, bytes;
    Bars()
    {
        path = folder.PathOf("bars.ogv");
        std::string make = "gst-launch-1.0 -q videotestsrc pattern=smpte num-buffers=12 ! "
                           "video/x-raw,width=64,height=48,framerate=30/1 ! videoconvert ! "
                           "theoraenc ! oggmux ! filesink location='" +
                           path + "' > /dev/null 2>&1";
        if (std::system(make.c_str()) != 0) return;
        std::ifstream in(path, std::ios::binary);
        std::stringstream read;
        read << in.rdbuf();
        bytes = read.str();
    }
};

Bars &TheBars()
{
    // Built at the first call and kept until the process ends, so the movie is encoded once and
    // its file stays there for the binfile: row.
    static Bars bars;
    return bars;
}

std::string TemporaryFolder()
{
    RyOwned<RyString> folder;
    // EXPECT_TRUE, because the fatal ASSERT macros return without a value and cannot stand in a
    // function that returns a string.
    EXPECT_TRUE(RySystemGetStandardFolder(RySTR("temporary"), folder.out()));
    return Utf8(TextOf(folder));
}

class VideoClipPlayTest : public PropertyFixture
{
  protected:
    void SetUp() override
    {
        PropertyFixture::SetUp();
        // A fatal failure in SetUp keeps the test body from running, so the tests can rely on at
        // least 4096 bytes of movie.
        ASSERT_GT(TheBars().bytes.size(), 4095u) << "gst-launch-1.0 writes the movie";
        RyPlayerRegisterKind();
        RyObjectHandle::AssignFromObject(RyDefaultStack, stack);
        stack->SetRect({0, 0, 200, 200});
        stack->OpenWindow(kRyStackModeTopLevel);
        MessageLog().clear();
    }
    // Timed messages are dropped while the stack still stands, and the player kind is unregistered
    // only after the base fixture has been torn down.
    void TearDown() override
    {
        RyScreenContextGet().ClearTimedMessages();
        PropertyFixture::TearDown();
        RyControlKindRegister(kRyKindPlayer, nullptr);
    }
    std::string Movies()
    {
        RyOwned<RyString> movies;
        RyExecMultimedia::EvalMovies(context, movies.out());
        return Text(movies);
    }
    // The file the newest player of the play command shows.
    static std::string PlayedFile()
    {
        // Passes over players that are not live or that something other than the play command
        // made. Finding none gives "", which the test takes as a play that did not start.
        for (RyPlayer *player = RyPlayerListFirst(); player != nullptr;
             player = player->GetNextPlayer())
            if (player->IsLive() && player->IsMadeByPlayCommand())
                return Utf8(TextOf(player->GetFileName()));
        return "";
    }
    // Lets the engine run in short dispatching waits until the movies read "done" or the bound has
    // passed. The last look decides the answer, so a movie that ends during the final wait still
    // counts.
    bool RunUntilNoMovies(double bound = 10)
    {
        double end = RyScreenGetCurrentTime() + bound;
        while (Movies() != "done" && RyScreenGetCurrentTime() < end)
            (void)RyScreenContextGet().Wait(0.05, true, false);
        return Movies() == "done";
    }
};

TEST_F(VideoClipPlayTest, MovieDataPlaysFromItsOwnFileUntilPlayStopped)
{
    RyOwned<RyString> text;
    // The length is given because Ogg data holds zero bytes, at which a C string would end.
    ASSERT_TRUE(RyStringCreateWithNativeChars(TheBars().bytes.data(),
                                              uint32_t(TheBars().bytes.size()), text.out()));
    RyOwned<RyString> url = MakeString(("binfile:" + TheBars().path).c_str());
    const struct
    {
        const char *name;
        RyStringRef given;
    } rows[] = {{"the data itself", text.get()}, {"a binfile: URL", url.get()}};
    for (const auto &row : rows)
    {
        SCOPED_TRACE(row.name);
        // Emptied before each play, so that the text shown when no player is found comes from this
        // row.
        RyTheResult->Clear();
        RyExecMultimedia::ExecPlayVideoClip(context, nullptr, 0, row.given, false, nullptr,
                                            kRyEmptyString);
        std::string file = PlayedFile();
        ASSERT_NE(file, "") << Utf8(TextOf(RyValueAs<RyString>(RyTheResult->GetValueRef())));
        std::filesystem::path played(file);
        EXPECT_EQ(played.parent_path(), std::filesystem::path(TemporaryFolder()));
        // rfind with position 0 matches only at the start, so this checks a prefix: the file's
        // name carries the id of the process that made it, which is what the removal of leftovers
        // goes by.
        EXPECT_EQ(
            played.filename().string().rfind(".vantrel-movie-" + std::to_string(getpid()) + ".", 0),
            0u)
            << file;
        std::ifstream in(file, std::ios::binary);
        std::stringstream read;
        read << in.rdbuf();
        EXPECT_EQ(read.str(), TheBars().bytes);
        // The file has to be gone by the time the movies read "done"; nothing runs between the two
        // checks.
        ASSERT_TRUE(RunUntilNoMovies());
        EXPECT_FALSE(std::filesystem::exists(played));
    }
}

TEST_F(VideoClipPlayTest, LeftoversOfEnginesNoLongerRunningAreRemoved)
{
    std::filesystem::path folder(TemporaryFolder());
    // Beyond the largest process id the kernel hands out.
    std::filesystem::path dead = folder / ".vantrel-movie-4194309.00000000000000aa";
    // The parent process is a running one that is not this test, so its file must be kept for the
    // process being alive and not for being the test's own.
    std::filesystem::path running =
        folder / (".vantrel-movie-" + std::to_string(getppid()) + ".00000000000000bb");
    // Differs from the engine's names in having an x where they have the hyphen, so it is no
    // leftover whatever follows.
    std::filesystem::path other = folder / ".vantrel-moviex.00000000000000cc";
    for (const auto &path : {dead, running, other})
        std::ofstream(path) << "movie";
    RyVideoClipRemoveLeftovers();
    EXPECT_FALSE(std::filesystem::exists(dead));
    EXPECT_TRUE(std::filesystem::exists(running));
    EXPECT_TRUE(std::filesystem::exists(other));
    // The two files that were kept are in the shared temporary folder, so the test takes them away
    // itself. The checks above are not fatal, so this is reached even when one fails.
    std::filesystem::remove(running);
    std::filesystem::remove(other);
}

} // namespace

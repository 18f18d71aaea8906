// Players over GStreamer, on movies gst-launch-1.0 makes for the test: a 2-second 440 Hz tone in
// Vorbis and 2 seconds of 320 × 240 colour bars at 30 frames a second in Theora. The messages a
// played movie sends are recorded in order with the movie time at each; nothing is timed by the
// wall clock beyond a bound that only stops a hung test.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "controls/image/bitmap.h"
#include "controls/player/player.h"
#include "foundation/collections/proper_list.h"
#include "foundation/values/number.h"
#include "platform/interface/screen_context.h"
#include "platform/linux/tests/engine/test_movies.h"
#include "script/property_ids.h"
#include "script/result_variable.h"
#include "script/secure_mode_mask.h"
#include "script/variable.h"
#include "stack/control/kinds.h"
#include "stack/drawing/graphics_context.h"
#include "stack/tests/property_test_support.h"

namespace
{

// One message as it arrived, with the movie's time then.
struct Arrival
{
    // The message without its "root " prefix: the name, then its parameter if it has one, as in
    // "halfway 500".
    std::string line;
    // Read from the player when RunUntil drains the log after a wait pass, so it can be a little
    // later than the moment the message was sent.
    uint64_t time;
};

// Puts one borderless player on a card of an open stack and gathers what reaches the root. A test
// writes properties, calls RunUntil to let messages flow, then reads arrivals directly or through
// Lines and Ticks.
class GStreamerPlayerTest : public PropertyFixture
{
  protected:
    RyPlayer *player = nullptr;
    // Grows across calls of RunUntil; a test that plays more than once clears it in between, so
    // that back() and Ticks speak of the latest play.
    std::vector<Arrival> arrivals;

    void SetUp() override
    {
        // The base goes first because the stack and card used below come from it.
        PropertyFixture::SetUp();
        // A fatal failure here makes GoogleTest skip the test body, so no test runs with player
        // still null.
        ASSERT_TRUE(TheMovies().made) << "gst-launch-1.0 comes with gstreamer1.0-tools";
        // The kind has to be registered before RyControlKindCreate can be asked for a player.
        RyPlayerRegisterKind();
        stack->SetRect({0, 0, 400, 400});
        stack->OpenWindow(kRyStackModeTopLevel);
        player = static_cast<RyPlayer *>(RyControlKindCreate(kRyKindPlayer));
        player->SetId(stack->NextObjectId());
        player->SetRect({10, 10, 128, 128});
        // The sizes and pixel positions expected below are the movie's own, with nothing allowed
        // for a border.
        player->SetFlag(false, kRyObjectFlagShowBorder);
        card->AttachControl(player, nullptr);
        (void)player->Open();
        // Drops whatever opening the stack and player logged, so arrivals begins with messages the
        // test itself caused.
        MessageLog().clear();
    }
    void TearDown() override
    {
        // The base tears down while the player kind is still registered; the registration is
        // withdrawn after that.
        PropertyFixture::TearDown();
        RyControlKindRegister(kRyKindPlayer, nullptr);
    }
    // Runs the wait until the message arrives (or the bound passes), keeping every message
    // that reached the root with the movie time at its arrival.
    bool RunUntil(const std::string &wanted, double bound = 10)
    {
        // The bound is in seconds and covers the whole call, while each wait pass below lasts up
        // to 0.05 seconds.
        double end = RyScreenGetCurrentTime() + bound;
        while (RyScreenGetCurrentTime() < end)
        {
            (void)RyScreenContextGet().Wait(0.05, true, false);
            // The whole log is read before returning, so messages that came in the same pass as
            // the wanted one, even behind it, are kept too. Lines logged for objects other than
            // the root are dropped.
            bool seen = false;
            for (const std::string &line : MessageLog())
                if (line.rfind("root ", 0) == 0)
                {
                    arrivals.push_back({line.substr(5), player->GetCurrentTime()});
                    // Matches by prefix: "currentTimeChanged" accepts "currentTimeChanged 480",
                    // and an empty string accepts whatever reaches the root first.
                    seen = seen || line.substr(5).rfind(wanted, 0) == 0;
                }
            // Emptied on each pass, or the next one would record the same messages again.
            MessageLog().clear();
            if (seen) return true;
        }
        return false;
    }
    // Leaves out the time changes, whose number varies from run to run, so that the remaining
    // messages can be compared as an exact list.
    std::vector<std::string> Lines() const
    {
        std::vector<std::string> lines;
        for (const Arrival &arrival : arrivals)
            if (arrival.line.rfind("currentTimeChanged", 0) != 0) lines.push_back(arrival.line);
        return lines;
    }
    // The movie times carried by the time changes themselves, in milliseconds, as opposed to the
    // time read at arrival. The prefix with its space is 19 characters, so "currentTimeChanged
    // 480" gives 480.
    std::vector<uint64_t> Ticks() const
    {
        std::vector<uint64_t> times;
        for (const Arrival &arrival : arrivals)
            if (arrival.line.rfind("currentTimeChanged ", 0) == 0)
                times.push_back(std::stoull(arrival.line.substr(19)));
        return times;
    }
    // The text of the result, or an empty string when there is no value or it is not a string.
    // Tests use it both to compare an error and to explain a movie that failed to open.
    static std::string Result()
    {
        RyValueRef value = RyTheResult->GetValueRef();
        if (value == nullptr || RyValueGetTypeCode(value) != kRyValueTypeCodeString) return "";
        return Utf8(TextOf(RyValueAs<RyString>(value)));
    }
};

TEST_F(GStreamerPlayerTest, AMovieOpensWithItsTimesAndMedia)
{
    struct Row
    {
        const std::string *path;
        const char *media;
        const char *width;
        const char *height;
    };
    // Both movies go through the same player, so the second row also checks that a new file name
    // replaces the times, media and size of the first.
    const Row rows[] = {{&TheMovies().tone, "audio", "0", "0"},
                        {&TheMovies().bars, "video", "320", "240"}};
    for (const Row &row : rows)
    {
        ASSERT_TRUE(Write(*player, kRyPropertyFileName, row.path->c_str()));
        ASSERT_TRUE(player->IsPrepared()) << Result();
        EXPECT_EQ(Read(*player, kRyPropertyTimeScale), "1000");
        // 2 seconds at a time scale of 1000 is 2000; the tolerance of 34 is just over one frame of
        // 33.3 ms.
        EXPECT_NEAR(std::stod(Read(*player, kRyPropertyDuration)), 2000, 34) << *row.path;
        EXPECT_EQ(Read(*player, kRyPropertyMediaTypes), row.media);
        EXPECT_EQ(Read(*player, kRyPropertyFormattedWidth), row.width);
        EXPECT_EQ(Read(*player, kRyPropertyFormattedHeight), row.height);
        // Opening a movie does not start it; play begins when paused is set to false.
        EXPECT_EQ(Read(*player, kRyPropertyStatus), "paused");
    }
}

TEST_F(GStreamerPlayerTest, PlayingSendsStartedRisingTimesAndOneStopAtTheEnd)
{
    ASSERT_TRUE(Write(*player, kRyPropertyFileName, TheMovies().tone.c_str()));
    // A callback is a time and a message name; it is expected back as "halfway 500", the name
    // followed by the time.
    ASSERT_TRUE(Write(*player, kRyPropertyCallbacks, "500,halfway"));
    ASSERT_TRUE(Write(*player, kRyPropertyPaused, "false"));
    ASSERT_TRUE(RunUntil("playStopped"));
    std::vector<std::string> lines = Lines();
    // An exact list, so a second playStarted or playStopped, or a callback sent twice, fails as
    // well as a missing one.
    EXPECT_EQ(lines, (std::vector<std::string>{"playStarted", "halfway 500", "playStopped"}));
    std::vector<uint64_t> ticks = Ticks();
    ASSERT_GE(ticks.size(), 3u);
    // Equal neighbours are allowed here; the test with a waiting handler demands strictly rising
    // times.
    for (size_t i = 1; i < ticks.size(); i++)
        EXPECT_GE(ticks[i], ticks[i - 1]) << i;
    for (const Arrival &arrival : arrivals)
    {
        if (arrival.line == "halfway 500")
        {
            // The movie runs on between the sending and the reading of the time, so the time may
            // lie past 500 but not before it.
            EXPECT_GE(arrival.time, 500u);
        }
    }
    EXPECT_NEAR(double(arrivals.back().time), 2000, 100) << "stopped at the duration";
    // Nothing wrote paused after play began: the player turned it back on when it reached the end.
    EXPECT_EQ(Read(*player, kRyPropertyPaused), "true");
}

TEST_F(GStreamerPlayerTest, APausedOrStoppedMovieQueuesAndSendsNothing)
{
    ASSERT_TRUE(Write(*player, kRyPropertyFileName, TheMovies().tone.c_str()));
    ASSERT_TRUE(Write(*player, kRyPropertyPaused, "false"));
    ASSERT_TRUE(RunUntil("currentTimeChanged"));
    ASSERT_TRUE(Write(*player, kRyPropertyPaused, "true"));
    // The first round checks a movie paused in mid-play. The end of that round plays it out, so
    // the second makes the same checks on one that stopped by itself.
    for (int stage = 0; stage < 2; stage++)
    {
        SCOPED_TRACE(stage == 0 ? "paused" : "stopped at the end");
        // What the pause itself queued is delivered; from then on nothing more comes.
        (void)RunUntil("never", 0.3);
        // Discards the leftovers of the pause, so that whatever arrives from here on counts
        // against the player.
        arrivals.clear();
        // The empty string matches any root message, so false means that half a second passed
        // without one.
        EXPECT_FALSE(RunUntil("", 0.5));
        // The streamed text is evaluated only when the check fails, so front() is not called on an
        // empty vector.
        EXPECT_TRUE(arrivals.empty()) << arrivals.front().line;
        // Checked apart from the arrivals because a message could sit in the queue without having
        // been delivered.
        EXPECT_EQ(RyScreenContextGet().PendingMessageCount(), 0u);
        // Played to its end.
        ASSERT_TRUE(Write(*player, kRyPropertyCurrentTime, "1900"));
        // From 1900 about 100 ms of the 2000 are left, which keeps the wait for playStopped short.
        ASSERT_TRUE(Write(*player, kRyPropertyPaused, "false"));
        ASSERT_TRUE(RunUntil("playStopped"));
    }
}

// A root whose first "currentTimeChanged" handler waits 300 ms, as a script's "wait 300
// milliseconds" does, and then looks at what the player queued meanwhile.
class WaitingRoot : public RecordingRoot
{
  public:
    // Compared with the target of each queued entry, so that messages pending for other objects
    // are not counted.
    RyObject *player = nullptr;
    bool waited = false;
    // The time the waiting handler was called with; -1 until then.
    double own = -1;
    // The times of the player's changes still queued when the wait ended.
    std::vector<double> pending;
    RyExecStatus HandleMessage(RyHandlerKind kind, RyNameRef message, RyParameter *parameters,
                               RyObject *from) override
    {
        RyExecStatus status = RecordingRoot::HandleMessage(kind, message, parameters, from);
        // RecordingRoot has just logged this message, so the last line of the log is the one being
        // handled.
        std::string line = MessageLog().back().substr(5);
        if (waited || line.rfind("currentTimeChanged ", 0) != 0) return status;
        // Set before the wait, because messages delivered during it come back into this method and
        // must return at once rather than wait again.
        waited = true;
        own = std::stod(line.substr(19));
        (void)RyScreenContextGet().Wait(0.3, false, false);
        for (const RyPendingMessage &entry : RyScreenContextGet().GetTimedMessages())
            if (RyObjectHandle::Get(entry.target) == player &&
                Utf8(TextOf(RyNameGetString(entry.message))) == "currentTimeChanged")
            {
                // The time may be the entry's value itself or the head of a list of parameters;
                // both are accepted.
                RyValueRef time = entry.parameters;
                if (time != nullptr && RyValueGetTypeCode(time) == kRyValueTypeCodeProperList)
                    time = RyProperListFetchHead(RyValueAs<RyProperList>(time));
                // A parameter that is no number is noted as -1, which then fails the check that
                // pending times exceed the handler's own.
                pending.push_back(time != nullptr &&
                                          RyValueGetTypeCode(time) == kRyValueTypeCodeNumber
                                      ? RyNumberFetchAsReal(RyValueAs<RyNumber>(time))
                                      : -1);
            }
        return status;
    }
};

TEST_F(GStreamerPlayerTest, AHandlerThatWaitsFindsOneLaterTimeChangePending)
{
    WaitingRoot waiting;
    waiting.player = player;
    // Putting the waiting root in place of the fixture's root makes the player's messages end in
    // its handler. It logs as the root does, so RunUntil and Ticks work unchanged.
    stack->SetOwner(&waiting);
    ASSERT_TRUE(Write(*player, kRyPropertyFileName, TheMovies().tone.c_str()));
    ASSERT_TRUE(Write(*player, kRyPropertyPaused, "false"));
    // The outcome is kept instead of asserted here, so that the stack gets its usual owner back
    // before a failure can leave the test and destroy the waiting root.
    bool stopped = RunUntil("playStopped");
    stack->SetOwner(&root);
    ASSERT_TRUE(stopped);
    ASSERT_TRUE(waiting.waited);
    // However many ticks the wait saw, they leave at most one message behind them (none when
    // the wait's last pass delivered it), and it carries a later time than the handler's.
    ASSERT_LE(waiting.pending.size(), 1u);
    for (double time : waiting.pending)
        EXPECT_GT(time, waiting.own);
    std::vector<uint64_t> ticks = Ticks();
    ASSERT_GE(ticks.size(), 2u);
    // The first time logged is the one the handler took, which ties the handler's record to the
    // log.
    EXPECT_EQ(double(ticks[0]), waiting.own);
    // Strictly rising, so no time was delivered twice, neither during the wait nor after it.
    for (size_t i = 1; i < ticks.size(); i++)
        EXPECT_GT(ticks[i], ticks[i - 1]) << i;
}

TEST_F(GStreamerPlayerTest, ASelectionIsPlayedAlone)
{
    ASSERT_TRUE(Write(*player, kRyPropertyFileName, TheMovies().tone.c_str()));
    ASSERT_TRUE(Write(*player, kRyPropertyStartTime, "500"));
    ASSERT_TRUE(Write(*player, kRyPropertyEndTime, "1000"));
    // The start and end times are set before this switch and before play, so the movie runs from
    // 500 to 1000 and not over its full 2000.
    ASSERT_TRUE(Write(*player, kRyPropertyPlaySelection, "true"));
    ASSERT_TRUE(Write(*player, kRyPropertyPaused, "false"));
    ASSERT_TRUE(RunUntil("playStopped"));
    for (uint64_t tick : Ticks())
    {
        EXPECT_GE(tick, 500u);
        EXPECT_LE(tick, 1000u);
    }
    // The arrival time is read just after the stop, hence a tolerance, while the times sent in
    // messages must keep within the selection exactly.
    EXPECT_NEAR(double(arrivals.back().time), 1000, 60);
}

TEST_F(GStreamerPlayerTest, FramesShowTheBarsAndMirroredSwapsThem)
{
    ASSERT_TRUE(Write(*player, kRyPropertyFileName, TheMovies().bars.c_str()));
    ASSERT_TRUE(player->IsPrepared()) << Result();
    RyPlatformPlayer *platform = player->GetPlatformPlayer();
    // Reads one pixel near each side of the current frame. An assertion in a lambda leaves only
    // the lambda, and the colours then keep their former values.
    auto Edges = [&](uint32_t &r_left, uint32_t &r_right)
    {
        RyBitmap *frame = nullptr;
        ASSERT_TRUE(platform->LockFrameBitmap({320, 240}, frame));
        ASSERT_EQ(frame->width, 320u);
        r_left = RyBitmapRow(frame, 60)[4];
        // Of columns 0 to 319, 315 is the mirror image of 4, so mirroring must exchange the two
        // samples.
        r_right = RyBitmapRow(frame, 60)[315];
        platform->UnlockFrameBitmap(frame);
    };
    // Compares the three colour bytes and ignores the top one. Theora is lossy, so each may differ
    // by 12: 0xF5 passes for 0xFF (10 apart), 0xF2 does not (13 apart).
    auto Near = [](uint32_t pixel, uint32_t expected)
    {
        for (int shift : {0, 8, 16})
            if (std::abs(int((pixel >> shift) & 0xFF) - int((expected >> shift) & 0xFF)) > 12)
                return false;
        return true;
    };
    uint32_t left = 0, right = 0;
    Edges(left, right);
    // The first bar is white, the last blue.
    EXPECT_TRUE(Near(left, 0xFFFFFF)) << std::hex << left;
    EXPECT_TRUE(Near(right, 0x0000FF)) << std::hex << right;
    ASSERT_TRUE(Write(*player, kRyPropertyMirrored, "true"));
    Edges(left, right);
    EXPECT_TRUE(Near(left, 0x0000FF)) << std::hex << left;
    EXPECT_TRUE(Near(right, 0xFFFFFF)) << std::hex << right;
}

TEST_F(GStreamerPlayerTest, AFileGStreamerRefusesGivesTheMovieError)
{
    RyTemporaryFolder folder("ry_movies_bad");
    std::string text = folder.PathOf("not a movie.ogv");
    // The path is quoted for the shell because the file name contains spaces.
    std::string command = "printf 'plain text' > '" + text + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    // Setting the name succeeds even though the file cannot be played; the failure shows in the
    // result and in IsPrepared.
    ASSERT_TRUE(Write(*player, kRyPropertyFileName, text.c_str()));
    EXPECT_EQ(Result(), "could not create movie reference");
    EXPECT_FALSE(player->IsPrepared());
}

// Serves one file over HTTP on a loopback port to every request, counting them.
class LoopbackServer
{
  public:
    explicit LoopbackServer(const std::string &path)
    {
        // The file is read whole into memory before the thread starts, so serving needs no further
        // file access.
        std::ifstream in(path, std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        m_body = bytes.str();
        m_socket = socket(AF_INET, SOCK_STREAM, 0);
        // The port is left at zero, which lets the system choose a free one; getsockname then
        // tells which.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        // On failure port stays 0 and no thread is started, so a test checks the port before using
        // the server.
        if (bind(m_socket, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 ||
            listen(m_socket, 8) != 0 ||
            getsockname(m_socket, reinterpret_cast<sockaddr *>(&address), &length) != 0)
            return;
        port = ntohs(address.sin_port);
        m_thread = std::thread([this] { Serve(); });
    }
    ~LoopbackServer()
    {
        // The flag is set before the socket is shut down, so the loop ends whether the thread is
        // between clients or blocked in accept.
        m_stopping = true;
        // Makes a blocked accept return with an error; without it the join below could wait
        // forever.
        shutdown(m_socket, SHUT_RDWR);
        close(m_socket);
        // A std::thread destroyed while still joinable ends the program. It is not joinable if the
        // constructor gave up early.
        if (m_thread.joinable()) m_thread.join();
    }
    uint16_t port = 0;
    // Atomic because the server's thread counts while the test's thread reads.
    std::atomic<int> requests{0};

  private:
    // Handles one client at a time and one request per connection, closing each after its reply.
    void Serve()
    {
        while (!m_stopping)
        {
            int client = accept(m_socket, nullptr, nullptr);
            if (client < 0) return;
            char request[4096];
            ssize_t got = recv(client, request, sizeof request, 0);
            if (got > 0)
            {
                requests++;
                // GStreamer's HTTP source seeks with ranges: "bytes=N-" is served from N.
                std::string text(request, size_t(got));
                size_t from = 0;
                size_t range = text.find("Range: bytes=");
                // "Range: bytes=" is 13 characters, and stoul stops at the dash, so "Range:
                // bytes=100-" gives 100.
                if (range != std::string::npos) from = std::stoul(text.substr(range + 13));
                // Substr throws when its start lies past the end; clamped to the size, it gives an
                // empty body instead.
                from = std::min(from, m_body.size());
                // For a body of 1000 bytes and a range from 100, the head says "bytes
                // 100-999/1000" with a length of 900. Without a range it is a plain 200 with the
                // full length.
                std::string head =
                    (range != std::string::npos
                         ? "HTTP/1.1 206 Partial Content\r\n"
                           "Content-Range: bytes " +
                               std::to_string(from) + "-" + std::to_string(m_body.size() - 1) +
                               "/" + std::to_string(m_body.size()) + "\r\n"
                         : std::string("HTTP/1.1 200 OK\r\n")) +
                    "Content-Type: application/ogg\r\nAccept-Ranges: bytes\r\nContent-Length: " +
                    std::to_string(m_body.size() - from) + "\r\nConnection: close\r\n\r\n";
                std::string reply = head + m_body.substr(from);
                size_t sent = 0;
                // One send may take only part of the reply, so the rest is sent until all is gone
                // or the client has left.
                while (sent < reply.size())
                {
                    // MSG_NOSIGNAL turns writing to a closed connection into an error; otherwise
                    // SIGPIPE would end the whole test program.
                    ssize_t wrote =
                        send(client, reply.data() + sent, reply.size() - sent, MSG_NOSIGNAL);
                    if (wrote <= 0) break;
                    sent += size_t(wrote);
                }
            }
            close(client);
        }
    }
    std::string m_body;
    int m_socket = -1;
    std::atomic<bool> m_stopping{false};
    std::thread m_thread;
};

TEST_F(GStreamerPlayerTest, RatesLoopingAndAStartTimeShapeThePlay)
{
    struct Row
    {
        const char *name;
        const char *property;
        const char *value;
    };
    // Each row sets one property before play starts.
    ASSERT_TRUE(Write(*player, kRyPropertyFileName, TheMovies().tone.c_str()));
    ASSERT_TRUE(Write(*player, kRyPropertyCurrentTime, "1500"));
    ASSERT_TRUE(Write(*player, kRyPropertyPaused, "false"));
    ASSERT_TRUE(RunUntil("playStopped"));
    std::vector<uint64_t> ticks = Ticks();
    ASSERT_FALSE(ticks.empty());
    // The first time sent is not before 1500, so play did not go back to the beginning.
    EXPECT_GE(ticks.front(), 1500u) << "play goes on from the time set";
    arrivals.clear();

    // The movie has stopped and paused is not written again, yet a playStopped is awaited below:
    // setting the rate is what starts this play.
    ASSERT_TRUE(Write(*player, kRyPropertyPlayRate, "2"));
    EXPECT_EQ(Read(*player, kRyPropertyPlayRate), "2");
    ASSERT_TRUE(RunUntil("playStopped"));
    EXPECT_NEAR(double(arrivals.back().time), 2000, 100) << "at twice the rate, to the end";
    arrivals.clear();

    // Set before the rate, since writing the rate starts the movie and it should loop from that
    // play on.
    ASSERT_TRUE(Write(*player, kRyPropertyLooping, "true"));
    ASSERT_TRUE(Write(*player, kRyPropertyPlayRate, "1"));
    // Counts returns to the start by comparing the last time of each pass with that of the pass
    // before.
    int falls = 0;
    uint64_t last = 0;
    while (falls < 2 && RunUntil("currentTimeChanged", 10))
    {
        uint64_t now = Ticks().back();
        // A drop from 1960 to 40 counts; a small step back from 1000 to 980 does not, because the
        // new time must also be under 500.
        if (now < last && now < 500) falls++;
        last = now;
    }
    EXPECT_EQ(falls, 2) << "looping falls back to the start twice";
    // Covers everything since the last clear, so neither loop may have announced a stop.
    for (const std::string &line : Lines())
        EXPECT_NE(line, "playStopped");
    // A looping movie does not end by itself, so the test pauses it.
    ASSERT_TRUE(Write(*player, kRyPropertyPaused, "true"));
}

TEST_F(GStreamerPlayerTest, AStepMovesOneFrame)
{
    ASSERT_TRUE(Write(*player, kRyPropertyFileName, TheMovies().bars.c_str()));
    // At 30 frames a second 500 ms is exactly where frame 15 begins, so one step should lead to
    // about 533.
    ASSERT_TRUE(Write(*player, kRyPropertyCurrentTime, "500"));
    uint64_t before = player->GetCurrentTime();
    player->StepForward();
    uint64_t after = player->GetCurrentTime();
    // The times are unsigned: a step backwards would wrap to a huge difference and fail too.
    EXPECT_NEAR(double(after - before), 33.3, 2) << before << " " << after;
}

TEST_F(GStreamerPlayerTest, URLsPlayUnlessTheNetworkIsRefused)
{
    std::string file_url = "file://" + TheMovies().tone;
    ASSERT_TRUE(Write(*player, kRyPropertyFileName, file_url.c_str()));
    EXPECT_TRUE(player->IsPrepared()) << Result();
    LoopbackServer server(TheMovies().tone);
    ASSERT_NE(server.port, 0);
    std::string http = "http://127.0.0.1:" + std::to_string(server.port) + "/tone.ogg";
    // Each mode is one bit of the mask; this sets the network's alone.
    RySecureModeMask = 1u << kRySecureModeNetwork;
    ASSERT_TRUE(Write(*player, kRyPropertyFileName, http.c_str()));
    // Cleared straight after the write, since the checks below look at what happened while the
    // network was refused.
    RySecureModeMask = 0;
    EXPECT_EQ(Result(), "could not create movie reference");
    EXPECT_EQ(server.requests, 0) << "nothing is fetched";
    // The same URL comes next, so the name is emptied first to make that write a real change.
    ASSERT_TRUE(Write(*player, kRyPropertyFileName, ""));
    ASSERT_TRUE(Write(*player, kRyPropertyFileName, http.c_str()));
    EXPECT_TRUE(player->IsPrepared()) << Result();
    // At least one, because the source may ask again with a range when it seeks.
    EXPECT_GE(server.requests, 1);
    ASSERT_TRUE(Write(*player, kRyPropertyPaused, "false"));
    EXPECT_TRUE(RunUntil("playStopped"));
}

TEST_F(GStreamerPlayerTest, OffscreenFramesAreDrawnIntoTheVideoRectangle)
{
    // At the origin and as large as the video, so a pixel of the buffer corresponds to the same
    // pixel of the frame.
    player->SetRect({0, 0, 320, 240});
    ASSERT_TRUE(Write(*player, kRyPropertyFileName, TheMovies().bars.c_str()));
    ASSERT_TRUE(player->IsPrepared()) << Result();
    EXPECT_EQ(Read(*player, kRyPropertyFormattedWidth), "320");
    EXPECT_EQ(Read(*player, kRyPropertyFormattedHeight), "240");
    ASSERT_TRUE(Write(*player, kRyPropertyShowController, "true"));
    // 240 for the video and 26 for the controller.
    EXPECT_EQ(Read(*player, kRyPropertyFormattedHeight), "266");
    ASSERT_TRUE(Write(*player, kRyPropertyShowController, "false"));
    // Starts as zeros, so a pixel nobody draws can be recognised afterwards.
    std::vector<uint32_t> pixels(size_t(400) * 300, 0);
    {
        // The context draws straight into the vector, with rows of 400 pixels of 4 bytes. Its
        // scope ends before the pixels are read.
        RyGraphicsContext context(400, 300, true, pixels.data(), 400 * 4);
        player->Draw(context, {0, 0, 400, 300}, false, false);
    }
    // Masks off the top byte, leaving the three colour bytes that the expected values have.
    auto At = [&](int x, int y) { return pixels[size_t(y) * 400 + size_t(x)] & 0xFFFFFF; };
    auto Near = [](uint32_t pixel, uint32_t expected)
    {
        for (int shift : {0, 8, 16})
            if (std::abs(int((pixel >> shift) & 0xFF) - int((expected >> shift) & 0xFF)) > 12)
                return false;
        return true;
    };
    EXPECT_TRUE(Near(At(4, 60), 0xFFFFFF)) << std::hex << At(4, 60);
    EXPECT_TRUE(Near(At(315, 60), 0x0000FF)) << std::hex << At(315, 60);
    // Column 360 is inside the 400 pixels Draw was given but right of the player's 320, so it must
    // keep its initial zero.
    EXPECT_EQ(At(360, 60), 0u) << "nothing outside the player";
}

} // namespace

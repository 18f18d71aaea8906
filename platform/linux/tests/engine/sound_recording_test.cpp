// Recording sound from a button's handler, from GStreamer's test source where no device is
// there: the file is a WAV file in the recorder's settings (read back by Python's wave module),
// it replaces an older file only when the recording stops whole, pausing and a new recording
// keep what was recorded, and an input or a file that cannot be had says why and leaves the
// folder as it was.
#include <gtest/gtest.h>

#include <dirent.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>

#include "exec/tests/home_stack_test_support.h"
#include "platform/host/host_gstreamer_recorder.h"

namespace
{

// A live tone, produced as time passes like a microphone's input.
constexpr const char *kTestSource = "audiotestsrc is-live=true wave=sine freq=440";

class SoundRecordingTest : public HomeStackTest
{
  protected:
    void SetUp() override
    {
        HomeStackTest::SetUp();
        char folder[] = "/tmp/vantrel-recording-XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        m_folder = folder;
        HostRecordingSetSource(kTestSource);
    }
    void TearDown() override
    {
        RunInButton("stop recording");
        HostRecordingSetSource("");
        for (const std::string &name : Files())
            unlink((m_folder + "/" + name).c_str());
        rmdir(m_folder.c_str());
        HomeStackTest::TearDown();
    }
    std::string PathOf(const char *name) const { return m_folder + "/" + name; }
    // The names in the folder, hidden ones too.
    std::set<std::string> Files() const
    {
        std::set<std::string> names;
        if (DIR *dir = opendir(m_folder.c_str()))
        {
            while (dirent *entry = readdir(dir))
                if (std::string(entry->d_name) != "." && std::string(entry->d_name) != "..")
                    names.insert(entry->d_name);
            closedir(dir);
        }
        return names;
    }
    static std::string Contents(const std::string &path)
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }
    // "channels,sample width,rate,frames" as Python's wave module reads the file.
    static std::string WaveInfo(const std::string &path)
    {
        std::string command = "python3 -c \"import wave,sys; w=wave.open(sys.argv[1]); "
                              "print(w.getnchannels(), w.getsampwidth(), w.getframerate(), "
                              "w.getnframes(), sep=',')\" '" +
                              path + "' 2>&1";
        FILE *pipe = popen(command.c_str(), "r");
        if (pipe == nullptr) return "(no python3)";
        std::string out;
        char buffer[256];
        while (fgets(buffer, sizeof buffer, pipe) != nullptr)
            out += buffer;
        pclose(pipe);
        while (!out.empty() && out.back() == '\n')
            out.pop_back();
        return out;
    }
    // The frames of a wave info line, -1 when it is none.
    static long Frames(const std::string &info)
    {
        size_t comma = info.rfind(',');
        return comma == std::string::npos ? -1 : std::strtol(info.c_str() + comma + 1, nullptr, 10);
    }
    static void Record(std::chrono::milliseconds time) { std::this_thread::sleep_for(time); }

    std::string m_folder;
};

TEST_F(SoundRecordingTest, TheRecordingIsAWaveFileInTheRecordersSettings)
{
    const struct
    {
        const char *rate, *size, *channels;
        const char *format;
    } rows[] = {
        {"22.05", "8", "1", "1,1,22050"},
        {"11", "16", "2", "2,2,11025"},
        {"44", "12", "1", "1,2,44100"},
    };
    for (const auto &row : rows)
    {
        SCOPED_TRACE(row.format);
        std::string path = PathOf("take.wav");
        EXPECT_EQ(RunInButton(std::string("set the recordRate to ") + row.rate +
                              "\nset the recordSampleSize to " + row.size +
                              "\nset the recordChannels to " + row.channels +
                              "\nrecord sound file \"" + path +
                              "\"\nput the result & \",\" & the recording into gOut"),
                  ",true");
        EXPECT_EQ(FirstExecError(), "");
        Record(std::chrono::milliseconds(300));
        EXPECT_EQ(RunInButton("stop recording\nput the result & \",\" & the recording into gOut"),
                  ",false");
        std::string info = WaveInfo(path);
        EXPECT_EQ(info.substr(0, info.rfind(',')), row.format) << info;
        // At least a tenth of a second of the 300 ms is there.
        long frames = Frames(info);
        long rate = std::strtol(row.format + 4, nullptr, 10);
        EXPECT_GT(frames, rate / 10) << info;
        // Nothing but the file is left in the folder.
        EXPECT_EQ(Files(), std::set<std::string>{"take.wav"});
    }
}

TEST_F(SoundRecordingTest, AnOlderFileIsReplacedOnlyWhenTheRecordingStopsWhole)
{
    std::string path = PathOf("take.wav");
    std::ofstream(path, std::ios::binary) << "old take";
    EXPECT_EQ(RunInButton("record sound file \"" + path + "\"\nput the result into gOut"), "");
    Record(std::chrono::milliseconds(150));
    // While it records the old file is whole; paused, nothing is lost.
    EXPECT_EQ(Contents(path), "old take");
    EXPECT_EQ(RunInButton("record pause\nput the recording into gOut"), "true");
    Record(std::chrono::milliseconds(100));
    EXPECT_EQ(RunInButton("record resume\nput the result into gOut"), "");
    Record(std::chrono::milliseconds(150));
    // Setting the recording to false stops it as "stop recording" does.
    EXPECT_EQ(RunInButton("set the recording to false\nput the recording into gOut"), "false");
    EXPECT_GT(Frames(WaveInfo(path)), 22050 / 10);
    EXPECT_EQ(Files(), std::set<std::string>{"take.wav"});
}

TEST_F(SoundRecordingTest, ANewRecordingFinishesTheOneBefore)
{
    std::string first = PathOf("first.wav"), second = PathOf("second.wav");
    RunInButton("record sound file \"" + first + "\"");
    Record(std::chrono::milliseconds(200));
    RunInButton("record sound file \"" + second + "\"");
    Record(std::chrono::milliseconds(200));
    RunInButton("stop recording");
    EXPECT_GT(Frames(WaveInfo(first)), 22050 / 10);
    EXPECT_GT(Frames(WaveInfo(second)), 22050 / 10);
    EXPECT_EQ(Files(), (std::set<std::string>{"first.wav", "second.wav"}));
}

TEST_F(SoundRecordingTest, WhatCannotBeHadSaysWhyAndLeavesTheFolderAsItWas)
{
    std::string path = PathOf("take.wav");
    std::ofstream(path, std::ios::binary) << "old take";
    HostRecordingSetSource("nosuchsource");
    std::string answer = RunInButton("record sound file \"" + path +
                                     "\"\nput the result & \"|\" & the recording "
                                     "into gOut");
    EXPECT_EQ(answer.rfind("cannot record sound", 0), 0u) << answer;
    EXPECT_EQ(answer.substr(answer.rfind('|')), "|false");
    EXPECT_EQ(FirstExecError(), "");
    // Without a source of its own, the desktop's input needs a device.
    HostRecordingSetSource("");
    if (!HostRecordingHasInput())
    {
        EXPECT_EQ(RunInButton("record sound file \"" + path +
                              "\"\nput the result & \"|\" & the recording into gOut"),
                  "no sound input device|false");
    }
    EXPECT_EQ(Contents(path), "old take");
    EXPECT_EQ(Files(), std::set<std::string>{"take.wav"});
    // A folder that is not there takes no file.
    HostRecordingSetSource(kTestSource);
    EXPECT_EQ(RunInButton("record sound file \"" + PathOf("missing/take.wav") +
                          "\"\nput the result & \"|\" & the recording into gOut"),
              "cannot record sound: the file cannot be made|false");
    // Stopping with nothing recording is nothing.
    EXPECT_EQ(RunInButton("stop recording\nput the result into gOut"), "");
}

} // namespace

/*
 * Runs host files, standard streams, temporaries and folder calls against real files and pipes,
 * and compares the results with what the standard library and the system report. The file tests
 * take a handle from its opening through reads, writes and seeks to its close, and then read the
 * path back through a separate stream, since written bytes may wait in the handle's buffer until
 * then. Where the error matters, it is read straight after the failing call, before another call
 * can replace it. Some tests change what the whole process shares, such as descriptor 0, the
 * SIGALRM handler and the interval timer, and put it back before they end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <sys/time.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "platform/host/host_errors.h"
#include "platform/host/host_files.h"

namespace
{

namespace fs = std::filesystem;

// Each test gets a new folder, removed with all it holds afterwards, so names such as "f" cannot
// clash between tests.
class HostFiles : public testing::Test
{
  protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/ry_host_files_XXXXXX";
        // A fatal failure here skips the test body, so no test runs with an empty folder path.
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_folder = pattern;
    }
    void TearDown() override { fs::remove_all(m_folder); }
    std::string PathOf(const std::string &name) const { return (m_folder / name).string(); }

    fs::path m_folder;
};

// Reads what the system holds for the path, apart from any open handle's buffer. A missing file
// gives an empty string.
std::string ReadFile(const std::string &path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The context must point to a vector of strings. Each name is copied into it, so the pointer is
// not needed after the call, and returning true lets the listing go on to the next name.
bool Collect(void *context, const char *name)
{
    static_cast<std::vector<std::string> *>(context)->push_back(name);
    return true;
}

} // namespace

TEST_F(HostFiles, OpensWithTheAskedCreation)
{
    std::string path = PathOf("f");
    EXPECT_EQ(HostFileOpen(path.c_str(), kHostFileAccessRead, kHostFileOpenExisting, false),
              nullptr);
    EXPECT_EQ(HostErrorGetLast(), uint32_t(ENOENT));
    EXPECT_EQ(HostErrorGetLastKind(), kHostErrorNotFound);
    std::ofstream(path) << "abc";
    // The refusal must also leave the file as it is: the append below still finds "abc" in it.
    EXPECT_EQ(HostFileOpen(path.c_str(), kHostFileAccessWrite, kHostFileCreateNew, false), nullptr);
    EXPECT_EQ(HostErrorGetLastKind(), kHostErrorExists);

    HostFile *append = HostFileOpen(path.c_str(), kHostFileAccessWrite, kHostFileOpenAlways, true);
    ASSERT_NE(append, nullptr);
    // With the append flag the bytes go to the end and make "abcde"; written from position 0 they
    // would have made "dec".
    EXPECT_TRUE(HostFileWrite(append, "de", 2));
    EXPECT_TRUE(HostFileSync(append));
    EXPECT_TRUE(HostFileClose(append));
    EXPECT_EQ(ReadFile(path), "abcde");

    HostFile *reader =
        HostFileOpen(path.c_str(), kHostFileAccessRead, kHostFileOpenExisting, false);
    ASSERT_NE(reader, nullptr);
    uint64_t size = 0;
    ASSERT_TRUE(HostFileGetSize(reader, size));
    EXPECT_EQ(size, 5u);
    char buffer[8];
    size_t got = 0;
    ASSERT_TRUE(HostFileRead(reader, buffer, 3, got));
    EXPECT_EQ(std::string(buffer, got), "abc");
    // Two of the five bytes are still to come, even if all five were already read ahead.
    EXPECT_FALSE(HostFileIsAtEnd(reader));
    // Eight bytes asked for and two left: a short read is a success, and it is what marks the end.
    ASSERT_TRUE(HostFileRead(reader, buffer, sizeof buffer, got));
    EXPECT_EQ(std::string(buffer, got), "de");
    EXPECT_TRUE(HostFileIsAtEnd(reader));
    ASSERT_TRUE(HostFileSeek(reader, 1));
    // A seek must clear the end mark set by the short read.
    EXPECT_FALSE(HostFileIsAtEnd(reader));
    uint64_t position = 0;
    ASSERT_TRUE(HostFileTell(reader, position));
    EXPECT_EQ(position, 1u);
    EXPECT_TRUE(HostFileClose(reader));

    HostFile *truncating =
        HostFileOpen(path.c_str(), kHostFileAccessWrite, kHostFileCreateAlways, false);
    ASSERT_NE(truncating, nullptr);
    EXPECT_TRUE(HostFileClose(truncating));
    EXPECT_EQ(ReadFile(path), "");
}

// Follows one position through both directions: reading takes it to 2, writing "ab" to 4, reading
// "45" to 6. The write must land at 2 although more may have been read ahead, and the read after
// it must start behind the new bytes.
TEST_F(HostFiles, SwitchesBetweenReadingAndWritingInPlace)
{
    std::string path = PathOf("f");
    std::ofstream(path) << "0123456789";
    HostFile *file =
        HostFileOpen(path.c_str(), kHostFileAccessReadWrite, kHostFileOpenExisting, false);
    ASSERT_NE(file, nullptr);
    char buffer[4];
    size_t got = 0;
    ASSERT_TRUE(HostFileRead(file, buffer, 2, got));
    ASSERT_TRUE(HostFileWrite(file, "ab", 2));
    uint64_t position = 0;
    ASSERT_TRUE(HostFileTell(file, position));
    EXPECT_EQ(position, 4u);
    ASSERT_TRUE(HostFileRead(file, buffer, 2, got));
    EXPECT_EQ(std::string(buffer, got), "45");
    ASSERT_TRUE(HostFileTell(file, position));
    EXPECT_EQ(position, 6u);
    EXPECT_TRUE(HostFileClose(file));
    EXPECT_EQ(ReadFile(path), "01ab456789");
}

TEST_F(HostFiles, TellsAndSeeksWithinWhatWasReadAhead)
{
    std::string path = PathOf("f");
    std::ofstream(path) << "0123456789";
    HostFile *file =
        HostFileOpen(path.c_str(), kHostFileAccessReadWrite, kHostFileOpenExisting, false);
    ASSERT_NE(file, nullptr);
    char buffer[4];
    size_t got = 0;
    ASSERT_TRUE(HostFileRead(file, buffer, 3, got));
    uint64_t position = 0;
    ASSERT_TRUE(HostFileTell(file, position));
    EXPECT_EQ(position, 3u);
    // The targets jump back and forth inside the ten bytes read ahead. The seek to 9 leaves one
    // byte, so that read comes back short, and the seek to 5 after it must work again from the
    // end.
    const struct
    {
        uint64_t to;
        const char *read;
    } rows[] = {{1, "12"}, {8, "89"}, {0, "01"}, {9, "9"}, {5, "56"}};
    for (const auto &row : rows)
    {
        SCOPED_TRACE(row.to);
        ASSERT_TRUE(HostFileSeek(file, row.to));
        ASSERT_TRUE(HostFileTell(file, position));
        EXPECT_EQ(position, row.to);
        ASSERT_TRUE(HostFileRead(file, buffer, 2, got));
        EXPECT_EQ(std::string(buffer, got), row.read);
    }
    // A write after a seek inside the window lands where the reader is.
    ASSERT_TRUE(HostFileSeek(file, 2));
    // Replaces "23", so the position becomes 4 and the next byte read is "4".
    ASSERT_TRUE(HostFileWrite(file, "ab", 2));
    ASSERT_TRUE(HostFileRead(file, buffer, 1, got));
    EXPECT_EQ(std::string(buffer, got), "4");
    EXPECT_TRUE(HostFileClose(file));
    EXPECT_EQ(ReadFile(path), "01ab456789");
}

TEST_F(HostFiles, StandardInputAnswersAtOnceWithWhatWaits)
{
    int pipe_ends[2];
    ASSERT_EQ(pipe(pipe_ends), 0);
    // Keeps the real standard input open under another number, so that it can be put back at the
    // end.
    int saved = dup(STDIN_FILENO);
    ASSERT_GE(saved, 0);
    ASSERT_EQ(dup2(pipe_ends[0], STDIN_FILENO), STDIN_FILENO);
    // Descriptor 0 now refers to the pipe's read end, so the spare number can go.
    close(pipe_ends[0]);
    HostFile *input = HostFileGetStandard(kHostStandardInput);
    char buffer[8];
    // Starts at a value the read cannot give, so the 0 below shows that the call did set it.
    size_t got = 99;
    // Nothing waits: no bytes, and not the end.
    ASSERT_TRUE(HostFileRead(input, buffer, sizeof buffer, got));
    EXPECT_EQ(got, 0u);
    EXPECT_FALSE(HostFileIsAtEnd(input));
    ASSERT_EQ(write(pipe_ends[1], "ab\ncd", 5), 5);
    // Five bytes wait. This read takes three, and the next must return the other two at once
    // instead of waiting for its eight.
    ASSERT_TRUE(HostFileRead(input, buffer, 3, got));
    EXPECT_EQ(std::string(buffer, got), "ab\n");
    ASSERT_TRUE(HostFileRead(input, buffer, sizeof buffer, got));
    EXPECT_EQ(std::string(buffer, got), "cd");
    EXPECT_FALSE(HostFileIsAtEnd(input));
    // This was the only write end. With it closed, no bytes means the end, where before it only
    // meant that nothing was waiting.
    close(pipe_ends[1]);
    ASSERT_TRUE(HostFileRead(input, buffer, sizeof buffer, got));
    EXPECT_EQ(got, 0u);
    EXPECT_TRUE(HostFileIsAtEnd(input));
    // Replacing descriptor 0 also closes the last read end of the pipe.
    ASSERT_EQ(dup2(saved, STDIN_FILENO), STDIN_FILENO);
    close(saved);
}

TEST_F(HostFiles, StandardStreamsOutliveTheirClosing)
{
    HostFile *output = HostFileGetStandard(kHostStandardOutput);
    EXPECT_EQ(HostFileGetStandard(kHostStandardOutput), output);
    EXPECT_NE(HostFileGetStandard(kHostStandardError), output);
    // Writes nothing, so the test's own output stays unchanged.
    EXPECT_TRUE(HostFileWrite(output, "", 0));
    EXPECT_TRUE(HostFileClose(output));
    EXPECT_TRUE(HostFileClose(HostFileGetStandard(kHostStandardInput)));
    // fcntl gives -1 for a closed descriptor, so this shows that closing the handle left the
    // descriptor open.
    EXPECT_NE(fcntl(STDOUT_FILENO, F_GETFD), -1);
    EXPECT_NE(fcntl(STDIN_FILENO, F_GETFD), -1);
}

TEST_F(HostFiles, InterruptedAndShortTransfersAreTakenUp)
{
    // A timer signal whose handler asks for no restarting interrupts blocked reads and writes on
    // a pipe. It goes to the reader while it waits for the first part, which the writer sends in
    // pauses so that the reads also come back short, and then to the writer while it waits for
    // room for the second part, sent in pieces that do not fill the C library's buffer evenly.
    std::string path = PathOf("pipe");
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    // Static because a signal handler is a plain function and its lambda can capture nothing. The
    // index t_side is separate in each thread, 0 in the reader and 1 in the writer, so each signal
    // is counted for the thread that took it.
    static std::atomic<int> s_signals[2] = {};
    static thread_local int t_side = 0;
    struct sigaction action = {};
    action.sa_handler = [](int) { s_signals[t_side]++; };
    sigemptyset(&action.sa_mask);
    struct sigaction previous_action;
    ASSERT_EQ(sigaction(SIGALRM, &action, &previous_action), 0);
    sigset_t timer_signal;
    sigemptyset(&timer_signal);
    sigaddset(&timer_signal, SIGALRM);
    // The first signal comes after 1000 microseconds and another every 1000 after that. The timer
    // signals the process, and any thread that does not block SIGALRM may take it, so blocking it
    // in one thread steers it to the other.
    itimerval every = {{0, 1000}, {0, 1000}};
    itimerval previous_timer;
    ASSERT_EQ(setitimer(ITIMER_REAL, &every, &previous_timer), 0);

    std::string first(256 * 1024, '\0');
    std::string second(1024 * 1024, '\0');
    // The patterns repeat every 251 and 241 bytes, which do not divide the block sizes, so a lost
    // or repeated block shows. Losing 4096 bytes, for instance, shifts the first pattern by 4096 %
    // 251 = 80.
    for (size_t i = 0; i < first.size(); i++)
        first[i] = char(i % 251);
    for (size_t i = 0; i < second.size(); i++)
        second[i] = char(i % 241);
    bool written = false;
    auto write = [&]
    {
        t_side = 1;
        // From here on the signal can only go to the reader, until the mask is lifted after the
        // first part.
        pthread_sigmask(SIG_BLOCK, &timer_signal, nullptr);
        HostFile *file =
            HostFileOpen(path.c_str(), kHostFileAccessWrite, kHostFileOpenExisting, false);
        if (file == nullptr) return;
        bool ok = true;
        for (size_t at = 0; ok && at < first.size(); at += 16384)
        {
            ok = HostFileWrite(file, first.data() + at, 16384);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        pthread_sigmask(SIG_UNBLOCK, &timer_signal, nullptr);
        // 1048576 bytes make 1048 pieces of 1000 and a last one of 576, which is what the min is
        // for.
        for (size_t at = 0; ok && at < second.size(); at += 1000)
            ok =
                HostFileWrite(file, second.data() + at, std::min<size_t>(1000, second.size() - at));
        // The close comes first so that it happens even after a failed write. It also hands over
        // the last buffered bytes and lets the reader see the end.
        written = HostFileClose(file) && ok;
    };
    // Opening a FIFO for one side waits for the other, so the writer needs a thread of its own,
    // started before the reader opens.
    std::thread writer(write);
    HostFile *reader =
        HostFileOpen(path.c_str(), kHostFileAccessRead, kHostFileOpenExisting, false);
    ASSERT_NE(reader, nullptr);
    std::string received(first.size(), '\0');
    size_t got = 0;
    // One call must gather all 256 KiB, going on after each interruption and each short piece from
    // the pipe.
    EXPECT_TRUE(HostFileRead(reader, received.data(), received.size(), got));
    EXPECT_EQ(got, first.size());
    EXPECT_TRUE(received == first);
    // Turns the signal to the writer, and only now, since the reader had to take it during the
    // first part.
    pthread_sigmask(SIG_BLOCK, &timer_signal, nullptr);
    std::string rest;
    char piece[4096];
    do
    {
        // Reading slowly keeps the pipe full, so the writer has to wait for room and can be
        // interrupted there.
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        if (!HostFileRead(reader, piece, sizeof piece, got)) break;
        rest.append(piece, got);
    } while (got == sizeof piece);
    writer.join();
    // The order matters: the timer stops first, then unblocking delivers a signal still pending,
    // and only then does the old handler return. By default SIGALRM ends the process, so a late
    // one must still find the test's handler.
    setitimer(ITIMER_REAL, &previous_timer, nullptr);
    pthread_sigmask(SIG_UNBLOCK, &timer_signal, nullptr);
    sigaction(SIGALRM, &previous_action, nullptr);
    EXPECT_TRUE(HostFileClose(reader));
    EXPECT_TRUE(written);
    EXPECT_EQ(rest.size(), second.size());
    EXPECT_TRUE(rest == second);
    // Without these the test could pass with no signal ever having reached one of the sides.
    EXPECT_GT(s_signals[0].load(), 0);
    EXPECT_GT(s_signals[1].load(), 0);
}

TEST_F(HostFiles, TemporaryFilesSitBesideTheirTargetAndRenameOverIt)
{
    std::string target = PathOf("target.txt");
    std::ofstream(target) << "old";
    char *first = nullptr;
    char *second = nullptr;
    HostFile *first_file = nullptr;
    HostFile *second_file = nullptr;
    ASSERT_TRUE(HostFileCreateTemporary(target.c_str(), first, first_file));
    // Two temporaries for one target must both be created and have different names, even while the
    // first is still open.
    ASSERT_TRUE(HostFileCreateTemporary(target.c_str(), second, second_file));
    EXPECT_STRNE(first, second);
    // Being in the target's own folder keeps the rename on one file system, where it can replace
    // the target in one step.
    EXPECT_EQ(fs::path(first).parent_path(), m_folder);
    ASSERT_TRUE(HostFileWrite(first_file, "new", 3));
    ASSERT_TRUE(HostFileSync(first_file));
    EXPECT_TRUE(HostFileClose(first_file));
    EXPECT_TRUE(HostFileClose(second_file));
    ASSERT_TRUE(HostFileRename(first, target.c_str()));
    EXPECT_EQ(ReadFile(target), "new");
    EXPECT_TRUE(HostFileDelete(second));
    // The file is already gone, and deleting a missing file counts as a failure.
    EXPECT_FALSE(HostFileDelete(second));
    std::free(first);
    std::free(second);
    // Only the target is left: the first temporary became it and the second was deleted.
    EXPECT_EQ(std::distance(fs::directory_iterator(m_folder), fs::directory_iterator()), 1);

    // A name as long as the system allows still leaves room for its temporary's.
    std::string longest = PathOf(std::string(255, 'n'));
    char *beside = nullptr;
    HostFile *beside_file = nullptr;
    // Adding anything to the 255 characters would pass the limit for a name, so the temporary's
    // name cannot simply be the target's with more behind it.
    ASSERT_TRUE(HostFileCreateTemporary(longest.c_str(), beside, beside_file));
    EXPECT_TRUE(HostFileClose(beside_file));
    EXPECT_TRUE(HostFileRename(beside, longest.c_str()));
    std::free(beside);

    char *missing = nullptr;
    HostFile *file = nullptr;
    EXPECT_FALSE(HostFileCreateTemporary(PathOf("none/x").c_str(), missing, file));
    EXPECT_EQ(HostErrorGetLast(), uint32_t(ENOENT));
}

TEST_F(HostFiles, ListsFoldersAndTellsKinds)
{
    ASSERT_TRUE(HostDirectoryCreate(PathOf("d").c_str()));
    EXPECT_FALSE(HostDirectoryCreate(PathOf("d").c_str()));
    std::ofstream(PathOf("d/file"));
    // A relative link is resolved from the folder it stands in, so this one leads to "d/file".
    fs::create_symlink("file", PathOf("d/link"));
    std::vector<std::string> names;
    ASSERT_TRUE(HostDirectoryList(PathOf("d").c_str(), Collect, &names));
    // The system lists names in no fixed order, so they are sorted before the comparison, which
    // also shows that "." and ".." are left out.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"file", "link"}));
    EXPECT_FALSE(HostDirectoryList(PathOf("d/file").c_str(), Collect, &names));
    EXPECT_EQ(HostErrorGetLast(), uint32_t(ENOTDIR));

    const struct
    {
        const char *name;
        bool follow;
        HostFileKind kind;
    } rows[] = {{"d", false, kHostFileKindDirectory},
                {"d/file", false, kHostFileKindFile},
                {"d/link", false, kHostFileKindLink},
                {"d/link", true, kHostFileKindFile}};
    // "d/link" appears twice: it is a link when not followed, and the kind of its target when
    // followed.
    for (const auto &row : rows)
    {
        HostFileKind kind;
        ASSERT_TRUE(HostFileGetKind(PathOf(row.name).c_str(), row.follow, kind));
        EXPECT_EQ(kind, row.kind) << row.name;
    }
    // The folder still holds the file and the link, so it must be refused and not emptied.
    EXPECT_FALSE(HostDirectoryDelete(PathOf("d").c_str()));
    EXPECT_EQ(HostErrorGetLast(), uint32_t(ENOTEMPTY));

    char *current = HostGetCurrentDirectory();
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(fs::path(current), fs::current_path());
    // The path is the caller's to free.
    std::free(current);
}

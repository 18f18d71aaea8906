/*
 * Exercises how a second start of a program finds a running instance and hands it a message. An
 * instance registers a name and a record in a folder, others list that folder, and a sender
 * connects to the instance's socket and waits for a reply. On the receiving side the order is
 * wait, accept, receive, reply and close. The tests cover the message frame, the folder's
 * permissions, and the refusal of malformed input, other users' connections and foreign files. Two
 * of them fork, because a crash and a change of user each need a separate process.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "platform/host/host_errors.h"
#include "platform/host/host_relaunch.h"

namespace
{

namespace fs = std::filesystem;

class HostRelaunch : public testing::Test
{
  protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/ry_host_relaunch_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_root = m_folder = pattern;
    }
    // Removes m_root and not m_folder, which a test may have pointed at a folder further down.
    void TearDown() override { fs::remove_all(m_root); }

    struct Found
    {
        std::string name;
        std::string record;
    };
    std::vector<Found> List(const char *prefix)
    {
        std::vector<Found> found;
        EXPECT_TRUE(HostInstanceList(
            m_folder.c_str(), prefix,
            [](void *context, const char *name, const uint8_t *record, size_t size)
            {
                // The record is copied with its size, as it is bytes and need not end in NUL.
                static_cast<std::vector<Found> *>(context)->push_back(
                    {name, std::string(reinterpret_cast<const char *>(record), size)});
                return true;
            },
            &found));
        return found;
    }

    // The folder the instances live in; a test may move it below the one made for it.
    std::string m_folder;
    std::string m_root;
};

// Answers one message with "taken:" and the message.
void AnswerOne(HostInstance *instance)
{
    bool pending = false;
    ASSERT_TRUE(HostInstanceWait(instance, 5000, pending));
    ASSERT_TRUE(pending);
    HostInstancePeer *peer = nullptr;
    ASSERT_TRUE(HostInstanceAccept(instance, peer));
    // Accept also succeeds when nobody is waiting and then gives a null peer, so its result alone
    // is not enough.
    ASSERT_NE(peer, nullptr);
    uint8_t *message = nullptr;
    size_t size = 0;
    ASSERT_TRUE(HostInstancePeerReceive(peer, 5000, message, size));
    std::string reply = "taken:" + std::string(reinterpret_cast<char *>(message), size);
    std::free(message);
    EXPECT_TRUE(HostInstancePeerReply(peer, reply.data(), reply.size(), 5000));
    HostInstancePeerClose(peer);
}

} // namespace

TEST(HostRelaunchMessage, ChecksLengthsAgainstWhatArrived)
{
    uint8_t *frame = nullptr;
    size_t frame_size = 0;
    ASSERT_TRUE(HostRelaunchMessageFormat("args", 4, frame, frame_size));
    std::string whole(reinterpret_cast<char *>(frame), frame_size);
    std::free(frame);
    // The frame is four fixed letters, the payload length in four bytes with the lowest first,
    // then the payload: 4 + 4 + 4 = 12 bytes.
    EXPECT_EQ(whole, std::string("RYRL\4\0\0\0args", 12));
    // Incomplete means that more bytes could still make a frame, invalid that none could. The
    // length bytes 0 0 4 0 give 4 * 65536 = 262144, which is still accepted; 1 0 4 0 give 262145,
    // refused from the header alone before any payload arrives.
    const struct
    {
        const char *name;
        std::string bytes;
        HostRelaunchMessageState state;
    } rows[] = {
        {"nothing yet", "", kHostRelaunchMessageIncomplete},
        {"start of the header", "RY", kHostRelaunchMessageIncomplete},
        {"header only", whole.substr(0, 8), kHostRelaunchMessageIncomplete},
        {"payload cut", whole.substr(0, 10), kHostRelaunchMessageIncomplete},
        {"whole", whole, kHostRelaunchMessageComplete},
        {"bytes after the frame", whole + "x", kHostRelaunchMessageInvalid},
        {"another start", "GET / HTTP/1.0", kHostRelaunchMessageInvalid},
        {"length past the largest", std::string("RYRL\1\0\4\0", 8), kHostRelaunchMessageInvalid},
        {"largest length", std::string("RYRL\0\0\4\0", 8), kHostRelaunchMessageIncomplete},
    };
    for (const auto &row : rows)
    {
        size_t offset = 0;
        size_t size = 0;
        EXPECT_EQ(HostRelaunchMessageRead(reinterpret_cast<const uint8_t *>(row.bytes.data()),
                                          row.bytes.size(), offset, size),
                  row.state)
            << row.name;
        // The offset and size are checked only for a complete frame, where they must pick out the
        // payload without its header.
        if (row.state == kHostRelaunchMessageComplete)
        {
            EXPECT_EQ(row.bytes.substr(offset, size), "args") << row.name;
        }
    }
    std::string too_large(kHostRelaunchLargestMessage + 1, 'x');
    EXPECT_FALSE(HostRelaunchMessageFormat(too_large.data(), too_large.size(), frame, frame_size));
}

TEST_F(HostRelaunch, TheFolderIsTheUsersAlone)
{
    const char *old_runtime = std::getenv("XDG_RUNTIME_DIR");
    std::string kept = old_runtime != nullptr ? old_runtime : "";
    setenv("XDG_RUNTIME_DIR", m_folder.c_str(), 1);
    char *path = nullptr;
    ASSERT_TRUE(HostRelaunchGetFolder(path));
    std::string folder = path;
    std::free(path);
    EXPECT_EQ(folder, m_folder + "/._Vantrel_.");
    struct stat status;
    // Uses lstat so that a link would show up as itself and not as the folder it leads to.
    ASSERT_EQ(lstat(folder.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0700u);
    // One left open to others is narrowed.
    ASSERT_EQ(chmod(folder.c_str(), 0777), 0);
    ASSERT_TRUE(HostRelaunchGetFolder(path));
    std::free(path);
    ASSERT_EQ(lstat(folder.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0700u);
    // A link in its place may lead anywhere: refused.
    fs::remove(folder);
    // The target is an ordinary folder made by the same user, so the link itself is the only
    // ground for refusal.
    fs::create_directory(m_folder + "/elsewhere");
    fs::create_directory_symlink(m_folder + "/elsewhere", folder);
    EXPECT_FALSE(HostRelaunchGetFolder(path));
    EXPECT_EQ(HostErrorGetLastKind(), kHostErrorAccessDenied);
    // Without a runtime folder, the local data folder.
    unsetenv("XDG_RUNTIME_DIR");
    const char *old_data = std::getenv("XDG_DATA_HOME");
    std::string kept_data = old_data != nullptr ? old_data : "";
    setenv("XDG_DATA_HOME", (m_folder + "/data").c_str(), 1);
    fs::create_directory(m_folder + "/data");
    ASSERT_TRUE(HostRelaunchGetFolder(path));
    EXPECT_EQ(std::string(path), m_folder + "/data/._Vantrel_.");
    std::free(path);
    if (old_data != nullptr)
        setenv("XDG_DATA_HOME", kept_data.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
    // No else is needed, because the variable was already unset above.
    if (old_runtime != nullptr) setenv("XDG_RUNTIME_DIR", kept.c_str(), 1);
}

TEST_F(HostRelaunch, ASecondStartHandsItsMessageToTheFirst)
{
    // A name long enough that the socket's path does not fit a socket address.
    std::string name = "._" + std::string(64, 'a') + "_00001234";
    // The temporary folder has 28 characters, this adds 41, and the name with its separator adds
    // 76. That makes 145, more than the 108 bytes Linux gives sun_path.
    std::string deep = m_folder + "/" + std::string(40, 'd');
    fs::create_directory(deep);
    m_folder = deep;
    HostInstance *first = HostInstanceRegister(m_folder.c_str(), name.c_str(), "record-1", 8);
    ASSERT_NE(first, nullptr);
    std::vector<Found> found = List("._aaaa");
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].name, name);
    EXPECT_EQ(found[0].record, "record-1");
    EXPECT_TRUE(List("._b").empty());

    // The send blocks until a reply comes, so the first instance has to answer from another
    // thread.
    std::thread answerer(AnswerOne, first);
    uint8_t *reply = nullptr;
    size_t reply_size = 0;
    // Quotes, spaces and shell characters must arrive byte for byte.
    std::string message = "-x \"a b.rev\" $(id)";
    EXPECT_TRUE(HostInstanceSend(m_folder.c_str(), name.c_str(), message.data(), message.size(),
                                 5000, reply, reply_size));
    answerer.join();
    EXPECT_EQ(std::string(reinterpret_cast<char *>(reply), reply_size), "taken:" + message);
    std::free(reply);

    // Nobody there: no pending connection, and a send to a gone instance fails.
    HostInstancePeer *peer = nullptr;
    ASSERT_TRUE(HostInstanceAccept(first, peer));
    EXPECT_EQ(peer, nullptr);
    HostInstanceUnregister(first);
    EXPECT_TRUE(List("").empty());
    // Unregistering has to take away every file that the instance put in the folder.
    EXPECT_TRUE(fs::is_empty(m_folder));
    EXPECT_FALSE(HostInstanceSend(m_folder.c_str(), name.c_str(), "x", 1, 1000, reply, reply_size));
}

TEST_F(HostRelaunch, ACrashedInstanceLeavesAStaleFileThatIsRemoved)
{
    // The child reports through this pipe once it has registered, so the parent neither lists nor
    // kills too early.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        HostInstance *instance = HostInstanceRegister(m_folder.c_str(), "._crash_1", "r", 1);
        char done = instance != nullptr ? 'y' : 'n';
        (void)!write(ready[1], &done, 1);
        // Keeps the instance alive until the parent's signal. The _exit after it keeps the child
        // from ever running on into the test framework.
        pause();
        _exit(0);
    }
    // With the parent's copy of the write end closed, a child that dies early makes the read
    // return 0 instead of blocking for ever.
    close(ready[1]);
    char done = 0;
    ASSERT_EQ(read(ready[0], &done, 1), 1);
    close(ready[0]);
    ASSERT_EQ(done, 'y');
    EXPECT_EQ(List("._crash").size(), 1u);
    // SIGKILL cannot be caught, so the child gets no chance to tidy up its files.
    kill(child, SIGKILL);
    int status;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // The child has been reaped by now, and this listing is what removes its leftovers; the next
    // check depends on it.
    EXPECT_TRUE(List("._crash").empty());
    EXPECT_TRUE(fs::is_empty(m_folder));
}

TEST_F(HostRelaunch, RefusesMalformedMessagesAndNames)
{
    for (const char *name : {"", "a/b", "..", "with space", "new\nline"})
        EXPECT_EQ(HostInstanceRegister(m_folder.c_str(), name, "", 0), nullptr) << name;
    HostInstance *instance = HostInstanceRegister(m_folder.c_str(), "inst", "", 0);
    ASSERT_NE(instance, nullptr);
    // The first row announces 0x10 = 16 payload bytes but carries only 5.
    const struct
    {
        const char *name;
        std::string bytes;
    } rows[] = {
        {"cut short", std::string("RYRL\x10\0\0\0short", 13)},
        {"another start", "hello there"},
        {"length past the largest", std::string("RYRL\xff\xff\xff\x7f", 8)},
    };
    for (const auto &row : rows)
    {
        // A raw socket is used because HostInstanceSend takes a message and gives no way to send a
        // broken frame.
        int connection = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address = {};
        address.sun_family = AF_UNIX;
        std::string path = m_folder + "/inst.sock";
        std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
        ASSERT_EQ(connect(connection, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
        ASSERT_EQ(write(connection, row.bytes.data(), row.bytes.size()), ssize_t(row.bytes.size()));
        // Ends the sending side only, so the receiver sees that no more bytes will come and need
        // not wait out its time limit.
        shutdown(connection, SHUT_WR);
        HostInstancePeer *peer = nullptr;
        // One thread can play both sides, since connect finishes once the connection is queued on
        // the listening socket.
        ASSERT_TRUE(HostInstanceAccept(instance, peer)) << row.name;
        ASSERT_NE(peer, nullptr) << row.name;
        uint8_t *message = nullptr;
        size_t size = 0;
        EXPECT_FALSE(HostInstancePeerReceive(peer, 2000, message, size)) << row.name;
        EXPECT_EQ(HostErrorGetLastKind(), kHostErrorInvalid) << row.name;
        HostInstancePeerClose(peer);
        close(connection);
    }
    HostInstanceUnregister(instance);
}

TEST_F(HostRelaunch, APeerOfAnotherUserIsRefused)
{
    if (geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
    HostInstance *instance = HostInstanceRegister(m_folder.c_str(), "inst", "", 0);
    ASSERT_NE(instance, nullptr);
    // Opened up so that another user can reach the socket at all, as a careless set-up might.
    ASSERT_EQ(chmod(m_folder.c_str(), 0755), 0);
    ASSERT_EQ(chmod((m_folder + "/inst.sock").c_str(), 0777), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        // The exit code carries the child's result: 10 if the user could not be changed, 11 if the
        // send went through, 12 for another error, and 0 for the expected refusal.
        if (setuid(65534) != 0) _exit(10);
        // The instance belongs to root: this side refuses it too.
        uint8_t *reply = nullptr;
        size_t size = 0;
        bool sent = HostInstanceSend(m_folder.c_str(), "inst", "relaunch", 8, 2000, reply, size);
        _exit(sent ? 11 : HostErrorGetLastKind() == kHostErrorAccessDenied ? 0 : 12);
    }
    bool pending = false;
    ASSERT_TRUE(HostInstanceWait(instance, 5000, pending));
    HostInstancePeer *peer = nullptr;
    // A refused peer makes Accept fail, which sets it apart from the success with a null peer when
    // nobody is waiting.
    EXPECT_FALSE(HostInstanceAccept(instance, peer));
    EXPECT_EQ(HostErrorGetLastKind(), kHostErrorAccessDenied);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    HostInstanceUnregister(instance);
}

TEST_F(HostRelaunch, ProcessIdFilesOfOtherMakingAreNeverFollowedOrTrusted)
{
    // The file sits beside the test's folder, so TearDown does not reach it and the test removes
    // it itself at the end.
    std::string outside = m_folder + "/../" + fs::path(m_folder).filename().string() + "-outside";
    std::ofstream(outside) << "precious";
    const struct
    {
        const char *name;
        std::function<void(const std::string &path)> make;
        // Whether listing should delete the entry: plain files that nobody holds go, while links
        // and folders stay.
        bool removed;
    } rows[] = {
        {"link to a file elsewhere",
         [&](const std::string &path) { fs::create_symlink(outside, path); }, false},
        {"folder", [](const std::string &path) { fs::create_directory(path); }, false},
        {"garbage nobody holds", [](const std::string &path) { std::ofstream(path) << "junk"; },
         true},
        {"record past the largest",
         [](const std::string &path)
         { std::ofstream(path) << std::string(kHostRelaunchLargestRecord + 10, 'r'); },
         true},
    };
    for (const auto &row : rows)
    {
        std::string path = m_folder + "/odd.pid";
        row.make(path);
        EXPECT_TRUE(List("").empty()) << row.name;
        // symlink_status looks at the link itself, so a link still counts as present whatever it
        // points to.
        EXPECT_EQ(!fs::exists(fs::symlink_status(path)), row.removed) << row.name;
        fs::remove_all(path);
    }
    std::ifstream kept(outside);
    std::string text;
    kept >> text;
    EXPECT_EQ(text, "precious");
    fs::remove(outside);
}

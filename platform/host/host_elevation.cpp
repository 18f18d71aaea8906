// The elevated launch over a socket pair. The engine's end is close-on-exec and the launcher's
// end reaches the launcher alone, as its descriptor 3; the engine believes record 1 only with
// the launcher's token and credentials of its own user (and, without a wrapper, of the launcher
// it started). The launcher drops the loader's variables when it runs as another user than the
// engine's, so a wrapper that changes the user never runs code the caller's environment names.
#include "platform/host/host_elevation.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/host/host_faults.h"
#include "platform/host/host_random.h"
#include "platform/host/host_spawn_internal.h"

extern char **environ;

namespace
{

constexpr int kLauncherDescriptor = 3;
// A launcher that neither speaks nor goes away within this long is given up on.
constexpr int kRecordMilliseconds = 60000;

enum RecordType : uint32_t
{
    kRecordHello = 1,
    kRecordGoOn = 2,
    kRecordPipes = 3,
    kRecordProcess = 4,
};

void CloseQuietly(int &descriptor)
{
    if (descriptor < 0) return;
    int code = errno;
    close(descriptor);
    errno = code;
    descriptor = -1;
}

void PutWord(uint8_t *at, uint32_t value)
{
    for (int i = 0; i < 4; i++)
        at[i] = uint8_t(value >> (8 * i));
}

uint32_t GetWord(const uint8_t *at)
{
    return uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16 | uint32_t(at[3]) << 24;
}

bool SendRecord(int socket, uint32_t type, uint32_t value, const int *rights = nullptr,
                int right_count = 0)
{
    uint8_t record[8];
    PutWord(record, type);
    PutWord(record + 4, value);
    iovec vector = {record, sizeof record};
    msghdr message = {};
    message.msg_iov = &vector;
    message.msg_iovlen = 1;
    alignas(cmsghdr) char control[CMSG_SPACE(2 * sizeof(int))] = {};
    if (right_count > 0)
    {
        message.msg_control = control;
        message.msg_controllen = CMSG_SPACE(right_count * sizeof(int));
        cmsghdr *header = CMSG_FIRSTHDR(&message);
        header->cmsg_level = SOL_SOCKET;
        header->cmsg_type = SCM_RIGHTS;
        header->cmsg_len = CMSG_LEN(right_count * sizeof(int));
        memcpy(CMSG_DATA(header), rights, right_count * sizeof(int));
    }
    ssize_t sent;
    do
        sent = sendmsg(socket, &message, MSG_NOSIGNAL);
    while (sent < 0 && errno == EINTR);
    return sent == ssize_t(sizeof record);
}

struct Record
{
    uint32_t type = 0;
    uint32_t value = 0;
    int rights[2] = {-1, -1};
    int right_count = 0;
    bool has_credentials = false;
    ucred credentials = {};
};

// Waits for one record; false at the other side's end, on a time-out or for anything that is
// not exactly one record. Rights that arrive are close-on-exec, and closed unless they are the
// ones expected.
bool ReceiveRecord(int socket, int expected_rights, Record &r_record)
{
    pollfd wait = {socket, POLLIN, 0};
    int ready;
    do
        ready = poll(&wait, 1, kRecordMilliseconds);
    while (ready < 0 && errno == EINTR);
    if (ready <= 0)
    {
        if (ready == 0) errno = ETIMEDOUT;
        return false;
    }
    uint8_t bytes[8];
    iovec vector = {bytes, sizeof bytes};
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(ucred)) + CMSG_SPACE(4 * sizeof(int))] = {};
    msghdr message = {};
    message.msg_iov = &vector;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    ssize_t got;
    do
        got = recvmsg(socket, &message, MSG_CMSG_CLOEXEC);
    while (got < 0 && errno == EINTR);
    bool whole =
        got == ssize_t(sizeof bytes) && (message.msg_flags & (MSG_TRUNC | MSG_CTRUNC)) == 0;
    for (cmsghdr *header = CMSG_FIRSTHDR(&message); header != nullptr;
         header = CMSG_NXTHDR(&message, header))
    {
        if (header->cmsg_level != SOL_SOCKET) continue;
        if (header->cmsg_type == SCM_CREDENTIALS && header->cmsg_len == CMSG_LEN(sizeof(ucred)))
        {
            memcpy(&r_record.credentials, CMSG_DATA(header), sizeof(ucred));
            r_record.has_credentials = true;
        }
        else if (header->cmsg_type == SCM_RIGHTS)
        {
            size_t count = (header->cmsg_len - CMSG_LEN(0)) / sizeof(int);
            int rights[4];
            memcpy(rights, CMSG_DATA(header), std::min(count, size_t(4)) * sizeof(int));
            for (size_t i = 0; i < count && i < 4; i++)
                if (int(i) < expected_rights && r_record.right_count == int(i))
                    r_record.rights[r_record.right_count++] = rights[i];
                else
                    close(rights[i]);
        }
    }
    if (!whole || r_record.right_count != expected_rights)
    {
        for (int &right : r_record.rights)
            CloseQuietly(right);
        if (got == 0)
            errno = EPIPE;
        else if (whole || got > 0)
            errno = EPROTO;
        return false;
    }
    r_record.type = GetWord(bytes);
    r_record.value = GetWord(bytes + 4);
    return true;
}

// A descriptor at kLauncherDescriptor or below would be overwritten or kept by the placement.
bool MoveAbove(int &x_descriptor, int floor)
{
    if (x_descriptor > floor) return true;
    int moved = fcntl(x_descriptor, F_DUPFD_CLOEXEC, floor + 1);
    if (moved < 0) return false;
    close(x_descriptor);
    x_descriptor = moved;
    return true;
}

bool StartLauncher(const char *const *wrapper, const char *launcher, const char *switch_text,
                   int socket, pid_t &r_id)
{
    std::vector<const char *> arguments;
    for (const char *const *word = wrapper; word != nullptr && *word != nullptr; word++)
        arguments.push_back(*word);
    if (!arguments.empty() && arguments[0][0] != '/')
    {
        errno = EINVAL;
        return false;
    }
    arguments.push_back(launcher);
    arguments.push_back(switch_text);
    arguments.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    if (posix_spawn_file_actions_init(&actions) != 0) return false;
    if (posix_spawnattr_init(&attributes) != 0)
    {
        posix_spawn_file_actions_destroy(&actions);
        return false;
    }
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    int code = posix_spawnattr_setsigmask(&attributes, &none);
    if (code == 0) code = posix_spawnattr_setsigdefault(&attributes, &all);
    if (code == 0)
        code =
            posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    if (code == 0)
        code = posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    if (code == 0)
        code = posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    // The one descriptor the launcher inherits; every other of the engine's is close-on-exec.
    if (code == 0) code = posix_spawn_file_actions_adddup2(&actions, socket, kLauncherDescriptor);
    if (code == 0)
        code = posix_spawn(&r_id, arguments[0], &actions, &attributes,
                           const_cast<char *const *>(arguments.data()), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    errno = code;
    return code == 0;
}

// Waits for the launcher to end (it ends right after its last record, or at the end of its
// socket), killing it when it does not; answers its exit status, -1 when unknown.
int ReapLauncher(pid_t id)
{
    int status = 0;
    for (int spins = 0; spins < 500; spins++)
    {
        pid_t got = waitpid(id, &status, WNOHANG);
        if (got == id) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        if (got < 0 && errno != EINTR) return -1;
        usleep(10000);
    }
    kill(id, SIGKILL);
    while (waitpid(id, &status, 0) < 0 && errno == EINTR)
    {
    }
    return -1;
}

bool ReadWhole(int descriptor, void *r_bytes, size_t size)
{
    auto *at = static_cast<uint8_t *>(r_bytes);
    while (size > 0)
    {
        ssize_t got = read(descriptor, at, size);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        at += got;
        size -= size_t(got);
    }
    return true;
}

// UTF-16LE units to UTF-8; false for a lone surrogate.
bool Utf16ToUtf8(const uint8_t *bytes, size_t units, std::string &r_text)
{
    std::string text;
    for (size_t i = 0; i < units; i++)
    {
        uint32_t point = uint32_t(bytes[2 * i]) | uint32_t(bytes[2 * i + 1]) << 8;
        if (point >= 0xD800 && point < 0xDC00)
        {
            if (i + 1 >= units) return false;
            uint32_t low = uint32_t(bytes[2 * i + 2]) | uint32_t(bytes[2 * i + 3]) << 8;
            if (low < 0xDC00 || low >= 0xE000) return false;
            point = 0x10000 + ((point - 0xD800) << 10) + (low - 0xDC00);
            i++;
        }
        else if (point >= 0xDC00 && point < 0xE000)
            return false;
        if (point < 0x80)
            text += char(point);
        else if (point < 0x800)
        {
            text += char(0xC0 | point >> 6);
            text += char(0x80 | (point & 0x3F));
        }
        else if (point < 0x10000)
        {
            text += char(0xE0 | point >> 12);
            text += char(0x80 | ((point >> 6) & 0x3F));
            text += char(0x80 | (point & 0x3F));
        }
        else
        {
            text += char(0xF0 | point >> 18);
            text += char(0x80 | ((point >> 12) & 0x3F));
            text += char(0x80 | ((point >> 6) & 0x3F));
            text += char(0x80 | (point & 0x3F));
        }
    }
    r_text = std::move(text);
    return true;
}

bool ParseCommandLine(const uint8_t *bytes, size_t size, std::vector<std::string> &r_arguments)
{
    size_t units = size / 2;
    if (size % 2 != 0 || units == 0 || bytes[size - 2] != 0 || bytes[size - 1] != 0) return false;
    std::string text;
    if (!Utf16ToUtf8(bytes, units - 1, text)) return false;
    char **words;
    size_t count;
    if (!HostCommandLineSplit(text.data(), text.size(), words, count)) return false;
    r_arguments.assign(words, words + count);
    std::free(words);
    return true;
}

bool ParseEnvironment(const uint8_t *bytes, size_t size, std::vector<std::string> &r_strings)
{
    size_t units = size / 2;
    if (size % 2 != 0 || units == 0) return false;
    std::vector<std::string> strings;
    size_t start = 0;
    for (size_t i = 0; i < units; i++)
    {
        if (bytes[2 * i] != 0 || bytes[2 * i + 1] != 0) continue;
        if (i == start)
        {
            // The empty string ends the block, and must be its last unit.
            if (i + 1 != units) return false;
            r_strings = std::move(strings);
            return true;
        }
        std::string entry;
        if (!Utf16ToUtf8(bytes + 2 * start, i - start, entry)) return false;
        if (entry.find('=') == std::string::npos || entry[0] == '=') return false;
        strings.push_back(std::move(entry));
        start = i + 1;
    }
    return false;
}

void DropLoaderVariables(std::vector<std::string> &x_environment)
{
    std::vector<std::string> kept;
    for (std::string &entry : x_environment)
        if (entry.compare(0, 3, "LD_") != 0) kept.push_back(std::move(entry));
    x_environment = std::move(kept);
}

bool ReadBlock(int descriptor, uint32_t largest, std::vector<uint8_t> &x_stream)
{
    uint8_t length_bytes[4];
    if (!ReadWhole(descriptor, length_bytes, 4)) return false;
    uint32_t length = GetWord(length_bytes);
    if (length > largest) return false;
    size_t at = x_stream.size();
    x_stream.insert(x_stream.end(), length_bytes, length_bytes + 4);
    x_stream.resize(at + 4 + length);
    return ReadWhole(descriptor, x_stream.data() + at + 4, length);
}

} // namespace

bool HostElevationParseStream(const uint8_t *bytes, size_t size,
                              std::vector<std::string> &r_arguments,
                              std::vector<std::string> &r_environment)
{
    if (size < 4) return false;
    uint32_t first = GetWord(bytes);
    if (first > kHostElevationLargestCommandLine || size - 4 < first + size_t(4)) return false;
    uint32_t second = GetWord(bytes + 4 + first);
    if (second > kHostElevationLargestEnvironment || size - 8 - first != second) return false;
    std::vector<std::string> arguments, environment;
    if (!ParseCommandLine(bytes + 4, first, arguments) ||
        !ParseEnvironment(bytes + 8 + first, second, environment))
        return false;
    r_arguments = std::move(arguments);
    r_environment = std::move(environment);
    return true;
}

HostElevationOutcome HostElevatedStart(const char *const *wrapper, const char *launcher,
                                       const void *stream, size_t size, HostChild *&r_child)
{
    // The user said no before anything started.
    if (HostFaultHit(kHostFaultElevate)) return kHostElevationRefused;
    uint32_t token;
    if (!HostRandomFill(&token, sizeof token)) return kHostElevationFailed;
    char switch_text[32];
    snprintf(switch_text, sizeof switch_text, "%s%08x", kHostElevationSwitch, token);
    int ends[2];
    if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends) != 0)
        return kHostElevationFailed;
    int one = 1;
    if (!MoveAbove(ends[1], kLauncherDescriptor) ||
        setsockopt(ends[0], SOL_SOCKET, SO_PASSCRED, &one, sizeof one) != 0)
    {
        CloseQuietly(ends[0]);
        CloseQuietly(ends[1]);
        return kHostElevationFailed;
    }
    int was_subreaper = 0;
    (void)prctl(PR_GET_CHILD_SUBREAPER, &was_subreaper);
    (void)prctl(PR_SET_CHILD_SUBREAPER, 1);

    pid_t launcher_id = 0;
    bool started = StartLauncher(wrapper, launcher, switch_text, ends[1], launcher_id);
    CloseQuietly(ends[1]);
    HostElevationOutcome outcome = kHostElevationFailed;
    Record hello, pipes, process;
    bool ok = started && ReceiveRecord(ends[0], 0, hello) && hello.type == kRecordHello &&
              hello.value == token && hello.has_credentials && hello.credentials.uid == getuid() &&
              (wrapper != nullptr || hello.credentials.pid == launcher_id);
    // A wrapper that ends with a failure before the launcher spoke refused the launch.
    bool refused = started && !ok && wrapper != nullptr && hello.type == 0;
    ok = ok && SendRecord(ends[0], kRecordGoOn, 0) && ReceiveRecord(ends[0], 2, pipes) &&
         pipes.type == kRecordPipes;
    int output = pipes.rights[0], input = pipes.rights[1];
    if (ok)
    {
        // The stream goes before anything else the engine writes to the process.
        ok = HostPipeWriteAll(input, stream, size) && ReceiveRecord(ends[0], 0, process) &&
             process.type == kRecordProcess && process.value != 0;
    }
    else if (started && hello.type == kRecordHello)
        (void)SendRecord(ends[0], kRecordGoOn, 1);
    CloseQuietly(ends[0]);
    int launcher_status = started ? ReapLauncher(launcher_id) : -1;
    if (refused && launcher_status > 0) outcome = kHostElevationRefused;
    if (ok)
    {
        r_child = HostChildAdopt(process.value, input, output);
        if (r_child != nullptr)
            outcome = kHostElevationStarted;
        else
        {
            kill(pid_t(process.value), SIGKILL);
            int status;
            while (waitpid(pid_t(process.value), &status, 0) < 0 && errno == EINTR)
            {
            }
        }
    }
    if (outcome != kHostElevationStarted)
    {
        CloseQuietly(input);
        CloseQuietly(output);
    }
    (void)prctl(PR_SET_CHILD_SUBREAPER, was_subreaper);
    return outcome;
}

void HostElevatedServe(const char *token_text)
{
    char *end = nullptr;
    if (token_text == nullptr || strlen(token_text) != 8) return;
    for (int i = 0; i < 8; i++)
        if (!isxdigit(static_cast<unsigned char>(token_text[i]))) return;
    auto token = uint32_t(strtoul(token_text, &end, 16));
    int socket = kLauncherDescriptor;
    int type = 0;
    socklen_t length = sizeof type;
    ucred engine = {};
    socklen_t engine_length = sizeof engine;
    // Only the socket the engine placed here, nothing else that happens to be descriptor 3.
    if (getsockopt(socket, SOL_SOCKET, SO_TYPE, &type, &length) != 0 || type != SOCK_SEQPACKET ||
        getsockopt(socket, SOL_SOCKET, SO_PEERCRED, &engine, &engine_length) != 0)
        return;
    (void)fcntl(socket, F_SETFD, FD_CLOEXEC);
    Record go_on;
    if (!SendRecord(socket, kRecordHello, token) || !ReceiveRecord(socket, 0, go_on) ||
        go_on.type != kRecordGoOn || go_on.value != 0)
        return;
    int input[2], output[2];
    if (pipe2(input, O_CLOEXEC) != 0) return;
    if (pipe2(output, O_CLOEXEC) != 0)
    {
        CloseQuietly(input[0]);
        CloseQuietly(input[1]);
        return;
    }
    const int rights[2] = {output[0], input[1]};
    bool sent = SendRecord(socket, kRecordPipes, 0, rights, 2);
    CloseQuietly(output[0]);
    CloseQuietly(input[1]);
    std::vector<uint8_t> stream;
    std::vector<std::string> arguments, environment;
    bool ok = sent && ReadBlock(input[0], kHostElevationLargestCommandLine, stream) &&
              ReadBlock(input[0], kHostElevationLargestEnvironment, stream) &&
              HostElevationParseStream(stream.data(), stream.size(), arguments, environment) &&
              !arguments.empty();
    if (ok)
    {
        if (getuid() != engine.uid) DropLoaderVariables(environment);
        std::vector<const char *> argv, envp;
        for (const std::string &argument : arguments)
            argv.push_back(argument.c_str());
        argv.push_back(nullptr);
        for (const std::string &entry : environment)
            envp.push_back(entry.c_str());
        envp.push_back(nullptr);
        uint32_t id = 0;
        if (HostSpawnWithDescriptors(argv.data(), envp.data(), input[0], output[1], id))
            (void)SendRecord(socket, kRecordProcess, id);
    }
    CloseQuietly(input[0]);
    CloseQuietly(output[1]);
}

// Instances over process-id files and Unix sockets. The lock, not the file, says that an
// instance lives: the system drops it when the process ends however it ends. A new file is made
// under a temporary name, locked and filled before it is renamed into place, so that a reader
// never takes a file being made for a stale one; a stale file is removed only while the reader
// holds its lock and the name still leads to the same file (device and inode). Socket paths
// longer than a socket address holds are reached through the folder's descriptor.
#include "platform/host/host_relaunch.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <new>
#include <poll.h>
#include <string>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "platform/host/host_random.h"

struct HostInstance
{
    int lock;
    int listener;
    std::string pid_path;
    std::string socket_path;
};

struct HostInstancePeer
{
    int socket;
};

namespace
{

const char kMagic[4] = {'R', 'Y', 'R', 'L'};
constexpr size_t kHeader = 8;
constexpr size_t kLongestName = 96;
constexpr size_t kLargestReply = 4096;

using Clock = std::chrono::steady_clock;

void CloseKeepingError(int descriptor)
{
    if (descriptor < 0) return;
    int code = errno;
    close(descriptor);
    errno = code;
}

bool IsGoodName(const char *name)
{
    size_t length = std::strlen(name);
    if (length == 0 || length > kLongestName || std::strcmp(name, ".") == 0 ||
        std::strcmp(name, "..") == 0)
        return false;
    for (const char *at = name; *at != '\0'; at++)
    {
        char c = *at;
        bool good = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                    c == '.' || c == '_' || c == '-';
        if (!good) return false;
    }
    return true;
}

// Makes the folder, or checks the one that is there: a folder of this user, not a link.
bool PrepareFolder(const std::string &path)
{
    if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return false;
    struct stat status;
    if (lstat(path.c_str(), &status) != 0) return false;
    if (!S_ISDIR(status.st_mode) || status.st_uid != geteuid())
    {
        errno = EACCES;
        return false;
    }
    if ((status.st_mode & 07777) != 0700 && chmod(path.c_str(), 0700) != 0) return false;
    return true;
}

// The socket address of the path; through the folder's descriptor when the path is too long.
bool Address(const std::string &folder, const std::string &file, int &r_folder_descriptor,
             sockaddr_un &r_address)
{
    r_folder_descriptor = -1;
    std::memset(&r_address, 0, sizeof r_address);
    r_address.sun_family = AF_UNIX;
    std::string path = folder + "/" + file;
    if (path.size() >= sizeof r_address.sun_path)
    {
        r_folder_descriptor = open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (r_folder_descriptor < 0) return false;
        path = "/proc/self/fd/" + std::to_string(r_folder_descriptor) + "/" + file;
        if (path.size() >= sizeof r_address.sun_path)
        {
            CloseKeepingError(r_folder_descriptor);
            r_folder_descriptor = -1;
            errno = ENAMETOOLONG;
            return false;
        }
    }
    std::memcpy(r_address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

bool PeerIsSameUser(int socket)
{
    ucred credentials;
    socklen_t length = sizeof credentials;
    if (getsockopt(socket, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0) return false;
    if (credentials.uid != geteuid())
    {
        errno = EACCES;
        return false;
    }
    return true;
}

int Remaining(Clock::time_point deadline)
{
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    return left.count() < 0 ? 0 : int(left.count());
}

bool WaitFor(int socket, short events, Clock::time_point deadline)
{
    for (;;)
    {
        pollfd watched = {socket, events, 0};
        int ready = poll(&watched, 1, Remaining(deadline));
        if (ready < 0 && errno == EINTR) continue;
        if (ready < 0) return false;
        if (ready == 0)
        {
            errno = ETIMEDOUT;
            return false;
        }
        return true;
    }
}

bool SendAll(int socket, const uint8_t *bytes, size_t size, Clock::time_point deadline)
{
    while (size > 0)
    {
        ssize_t put = send(socket, bytes, size, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (put < 0 && errno == EINTR) continue;
        if (put < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
        {
            if (!WaitFor(socket, POLLOUT, deadline)) return false;
            continue;
        }
        if (put < 0) return false;
        bytes += put;
        size -= size_t(put);
    }
    return true;
}

bool SendFrame(int socket, const void *payload, size_t size, Clock::time_point deadline)
{
    uint8_t *frame = nullptr;
    size_t frame_size = 0;
    if (!HostRelaunchMessageFormat(payload, size, frame, frame_size)) return false;
    bool ok = SendAll(socket, frame, frame_size, deadline);
    int code = errno;
    std::free(frame);
    errno = code;
    return ok;
}

// Reads one frame until the peer ends its side, checking every length against what arrived.
bool ReceiveFrame(int socket, size_t largest, Clock::time_point deadline, uint8_t *&r_payload,
                  size_t &r_size)
{
    std::string received;
    uint8_t buffer[16384];
    size_t offset = 0;
    size_t size = 0;
    for (;;)
    {
        HostRelaunchMessageState state = HostRelaunchMessageRead(
            reinterpret_cast<const uint8_t *>(received.data()), received.size(), offset, size);
        if (state == kHostRelaunchMessageInvalid || size > largest)
        {
            errno = EINVAL;
            return false;
        }
        if (state == kHostRelaunchMessageComplete) break;
        ssize_t got = recv(socket, buffer, sizeof buffer, MSG_DONTWAIT);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
        {
            if (!WaitFor(socket, POLLIN, deadline)) return false;
            continue;
        }
        if (got < 0) return false;
        if (got == 0)
        {
            // The peer stopped before its frame was whole.
            errno = EINVAL;
            return false;
        }
        received.append(reinterpret_cast<const char *>(buffer), size_t(got));
    }
    uint8_t *payload = nullptr;
    if (size > 0)
    {
        payload = static_cast<uint8_t *>(std::malloc(size));
        if (payload == nullptr)
        {
            errno = ENOMEM;
            return false;
        }
        std::memcpy(payload, received.data() + offset, size);
    }
    r_payload = payload;
    r_size = size;
    return true;
}

bool EndsWith(const std::string &text, const char *end)
{
    size_t length = std::strlen(end);
    return text.size() >= length && text.compare(text.size() - length, length, end) == 0;
}

HostInstance *Register(const std::string &folder, const std::string &name, const void *record,
                       size_t size)
{
    auto *instance = new (std::nothrow) HostInstance{-1, -1, {}, {}};
    if (instance == nullptr)
    {
        errno = ENOMEM;
        return nullptr;
    }
    uint64_t unique = 0;
    std::string temporary;
    bool ok = HostRandomFill(&unique, sizeof unique);
    if (ok)
    {
        char suffix[24];
        std::snprintf(suffix, sizeof suffix, ".%016llx.new",
                      static_cast<unsigned long long>(unique));
        temporary = folder + "/" + name + suffix;
        instance->lock =
            open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        ok = instance->lock >= 0 && flock(instance->lock, LOCK_EX | LOCK_NB) == 0;
    }
    for (size_t done = 0; ok && done < size;)
    {
        ssize_t put =
            write(instance->lock, static_cast<const uint8_t *>(record) + done, size - done);
        if (put < 0 && errno == EINTR) continue;
        ok = put > 0;
        if (ok) done += size_t(put);
    }
    instance->socket_path = folder + "/" + name + ".sock";
    instance->pid_path = folder + "/" + name + ".pid";
    int folder_descriptor = -1;
    sockaddr_un address;
    if (ok)
    {
        unlink(instance->socket_path.c_str());
        instance->listener = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        ok =
            instance->listener >= 0 &&
            Address(folder, name + ".sock", folder_descriptor, address) &&
            bind(instance->listener, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0 &&
            chmod(instance->socket_path.c_str(), 0600) == 0 && listen(instance->listener, 16) == 0;
        CloseKeepingError(folder_descriptor);
    }
    ok = ok && rename(temporary.c_str(), instance->pid_path.c_str()) == 0;
    if (ok) return instance;
    int code = errno;
    if (!temporary.empty() && instance->lock >= 0) unlink(temporary.c_str());
    if (instance->listener >= 0) unlink(instance->socket_path.c_str());
    CloseKeepingError(instance->lock);
    CloseKeepingError(instance->listener);
    delete instance;
    errno = code;
    return nullptr;
}

} // namespace

bool HostRelaunchGetExecutableIdentity(uint8_t r_identity[16])
{
    struct stat status;
    if (stat("/proc/self/exe", &status) != 0) return false;
    uint64_t words[2] = {uint64_t(status.st_dev), uint64_t(status.st_ino)};
    for (int word = 0; word < 2; word++)
        for (int i = 0; i < 8; i++)
            r_identity[word * 8 + i] = uint8_t(words[word] >> (8 * i));
    return true;
}

bool HostRelaunchGetFolder(char *&r_path)
{
    try
    {
        std::string base;
        const char *runtime = std::getenv("XDG_RUNTIME_DIR");
        const char *data = std::getenv("XDG_DATA_HOME");
        const char *home = std::getenv("HOME");
        if (runtime != nullptr && runtime[0] == '/')
            base = runtime;
        else if (data != nullptr && data[0] == '/')
            base = data;
        else if (home != nullptr && home[0] == '/')
        {
            base = std::string(home) + "/.local";
            if (mkdir(base.c_str(), 0700) != 0 && errno != EEXIST) return false;
            base += "/share";
            if (mkdir(base.c_str(), 0700) != 0 && errno != EEXIST) return false;
        }
        else
        {
            errno = ENOENT;
            return false;
        }
        std::string path = base + "/._Vantrel_.";
        if (!PrepareFolder(path)) return false;
        r_path = strdup(path.c_str());
        if (r_path == nullptr) errno = ENOMEM;
        return r_path != nullptr;
    }
    catch (const std::bad_alloc &)
    {
        errno = ENOMEM;
        return false;
    }
}

bool HostRelaunchMessageFormat(const void *payload, size_t size, uint8_t *&r_frame,
                               size_t &r_frame_size)
{
    if (size > kHostRelaunchLargestMessage)
    {
        errno = EFBIG;
        return false;
    }
    auto *frame = static_cast<uint8_t *>(std::malloc(kHeader + size));
    if (frame == nullptr)
    {
        errno = ENOMEM;
        return false;
    }
    std::memcpy(frame, kMagic, sizeof kMagic);
    for (int i = 0; i < 4; i++)
        frame[4 + i] = uint8_t(size >> (8 * i));
    if (size > 0) std::memcpy(frame + kHeader, payload, size);
    r_frame = frame;
    r_frame_size = kHeader + size;
    return true;
}

HostRelaunchMessageState HostRelaunchMessageRead(const uint8_t *bytes, size_t size,
                                                 size_t &r_payload_offset, size_t &r_payload_size)
{
    size_t magic = size < sizeof kMagic ? size : sizeof kMagic;
    if (magic > 0 && std::memcmp(bytes, kMagic, magic) != 0) return kHostRelaunchMessageInvalid;
    if (size < kHeader) return kHostRelaunchMessageIncomplete;
    uint32_t length = 0;
    for (int i = 0; i < 4; i++)
        length |= uint32_t(bytes[4 + i]) << (8 * i);
    if (length > kHostRelaunchLargestMessage) return kHostRelaunchMessageInvalid;
    if (size - kHeader < length) return kHostRelaunchMessageIncomplete;
    if (size - kHeader > length) return kHostRelaunchMessageInvalid;
    r_payload_offset = kHeader;
    r_payload_size = length;
    return kHostRelaunchMessageComplete;
}

HostInstance *HostInstanceRegister(const char *folder, const char *name, const void *record,
                                   size_t size)
{
    if (!IsGoodName(name) || size > kHostRelaunchLargestRecord)
    {
        errno = EINVAL;
        return nullptr;
    }
    try
    {
        return Register(folder, name, record, size);
    }
    catch (const std::bad_alloc &)
    {
        errno = ENOMEM;
        return nullptr;
    }
}

void HostInstanceUnregister(HostInstance *instance)
{
    int code = errno;
    unlink(instance->pid_path.c_str());
    unlink(instance->socket_path.c_str());
    close(instance->listener);
    close(instance->lock);
    delete instance;
    errno = code;
}

bool HostInstanceList(const char *folder, const char *prefix,
                      bool (*visit)(void *context, const char *name, const uint8_t *record,
                                    size_t size),
                      void *context)
{
    DIR *listing = opendir(folder);
    if (listing == nullptr) return false;
    size_t prefix_length = std::strlen(prefix);
    bool ok = true;
    try
    {
        for (;;)
        {
            errno = 0;
            dirent *entry = readdir(listing);
            if (entry == nullptr)
            {
                ok = errno == 0;
                break;
            }
            std::string file = entry->d_name;
            if (!EndsWith(file, ".pid") || file.compare(0, prefix_length, prefix) != 0) continue;
            std::string name = file.substr(0, file.size() - 4);
            if (!IsGoodName(name.c_str())) continue;
            std::string path = std::string(folder) + "/" + file;
            int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
            if (descriptor < 0) continue;
            struct stat status;
            struct stat named;
            if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode) ||
                status.st_uid != geteuid())
            {
                close(descriptor);
                continue;
            }
            if (flock(descriptor, LOCK_EX | LOCK_NB) == 0)
            {
                // Nobody holds it: its instance is gone. The name is removed only while it still
                // leads to the file that was locked.
                if (stat(path.c_str(), &named) == 0 && named.st_dev == status.st_dev &&
                    named.st_ino == status.st_ino)
                {
                    unlink((std::string(folder) + "/" + name + ".sock").c_str());
                    unlink(path.c_str());
                }
                close(descriptor);
                continue;
            }
            uint8_t record[kHostRelaunchLargestRecord + 1];
            size_t got = 0;
            for (;;)
            {
                ssize_t read_now = read(descriptor, record + got, sizeof record - got);
                if (read_now < 0 && errno == EINTR) continue;
                if (read_now <= 0) break;
                got += size_t(read_now);
                if (got == sizeof record) break;
            }
            close(descriptor);
            // A record larger than any instance writes is not one.
            if (got > kHostRelaunchLargestRecord) continue;
            if (!visit(context, name.c_str(), record, got))
            {
                int code = errno;
                closedir(listing);
                errno = code;
                return false;
            }
        }
    }
    catch (const std::bad_alloc &)
    {
        errno = ENOMEM;
        ok = false;
    }
    int code = errno;
    closedir(listing);
    errno = code;
    return ok;
}

bool HostInstanceSend(const char *folder, const char *name, const void *message, size_t size,
                      uint32_t milliseconds, uint8_t *&r_reply, size_t &r_reply_size)
{
    if (!IsGoodName(name))
    {
        errno = EINVAL;
        return false;
    }
    Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(milliseconds);
    int connection = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (connection < 0) return false;
    bool ok;
    try
    {
        int folder_descriptor = -1;
        sockaddr_un address;
        ok = Address(folder, std::string(name) + ".sock", folder_descriptor, address);
        if (ok && connect(connection, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0)
        {
            ok = errno == EINPROGRESS || errno == EAGAIN;
            if (ok) ok = WaitFor(connection, POLLOUT, deadline);
            int failure = 0;
            socklen_t length = sizeof failure;
            if (ok && getsockopt(connection, SOL_SOCKET, SO_ERROR, &failure, &length) == 0 &&
                failure != 0)
            {
                errno = failure;
                ok = false;
            }
        }
        CloseKeepingError(folder_descriptor);
        ok = ok && PeerIsSameUser(connection) && SendFrame(connection, message, size, deadline) &&
             shutdown(connection, SHUT_WR) == 0 &&
             ReceiveFrame(connection, kLargestReply, deadline, r_reply, r_reply_size);
    }
    catch (const std::bad_alloc &)
    {
        errno = ENOMEM;
        ok = false;
    }
    CloseKeepingError(connection);
    return ok;
}

int HostInstanceGetDescriptor(const HostInstance *instance)
{
    return instance->listener;
}

bool HostInstanceWait(HostInstance *instance, uint32_t milliseconds, bool &r_pending)
{
    pollfd watched = {instance->listener, POLLIN, 0};
    int limit = int(milliseconds > 0x7fffffff ? 0x7fffffff : milliseconds);
    int ready;
    do
        ready = poll(&watched, 1, limit);
    while (ready < 0 && errno == EINTR);
    if (ready < 0) return false;
    r_pending = ready > 0;
    return true;
}

bool HostInstanceAccept(HostInstance *instance, HostInstancePeer *&r_peer)
{
    int connection;
    do
        connection = accept4(instance->listener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    while (connection < 0 && errno == EINTR);
    if (connection < 0)
    {
        if (errno != EAGAIN && errno != EWOULDBLOCK) return false;
        r_peer = nullptr;
        return true;
    }
    if (!PeerIsSameUser(connection))
    {
        CloseKeepingError(connection);
        return false;
    }
    auto *peer = new (std::nothrow) HostInstancePeer{connection};
    if (peer == nullptr)
    {
        close(connection);
        errno = ENOMEM;
        return false;
    }
    r_peer = peer;
    return true;
}

bool HostInstancePeerReceive(HostInstancePeer *peer, uint32_t milliseconds, uint8_t *&r_message,
                             size_t &r_size)
{
    Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(milliseconds);
    try
    {
        return ReceiveFrame(peer->socket, kHostRelaunchLargestMessage, deadline, r_message, r_size);
    }
    catch (const std::bad_alloc &)
    {
        errno = ENOMEM;
        return false;
    }
}

bool HostInstancePeerReply(HostInstancePeer *peer, const void *reply, size_t size,
                           uint32_t milliseconds)
{
    if (size > kLargestReply)
    {
        errno = EFBIG;
        return false;
    }
    Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(milliseconds);
    return SendFrame(peer->socket, reply, size, deadline);
}

void HostInstancePeerClose(HostInstancePeer *peer)
{
    CloseKeepingError(peer->socket);
    delete peer;
}

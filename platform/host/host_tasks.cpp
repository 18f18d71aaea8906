#include "platform/host/host_tasks.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/host/host_errors.h"
#include "platform/host/host_lines_internal.h"

namespace
{

bool FailWithErrno()
{
    HostErrorSetLast(uint32_t(errno));
    return false;
}

bool Fail(HostErrorKind kind)
{
    HostErrorSetLast(HostErrorCodeOfKind(kind));
    return false;
}

// The numeric entries of /proc, ascending; false when /proc cannot be read.
bool ListTaskIds(std::vector<uint32_t> &r_ids)
{
    DIR *proc = opendir("/proc");
    if (proc == nullptr) return FailWithErrno();
    while (dirent *entry = readdir(proc))
    {
        char *end = nullptr;
        unsigned long id = std::strtoul(entry->d_name, &end, 10);
        if (end != entry->d_name && *end == 0 && id <= UINT32_MAX) r_ids.push_back(uint32_t(id));
    }
    closedir(proc);
    std::sort(r_ids.begin(), r_ids.end());
    return true;
}

// The target of a symbolic link; false when it cannot be read.
bool ReadLink(const std::string &link, std::string &r_target)
{
    std::string buffer(256, '\0');
    for (;;)
    {
        ssize_t length = readlink(link.c_str(), buffer.data(), buffer.size());
        if (length < 0) return false;
        if (size_t(length) < buffer.size())
        {
            buffer.resize(size_t(length));
            r_target = buffer;
            return true;
        }
        buffer.resize(buffer.size() * 2);
    }
}

} // namespace

bool HostTasksList(bool (*callback)(void *context, uint32_t id, const char *path), void *context)
{
    std::vector<uint32_t> ids;
    try
    {
        if (!ListTaskIds(ids)) return false;
        for (uint32_t id : ids)
        {
            std::string path;
            if (!ReadLink("/proc/" + std::to_string(id) + "/exe", path)) continue;
            if (!callback(context, id, path.c_str())) break;
        }
    }
    catch (const std::bad_alloc &)
    {
        return Fail(kHostErrorOutOfMemory);
    }
    return true;
}

bool HostTaskListModules(uint32_t id, bool (*callback)(void *context, const char *path),
                         void *context)
{
    try
    {
        std::vector<std::string> lines;
        if (!HostReadLines(("/proc/" + std::to_string(id) + "/maps").c_str(), lines))
            return Fail(kHostErrorNotFound);
        std::vector<std::string> seen;
        for (const std::string &line : lines)
        {
            // The path is the sixth field and the rest of the line; pseudo-files such as
            // "[heap]" are not files.
            size_t slash = line.find('/');
            if (slash == std::string::npos) continue;
            std::string path = line.substr(slash);
            if (path.size() > 10 && path.compare(path.size() - 10, 10, " (deleted)") == 0)
                path.resize(path.size() - 10);
            if (std::find(seen.begin(), seen.end(), path) != seen.end()) continue;
            seen.push_back(path);
            if (!callback(context, path.c_str())) break;
        }
    }
    catch (const std::bad_alloc &)
    {
        return Fail(kHostErrorOutOfMemory);
    }
    return true;
}

bool HostFileFindOpeningTask(const char *path, bool &r_open)
{
    struct stat file;
    if (stat(path, &file) != 0) return FailWithErrno();
    try
    {
        std::vector<uint32_t> ids;
        if (!ListTaskIds(ids)) return false;
        for (uint32_t id : ids)
        {
            std::string folder = "/proc/" + std::to_string(id) + "/fd";
            DIR *fds = opendir(folder.c_str());
            if (fds == nullptr) continue;
            bool open = false;
            while (dirent *entry = readdir(fds))
            {
                if (entry->d_name[0] == '.') continue;
                struct stat target;
                // The descriptor's link leads to the file it has open, whatever its name now.
                if (stat((folder + "/" + entry->d_name).c_str(), &target) == 0 &&
                    target.st_dev == file.st_dev && target.st_ino == file.st_ino)
                {
                    open = true;
                    break;
                }
            }
            closedir(fds);
            if (open)
            {
                r_open = true;
                return true;
            }
        }
    }
    catch (const std::bad_alloc &)
    {
        return Fail(kHostErrorOutOfMemory);
    }
    r_open = false;
    return true;
}

bool HostFileMayBeRemoved(const char *path)
{
    struct stat file;
    if (lstat(path, &file) != 0) return FailWithErrno();
    std::string text(path);
    size_t slash = text.find_last_of('/');
    std::string folder = slash == std::string::npos ? "."
                         : slash == 0               ? "/"
                                                    : text.substr(0, slash);
    struct stat parent;
    if (stat(folder.c_str(), &parent) != 0) return FailWithErrno();
    if (access(folder.c_str(), W_OK | X_OK) != 0) return FailWithErrno();
    uid_t me = geteuid();
    if ((parent.st_mode & S_ISVTX) != 0 && me != 0 && file.st_uid != me && parent.st_uid != me)
        return Fail(kHostErrorAccessDenied);
    return true;
}

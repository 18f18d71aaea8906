/*
 * Reads, writes, digests, classifies and removes files through the host layer, and turns host
 * error codes into text. A function that returns false leaves its cause in the host's last error,
 * which RyInstallReason reads, so ask for the reason before another host call can replace it.
 * Reading and digesting work in pieces of 64 KiB and hand out their results only once the file has
 * closed without error.
 */
#include "installer/install_files_internal.h"

#include <cstdlib>
#include <vector>

#include "exec/security/md5.h"
#include "platform/host/host_errors.h"
#include "platform/host/host_files.h"

namespace
{

constexpr size_t kPieceSize = 1 << 16;
constexpr uint32_t kReasonSize = 256;

// After a failure the close could overwrite the error that matters, so its code is saved and put
// back. After success the close itself decides, since a write error may surface only there.
bool CloseChecked(HostFile *file, bool ok)
{
    if (!ok)
    {
        uint32_t code = HostErrorGetLast();
        static_cast<void>(HostFileClose(file));
        HostErrorSetLast(code);
        return false;
    }
    return HostFileClose(file);
}

} // namespace

std::string RyInstallReasonOf(uint32_t code)
{
    char text[kReasonSize];
    if (code == 0 || !HostErrorDescribe(code, text, kReasonSize))
        return "error " + std::to_string(code);
    if (text[0] >= 'A' && text[0] <= 'Z') text[0] = char(text[0] - 'A' + 'a');
    return text;
}

std::string RyInstallReason()
{
    return RyInstallReasonOf(HostErrorGetLast());
}

RyInstallKind RyInstallKindOf(const std::string &path)
{
    HostFileKind kind;
    // Only "not found" counts as missing; any other failure gives unknown, so a path that could
    // not be examined is not taken for an absent one.
    if (!HostFileGetKind(path.c_str(), false, kind))
        return HostErrorGetLastKind() == kHostErrorNotFound ? kRyInstallKindMissing
                                                            : kRyInstallKindUnknown;
    if (kind == kHostFileKindFile)
    {
        // A device or a pipe is no file the installer wrote.
        HostFileStatus status;
        // A status query that fails also ends as other, never as a file.
        if (HostFileGetStatus(path.c_str(), status) && status.kind == kHostFileKindFile)
            return kRyInstallKindFile;
        return kRyInstallKindOther;
    }
    return kind == kHostFileKindDirectory ? kRyInstallKindFolder : kRyInstallKindOther;
}

bool RyInstallReadFile(const std::string &path, uint64_t most, std::string &r_bytes)
{
    HostFile *file = HostFileOpenRegularToRead(path.c_str());
    if (file == nullptr) return false;
    std::string bytes;
    std::vector<char> piece(kPieceSize);
    for (;;)
    {
        size_t read = 0;
        if (!HostFileRead(file, piece.data(), piece.size(), read)) return CloseChecked(file, false);
        bytes.append(piece.data(), read);
        // A file of exactly most bytes passes. Checking after each piece keeps the text to at most
        // one piece over the limit, however long the file is.
        if (bytes.size() > most)
        {
            static_cast<void>(HostFileClose(file));
            // Set after the close, which could otherwise replace it.
            HostErrorSetLast(HostErrorCodeOfKind(kHostErrorTooLarge));
            return false;
        }
        // A short read marks the end: 131072 bytes take two full reads and a third that returns 0.
        if (read < piece.size()) break;
    }
    if (!HostFileClose(file)) return false;
    r_bytes = std::move(bytes);
    return true;
}

bool RyInstallWriteFile(const std::string &path, const std::string &bytes)
{
    HostFile *file = HostFileOpen(path.c_str(), kHostFileAccessWrite, kHostFileCreateAlways, false);
    if (file == nullptr) return false;
    // Empty contents skip the write but are still synced and closed, leaving an empty file.
    bool ok =
        (bytes.empty() || HostFileWrite(file, bytes.data(), bytes.size())) && HostFileSync(file);
    return CloseChecked(file, ok);
}

bool RyInstallDigestFile(const std::string &path, std::string &r_md5, uint64_t &r_size)
{
    HostFile *file = HostFileOpenRegularToRead(path.c_str());
    if (file == nullptr) return false;
    RyMD5Context md5;
    RyMD5Init(md5);
    std::vector<char> piece(kPieceSize);
    uint64_t size = 0;
    for (;;)
    {
        size_t read = 0;
        if (!HostFileRead(file, piece.data(), piece.size(), read)) return CloseChecked(file, false);
        RyMD5Append(md5, piece.data(), int64_t(read));
        size += read;
        if (read < piece.size()) break;
    }
    if (!HostFileClose(file)) return false;
    uint8_t digest[16];
    RyMD5Finish(md5, digest);
    r_md5 = RyInstallHex(digest);
    r_size = size;
    return true;
}

std::string RyInstallHex(const uint8_t digest[16])
{
    static const char kHex[] = "0123456789abcdef";
    std::string hex;
    for (int k = 0; k < 16; k++)
    {
        hex += kHex[digest[k] >> 4];
        hex += kHex[digest[k] & 15];
    }
    return hex;
}

// A folder that is already missing counts as removed. The names are gathered before anything is
// deleted, so the listing never runs over a changing folder. The first failure stops the walk,
// with earlier deletions already done.
bool RyInstallRemoveTree(const std::string &folder, const std::string &keep)
{
    std::vector<std::string> names;
    auto collect = [](void *x_names, const char *name)
    {
        static_cast<std::vector<std::string> *>(x_names)->emplace_back(name);
        return true;
    };
    if (!HostDirectoryList(folder.c_str(), collect, &names))
        return HostErrorGetLastKind() == kHostErrorNotFound;
    bool kept = false;
    for (const std::string &name : names)
    {
        if (name == keep)
        {
            kept = true;
            continue;
        }
        std::string path = folder + "/" + name;
        bool removed = RyInstallKindOf(path) == kRyInstallKindFolder ? RyInstallRemoveTree(path, "")
                                                                     : HostFileDelete(path.c_str());
        if (!removed) return false;
    }
    // A folder still holding the kept entry is not empty, so it stays and the call succeeds.
    return kept || HostDirectoryDelete(folder.c_str());
}

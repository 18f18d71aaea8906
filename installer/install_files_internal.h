// The file steps of an install, over the host layer: reading and writing whole records with
// every result checked, the MD5 of an installed file read in pieces, the kind of a name without
// following a link, and the removal of a run's record folder.
#pragma once

#include <cstdint>
#include <string>

// The system's text for the code, lower case ("no space left on device").
std::string RyInstallReasonOf(uint32_t code);
// The same for the last host failure.
std::string RyInstallReason();

enum RyInstallKind : uint32_t
{
    kRyInstallKindMissing,
    kRyInstallKindFile,
    kRyInstallKindFolder,
    // A link (never followed) or anything else that is neither a file nor a folder.
    kRyInstallKindOther,
    // The kind could not be found out: the last error says why.
    kRyInstallKindUnknown,
};
RyInstallKind RyInstallKindOf(const std::string &path);

// A regular file's bytes, at most `most` of them; a link is refused.
[[nodiscard]] bool RyInstallReadFile(const std::string &path, uint64_t most, std::string &r_bytes);
// Writes the bytes to a new file under the path (replacing one there), each write checked, and
// puts them on the disk before it answers.
[[nodiscard]] bool RyInstallWriteFile(const std::string &path, const std::string &bytes);
// The MD5 of a regular file in 32 hexadecimal digits and its size, read in pieces, so that
// memory stays the same whatever the file's size; a link is refused.
[[nodiscard]] bool RyInstallDigestFile(const std::string &path, std::string &r_md5,
                                       uint64_t &r_size);
std::string RyInstallHex(const uint8_t digest[16]);
// Removes every file, link and folder below the folder (links themselves, never what they
// name), then the folder; the name `keep` directly inside it is left, and so the folder too.
[[nodiscard]] bool RyInstallRemoveTree(const std::string &folder, const std::string &keep);

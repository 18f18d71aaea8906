// The user's and the system's special folders, found the way desktop sessions agree on: the
// XDG base and user folders, the home folder, the temporary folder and the folder of the running
// executable; and names for temporary files that nobody can guess. Paths are UTF-8 blocks freed
// with std::free, without a trailing "/".
#pragma once

#include <cstdint>

enum HostFolder : uint32_t
{
    kHostFolderDesktop,
    kHostFolderDocuments,
    // Where application launchers go: $XDG_DATA_HOME/applications.
    kHostFolderStart,
    kHostFolderFonts,
    // The user's application data, roaming and local alike: $XDG_DATA_HOME.
    kHostFolderSupport,
    kHostFolderHome,
    kHostFolderSystem,
    kHostFolderTemporary,
    // The folder of the running executable.
    kHostFolderEngine,
};

// The folder of a name, compared caselessly ("desktop", "documents", "start", "fonts",
// "support", "home", "system", "temporary", "engine", "resources"), or of its number (0, 5, 11,
// 20, 26, 28, 40, 36). False when the name is neither.
[[nodiscard]] bool HostFolderFind(const char *name, HostFolder &r_folder);
// The folder's path. It need not exist.
[[nodiscard]] bool HostFolderGetPath(HostFolder folder, char *&r_path);
// A path in the temporary folder that names no file yet: "tmp" and 64 random bits in
// hexadecimal. Nothing is created.
[[nodiscard]] bool HostFolderMakeTemporaryName(char *&r_path);

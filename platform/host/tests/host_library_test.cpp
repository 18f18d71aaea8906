/*
 * Checks opening a shared library, finding a symbol in it, getting from an address back to the
 * library that holds it, and asking about the search path without loading anything. Library
 * handles are closed once per successful open, and copied paths are released with free. The search
 * path test reads the memory map of the process, so it depends on libxshmfence not being loaded
 * before it runs.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/host/host_library.h"

TEST(HostLibrary, OpensFindsAndNamesLibraries)
{
    void *zlib = HostLibraryOpen("libz.so.1");
    ASSERT_NE(zlib, nullptr);
    void *version = HostLibraryLookup(zlib, "zlibVersion");
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(HostLibraryLookup(zlib, "ryNoSuchSymbol"), nullptr);

    void *holder = HostLibraryOpenContaining(version);
    // Both ways of opening give the same handle, yet each counts as an open of its own, hence the
    // two closes below.
    EXPECT_EQ(holder, zlib);
    char *path = HostLibraryCopyPath(zlib);
    ASSERT_NE(path, nullptr);
    // Both sides are resolved because the library name is usually a link to a file with a longer
    // version.
    EXPECT_EQ(std::filesystem::canonical(path),
              std::filesystem::canonical("/usr/lib/x86_64-linux-gnu/libz.so.1"));
    std::free(path);
    HostLibraryClose(holder);
    HostLibraryClose(zlib);

    EXPECT_EQ(HostLibraryOpen("/nonexistent/libnothing.so"), nullptr);
    // An address on the stack lies in no library.
    int local = 0;
    EXPECT_EQ(HostLibraryOpenContaining(&local), nullptr);
}

TEST(HostLibrary, TheExecutableHoldsItsOwnCode)
{
    // This function is linked into the test program, so its address must lead to the executable.
    void *executable = HostLibraryOpenContaining(reinterpret_cast<const void *>(&HostLibraryOpen));
    ASSERT_NE(executable, nullptr);
    char *path = HostLibraryCopyPath(executable);
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(std::filesystem::path(path), std::filesystem::canonical("/proc/self/exe"));
    std::free(path);
    HostLibraryClose(executable);
}

// Whether the process has a library of that name mapped.
bool Mapped(const char *name)
{
    std::ifstream maps("/proc/self/maps");
    std::string line;
    // Part of a name is enough to match, so "libxshmfence" finds the library whatever its version
    // suffix.
    while (std::getline(maps, line))
        if (line.find(name) != std::string::npos) return true;
    return false;
}

TEST(HostLibrary, AskingWhetherALibraryIsOnTheSearchPathLoadsNothing)
{
    const struct
    {
        const char *name;
        bool found;
    } rows[] = {
        {"libz.so.1", true},
        {"libxshmfence.so.1", true},
        {"libry-nothing-of-that-name.so.1", false},
        {"", false},
        // A path is no search: the loader would open it as it stands.
        {"/usr/lib/x86_64-linux-gnu/libz.so.1", false},
        {"x86_64-linux-gnu/libz.so.1", false},
    };
    // Were the library mapped already, the same check after the questions could not show who
    // loaded it.
    ASSERT_FALSE(Mapped("libxshmfence")) << "the test needs a library it has not loaded";
    for (const auto &row : rows)
        EXPECT_EQ(HostLibraryIsOnSearchPath(row.name), row.found) << row.name;
    // This has to come before the next loop, which really opens the libraries.
    EXPECT_FALSE(Mapped("libxshmfence")) << "asking loaded the library";
    // The loader itself agrees on the names without a folder.
    for (const auto &row : rows)
    {
        if (row.name[0] == '\0' || std::string(row.name).find('/') != std::string::npos) continue;
        void *opened = HostLibraryOpen(row.name);
        EXPECT_EQ(opened != nullptr, row.found) << row.name;
        if (opened != nullptr) HostLibraryClose(opened);
    }
    EXPECT_EQ(HostLibraryIsOnSearchPath(nullptr), false);
}

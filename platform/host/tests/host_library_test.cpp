#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/host/host_library.h"

TEST(HostLibrary, OpensFindsAndNamesLibraries)
{
    void *zlib = HostLibraryOpen("libz.so.1");
    ASSERT_NE(zlib, nullptr);
    void *version = HostLibraryLookup(zlib, "zlibVersion");
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(HostLibraryLookup(zlib, "ryNoSuchSymbol"), nullptr);

    void *holder = HostLibraryOpenContaining(version);
    EXPECT_EQ(holder, zlib);
    char *path = HostLibraryCopyPath(zlib);
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(std::filesystem::canonical(path),
              std::filesystem::canonical("/usr/lib/x86_64-linux-gnu/libz.so.1"));
    std::free(path);
    HostLibraryClose(holder);
    HostLibraryClose(zlib);

    EXPECT_EQ(HostLibraryOpen("/nonexistent/libnothing.so"), nullptr);
    int local = 0;
    EXPECT_EQ(HostLibraryOpenContaining(&local), nullptr);
}

TEST(HostLibrary, TheExecutableHoldsItsOwnCode)
{
    void *executable = HostLibraryOpenContaining(reinterpret_cast<const void *>(&HostLibraryOpen));
    ASSERT_NE(executable, nullptr);
    char *path = HostLibraryCopyPath(executable);
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(std::filesystem::path(path), std::filesystem::canonical("/proc/self/exe"));
    std::free(path);
    HostLibraryClose(executable);
}

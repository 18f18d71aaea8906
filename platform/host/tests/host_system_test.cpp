#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include "platform/host/host_errors.h"
#include "platform/host/host_process.h"
#include "platform/host/host_random.h"

TEST(HostRandom, FillsWholeBuffers)
{
    unsigned char first[4096] = {};
    unsigned char second[4096] = {};
    ASSERT_TRUE(HostRandomFill(first, sizeof first));
    ASSERT_TRUE(HostRandomFill(second, sizeof second));
    EXPECT_NE(std::memcmp(first, second, sizeof first), 0);
    // A buffer left zero in its last part would show a short fill.
    unsigned char zero[64] = {};
    EXPECT_NE(std::memcmp(first + sizeof first - sizeof zero, zero, sizeof zero), 0);
}

TEST(HostErrors, DescribesKnownCodesOnly)
{
    HostErrorSetLast(ENOENT);
    EXPECT_EQ(HostErrorGetLast(), uint32_t(ENOENT));
    char text[128];
    ASSERT_TRUE(HostErrorDescribe(ENOENT, text, sizeof text));
    EXPECT_STREQ(text, "No such file or directory");
    EXPECT_FALSE(HostErrorDescribe(123456, text, sizeof text));
    char tiny[4];
    EXPECT_TRUE(HostErrorDescribe(ENOENT, tiny, sizeof tiny));
    EXPECT_EQ(std::strlen(tiny), 3u);
    HostErrorSetLast(0);
}

TEST(HostProcess, KeepsTheCommandLineOfTheEntry)
{
    const char *const argv[] = {"vantrel", "-x"};
    HostSetCommandLine(2, argv);
    int argc = 0;
    const char *const *stored = nullptr;
    ASSERT_TRUE(HostGetCommandLine(argc, stored));
    EXPECT_EQ(argc, 2);
    EXPECT_EQ(stored, argv);
}

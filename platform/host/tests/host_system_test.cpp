/*
 * Exercises the host layer's random source, error codes and stored command line through their
 * public calls. The error tests follow a code from being set as the last error to being read back,
 * put into words and sorted into a kind. The last error outlives a single call, so the tests that
 * set it put it back to 0 at their end.
 */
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
    // Both buffers start zeroed, so a fill that wrote nothing would leave them equal. Two random
    // fills of 4096 bytes match by chance once in 2^32768, so equality means a source that repeats
    // itself.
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
    // A buffer too small for the message still counts as success: four bytes take three characters
    // and the closing NUL.
    char tiny[4];
    EXPECT_TRUE(HostErrorDescribe(ENOENT, tiny, sizeof tiny));
    EXPECT_EQ(std::strlen(tiny), 3u);
    HostErrorSetLast(0);
}

TEST(HostErrors, ClassesCodesIntoKinds)
{
    const struct
    {
        const char *name;
        uint32_t code;
        HostErrorKind kind;
    } rows[] = {
        {"none", 0, kHostErrorNone},
        {"missing", ENOENT, kHostErrorNotFound},
        {"taken", EEXIST, kHostErrorExists},
        {"not a folder", ENOTDIR, kHostErrorNotDirectory},
        {"a folder", EISDIR, kHostErrorIsDirectory},
        {"not empty", ENOTEMPTY, kHostErrorNotEmpty},
        {"no permission", EACCES, kHostErrorAccessDenied},
        {"not allowed", EPERM, kHostErrorAccessDenied},
        {"read-only", EROFS, kHostErrorAccessDenied},
        {"disk full", ENOSPC, kHostErrorNoSpace},
        {"quota", EDQUOT, kHostErrorNoSpace},
        {"file too large", EFBIG, kHostErrorTooLarge},
        {"no memory", ENOMEM, kHostErrorOutOfMemory},
        {"bad argument", EINVAL, kHostErrorInvalid},
        {"busy", EBUSY, kHostErrorBusy},
        {"disk failing", EIO, kHostErrorInputOutput},
        {"anything else", EPIPE, kHostErrorOther},
        {"no code at all", 123456, kHostErrorOther},
    };
    // Codes that share a kind, such as EACCES, EPERM and EROFS, cannot each come back from it, so
    // the round trip compares kinds and not codes. kHostErrorOther has no code of its own: the
    // code made for it classes as kHostErrorInputOutput.
    for (const auto &row : rows)
    {
        EXPECT_EQ(HostErrorClassify(row.code), row.kind) << row.name;
        // The code a failure of the kind is made with is of that kind.
        EXPECT_EQ(HostErrorClassify(HostErrorCodeOfKind(row.kind)),
                  row.kind == kHostErrorOther ? kHostErrorInputOutput : row.kind)
            << row.name;
    }
    HostErrorSetLast(ENOTDIR);
    EXPECT_EQ(HostErrorGetLastKind(), kHostErrorNotDirectory);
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
    // Compares addresses, not strings: the host hands back the caller's own array, so that array
    // has to live as long as the stored pointer is read.
    EXPECT_EQ(stored, argv);
}

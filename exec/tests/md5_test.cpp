// MD5 against RFC 1321's own vectors, against md5sum on bytes that cross block edges, and the
// running snapshot the capsule reader takes.
#include <gtest/gtest.h>
#include <sys/mman.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "exec/security/md5.h"
#include "testing/temporary_folder.h"

namespace
{

// Checks MD5 digests against fixed vectors, against the md5sum program, and against the digest of
// the same bytes given in one call. Digests are compared as lowercase hexadecimal text, so a
// failure prints readable values. Pattern makes repeatable test bytes, and Md5sumOf passes them
// through a file in a temporary folder to the external program.
std::string Hex(const uint8_t digest[16])
{
    std::string text;
    // Two digits and the null that snprintf writes after them.
    char pair[3];
    for (int i = 0; i < 16; i++)
    {
        std::snprintf(pair, sizeof pair, "%02x", digest[i]);
        text += pair;
    }
    return text;
}

std::string DigestOf(const std::string &message)
{
    uint8_t digest[16];
    RyMD5Digest(message.data(), int64_t(message.size()), digest);
    return Hex(digest);
}

// Multiplying by 131 alone would repeat every 256 bytes, which is four MD5 blocks. The shifted
// term adds one more for each 128 bytes, so byte 128 is 129 instead of 128, and blocks that are
// skipped or swapped change the digest.
std::vector<uint8_t> Pattern(size_t size)
{
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; i++)
        bytes[i] = uint8_t(i * 131 + (i >> 7));
    return bytes;
}

std::string Md5sumOf(const RyTemporaryFolder &folder, const std::vector<uint8_t> &bytes)
{
    std::string path = folder.PathOf("message.bin");
    // The unnamed stream closes at the end of the statement, so the bytes are on file before
    // md5sum opens it.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char *>(bytes.data()), std::streamsize(bytes.size()));
    FILE *pipe = popen(("md5sum " + path).c_str(), "r");
    char line[64] = {};
    EXPECT_NE(fgets(line, sizeof line, pipe), nullptr);
    EXPECT_EQ(pclose(pipe), 0);
    // md5sum prints 32 hexadecimal digits and then the file's name, which is cut off here.
    return std::string(line, 32);
}

struct Vector
{
    const char *name;
    const char *message;
    const char *digest;
};

TEST(MD5, RfcVectors)
{
    const Vector vectors[] = {
        {"empty", "", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"alphabet", "abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"alphanumerics", "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
         "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"eight digit runs",
         "12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const Vector &vector : vectors)
        EXPECT_EQ(DigestOf(vector.message), vector.digest) << vector.name;
}

TEST(MD5, PaddingEdgesAgreeWithMd5sum)
{
    RyTemporaryFolder folder("ry_md5");
    // Padding takes one marker byte and eight length bytes. With 55 bytes that makes exactly 64,
    // one block, while 56 spill into a second. 119 and 120 are the same edge one block later, and
    // 63, 64, 65 and 128 lie at or beside full blocks.
    for (size_t size : {55, 56, 63, 64, 65, 119, 120, 128, 100000})
    {
        std::vector<uint8_t> bytes = Pattern(size);
        uint8_t digest[16];
        RyMD5Digest(bytes.data(), int64_t(bytes.size()), digest);
        EXPECT_EQ(Hex(digest), Md5sumOf(folder, bytes)) << size << " bytes";
    }
}

TEST(MD5, PiecesAndSnapshotsAgreeWithWholeMessages)
{
    std::vector<uint8_t> bytes = Pattern(1000);
    RyMD5Context context;
    RyMD5Init(context);
    size_t at = 0;
    // The running totals are 1, 63, 66, 130, 130, 259 and 266, so pieces end just short of a
    // block, cross one, span several, and add nothing.
    for (size_t piece : {1, 62, 3, 64, 0, 129, 7})
    {
        RyMD5Append(context, bytes.data() + at, int32_t(piece));
        at += piece;
        uint8_t snapshot[16], prefix[16];
        // The snapshot must leave the context as it was, since the next piece is appended to the
        // same context.
        RyMD5FinishCopy(context, snapshot);
        RyMD5Digest(bytes.data(), int32_t(at), prefix);
        EXPECT_EQ(Hex(snapshot), Hex(prefix)) << at << " bytes";
    }
    // A negative length must add nothing. The next call carries on from the same place with the
    // remaining 734 bytes.
    RyMD5Append(context, bytes.data() + at, -5);
    RyMD5Append(context, bytes.data() + at, int32_t(bytes.size() - at));
    uint8_t whole[16], expected[16];
    RyMD5Finish(context, whole);
    RyMD5Digest(bytes.data(), int32_t(bytes.size()), expected);
    EXPECT_EQ(Hex(whole), Hex(expected));
}

// One piece past 2 GiB: a length that only a full-width count carries. The zero pages of a
// private mapping cost no memory; the digest is that of `head -c 2147483653 /dev/zero | md5sum`.
TEST(MD5, OnePieceLongerThanTwoGibibytes)
{
    // The size is 2147483653, past the largest signed 32-bit number. The cast comes before the
    // shift so that the sum is done in size_t.
    const size_t size = (size_t(1) << 31) + 5;
    void *zeros = mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(zeros, MAP_FAILED);
    uint8_t digest[16];
    RyMD5Digest(zeros, int64_t(size), digest);
    munmap(zeros, size);
    EXPECT_EQ(Hex(digest), "27a58ac472069b6055c9ec7c843be6ff");
}

} // namespace

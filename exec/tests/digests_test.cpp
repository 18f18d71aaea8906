// The digests against the published FIPS vectors, against the system's own digest tools on
// messages whose lengths sit on every padding edge, and the lookup by name.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "exec/security/digests.h"
#include "exec/security/md5.h"
#include "exec/security/sha1.h"
#include "exec/security/sha2.h"
#include "exec/security/sha3.h"
#include "exec/text/filters.h"
#include "foundation/values/name.h"
#include "foundation/values/owned.h"
#include "testing/temporary_folder.h"

namespace
{

// Gives two lowercase digits a byte with no separators, the same spelling as the expected vectors
// and the system tools' output, so digests can be compared as plain text.
std::string Hex(const uint8_t *bytes, size_t count)
{
    std::string text;
    // Two digits and the terminating zero that snprintf writes; byte 0x0a becomes "0a", its
    // leading zero kept by "%02x".
    char pair[3];
    for (size_t i = 0; i < count; i++)
    {
        std::snprintf(pair, sizeof pair, "%02x", bytes[i]);
        text += pair;
    }
    return text;
}

// Digests the whole message in one call, going through the lookup by name. A refused name yields
// "(none)", which cannot be mistaken for a digest because those hold only hexadecimal digits. The
// checks inside are EXPECT and not ASSERT because a fatal assertion can only return from a void
// function.
std::string DigestByName(const char *name, const std::string &message)
{
    RyOwned<RyString> algorithm;
    RyOwned<RyData> data, digest;
    EXPECT_TRUE(RyStringCreateWithNativeChars(name, uint32_t(std::strlen(name)), algorithm.out()));
    EXPECT_TRUE(RyDataCreateWithBytes(message.data(), uint32_t(message.size()), data.out()));
    if (!RyDigestComputeByName(algorithm, data, digest.out())) return "(none)";
    return Hex(RyDataGetBytePtr(digest), RyDataGetLength(digest));
}

// Pieces of odd sizes, so that appends top up partial blocks and cross block edges.
std::string DigestInPieces(const char *name, const std::string &message)
{
    // A std::string, so the comparisons below look at the characters and not at the pointers.
    const std::string text(name);
    const auto *bytes = reinterpret_cast<const uint8_t *>(message.data());
    // One round of pieces is 414 bytes. With 64-byte blocks, 1 and 70 fill a block and leave 7
    // bytes, 3 makes that 10, and 129 completes the block with 54, fills another with 64 and
    // leaves 11. The zero checks that an empty append changes nothing.
    size_t pieces[] = {1, 70, 3, 129, 0, 200, 11};
    // Room for the longest digest here, the 64 bytes of sha-512 and sha3-512.
    uint8_t digest[64];
    // Cuts the message the same way for each kind of context; the caller's lambda supplies the
    // append function. An empty message makes no append at all, so the context goes from its init
    // straight to its finish.
    auto feed = [&](auto append)
    {
        size_t at = 0;
        // The loop ends on the bytes consumed, not on the piece count, so the zero piece costs one
        // turn and the walk goes on with the next size.
        for (size_t i = 0; at < message.size(); i++)
        {
            // The last piece shrinks to what is left: 1000 bytes take two rounds (828), then 1, 70
            // and 3, and the piece of 129 is cut to 98.
            size_t piece = std::min(pieces[i % 7], message.size() - at);
            append(bytes + at, piece);
            at += piece;
        }
    };
    if (text == "sha-1")
    {
        RySHA1Context context;
        RySHA1Init(context);
        feed([&](const uint8_t *b, size_t n) { RySHA1Append(context, b, n); });
        RySHA1Finish(context, digest);
        return Hex(digest, 20);
    }
    // Both lengths share one context type, append and finish; only the init differs. The number of
    // bytes to print is read from the context, 28 for sha-224 and 32 for sha-256.
    if (text == "sha-224" || text == "sha-256")
    {
        RySHA256Context context;
        (text == "sha-224" ? RySHA224Init : RySHA256Init)(context);
        feed([&](const uint8_t *b, size_t n) { RySHA256Append(context, b, n); });
        RySHA256Finish(context, digest);
        return Hex(digest, context.digest_length);
    }
    // The same pairing as above on the wider context, with 48 or 64 bytes to print.
    if (text == "sha-384" || text == "sha-512")
    {
        RySHA512Context context;
        (text == "sha-384" ? RySHA384Init : RySHA512Init)(context);
        feed([&](const uint8_t *b, size_t n) { RySHA512Append(context, b, n); });
        RySHA512Finish(context, digest);
        return Hex(digest, context.digest_length);
    }
    // Whatever name reaches this point is taken for one of the four SHA-3 forms, and only these
    // initialize the context. Callers must therefore pass a name handled in this function; "md5"
    // is not among them.
    RySHA3Context context;
    if (text == "sha3-224") RySHA3Init224(context);
    if (text == "sha3-256") RySHA3Init256(context);
    if (text == "sha3-384") RySHA3Init384(context);
    if (text == "sha3-512") RySHA3Init512(context);
    feed([&](const uint8_t *b, size_t n) { RySHA3Append(context, b, n); });
    RySHA3Finish(context, digest);
    // SHA-3 sets aside twice the digest length out of its 200-byte state, so rate = 200 - 2 *
    // length and length = 100 - rate / 2. For sha3-256 the rate is 136 and the length 100 - 68 =
    // 32.
    return Hex(digest, 100 - context.rate / 2);
}

// One row of expected results. The message is a zero-terminated string, so it cannot contain a
// zero byte, and the digest must be in lowercase to match what Hex writes.
struct Vector
{
    // Only labels a failure; the lookup uses the algorithm field.
    const char *name;
    const char *algorithm;
    const char *message;
    const char *digest;
};

TEST(Digests, FipsVectors)
{
    // The long message has 56 bytes. Under SHA-1, SHA-224 and SHA-256 the padding byte and the
    // 8-byte length no longer fit behind it in a 64-byte block, so a second block is needed. The
    // 128-byte blocks of SHA-384 and SHA-512 still hold it in one.
    const Vector vectors[] = {
        {"sha-1 empty", "sha-1", "", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
        {"sha-1 abc", "sha-1", "abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {"sha-1 two blocks", "sha-1", "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
        {"sha-224 empty", "sha-224", "",
         "d14a028c2a3a2bc9476102bb288234c415a2b01f828ea62ac5b3e42f"},
        {"sha-224 abc", "sha-224", "abc",
         "23097d223405d8228642a477bda255b32aadbce4bda0b3f7e36c9da7"},
        {"sha-224 two blocks", "sha-224",
         "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "75388b16512776cc5dba5da1fd890150b0c6455cb4f58b1952522525"},
        {"sha-256 empty", "sha-256", "",
         "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"sha-256 abc", "sha-256", "abc",
         "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"sha-256 two blocks", "sha-256",
         "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {"sha-384 empty", "sha-384", "",
         "38b060a751ac96384cd9327eb1b1e36a21fdb71114be07434c0cc7bf63f6e1da274edebfe76f65fbd51ad2f14"
         "898b95b"},
        {"sha-384 abc", "sha-384", "abc",
         "cb00753f45a35e8bb5a03d699ac65007272c32ab0eded1631a8b605a43ff5bed8086072ba1e7cc2358baeca13"
         "4c825a7"},
        {"sha-384 two blocks", "sha-384",
         "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "3391fdddfc8dc7393707a65b1b4709397cf8b1d162af05abfe8f450de5f36bc6b0455a8520bc4e6f5fe95b1fe"
         "3c8452b"},
        {"sha-512 empty", "sha-512", "",
         "cf83e1357eefb8bdf1542850d66d8007d620e4050b5715dc83f4a921d36ce9ce47d0d13c5d85f2b0ff8318d28"
         "77eec2f63b931bd47417a81a538327af927da3e"},
        {"sha-512 abc", "sha-512", "abc",
         "ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a2192992a274fc1a836ba3c23a"
         "3feebbd454d4423643ce80e2a9ac94fa54ca49f"},
        {"sha-512 two blocks", "sha-512",
         "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "204a8fc6dda82f0a0ced7beb8e08a41657c16ef468b228a8279be331a703c33596fd15c13b1b07f9aa1d3bea5"
         "7789ca031ad85c7a71dd70354ec631238ca3445"},
        {"sha3-224 empty", "sha3-224", "",
         "6b4e03423667dbb73b6e15454f0eb1abd4597f9a1b078e3f5b5a6bc7"},
        {"sha3-224 abc", "sha3-224", "abc",
         "e642824c3f8cf24ad09234ee7d3c766fc9a3a5168d0c94ad73b46fdf"},
        {"sha3-224 two blocks", "sha3-224",
         "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "8a24108b154ada21c9fd5574494479ba5c7e7ab76ef264ead0fcce33"},
        {"sha3-256 empty", "sha3-256", "",
         "a7ffc6f8bf1ed76651c14756a061d662f580ff4de43b49fa82d80a4b80f8434a"},
        {"sha3-256 abc", "sha3-256", "abc",
         "3a985da74fe225b2045c172d6bd390bd855f086e3e9d525b46bfe24511431532"},
        {"sha3-256 two blocks", "sha3-256",
         "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "41c0dba2a9d6240849100376a8235e2c82e1b9998a999e21db32dd97496d3376"},
        {"sha3-384 empty", "sha3-384", "",
         "0c63a75b845e4f7d01107d852e4c2485c51a50aaaa94fc61995e71bbee983a2ac3713831264adb47fb6bd1e05"
         "8d5f004"},
        {"sha3-384 abc", "sha3-384", "abc",
         "ec01498288516fc926459f58e2c6ad8df9b473cb0fc08c2596da7cf0e49be4b298d88cea927ac7f539f1edf22"
         "8376d25"},
        {"sha3-384 two blocks", "sha3-384",
         "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "991c665755eb3a4b6bbdfb75c78a492e8c56a22c5c4d7e429bfdbc32b9d4ad5aa04a1f076e62fea19eef51acd"
         "0657c22"},
        {"sha3-512 empty", "sha3-512", "",
         "a69f73cca23a9ac5c8b567dc185a756e97c982164fe25859e0d1dcc1475c80a615b2123af1f5f94c11e3e9402"
         "c3ac558f500199d95b6d3e301758586281dcd26"},
        {"sha3-512 abc", "sha3-512", "abc",
         "b751850b1a57168a5693cd924b6b096e08f621827444f70d884f5d0240d2712e10e116e9192af3c91a7ec5764"
         "7e3934057340b4cf408d5a56592f8274eec53f0"},
        {"sha3-512 two blocks", "sha3-512",
         "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "04a371e84ecfb5b8b77cb48610fca8182dd457ce6f326a0fd3d7ec2f1e91636dee691fbe0c985302ba1b0d8dc"
         "78c086346b533b49c030d99a27daf1139d6e75e"},
    };
    for (const Vector &vector : vectors)
    {
        // The one-call path and the piecewise path are held to the same vector, so a mismatch in
        // only one of them points at the lookup or at the handling of partial blocks.
        EXPECT_EQ(DigestByName(vector.algorithm, vector.message), vector.digest) << vector.name;
        EXPECT_EQ(DigestInPieces(vector.algorithm, vector.message), vector.digest) << vector.name;
    }
}

TEST(Digests, NamesMatchInAnyCaseButOtherwiseExactly)
{
    const struct
    {
        const char *name;
        const char *algorithm;
        bool found;
    } rows[] = {
        {"upper case", "SHA-256", true},
        {"mixed case", "Sha3-512", true},
        {"md5", "MD5", true},
        {"underscore", "sha_256", false},
        {"no hyphen", "sha256", false},
        {"leading space", " sha-1", false},
        {"trailing space", "sha-1 ", false},
        {"empty", "", false},
    };
    // Only whether an algorithm was found counts here; the digests themselves are compared after
    // the loop.
    for (const auto &row : rows)
    {
        std::string digest = DigestByName(row.algorithm, "abc");
        EXPECT_EQ(digest != "(none)", row.found) << row.name;
    }
    // Equal digests show that the other case finds the same algorithm and not merely some
    // algorithm.
    EXPECT_EQ(DigestByName("SHA-256", "abc"), DigestByName("sha-256", "abc"));
    EXPECT_EQ(DigestByName("MD5", "abc"), "900150983cd24fb0d6963f7d28e17f72");
}

// Every length that ends a message just before, on and after a padding edge of each block
// size, and one long random message, digested by the system's tools from the same files.
TEST(Digests, PaddingEdgesAgreeWithSystemTools)
{
    RyTemporaryFolder folder;
    // paths[i] and messages[i] describe the same bytes, one for the tools and one for our code;
    // the comparison below relies on both lists keeping the same order.
    std::vector<std::string> paths;
    std::vector<std::string> messages;
    // The fixed seed gives the same messages on each run with the same C library, so a failure can
    // be repeated.
    std::srand(27);
    // With 64-byte blocks 55 bytes is the last length that pads within one block (55 + 1 + 8 =
    // 64), and with 128-byte blocks it is 111 (111 + 1 + 16 = 128). 72, 104, 136 and 144 are the
    // SHA-3 rates; one byte less leaves a single byte for all the padding. The lengths also name
    // the files, so each may appear only once.
    for (size_t length : {0,   1,   55,  56,  63,  64,  65,  71,  72,  103,  104,
                          111, 112, 127, 128, 135, 136, 143, 144, 145, 1000, 1000000})
    {
        std::string message(length, '\0');
        for (char &c : message)
            c = char(std::rand());
        std::string path = folder.PathOf("m" + std::to_string(length));
        // The stream is a temporary that closes at the end of the statement, so the bytes are in
        // the file before any tool opens it.
        std::ofstream(path, std::ios::binary).write(message.data(), std::streamsize(length));
        paths.push_back(path);
        messages.push_back(message);
    }
    // Each command must print one line a file with the digest first and a space after it. The -r
    // option makes openssl use that layout, so all tools can be parsed alike.
    const struct
    {
        const char *algorithm;
        const char *tool;
    } tools[] = {
        {"md5", "md5sum"},
        {"sha-1", "sha1sum"},
        {"sha-224", "sha224sum"},
        {"sha-256", "sha256sum"},
        {"sha-384", "sha384sum"},
        {"sha-512", "sha512sum"},
        {"sha3-224", "openssl dgst -r -sha3-224"},
        {"sha3-256", "openssl dgst -r -sha3-256"},
        {"sha3-384", "openssl dgst -r -sha3-384"},
        {"sha3-512", "openssl dgst -r -sha3-512"},
    };
    for (const auto &tool : tools)
    {
        // All files go to a single run of the tool, which reports them in argument order; line i
        // therefore belongs to paths[i].
        std::string command = tool.tool;
        for (const std::string &path : paths)
            command += " " + path;
        // popen starts a shell, so a tool that is not installed does not show here but as a
        // missing line at the first fgets.
        FILE *pipe = popen(command.c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        // Must hold a whole line: up to 128 digits, the separator and the path.
        char line[512];
        for (size_t i = 0; i < paths.size(); i++)
        {
            ASSERT_NE(fgets(line, sizeof line, pipe), nullptr) << tool.tool;
            // Keeps what stands before the first space, which drops the file name.
            std::string expected(line, std::strcspn(line, " "));
            EXPECT_EQ(DigestByName(tool.algorithm, messages[i]), expected)
                << tool.algorithm << " of " << messages[i].size() << " bytes";
            // DigestInPieces has no branch for md5, so that one is compared through the lookup
            // only.
            if (std::string(tool.algorithm) != "md5")
            {
                EXPECT_EQ(DigestInPieces(tool.algorithm, messages[i]), expected)
                    << tool.algorithm << " in pieces of " << messages[i].size() << " bytes";
            }
        }
        // pclose waits for the command and returns its status; anything but 0 means the tool
        // failed, even if it printed a line for each file.
        EXPECT_EQ(pclose(pipe), 0) << tool.tool;
    }
}

TEST(Digests, FinishedSha3IgnoresAppendsAndWritesOnlyItsLength)
{
    RySHA3Context context;
    RySHA3Init224(context);
    RySHA3Append(context, "abc", 3);
    // Twelve bytes longer than the 28 of sha3-224, to leave a margin in which a write past the
    // digest would show.
    uint8_t first[40], again[40];
    // A non-zero filler, so that stray zeros written behind the digest are noticed too.
    std::memset(first, 0xee, sizeof first);
    RySHA3Finish(context, first);
    // The context is finished by now: this append must have no effect, and the next finish must
    // give the digest of "abc" again.
    RySHA3Append(context, "more", 4);
    RySHA3Finish(context, again);
    EXPECT_EQ(Hex(first, 28), "e642824c3f8cf24ad09234ee7d3c766fc9a3a5168d0c94ad73b46fdf");
    EXPECT_EQ(Hex(again, 28), Hex(first, 28));
    // Bytes 28 to 39 must still carry the filler.
    for (size_t i = 28; i < sizeof first; i++)
        EXPECT_EQ(first[i], 0xee) << "byte " << i << " past the digest was written";
}

TEST(Digests, ScriptRoutinesFailOnUnknownNamesWithoutACode)
{
    RyExecContext context;
    RyOwned<RyData> data, digest;
    ASSERT_TRUE(RyDataCreateWithBytes("abc", 3, data.out()));
    RyExecFilters::EvalSHA1Digest(context, data, digest.out());
    // An assertion that stops the test, since the digest is read right after it.
    ASSERT_TRUE(context.Succeeded());
    EXPECT_EQ(Hex(RyDataGetBytePtr(digest), RyDataGetLength(digest)),
              "a9993e364706816aba3e25717850c26c9cd0d89d");
    RyOwned<RyName> algorithm;
    RyOwned<RyString> text;
    ASSERT_TRUE(RyStringCreateWithNativeChars("sha_1", 5, text.out()));
    // This routine takes its algorithm as a name and not as a string, hence the extra conversion.
    // The underscore makes it a name the lookup does not know.
    ASSERT_TRUE(RyNameCreate(text, algorithm.out()));
    RyOwned<RyData> none;
    RyExecFilters::EvalMessageDigest(context, data, algorithm, none.out());
    EXPECT_TRUE(context.HasError());
    // After the failure the output must still be as empty as it was handed over.
    EXPECT_EQ(none.get(), nullptr);
}

} // namespace

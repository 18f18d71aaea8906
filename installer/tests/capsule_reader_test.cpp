// The capsule reader on capsules made by the capsule writer and by python3's raw deflate: the
// sections and their digests in every input mode, headers and padding, partial reads, the
// section stream's rules and the capsules that must fail.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "exec/security/md5.h"
#include "foundation/values/error.h"
#include "installer/capsule_reader.h"
#include "installer/tests/payload_fixtures.h"
#include "installer/tools/capsule_writer.h"
#include "platform/host/host_mapping.h"

namespace
{

// What Record was handed for one section, also used to write down what a test expects, so the two
// lists compare entry by entry.
struct Seen
{
    uint32_t type;
    std::string data;
    // The MD5 of every decompressed byte before this section's header, as 16 raw bytes and not as
    // hex text; the first section's is the MD5 of nothing.
    std::string digest;
};

enum Reading
{
    // In pieces of varying sizes, stepping back once in each section.
    kReadAll,
    // The first three bytes, or the whole section when it is shorter.
    kReadThree,
    kReadNothing,
    // Answers false at the first section, before anything is recorded.
    kRefuse,
};

// The context Record gets: how it is to read goes in, the sections it saw come out in their order.
// A section is added only once all its checks have passed.
struct Reader
{
    Reading reading = kReadAll;
    std::vector<Seen> seen;
};

// The callback most tests give the reader. It answers false on any surprise, which makes
// RyCapsuleReaderProcess fail, so a wrong read shows up as a failed run and not as an expectation
// here.
bool Record(void *context, const uint8_t digest[16], uint32_t type, uint32_t length,
            RyCapsuleStream *stream)
{
    auto *reader = static_cast<Reader *>(context);
    Seen seen = {type, std::string(), std::string(reinterpret_cast<const char *>(digest), 16)};
    if (reader->reading == kRefuse) return false;
    uint32_t want = reader->reading == kReadAll ? length : reader->reading == kReadThree ? 3 : 0;
    // An end section has no data, so asking it for three bytes would be a read past its end.
    if (want > length) want = length;
    uint32_t piece = 1;
    bool stepped = false;
    while (seen.data.size() < want)
    {
        // Pieces grow as 1, 4, 13, 40, 121 and so on, the last cut to what is left, so reads start
        // and end at uneven places in the reader's buffers. A section of 8 bytes is read as 1, 4
        // and 3.
        uint32_t count = std::min<uint32_t>(piece, want - uint32_t(seen.data.size()));
        std::string bytes(count, '\0');
        if (!RyCapsuleStreamRead(stream, bytes.data(), count)) return false;
        seen.data += bytes;
        // One byte read is not enough: the step back comes after the second piece, so sections of
        // a single byte never take it. With kReadThree the pieces are 1 and 2, and it happens
        // after the third byte.
        if (!stepped && seen.data.size() > 1)
        {
            // The byte read again must be the last one of the piece. It is not added to the data,
            // and the position ends where it was before the step.
            char again;
            if (!RyCapsuleStreamStepBack(stream) || !RyCapsuleStreamRead(stream, &again, 1) ||
                again != seen.data.back())
                return false;
            stepped = true;
        }
        piece = piece * 3 + 1;
    }
    // The step back and the byte read again cancel out, so the position equals the bytes kept.
    if (RyCapsuleStreamTell(stream) != want) return false;
    reader->seen.push_back(seen);
    return true;
}

// The digest of the first count bytes only, in the raw form Seen holds, so a test can work out a
// section's digest from the offset of its header.
std::string Md5Of(const std::vector<uint8_t> &bytes, size_t count)
{
    uint8_t digest[16];
    RyMD5Digest(bytes.data(), int32_t(count), digest);
    return std::string(reinterpret_cast<char *>(digest), 16);
}

// The sections of the capsule the executable carries, with a main stack big enough to stream
// through many pulls.
RyCapsuleWriter TypicalCapsule(std::vector<Seen> &r_expected)
{
    RyCapsuleWriter writer;
    // The explicit lengths keep the zero bytes. The 28 of the startup script takes in the written
    // zero and the literal's own terminator, so its data ends in two zero bytes.
    const std::pair<uint32_t, std::string> sections[] = {
        {kRyCapsuleSectionPrologue, std::string(8, '\0')},
        {kRyCapsuleSectionMainStack, PatternBytes(300000, 21)},
        {kRyCapsuleSectionAuxiliaryScriptStack, "script \"vurLibURL\"\n"},
        {kRyCapsuleSectionAuxiliaryScriptStack, "script \"InstallerUtilities\"\non x\nend x\n"},
        {kRyCapsuleSectionStartupScript, std::string("send \"extensionInitialize\"\0", 28)},
    };
    for (const auto &[type, data] : sections)
    {
        // Taken before AddSection, since the digest covers what comes before the header; taken
        // after it, every digest would belong to the section that follows.
        r_expected.push_back(
            {type, data, Md5Of(writer.Decompressed(), writer.Decompressed().size())});
        writer.AddSection(type, data);
    }
    // The checksum section holds the digest of all before it, so its data and its digest are the
    // same 16 bytes.
    std::string prefix = Md5Of(writer.Decompressed(), writer.Decompressed().size());
    writer.AddChecksum();
    r_expected.push_back({kRyCapsuleSectionChecksum, prefix, prefix});
    // By now the checksum section is part of the bytes, so the end section's digest covers it too.
    r_expected.push_back(
        {kRyCapsuleSectionEnd, "", Md5Of(writer.Decompressed(), writer.Decompressed().size())});
    writer.AddEnd();
    return writer;
}

void ExpectSeen(const std::vector<Seen> &seen, const std::vector<Seen> &expected)
{
    // A different count ends this function before the loop could index past the shorter list; the
    // calling test goes on.
    ASSERT_EQ(seen.size(), expected.size());
    for (size_t i = 0; i < seen.size(); i++)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(seen[i].type, expected[i].type);
        EXPECT_EQ(seen[i].data, expected[i].data);
        EXPECT_EQ(seen[i].digest, expected[i].digest);
    }
}

// Runs a whole capsule through a reader of its own. With a piece size of 0 all bytes go in as one
// final input; otherwise each piece is added and processed before the next. The first failure
// skips the rest, but the reader is still destroyed, and a pending error is left for the caller to
// check.
bool ReadCapsule(const std::vector<uint8_t> &compressed, Reader &x_reader,
                 size_t incremental_piece = 0)
{
    RyCapsuleReader *reader;
    EXPECT_TRUE(RyCapsuleReaderCreate(Record, &x_reader, reader));
    bool ok = true;
    size_t at = 0;
    // The comparison is strict so that the final input is never empty here: 3000 bytes in pieces
    // of 1000 go in as two pieces and a final one of 1000.
    if (incremental_piece > 0)
        for (; ok && compressed.size() - at > incremental_piece; at += incremental_piece)
            ok = RyCapsuleReaderAddBytes(reader, compressed.data() + at,
                                         uint32_t(incremental_piece), false) &&
                 RyCapsuleReaderProcess(reader);
    ok = ok &&
         RyCapsuleReaderAddBytes(reader, compressed.data() + at, uint32_t(compressed.size() - at),
                                 true) &&
         RyCapsuleReaderProcess(reader);
    RyCapsuleReaderDestroy(reader);
    return ok;
}

// Compresses with a deflate other than the writer's, so that the reader is not only tested against
// its own counterpart.
std::vector<uint8_t> PythonDeflate(const RyTemporaryFolder &folder,
                                   const std::vector<uint8_t> &bytes)
{
    WriteFileBytes(folder.PathOf("plain"), std::string(bytes.begin(), bytes.end()));
    // The window of -15 asks zlib for a bare stream with no header or trailer. Then come 5 to 8
    // zero bytes that bring the length to a multiple of four: a stream of 10 bytes gets 6 and ends
    // at 16. DamagedCapsules shows that a capsule lacking the tail or the multiple is refused.
    WriteFileBytes(folder.PathOf("deflate.py"),
                   "import sys, zlib\n"
                   "c = zlib.compressobj(6, zlib.DEFLATED, -15)\n"
                   "data = c.compress(open(sys.argv[1], 'rb').read()) + c.flush()\n"
                   "data += bytes(5 + (-(len(data) + 5)) % 4)\n"
                   "open(sys.argv[2], 'wb').write(data)\n");
    RunCommand("python3 " + folder.PathOf("deflate.py") + " " + folder.PathOf("plain") + " " +
               folder.PathOf("deflated"));
    std::string deflated = ReadFileBytes(folder.PathOf("deflated"));
    return std::vector<uint8_t>(deflated.begin(), deflated.end());
}

TEST(CapsuleReader, SectionsArriveWithTheirDataAndDigestsInEveryInputMode)
{
    std::vector<Seen> expected;
    RyCapsuleWriter writer = TypicalCapsule(expected);
    RyTemporaryFolder folder("ry_capsule");
    struct Mode
    {
        const char *name;
        std::vector<uint8_t> compressed;
        size_t incremental_piece;
    };
    const Mode modes[] = {
        {"one final block", writer.Compress(), 0},
        {"incremental in pieces of 1000", writer.Compress(), 1000},
        {"incremental in pieces of 64", writer.Compress(1), 64},
        {"raw deflate from python3", PythonDeflate(folder, writer.Decompressed()), 0},
    };
    for (const Mode &mode : modes)
    {
        SCOPED_TRACE(mode.name);
        Reader reader;
        EXPECT_TRUE(ReadCapsule(mode.compressed, reader, mode.incremental_piece));
        ExpectSeen(reader.seen, expected);
    }
}

TEST(CapsuleReader, FileInputIsReadFromItsOffset)
{
    std::vector<Seen> expected;
    std::vector<uint8_t> compressed = TypicalCapsule(expected).Compress();
    RyTemporaryFolder folder("ry_capsule");
    std::string path = folder.PathOf("installer.dat");
    // Four bytes that are no part of the capsule stand first, so reading from the start of the
    // file instead of the offset would fail.
    WriteFileBytes(path, "skip" + std::string(compressed.begin(), compressed.end()));
    Reader seen;
    RyCapsuleReader *reader;
    ASSERT_TRUE(RyCapsuleReaderCreate(Record, &seen, reader));
    EXPECT_TRUE(RyCapsuleReaderAddFile(reader, path.c_str(), 4, true));
    EXPECT_TRUE(RyCapsuleReaderProcess(reader));
    RyCapsuleReaderDestroy(reader);
    ExpectSeen(seen.seen, expected);

    // Nothing after the offset: only the final flag is set, and nothing is read.
    Reader none;
    ASSERT_TRUE(RyCapsuleReaderCreate(Record, &none, reader));
    // The offset is exactly the file's length, the four skipped bytes included. Final input
    // without a single byte is a success with no sections.
    EXPECT_TRUE(RyCapsuleReaderAddFile(reader, path.c_str(), compressed.size() + 4, true));
    EXPECT_TRUE(RyCapsuleReaderProcess(reader));
    EXPECT_FALSE(RyCapsuleReaderAddFile(reader, folder.PathOf("missing").c_str(), 0, true));
    // Clears what the missing file may have left pending, so that it cannot be taken for a later
    // test's error.
    RyErrorReset();
    RyCapsuleReaderDestroy(reader);
    EXPECT_TRUE(none.seen.empty());
}

TEST(CapsuleReader, HeadersAndPaddingPlaceEachSection)
{
    RyCapsuleWriter writer;
    writer.AddSection(0xff, "extended type");
    writer.AddSection(kRyCapsuleSectionPrologue, "");
    writer.AddSection(kRyCapsuleSectionPrologue, "x");
    // The type would fit a short header; the last argument makes the writer use the eight-byte one
    // all the same.
    writer.AddSection(kRyCapsuleSectionMainStack, "forced extended", true);
    writer.AddChecksum();
    // A type 0x7f header with an extended word of 0x100 is type 0xff.
    ASSERT_EQ(writer.Decompressed()[0], 0xff);
    // The extended word fills bytes 4 to 7, highest byte first, so 0x100 has its 1 in byte 6.
    ASSERT_EQ(writer.Decompressed()[6], 0x01);
    // Extended header and 13 bytes: 24; empty: 4; one byte: 8; extended and 15 bytes: 24.
    ASSERT_EQ(writer.Decompressed().size(), 24u + 4 + 8 + 24 + 20);
    // The last 20 are the checksum section: a header of 4 and a digest of 16.
    Reader reader;
    EXPECT_TRUE(ReadCapsule(writer.Compress(), reader));
    ASSERT_EQ(reader.seen.size(), 5u);
    EXPECT_EQ(reader.seen[0].type, 0xffu);
    EXPECT_EQ(reader.seen[0].data, "extended type");
    EXPECT_EQ(reader.seen[2].data, "x");
    EXPECT_EQ(reader.seen[3].data, "forced extended");
    // The fourth header starts at 24 + 4 + 8 = 36, and the checksum's at 36 + 24 = 60. Both
    // digests include the padding of the sections before them.
    EXPECT_EQ(reader.seen[3].digest, Md5Of(writer.Decompressed(), 36));
    EXPECT_EQ(reader.seen[4].data, Md5Of(writer.Decompressed(), 60));
}

// Only the digests are compared, as the data is cut on purpose. A digest covers all bytes before
// its section, so it matches only when the reader also takes the bytes the callback left unread
// into account.
TEST(CapsuleReader, PartialReadsStillLeaveTheReaderAtTheNextHeader)
{
    std::vector<Seen> expected;
    RyCapsuleWriter writer = TypicalCapsule(expected);
    for (Reading reading : {kReadThree, kReadNothing})
        for (size_t piece : {size_t(0), size_t(512)})
        {
            SCOPED_TRACE(testing::Message() << reading << " in pieces of " << piece);
            Reader reader;
            reader.reading = reading;
            EXPECT_TRUE(ReadCapsule(writer.Compress(), reader, piece));
            ASSERT_EQ(reader.seen.size(), expected.size());
            for (size_t i = 0; i < expected.size(); i++)
                EXPECT_EQ(reader.seen[i].digest, expected[i].digest) << i;
        }
}

TEST(CapsuleReader, LargeSectionWaitsForTheFinalInputAndThenStreams)
{
    RyCapsuleWriter writer;
    // One byte more than 1 MiB.
    std::string big = PatternBytes(1048577, 8);
    writer.AddSection(kRyCapsuleSectionMainStack, big);
    writer.AddEnd();
    std::vector<uint8_t> compressed = writer.Compress();
    Reader seen;
    RyCapsuleReader *reader;
    ASSERT_TRUE(RyCapsuleReaderCreate(Record, &seen, reader));
    // Rounded down to a multiple of four: 1003 / 2 = 501 becomes 500.
    size_t half = (compressed.size() / 2) & ~size_t(3);
    EXPECT_TRUE(RyCapsuleReaderAddBytes(reader, compressed.data(), uint32_t(half), false));
    EXPECT_TRUE(RyCapsuleReaderProcess(reader));
    // Processing half of the input succeeds without calling back, so a section that is not yet all
    // there is no error while more input may come.
    EXPECT_TRUE(seen.seen.empty());
    EXPECT_TRUE(RyCapsuleReaderAddBytes(reader, compressed.data() + half,
                                        uint32_t(compressed.size() - half), true));
    EXPECT_TRUE(RyCapsuleReaderProcess(reader));
    RyCapsuleReaderDestroy(reader);
    ASSERT_EQ(seen.seen.size(), 2u);
    EXPECT_EQ(seen.seen[0].data, big);
}

TEST(CapsuleReader, DamagedCapsulesFail)
{
    std::vector<Seen> expected;
    RyCapsuleWriter typical = TypicalCapsule(expected);
    std::vector<uint8_t> compressed = typical.Compress();
    std::vector<uint8_t> unaligned = compressed;
    unaligned.push_back(0);
    std::vector<uint8_t> flipped = compressed;
    // Damages the middle of the compressed bytes and leaves the length and the zero tail as they
    // were, so neither of those checks can be what refuses it.
    for (size_t i = 40; i < 60; i++)
        flipped[i] ^= 0x5a;
    RyCapsuleWriter cut_header;
    cut_header.AddSection(kRyCapsuleSectionPrologue, std::string(8, '\0'));
    // Two of a header's four bytes, after a complete section. The length has to be given, or the
    // string would stop at its zero byte.
    cut_header.AddRaw(std::string("\x03\x00", 2));
    RyCapsuleWriter cut_section;
    // The header announces 0x64 = 100 bytes and only 10 follow.
    cut_section.AddRaw(std::string("\x03\x00\x00\x64", 4) + "only ten b");
    struct Damage
    {
        const char *name;
        std::vector<uint8_t> compressed;
        Reading reading;
    };
    const Damage damages[] = {
        {"length not a multiple of four", unaligned, kReadAll},
        {"no zero tail after the stream", typical.Compress(9, 0), kReadAll},
        {"bytes flipped in the stream", flipped, kReadAll},
        {"header cut short", cut_header.Compress(), kReadAll},
        {"section cut short", cut_section.Compress(), kReadAll},
        {"callback refusing", compressed, kRefuse},
    };
    for (const Damage &damage : damages)
    {
        SCOPED_TRACE(damage.name);
        Reader reader;
        reader.reading = damage.reading;
        EXPECT_FALSE(ReadCapsule(damage.compressed, reader));
        // Record raises no error when it refuses, so for that row the pending one has to come from
        // the reader. It is reset before the next row, which would otherwise pass on an old error.
        EXPECT_TRUE(RyErrorIsPending());
        RyErrorReset();
    }
    // Stopping after any complete section, without an end section, is no damage.
    RyCapsuleWriter unended;
    unended.AddSection(kRyCapsuleSectionPrologue, std::string(8, '\0'));
    Reader reader;
    EXPECT_TRUE(ReadCapsule(unended.Compress(), reader));
    EXPECT_EQ(reader.seen.size(), 1u);
}

// A callback that tries the moves a section stream must refuse, between moves it must allow. It
// notes what went wrong in its context and answers true, so the run goes on to the end section,
// where the length is 0 and only the refusals are tried. The buffer of 16 holds length + 1 for the
// 8 bytes used here.
bool Misuse(void *context, const uint8_t *, uint32_t, uint32_t length, RyCapsuleStream *stream)
{
    auto *failures = static_cast<std::vector<std::string> *>(context);
    char bytes[16];
    // Notes a call that succeeded when it should not have, and clears the error of one that
    // failed, so none is pending when the callback returns.
    auto expect_failure = [&](bool ok, const char *what)
    {
        if (ok) failures->push_back(what);
        RyErrorReset();
    };
    expect_failure(RyCapsuleStreamRead(stream, bytes, length + 1), "read past the end");
    expect_failure(RyCapsuleStreamStepBack(stream), "step back at the start");
    expect_failure(RyCapsuleStreamSeek(stream, length + 1), "seek past the end");
    if (length == 0) return true;
    // In "somedata" offset 4 is the 'd'. Reaching it also shows that the refused moves above left
    // the position alone, since a seek never goes backwards. The read ends at 6, so the seek to 2
    // is refused.
    if (!RyCapsuleStreamSeek(stream, 4) || !RyCapsuleStreamRead(stream, bytes, 2) ||
        bytes[0] != 'd')
        failures->push_back("seek forwards");
    expect_failure(RyCapsuleStreamSeek(stream, 2), "seek backwards");
    if (!RyCapsuleStreamStepBack(stream)) failures->push_back("step back");
    // Only one byte can be given back after a read; a second step needs another read first.
    expect_failure(RyCapsuleStreamStepBack(stream), "step back twice");
    return true;
}

TEST(CapsuleReader, SectionStreamRefusesMovesOutsideItsSection)
{
    RyCapsuleWriter writer;
    writer.AddSection(kRyCapsuleSectionMainStack, "somedata");
    writer.AddEnd();
    // With 4, the first input holds only the start of the compressed bytes and must be processed
    // without failing.
    for (size_t piece : {size_t(0), size_t(4)})
    {
        std::vector<std::string> failures;
        RyCapsuleReader *reader;
        ASSERT_TRUE(RyCapsuleReaderCreate(Misuse, &failures, reader));
        std::vector<uint8_t> compressed = writer.Compress();
        if (piece > 0)
        {
            EXPECT_TRUE(RyCapsuleReaderAddBytes(reader, compressed.data(), uint32_t(piece), false));
            EXPECT_TRUE(RyCapsuleReaderProcess(reader));
        }
        EXPECT_TRUE(RyCapsuleReaderAddBytes(reader, compressed.data() + piece,
                                            uint32_t(compressed.size() - piece), true));
        EXPECT_TRUE(RyCapsuleReaderProcess(reader));
        RyCapsuleReaderDestroy(reader);
        // The streamed part is evaluated only when the expectation fails, so front() is never
        // called on an empty list.
        EXPECT_TRUE(failures.empty()) << failures.front();
    }
}

TEST(CapsuleReader, SectionLengthMustFitItsSection)
{
    std::vector<uint8_t> compressed(13, 0);
    struct Row
    {
        const char *name;
        std::vector<uint8_t> section;
        bool accepted;
        bool in_file;
    };
    // The section is a length word of four bytes, which counts itself, and the 13 bytes: 17. The
    // word is stored lowest byte first, so changing byte 0 alone makes it 16 or 18, and the top
    // bit lies in the last byte.
    std::vector<uint8_t> seventeen = RyCapsuleWriter::MakeSection(compressed);
    std::vector<uint8_t> sixteen = seventeen;
    sixteen[0] = 16;
    std::vector<uint8_t> too_long = seventeen;
    too_long[0] = 18;
    std::vector<uint8_t> in_file = {0x00, 0x00, 0x00, 0x80};
    const Row rows[] = {
        {"17 accepted", seventeen, true, false},
        {"16 refused", sixteen, false, false},
        {"longer than the section", too_long, false, false},
        {"top bit: in the file", in_file, true, true},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        bool file = false;
        const uint8_t *bytes = nullptr;
        uint32_t size = 0;
        EXPECT_EQ(RyCapsuleSectionGetInput(row.section.data(), uint32_t(row.section.size()), file,
                                           bytes, size),
                  row.accepted);
        RyErrorReset();
        // A refused section promises nothing about its outputs, so they are not looked at.
        if (!row.accepted) continue;
        EXPECT_EQ(file, row.in_file);
        // 17 less the four bytes of the length word; a capsule in the file has no bytes in the
        // section.
        EXPECT_EQ(size, row.in_file ? 0u : 13u);
    }
}

} // namespace

namespace
{

// The capsule as an executable carries it: a section that objcopy added, found by name, its
// length checked, and its bytes read in place.
TEST(CapsuleReader, CapsuleInASectionObjcopyAddedIsReadInPlace)
{
    std::vector<Seen> expected;
    std::vector<uint8_t> section =
        RyCapsuleWriter::MakeSection(TypicalCapsule(expected).Compress());
    RyTemporaryFolder folder("ry_capsule");
    WriteFileBytes(folder.PathOf("capsule.bin"), std::string(section.begin(), section.end()));
    // A copy of a system program gets the section; noload keeps it out of the program's memory
    // when it runs, so it has to be found through the file.
    RunCommand("objcopy --add-section .project=" + folder.PathOf("capsule.bin") +
               " --set-section-flags .project=noload,readonly /bin/true " +
               folder.PathOf("installer"));
    HostMapping *mapping = nullptr;
    const uint8_t *bytes = nullptr;
    uint64_t size = 0;
    ASSERT_TRUE(HostMappingOpenSection(folder.PathOf("installer").c_str(), ".project", mapping,
                                       bytes, size));
    // Starts as true so that the check below shows the call set it.
    bool in_file = true;
    const uint8_t *input = nullptr;
    uint32_t input_size = 0;
    ASSERT_TRUE(RyCapsuleSectionGetInput(bytes, uint32_t(size), in_file, input, input_size));
    EXPECT_FALSE(in_file);
    Reader seen;
    RyCapsuleReader *reader;
    ASSERT_TRUE(RyCapsuleReaderCreate(Record, &seen, reader));
    EXPECT_TRUE(RyCapsuleReaderAddBytes(reader, input, input_size, true));
    EXPECT_TRUE(RyCapsuleReaderProcess(reader));
    RyCapsuleReaderDestroy(reader);
    // Closed after the reader is destroyed, because the input points into the mapping.
    HostMappingClose(mapping);
    ExpectSeen(seen.seen, expected);
}

} // namespace

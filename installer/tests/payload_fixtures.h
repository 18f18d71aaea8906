// What the payload tests share: archives made by zip and by python3's zipfile in a temporary
// folder, the bytes of files, names as strings, and an extraction that records its pieces.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "foundation/strings/string_encoding.h"
#include "foundation/strings/strings.h"
#include "foundation/values/error.h"
#include "foundation/values/memory.h"
#include "foundation/values/owned.h"
#include "installer/payload_archive.h"
#include "testing/temporary_folder.h"

// Carries test data between files, child processes and the payload reader. Scripts and shell
// commands write archives into a temporary folder, the bytes are read back whole, and the holder
// opens the reader over its own copy. Extraction passes pieces to a callback whose context pointer
// names the record to fill, which keeps both the joined bytes and the piece boundaries.
inline std::string ReadFileBytes(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline void WriteFileBytes(const std::string &path, const std::string &bytes)
{
    // The temporary stream closes at the end of this statement, so the bytes are written out
    // before a command reads the file.
    std::ofstream(path, std::ios::binary) << bytes;
}

inline void RunCommand(const std::string &command)
{
    // A fatal assertion returns from this function only; the calling test runs on after a failed
    // command.
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

// Bytes that deflate compresses somewhat but not to nothing.
inline std::string PatternBytes(size_t size, uint32_t seed = 1)
{
    std::string bytes(size, '\0');
    uint32_t state = seed;
    for (size_t i = 0; i < size; i++)
    {
        state = state * 1103515245 + 12345;
        // Seed 1 makes the first state 1103527590, whose bits 16 to 18 are 6, so 'g'; index 0 is a
        // multiple of 97, which moves it on to 'h'.
        bytes[i] = char("abcdefgh"[(state >> 16) & 7] + (i % 97 == 0 ? 1 : 0));
    }
    return bytes;
}

inline RyOwned<RyString> Name(const std::string &utf8)
{
    RyOwned<RyString> name;
    EXPECT_TRUE(RyStringCreateWithBytes(utf8.data(), uint32_t(utf8.size()), kRyStringEncodingUTF8,
                                        false, name.out()));
    return name;
}

inline std::string Utf8(RyStringRef string)
{
    char *chars;
    if (!RyStringConvertToUTF8String(string, chars)) return "?";
    std::string text(chars);
    // The text is copied first, as the converted characters are a separate allocation released
    // here.
    RyMemoryDeallocate(chars);
    return text;
}

// A python3 zipfile script over the archive path `out`.
inline void RunPython(const RyTemporaryFolder &folder, const std::string &script)
{
    std::string path = folder.PathOf("make.py");
    WriteFileBytes(path, "import zipfile, zlib, sys\nout = sys.argv[1]\n" + script);
    RunCommand("python3 " + path + " " + folder.PathOf("made.zip"));
}

struct Piece
{
    uint32_t count;
    uint64_t offset;
    uint64_t total;
};

struct Collected
{
    std::string bytes;
    std::vector<Piece> pieces;
};

inline bool CollectPiece(void *context, const void *bytes, uint32_t count, uint64_t offset,
                         uint64_t total)
{
    auto *collected = static_cast<Collected *>(context);
    // Pieces are joined in the order they come; the offset is recorded but does not place them.
    collected->bytes.append(static_cast<const char *>(bytes), count);
    collected->pieces.push_back({count, offset, total});
    return true;
}

// An archive opened over bytes the holder keeps.
class OpenedArchive
{
  public:
    explicit OpenedArchive(std::string bytes) : m_bytes(std::move(bytes))
    {
        m_opened = RyPayloadArchiveOpen(m_bytes.data(), m_bytes.size(), m_archive);
    }
    // Runs before the members are destroyed, so the bytes still exist while the archive closes.
    ~OpenedArchive() { RyPayloadArchiveClose(m_opened ? m_archive : nullptr); }
    OpenedArchive(const OpenedArchive &) = delete;
    OpenedArchive &operator=(const OpenedArchive &) = delete;
    bool IsOpen() const { return m_opened; }
    RyPayloadArchive *get() const { return m_archive; }

  private:
    std::string m_bytes;
    RyPayloadArchive *m_archive = nullptr;
    bool m_opened = false;
};

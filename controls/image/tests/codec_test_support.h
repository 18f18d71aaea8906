// Helpers shared by the codec tests: the pictures real tools wrote at build time, the pixels an
// independent decoder read from them, and decoding or writing through memory streams.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "controls/image/image_codecs.h"
#include "controls/image/tests/image_test_support.h"

inline std::string FixturePath(const std::string &name)
{
    return std::string(RY_CODEC_FIXTURES_DIR) + "/" + name;
}

inline std::vector<uint8_t> ReadFile(const std::string &path)
{
    std::vector<uint8_t> bytes;
    std::FILE *file = std::fopen(path.c_str(), "rb");
    EXPECT_NE(file, nullptr) << path;
    if (file == nullptr) return bytes;
    uint8_t buffer[65536];
    size_t count;
    while ((count = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        bytes.insert(bytes.end(), buffer, buffer + count);
    std::fclose(file);
    return bytes;
}

inline std::vector<uint8_t> ReadFixture(const std::string &name)
{
    return ReadFile(FixturePath(name));
}

// What the independent decoder saw: the size, then 0xAARRGGBB words.
struct Reference
{
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint32_t> pixels;
};

inline Reference ReadReference(const std::string &name)
{
    std::vector<uint8_t> bytes = ReadFixture(name + ".ref");
    Reference reference;
    size_t at = 0;
    unsigned width = 0, height = 0;
    while (at < bytes.size() && bytes[at] != ' ')
        width = width * 10 + (bytes[at++] - '0');
    at++;
    while (at < bytes.size() && bytes[at] != '\n')
        height = height * 10 + (bytes[at++] - '0');
    at++;
    reference.width = width;
    reference.height = height;
    for (; at + 4 <= bytes.size(); at += 4)
        reference.pixels.push_back(uint32_t(bytes[at + 3]) << 24 | uint32_t(bytes[at]) << 16 |
                                   uint32_t(bytes[at + 1]) << 8 | bytes[at + 2]);
    EXPECT_EQ(reference.pixels.size(), size_t{width} * height) << name;
    return reference;
}

// A loader over a view of the bytes, kept together so that both go at the end of a test.
class LoadedImage
{
  public:
    explicit LoadedImage(const std::vector<uint8_t> &bytes) : m_bytes(bytes)
    {
        if (!RyIOHandleCreateWithData(m_bytes.data(), m_bytes.size(), m_stream)) return;
        if (!RyImageLoaderCreate(m_stream, m_loader)) m_loader = nullptr;
    }
    ~LoadedImage()
    {
        RyImageLoaderDestroy(m_loader);
        RyIOHandleClose(m_stream);
    }
    RyImageLoader *loader() const { return m_loader; }
    RyIOHandle *stream() const { return m_stream; }
    // The first frame, or none when the stream does not decode.
    const RyBitmap *Frame(uint32_t index = 0) const
    {
        RyBitmapFrame *frames;
        uint32_t count;
        if (m_loader == nullptr || !m_loader->GetFrames(frames, count) || index >= count)
            return nullptr;
        return frames[index].image;
    }

  private:
    std::vector<uint8_t> m_bytes;
    RyIOHandle *m_stream = nullptr;
    RyImageLoader *m_loader = nullptr;
};

// Counts the pixels that differ by more than the tolerance in any channel.
// The first difference is reported as a test message.
inline size_t CountDifferences(const std::vector<uint32_t> &ours,
                               const std::vector<uint32_t> &theirs, int tolerance = 0)
{
    if (ours.size() != theirs.size()) return std::max(ours.size(), theirs.size());
    size_t count = 0;
    for (size_t i = 0; i < ours.size(); i++)
        for (int shift = 0; shift < 32; shift += 8)
        {
            int a = int(ours[i] >> shift & 0xFF), b = int(theirs[i] >> shift & 0xFF);
            if (std::abs(a - b) > tolerance)
            {
                if (count == 0)
                    ADD_FAILURE() << "pixel " << i << ": " << std::hex << ours[i] << " against "
                                  << theirs[i] << std::dec;
                count++;
                break;
            }
        }
    return count;
}

// Writes through a growable memory stream and hands the bytes back.
template <typename Writer> std::vector<uint8_t> WriteToMemory(Writer &&write)
{
    RyIOHandle *stream;
    EXPECT_TRUE(RyIOHandleCreateMemory(stream));
    uint32_t count = 0;
    bool written = write(stream, count);
    EXPECT_TRUE(written);
    void *bytes;
    size_t size;
    EXPECT_EQ(RyIOHandleCloseTakingBuffer(stream, bytes, size), kRyIOStatusNormal);
    std::vector<uint8_t> result(static_cast<uint8_t *>(bytes),
                                static_cast<uint8_t *>(bytes) + size);
    std::free(bytes);
    if (written)
    {
        EXPECT_EQ(count, size);
    }
    return result;
}

// What a tool prints about a file written to a temporary path.
inline std::string RunTool(const std::string &command, const std::vector<uint8_t> &bytes)
{
    // Tests run side by side: each writes a file of its own name.
    const testing::TestInfo *test = testing::UnitTest::GetInstance()->current_test_info();
    std::string path =
        testing::TempDir() + "/codec_tool_input_" + test->test_suite_name() + "_" + test->name();
    std::FILE *file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return "";
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
    std::string output;
    if (std::FILE *pipe = popen((command + " " + path + " 2>&1").c_str(), "r"))
    {
        char buffer[4096];
        size_t count;
        while ((count = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
            output.append(buffer, count);
        pclose(pipe);
    }
    std::remove(path.c_str());
    return output;
}

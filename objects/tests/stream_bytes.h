// What the stored-form tests share: bytes written through a memory handle, as hex to compare
// with fixtures worked out by hand, and a handle over fixture bytes to read back. Integers go
// big-endian, as the engine's start-up arranges, while a test runs.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "objects/engine/startup.h"
#include "objects/io/primitives.h"

// The FNV-1a digest of bytes as 16 hex digits: large written forms are compared by digest
// and size with what an earlier writer made.
inline std::string DigestOf(const std::string &bytes)
{
    uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : bytes)
        hash = (hash ^ c) * 1099511628211ull;
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

// Hex of bytes, two lower-case digits per byte, no separators.
inline std::string HexOf(const std::string &bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    for (unsigned char c : bytes)
        hex += {digits[c >> 4], digits[c & 15]};
    return hex;
}

// The bytes of a fixture written as hex with spaces and comments ("# ..." to the line end).
inline std::string BytesOfHex(const std::string &fixture)
{
    std::string bytes, digits;
    bool comment = false;
    for (char c : fixture)
    {
        if (c == '\n') comment = false;
        if (c == '#') comment = true;
        if (comment || !std::isxdigit(static_cast<unsigned char>(c))) continue;
        digits += c;
        if (digits.size() == 2)
        {
            bytes += char(std::stoi(digits, nullptr, 16));
            digits.clear();
        }
    }
    return bytes;
}

// Runs the writer over a fresh memory handle and answers what it wrote; the writer's status
// must be normal.
inline std::string Written(const std::function<RyIOStatus(RyIOHandle *)> &writer)
{
    RyIOHandle *handle = nullptr;
    EXPECT_TRUE(RyIOHandleCreateMemory(handle));
    EXPECT_EQ(writer(handle), kRyIOStatusNormal);
    void *bytes = nullptr;
    size_t size = 0;
    EXPECT_EQ(RyIOHandleCloseTakingBuffer(handle, bytes, size), kRyIOStatusNormal);
    std::string result(static_cast<const char *>(bytes), size);
    std::free(bytes);
    return result;
}

// A read-only handle over bytes that outlive it; closed at the end of the scope.
class ReadHandle
{
  public:
    explicit ReadHandle(const std::string &bytes) : m_bytes(bytes)
    {
        EXPECT_TRUE(RyIOHandleCreateWithData(m_bytes.data(), m_bytes.size(), m_handle));
    }
    ~ReadHandle() { RyIOHandleClose(m_handle); }
    operator RyIOHandle *() const { return m_handle; }

  private:
    std::string m_bytes;
    RyIOHandle *m_handle = nullptr;
};

// Big-endian integers for the duration of a test, through start-up's own step, so that the
// tests read and write the form the engine does.
class BigEndianTest : public testing::Test
{
  protected:
    void SetUp() override
    {
        m_was = RyIOByteOrderGetSwap();
        RyEngineSetStackFileByteOrder();
    }
    void TearDown() override
    {
        (void)RyIOByteOrderSwitch(m_was);
        RyIOSetMacCharacters(false);
    }

  private:
    bool m_was = false;
};

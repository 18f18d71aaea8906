// Bytes collected by memory output streams, for the stream and pickle tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "foundation/io/stream.h"
#include "foundation/values/memory.h"

using Bytes = std::vector<uint8_t>;

// The bytes a memory output stream collected, which the stream gives up.
inline Bytes Finish(RyStreamRef stream)
{
    void *buffer = nullptr;
    size_t length = 0;
    EXPECT_TRUE(RyMemoryOutputStreamFinish(stream, buffer, length));
    auto *bytes = static_cast<uint8_t *>(buffer);
    Bytes result(bytes, bytes + length);
    RyMemoryDeallocate(buffer);
    return result;
}

// The stream module called directly: data reaches a writable stream whole, a stream that
// cannot be written is refused, and the standard streams are streams.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "foundation/collections/data.h"
#include "foundation/io/stream.h"
#include "foundation/values/error.h"
#include "foundation/values/owned.h"
#include "modules/system/stream_module.h"

namespace
{

// Writes three bytes to a memory output stream and compares what arrives, then offers the same
// data to a memory input stream, which must be refused with an error. Last, both standard streams
// are fetched and asked whether they can be written, without writing to them.
TEST(StreamModuleTest, WritesWholeDataOrRefusesAStreamThatCannotBeWritten)
{
    RyOwned<RyData> data;
    // The length is given because the NUL in the middle would cut a C string to one byte.
    ASSERT_TRUE(RyDataCreateWithBytes("a\0b", 3, data.out()));
    RyOwned<RyCustomValue> output;
    ASSERT_TRUE(RyMemoryOutputStreamCreate(output.out()));
    ASSERT_TRUE(RyStreamExecWriteToStream(data, output));
    void *bytes = nullptr;
    size_t length = 0;
    ASSERT_TRUE(RyMemoryOutputStreamFinish(output, bytes, length));
    EXPECT_EQ(std::string(static_cast<char *>(bytes), length), std::string("a\0b", 3));
    // Finishing the stream hands its buffer to the test, which has to free it.
    std::free(bytes);

    RyOwned<RyCustomValue> input;
    ASSERT_TRUE(RyMemoryInputStreamCreate("x", 1, input.out()));
    EXPECT_FALSE(RyStreamExecWriteToStream(data, input));
    RyErrorRef error = nullptr;
    ASSERT_TRUE(RyErrorCatch(error));
    // The caught error is held in a plain reference, so it is released by hand.
    RyValueRelease(error);

    RyOwned<RyCustomValue> standard;
    ASSERT_TRUE(RyStreamExecGetStandardError(standard.out()));
    EXPECT_TRUE(RyStreamIsWritable(standard));
    ASSERT_TRUE(RyStreamExecGetStandardOutput(standard.out()));
    EXPECT_TRUE(RyStreamIsWritable(standard));
}

} // namespace

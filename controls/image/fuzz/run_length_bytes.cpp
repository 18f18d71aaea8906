// Fuzzes the byte-stream decoder: the first byte chooses the output's length in units of 8,
// the rest is the stream. A decoded stream encodes and decodes to the same bytes.
#include <cstdlib>
#include <vector>

#include "controls/image/compressed_bitmap.h"
#include "foundation/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0) return 0;
    size_t length = size_t{data[0]} * 8;
    std::vector<uint8_t> output(length + 1, 0);
    if (!RyRunLengthDecodeBytes(data + 1, size - 1, output.data(), length)) return 0;
    uint8_t *stream;
    uint32_t stream_size;
    RY_FUZZ_CHECK(RyRunLengthEncodeBytes(output.data(), length, stream, stream_size));
    std::vector<uint8_t> again(length + 1, 0);
    RY_FUZZ_CHECK(RyRunLengthDecodeBytes(stream, stream_size, again.data(), length));
    std::free(stream);
    RY_FUZZ_CHECK(again == output);
    return 0;
}

// Fuzzes the pixel-stream decoder: the first byte chooses how many words the output holds,
// the rest is the stream. A decoded stream encodes and decodes to the same words.
#include <cstdlib>
#include <vector>

#include "controls/image/compressed_bitmap.h"
#include "controls/image/fuzz/fuzz_targets.h"

int RyFuzzRunLengthPixels(const uint8_t *data, size_t size)
{
    if (size == 0) return 0;
    size_t words = size_t{data[0]} * 4;
    std::vector<uint32_t> output(words + 1, 0);
    if (!RyRunLengthDecodePixels(data + 1, size - 1, output.data(), words * 4)) return 0;
    uint8_t *stream;
    uint32_t stream_size;
    if (!RyRunLengthEncodePixels(output.data(), words * 4, stream, stream_size)) std::abort();
    std::vector<uint32_t> again(words + 1, 0);
    if (!RyRunLengthDecodePixels(stream, stream_size, again.data(), words * 4)) std::abort();
    std::free(stream);
    if (again != output) std::abort();
    return 0;
}

#ifndef RY_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return RyFuzzRunLengthPixels(data, size);
}
#endif

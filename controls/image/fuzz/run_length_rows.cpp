// Fuzzes the padded-rows decoder: the first two bytes are the row length and the row count,
// the third how much smaller than needed the output is, the rest is the stream.
#include <vector>

#include "controls/image/compressed_bitmap.h"
#include "foundation/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 3) return 0;
    uint32_t row_bytes = data[0], rows = data[1];
    size_t needed = size_t{row_bytes} * rows;
    size_t output_bytes = needed > data[2] % 4 ? needed - data[2] % 4 : 0;
    std::vector<uint8_t> output(output_bytes + 1, 0);
    // Success or failure are both fine; what matters is that nothing is written out of place.
    if (!RyRunLengthDecodeRows(data + 3, size - 3, row_bytes, rows, output.data(), output_bytes))
        return 0;
    return 0;
}

// The patch applier over any bytes: the first two bytes give the base's length, the base
// follows, and the rest is the patch. A plain model of the container, written with checked
// 64-bit arithmetic over vectors, is the second opinion: it must accept exactly the patches the
// applier accepts and build the same bytes.
#include <cstring>
#include <string>
#include <vector>

#include "foundation/fuzz/fuzz_support.h"
#include "installer/payload_patch.h"

namespace
{

constexpr size_t kLargestInput = 1 << 16;

// Reads four bytes, most significant first, as a signed 32-bit number: FF FF FF FA gives -6.
// Widening to 64 bits keeps the sums in Model from overflowing. The caller makes sure all four
// bytes exist.
int64_t BigEndian(const std::vector<uint8_t> &bytes, size_t at)
{
    return int32_t(uint32_t(bytes[at]) << 24 | uint32_t(bytes[at + 1]) << 16 |
                   uint32_t(bytes[at + 2]) << 8 | bytes[at + 3]);
}

bool Model(const std::vector<uint8_t> &patch, const std::vector<uint8_t> &base,
           std::vector<uint8_t> &r_result)
{
    if (patch.size() < 16) return false;
    int64_t c = BigEndian(patch, 0), d = BigEndian(patch, 4), e = BigEndian(patch, 8),
            n = BigEndian(patch, 12);
    // Each output byte uses up one diff or extra byte, so n cannot exceed both blocks together.
    if (c < 0 || d < 0 || e < 0 || n < 0 || n > d + e) return false;
    // Whole words only: c = 14 gives 3 controls, and the diff block then starts at 16 + 12 = 28.
    int64_t controls = c / 4;
    if (16 + 4 * controls + d + e > int64_t(patch.size())) return false;
    size_t diff = size_t(16 + 4 * controls), extra = diff + size_t(d);
    std::vector<uint8_t> result;
    int64_t old = 0, used = 0, diff_at = 0, extra_at = 0;
    while (int64_t(result.size()) < n)
    {
        // Three words make one step. A step with x and y both zero adds no output but still uses
        // its words, so the loop ends.
        if (controls - used < 3) return false;
        int64_t x = BigEndian(patch, size_t(16 + 4 * used)),
                y = BigEndian(patch, size_t(20 + 4 * used)),
                z = BigEndian(patch, size_t(24 + 4 * used));
        used += 3;
        if (x < 0 || y < 0 || int64_t(result.size()) + x > n || diff_at + x > d) return false;
        for (int64_t k = 0; k < x; k++)
        {
            uint8_t byte = patch[diff + size_t(diff_at + k)];
            // old may lie before or past the base, as z is signed: x = 4 and z = -6 take it from 0
            // to 4 to -2. There the diff byte stands alone; elsewhere the sum wraps at 256.
            if (old + k >= 0 && old + k < int64_t(base.size())) byte += base[size_t(old + k)];
            result.push_back(byte);
        }
        diff_at += x;
        old += x;
        if (int64_t(result.size()) + y > n || extra_at + y > e) return false;
        for (int64_t k = 0; k < y; k++)
            result.push_back(patch[extra + size_t(extra_at + k)]);
        extra_at += y;
        old += z;
    }
    r_result = result;
    return true;
}

// Replaces what result held, so the final comparison relies on the applier handing over the whole
// result in one call.
bool Keep(void *context, const void *bytes, uint32_t count)
{
    auto *result = static_cast<std::vector<uint8_t> *>(context);
    result->assign(static_cast<const uint8_t *>(bytes),
                   static_cast<const uint8_t *>(bytes) + count);
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    RyFuzzStartFoundation();
    if (size < 2 || size > kLargestInput) return 0;
    // Bytes 01 02 ask for a base of 258; a length beyond the input is cut, leaving an empty patch.
    size_t base_length = size_t(data[0]) << 8 | data[1];
    if (base_length > size - 2) base_length = size - 2;
    std::vector<uint8_t> base(data + 2, data + 2 + base_length);
    std::vector<uint8_t> patch(data + 2 + base_length, data + size);
    RyPatchInput patch_input = {patch.data(), uint32_t(patch.size()), 0};
    RyPatchInput base_input = {base.data(), uint32_t(base.size()), 0};
    std::vector<uint8_t> applied, modelled;
    bool ok = RyPayloadApplyPatch(patch_input, base_input, {Keep, &applied});
    RyFuzzDropError();
    RY_FUZZ_CHECK(ok == Model(patch, base, modelled));
    RyFuzzReport(ok);
    if (ok) RY_FUZZ_CHECK(applied == modelled);
    return 0;
}

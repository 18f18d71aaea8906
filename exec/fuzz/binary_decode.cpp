// binaryDecode over any format and any bytes: the first byte gives the format's length, the
// format's bytes follow, the rest is the data. Whatever they hold, the decoder answers values or
// an error within its slots and its data. Where the format uses only letters whose text or
// number goes back to the same bytes, and every value it asked for was read, encoding the values
// with the same format must give back the bytes that were read.
#include <cstring>
#include <string>
#include <vector>

#include "exec/text/filters.h"
#include "foundation/fuzz/fuzz_support.h"
#include "foundation/values/error.h"
#include "foundation/values/owned.h"
#include "script/diagnostic_list.h"

namespace
{

constexpr uint32_t kVariables = 6;

// Only explicit counts and letters that round trip (no "*", braces, x, A or floats), and whole
// bytes of bits and nibbles.
bool RoundTrips(const std::string &format, uint32_t &r_values)
{
    r_values = 0;
    for (size_t i = 0; i < format.size();)
    {
        if (std::strchr("aBbHhcCsSnmiINM", format[i]) == nullptr || format[i] == '\0') return false;
        bool is_number = std::strchr("aBbHh", format[i]) == nullptr;
        uint32_t count = 0;
        size_t digits = ++i;
        while (i < format.size() && format[i] >= '0' && format[i] <= '9' && i - digits < 4)
            count = count * 10 + uint32_t(format[i++] - '0');
        if (i == digits) count = 1;
        if (i < format.size() && format[i] >= '0' && format[i] <= '9') return false;
        if (count == 0) return false;
        // The unused bits of a last, partial byte are not read back.
        if (std::strchr("Bb", format[digits - 1]) != nullptr && count % 8 != 0) return false;
        if (std::strchr("Hh", format[digits - 1]) != nullptr && count % 2 != 0) return false;
        r_values += is_number ? count : 1;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    if (!RyFoundationStartup()) return 1;
    RyParseErrors = new RyDiagnosticList;
    RyExecErrors = new RyDiagnosticList;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0 || size > 4096) return 0;
    size_t format_length = std::min<size_t>(data[0], size - 1);
    std::string format(reinterpret_cast<const char *>(data + 1), format_length);
    const uint8_t *bytes = data + 1 + format_length;
    uint32_t byte_count = uint32_t(size - 1 - format_length);

    RyOwned<RyString> format_text;
    RyOwned<RyData> input;
    RY_FUZZ_CHECK(
        RyStringCreateWithNativeChars(format.data(), uint32_t(format.size()), format_text.out()));
    RY_FUZZ_CHECK(RyDataCreateWithBytes(bytes, byte_count, input.out()));
    RyExecErrors->Clear();
    RyExecContext context;
    RyValueRef slots[kVariables] = {};
    uint32_t converted = 0;
    RyExecFilters::EvalBinaryDecode(context, format_text, input, slots, kVariables, converted);
    std::vector<RyOwned<RyValue>> held;
    for (RyValueRef slot : slots)
        held.emplace_back(slot);
    RyErrorReset();
    if (context.HasError()) return 0;
    RY_FUZZ_CHECK(converted <= format.size());

    uint32_t values;
    if (!RoundTrips(format, values) || values > kVariables) return 0;
    for (uint32_t i = 0; i < values; i++)
        if (slots[i] == nullptr) return 0;
    RyExecContext encoder;
    RyOwned<RyData> encoded;
    RyExecFilters::EvalBinaryEncode(encoder, format_text, slots, values, encoded.out());
    RY_FUZZ_CHECK(!encoder.HasError());
    uint32_t length = RyDataGetLength(encoded);
    RY_FUZZ_CHECK(length <= byte_count);
    RY_FUZZ_CHECK(std::memcmp(RyDataGetBytePtr(encoded), bytes, length) == 0);
    return 0;
}

// decompress over any bytes, against zlib's own gzip reader: a single member that zlib inflates
// and checks must come out of decompress byte for byte, and whatever decompress accepts zlib
// must accept too. Damaged members give 141 or 142 and never more memory than inflates.
#include <zlib.h>

#include <vector>

#include "exec/text/filters.h"
#include "foundation/collections/data.h"
#include "foundation/fuzz/fuzz_support.h"
#include "script/diagnostic_list.h"

namespace
{

// The first member as zlib reads it; false when zlib refuses it. r_whole tells whether the
// member was all of the input.
bool ZlibInflate(const uint8_t *data, size_t size, std::vector<uint8_t> &r_output, bool &r_whole)
{
    z_stream stream{};
    if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK) return false;
    stream.next_in = const_cast<Bytef *>(data);
    stream.avail_in = uInt(size);
    uint8_t chunk[16384];
    int status;
    do
    {
        stream.next_out = chunk;
        stream.avail_out = sizeof chunk;
        status = inflate(&stream, Z_NO_FLUSH);
        r_output.insert(r_output.end(), chunk, chunk + (sizeof chunk - stream.avail_out));
    } while (status == Z_OK);
    r_whole = stream.avail_in == 0;
    inflateEnd(&stream);
    return status == Z_STREAM_END;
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
    // Deflate expands at most about a thousandfold, so this bounds one run's output.
    if (size > 8192) return 0;
    RyExecErrors->Clear();
    RyOwned<RyData> input;
    RY_FUZZ_CHECK(RyDataCreateWithBytes(data, uint32_t(size), input.out()));
    RyExecContext context;
    RyDataRef output = nullptr;
    RyExecFilters::EvalDecompress(context, input, output);
    RyOwned<RyData> owned(output);

    std::vector<uint8_t> expected;
    bool whole = false;
    bool zlib_accepts = ZlibInflate(data, size, expected, whole);
    if (context.HasError())
    {
        RY_FUZZ_CHECK(output == nullptr);
        RyOwned<RyString> errors;
        RY_FUZZ_CHECK(RyExecErrors->CopyText(errors.out()));
        std::string text = RyStringGetCString(errors);
        RY_FUZZ_CHECK(text == "141,0,0" || text == "142,0,0");
        RY_FUZZ_CHECK(!(zlib_accepts && whole));
        RyFuzzDropError();
        return 0;
    }
    RY_FUZZ_CHECK(zlib_accepts);
    if (whole)
    {
        RY_FUZZ_CHECK(RyDataGetLength(output) == expected.size());
        RY_FUZZ_CHECK(expected.empty() ||
                      std::memcmp(RyDataGetBytePtr(output), expected.data(), expected.size()) == 0);
    }
    return 0;
}

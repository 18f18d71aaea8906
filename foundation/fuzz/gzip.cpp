// gzip decompression and compression. zlib's own gzip reader, which knows the header, the
// trailer and members one after another, is the second opinion: it must take exactly the
// inputs we take and give the same bytes. Whatever we compress must decompress to itself.
#include <cstring>
#include <string>
#include <zlib.h>

#include "foundation/collections/data.h"
#include "foundation/fuzz/fuzz_support.h"
#include "foundation/io/encoding.h"

namespace
{

// zlib's reading of every member in turn; false when it finds the input damaged.
bool ZlibDecompress(const uint8_t *bytes, size_t size, std::string &r_output)
{
    if (size == 0) return false;
    z_stream stream{};
    if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK) return false;
    stream.next_in = const_cast<Bytef *>(bytes);
    stream.avail_in = uInt(size);
    int status;
    do
    {
        char chunk[16384];
        stream.next_out = reinterpret_cast<Bytef *>(chunk);
        stream.avail_out = sizeof chunk;
        status = inflate(&stream, Z_NO_FLUSH);
        r_output.append(chunk, sizeof chunk - stream.avail_out);
        // Another member may follow the one that ended.
        if (status == Z_STREAM_END && stream.avail_in > 0)
        {
            inflateReset(&stream);
            status = Z_OK;
        }
    } while (status == Z_OK);
    inflateEnd(&stream);
    return status == Z_STREAM_END;
}

RyOwned<RyData> MakeData(const void *bytes, size_t size)
{
    RyOwned<RyData> data;
    RY_FUZZ_CHECK(RyDataCreateWithBytes(bytes, uint32_t(size), data.out()));
    return data;
}

bool Holds(RyDataRef data, const void *bytes, size_t size)
{
    return RyDataGetLength(data) == size &&
           (size == 0 || std::memcmp(RyDataGetBytePtr(data), bytes, size) == 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    RyFuzzStartFoundation();
    RyOwned<RyData> input = MakeData(data, size);

    RyOwned<RyData> decompressed;
    bool ours = RyEncodingGzipDecompress(input, decompressed.out());
    RyFuzzDropError();
    std::string theirs;
    RY_FUZZ_CHECK(ours == ZlibDecompress(data, size, theirs));
    if (ours)
    {
        RY_FUZZ_CHECK(RyEncodingIsGzip(input));
        RY_FUZZ_CHECK(Holds(decompressed, theirs.data(), theirs.size()));
    }

    RyOwned<RyData> compressed, restored;
    RY_FUZZ_CHECK(RyEncodingGzipCompress(input, compressed.out()));
    RY_FUZZ_CHECK(RyEncodingIsGzip(compressed));
    RY_FUZZ_CHECK(RyEncodingGzipDecompress(compressed, restored.out()));
    RY_FUZZ_CHECK(Holds(restored, data, size));
    return 0;
}

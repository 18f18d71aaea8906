// "QDCT" blobs as stored printer settings: any bytes are read or refused without a read past
// them, and whatever is read pickles back to a blob that reads again to the same entries.
#include <zlib.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "foundation/fuzz/fuzz_support.h"
#include "objects/io/tagged_dictionary.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *input, size_t input_size)
{
    RyFuzzStartFoundation();
    if (input_size == 0 || input_size > 65536) return 0;
    // With the first byte odd, the rest are entries behind a header made right, so that the
    // entry reader is reached past the checksum.
    std::vector<uint8_t> blob(input + 1, input + input_size);
    if ((input[0] & 1) != 0)
    {
        uint32_t total = uint32_t(blob.size() + 12);
        uint32_t sum = uint32_t(adler32(1, blob.data(), uInt(blob.size())));
        uint8_t header[12] = {'Q', 'D', 'C', 'T'};
        for (int i = 0; i < 4; i++)
        {
            header[4 + i] = uint8_t(total >> (24 - 8 * i));
            header[8 + i] = uint8_t(sum >> (24 - 8 * i));
        }
        blob.insert(blob.begin(), header, header + 12);
    }
    const uint8_t *data = blob.data();
    size_t size = blob.size();
    RyTaggedDictionary dictionary;
    bool read = dictionary.Unpickle(data, uint32_t(size));
    if (read && size >= 12)
    {
        // A blob read whole carried zlib's checksum of its entries.
        uint32_t stored =
            uint32_t(data[8]) << 24 | uint32_t(data[9]) << 16 | uint32_t(data[10]) << 8 | data[11];
        RY_FUZZ_CHECK(stored == uint32_t(adler32(1, data + 12, uInt(size - 12))));
    }
    uint8_t *bytes;
    uint32_t length;
    RY_FUZZ_CHECK(dictionary.Pickle(bytes, length));
    RyTaggedDictionary again;
    RY_FUZZ_CHECK(again.Unpickle(bytes, length));
    uint8_t *twice;
    uint32_t twice_length;
    RY_FUZZ_CHECK(again.Pickle(twice, twice_length));
    RY_FUZZ_CHECK(twice_length == length);
    // Two reads reverse the order twice, so the blob comes back byte for byte.
    RyTaggedDictionary third;
    RY_FUZZ_CHECK(third.Unpickle(twice, twice_length));
    uint8_t *thrice;
    uint32_t thrice_length;
    RY_FUZZ_CHECK(third.Pickle(thrice, thrice_length));
    RY_FUZZ_CHECK(thrice_length == length && memcmp(thrice, bytes, length) == 0);
    free(bytes);
    free(twice);
    free(thrice);
    dictionary.Clear();
    again.Clear();
    third.Clear();
    RyFuzzDropError();
    return 0;
}

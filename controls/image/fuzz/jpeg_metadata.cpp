// Fuzzes the EXIF orientation and ICC profile readers. The input is a list of segments, each
// a length byte and that many bytes: the first is parsed as EXIF, all of them are offered as
// APP2 segments. A profile must be exactly its chunks in sequence order, which a plain
// search by sequence number rebuilds independently.
#include <cstring>
#include <vector>

#include "controls/image/fuzz/codec_fuzz_support.h"

int RyFuzzJPEGMetadata(const uint8_t *data, size_t size)
{
    std::vector<const uint8_t *> segments;
    std::vector<uint32_t> lengths;
    for (size_t at = 0; at < size;)
    {
        size_t length = data[at] * size_t{4};
        at++;
        if (length > size - at) length = size - at;
        segments.push_back(data + at);
        lengths.push_back(uint32_t(length));
        at += length;
    }
    if (segments.empty()) return 0;
    uint32_t orientation;
    (void)RyJPEGParseExifOrientation(segments[0], lengths[0], orientation);

    uint8_t *profile = nullptr;
    uint32_t profile_length = 0;
    if (!RyJPEGAssembleICCProfile(segments.data(), lengths.data(), uint32_t(segments.size()),
                                  profile, profile_length))
        return 0;
    std::vector<uint8_t> expected;
    for (uint32_t sequence = 1; sequence <= 255; sequence++)
        for (size_t i = 0; i < segments.size(); i++)
            if (lengths[i] >= 14 && std::memcmp(segments[i], "ICC_PROFILE\0", 12) == 0 &&
                segments[i][12] == sequence)
                expected.insert(expected.end(), segments[i] + 14, segments[i] + lengths[i]);
    RY_FUZZ_CHECK(expected.size() == profile_length);
    RY_FUZZ_CHECK(std::memcmp(expected.data(), profile, profile_length) == 0);
    std::free(profile);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    RyFuzzStartCodecs();
    return RyFuzzJPEGMetadata(data, size);
}

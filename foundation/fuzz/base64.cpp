// Base64 in both directions. Any bytes must come back from their encoding; any text decodes to
// bytes that come back from their encoding too (decoding is many-to-one, encoding is not), and
// an encoding holds only the alphabet, padding and a line feed after every 72 symbols.
#include <cstring>

#include "foundation/collections/data.h"
#include "foundation/fuzz/fuzz_support.h"
#include "foundation/io/encoding.h"

namespace
{

bool IsEncodingText(RyStringRef text)
{
    uint32_t length;
    const char *chars = RyStringGetNativeCharPtrAndLength(text, length);
    if (chars == nullptr) return false;
    uint32_t on_line = 0;
    for (uint32_t i = 0; i < length; i++)
    {
        char c = chars[i];
        if (c == '\n')
        {
            if (on_line != 72) return false;
            on_line = 0;
            continue;
        }
        bool symbol = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                      c == '+' || c == '/' || c == '=';
        if (!symbol || ++on_line > 72) return false;
    }
    return length % 73 % 4 == 0;
}

bool SameData(RyDataRef left, RyDataRef right)
{
    uint32_t length = RyDataGetLength(left);
    return length == RyDataGetLength(right) &&
           (length == 0 ||
            std::memcmp(RyDataGetBytePtr(left), RyDataGetBytePtr(right), length) == 0);
}

// Encodes the data and decodes the encoding again, which must give the data back.
void CheckRoundTrip(RyDataRef data)
{
    RyOwned<RyString> text;
    RY_FUZZ_CHECK(RyEncodingBase64Encode(data, text.out()));
    RY_FUZZ_CHECK(IsEncodingText(text));
    RY_FUZZ_CHECK(RyStringGetLength(text) ==
                  (RyDataGetLength(data) + 2) / 3 * 4 + (RyDataGetLength(data) + 2) / 3 * 4 / 72);
    RyOwned<RyData> decoded;
    RY_FUZZ_CHECK(RyEncodingBase64Decode(text, decoded.out()));
    RY_FUZZ_CHECK(SameData(decoded, data));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    RyFuzzStartFoundation();
    RyOwned<RyData> bytes;
    RY_FUZZ_CHECK(RyDataCreateWithBytes(data, uint32_t(size), bytes.out()));
    CheckRoundTrip(bytes);

    RyOwned<RyString> text;
    RY_FUZZ_CHECK(RyStringCreateWithNativeChars(reinterpret_cast<const char *>(data),
                                                uint32_t(size), text.out()));
    RyOwned<RyData> decoded;
    RY_FUZZ_CHECK(RyEncodingBase64Decode(text, decoded.out()));
    // Every four symbols give three bytes at the most.
    RY_FUZZ_CHECK(RyDataGetLength(decoded) <= size / 4 * 3 + 2);
    CheckRoundTrip(decoded);
    return 0;
}

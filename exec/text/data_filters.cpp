// Base64, gzip and URL coding for the script. The Base64 and gzip coders are the foundation's;
// the URL coder is the engine's own, over bytes, so that the script functions (native bytes)
// and the engine's URL utilities (UTF-8 bytes) share one table.
#include <vector>

#include "exec/text/filters.h"
#include "foundation/io/encoding.h"
#include "foundation/strings/string_encoding.h"
#include "foundation/values/error.h"
#include "foundation/values/memory.h"
#include "foundation/values/owned.h"

namespace
{

// Only compress and decompress throw these codes; the other script functions here report a failure
// through the status alone.
enum : uint16_t
{
    kExecErrorCompress = 115,
    kExecErrorNotGzip = 141,
    kExecErrorInflate = 142,
};

constexpr char kHexDigits[] = "0123456789ABCDEF";

// Accepts the letters, the digits and four marks. "~" is not among them, so it is escaped as
// "%7E".
constexpr bool IsUnreserved(unsigned byte)
{
    return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
           (byte >= '0' && byte <= '9') || byte == '*' || byte == '-' || byte == '.' || byte == '_';
}

constexpr RyExecFilters::UrlEscapeTable MakeUrlEscapes()
{
    // Zeroing the table ends each entry with a null, even the six-character one in its seven
    // places; UrlEncode copies up to that null.
    RyExecFilters::UrlEscapeTable table{};
    for (unsigned byte = 0; byte < 256; byte++)
    {
        char *entry = table.entries[byte];
        if (IsUnreserved(byte))
            entry[0] = char(byte);
        else if (byte == ' ')
            entry[0] = '+';
        else if (byte == '\n')
        {
            // The loop stops before the literal's own null. UrlDecode drops the "%0D" again, so a
            // line feed comes back as one.
            const char line_end[] = "%0D%0A";
            for (int i = 0; i < 6; i++)
                entry[i] = line_end[i];
        }
        else
        {
            entry[0] = '%';
            // High four bits first: byte 0xE9 gives 14 and 9, hence "%E9".
            entry[1] = kHexDigits[byte >> 4];
            entry[2] = kHexDigits[byte & 15];
        }
    }
    return table;
}

// Takes both letter cases. Another character gives 0 instead of an error, so "%G1" decodes to byte
// 1.
uint8_t HexValue(uint8_t c)
{
    if (c >= '0' && c <= '9') return uint8_t(c - '0');
    if (c >= 'A' && c <= 'F') return uint8_t(c - 'A' + 10);
    if (c >= 'a' && c <= 'f') return uint8_t(c - 'a' + 10);
    return 0;
}

// The text's bytes in the encoding, in a buffer the caller frees with RyMemoryDeallocate.
bool BytesOf(RyStringRef text, RyStringEncoding encoding, uint8_t *&r_bytes, uint32_t &r_count)
{
    void *bytes;
    if (!RyStringConvertToBytes(text, encoding, false, bytes, r_count)) return false;
    r_bytes = static_cast<uint8_t *>(bytes);
    return true;
}

// Frees the input on every way out, early returns and exceptions included. Use it in place: a copy
// would free the same buffer twice.
struct BytesHolder
{
    uint8_t *bytes = nullptr;
    ~BytesHolder() { RyMemoryDeallocate(bytes); }
};

bool Failed(RyExecContext &context)
{
    // The pending foundation error is cleared here, as the context's status carries the failure
    // from now on.
    RyErrorReset();
    context.SetStatus(kRyExecStatusError);
    return false;
}

} // namespace

const RyExecFilters::UrlEscapeTable RyExecFilters::kUrlEscapes = MakeUrlEscapes();

bool RyExecFilters::UrlEncode(RyStringRef text, bool utf8, RyStringRef &r_encoded)
{
    BytesHolder input;
    uint32_t count;
    if (!BytesOf(text, utf8 ? kRyStringEncodingUTF8 : kRyStringEncodingNative, input.bytes, count))
        return false;
    try
    {
        std::vector<char> output;
        // A starting guess, not a limit: 10 bytes reserve 10 + 2 + 1 = 13, while ten escaped bytes
        // need at least 30 and make the vector grow.
        output.reserve(size_t(count) + (size_t(count) + 1) / 4 + 1);
        for (uint32_t i = 0; i < count; i++)
            for (const char *entry = kUrlEscapes.entries[input.bytes[i]]; *entry != 0; entry++)
                output.push_back(*entry);
        return RyStringCreateWithNativeChars(output.data(), uint32_t(output.size()), r_encoded);
    }
    catch (const std::bad_alloc &)
    {
        return RyErrorThrowOutOfMemory();
    }
}

// The utf8 flag governs only how the decoded bytes are read; the text itself is taken as native
// bytes. "%C3%A9" gives the bytes C3 A9, a single "é" in UTF-8.
bool RyExecFilters::UrlDecode(RyStringRef text, bool utf8, RyStringRef &r_decoded)
{
    BytesHolder input;
    uint32_t count;
    if (!BytesOf(text, kRyStringEncodingNative, input.bytes, count)) return false;
    const uint8_t *bytes = input.bytes;
    try
    {
        std::vector<uint8_t> output;
        // Each step takes at least one byte and adds at most one, so this reserve is enough for
        // the whole loop.
        output.reserve(count);
        for (uint32_t i = 0; i < count; i++)
        {
            uint8_t byte = bytes[i];
            // With i below count the subtraction cannot wrap. "%41" has 3 bytes left and decodes
            // to "A"; "%4" has 2, so both characters are copied.
            if (byte == '%' && count - i > 2)
            {
                uint8_t decoded = uint8_t(HexValue(bytes[i + 1]) << 4 | HexValue(bytes[i + 2]));
                i += 2;
                if (decoded != '\r') output.push_back(decoded);
            }
            else if (byte == '+')
                output.push_back(' ');
            else if (byte == '\r')
            {
                output.push_back('\n');
                // Only a raw line feed is swallowed; a "%0A" after a raw carriage return still
                // adds a second line feed.
                if (i + 1 < count && bytes[i + 1] == '\n') i++;
            }
            else
                output.push_back(byte);
        }
        return RyStringCreateWithBytes(output.data(), uint32_t(output.size()),
                                       utf8 ? kRyStringEncodingUTF8 : kRyStringEncodingNative,
                                       false, r_decoded);
    }
    catch (const std::bad_alloc &)
    {
        return RyErrorThrowOutOfMemory();
    }
}

void RyExecFilters::EvalUrlEncode(RyExecContext &context, RyStringRef text, RyStringRef &r_encoded)
{
    if (!UrlEncode(text, false, r_encoded)) Failed(context);
}

void RyExecFilters::EvalUrlDecode(RyExecContext &context, RyStringRef text, RyStringRef &r_decoded)
{
    if (!UrlDecode(text, false, r_decoded)) Failed(context);
}

void RyExecFilters::EvalBase64Encode(RyExecContext &context, RyDataRef data, RyStringRef &r_text)
{
    if (!RyEncodingBase64Encode(data, r_text)) Failed(context);
}

void RyExecFilters::EvalBase64Decode(RyExecContext &context, RyStringRef text, RyDataRef &r_data)
{
    if (!RyEncodingBase64Decode(text, r_data)) Failed(context);
}

void RyExecFilters::EvalCompress(RyExecContext &context, RyDataRef data, RyDataRef &r_compressed)
{
    if (RyEncodingGzipCompress(data, r_compressed)) return;
    RyErrorReset();
    context.Throw(kExecErrorCompress);
}

void RyExecFilters::EvalDecompress(RyExecContext &context, RyDataRef data,
                                   RyDataRef &r_decompressed)
{
    // Tested before inflating, so that data of another kind gets 141 and a gzip member that fails
    // later gets 142.
    if (!RyEncodingIsGzip(data))
    {
        context.Throw(kExecErrorNotGzip);
        return;
    }
    if (RyEncodingGzipDecompress(data, r_decompressed)) return;
    RyErrorReset();
    context.Throw(kExecErrorInflate);
}

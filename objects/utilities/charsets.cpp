// The engine's text charsets: their names, the Windows charset numbers, the charset a
// character suggests, and conversions between bytes in a charset and UTF-16. UTF-8 goes
// through the kit's codecs; every other charset through the platform's services.
#include <cstring>
#include <iterator>
#include <memory>
#include <new>

#include "foundation/strings/string_compare.h"
#include "foundation/values/error.h"
#include "foundation/values/memory.h"
#include "foundation/values/name.h"
#include "objects/system/facade.h"
#include "objects/utilities/c_string.h"
#include "objects/utilities/utilities.h"

namespace
{

struct CharsetName
{
    const char *name;
    uint32_t charset;
};

// Order matters where a charset has several names: RyCharsetToName takes the first row, so 0 gives
// "ansi", not "english" or "*", and 17 gives "unicode", not "w". All of them are accepted as
// input.
const CharsetName kCharsetNames[] = {
    {"ansi", 0},    {"arabic", 5},     {"bulgarian", 9}, {"chinese", 3},        {"english", 0},
    {"greek", 12},  {"hebrew", 6},     {"japanese", 2},  {"korean", 4},         {"lithuanian", 16},
    {"polish", 11}, {"roman", 1},      {"russian", 7},   {"simpleChinese", 13}, {"thai", 14},
    {"turkish", 8}, {"ukrainian", 10}, {"unicode", 17},  {"utf8", 18},          {"vietnamese", 15},
    {"w", 17},      {"*", 0},
};

// Each row is the engine's charset, then the Windows number. Several Windows numbers may share one
// charset, and the first row is the one used on the way back: 178, 179 and 180 all give 5, but 5
// gives 178.
const uint32_t kWindowsCharsets[][2] = {
    {0, 0},   {0, 1},   {2, 128},  {3, 136}, {5, 178},  {5, 179}, {5, 180},
    {6, 177}, {6, 181}, {12, 161}, {4, 129}, {14, 222}, {7, 204}, {13, 134},
};

// Bytes in the charset into UTF-16, or the bytes needed without an output.
uint32_t ToUnicode(const void *bytes, uint32_t size, void *r_output, uint32_t capacity,
                   uint32_t charset)
{
    // Without an output the capacity is passed as 0, which makes the codec measure instead of
    // write. Sizes and results are in bytes on both sides.
    if (charset == kRyCharsetUTF8)
        return uint32_t(RyUTF8ToUTF16(static_cast<const uint8_t *>(bytes), size,
                                      static_cast<char16_t *>(r_output),
                                      r_output != nullptr ? capacity : 0));
    return RySystemServicesGet()->TextConvert(bytes, size, r_output, capacity, charset,
                                              kRyCharsetUnicode);
}

// The mirror of ToUnicode with the same signature, so that Convert can take either; the two
// charsets change places in the platform call.
uint32_t FromUnicode(const void *units, uint32_t size, void *r_output, uint32_t capacity,
                     uint32_t charset)
{
    if (charset == kRyCharsetUTF8)
        return uint32_t(RyUTF16ToUTF8(static_cast<const char16_t *>(units), size,
                                      static_cast<uint8_t *>(r_output),
                                      r_output != nullptr ? capacity : 0));
    return RySystemServicesGet()->TextConvert(units, size, r_output, capacity, kRyCharsetUnicode,
                                              charset);
}

using Converter = uint32_t (*)(const void *, uint32_t, void *, uint32_t, uint32_t);

// Measures, then converts into a block of that size.
bool Convert(RyDataRef data, uint32_t charset, Converter convert, RyDataRef &r_data)
{
    const uint8_t *bytes = RyDataGetBytePtr(data);
    uint32_t size = RyDataGetLength(data);
    uint32_t needed = convert(bytes, size, nullptr, 0, charset);
    // Covers empty input and also input that yields nothing, such as malformed UTF-8 alone; the
    // answer is empty data, not a failure.
    if (needed == 0) return RyDataCreateWithBytes(nullptr, 0, r_data);
    void *block;
    if (!RyMemoryAllocate(needed, block)) return false;
    // The data is made with the length of this second call, not with the measured one.
    uint32_t made = convert(bytes, size, block, needed, charset);
    // On success the data owns the block; on failure it is still ours and has to be freed here.
    if (!RyDataCreateWithBytesAndRelease(block, made, r_data))
    {
        RyMemoryDeallocate(block);
        return false;
    }
    return true;
}

} // namespace

uint32_t RyCharsetFromString(RyStringRef name)
{
    // Case is ignored, and an unknown name gives 0, the same answer as "ansi", so callers cannot
    // tell the two apart.
    for (const CharsetName &row : kCharsetNames)
        if (RyStringIsEqualToCString(name, row.name, kRyStringOptionCaseless)) return row.charset;
    return 0;
}

uint32_t RyCharsetFromName(RyNameRef name)
{
    return RyCharsetFromString(RyNameGetString(name));
}

RyNameRef RyCharsetToName(uint32_t charset)
{
    // Made once and kept, so that callers borrow them.
    static RyNameRef s_names[std::size(kCharsetNames)];
    // Slots match table rows, and only the first row of a charset is ever filled. An unknown
    // charset gives the empty name.
    for (size_t i = 0; i < std::size(kCharsetNames); i++)
        if (kCharsetNames[i].charset == charset)
        {
            // Made on first use. After a failure the slot stays null, so the next call tries
            // again.
            if (s_names[i] == nullptr) s_names[i] = RyNAME(kCharsetNames[i].name);
            if (s_names[i] == nullptr)
            {
                // The caller gets the empty name instead of a failure, so the pending error is
                // cleared.
                RyErrorReset();
                return kRyEmptyName;
            }
            return s_names[i];
        }
    return kRyEmptyName;
}

uint32_t RyCharsetFromWindowsCharset(uint32_t windows_charset)
{
    for (const auto &row : kWindowsCharsets)
        if (row[1] == windows_charset) return row[0];
    // A number without a row falls back to 0, as does a charset without one in the function below,
    // such as 9.
    return 0;
}

uint32_t RyCharsetToWindowsCharset(uint32_t charset)
{
    for (const auto &row : kWindowsCharsets)
        if (row[0] == charset) return row[1];
    return 0;
}

// Judges one UTF-16 unit by its block: U+0416 gives 7, U+0E01 gives 14, U+AC00 gives 4. Whatever
// no range claims gives 2, including U+4E00 and both halves of a surrogate pair.
uint32_t RyCharsetOfChar(char16_t unit)
{
    if (unit <= 0xFF) return 0;
    if (unit <= 0x24F) return 12;
    if (unit >= 0x600 && unit <= 0x6FF) return 5;
    if (unit >= 0x400 && unit <= 0x4FF) return 7;
    if (unit >= 0x370 && unit <= 0x3FF) return 12;
    if (unit >= 0x590 && unit <= 0x5FF) return 6;
    if (unit >= 0xE00 && unit <= 0xE7F) return 14;
    if (unit >= 0x1F00 && unit <= 0x1FFF) return 12;
    if (unit >= 0xAC00 && unit <= 0xD7A3) return 4;
    return 2;
}

bool RyConvertToUnicode(RyDataRef data, uint32_t charset, RyDataRef &r_data)
{
    return Convert(data, charset, ToUnicode, r_data);
}

bool RyConvertFromUnicode(RyDataRef data, uint32_t charset, RyDataRef &r_data)
{
    return Convert(data, charset, FromUnicode, r_data);
}

void RyConvertBytesToUnicode(const void *bytes, uint32_t size, void *r_output, uint32_t capacity,
                             uint32_t &r_written, uint32_t charset)
{
    // A capacity of 0 would make the conversion measure and report bytes that were never written,
    // so it is answered here with 0.
    r_written = capacity == 0 ? 0 : ToUnicode(bytes, size, r_output, capacity, charset);
}

void RyConvertBytesFromUnicode(const void *units, uint32_t size, void *r_output, uint32_t capacity,
                               uint32_t &r_written, uint32_t charset)
{
    // The same guard: r_written counts bytes really written, not bytes needed.
    r_written = capacity == 0 ? 0 : FromUnicode(units, size, r_output, capacity, charset);
}

// UTF-16 from and to the character set of a language, for uniEncode and uniDecode with a
// language. The language table gives a character-set number; the engine's own converters take
// the native, UTF-16 and UTF-8 sets, and ICU Mac Roman and the Windows code pages of the others.
// The bytes come from anywhere: ICU measures the output before anything is allocated, and
// what a set cannot hold becomes its substitution character.
#include <unicode/ucnv.h>

#include <cstring>

#include "exec/text/filters.h"
#include "foundation/strings/string_compare.h"
#include "foundation/text/unicode.h"
#include "foundation/values/error.h"
#include "foundation/values/memory.h"
#include "foundation/values/owned.h"

namespace
{

enum : uint32_t
{
    kCharsetNative = 0,
    kCharsetMacRoman = 1,
    kCharsetUTF16 = 17,
    kCharsetUTF8 = 18,
};

struct LanguageRow
{
    const char *name;
    uint32_t charset;
};

// The language names scripts give, and the character set of each.
constexpr LanguageRow kRyUnicodeLanguageTable[] = {
    {"ansi", 0},    {"arabic", 5},     {"bulgarian", 9}, {"chinese", 3},        {"english", 0},
    {"greek", 12},  {"hebrew", 6},     {"japanese", 2},  {"korean", 4},         {"lithuanian", 16},
    {"polish", 11}, {"roman", 1},      {"russian", 7},   {"simplechinese", 13}, {"thai", 14},
    {"turkish", 8}, {"ukrainian", 10}, {"unicode", 17},  {"utf8", 18},          {"vietnamese", 15},
    {"w", 17},      {"*", 0},
};

// The code page of each character set from 1 to 16, as ICU names it.
constexpr const char *kCodePages[] = {
    "macintosh",    "windows-932",  "windows-950",  "windows-949",  "windows-1256", "windows-1255",
    "windows-1251", "windows-1254", "windows-1251", "windows-1251", "windows-1250", "windows-1253",
    "windows-936",  "windows-874",  "windows-1258", "windows-1257",
};

// An unknown language is the native set.
uint32_t CharsetOfLanguage(RyNameRef language)
{
    RyStringRef text = RyNameGetString(language);
    for (const LanguageRow &row : kRyUnicodeLanguageTable)
        if (RyStringIsEqualToCString(text, row.name, kRyStringOptionCaseless)) return row.charset;
    return kCharsetNative;
}

RyStringEncoding EncodingOfCharset(uint32_t charset)
{
    switch (charset)
    {
    case kCharsetUTF16:
        return kRyStringEncodingUTF16;
    case kCharsetUTF8:
        return kRyStringEncodingUTF8;
    default:
        return kRyStringEncodingNative;
    }
}

bool IsCodePage(uint32_t charset)
{
    return charset >= kCharsetMacRoman && charset <= 16;
}

void Failed(RyExecContext &context)
{
    RyErrorReset();
    context.SetStatus(kRyExecStatusError);
}

// Closes the converter however the conversion ends.
class Converter
{
  public:
    explicit Converter(uint32_t charset)
    {
        UErrorCode status = U_ZERO_ERROR;
        m_converter = ucnv_open(kCodePages[charset - 1], &status);
        if (U_FAILURE(status)) m_converter = nullptr;
    }
    ~Converter()
    {
        if (m_converter != nullptr) ucnv_close(m_converter);
    }
    Converter(const Converter &) = delete;
    Converter &operator=(const Converter &) = delete;
    UConverter *Get() const { return m_converter; }

  private:
    UConverter *m_converter = nullptr;
};

// Bytes of a code page to UTF-16 in host order; false when ICU cannot convert them.
bool CodePageToUTF16(uint32_t charset, RyDataRef bytes, RyDataRef &r_units)
{
    const char *source = reinterpret_cast<const char *>(RyDataGetBytePtr(bytes));
    uint32_t size = RyDataGetLength(bytes);
    int32_t count = RyUnicodeDecodeCodePage(kCodePages[charset - 1], source, size, nullptr, 0);
    if (count < 0) return false;
    if (count == 0)
    {
        r_units = RyValueRetain(kRyEmptyData);
        return true;
    }
    if (count > int32_t(UINT32_MAX / 4)) return false;
    void *buffer = nullptr;
    if (!RyMemoryAllocate(size_t(count + 1) * sizeof(UChar), buffer)) return false;
    if (RyUnicodeDecodeCodePage(kCodePages[charset - 1], source, size,
                                static_cast<char16_t *>(buffer), uint32_t(count) + 1) != count ||
        !RyDataCreateWithBytesAndRelease(buffer, uint32_t(count) * sizeof(UChar), r_units))
    {
        RyMemoryDeallocate(buffer);
        return false;
    }
    return true;
}

// UTF-16 in host order to bytes of a code page (an odd last byte is dropped).
bool UTF16ToCodePage(uint32_t charset, RyDataRef units, RyDataRef &r_bytes)
{
    Converter converter(charset);
    if (converter.Get() == nullptr) return false;
    int32_t length = int32_t(RyDataGetLength(units) / sizeof(UChar));
    // The data's bytes need not be aligned for UChar reads.
    void *aligned = nullptr;
    if (length > 0 && !RyMemoryAllocate(size_t(length) * sizeof(UChar), aligned)) return false;
    if (length > 0) std::memcpy(aligned, RyDataGetBytePtr(units), size_t(length) * sizeof(UChar));
    const UChar *source = static_cast<const UChar *>(aligned);
    UErrorCode status = U_ZERO_ERROR;
    int32_t count = ucnv_fromUChars(converter.Get(), nullptr, 0, source, length, &status);
    bool made = status == U_BUFFER_OVERFLOW_ERROR || U_SUCCESS(status);
    void *buffer = nullptr;
    if (made && count == 0)
        r_bytes = RyValueRetain(kRyEmptyData);
    else if (made && RyMemoryAllocate(size_t(count) + 1, buffer))
    {
        status = U_ZERO_ERROR;
        ucnv_reset(converter.Get());
        (void)ucnv_fromUChars(converter.Get(), static_cast<char *>(buffer), count + 1, source,
                              length, &status);
        made =
            U_SUCCESS(status) && RyDataCreateWithBytesAndRelease(buffer, uint32_t(count), r_bytes);
        if (!made) RyMemoryDeallocate(buffer);
    }
    else
        made = false;
    RyMemoryDeallocate(aligned);
    return made;
}

} // namespace

void RyExecFilters::EvalUniEncodeFromLanguage(RyExecContext &context, RyDataRef bytes,
                                              RyNameRef language, RyDataRef &r_units)
{
    uint32_t charset = CharsetOfLanguage(language);
    if (IsCodePage(charset))
    {
        if (!CodePageToUTF16(charset, bytes, r_units)) Failed(context);
        return;
    }
    RyOwned<RyString> text;
    if (!RyStringDecode(bytes, EncodingOfCharset(charset), false, text.out()) ||
        !RyStringEncode(text, kRyStringEncodingUTF16, false, r_units))
        Failed(context);
}

void RyExecFilters::EvalUniDecodeToLanguage(RyExecContext &context, RyDataRef units,
                                            RyNameRef language, RyDataRef &r_bytes)
{
    uint32_t charset = CharsetOfLanguage(language);
    if (IsCodePage(charset))
    {
        if (!UTF16ToCodePage(charset, units, r_bytes)) Failed(context);
        return;
    }
    RyOwned<RyString> text;
    uint32_t count = RyDataGetLength(units) & ~1u;
    if (!RyStringCreateWithBytes(RyDataGetBytePtr(units), count, kRyStringEncodingUTF16, false,
                                 text.out()) ||
        !RyStringEncode(text, EncodingOfCharset(charset), false, r_bytes))
        Failed(context);
}

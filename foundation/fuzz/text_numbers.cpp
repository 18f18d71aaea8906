// Every text-to-number entry. The input is the text; its first bytes also give an integer and a
// real to print and read back. Checks: plain decimal and hexadecimal integers read as a
// separate, simple reading of their digits says; printed numbers read back exactly (reals bit
// for bit), before a list's separator too; native, UTF-16 and data forms of one text read the
// same; a range of a string, and the longest number at the head of a text, read the same as
// those characters on their own; what reads as an integer reads as that number; booleans are
// "true" and "false" in any case.
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "foundation/collections/data.h"
#include "foundation/fuzz/fuzz_support.h"
#include "foundation/text/text_number.h"
#include "foundation/values/number.h"

namespace
{

bool IsSpace(char c)
{
    return c == ' ' || c == '\t';
}

// The value of text that is only white space, a sign and decimal digits (or "0x" and hex
// digits), read digit by digit; nothing for text of any other shape or beyond 32 bits.
std::optional<int64_t> PlainInteger(const std::string &text, bool &r_shaped)
{
    r_shaped = false;
    size_t i = 0;
    while (i < text.size() && IsSpace(text[i]))
        i++;
    bool negative = i < text.size() && text[i] == '-';
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) i++;
    int base = 10;
    if (text.size() - i >= 3 && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X'))
    {
        base = 16;
        i += 2;
    }
    size_t first = i;
    int64_t value = 0;
    bool fits = true;
    for (; i < text.size(); i++)
    {
        char c = text[i];
        int digit = c >= '0' && c <= '9'                 ? c - '0'
                    : base == 16 && c >= 'a' && c <= 'f' ? c - 'a' + 10
                    : base == 16 && c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                         : -1;
        if (digit < 0) break;
        value = value * base + digit;
        if (value > 2147483648) fits = false, value = 2147483648;
    }
    size_t last = i;
    while (i < text.size() && IsSpace(text[i]))
        i++;
    if (last == first || i != text.size()) return std::nullopt;
    r_shaped = true;
    if (negative) value = -value;
    if (!fits || value > INT32_MAX || value < INT32_MIN) return std::nullopt;
    return value;
}

std::optional<int32_t> ScanInteger(const std::string &text, bool rounding, bool octals)
{
    bool done;
    RyCharSpan rest;
    int32_t value = RyTypeConvertStringSpanToInteger({text.data(), text.size()}, 0, rounding,
                                                     octals, done, rest);
    if (!done || rest.length != 0) return std::nullopt;
    return value;
}

std::optional<double> ReadReal(const std::string &text)
{
    RyOwned<RyString> string;
    RY_FUZZ_CHECK(RyStringCreateWithNativeChars(text.data(), uint32_t(text.size()), string.out()));
    double value;
    if (!RyTypeConvertStringToReal(string, false, value)) return std::nullopt;
    return value;
}

bool SameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0 || (std::isnan(a) && std::isnan(b));
}

bool SameNumber(RyNumberRef a, RyNumberRef b)
{
    if (a == nullptr || b == nullptr) return a == b;
    if (RyNumberIsInteger(a) != RyNumberIsInteger(b)) return false;
    if (RyNumberIsInteger(a)) return RyNumberFetchAsInteger(a) == RyNumberFetchAsInteger(b);
    return SameBits(RyNumberFetchAsReal(a), RyNumberFetchAsReal(b));
}

void CheckPrinted(int32_t integer, double real)
{
    char text[64];
    std::snprintf(text, sizeof text, "%" PRId32, integer);
    RY_FUZZ_CHECK(ScanInteger(text, false, false) == integer);
    RY_FUZZ_CHECK(ScanInteger(std::string(" ") + text + ".000 ", false, false) == integer);
    RY_FUZZ_CHECK(ScanInteger(std::string(text) + ".4", true, false) == integer);
    // A list's separator ends the number, and what follows stays for the next one.
    std::string listed = std::string(text) + ",7";
    bool done;
    RyCharSpan rest;
    RY_FUZZ_CHECK(RyTypeConvertStringSpanToInteger({listed.data(), listed.size()}, ',', false,
                                                   false, done, rest) == integer);
    RY_FUZZ_CHECK(done && std::string(rest.chars, rest.length) == "7");
    std::snprintf(text, sizeof text, "0x%" PRIX32, uint32_t(integer) & 0x7FFFFFFF);
    RY_FUZZ_CHECK(ScanInteger(text, false, false) == int32_t(uint32_t(integer) & 0x7FFFFFFF));
    std::snprintf(text, sizeof text, "0%" PRIo32, uint32_t(integer) & 0x7FFFFFFF);
    RY_FUZZ_CHECK(ScanInteger(text, false, true) == int32_t(uint32_t(integer) & 0x7FFFFFFF));

    // A zero reads as the integer 0, which has no sign.
    if (!std::isfinite(real) || real == 0) return;
    std::snprintf(text, sizeof text, "%.17g", real);
    std::optional<double> read = ReadReal(text);
    RY_FUZZ_CHECK(read.has_value() && SameBits(*read, real));
    // The number parser refuses subnormal reals, which the C library reports as out of range.
    if (!std::isnormal(real)) return;
    RyOwned<RyString> string;
    RY_FUZZ_CHECK(RyStringCreateWithNativeChars(text, uint32_t(std::strlen(text)), string.out()));
    RyOwned<RyNumber> number;
    RY_FUZZ_CHECK(RyNumberParse(string, number.out()));
    RY_FUZZ_CHECK(RyNumberFetchAsReal(number) == real);
}

void CheckText(const std::string &text)
{
    bool shaped;
    std::optional<int64_t> plain = PlainInteger(text, shaped);
    if (shaped)
    {
        RY_FUZZ_CHECK(ScanInteger(text, false, false) == plain);
        RY_FUZZ_CHECK(ScanInteger(text, true, false) == plain);
    }

    // One text in three forms.
    RyOwned<RyString> native;
    RY_FUZZ_CHECK(RyStringCreateWithNativeChars(text.data(), uint32_t(text.size()), native.out()));
    RyOwned<RyData> data;
    RY_FUZZ_CHECK(RyDataCreateWithBytes(text.data(), uint32_t(text.size()), data.out()));
    for (bool octals : {false, true})
    {
        double from_string = 0, from_data = 0;
        bool string_read = RyTypeConvertStringToReal(native, octals, from_string);
        RY_FUZZ_CHECK(string_read == RyTypeConvertDataToReal(data, octals, from_data));
        if (string_read) RY_FUZZ_CHECK(SameBits(from_string, from_data));
    }
    int32_t integer;
    if (RyTypeConvertStringToLongInteger(native, integer))
        RY_FUZZ_CHECK(ScanInteger(text, false, false) == integer);

    std::u16string units(text.begin(), text.end());
    for (char16_t &unit : units)
        unit = uint8_t(unit);
    RyOwned<RyNumber> from_native, from_units, from_chars;
    uint32_t consumed;
    bool parsed = RyNumberParse(native, from_native.out());
    RY_FUZZ_CHECK(parsed == RyNumberParseUnicodeChars(units.data(), uint32_t(units.size()),
                                                      from_units.out()));
    RY_FUZZ_CHECK(parsed == RyNumberParseNativeChars(text.data(), uint32_t(text.size()), true,
                                                     false, consumed, from_chars.out()));
    RY_FUZZ_CHECK(SameNumber(from_native, from_units) && SameNumber(from_native, from_chars));

    // A range of a string, and the head of the text from an offset, read as those characters
    // read on their own.
    uint32_t start = text.empty() ? 0 : uint8_t(text[0]) % (text.size() + 1);
    uint32_t length = text.size() < 2 ? 0 : uint8_t(text[1]) % (text.size() - start + 1);
    RyOwned<RyNumber> ranged, alone_range;
    bool range_parsed = RyNumberParseOffset(native, start, length, ranged.out());
    RY_FUZZ_CHECK(range_parsed == RyNumberParseNativeChars(text.data() + start, length, true, false,
                                                           consumed, alone_range.out()));
    RY_FUZZ_CHECK(SameNumber(ranged, alone_range));
    RyOwned<RyNumber> partial, alone_partial;
    uint32_t partial_consumed = 0, alone_consumed = 0;
    bool partial_parsed =
        RyNumberParseOffsetPartial(native, start, partial_consumed, partial.out());
    RY_FUZZ_CHECK(partial_parsed ==
                  RyNumberParseNativeChars(text.data() + start, uint32_t(text.size()) - start,
                                           false, false, alone_consumed, alone_partial.out()));
    RY_FUZZ_CHECK(SameNumber(partial, alone_partial));
    if (partial_parsed) RY_FUZZ_CHECK(partial_consumed == alone_consumed);
    RyOwned<RyNumber> integer_number;
    if (RyNumberParseInteger(native, integer_number.out()))
    {
        RY_FUZZ_CHECK(RyNumberIsInteger(integer_number));
        RY_FUZZ_CHECK(parsed && SameNumber(integer_number, from_native));
    }

    RyOwned<RyNumber> head, alone;
    if (RyNumberParseNativeChars(text.data(), uint32_t(text.size()), false, false, consumed,
                                 head.out()))
    {
        RY_FUZZ_CHECK(consumed > 0 && consumed <= text.size());
        uint32_t again;
        RY_FUZZ_CHECK(
            RyNumberParseNativeChars(text.data(), consumed, true, false, again, alone.out()));
        RY_FUZZ_CHECK(SameNumber(head, alone));
    }

    bool truth;
    bool is_bool = RyTypeConvertStringToBool(native, truth);
    std::string lower;
    for (char c : text)
        lower += c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
    RY_FUZZ_CHECK(is_bool == (lower == "true" || lower == "false"));
    if (is_bool) RY_FUZZ_CHECK(truth == (lower == "true"));
    RyFuzzDropError();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    RyFuzzStartFoundation();
    RyFuzzInput input(data, size);
    int32_t integer = input.Int32();
    uint64_t bits = uint64_t(input.UInt32()) | uint64_t(input.UInt32()) << 32;
    double real;
    std::memcpy(&real, &bits, sizeof real);
    CheckPrinted(integer, real);
    CheckText(std::string(reinterpret_cast<const char *>(data), size));
    return 0;
}

// binaryEncode and binaryDecode. Numbers go through the integer conversions the letters name, but
// a value outside the target's range (NaN included) is mapped explicitly rather than converted
// with undefined behaviour: 0x80000000 for the signed letters, 0 for the unsigned ones.
#include <cmath>
#include <cstring>
#include <new>
#include <string>

#include "exec/text/filters.h"
#include "exec/text/text_encodings.h"
#include "foundation/strings/string_encoding.h"
#include "foundation/values/error.h"
#include "foundation/values/memory.h"
#include "foundation/values/number.h"
#include "foundation/values/owned.h"

namespace
{

// These codes go to context.Throw when the format and the values do not fit together. A malformed
// directive or a failed lower-level call goes through FailStatus instead, which sets a status and
// gives no code.
enum : uint16_t
{
    kExecErrorBinaryDecodeTooFewVariables = 45,
    kExecErrorBinaryDecodeBadLetter = 46,
    kExecErrorBinaryDecodeNoData = 47,
    kExecErrorBinaryEncodeBadArgument = 49,
    kExecErrorBinaryEncodeTooFewArguments = 50,
};

// Truncates toward zero. Both bounds are exclusive, so -2147483648.5 still passes and becomes
// -2147483648. NaN fails both comparisons, which is why the test is written as a negated range: it
// sends NaN to INT32_MIN along with the values out of range.
int32_t ToSigned32(double value)
{
    if (!(value > -2147483649.0 && value < 2147483648.0)) return INT32_MIN;
    return int32_t(value);
}

// The unsigned letters come through here so that a negative value wraps in two's complement: -1
// keeps all bits set, and C then writes 0xFF. As a double the lower bound rounds to -2^63, so that
// value itself yields 0, which matches its low 32 bits, the part the integer letters can store.
int64_t ToSigned64(double value)
{
    if (!(value > -9223372036854775809.0 && value < 9223372036854775808.0)) return 0;
    return int64_t(value);
}

// Writes the low count bytes, least significant first, and drops the rest: 0x1234 with count 2
// becomes 34 12. r_bytes must have room for count bytes.
void PutLittle(uint8_t *r_bytes, uint64_t value, int count)
{
    for (int i = 0; i < count; i++)
        r_bytes[i] = uint8_t(value >> (8 * i));
}

// Mirrors PutLittle by filling from the end, so 0x1234 with count 2 becomes 12 34.
void PutBig(uint8_t *r_bytes, uint64_t value, int count)
{
    for (int i = 0; i < count; i++)
        r_bytes[count - 1 - i] = uint8_t(value >> (8 * i));
}

// Walks from the last byte down so that bytes[0] is shifted in last and ends up lowest. The result
// is zero-extended; DecodeNumber adds the sign by casting to the letter's own width.
uint64_t GetLittle(const uint8_t *bytes, int count)
{
    uint64_t value = 0;
    for (int i = count - 1; i >= 0; i--)
        value = value << 8 | bytes[i];
    return value;
}

uint64_t GetBig(const uint8_t *bytes, int count)
{
    uint64_t value = 0;
    for (int i = 0; i < count; i++)
        value = value << 8 | bytes[i];
    return value;
}

// The bytes one number takes under a letter; 0 for letters that are not numbers.
int NumberWidth(char16_t letter)
{
    // Both evaluators use the 0 to reject unknown letters, so a new number letter needs a width
    // here as well as its cases in EncodeNumber and DecodeNumber.
    switch (letter)
    {
    case 'c':
    case 'C':
        return 1;
    case 's':
    case 'S':
    case 'n':
    case 'm':
        return 2;
    case 'i':
    case 'I':
    case 'N':
    case 'M':
    case 'f':
        return 4;
    case 'd':
        return 8;
    default:
        return 0;
    }
}

// Fills NumberWidth(letter) bytes of r_bytes, up to 8. The letter must already be known as a
// number. Integers keep just their low bytes: 300 under c or C is 0x12C and is written as 0x2C.
void EncodeNumber(char16_t letter, double value, uint8_t *r_bytes)
{
    bool is_signed =
        letter == 'c' || letter == 's' || letter == 'n' || letter == 'i' || letter == 'N';
    // This also runs for f and d, which ignore the result. That is harmless because both helpers
    // check the range before they convert.
    uint64_t integer =
        is_signed ? uint64_t(int64_t(ToSigned32(value))) : uint64_t(ToSigned64(value));
    switch (letter)
    {
    case 'f':
    {
        float single = float(value);
        uint32_t bits;
        std::memcpy(&bits, &single, 4);
        PutLittle(r_bytes, bits, 4);
        return;
    }
    case 'd':
    {
        uint64_t bits;
        std::memcpy(&bits, &value, 8);
        PutLittle(r_bytes, bits, 8);
        return;
    }
    case 'n':
    case 'm':
    case 'N':
    case 'M':
        PutBig(r_bytes, integer, NumberWidth(letter));
        return;
    default:
        PutLittle(r_bytes, integer, NumberWidth(letter));
    }
}

// Reads NumberWidth(letter) bytes, which the caller must have checked are there. The casts choose
// the sign: bytes FF FF give -1 under s and 65535 under S. Integers of up to 32 bits fit a double
// exactly.
double DecodeNumber(char16_t letter, const uint8_t *bytes)
{
    switch (letter)
    {
    case 'c':
        return int8_t(bytes[0]);
    case 'C':
        return bytes[0];
    case 's':
        return int16_t(GetLittle(bytes, 2));
    case 'S':
        return uint16_t(GetLittle(bytes, 2));
    case 'n':
        return int16_t(GetBig(bytes, 2));
    case 'm':
        return uint16_t(GetBig(bytes, 2));
    case 'i':
        return int32_t(GetLittle(bytes, 4));
    case 'I':
        return uint32_t(GetLittle(bytes, 4));
    case 'N':
        return int32_t(GetBig(bytes, 4));
    case 'M':
        return uint32_t(GetBig(bytes, 4));
    case 'f':
    {
        auto bits = uint32_t(GetLittle(bytes, 4));
        float single;
        std::memcpy(&single, &bits, 4);
        return single;
    }
    // This is the case for d. Any other letter would land here too and read 8 bytes, so
    // EvalBinaryDecode rejects letters of width 0 before it calls.
    default:
    {
        uint64_t bits = GetLittle(bytes, 8);
        double real;
        std::memcpy(&real, &bits, 8);
        return real;
    }
    }
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    // The -1 lets EncodeNibbles tell a character that is no hex digit from the digit 0.
    return -1;
}

// The native bytes of a value's text; the caller frees them with RyMemoryDeallocate.
struct NativeText
{
    char *chars = nullptr;
    uint32_t count = 0;
    // Freeing here covers every early return in EvalBinaryEncode. Pass the struct by reference: an
    // implicit copy would share chars, and both destructors would release it.
    ~NativeText() { RyMemoryDeallocate(chars); }
};

bool ToNativeText(RyExecContext &context, RyValueRef value, NativeText &r_text)
{
    RyOwned<RyString> string;
    if (!context.ConvertToString(value, string.out())) return false;
    return RyStringConvertToNative(string, r_text.chars, r_text.count);
}

// Packs the digits 0 and 1 eight to a byte. "101" becomes 0xA0 with most_first and 0x05 without.
// Digits past count are neither used nor checked. On a bad digit it returns false and may leave
// earlier bytes in x_out, which the caller then discards.
bool EncodeBits(const NativeText &text, uint32_t count, bool most_first,
                std::vector<uint8_t> &x_out)
{
    uint32_t bits = count == RyExecFilters::kCountAll ? text.count : count;
    uint8_t byte = 0;
    for (uint32_t i = 0; i < bits; i++)
    {
        // A count longer than the text is filled up with zero bits.
        char digit = i < text.count ? text.chars[i] : '0';
        if (digit != '0' && digit != '1') return false;
        if (digit == '1') byte = uint8_t(byte | (most_first ? 0x80 >> (i % 8) : 1 << (i % 8)));
        if (i % 8 == 7)
        {
            x_out.push_back(byte);
            byte = 0;
        }
    }
    // Writes the last, partly filled byte; its unused bits are 0. Nine bits therefore take two
    // bytes.
    if (bits % 8 != 0) x_out.push_back(byte);
    return true;
}

// Packs hex digits two to a byte, with the same count, padding and failure rules as EncodeBits.
// "abc" becomes AB C0 with high_first and BA 0C without.
bool EncodeNibbles(const NativeText &text, uint32_t count, bool high_first,
                   std::vector<uint8_t> &x_out)
{
    uint32_t nibbles = count == RyExecFilters::kCountAll ? text.count : count;
    uint8_t byte = 0;
    for (uint32_t i = 0; i < nibbles; i++)
    {
        int value = i < text.count ? HexValue(text.chars[i]) : 0;
        if (value < 0) return false;
        bool first = i % 2 == 0;
        // The digit goes to the high half when it is the first of its pair under H, or the second
        // under h.
        byte = uint8_t(byte | (first == high_first ? value << 4 : value));
        if (!first)
        {
            x_out.push_back(byte);
            byte = 0;
        }
    }
    if (nibbles % 2 != 0) x_out.push_back(byte);
    return true;
}

bool EncodeString(RyStringRef string, RyStringEncoding encoding, RyDataRef &r_data)
{
    return RyStringEncode(string, encoding, false, r_data);
}

// u and U: whole characters (a surrogate pair is one) while they fit in count bytes, then the
// fill: encoded spaces for U while they fit, then bytes 0.
bool EncodeText(RyExecContext &context, RyValueRef value, char16_t letter, uint32_t count,
                RyStringEncoding encoding, std::vector<uint8_t> &x_out)
{
    RyOwned<RyString> string;
    if (!context.ConvertToString(value, string.out())) return false;
    // With * there is no width to fill, so the whole string is encoded at once and neither spaces
    // nor zero bytes follow, even for U.
    if (count == RyExecFilters::kCountAll)
    {
        RyOwned<RyData> whole;
        return EncodeString(string, encoding, whole.out()) &&
               RyExecFilters::AppendBytes(x_out, RyDataGetBytePtr(whole), RyDataGetLength(whole));
    }
    // written never exceeds count, because each append is checked against the room left first. The
    // unsigned count - written below relies on this.
    uint32_t written = 0;
    uint32_t length = RyStringGetLength(string);
    for (uint32_t at = 0; at < length;)
    {
        uint32_t units = 1;
        // The pair must be encoded together, since half of it is not a character. A surrogate
        // without its partner is passed on as a single unit.
        if (at + 1 < length && (RyStringGetCharAtIndex(string, at) & 0xfc00) == 0xd800 &&
            (RyStringGetCharAtIndex(string, at + 1) & 0xfc00) == 0xdc00)
            units = 2;
        RyOwned<RyString> character;
        RyOwned<RyData> bytes;
        if (!RyStringCopySubstring(string, RyRange{at, units}, character.out()) ||
            !EncodeString(character, encoding, bytes.out()))
            return false;
        // Stops at the first character that does not fit, so none is cut in half and no shorter
        // one further on is pulled forward.
        if (RyDataGetLength(bytes) > count - written) break;
        if (!RyExecFilters::AppendBytes(x_out, RyDataGetBytePtr(bytes), RyDataGetLength(bytes)))
            return false;
        written += RyDataGetLength(bytes);
        at += units;
    }
    if (letter == 'U')
    {
        RyOwned<RyString> space;
        RyOwned<RyData> bytes;
        if (!RyStringCreateWithNativeChars(" ", 1, space.out()) ||
            !EncodeString(space, encoding, bytes.out()))
            return false;
        uint32_t width = RyDataGetLength(bytes);
        // The test for width 0 keeps the loop from running forever on an empty encoding. With a
        // two-byte space and 5 bytes left, two spaces are written and the fifth byte is left to
        // the zero fill.
        for (; width != 0 && width <= count - written; written += width)
            if (!RyExecFilters::AppendBytes(x_out, RyDataGetBytePtr(bytes), width)) return false;
    }
    return RyExecFilters::AppendFill(x_out, 0, count - written);
}

// Clears the pending error and leaves just the error status on the context. It returns void so
// that the evaluators can leave with a single return statement.
void FailStatus(RyExecContext &context)
{
    RyErrorReset();
    context.SetStatus(kRyExecStatusError);
}

} // namespace

// Turns a failed allocation into the foundation's out-of-memory error and false, so that no
// exception reaches the caller. bytes must not point into x_buffer, because insert may move its
// storage.
bool RyExecFilters::AppendBytes(std::vector<uint8_t> &x_buffer, const void *bytes, size_t count)
{
    try
    {
        const auto *start = static_cast<const uint8_t *>(bytes);
        x_buffer.insert(x_buffer.end(), start, start + count);
        return true;
    }
    catch (const std::bad_alloc &)
    {
        return RyErrorThrowOutOfMemory(), false;
    }
}

bool RyExecFilters::AppendFill(std::vector<uint8_t> &x_buffer, uint8_t byte, size_t count)
{
    try
    {
        x_buffer.insert(x_buffer.end(), count, byte);
        return true;
    }
    catch (const std::bad_alloc &)
    {
        return RyErrorThrowOutOfMemory(), false;
    }
}

// Reads one directive: a letter, an optional encoding name in braces, then an optional * or
// decimal count, which is 1 when absent. x_position must be inside the format, since the letter is
// read without a check. Blanks are not skipped and would be taken as letters.
bool RyExecFilters::ParseBinaryDirective(RyStringRef format, uint32_t &x_position,
                                         char16_t &r_letter, uint32_t &r_count,
                                         RyStringEncoding &x_encoding)
{
    uint32_t length = RyStringGetLength(format);
    uint32_t at = x_position;
    char16_t letter = RyStringGetCharAtIndex(format, at++);
    // Works on copies of the position and the encoding; the parameters are written at the end, so
    // a malformed directive leaves them all as they were.
    RyStringEncoding encoding = x_encoding;
    if (at < length && RyStringGetCharAtIndex(format, at) == '{')
    {
        uint32_t close = at + 1;
        while (close < length && RyStringGetCharAtIndex(format, close) != '}')
            close++;
        // An opening brace without its closing one makes the directive malformed.
        if (close == length) return false;
        RyOwned<RyString> name;
        if (!RyStringCopySubstring(format, RyRange{at + 1, close - at - 1}, name.out()))
        {
            RyErrorReset();
            return false;
        }
        if (!RyExecStrings::LookupTextEncoding(name, encoding)) return false;
        at = close + 1;
    }
    uint32_t count = 1;
    if (at < length && RyStringGetCharAtIndex(format, at) == '*')
    {
        count = kCountAll;
        at++;
    }
    else if (at < length && RyStringGetCharAtIndex(format, at) >= '0' &&
             RyStringGetCharAtIndex(format, at) <= '9')
    {
        uint64_t value = 0;
        for (; at < length && RyStringGetCharAtIndex(format, at) >= '0' &&
               RyStringGetCharAtIndex(format, at) <= '9';
             at++)
        {
            value = value * 10 + uint32_t(RyStringGetCharAtIndex(format, at) - '0');
            // Checking after each digit keeps value small enough that the next multiplication
            // cannot overflow 64 bits. It also keeps a written count from equalling kCountAll,
            // which would read as *.
            if (value >= kCountAll) return false;
        }
        count = uint32_t(value);
    }
    x_position = at;
    r_letter = letter;
    r_count = count;
    x_encoding = encoding;
    return true;
}

// Parses one directive at a time, takes its arguments in order and collects the bytes in out.
// r_data is created after the last directive, so an error on the way produces no partial data.
void RyExecFilters::EvalBinaryEncode(RyExecContext &context, RyStringRef format,
                                     RyValueRef const *arguments, uint32_t argument_count,
                                     RyDataRef &r_data)
{
    std::vector<uint8_t> out;
    uint32_t next = 0;
    uint32_t length = RyStringGetLength(format);
    // The loop has no step of its own: ParseBinaryDirective moves position past at least the
    // letter.
    for (uint32_t position = 0; position < length;)
    {
        char16_t letter;
        uint32_t count;
        RyStringEncoding encoding = kRyStringEncodingNative;
        if (!ParseBinaryDirective(format, position, letter, count, encoding))
            return FailStatus(context);
        // A count of 0 passes over one argument and writes nothing. next may run beyond
        // argument_count here, which is why the test below uses >=.
        if (count == 0)
        {
            next++;
            continue;
        }
        if (next >= argument_count) return context.Throw(kExecErrorBinaryEncodeTooFewArguments);
        RyValueRef argument = arguments[next++];
        // Cleared by a character that is no valid bit or hex digit, so that both cases share the
        // throw after the switch.
        bool well = true;
        switch (letter)
        {
        case 'a':
        case 'A':
        case 'b':
        case 'B':
        case 'h':
        case 'H':
        case 'x':
        {
            NativeText text;
            if (!ToNativeText(context, argument, text)) return FailStatus(context);
            if (letter == 'b' || letter == 'B')
                well = EncodeBits(text, count, letter == 'B', out);
            else if (letter == 'h' || letter == 'H')
                well = EncodeNibbles(text, count, letter == 'H', out);
            else if (letter == 'x')
            {
                // x takes an argument too, but uses just its length, and only under *: that many
                // zero bytes are written.
                if (!AppendFill(out, 0, count == kCountAll ? text.count : count))
                    return FailStatus(context);
            }
            else
            {
                // Cuts the text to count or pads it: "abc" under a5 gets two zero bytes, under A5
                // two spaces.
                uint32_t taken = count == kCountAll ? text.count : std::min(count, text.count);
                if (!AppendBytes(out, text.chars, taken) ||
                    !AppendFill(out, letter == 'A' ? ' ' : 0,
                                count == kCountAll ? 0 : count - taken))
                    return FailStatus(context);
            }
            break;
        }
        case 'u':
        case 'U':
            if (!EncodeText(context, argument, letter, count, encoding, out))
                return FailStatus(context);
            break;
        default:
            if (NumberWidth(letter) == 0)
                return context.Throw(kExecErrorBinaryEncodeBadArgument, argument);
            // Each number takes an argument of its own, the first of which was fetched above.
            // Under * a number letter takes one argument, not all that remain.
            for (uint32_t k = 0; k < (count == kCountAll ? 1 : count); k++)
            {
                if (k > 0)
                {
                    if (next >= argument_count)
                        return context.Throw(kExecErrorBinaryEncodeTooFewArguments);
                    argument = arguments[next++];
                }
                double real;
                if (!context.ConvertToReal(argument, real))
                {
                    // Drops the conversion's own error so that the bad-argument code, with the
                    // offending value, is what gets reported.
                    RyErrorReset();
                    return context.Throw(kExecErrorBinaryEncodeBadArgument, argument);
                }
                uint8_t bytes[8];
                EncodeNumber(letter, real, bytes);
                if (!AppendBytes(out, bytes, size_t(NumberWidth(letter))))
                    return FailStatus(context);
            }
        }
        if (!well) return context.Throw(kExecErrorBinaryEncodeBadArgument, argument);
    }
    if (!RyDataCreateWithBytes(out.data(), uint32_t(out.size()), r_data)) FailStatus(context);
}

// Decodes into values first and hands over at the end, so an error leaves r_slots and r_converted
// untouched. Decoding ends when either the format or the data is used up; directives after the end
// of the data are not even parsed.
void RyExecFilters::EvalBinaryDecode(RyExecContext &context, RyStringRef format, RyDataRef data,
                                     RyValueRef *r_slots, uint32_t variable_count,
                                     uint32_t &r_converted)
{
    if (data == nullptr) return context.Throw(kExecErrorBinaryDecodeNoData);
    const uint8_t *bytes = RyDataGetBytePtr(data);
    uint32_t size = RyDataGetLength(data);
    uint32_t offset = 0, slot = 0, converted = 0;
    uint32_t length = RyStringGetLength(format);
    // Values go to r_slots only once the whole format has been read without an error.
    std::vector<RyOwned<RyValue>> values;
    try
    {
        values.resize(variable_count);
    }
    catch (const std::bad_alloc &)
    {
        return FailStatus(context);
    }
    for (uint32_t position = 0; position < length && offset < size;)
    {
        char16_t letter;
        uint32_t count;
        RyStringEncoding encoding = kRyStringEncodingNative;
        if (!ParseBinaryDirective(format, position, letter, count, encoding))
            return FailStatus(context);
        if (count == 0) continue;
        // At least 1 here, because the loop runs while offset < size.
        uint32_t left = size - offset;
        if (letter == 'x')
        {
            // Past the last variable an x still skips, but uses no slot.
            offset += count == kCountAll || count > left ? left : count;
            // The skip counts as a conversion, though it stores no value in the slot it uses.
            converted++;
            if (slot < variable_count) slot++;
            continue;
        }
        if (slot >= variable_count) return context.Throw(kExecErrorBinaryDecodeTooFewVariables);
        RyOwned<RyValue> &target = values[slot];
        switch (letter)
        {
        case 'a':
        case 'A':
        case 'b':
        case 'B':
        case 'h':
        case 'H':
        {
            // units counts the characters to produce and used the bytes they come from: b10 makes
            // 10 characters from 2 bytes. Both are 64 bits wide so that left * 8 and the rounding
            // up cannot wrap.
            uint64_t units = count == kCountAll
                                 ? (letter == 'b' || letter == 'B'   ? uint64_t(left) * 8
                                    : letter == 'h' || letter == 'H' ? uint64_t(left) * 2
                                                                     : left)
                                 : count;
            uint64_t used = letter == 'b' || letter == 'B'   ? (units + 7) / 8
                            : letter == 'h' || letter == 'H' ? (units + 1) / 2
                                                             : units;
            // With too little data the variable stays unset and nothing is counted. offset does
            // not move either, so the next directive reads the same bytes into the next slot.
            if (used > left) break;
            const uint8_t *from = bytes + offset;
            RyOwned<RyString> text;
            bool made;
            if (letter == 'a' || letter == 'A')
            {
                uint32_t kept = uint32_t(units);
                // A drops trailing zero bytes and spaces from the text alone. offset still
                // advances by used, the full width of the field.
                if (letter == 'A')
                    while (kept > 0 && (from[kept - 1] == 0 || from[kept - 1] == ' '))
                        kept--;
                made = RyStringCreateWithNativeChars(reinterpret_cast<const char *>(from), kept,
                                                     text.out());
            }
            else
            {
                std::string digits;
                try
                {
                    digits.resize(size_t(units));
                }
                catch (const std::bad_alloc &)
                {
                    return FailStatus(context);
                }
                for (uint64_t i = 0; i < units; i++)
                    if (letter == 'b' || letter == 'B')
                    {
                        uint8_t byte = from[i / 8];
                        // Bit 0 of the text is 0x80 under B and 1 under b, so the byte 0xA0 reads
                        // as "10100000" or "00000101".
                        bool bit = letter == 'B' ? byte & (0x80 >> (i % 8)) : byte & (1 << (i % 8));
                        digits[i] = bit ? '1' : '0';
                    }
                    else
                    {
                        uint8_t byte = from[i / 2];
                        // Picks the half in the order EncodeNibbles wrote it: the byte 0x4F reads
                        // as "4f" under H and "f4" under h.
                        bool high = (i % 2 == 0) == (letter == 'H');
                        digits[i] = "0123456789abcdef"[high ? byte >> 4 : byte & 15];
                    }
                made = RyStringCreateWithNativeChars(digits.data(), uint32_t(units), text.out());
            }
            if (!made) return FailStatus(context);
            target.reset(RyValueOf(text.take()));
            converted++;
            offset += uint32_t(used);
            break;
        }
        case 'u':
        case 'U':
        {
            uint32_t taken = count == kCountAll ? left : count;
            // Beyond the data the variable stays unset, as it does for a and A.
            if (taken > left) break;
            if (letter == 'U')
            {
                RyOwned<RyString> space;
                RyOwned<RyData> encoded;
                if (!RyStringCreateWithNativeChars(" ", 1, space.out()) ||
                    !RyStringEncode(space, encoding, false, encoded.out()))
                    return FailStatus(context);
                uint32_t width = RyDataGetLength(encoded);
                // Steps back one whole encoded space at a time. Unlike A, this leaves trailing
                // zero bytes in place.
                while (width != 0 && taken >= width &&
                       std::memcmp(bytes + offset + taken - width, RyDataGetBytePtr(encoded),
                                   width) == 0)
                    taken -= width;
            }
            RyOwned<RyData> piece;
            RyOwned<RyString> text;
            if (!RyDataCreateWithBytes(bytes + offset, taken, piece.out()) ||
                !RyStringDecode(piece, encoding, false, text.out()))
                return FailStatus(context);
            target.reset(RyValueOf(text.take()));
            converted++;
            // Moves past the whole field, not past taken, which the trimming may have shortened.
            offset += count == kCountAll ? left : count;
            break;
        }
        default:
        {
            int width = NumberWidth(letter);
            if (width == 0) return context.Throw(kExecErrorBinaryDecodeBadLetter);
            for (uint32_t k = 0; k < (count == kCountAll ? 1 : count); k++)
            {
                // Each further number moves to the next slot. The loop leaves slot on the last one
                // used, and the increment after the switch then steps past it.
                if (k > 0 && ++slot >= variable_count)
                    return context.Throw(kExecErrorBinaryDecodeNoData);
                // Too few bytes for another number end the decoding: setting offset to size stops
                // the outer loop as well. s2 on 3 bytes stores one number and drops the odd byte.
                if (uint32_t(width) > size - offset)
                {
                    offset = size;
                    break;
                }
                RyOwned<RyNumber> number;
                if (!RyNumberCreateWithReal(DecodeNumber(letter, bytes + offset), number.out()))
                    return FailStatus(context);
                // Uses values[slot] rather than target, which still refers to the directive's
                // first slot.
                values[slot].reset(RyValueOf(number.take()));
                converted++;
                offset += uint32_t(width);
            }
        }
        }
        slot++;
    }
    // Hands ownership to the caller. Every slot is written, including those no directive filled.
    for (uint32_t i = 0; i < variable_count; i++)
        r_slots[i] = values[i].take();
    r_converted = converted;
}

// Formatting walks the directives one by one and takes every argument by its type, so that the
// argument list is read correctly whatever the ABI.
#include "foundation/strings/format.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "foundation/strings/mutable_strings.h"
#include "foundation/strings/string_internal.h"
#include "foundation/values/error.h"
#include "foundation/values/memory.h"
#include "foundation/values/owned.h"

namespace
{

// Builds a string by splitting a printf format into literal runs and directives. FormatWalk copies
// the runs, ParseDirective turns the text after a percent sign into a Directive, and
// FormatDirective fetches its arguments and appends the result. Values for "%@" are appended as
// text, while numbers, characters, C strings and pointers are respelled by HostDirective and
// printed by Emit through snprintf. One va_list goes down this path by reference, so an argument
// taken with the wrong type or out of order makes the later ones misread. RyNativeCharsFormatV
// bypasses all this and hands its format straight to the C library.
enum class Length
{
    None,
    Char,
    Short,
    Long,
    LongLong,
    LongDouble,
    IntMax,
    PtrDiff,
    Size,
    Int32,
    Int64,
};

// Width and precision stay as text because they are only copied into the host's directive. A set
// has_precision with empty digits is "%.f", which C reads as precision zero, unlike no precision
// at all.
struct Directive
{
    std::string flags;
    bool width_star = false;
    std::string width;
    bool has_precision = false;
    bool precision_star = false;
    std::string precision;
    Length length = Length::None;
    char conversion = 0;
};

// Starts just past the percent sign and moves the caller's cursor only on success. From "-8.3lfx"
// it takes flags "-", width "8", precision "3", Length::Long and conversion 'f', and leaves the
// cursor on 'x'.
bool ParseDirective(const char *&x_cursor, Directive &r_directive)
{
    const char *p = x_cursor;
    // The test for zero must come first, since strchr also finds the terminator of its own list
    // and the loop would run past the end of the format.
    while (*p != 0 && std::strchr(" #+-0", *p) != nullptr)
        r_directive.flags += *p++;
    if (*p == '*')
    {
        r_directive.width_star = true;
        p++;
    }
    else
        while (*p >= '0' && *p <= '9')
            r_directive.width += *p++;
    if (*p == '.')
    {
        r_directive.has_precision = true;
        p++;
        if (*p == '*')
        {
            r_directive.precision_star = true;
            p++;
        }
        else
            while (*p >= '0' && *p <= '9')
                r_directive.precision += *p++;
    }
    switch (*p)
    {
    case 'h':
        p++;
        r_directive.length = *p == 'h' ? (p++, Length::Char) : Length::Short;
        break;
    case 'l':
        p++;
        r_directive.length = *p == 'l' ? (p++, Length::LongLong) : Length::Long;
        break;
    case 'L':
        p++;
        r_directive.length = Length::LongDouble;
        break;
    case 'j':
        p++;
        r_directive.length = Length::IntMax;
        break;
    case 't':
        p++;
        r_directive.length = Length::PtrDiff;
        break;
    case 'z':
        p++;
        r_directive.length = Length::Size;
        break;
    case 'I':
        p++;
        // The second character is looked at only when the first has matched, so a format ending
        // after the 'I' is not read past its terminator. A bare 'I' means a size.
        if (p[0] == '6' && p[1] == '4')
        {
            p += 2;
            r_directive.length = Length::Int64;
        }
        else if (p[0] == '3' && p[1] == '2')
        {
            p += 2;
            r_directive.length = Length::Int32;
        }
        else
            r_directive.length = Length::Size;
        break;
    default:
        break;
    }
    // A format that ends inside a directive, such as "100%", fails here too.
    if (*p == 0 || std::strchr("%diouxXceEfFgGaAsp@", *p) == nullptr)
        return RyErrorThrowGeneric(RySTR("the format has an unknown directive"));
    r_directive.conversion = *p++;
    x_cursor = p;
    return true;
}

// The directive as this C library spells it.
std::string HostDirective(const Directive &directive)
{
    std::string text = "%" + directive.flags;
    text += directive.width_star ? "*" : directive.width;
    if (directive.has_precision)
        text += "." + (directive.precision_star ? std::string("*") : directive.precision);
    // Indexed by Length, so the entries must keep the order of its enumerators. "%I64d" becomes
    // "%lld" this way.
    static const char *const kModifiers[] = {"",  "hh", "h", "l", "ll", "L",
                                             "j", "t",  "z", "",  "ll"};
    // For a double the modifier is dropped, so "%lf" is printed as "%f".
    bool is_integer = std::strchr("diouxXc", directive.conversion) != nullptr;
    if (is_integer || directive.length == Length::LongDouble)
        text += kModifiers[int(directive.length)];
    text += directive.conversion;
    return text;
}

// The "*" arguments of a directive, in order.
struct Stars
{
    int count = 0;
    // Two are enough: a directive has at most one star for the width and one for the precision.
    int values[2] = {0, 0};
};

// Prints one value on the stack first and goes to the heap only for a long result. T must be the
// type the directive in the format expects, because it passes through snprintf's variable
// arguments unconverted.
template <typename T> bool Emit(RyStringRef string, const std::string &format, Stars stars, T value)
{
    char small[128];
    auto print = [&](char *buffer, size_t size)
    {
        if (stars.count == 2)
            return std::snprintf(buffer, size, format.c_str(), stars.values[0], stars.values[1],
                                 value);
        if (stars.count == 1)
            return std::snprintf(buffer, size, format.c_str(), stars.values[0], value);
        return std::snprintf(buffer, size, format.c_str(), value);
    };
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
#pragma GCC diagnostic ignored "-Wformat-security"
    int needed = print(small, sizeof small);
    if (needed < 0) return RyErrorThrowGeneric(RySTR("the C library could not print a directive"));
    // The count leaves out the terminator, so 127 characters still fit in the 128 bytes, while 128
    // need the allocation below.
    if (size_t(needed) < sizeof small)
        return RyStringAppendNativeChars(string, small, uint32_t(needed));
    char *large;
    if (!RyMemoryAllocateUnits(size_t(needed) + 1, large)) return false;
    print(large, size_t(needed) + 1);
#pragma GCC diagnostic pop
    bool appended = RyStringAppendNativeChars(string, large, uint32_t(needed));
    RyMemoryDeallocate(large);
    return appended;
}

// Signed and Unsigned must be the two forms of one width, because the conversion letter alone
// decides which of them is taken from the list.
template <typename Signed, typename Unsigned>
bool EmitInteger(RyStringRef string, const Directive &directive, const std::string &format,
                 Stars stars, va_list &arguments)
{
    if (directive.conversion == 'd' || directive.conversion == 'i')
        return Emit(string, format, stars, Signed(va_arg(arguments, Signed)));
    return Emit(string, format, stars, Unsigned(va_arg(arguments, Unsigned)));
}

// A null value prints as "(null)" and a string as its own text; anything else is asked for its
// description. A string is retained so that the owner holds a reference of its own in each case. A
// null range means the whole text.
bool AppendValue(RyStringRef string, const RyRange *range, RyValueRef value)
{
    RyOwned<RyString> text;
    if (value == nullptr)
        text.reset(RyValueRetain(RySTR("(null)")));
    else if (RyValueGetTypeCode(value) == kRyValueTypeCodeString)
        text.reset(RyValueRetain(static_cast<RyStringRef>(value)));
    else if (!RyValueCopyDescription(value, text.out()))
        return false;
    return range != nullptr ? RyStringAppendSubstring(string, text, *range)
                            : RyStringAppend(string, text);
}

bool FormatDirective(RyStringRef string, const Directive &directive, va_list &arguments)
{
    if (directive.conversion == '%') return RyStringAppendNativeChar(string, '%');
    if (directive.conversion == '@')
    {
        // With "%*@" the star stands for a pointer to a range, not an int, and it comes before the
        // value in the argument list.
        const RyRange *range = directive.width_star ? va_arg(arguments, const RyRange *) : nullptr;
        return AppendValue(string, range, va_arg(arguments, RyValueRef));
    }

    Stars stars;
    // C puts the width before the precision and both before the value: "%*.*f" with 8, 2 and
    // 3.14159 prints 3.14 after four spaces. A negative star is passed on for snprintf to
    // interpret.
    if (directive.width_star) stars.values[stars.count++] = va_arg(arguments, int);
    if (directive.precision_star) stars.values[stars.count++] = va_arg(arguments, int);
    std::string format = HostDirective(directive);

    switch (directive.conversion)
    {
    case 'e':
    case 'E':
    case 'f':
    case 'F':
    case 'g':
    case 'G':
    case 'a':
    case 'A':
        if (directive.length == Length::LongDouble)
            return Emit(string, format, stars, va_arg(arguments, long double));
        return Emit(string, format, stars, va_arg(arguments, double));
    case 's':
        return Emit(string, format, stars, va_arg(arguments, const char *));
    case 'p':
        return Emit(string, format, stars, va_arg(arguments, void *));
    case 'c':
        return Emit(string, format, stars, va_arg(arguments, int));
    default:
        break;
    }

    switch (directive.length)
    {
    case Length::Long:
        return EmitInteger<long, unsigned long>(string, directive, format, stars, arguments);
    case Length::LongLong:
    case Length::LongDouble:
    case Length::Int64:
        return EmitInteger<long long, unsigned long long>(string, directive, format, stars,
                                                          arguments);
    case Length::IntMax:
        return EmitInteger<intmax_t, uintmax_t>(string, directive, format, stars, arguments);
    case Length::PtrDiff:
    case Length::Size:
        return EmitInteger<ptrdiff_t, size_t>(string, directive, format, stars, arguments);
    default:
        // char, short and 32-bit arguments arrive promoted to int.
        return EmitInteger<int, unsigned int>(string, directive, format, stars, arguments);
    }
}

// For "x=%d;" it appends "x=", parses from the 'd', appends the number, and then finds no further
// percent sign and appends ";". A failure stops the walk and leaves what was already appended, so
// callers give it a string they can discard.
bool FormatWalk(RyStringRef string, const char *format, va_list &walk)
{
    const char *cursor = format;
    while (*cursor != 0)
    {
        const char *percent = std::strchr(cursor, '%');
        if (percent == nullptr)
            return RyStringAppendNativeChars(string, cursor, uint32_t(std::strlen(cursor)));
        if (percent != cursor &&
            !RyStringAppendNativeChars(string, cursor, uint32_t(percent - cursor)))
            return false;
        cursor = percent + 1;
        Directive directive;
        if (!ParseDirective(cursor, directive) || !FormatDirective(string, directive, walk))
            return false;
    }
    return true;
}

bool FormatInto(RyStringRef string, const char *format, va_list arguments)
{
    // Where va_list is an array type, the parameter is really a pointer and cannot bind to the
    // va_list reference the helpers take. A local copy can, and it also leaves the caller's list
    // unread.
    va_list walk;
    va_copy(walk, arguments);
    bool ok;
    // A directive's pieces are short strings that fit in place, but a very long one is
    // allocated, and that must not throw past the caller.
    try
    {
        ok = FormatWalk(string, format, walk);
    }
    catch (const std::bad_alloc &)
    {
        ok = RyErrorThrowOutOfMemory();
    }
    va_end(walk);
    return ok;
}

} // namespace

// The text grows in a private mutable string, so a failed directive drops the partial result with
// its owner.
bool RyStringFormatV(RyStringRef &r_string, const char *format, va_list arguments)
{
    RyOwned<RyString> string;
    if (!RyStringCreateMutable(63, string.out()) || !FormatInto(string, format, arguments) ||
        !RyStringCopyAndRelease(string, r_string))
        return false;
    // The reference was given up in the call above, so the owner must not release it again.
    string.forget();
    return true;
}

bool RyStringFormat(RyStringRef &r_string, const char *format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    // The result is kept in a variable so that va_end runs on failure as well.
    bool formatted = RyStringFormatV(r_string, format, arguments);
    va_end(arguments);
    return formatted;
}

// Formats into a separate string before touching the target. A bad directive therefore leaves the
// target unchanged, and the target may itself be an argument of "%@".
bool RyStringAppendFormatV(RyStringRef string, const char *format, va_list arguments)
{
    RyOwned<RyString> formatted;
    return RyStringFormatV(formatted.out(), format, arguments) && RyStringAppend(string, formatted);
}

bool RyStringAppendFormat(RyStringRef string, const char *format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    bool appended = RyStringAppendFormatV(string, format, arguments);
    va_end(arguments);
    return appended;
}

// Measures with a first pass, then allocates and prints. The buffer passes to the caller, is
// zero-terminated, and has a length that excludes the terminator. The outputs are set only on
// success.
bool RyNativeCharsFormatV(char *&r_buffer, uint32_t &r_length, const char *format,
                          va_list arguments)
{
    va_list measure;
    va_copy(measure, arguments);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    int needed = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    if (needed < 0) return false;
    char *buffer;
    if (!RyMemoryAllocateUnits(size_t(needed) + 1, buffer)) return false;
    // The first pass used up its copy of the list, so printing needs a fresh one.
    va_list fill;
    va_copy(fill, arguments);
    std::vsnprintf(buffer, size_t(needed) + 1, format, fill);
    va_end(fill);
#pragma GCC diagnostic pop
    r_buffer = buffer;
    r_length = uint32_t(needed);
    return true;
}

// No terminator is written, and zero yields the single digit "0". For 12345 the pairs 45 and 23
// are stored from the right, then the lone 1.
char *RyWriteDecimalDigitsBackwards(uint64_t magnitude, char *end)
{
    static constexpr char kPairs[] = "00010203040506070809101112131415161718192021222324"
                                     "25262728293031323334353637383940414243444546474849"
                                     "50515253545556575859606162636465666768697071727374"
                                     "75767778798081828384858687888990919293949596979899";
    char *first = end;
    while (magnitude > UINT32_MAX)
    {
        uint32_t pair = uint32_t(magnitude % 100);
        magnitude /= 100;
        first -= 2;
        // The digits of a pair n stand at 2n and 2n + 1, so 5 is stored as "05" and inner zeros
        // survive.
        first[0] = kPairs[2 * pair];
        first[1] = kPairs[2 * pair + 1];
    }
    // Counters and indexes, nearly every number printed, divide in 32 bits, which is cheaper.
    auto rest = uint32_t(magnitude);
    while (rest >= 100)
    {
        uint32_t pair = rest % 100;
        rest /= 100;
        first -= 2;
        first[0] = kPairs[2 * pair];
        first[1] = kPairs[2 * pair + 1];
    }
    // At most two digits are left; a value below 10 is written alone so that no leading zero
    // appears.
    if (rest >= 10)
    {
        first -= 2;
        first[0] = kPairs[2 * rest];
        first[1] = kPairs[2 * rest + 1];
    }
    else
        *--first = char('0' + rest);
    return first;
}

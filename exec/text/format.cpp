// The format function: a C-style format text with backslash escapes, filled from the script's
// arguments. Numbers go through the foundation's printf with a conversion text rebuilt from what
// was read, so only the flags, widths and precisions the C library knows ever reach it; texts are
// padded here, because their width counts characters rather than bytes.
#include <cstdio>
#include <memory>
#include <new>

#include "exec/text/strings.h"
#include "foundation/strings/format.h"
#include "foundation/strings/mutable_strings.h"
#include "foundation/strings/string_index.h"
#include "foundation/values/error.h"
#include "foundation/values/owned.h"

namespace
{

// Turns a format text and a list of script values into one output text. EvalFormat copies the
// format's code units into a buffer, runs a Formatter over them and gives out the result if the
// whole run succeeds. Run looks at the unit under m_position and passes control to CopyRun, Escape
// or Convert, which append to the shared output and move that position on. Convert reads a
// conversion from left to right, drawing values through m_next, and either rebuilds it in a
// Conversion for a number or leaves it to AppendText for a text. The first failure ends the run.
constexpr uint16_t kExecErrorFormat = 218;

bool IsDigit(char16_t unit)
{
    return unit >= u'0' && unit <= u'9';
}

// The -1 for a unit that is no hex digit lets Escape test with ">= 0" before it consumes anything.
int HexValue(char16_t unit)
{
    if (unit >= u'0' && unit <= u'9') return unit - u'0';
    if (unit >= u'a' && unit <= u'f') return unit - u'a' + 10;
    if (unit >= u'A' && unit <= u'F') return unit - u'A' + 10;
    return -1;
}

// The conversion text, at most "%", five flags, a width, ".", a precision, "h" and the
// conversion: each flag is kept once, which changes nothing for the C library.
struct Conversion
{
    // The longest text is "%", five flags, a width of 11 characters such as "-2147483648", ".",
    // ten precision digits, "h", the letter and the closing zero: 31 bytes. Add does not check the
    // bound, so a new part has to be counted against the 48.
    char text[48];
    uint32_t length = 0;
    void Add(char c) { text[length++] = c; }
    void AddNumber(int64_t number)
    {
        length += uint32_t(snprintf(text + length, 24, "%lld", (long long)number));
    }
    // Asked while flags are being read, before a width is added, so a '0' found here is the flag
    // and not a digit of the width.
    bool Has(char c) const
    {
        for (uint32_t i = 0; i < length; i += 1)
            if (text[i] == c) return true;
        return false;
    }
    const char *CString()
    {
        text[length] = 0;
        return text;
    }
};

class Formatter
{
  public:
    Formatter(RyExecContext &context, const char16_t *units, uint32_t length,
              RyValueRef const *arguments, uint32_t count, RyStringRef output)
        : m_context(context), m_units(units), m_length(length), m_arguments(arguments),
          m_count(count), m_output(output)
    {
    }

    // False with the error recorded (218) or the status at error (the result cannot grow).
    bool Run()
    {
        // Each branch consumes at least one unit, which is what ends this loop: CopyRun is entered
        // with a first unit its own test accepts, and Escape and Convert step over their opening
        // character first.
        while (m_position < m_length)
        {
            char16_t unit = m_units[m_position];
            bool ok;
            if (unit > 255)
                ok = CopyRun([](char16_t u) { return u > 255; });
            else if (unit == u'\\')
                ok = Escape();
            else if (unit == u'%')
                ok = Convert();
            else
                ok = CopyRun([](char16_t u) { return u <= 255 && u != u'%' && u != u'\\'; });
            if (!ok) return false;
        }
        return true;
    }

  private:
    template <typename Belongs> bool CopyRun(Belongs belongs)
    {
        uint32_t start = m_position;
        while (m_position < m_length && belongs(m_units[m_position]))
            m_position += 1;
        return Grew(RyStringAppendChars(m_output, m_units + start, m_position - start));
    }

    // Failures to grow the output end here: the pending foundation error is cleared and the
    // context gets the error status, with no error number, whereas Fail throws 218. The result is
    // passed through so callers can return it directly.
    bool Grew(bool appended)
    {
        if (appended) return true;
        RyErrorReset();
        m_context.SetStatus(kRyExecStatusError);
        return false;
    }

    bool AppendByte(uint32_t byte) { return Grew(RyStringAppendNativeChar(m_output, char(byte))); }

    bool Escape()
    {
        m_position += 1;
        // A backslash that ends the format stands for nothing.
        if (m_position == m_length) return true;
        // The unit after the backslash is consumed before it is known, so the numeric cases below
        // start from c and read on from m_position.
        char16_t c = m_units[m_position++];
        switch (c)
        {
        case u'"':
        case u'\'':
        case u'?':
        case u'\\':
            return AppendByte(c);
        case u'a':
            return AppendByte(7);
        case u'b':
            return AppendByte(8);
        case u'f':
            return AppendByte(12);
        case u'n':
            return AppendByte(10);
        case u'r':
            return AppendByte(13);
        case u't':
            return AppendByte(9);
        case u'v':
            return AppendByte(11);
        default:
            break;
        }
        // "\x41" gives 4 * 16 + 1 = 65, and "\x4g" gives 4 and then a plain "g". When no hex digit
        // follows the "x", control falls to the last line and the next character stays unread.
        if (c == u'x' && m_position < m_length && HexValue(m_units[m_position]) >= 0)
        {
            // One digit alone gives its own value; the character after it is left to be read.
            int value = HexValue(m_units[m_position++]);
            if (m_position < m_length && HexValue(m_units[m_position]) >= 0)
                value = value * 16 + HexValue(m_units[m_position++]);
            return AppendByte(uint32_t(value));
        }
        if (IsDigit(c))
        {
            // The first digit is already in c, so the loop takes at most two more: "\101" gives (1
            // * 8 + 0) * 8 + 1 = 65. Three digits can pass a byte, hence the mask: "\777" is 511
            // and becomes 255.
            uint32_t value = c - u'0';
            for (int i = 0; i < 2 && m_position < m_length && IsDigit(m_units[m_position]); i += 1)
                value = value * 8 + (m_units[m_position++] - u'0');
            return AppendByte(value & 0xFF);
        }
        // An escape that is not recognised adds a zero byte, and its letter is not copied.
        return AppendByte(0);
    }

    // The hint is the argument that would not convert; it stays null when an argument is missing
    // or the format itself is malformed.
    bool Fail(RyValueRef hint = nullptr)
    {
        m_context.Throw(kExecErrorFormat, hint);
        return false;
    }

    // The next argument, or null when none is left.
    RyValueRef Next() { return m_next < m_count ? m_arguments[m_next++] : nullptr; }

    // Decimal digits into a 32-bit signed number; false when they overflow it.
    bool Digits(int64_t &r_number)
    {
        // With no digit at the position the number is 0 and the call succeeds, which is how an
        // absent width or precision reads.
        r_number = 0;
        while (m_position < m_length && IsDigit(m_units[m_position]))
        {
            r_number = r_number * 10 + (m_units[m_position++] - u'0');
            // Tested after each digit, so the 64-bit value never gets beyond ten times INT32_MAX
            // plus 9 and cannot wrap. "2147483647" passes and "2147483648" fails.
            if (r_number > INT32_MAX) return false;
        }
        return true;
    }

    bool Convert()
    {
        m_position += 1;
        if (m_position < m_length && m_units[m_position] == u'%')
        {
            m_position += 1;
            return AppendByte('%');
        }
        Conversion conversion;
        conversion.Add('%');
        bool zero_last = false, left = false;
        while (m_position < m_length)
        {
            char16_t c = m_units[m_position];
            if (c != u'0' && c != u' ' && c != u'#' && c != u'+' && c != u'-') break;
            if (!conversion.Has(char(c))) conversion.Add(char(c));
            // The two facts AppendText needs are gathered differently: zero_last follows the
            // latest flag, while left stays set once a "-" is seen. "% 05s" therefore pads with
            // zeros and "%0 5s" with spaces.
            zero_last = c == u'0';
            left = left || c == u'-';
            m_position += 1;
        }
        int64_t width = 0;
        if (m_position < m_length && m_units[m_position] == u'*')
        {
            m_position += 1;
            // A "*" takes its value from the same list as the conversions, in reading order:
            // "%*.*f" uses one argument for the width, the next for the precision and the third
            // for the number.
            RyValueRef argument = Next();
            int32_t value;
            if (argument == nullptr) return Fail();
            if (!m_context.ConvertToInteger(argument, value)) return Fail(argument);
            width = value;
        }
        else if (!Digits(width))
            return Fail();
        // A width of 0 must be left out, since a "0" written here would be read as the zero flag.
        // A negative width from "*" is written with its sign, so -5 makes "%-5d", which aligns
        // left.
        if (width != 0) conversion.AddNumber(width);
        if (m_position < m_length && m_units[m_position] == u'.')
        {
            m_position += 1;
            // The point is kept even when the precision is 0 and adds no digits, because C reads a
            // bare "." as precision 0; without the point the default would apply. "%.0f" becomes
            // "%.f".
            conversion.Add('.');
            int64_t precision = 0;
            if (m_position < m_length && m_units[m_position] == u'*')
            {
                m_position += 1;
                RyValueRef argument = Next();
                uint32_t value;
                if (argument == nullptr) return Fail();
                if (!m_context.ConvertToUnsignedInteger(argument, value)) return Fail(argument);
                // C takes a precision as a signed int, so a larger unsigned value is refused.
                if (value > INT32_MAX) return Fail(argument);
                precision = value;
            }
            else if (!Digits(precision))
                return Fail();
            if (precision != 0) conversion.AddNumber(precision);
        }
        // One length letter is accepted. An "l" is dropped because the integer is passed on as 32
        // bits whatever the script wrote; a second letter, as in "%lld", reaches the switch as the
        // conversion and fails.
        bool half = false;
        if (m_position < m_length && m_units[m_position] == u'l')
            m_position += 1;
        else if (m_position < m_length && m_units[m_position] == u'h')
        {
            m_position += 1;
            conversion.Add('h');
            half = true;
        }
        // A format that stops inside a conversion, such as "%5", is an error, unlike one that
        // stops after a backslash.
        if (m_position == m_length || m_units[m_position] > 255) return Fail();
        char16_t letter = m_units[m_position++];
        switch (letter)
        {
        case u'e':
        case u'f':
        case u'g':
        case u'E':
        case u'G':
        {
            RyValueRef argument = Next();
            double value;
            if (argument == nullptr) return Fail();
            if (!m_context.ConvertToReal(argument, value)) return Fail(argument);
            conversion.Add(char(letter));
            return Grew(RyStringAppendFormat(m_output, conversion.CString(), value));
        }
        case u'i':
        case u'd':
        case u'o':
        case u'u':
        case u'x':
        case u'X':
        case u'c':
        {
            RyValueRef argument = Next();
            int32_t value;
            if (argument == nullptr) return Fail();
            if (!m_context.ConvertToInteger(argument, value)) return Fail(argument);
            // Narrowed here to match the "h" in the text: 40000 becomes -25536.
            if (half) value = int16_t(value);
            // On output "%i" and "%d" mean the same, so one of them is enough.
            conversion.Add(letter == u'i' ? 'd' : char(letter));
            return Grew(RyStringAppendFormat(m_output, conversion.CString(), value));
        }
        case u's':
            return AppendText(width, zero_last, left);
        default:
            return Fail();
        }
    }

    // Without a width the text goes in whole; the foundation's "%@" takes no flags.
    bool AppendText(int64_t width, bool zero_last, bool left)
    {
        RyValueRef argument = Next();
        if (argument == nullptr) return Fail();
        RyOwned<RyString> text;
        if (!m_context.ConvertToString(argument, text.out())) return Fail(argument);
        if (width == 0) return Grew(RyStringAppendFormat(m_output, "%@", text.get()));
        // The length in code units is turned into a count of characters, so a letter followed by a
        // combining accent takes one place of the width.
        RyRange characters;
        if (!RyStringUnmapGraphemeIndices(text, RyRange{0, RyStringGetLength(text)}, characters))
            return Grew(false);
        int64_t padding = width - int64_t(characters.length);
        // A width no greater than the character count, or a negative one, leaves the text as it
        // is; it is never cut.
        if (padding <= 0) return Grew(RyStringAppend(m_output, text));
        // Zeros go on the left alone. For "abc", "%5s" gives two spaces and the text, "%05s" gives
        // "00abc", and "%-05s" gives the text and two spaces.
        char pad = !left && zero_last ? '0' : ' ';
        if (left && !Grew(RyStringAppend(m_output, text))) return false;
        for (int64_t i = 0; i < padding; i += 1)
            if (!AppendByte(uint8_t(pad))) return false;
        return left || Grew(RyStringAppend(m_output, text));
    }

    RyExecContext &m_context;
    const char16_t *m_units;
    uint32_t m_length;
    RyValueRef const *m_arguments;
    uint32_t m_count;
    RyStringRef m_output;
    uint32_t m_position = 0, m_next = 0;
};

} // namespace

void RyExecStrings::EvalFormat(RyExecContext &context, RyStringRef format,
                               RyValueRef const *arguments, uint32_t argument_count,
                               RyStringRef &r_result)
{
    uint32_t length = RyStringGetLength(format);
    // The extra unit keeps the allocation from being empty for an empty format, and nothrow turns
    // a lack of memory into the null tested below.
    std::unique_ptr<char16_t[]> units(new (std::nothrow) char16_t[length + 1]);
    RyOwned<RyString> output;
    if (units == nullptr || !RyStringCreateMutable(0, output.out()))
    {
        RyErrorReset();
        context.SetStatus(kRyExecStatusError);
        return;
    }
    RyStringGetChars(format, RyRange{0, length}, units.get());
    Formatter formatter(context, units.get(), length, arguments, argument_count, output);
    // On failure the context already carries the error, r_result is not assigned, and the partly
    // filled output is released by its owner.
    if (!formatter.Run()) return;
    if (!RyStringCopyAndRelease(output, r_result))
    {
        RyErrorReset();
        context.SetStatus(kRyExecStatusError);
        return;
    }
    // The successful copy has used up the output's reference, so the owner must let go of it
    // without a second release. On the failure path above it still holds that reference.
    output.forget();
}

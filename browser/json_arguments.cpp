// A JSON reader that builds the library's own values directly. Whole numbers that fit 32 bits
// become Integer, every other number Double (one past a double's range is refused); strings are
// decoded to UTF-8, a lone surrogate becoming U+FFFD; every bound is checked before a byte is read.
#include "browser/json_arguments.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace
{

// Parses the text in one pass by recursive descent, with m_at moving towards m_end. ReadValue
// chooses by the first byte; ReadArray and ReadObject share ReadElements, whose step calls
// ReadValue one level deeper. The first error returns false through every level, each releasing
// what it had built, so the caller gets a whole list or none. The text is not copied and must
// outlive the reader.
class Reader
{
  public:
    Reader(const char *text, size_t length) : m_at(text), m_end(text + length) {}

    bool ReadTop(RyBrowserList *&r_list)
    {
        SkipSpace();
        // Only an array is accepted at the top, which is what makes reading value.list below
        // valid.
        if (!Peek('[')) return false;
        RyBrowserValue value{};
        if (!ReadValue(value, 0)) return false;
        SkipSpace();
        // Anything but white space after the closing bracket refuses the whole text, as in "[1]
        // x", and the finished list has to be released here.
        if (m_at != m_end)
        {
            RyBrowserValueReset(value);
            return false;
        }
        r_list = value.list;
        return true;
    }

  private:
    bool Peek(char c) const { return m_at < m_end && *m_at == c; }

    void SkipSpace()
    {
        while (m_at < m_end && (*m_at == ' ' || *m_at == '\t' || *m_at == '\n' || *m_at == '\r'))
            m_at++;
    }

    // A mismatch leaves the cursor inside the word, which does no harm since any failure ends the
    // reading. "truex" passes here but fails in ReadElements, where x is neither a comma nor a
    // bracket.
    bool Literal(const char *word)
    {
        for (; *word != '\0'; word++, m_at++)
            if (m_at == m_end || *m_at != *word) return false;
        return true;
    }

    // The value is None on entry; on success it holds one reference to any container made.
    bool ReadValue(RyBrowserValue &x_value, unsigned depth)
    {
        // This bounds the recursion and so the stack. The top array has depth 0 and scalars count
        // as well: with a limit of 2, "[[]]" would be read and "[[1]]" refused.
        if (depth >= kRyBrowserJSONDepthLimit) return false;
        SkipSpace();
        if (m_at == m_end) return false;
        switch (*m_at)
        {
        case '[':
            return ReadArray(x_value, depth);
        case '{':
            return ReadObject(x_value, depth);
        case '"':
        {
            std::string text;
            return ReadString(text) && RyBrowserValueSetString(x_value, text.c_str());
        }
        case 't':
            if (!Literal("true")) return false;
            RyBrowserValueSetBoolean(x_value, true);
            return true;
        case 'f':
            if (!Literal("false")) return false;
            RyBrowserValueSetBoolean(x_value, false);
            return true;
        // Everything else goes to ReadNumber, which refuses whatever does not start as a number,
        // the word null included.
        default:
            return ReadNumber(x_value);
        }
    }

    // The elements up to the closing bracket, separated by commas, the opening bracket being
    // at the cursor; each element is read by the caller's step.
    template <typename Step> bool ReadElements(char close, Step step)
    {
        m_at++;
        SkipSpace();
        // An empty container is accepted only here, right after the opening bracket. After a comma
        // the step must read an element, so "[1,]" fails.
        if (Peek(close))
        {
            m_at++;
            return true;
        }
        for (;;)
        {
            if (!step()) return false;
            SkipSpace();
            if (Peek(','))
            {
                m_at++;
                continue;
            }
            if (!Peek(close)) return false;
            m_at++;
            return true;
        }
    }

    bool ReadArray(RyBrowserValue &x_value, unsigned depth)
    {
        RyBrowserList *list = nullptr;
        if (!RyBrowserListCreate(list, 0)) return false;
        // The holder releases the list on every early return, until Take hands the reference to
        // the value.
        RyBrowserHeld<RyBrowserList> held(list);
        bool read = ReadElements(']',
                                 [&]
                                 {
                                     RyBrowserValue element{};
                                     bool kept = ReadValue(element, depth + 1) &&
                                                 RyBrowserListAppendValue(list, element);
                                     // The list keeps its own copy, so the local element is reset
                                     // whether or not it was appended.
                                     RyBrowserValueReset(element);
                                     return kept;
                                 });
        if (!read) return false;
        x_value.type = kRyBrowserValueTypeList;
        x_value.list = held.Take();
        return true;
    }

    bool ReadObject(RyBrowserValue &x_value, unsigned depth)
    {
        RyBrowserDictionary *dictionary = nullptr;
        if (!RyBrowserDictionaryCreate(dictionary, 0)) return false;
        RyBrowserHeld<RyBrowserDictionary> held(dictionary);
        bool read = ReadElements('}',
                                 [&]
                                 {
                                     SkipSpace();
                                     std::string key;
                                     // ReadString steps over its first byte without looking at it,
                                     // so the quote has to be tested first.
                                     if (!Peek('"') || !ReadString(key)) return false;
                                     SkipSpace();
                                     if (!Peek(':')) return false;
                                     m_at++;
                                     RyBrowserValue element{};
                                     // A repeated key replaces the earlier value, and keys
                                     // differing only in ASCII case count as repeated:
                                     // {"a":1,"A":2} leaves one entry, "a", holding 2.
                                     bool kept = ReadValue(element, depth + 1) &&
                                                 RyBrowserDictionarySetValue(dictionary,
                                                                             key.c_str(), element);
                                     RyBrowserValueReset(element);
                                     return kept;
                                 });
        if (!read) return false;
        x_value.type = kRyBrowserValueTypeDictionary;
        x_value.dictionary = held.Take();
        return true;
    }

    bool ReadHex4(uint32_t &r_unit)
    {
        // Testing for all four digits at once lets the loop read without further bounds checks.
        // "00e9" gives 14 * 16 + 9 = 233.
        if (m_end - m_at < 4) return false;
        uint32_t unit = 0;
        for (int i = 0; i < 4; i++, m_at++)
        {
            char c = *m_at;
            uint32_t digit;
            if (c >= '0' && c <= '9')
                digit = uint32_t(c - '0');
            else if (c >= 'a' && c <= 'f')
                digit = uint32_t(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                digit = uint32_t(c - 'A' + 10);
            else
                return false;
            unit = unit * 16 + digit;
        }
        r_unit = unit;
        return true;
    }

    // Writes one to four bytes by the size of the code: 0xE9 becomes 0xC3 0xA9. ReadEscape has
    // already replaced surrogates, and its pair formula cannot exceed 0x10FFFF, so four bytes are
    // enough.
    static void AppendUTF8(std::string &x_text, uint32_t code)
    {
        if (code < 0x80)
        {
            x_text += char(code);
        }
        else if (code < 0x800)
        {
            x_text += char(0xc0 | (code >> 6));
            x_text += char(0x80 | (code & 0x3f));
        }
        else if (code < 0x10000)
        {
            x_text += char(0xe0 | (code >> 12));
            x_text += char(0x80 | ((code >> 6) & 0x3f));
            x_text += char(0x80 | (code & 0x3f));
        }
        else
        {
            x_text += char(0xf0 | (code >> 18));
            x_text += char(0x80 | ((code >> 12) & 0x3f));
            x_text += char(0x80 | ((code >> 6) & 0x3f));
            x_text += char(0x80 | (code & 0x3f));
        }
    }

    bool ReadEscape(std::string &x_text)
    {
        if (m_at == m_end) return false;
        char c = *m_at++;
        switch (c)
        {
        case '"':
        case '\\':
        case '/':
            x_text += c;
            return true;
        case 'b':
            x_text += '\b';
            return true;
        case 'f':
            x_text += '\f';
            return true;
        case 'n':
            x_text += '\n';
            return true;
        case 'r':
            x_text += '\r';
            return true;
        case 't':
            x_text += '\t';
            return true;
        case 'u':
            break;
        default:
            return false;
        }
        uint32_t unit = 0;
        if (!ReadHex4(unit)) return false;
        uint32_t code = unit;
        if (unit >= 0xd800 && unit < 0xdc00)
        {
            // A high surrogate takes the low one that follows it, when there is one.
            code = 0xfffd;
            // A complete second escape takes six bytes, the backslash, the u and four digits.
            if (m_end - m_at >= 6 && m_at[0] == '\\' && m_at[1] == 'u')
            {
                const char *mark = m_at;
                m_at += 2;
                uint32_t low = 0;
                if (ReadHex4(low) && low >= 0xdc00 && low < 0xe000)
                    code = 0x10000 + ((unit - 0xd800) << 10) + (low - 0xdc00);
                else
                    m_at = mark;
            }
        }
        else if (unit >= 0xdc00 && unit < 0xe000)
        {
            code = 0xfffd;
        }
        // A NUL would end the C string early; it becomes U+FFFD like other text C cannot hold.
        if (code == 0) code = 0xfffd;
        AppendUTF8(x_text, code);
        return true;
    }

    // The cursor is at the opening quote. The result is swapped in only once the closing quote is
    // found, so a failure leaves r_text unchanged.
    bool ReadString(std::string &r_text)
    {
        m_at++;
        std::string text;
        while (m_at < m_end && *m_at != '"')
        {
            // Unsigned, so that bytes from 0x80 up are not taken for negative values below 0x20;
            // they are copied as they stand, while raw control bytes are refused.
            unsigned char c = static_cast<unsigned char>(*m_at);
            if (c < 0x20) return false;
            if (c == '\\')
            {
                m_at++;
                if (!ReadEscape(text)) return false;
                continue;
            }
            text += char(c == 0 ? '?' : c);
            m_at++;
        }
        if (m_at == m_end) return false;
        m_at++;
        r_text.swap(text);
        return true;
    }

    static bool IsDigit(char c) { return c >= '0' && c <= '9'; }

    // The JSON grammar is walked before the conversion because strtod alone would also take forms
    // such as "inf" or hexadecimal.
    bool ReadNumber(RyBrowserValue &x_value)
    {
        const char *start = m_at;
        bool whole = true;
        if (Peek('-')) m_at++;
        if (m_at == m_end || !IsDigit(*m_at)) return false;
        // A leading zero stands alone: in "01" the number ends after the 0, and the 1 is then
        // refused as neither a comma nor a bracket.
        if (*m_at == '0')
            m_at++;
        else
            while (m_at < m_end && IsDigit(*m_at))
                m_at++;
        if (Peek('.'))
        {
            whole = false;
            m_at++;
            if (m_at == m_end || !IsDigit(*m_at)) return false;
            while (m_at < m_end && IsDigit(*m_at))
                m_at++;
        }
        if (Peek('e') || Peek('E'))
        {
            whole = false;
            m_at++;
            if (Peek('+') || Peek('-')) m_at++;
            if (m_at == m_end || !IsDigit(*m_at)) return false;
            while (m_at < m_end && IsDigit(*m_at))
                m_at++;
        }
        // strtod needs a terminated copy; the number's text is short or refused.
        if (m_at - start > 400) return false;
        std::string digits(start, size_t(m_at - start));
        double number = std::strtod(digits.c_str(), nullptr);
        // No page writes a number past a double's range; one that claims to is refused.
        if (!std::isfinite(number)) return false;
        // The spelling counts as well as the value: "5" is an Integer, "5.0" and "5e0" are
        // Doubles, and 2147483648 is a Double for being one too large. A double holds every 32-bit
        // integer exactly, so neither the comparison nor the cast rounds.
        if (whole && number >= -2147483648.0 && number <= 2147483647.0)
            RyBrowserValueSetInteger(x_value, int32_t(number));
        else
            RyBrowserValueSetDouble(x_value, number);
        return true;
    }

    const char *m_at;
    const char *m_end;
};

} // namespace

bool RyBrowserListFromJSON(const char *text, size_t length, RyBrowserList *&r_list)
{
    // Null is refused even with a length of 0. On success the caller owns one reference to the
    // list; on failure r_list is not written.
    if (text == nullptr) return false;
    return Reader(text, length).ReadTop(r_list);
}

// A reader of SVG path data and its writer. Numbers are cut out by the path-data grammar first
// and only then converted, so neither the process locale nor the C library's extra forms (hex,
// "inf", "nan") can change what a path means; a number too large for a float is not a number.
// Every mistake is reported with its reason and its 1-based position in the text.
#include "modules/canvas/canvas_path.h"

#include <cctype>
#include <cmath>
#include <string>
#include <string_view>

#include "foundation/strings/format.h"
#include "foundation/strings/strings.h"
#include "foundation/values/error.h"
#include "foundation/values/number.h"
#include "foundation/values/owned.h"
#include "modules/canvas/canvas_module.h"
#include "platform/host/host_numbers.h"

namespace
{

// Turns text into drawing calls on a graphics path, and walks a graphics path back into text. Text
// is scanned left to right by one PathReader, which hands each command to the path as soon as its
// numbers are in. It carries the current point, the subpath's start and the last control point
// from command to command, because relative, closing and smooth commands are worked out from them.
// In the other direction the path's iterator gives one element at a time to a callback, which
// appends to a string in a shared context and remembers the last command written.
const char *const kMustBeginWithMove = "Path must begin with moveto command";
// Raised only after a close command: a letter must follow there, because a close takes no numbers
// and so cannot be repeated by them.
const char *const kCommandExpected = "Path command character expected";
const char *const kNumberExpected = "Expected number value";

bool IsWhite(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// How many numbers each command takes.
int Arity(char command)
{
    switch (command)
    {
    case 'M':
    case 'm':
    case 'L':
    case 'l':
    case 'T':
    case 't':
        return 2;
    case 'H':
    case 'h':
    case 'V':
    case 'v':
        return 1;
    case 'C':
    case 'c':
        return 6;
    case 'S':
    case 's':
    case 'Q':
    case 'q':
        return 4;
    case 'A':
    case 'a':
        return 7;
    case 'Z':
    case 'z':
        return 0;
    default:
        return -1;
    }
}

class PathReader
{
  public:
    PathReader(std::string_view text, RyGPathRef path) : m_text(text), m_path(path) {}

    bool Read(RyCanvasPathParseFailure &r_failure)
    {
        // Empty text is a valid path that draws nothing, while text of white space alone goes on
        // and fails for want of a moveto.
        if (m_text.empty()) return true;
        char command = 0;
        // Each turn uses up a letter or at least one number, so the loop ends. A close repeated
        // without a letter would use up neither, which is why it is turned away below.
        while (true)
        {
            SkipWhite();
            char letter = m_at < m_text.size() ? m_text[m_at] : 0;
            bool read_letter = Arity(letter) >= 0;
            if (read_letter) m_at++;
            // Numbers without a letter repeat the last command, except that a moveto goes on as a
            // lineto: "m1 1 2 3" is a move to 1,1 and a line to 3,4.
            if (command == 0)
            {
                if (!read_letter || (letter != 'M' && letter != 'm'))
                    return Fail(kMustBeginWithMove, r_failure);
                command = letter;
            }
            else if (read_letter)
                command = letter;
            else if (command == 'M')
                command = 'L';
            else if (command == 'm')
                command = 'l';
            else if (command == 'Z' || command == 'z')
                return Fail(kCommandExpected, r_failure);
            float numbers[7]{};
            for (int i = 0; i < Arity(command); i++)
                if (!Number(numbers[i])) return Fail(kNumberExpected, r_failure);
            Apply(command, numbers);
            // Checked after each command, so reading stops at the first one that spoils the path.
            // The null reason tells the caller that the text itself was well formed.
            if (!RyGPathIsValid(m_path))
            {
                r_failure = {nullptr, 0};
                return false;
            }
            SkipWhite();
            if (m_at == m_text.size()) return true;
        }
    }

  private:
    bool Fail(const char *reason, RyCanvasPathParseFailure &r_failure) const
    {
        r_failure = {reason, uint32_t(m_at + 1)};
        return false;
    }

    void SkipWhite()
    {
        while (m_at < m_text.size() && IsWhite(m_text[m_at]))
            m_at++;
    }

    size_t Digits(size_t at) const
    {
        // std::isdigit is undefined for negative values other than EOF, so a char that may be
        // signed is made unsigned first.
        while (at < m_text.size() && std::isdigit(static_cast<unsigned char>(m_text[at])))
            at++;
        return at;
    }

    // One number of the path-data grammar after white space: sign, digits, a point, digits,
    // an exponent; then white space, at most one comma, and white space.
    bool Number(float &r_value)
    {
        // The scan uses local positions and m_at moves only on success, so a failure is reported
        // where the number was due: in "M10 x" the second number fails at position 5.
        size_t start = m_at;
        while (start < m_text.size() && IsWhite(m_text[start]))
            start++;
        size_t at = start;
        if (at < m_text.size() && (m_text[at] == '+' || m_text[at] == '-')) at++;
        size_t whole = Digits(at);
        size_t digits = whole - at;
        at = whole;
        if (at < m_text.size() && m_text[at] == '.')
        {
            size_t fraction = Digits(at + 1);
            // Leaves the point itself out of the count: in ".5" at is 0 and fraction is 2, so one
            // digit is added. A lone point has none and fails.
            digits += fraction - at - 1;
            at = fraction;
        }
        if (digits == 0) return false;
        if (at < m_text.size() && (m_text[at] == 'e' || m_text[at] == 'E'))
        {
            size_t exponent = at + 1;
            if (exponent < m_text.size() && (m_text[exponent] == '+' || m_text[exponent] == '-'))
                exponent++;
            size_t end = Digits(exponent);
            // An e with no digits after it is left unread, so in "1e" the number is 1 and the e is
            // met next as a character of its own.
            if (end > exponent) at = end;
        }
        std::string piece(m_text.substr(start, at - start));
        const char *end = nullptr;
        bool out_of_range = false;
        double value = HostStringToReal(piece.c_str(), end, out_of_range);
        // The narrowed value is tested because a number such as 1e39 is finite as a double but
        // infinite as a float.
        if (out_of_range || end != piece.c_str() + piece.size() || !std::isfinite(float(value)))
            return false;
        r_value = float(value);
        m_at = at;
        SkipWhite();
        // In "1,,2" the second comma is left for the next number, which fails on it.
        if (m_at < m_text.size() && m_text[m_at] == ',') m_at++;
        SkipWhite();
        return true;
    }

    RyGPoint Pair(bool relative, const float *numbers) const
    {
        return relative ? RyGPoint{m_current.x + numbers[0], m_current.y + numbers[1]}
                        : RyGPoint{numbers[0], numbers[1]};
    }

    RyGPoint Reflected(const char *after) const
    {
        // m_control counts only when the last command was a curve of the same degree; after others
        // it may be stale, so the current point serves instead.
        if (std::string_view(after).find(m_last) == std::string_view::npos) return m_current;
        // Mirrors the control point through the current point: control 8,2 and current 10,4 give
        // 12,6.
        return {2 * m_current.x - m_control.x, 2 * m_current.y - m_control.y};
    }

    void Apply(char command, const float *n)
    {
        bool relative = command >= 'a' && command <= 'z';
        RyGPoint a, b, c;
        switch (command)
        {
        case 'M':
        case 'm':
            a = Pair(relative, n);
            RyGPathMoveTo(m_path, a);
            m_start = m_current = a;
            break;
        case 'L':
        case 'l':
            m_current = Pair(relative, n);
            RyGPathLineTo(m_path, m_current);
            break;
        case 'H':
        case 'h':
            m_current.x = relative ? m_current.x + n[0] : n[0];
            RyGPathLineTo(m_path, m_current);
            break;
        case 'V':
        case 'v':
            m_current.y = relative ? m_current.y + n[0] : n[0];
            RyGPathLineTo(m_path, m_current);
            break;
        case 'C':
        case 'c':
            // All three points are worked out before m_current changes, since the relative pairs
            // of one curve all count from its start point.
            a = Pair(relative, n), b = Pair(relative, n + 2), c = Pair(relative, n + 4);
            RyGPathCubicTo(m_path, a, b, c);
            m_control = b, m_current = c;
            break;
        case 'S':
        case 's':
            a = Reflected("CcSs"), b = Pair(relative, n), c = Pair(relative, n + 2);
            RyGPathCubicTo(m_path, a, b, c);
            m_control = b, m_current = c;
            break;
        case 'Q':
        case 'q':
            a = Pair(relative, n), b = Pair(relative, n + 2);
            RyGPathQuadraticTo(m_path, a, b);
            m_control = a, m_current = b;
            break;
        case 'T':
        case 't':
            a = Reflected("QqTt"), b = Pair(relative, n);
            RyGPathQuadraticTo(m_path, a, b);
            m_control = a, m_current = b;
            break;
        case 'A':
        case 'a':
            // The end point is the last pair, n[5] and n[6], after the radii, the rotation and the
            // two flags.
            b = Pair(relative, n + 5);
            RyGPathArcTo(m_path, RyGSize{std::fabs(n[0]), std::fabs(n[1])}, n[2], n[3] != 0,
                         n[4] != 0, b);
            m_current = b;
            break;
        default:
            RyGPathCloseSubpath(m_path);
            m_current = m_start;
            break;
        }
        // Set last, because Reflected needs the command before this one.
        m_last = command;
    }

    std::string_view m_text;
    RyGPathRef m_path = nullptr;
    size_t m_at = 0;
    char m_last = 0;
    RyGPoint m_current = {0, 0};
    RyGPoint m_start = {0, 0};
    RyGPoint m_control = {0, 0};
};

struct Writer
{
    RyStringRef text;
    RyGPathCommand previous;
    bool failed;
};

bool AppendNumber(RyStringRef text, float value, bool first)
{
    // A minus sign parts two numbers by itself, so other numbers get a space: points 10,-5 and 3,4
    // after a new letter L become "L10.000000-5.000000 3.000000 4.000000".
    return RyStringAppendFormat(text, first || value < 0 ? "%f" : " %f", double(value));
}

bool WriteElement(void *context, RyGPathCommand command, const RyGPoint *points, uint32_t count)
{
    Writer &writer = *static_cast<Writer *>(context);
    if (command == kRyGPathCommandEnd) return true;
    // Indexed by the command's value, so the letters must keep the enum's order.
    static const char kLetters[] = {0, 'M', 'L', 'C', 'Q', 'Z'};
    if (command > kRyGPathCommandClose)
    {
        writer.failed = true;
        return false;
    }
    bool lettered = command != writer.previous;
    if (lettered && !RyStringAppendFormat(writer.text, "%c", kLetters[command]))
    {
        writer.failed = true;
        return false;
    }
    writer.previous = command;
    for (uint32_t i = 0; i < count; i++)
        if (!AppendNumber(writer.text, points[i].x, lettered && i == 0) ||
            !AppendNumber(writer.text, points[i].y, false))
        {
            writer.failed = true;
            return false;
        }
    return true;
}

} // namespace

bool RyCanvasPathReadInstructions(const char *bytes, size_t length, RyGPathRef path,
                                  RyCanvasPathParseFailure &r_failure)
{
    std::string_view text(bytes, length);
    text = text.substr(0, text.find('\0'));
    return PathReader(text, path).Read(r_failure);
}

bool RyCanvasPathParseInstructions(RyStringRef instructions, RyGPathRef &r_path)
{
    uint32_t length = RyStringGetLength(instructions);
    std::string bytes(length, '\0');
    for (uint32_t i = 0; i < length; i++)
    {
        // One byte is written for each UTF-16 unit, so a reported position counts units of
        // instructions.
        char16_t unit = RyStringGetCharAtIndex(instructions, i);
        // Path data is ASCII; any other character is no part of it.
        bytes[i] = unit < 128 ? char(unit) : '\x01';
    }
    RyGPathRef path = nullptr;
    if (!RyGPathCreateMutable(path)) return RyErrorThrowOutOfMemory();
    RyCanvasPathParseFailure failure{};
    if (!RyCanvasPathReadInstructions(bytes.data(), bytes.size(), path, failure))
    {
        RyGPathRelease(path);
        if (failure.reason == nullptr) return RyErrorThrowGeneric(RySTR("invalid path"));
        RyTypeInfoRef type = RyCanvasErrorTypeInfo(kRyCanvasErrorSVGPathParse);
        // Engine code below the VM reads path data before the canvas module has started.
        if (type == nullptr) return RyErrorThrowGeneric(RySTR(failure.reason));
        RyOwned<RyString> reason;
        RyOwned<RyNumber> position;
        if (!RyStringCreateWithCString(failure.reason, reason.out()) ||
            !RyNumberCreateWithInteger(int32_t(failure.position), position.out()))
            return false;
        return RyErrorCreateAndThrow(type, "reason", RyValueOf(reason.get()), "position",
                                     RyValueOf(position.get()), nullptr);
    }
    if (!RyGPathCopyAndRelease(path, r_path)) return RyErrorThrowGeneric(RySTR("invalid path"));
    return true;
}

bool RyCanvasPathFormatInstructions(RyGPathRef path, RyStringRef &r_text)
{
    RyOwned<RyString> text;
    if (!RyStringCreateMutable(0, text.out())) return false;
    // Starts from the end command, which is never written, so the first element gets its letter.
    Writer writer{text, kRyGPathCommandEnd, false};
    // An error already raised while writing is kept; "invalid path" is raised only when none is
    // pending.
    if (!RyGPathIterate(path, WriteElement, &writer) || writer.failed)
        return RyErrorIsPending() ? false : RyErrorThrowGeneric(RySTR("invalid path"));
    return RyStringCopy(text, r_text);
}

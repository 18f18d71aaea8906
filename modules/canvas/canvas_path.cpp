// A reader of SVG path data. Numbers are cut out by the path-data grammar first and only then
// converted, so neither the process locale nor the C library's extra forms (hex, "inf") can
// change what a path means.
#include "modules/canvas/canvas_path.h"

#include <cctype>
#include <cmath>
#include <string>
#include <string_view>

#include "foundation/strings/strings.h"
#include "foundation/values/error.h"
#include "foundation/values/owned.h"
#include "platform/host/host_numbers.h"

namespace
{

class PathReader
{
  public:
    PathReader(const char *bytes, size_t length, RyGPathRef path)
        : m_text(bytes, length), m_path(path)
    {
    }

    bool Read()
    {
        char command = 0;
        SkipSeparators();
        while (m_at < m_text.size())
        {
            char next = m_text[m_at];
            if (IsCommand(next))
            {
                command = next;
                m_at++;
            }
            else if (command == 0 || command == 'Z' || command == 'z')
                return false;
            if (!Step(command)) return false;
            // After a move, further pairs are lines.
            if (command == 'M') command = 'L';
            if (command == 'm') command = 'l';
            SkipSeparators();
        }
        return true;
    }

  private:
    static bool IsCommand(char c)
    {
        return c != 0 && std::string_view("MmLlHhVvCcSsQqTtAaZz").find(c) != std::string_view::npos;
    }

    void SkipSeparators()
    {
        while (m_at < m_text.size() &&
               (m_text[m_at] == ' ' || m_text[m_at] == ',' || m_text[m_at] == '\t' ||
                m_text[m_at] == '\n' || m_text[m_at] == '\r'))
            m_at++;
    }

    // One number of the path-data grammar: sign, digits, a point, digits, an exponent.
    bool Number(float &r_value)
    {
        SkipSeparators();
        size_t start = m_at, at = m_at;
        if (at < m_text.size() && (m_text[at] == '+' || m_text[at] == '-')) at++;
        size_t digits = 0;
        while (at < m_text.size() && std::isdigit(static_cast<unsigned char>(m_text[at])))
            at++, digits++;
        if (at < m_text.size() && m_text[at] == '.')
        {
            at++;
            while (at < m_text.size() && std::isdigit(static_cast<unsigned char>(m_text[at])))
                at++, digits++;
        }
        if (digits == 0) return false;
        if (at < m_text.size() && (m_text[at] == 'e' || m_text[at] == 'E'))
        {
            size_t exponent = at + 1;
            if (exponent < m_text.size() && (m_text[exponent] == '+' || m_text[exponent] == '-'))
                exponent++;
            size_t exponent_digits = exponent;
            while (exponent < m_text.size() &&
                   std::isdigit(static_cast<unsigned char>(m_text[exponent])))
                exponent++;
            if (exponent > exponent_digits) at = exponent;
        }
        std::string piece = m_text.substr(start, at - start);
        const char *end = nullptr;
        bool out_of_range = false;
        double value = HostStringToReal(piece.c_str(), end, out_of_range);
        if (out_of_range || end != piece.c_str() + piece.size() || !std::isfinite(float(value)))
            return false;
        r_value = float(value);
        m_at = at;
        return true;
    }

    bool Flag(bool &r_flag)
    {
        SkipSeparators();
        if (m_at >= m_text.size() || (m_text[m_at] != '0' && m_text[m_at] != '1')) return false;
        r_flag = m_text[m_at++] == '1';
        return true;
    }

    bool Point(bool relative, RyGPoint &r_point)
    {
        float x, y;
        if (!Number(x) || !Number(y)) return false;
        r_point = relative ? RyGPoint{m_current.x + x, m_current.y + y} : RyGPoint{x, y};
        return true;
    }

    bool Step(char command)
    {
        bool relative = command >= 'a' && command <= 'z';
        RyGPoint a, b, c;
        float value;
        switch (command)
        {
        case 'M':
        case 'm':
            if (!Point(relative, a)) return false;
            RyGPathMoveTo(m_path, a);
            m_start = a;
            return Moved(a, a);
        case 'L':
        case 'l':
            if (!Point(relative, a)) return false;
            RyGPathLineTo(m_path, a);
            return Moved(a, a);
        case 'H':
        case 'h':
            if (!Number(value)) return false;
            a = {relative ? m_current.x + value : value, m_current.y};
            RyGPathLineTo(m_path, a);
            return Moved(a, a);
        case 'V':
        case 'v':
            if (!Number(value)) return false;
            a = {m_current.x, relative ? m_current.y + value : value};
            RyGPathLineTo(m_path, a);
            return Moved(a, a);
        case 'C':
        case 'c':
            if (!Point(relative, a) || !Point(relative, b) || !Point(relative, c)) return false;
            RyGPathCubicTo(m_path, a, b, c);
            return Moved(c, b);
        case 'S':
        case 's':
            if (!Point(relative, b) || !Point(relative, c)) return false;
            RyGPathCubicTo(m_path, Reflected(), b, c);
            return Moved(c, b);
        case 'Q':
        case 'q':
            if (!Point(relative, a) || !Point(relative, b)) return false;
            RyGPathQuadraticTo(m_path, a, b);
            return Moved(b, a);
        case 'T':
        case 't':
            if (!Point(relative, b)) return false;
            a = Reflected();
            RyGPathQuadraticTo(m_path, a, b);
            return Moved(b, a);
        case 'A':
        case 'a':
            return Arc(relative);
        default:
            RyGPathCloseSubpath(m_path);
            return Moved(m_start, m_start);
        }
    }

    bool Arc(bool relative)
    {
        float rx, ry, rotation;
        bool large, sweep;
        RyGPoint end;
        if (!Number(rx) || !Number(ry) || !Number(rotation) || !Flag(large) || !Flag(sweep) ||
            !Point(relative, end))
            return false;
        RyGPathArcTo(m_path, RyGSize{std::fabs(rx), std::fabs(ry)}, rotation, large, sweep, end);
        return Moved(end, end);
    }

    RyGPoint Reflected() const
    {
        return {2 * m_current.x - m_control.x, 2 * m_current.y - m_control.y};
    }

    bool Moved(RyGPoint point, RyGPoint control)
    {
        m_current = point;
        m_control = control;
        return true;
    }

    std::string m_text;
    RyGPathRef m_path;
    size_t m_at = 0;
    RyGPoint m_current = {0, 0};
    RyGPoint m_start = {0, 0};
    RyGPoint m_control = {0, 0};
};

} // namespace

bool RyCanvasPathReadInstructions(const char *bytes, size_t length, RyGPathRef path)
{
    return PathReader(bytes, length, path).Read();
}

bool RyCanvasPathMakeWithInstructionsAsString(RyStringRef instructions, RyGPathRef &r_path)
{
    uint32_t length = RyStringGetLength(instructions);
    std::string bytes(length, '\0');
    for (uint32_t i = 0; i < length; i++)
    {
        char16_t unit = RyStringGetCharAtIndex(instructions, i);
        // Path data is ASCII; anything else cannot be read.
        bytes[i] = unit < 128 ? char(unit) : '\x01';
    }
    RyGPathRef path = nullptr;
    if (!RyGPathCreateMutable(path)) return false;
    if (!RyCanvasPathReadInstructions(bytes.data(), bytes.size(), path))
    {
        RyGPathRelease(path);
        RyOwned<RyString> reason;
        if (RyStringCreateWithCString("invalid path instructions", reason.out()))
            (void)RyErrorThrowGeneric(reason);
        return false;
    }
    r_path = path;
    return true;
}

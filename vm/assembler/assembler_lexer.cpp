// Tokenising one line of module text.
#include "vm/assembler/assembler_lexer.h"

#include <cctype>
#include <cstdlib>

namespace
{

// Dots and dollar signs count as word characters, so a dotted name such as a.b.c stays one token.
bool IsWordChar(char c)
{
    // The cast matters: isalnum is undefined for negative values, which plain char can give for
    // bytes above 0x7F.
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.' || c == '$';
}

// Returns -1 for a character that is not a hex digit; ReadString relies on that to reject an
// escape.
int HexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// On entry x_at is at the opening quote; on success it is one past the closing quote. Decoded
// bytes are appended to r_text, which is not cleared first.
bool ReadString(const std::string &line, size_t &x_at, std::string &r_text, std::string &r_error)
{
    x_at++;
    while (x_at < line.size() && line[x_at] != '"')
    {
        char c = line[x_at++];
        if (c != '\\')
        {
            r_text += c;
            continue;
        }
        // A backslash that ends the line leaves through the unterminated-string check below.
        if (x_at >= line.size()) break;
        char e = line[x_at++];
        switch (e)
        {
        case 'n':
            r_text += '\n';
            break;
        case 't':
            r_text += '\t';
            break;
        case 'r':
            r_text += '\r';
            break;
        case 'x':
        {
            // Both digits must lie within the line, so the position of the second is tested before
            // either character is read.
            if (x_at + 1 >= line.size() || HexValue(line[x_at]) < 0 || HexValue(line[x_at + 1]) < 0)
            {
                r_error = "bad \\x escape";
                return false;
            }
            // "\x41" gives 4 * 16 + 1 = 65, the letter A.
            r_text += char(HexValue(line[x_at]) * 16 + HexValue(line[x_at + 1]));
            x_at += 2;
            break;
        }
        // An escaped quote or backslash lands here and stands for itself.
        default:
            r_text += e;
        }
    }
    if (x_at >= line.size())
    {
        r_error = "unterminated string";
        return false;
    }
    x_at++;
    return true;
}

} // namespace

bool RyAsmTokenize(const std::string &line, std::vector<RyAsmToken> &r_tokens, std::string &r_error)
{
    r_tokens.clear();
    size_t at = 0;
    while (at < line.size())
    {
        char c = line[at];
        if (std::isspace(static_cast<unsigned char>(c)))
        {
            at++;
            continue;
        }
        if (c == ';') break;
        if (c == '"')
        {
            RyAsmToken token{RyAsmTokenKind::String, ""};
            if (!ReadString(line, at, token.text, r_error)) return false;
            r_tokens.push_back(token);
            continue;
        }
        if (c == '%' || c == '@' || c == '#' || c == '~')
        {
            size_t start = ++at;
            while (at < line.size() && std::isdigit(static_cast<unsigned char>(line[at])))
                at++;
            if (at == start)
            {
                r_error = std::string("a number must follow ") + c;
                return false;
            }
            RyAsmTokenKind kind = c == '%'   ? RyAsmTokenKind::Register
                                  : c == '@' ? RyAsmTokenKind::Definition
                                  : c == '#' ? RyAsmTokenKind::Index
                                             : RyAsmTokenKind::Operand;
            // The text leaves out the leading sign: "%12" gives text "12" and number 12.
            RyAsmToken token{kind, line.substr(start, at - start)};
            token.number = std::strtoull(token.text.c_str(), nullptr, 10);
            r_tokens.push_back(token);
            continue;
        }
        // A sign belongs to a number only when a digit follows at once: "-5" is one token, "- 5"
        // is punctuation and then a number.
        bool signed_number = (c == '-' || c == '+') && at + 1 < line.size() &&
                             std::isdigit(static_cast<unsigned char>(line[at + 1]));
        // Digits are tested before words because IsWordChar accepts them too; in the other order
        // numbers would come out as words.
        if (std::isdigit(static_cast<unsigned char>(c)) || signed_number)
        {
            size_t start = at++;
            // Letters are taken so that 0x1F stays whole, and a sign after e or E so that 1e+20
            // does. Whether the text is a valid number is left to the parser.
            while (at < line.size() &&
                   (std::isalnum(static_cast<unsigned char>(line[at])) || line[at] == '.' ||
                    ((line[at] == '-' || line[at] == '+') &&
                     (line[at - 1] == 'e' || line[at - 1] == 'E'))))
                at++;
            r_tokens.push_back({RyAsmTokenKind::Number, line.substr(start, at - start)});
            continue;
        }
        if (IsWordChar(c))
        {
            size_t start = at;
            while (at < line.size() && IsWordChar(line[at]))
                at++;
            r_tokens.push_back({RyAsmTokenKind::Word, line.substr(start, at - start)});
            continue;
        }
        r_tokens.push_back({RyAsmTokenKind::Punct, std::string(1, c)});
        at++;
    }
    return true;
}

std::string RyAsmQuote(const std::string &utf8)
{
    static const char kHex[] = "0123456789abcdef";
    std::string quoted = "\"";
    // Bytes are read unsigned so that those from 0x80 up miss the control-character test and pass
    // through as UTF-8.
    for (unsigned char c : utf8)
    {
        if (c == '"' || c == '\\')
        {
            quoted += '\\';
            quoted += char(c);
        }
        else if (c == '\n')
            quoted += "\\n";
        else if (c < 0x20 || c == 0x7F)
        {
            // ReadString wants exactly two digits, so both are written even for small values: a
            // tab becomes \x09.
            quoted += "\\x";
            quoted += kHex[c >> 4];
            quoted += kHex[c & 15];
        }
        else
            quoted += char(c);
    }
    return quoted + "\"";
}

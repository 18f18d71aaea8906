// Wildcard matching ("*", "?", "[...]" sets with "!" and ranges). The matcher retries only the
// last star, so a plain dynamic-programming match over the pattern's tokens, which tries every
// split, is the second opinion for exact and caseless matching. Native and UTF-16 forms of the
// same texts must match alike under every option.
#include <string>
#include <unicode/uchar.h>
#include <vector>

#include "foundation/fuzz/fuzz_support.h"
#include "foundation/strings/string_compare.h"
#include "foundation/text/text_filter.h"

namespace
{

constexpr size_t kLongestText = 256;

std::vector<uint32_t> Codepoints(const std::u16string &units, bool fold)
{
    std::vector<uint32_t> codepoints;
    for (size_t i = 0; i < units.size(); i++)
    {
        UChar32 c = units[i];
        if (U16_IS_LEAD(c) && i + 1 < units.size() && U16_IS_TRAIL(units[i + 1]))
            c = U16_GET_SUPPLEMENTARY(c, units[++i]);
        codepoints.push_back(fold ? uint32_t(u_foldCase(c, U_FOLD_CASE_DEFAULT)) : uint32_t(c));
    }
    return codepoints;
}

struct Token
{
    enum Kind
    {
        kLiteral,
        kAny,
        kStar,
        kSet,
        // A set the pattern ends inside, which nothing matches.
        kNever,
    };
    explicit Token(Kind token_kind, uint32_t token_codepoint = 0)
        : kind(token_kind), codepoint(token_codepoint)
    {
    }

    Kind kind;
    uint32_t codepoint;
    bool negated = false;
    std::vector<std::pair<uint32_t, uint32_t>> ranges;

    bool Matches(uint32_t c) const
    {
        switch (kind)
        {
        case kLiteral:
            return c == codepoint;
        case kAny:
            return true;
        case kSet:
        {
            bool member = false;
            for (auto [low, high] : ranges)
                member |= low <= c && c <= high;
            return member != negated;
        }
        default:
            return false;
        }
    }
};

// A set is "[", an optional "!", then members up to a "]" that is not the first member; "a-z"
// is a range, a "-" before the "]" a member, and a range's end starts the next range.
std::vector<Token> Tokens(const std::vector<uint32_t> &p)
{
    std::vector<Token> tokens;
    size_t i = 0;
    while (i < p.size())
    {
        uint32_t c = p[i++];
        if (c == '*')
            tokens.emplace_back(Token::kStar);
        else if (c == '?')
            tokens.emplace_back(Token::kAny);
        else if (c != '[')
            tokens.emplace_back(Token::kLiteral, c);
        else
        {
            Token set(Token::kSet);
            bool closed = false;
            if (i < p.size() && p[i] == '!') set.negated = true, i++;
            bool first = true;
            uint32_t previous = 0;
            while (i < p.size())
            {
                uint32_t m = p[i];
                if (m == ']' && !first)
                {
                    i++;
                    closed = true;
                    break;
                }
                if (m == '-' && !first)
                {
                    if (++i == p.size()) break;
                    uint32_t last = p[i];
                    if (last == ']')
                    {
                        set.ranges.push_back({'-', '-'});
                        i++;
                        closed = true;
                        break;
                    }
                    set.ranges.push_back({previous, last});
                    previous = last;
                }
                else
                {
                    set.ranges.push_back({m, m});
                    previous = m;
                }
                first = false;
                i++;
            }
            if (!closed)
            {
                tokens.emplace_back(Token::kNever);
                return tokens;
            }
            tokens.push_back(set);
        }
    }
    return tokens;
}

bool DynamicMatch(const std::vector<uint32_t> &text, const std::vector<Token> &tokens)
{
    // matches[j]: the first i characters match the first j tokens.
    std::vector<char> matches(tokens.size() + 1, 0);
    matches[0] = 1;
    for (size_t j = 0; j < tokens.size() && tokens[j].kind == Token::kStar; j++)
        matches[j + 1] = 1;
    for (uint32_t c : text)
    {
        std::vector<char> next(tokens.size() + 1, 0);
        for (size_t j = 0; j < tokens.size(); j++)
        {
            if (tokens[j].kind == Token::kStar)
                next[j + 1] = next[j] || matches[j + 1] || matches[j];
            else
                next[j + 1] = matches[j] && tokens[j].Matches(c);
        }
        matches.swap(next);
    }
    return matches[tokens.size()] != 0;
}

bool Match(const std::u16string &subject, const std::u16string &pattern, RyStringOptions option)
{
    return RyUnicodeWildcardMatch(subject.data(), uint32_t(subject.size()), false, pattern.data(),
                                  uint32_t(pattern.size()), false, option);
}

// The native bytes of units that have the same value in the native character set.
bool NativeForm(const std::u16string &units, std::string &r_native)
{
    for (char16_t u : units)
    {
        if (u >= 0x100 || (u >= 0x80 && u < 0xA0)) return false;
        r_native += char(u);
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    RyFuzzStartFoundation();
    RyFuzzInput input(data, size);
    auto option = RyStringOptions(input.Below(4));
    size_t pattern_length = input.Byte();
    std::u16string units = input.Units();
    if (pattern_length > units.size()) pattern_length = units.size();
    std::u16string pattern = units.substr(0, pattern_length);
    std::u16string subject = units.substr(pattern_length, kLongestText);
    bool matched = Match(subject, pattern, option);

    // A NUL in the pattern ends the match at a NUL of the subject, which no set rule says.
    bool plain =
        pattern.find(u'\0') == std::u16string::npos && subject.find(u'\0') == std::u16string::npos;
    if (plain && !RyStringOptionsAreNormalized(option))
    {
        bool fold = RyStringOptionsAreCaseless(option);
        RY_FUZZ_CHECK(matched ==
                      DynamicMatch(Codepoints(subject, fold), Tokens(Codepoints(pattern, fold))));
    }

    std::string native_subject, native_pattern;
    if (NativeForm(subject, native_subject) && NativeForm(pattern, native_pattern))
    {
        RY_FUZZ_CHECK(matched ==
                      RyUnicodeWildcardMatch(native_subject.data(), uint32_t(native_subject.size()),
                                             true, native_pattern.data(),
                                             uint32_t(native_pattern.size()), true, option));
        RY_FUZZ_CHECK(matched == RyUnicodeWildcardMatch(
                                     native_subject.data(), uint32_t(native_subject.size()), true,
                                     pattern.data(), uint32_t(pattern.size()), false, option));
    }
    return 0;
}

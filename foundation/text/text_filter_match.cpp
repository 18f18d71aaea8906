// Comparison, search, hashing and wildcard matching over two text filter chains walked side by
// side.
#include <optional>

#include "foundation/strings/string_index.h"
#include "foundation/text/text_filter.h"
#include "foundation/text/unicode.h"

namespace
{

constexpr uint32_t kFnvOffset = 0x811C9DC5u;
constexpr uint32_t kFnvPrime = 16777619u;

// A text as the filters read it: characters, length in units and storage form.
struct Text
{
    const void *chars;
    uint32_t length;
    bool native;

    Text Sub(uint32_t offset, uint32_t count) const
    {
        const void *start =
            native ? static_cast<const void *>(static_cast<const char *>(chars) + offset)
                   : static_cast<const char16_t *>(chars) + offset;
        return {start, count, native};
    }
    Text From(uint32_t offset) const { return Sub(offset, length - offset); }
    uint32_t UnitAt(uint32_t index) const
    {
        return native ? uint8_t(static_cast<const char *>(chars)[index])
                      : static_cast<const char16_t *>(chars)[index];
    }
};

class Chain : public RyTextFilterChain
{
  public:
    Chain(const Text &text, RyStringOptions option, bool backwards)
        : RyTextFilterChain(text.chars, text.length, text.native, option, backwards)
    {
    }
};

uint32_t FoldCodepoint(uint32_t codepoint, RyStringOptions option)
{
    if (!RyStringOptionsAreCaseless(option)) return codepoint;
    return RyUnicodeGetCodepointProperty(codepoint, kRyUnicodePropertySimpleCaseFolding);
}

uint32_t HashUnit(uint32_t hash, uint32_t unit)
{
    hash = (hash ^ (unit & 0xFF)) * kFnvPrime;
    return (hash ^ (unit >> 8)) * kFnvPrime;
}

uint32_t HashCodepoint(uint32_t hash, uint32_t codepoint)
{
    if (codepoint <= 0xFFFF) return HashUnit(hash, codepoint);
    hash = HashUnit(hash, 0xD7C0 + (codepoint >> 10));
    return HashUnit(hash, 0xDC00 | (codepoint & 0x3FF));
}

// The chain's source and case fold stages read directly, without virtual calls.
class Cursor
{
  public:
    Cursor(const Text &text, uint32_t end, bool caseless)
        : m_text(text), m_end(end), m_caseless(caseless)
    {
    }

    bool More() const { return m_index < m_end; }
    uint32_t Index() const { return m_index; }
    bool AtEnd() const { return m_index == m_text.length; }

    uint32_t Next()
    {
        uint32_t codepoint = m_text.UnitAt(m_index++);
        if (m_text.native)
        {
            if (codepoint >= 0x80 && codepoint <= 0x9F)
                codepoint = RyUnicodeMapFromWindows1252(uint8_t(codepoint));
        }
        else if (codepoint >= 0xD800 && codepoint <= 0xDBFF && m_index < m_text.length)
        {
            uint32_t low = m_text.UnitAt(m_index);
            if (low >= 0xDC00 && low <= 0xDFFF)
            {
                codepoint = RyStringSurrogatesToCodepoint(char16_t(codepoint), char16_t(low));
                m_index++;
            }
        }
        if (!m_caseless) return codepoint;
        if (codepoint < 0x80)
            return codepoint >= 'A' && codepoint <= 'Z' ? codepoint + 0x20 : codepoint;
        return RyUnicodeGetCodepointProperty(codepoint, kRyUnicodePropertySimpleCaseFolding);
    }

  private:
    const Text &m_text;
    uint32_t m_end;
    uint32_t m_index = 0;
    bool m_caseless;
};

// Whether the chain's normaliser answers a unit unchanged as long as the unit after it is such a
// unit too: a code point (after folding, when the chain folds) that is its own normal form and
// never combines with what precedes it.
bool IsPlainUnit(uint32_t unit, RyStringOptions option)
{
    if (unit < 0x300) return true;
    if (unit >= 0xD800 && unit <= 0xDFFF) return false;
    return RyNormalisingFilter::StartsSegment(FoldCodepoint(unit, option));
}

// How many units from the start need no normalising: up to the unit before the first one that is
// not plain, which might compose with it.
uint32_t PlainLength(const Text &text, RyStringOptions option)
{
    if (text.native || !RyStringOptionsAreNormalized(option)) return text.length;
    const char16_t *units = static_cast<const char16_t *>(text.chars);
    for (uint32_t i = 0; i < text.length; i++)
        if (!IsPlainUnit(units[i], option)) return i > 0 ? i - 1 : 0;
    return text.length;
}

int32_t CompareChains(const Text &left, const Text &right, RyStringOptions option)
{
    Chain a(left, option, false);
    Chain b(right, option, false);
    while (a->HasMore() && b->HasMore())
    {
        uint32_t x = a->Current();
        uint32_t y = b->Current();
        if (x != y) return int32_t(x) - int32_t(y);
        a->Advance();
        b->Advance();
    }
    if (a->HasMore()) return 1;
    return b->HasMore() ? -1 : 0;
}

// How much of each text the longest common start (end, backwards) covers.
void Shared(const Text &subject, const Text &pattern, RyStringOptions option, bool backwards,
            uint32_t &r_subject_length, uint32_t &r_pattern_length)
{
    if (subject.length == 0 || pattern.length == 0)
    {
        r_subject_length = 0;
        r_pattern_length = 0;
        return;
    }
    Chain left(subject, option, backwards);
    Chain right(pattern, option, backwards);
    if (left->Current() == right->Current())
    {
        for (;;)
        {
            left->Advance();
            right->Advance();
            if (!left->HasMore() || !right->HasMore() || left->Current() != right->Current()) break;
        }
    }
    left->Mark();
    right->Mark();
    r_subject_length = left->MarkedLength() - 1;
    r_pattern_length = right->MarkedLength() - 1;
}

// A one-unit pattern that is certainly a whole code point on its own is searched as one. Under
// normalisation it must also be its own normal form, which every unit below the combining marks
// is, while some above them are not (U+212B ANGSTROM SIGN is U+00C5).
bool IsSingleCodepoint(const Text &pattern, RyStringOptions option)
{
    if (pattern.length != 1) return false;
    uint32_t limit = pattern.native ? 0x80 : RyStringOptionsAreNormalized(option) ? 0x300 : 0xD800;
    return pattern.UnitAt(0) < limit;
}

bool FirstIndexOfChar(const Text &subject, uint32_t codepoint, RyStringOptions option,
                      uint32_t &r_index)
{
    codepoint = FoldCodepoint(codepoint, option);
    Chain text(subject, option, false);
    for (; text->HasMore(); text->Advance())
        if (text->Current() == codepoint)
        {
            text->Mark();
            r_index = text->MarkedLength() - 1;
            return true;
        }
    return false;
}

bool LastIndexOfChar(const Text &subject, uint32_t codepoint, RyStringOptions option,
                     uint32_t &r_index)
{
    codepoint = FoldCodepoint(codepoint, option);
    Chain text(subject, option, true);
    for (; text->HasMore(); text->Advance())
        if (text->Current() == codepoint)
        {
            // Past the code point, the units counted from the end reach its first unit, which
            // for a surrogate pair is the unit before the one just read.
            text->Advance();
            text->Mark();
            r_index = subject.length - (text->MarkedLength() - 1);
            return true;
        }
    return false;
}

bool FirstIndexOf(const Text &subject, const Text &pattern, RyStringOptions option,
                  uint32_t &r_index)
{
    if (subject.length == 0 || pattern.length == 0) return false;
    if (IsSingleCodepoint(pattern, option))
        return FirstIndexOfChar(subject, pattern.UnitAt(0), option, r_index);
    Chain text(subject, option, false);
    uint32_t first = Chain(pattern, option, false)->Current();
    for (; text->HasMore(); text->Advance())
    {
        if (text->Current() != first) continue;
        text->Mark();
        uint32_t start = text->MarkedLength() - 1;
        uint32_t covered, matched;
        Shared(subject.From(start), pattern, option, false, covered, matched);
        if (matched == pattern.length)
        {
            r_index = start;
            return true;
        }
    }
    return false;
}

bool LastIndexOf(const Text &subject, const Text &pattern, RyStringOptions option,
                 uint32_t &r_index)
{
    if (subject.length == 0 || pattern.length == 0) return false;
    if (IsSingleCodepoint(pattern, option))
        return LastIndexOfChar(subject, pattern.UnitAt(0), option, r_index);
    Chain text(subject, option, true);
    uint32_t last = Chain(pattern, option, true)->Current();
    for (; text->HasMore(); text->Advance())
    {
        if (text->Current() != last) continue;
        text->Mark();
        uint32_t after = text->MarkedLength() - 1;
        uint32_t covered, matched;
        Shared(subject.Sub(0, subject.length - after), pattern, option, true, covered, matched);
        if (matched == pattern.length)
        {
            r_index = subject.length - after - covered;
            return true;
        }
    }
    return false;
}

enum class SetMatch
{
    kMember,
    kNotMember,
    // The pattern ends inside the set, so nothing can match it.
    kUnterminated,
};

// Reads a bracket expression from its "[" to just past its "]" and tells whether the code point
// belongs to the set.
SetMatch MatchSet(RyTextFilter &pattern, uint32_t codepoint)
{
    if (!pattern.Advance()) return SetMatch::kUnterminated;
    bool negated = pattern.Current() == '!';
    if (negated && !pattern.Advance()) return SetMatch::kUnterminated;
    bool member = false;
    bool first = true;
    uint32_t previous = 0;
    for (;;)
    {
        uint32_t c = pattern.Current();
        if (c == ']' && !first)
        {
            pattern.Advance();
            break;
        }
        if (c == '-' && !first)
        {
            if (!pattern.Advance()) return SetMatch::kUnterminated;
            uint32_t last = pattern.Current();
            if (last == ']')
            {
                member |= codepoint == '-';
                pattern.Advance();
                break;
            }
            member |= previous <= codepoint && codepoint <= last;
            previous = last;
        }
        else
        {
            member |= c == codepoint;
            previous = c;
        }
        first = false;
        if (!pattern.Advance()) return SetMatch::kUnterminated;
    }
    return member != negated ? SetMatch::kMember : SetMatch::kNotMember;
}

// Only the last star seen is ever retried: every other token takes exactly one code point, so
// an earlier star that matched less can never lead to a match the later one misses. That keeps
// the match linear in space and polynomial in time however many stars the pattern holds.
bool WildcardMatch(const Text &subject, const Text &pattern, RyStringOptions option)
{
    std::optional<Chain> text(std::in_place, subject, option, false);
    std::optional<Chain> glob(std::in_place, pattern, option, false);
    uint32_t text_base = 0;
    uint32_t glob_base = 0;
    bool starred = false;
    uint32_t star_text = 0;
    uint32_t star_glob = 0;
    while ((*text)->HasMore())
    {
        RyTextFilter &r = **text;
        RyTextFilter &s = **glob;
        bool matched = false;
        if (s.HasMore())
        {
            uint32_t g = r.Current();
            uint32_t c = s.Current();
            if (c == '*')
            {
                while (s.HasMore() && s.Current() == '*')
                    s.Advance();
                if (!s.HasMore()) return true;
                s.Mark();
                star_glob = glob_base + s.MarkedLength() - 1;
                r.Mark();
                star_text = text_base + r.MarkedLength() - 1;
                starred = true;
                continue;
            }
            if (c == 0)
            {
                if (g == 0) return true;
            }
            else if (c == '[')
            {
                SetMatch set = MatchSet(s, g);
                if (set == SetMatch::kUnterminated) return false;
                matched = set == SetMatch::kMember;
            }
            else
            {
                matched = c == '?' || c == g;
                if (matched) s.Advance();
            }
        }
        if (matched)
        {
            r.Advance();
            continue;
        }
        if (!starred) return false;
        // The star takes one more code point and the rest of the pattern starts again.
        text.emplace(subject.From(star_text), option, false);
        (*text)->Advance();
        (*text)->Mark();
        star_text += (*text)->MarkedLength() - 1;
        text.emplace(subject.From(star_text), option, false);
        text_base = star_text;
        glob.emplace(pattern.From(star_glob), option, false);
        glob_base = star_glob;
    }
    for (RyTextFilter &s = **glob; s.HasMore(); s.Advance())
        if (s.Current() != '*') return false;
    return true;
}

} // namespace

int32_t RyUnicodeCompare(const void *left, uint32_t left_length, bool left_native,
                         const void *right, uint32_t right_length, bool right_native,
                         RyStringOptions option)
{
    Text a{left, left_length, left_native};
    Text b{right, right_length, right_native};
    bool caseless = RyStringOptionsAreCaseless(option);
    Cursor x(a, PlainLength(a, option), caseless);
    Cursor y(b, PlainLength(b, option), caseless);
    while (x.More() && y.More())
    {
        uint32_t p = x.Next();
        uint32_t q = y.Next();
        if (p != q) return int32_t(p) - int32_t(q);
    }
    if (x.AtEnd() || y.AtEnd())
    {
        // A text left over is never normalised away to nothing.
        if (!x.AtEnd()) return 1;
        return y.AtEnd() ? 0 : -1;
    }
    return CompareChains(a.From(x.Index()), b.From(y.Index()), option);
}

void RyUnicodeSharedPrefix(const void *subject, uint32_t subject_length, bool subject_native,
                           const void *pattern, uint32_t pattern_length, bool pattern_native,
                           RyStringOptions option, uint32_t &r_subject_length,
                           uint32_t &r_pattern_length)
{
    Shared({subject, subject_length, subject_native}, {pattern, pattern_length, pattern_native},
           option, false, r_subject_length, r_pattern_length);
}

void RyUnicodeSharedSuffix(const void *subject, uint32_t subject_length, bool subject_native,
                           const void *pattern, uint32_t pattern_length, bool pattern_native,
                           RyStringOptions option, uint32_t &r_subject_length,
                           uint32_t &r_pattern_length)
{
    Shared({subject, subject_length, subject_native}, {pattern, pattern_length, pattern_native},
           option, true, r_subject_length, r_pattern_length);
}

bool RyUnicodeBeginsWith(const void *subject, uint32_t subject_length, bool subject_native,
                         const void *pattern, uint32_t pattern_length, bool pattern_native,
                         RyStringOptions option, uint32_t *r_length)
{
    uint32_t covered, matched;
    Shared({subject, subject_length, subject_native}, {pattern, pattern_length, pattern_native},
           option, false, covered, matched);
    if (matched != pattern_length) return false;
    if (r_length != nullptr) *r_length = covered;
    return true;
}

bool RyUnicodeEndsWith(const void *subject, uint32_t subject_length, bool subject_native,
                       const void *pattern, uint32_t pattern_length, bool pattern_native,
                       RyStringOptions option, uint32_t *r_length)
{
    uint32_t covered, matched;
    Shared({subject, subject_length, subject_native}, {pattern, pattern_length, pattern_native},
           option, true, covered, matched);
    if (matched != pattern_length) return false;
    if (r_length != nullptr) *r_length = covered;
    return true;
}

bool RyUnicodeFirstIndexOf(const void *subject, uint32_t subject_length, bool subject_native,
                           const void *pattern, uint32_t pattern_length, bool pattern_native,
                           RyStringOptions option, uint32_t &r_index)
{
    return FirstIndexOf({subject, subject_length, subject_native},
                        {pattern, pattern_length, pattern_native}, option, r_index);
}

bool RyUnicodeLastIndexOf(const void *subject, uint32_t subject_length, bool subject_native,
                          const void *pattern, uint32_t pattern_length, bool pattern_native,
                          RyStringOptions option, uint32_t &r_index)
{
    return LastIndexOf({subject, subject_length, subject_native},
                       {pattern, pattern_length, pattern_native}, option, r_index);
}

bool RyUnicodeContains(const void *subject, uint32_t subject_length, bool subject_native,
                       const void *pattern, uint32_t pattern_length, bool pattern_native,
                       RyStringOptions option)
{
    uint32_t index;
    return FirstIndexOf({subject, subject_length, subject_native},
                        {pattern, pattern_length, pattern_native}, option, index);
}

bool RyUnicodeFirstIndexOfChar(const void *subject, uint32_t subject_length, bool subject_native,
                               uint32_t codepoint, RyStringOptions option, uint32_t &r_index)
{
    return FirstIndexOfChar({subject, subject_length, subject_native}, codepoint, option, r_index);
}

bool RyUnicodeLastIndexOfChar(const void *subject, uint32_t subject_length, bool subject_native,
                              uint32_t codepoint, RyStringOptions option, uint32_t &r_index)
{
    return LastIndexOfChar({subject, subject_length, subject_native}, codepoint, option, r_index);
}

bool RyUnicodeFind(const void *subject, uint32_t subject_length, bool subject_native,
                   const void *delimiter, uint32_t delimiter_length, bool delimiter_native,
                   RyStringOptions option, uint64_t &r_found)
{
    if (delimiter_length == 0) return false;
    Text text{subject, subject_length, subject_native};
    Text pattern{delimiter, delimiter_length, delimiter_native};
    for (uint32_t start = 0; start < subject_length; start++)
    {
        uint32_t covered, matched;
        Shared(text.From(start), pattern, option, false, covered, matched);
        if (matched == delimiter_length)
        {
            r_found = (uint64_t(covered) << 32) | start;
            return true;
        }
    }
    return false;
}

uint32_t RyUnicodeHash(const char16_t *units, uint32_t count, RyStringOptions option)
{
    Text text{units, count, false};
    uint32_t hash = kFnvOffset;
    Cursor plain(text, PlainLength(text, option), RyStringOptionsAreCaseless(option));
    while (plain.More())
        hash = HashCodepoint(hash, plain.Next());
    if (plain.AtEnd()) return hash;
    for (Chain rest(text.From(plain.Index()), option, false); rest->HasMore(); rest->Advance())
        hash = HashCodepoint(hash, rest->Current());
    return hash;
}

bool RyUnicodeWildcardMatch(const void *subject, uint32_t subject_length, bool subject_native,
                            const void *pattern, uint32_t pattern_length, bool pattern_native,
                            RyStringOptions option)
{
    return WildcardMatch({subject, subject_length, subject_native},
                         {pattern, pattern_length, pattern_native}, option);
}

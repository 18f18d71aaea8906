// Comparison, search, hashing and wildcard matching over two text filter chains walked side by
// side.
#include <optional>
#include <type_traits>

#include "foundation/strings/string_index.h"
#include "foundation/strings/utf16.h"
#include "foundation/text/text_filter.h"
#include "foundation/text/text_filter_internal.h"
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
    if (!RyUtf16NeedsPair(codepoint)) return HashUnit(hash, codepoint);
    hash = HashUnit(hash, RyUtf16HighSurrogateOf(codepoint));
    return HashUnit(hash, RyUtf16LowSurrogateOf(codepoint));
}

// What a unit of a text gives when no filter is needed to read it: the code point the chain
// would give for it, as long as the text can be cut before it (and, under normalisation, before
// the unit after it too, which the walks below see to). kNeedsChain when a chain must read it.
constexpr uint32_t kNeedsChain = 0xFFFFFFFF;

// The class bit that lets a unit be read on its own. Every unit but a surrogate folds to one
// unit, so that bit also tells whole code points for the options that do not fold. Native
// text is never normalised.
uint32_t RequiredClass(bool native, RyStringOptions option)
{
    if (native || !RyStringOptionsAreNormalized(option)) return kRyTextUnitFoldsToOneUnit;
    return RyStringOptionsAreCaseless(option) ? kRyTextUnitPlainWhenFolded
                                              : kRyTextUnitStartsSegment;
}

template <bool kNative> class UnitReader
{
    using Unit = std::conditional_t<kNative, uint8_t, char16_t>;

  public:
    UnitReader(const Text &text, RyStringOptions option)
        : m_units(static_cast<const Unit *>(text.chars)),
          m_required(RequiredClass(kNative, option)), m_folds(RyStringOptionsAreCaseless(option))
    {
    }

    bool Normalises() const { return m_required != kRyTextUnitFoldsToOneUnit; }

    uint32_t UnitAt(uint32_t index) const
    {
        uint32_t unit = m_units[index];
        if (kNative && unit >= 0x80 && unit <= 0x9F)
            unit = RyUnicodeMapFromWindows1252(uint8_t(unit));
        return unit;
    }

    // The code point the unit gives, or kNeedsChain.
    uint32_t Read(uint32_t unit) const
    {
        uint32_t found = RyTextUnitGetClass(char16_t(unit));
        if ((found & m_required) == 0) return kNeedsChain;
        return m_folds ? found & kRyTextUnitFoldMask : unit;
    }

  private:
    const Unit *m_units;
    uint32_t m_required;
    bool m_folds;
};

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

// Whether normalising UTF-16 text may turn the code point into something else (U+212B into
// U+00C5, U+1FA9 folded into U+1F61 U+03B9), so that it is found only as a text of its own.
bool NormalisesApart(const Text &subject, uint32_t codepoint, RyStringOptions option)
{
    if (subject.native || !RyStringOptionsAreNormalized(option)) return false;
    if (codepoint > 0xFFFF) return true;
    return UnitReader<false>(subject, option).Read(codepoint) == kNeedsChain;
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

// Units read on their own up to the first one that needs a chain. Under normalisation a unit
// may still compose with the one after it, so the chains then start one unit back, where both
// texts can be cut.
template <bool kLeftNative, bool kRightNative>
int32_t CompareUnits(const Text &a, const Text &b, RyStringOptions option)
{
    UnitReader<kLeftNative> x(a, option);
    UnitReader<kRightNative> y(b, option);
    bool normalises = x.Normalises() || y.Normalises();
    bool alike = x.Normalises() == y.Normalises();
    uint32_t count = a.length < b.length ? a.length : b.length;
    uint32_t restart;
    uint32_t i = 0;
    for (;; i++)
    {
        if (i == count)
        {
            if (a.length == b.length) return 0;
            // The longer text goes on with a code point that composes with nothing before it.
            bool composes = a.length > b.length
                                ? x.Normalises() && x.Read(x.UnitAt(count)) == kNeedsChain
                                : y.Normalises() && y.Read(y.UnitAt(count)) == kNeedsChain;
            if (!composes) return a.length > b.length ? 1 : -1;
            restart = i > 0 ? i - 1 : 0;
            break;
        }
        uint32_t left = x.UnitAt(i);
        uint32_t right = y.UnitAt(i);
        uint32_t p = x.Read(left);
        uint32_t q = left == right && alike ? p : y.Read(right);
        if (p == kNeedsChain || q == kNeedsChain)
        {
            restart = normalises && i > 0 ? i - 1 : i;
            break;
        }
        if (p != q)
        {
            if (!normalises) return int32_t(p) - int32_t(q);
            // Both texts can be cut before two units that each read on their own.
            restart = i;
            break;
        }
    }
    return CompareChains(a.From(restart), b.From(restart), option);
}

} // namespace

int32_t RyUnicodeCompare(const void *left, uint32_t left_length, bool left_native,
                         const void *right, uint32_t right_length, bool right_native,
                         RyStringOptions option)
{
    Text a{left, left_length, left_native};
    Text b{right, right_length, right_native};
    if (left_native)
        return right_native ? CompareUnits<true, true>(a, b, option)
                            : CompareUnits<true, false>(a, b, option);
    return right_native ? CompareUnits<false, true>(a, b, option)
                        : CompareUnits<false, false>(a, b, option);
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
    Text text{subject, subject_length, subject_native};
    char16_t units[2];
    if (NormalisesApart(text, codepoint, option))
        return FirstIndexOf(text, {units, RyStringCodepointToSurrogates(codepoint, units), false},
                            option, r_index);
    return FirstIndexOfChar(text, codepoint, option, r_index);
}

bool RyUnicodeLastIndexOfChar(const void *subject, uint32_t subject_length, bool subject_native,
                              uint32_t codepoint, RyStringOptions option, uint32_t &r_index)
{
    Text text{subject, subject_length, subject_native};
    char16_t units[2];
    if (NormalisesApart(text, codepoint, option))
        return LastIndexOf(text, {units, RyStringCodepointToSurrogates(codepoint, units), false},
                           option, r_index);
    return LastIndexOfChar(text, codepoint, option, r_index);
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
    UnitReader<false> reader(text, option);
    uint32_t hash = kFnvOffset;
    // The hash before the last unit read, for a chain that starts one unit back.
    uint32_t before = hash;
    uint32_t i = 0;
    for (; i < count; i++)
    {
        uint32_t codepoint = reader.Read(units[i]);
        if (codepoint == kNeedsChain) break;
        before = hash;
        hash = HashUnit(hash, codepoint);
    }
    if (i == count) return hash;
    if (reader.Normalises() && i > 0)
    {
        i--;
        hash = before;
    }
    for (Chain rest(text.From(i), option, false); rest->HasMore(); rest->Advance())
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

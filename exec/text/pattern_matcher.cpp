// The three matchers of the filter command. The wildcard matcher works straight on 8-bit
// characters when both the pattern and the whole source are stored that way, deciding once per
// command; otherwise the foundation's matcher does the work under the compare options.
#include "exec/text/pattern_matcher.h"

#include <algorithm>

#include "foundation/strings/string_compare.h"
#include "foundation/strings/string_encoding.h"
#include "foundation/text/unicode.h"
#include "foundation/values/error.h"
#include "foundation/values/memory.h"
#include "foundation/values/owned.h"
#include "script/diagnostic_list.h"
#include "script/variable.h"

namespace
{

// Decides whether one piece of a source, a range of text or an array element, passes a filter. The
// base class holds the pattern, source, array and options; the three derived classes match by
// wildcard, by regular expression or by evaluating a condition. For the regular expression,
// Compile has to succeed before any match, because matching uses the state it creates. A false
// answer can mean no match or a match that could not be carried out, and where a matcher tells the
// two apart it sets m_failed, which stays set for the rest of its life.
char16_t AsciiLower(unsigned char c)
{
    return c >= 'A' && c <= 'Z' ? char16_t(c + ('a' - 'A')) : c;
}

// Folding touches A to Z only, so two characters above 127 match only when they are the same byte.
bool SameChar(unsigned char pattern, unsigned char chunk, bool caseless)
{
    return pattern == chunk || (caseless && AsciiLower(pattern) == AsciiLower(chunk));
}

// The class that starts after the "[" at `start`: false when it is not closed. Otherwise
// r_member tells whether the character belongs (negation applied) and r_next is past the "]".
// A "]" or "-" first in the class is a member; "a-z" is an inclusive range.
bool MatchClass(const char *pattern, uint32_t length, uint32_t start, unsigned char c,
                bool &r_member, uint32_t &r_next)
{
    // For "[!a-c]" and the character "b", negated is set, the range makes member true, and the
    // answer is member != negated, which is false. For "x" member stays false and the answer is
    // true.
    uint32_t p = start;
    bool negated = p < length && pattern[p] == '!';
    if (negated) p += 1;
    bool member = false, first = true;
    while (p < length)
    {
        // Compared as unsigned, so a range that reaches above 127 keeps its order even where char
        // is signed.
        unsigned char m = static_cast<unsigned char>(pattern[p]);
        if (m == ']' && !first)
        {
            r_member = member != negated;
            r_next = p + 1;
            return true;
        }
        // Cleared after the first member rather than after the "!", so in "[!]a]" the first "]" is
        // still a member and the second closes the class.
        first = false;
        // A "-" makes a range only with a member on both sides: "[a-]" holds "a" and "-". A
        // reversed range such as "z-a" is consumed like any other but admits nothing.
        if (p + 2 < length && pattern[p + 1] == '-' && pattern[p + 2] != ']')
        {
            unsigned char high = static_cast<unsigned char>(pattern[p + 2]);
            member = member || (m <= c && c <= high);
            p += 3;
        }
        else
        {
            member = member || m == c;
            p += 1;
        }
    }
    return false;
}

} // namespace

RyPatternMatcher::RyPatternMatcher(RyStringRef pattern, RyStringRef source, RyArrayRef source_array,
                                   RyStringOptions options)
    : m_pattern(pattern != nullptr ? RyValueRetain(pattern) : nullptr),
      m_source(source != nullptr ? RyValueRetain(source) : nullptr),
      m_source_array(source_array != nullptr ? RyValueRetain(source_array) : nullptr),
      m_options(options)
{
}

RyPatternMatcher::~RyPatternMatcher()
{
    RyValueRelease(m_pattern);
    RyValueRelease(m_source);
    RyValueRelease(m_source_array);
}

// Nothing to prepare by default, so r_error is left alone; the regular expression matcher
// overrides this.
bool RyPatternMatcher::Compile(RyStringRef &)
{
    return true;
}

// The result is a reference the caller must release, which is why the key's own text is retained
// before it is returned. Both callers take null as no match and do not set m_failed for it.
RyStringRef RyPatternMatcher::CopyElementText(RyExecContext &context, RyNameRef key,
                                              bool match_keys)
{
    if (match_keys) return RyValueRetain(RyNameGetString(key));
    RyValueRef value;
    if (!RyArrayFetchValue(m_source_array, context.IsCaseSensitive(), key, value)) return nullptr;
    RyStringRef text;
    if (!context.ConvertToString(value, text)) return nullptr;
    return text;
}

// An array filter has no source text, so the null test comes first and leaves m_native false.
RyWildcardMatcher::RyWildcardMatcher(RyStringRef pattern, RyStringRef source,
                                     RyArrayRef source_array, RyStringOptions options)
    : RyPatternMatcher(pattern, source, source_array, options),
      m_native(source != nullptr && RyStringIsNative(pattern) && RyStringIsNative(source))
{
}

bool RyWildcardMatcher::MatchNative(const char *chunk, uint32_t count, const char *pattern,
                                    uint32_t pattern_length, bool caseless)
{
    uint32_t p = 0, s = 0;
    // Where the last star's pattern goes on, and the chunk position it was last tried from.
    bool starred = false;
    uint32_t star_p = 0, star_s = 0;
    // Walks both texts together and, on a mismatch, lets the last star take one more character.
    // With "*ab" on "aab", the star first takes nothing, "a" matches and "b" fails on the second
    // "a"; the star then takes one character and "ab" matches the rest. An empty chunk skips the
    // loop and passes only if the pattern is empty or all stars.
    while (s < count)
    {
        if (p < pattern_length && pattern[p] == '*')
        {
            while (p < pattern_length && pattern[p] == '*')
                p += 1;
            // A star at the end of the pattern takes whatever is left, so the rest of the chunk
            // need not be read.
            if (p == pattern_length) return true;
            starred = true;
            star_p = p;
            star_s = s;
            continue;
        }
        if (p < pattern_length)
        {
            unsigned char c = static_cast<unsigned char>(chunk[s]);
            bool matched;
            uint32_t next = p + 1;
            if (pattern[p] == '?')
                matched = true;
            else if (pattern[p] == '[')
            {
                // Every match has to pass the class, so one that never closes fails them all.
                if (!MatchClass(pattern, pattern_length, p + 1, c, matched, next)) return false;
            }
            else
                matched = SameChar(static_cast<unsigned char>(pattern[p]), c, caseless);
            if (matched)
            {
                p = next;
                s += 1;
                continue;
            }
        }
        // Reached on a mismatch and also when the pattern is used up before the chunk. Without a
        // star there is nothing to retry.
        if (!starred) return false;
        // Going back to the latest star is enough: the part before it was matched as early as
        // possible, so moving an earlier star would only leave less text for what follows.
        star_s += 1;
        s = star_s;
        p = star_p;
    }
    // The chunk is used up, so what remains of the pattern must be stars, which can stand for
    // nothing.
    while (p < pattern_length && pattern[p] == '*')
        p += 1;
    return p == pattern_length;
}

bool RyWildcardMatcher::MatchRange(RyExecContext &, RyRange range)
{
    // The range has to lie inside the source, as the 8-bit path adds its offset to the pointer as
    // it stands.
    if (!m_native) return RyStringWildcardMatch(m_source, range, m_pattern, m_options);
    uint32_t pattern_length;
    const char *pattern = RyStringGetNativeCharPtrAndLength(m_pattern, pattern_length);
    const char *source = RyStringGetNativeCharPtr(m_source);
    return MatchNative(source + range.offset, range.length, pattern, pattern_length,
                       RyStringOptionsAreCaseless(m_options));
}

bool RyWildcardMatcher::MatchArrayElement(RyExecContext &context, RyNameRef key, bool match_keys)
{
    // An element's text is known only when it is fetched, so the storage decision made for the
    // source does not apply and the foundation's matcher is used.
    RyOwned<RyString> text(CopyElementText(context, key, match_keys));
    if (text == nullptr) return false;
    return RyStringWildcardMatch(text, RyRange{0, RyStringGetLength(text)}, m_pattern, m_options);
}

RyRegexMatcher::RyRegexMatcher(RyStringRef pattern, RyStringRef source, RyArrayRef source_array,
                               RyStringOptions options)
    : RyPatternMatcher(pattern, source, source_array, options)
{
    // The base class has already retained the given pattern, so that reference is released before
    // the composed copy takes its place. If composing fails, the pattern stays as given and the
    // error is cleared.
    RyStringRef composed;
    if (RyStringOptionsAreNormalized(options) && RyStringNormalizedCopyNFC(pattern, composed))
    {
        RyValueRelease(m_pattern);
        m_pattern = composed;
    }
    RyErrorReset();
}

RyRegexMatcher::~RyRegexMatcher()
{
    RyRegexMatchStateRelease(m_state);
    RyMemoryDeallocate(m_widened);
}

bool RyRegexMatcher::Compile(RyStringRef &r_error)
{
    // The compiler takes a case-sensitive flag, the reverse of the caseless option.
    if (RyRegexCompile(m_pattern, !RyStringOptionsAreCaseless(m_options), m_state)) return true;
    RyErrorReset();
    // When no message can be had, a retained empty string stands in, so after a failure r_error
    // holds a reference the caller can release either way.
    if (!RyRegexGetLastError(r_error))
    {
        RyErrorReset();
        r_error = RyValueRetain(kRyEmptyString);
    }
    return false;
}

// For array elements, whose text is a string of its own; source chunks go through RunUnits. Both
// record a failed execution in m_failed and return false.
bool RyRegexMatcher::Run(RyStringRef text, RyRange range)
{
    bool matched = false;
    if (!RyRegexExecute(*m_state, text, range, matched))
    {
        RyErrorReset();
        m_failed = true;
        return false;
    }
    return matched;
}

bool RyRegexMatcher::RunUnits(const char16_t *units, uint32_t count)
{
    bool matched = false;
    if (!RyRegexExecuteUnits(*m_state, units, count, matched))
    {
        RyErrorReset();
        m_failed = true;
        return false;
    }
    return matched;
}

const char16_t *RyRegexMatcher::SourceUnits()
{
    if (!RyStringIsNative(m_source)) return RyStringGetCharPtr(m_source);
    // The widened copy is made on the first call and kept until the destructor frees it. If
    // widening fails the pointer is put back to null, so the caller sees the failure and a later
    // call tries again.
    if (m_widened == nullptr)
    {
        uint32_t count;
        if (!RyStringConvertToUnicode(m_source, m_widened, count))
        {
            RyErrorReset();
            m_widened = nullptr;
        }
    }
    return m_widened;
}

// Each chunk is matched where it lies in the source, so a filter over many lines copies
// nothing per line; only a chunk that is not already composed is composed into a scratch copy.
bool RyRegexMatcher::MatchRange(RyExecContext &, RyRange range)
{
    uint32_t length = RyStringGetLength(m_source);
    // Clamped to the source: with a length of 10, offset 8 and length 5 give 2 units, and offset
    // 12 gives none. Limiting the start first keeps length - start from wrapping below zero.
    uint32_t start = std::min(range.offset, length);
    uint32_t count = std::min(range.length, length - start);
    // An empty source has no units to fetch, so a null pointer is a failure only when the length
    // is not 0; otherwise the expression still runs, over zero units.
    const char16_t *units = length != 0 ? SourceUnits() : nullptr;
    if (length != 0 && units == nullptr)
    {
        m_failed = true;
        return false;
    }
    if (units != nullptr) units += start;
    // Native characters are all composed already and none combines with another.
    if (!RyStringOptionsAreNormalized(m_options) || RyStringIsNative(m_source) ||
        RyUnicodeIsNormalisedNFC(units, count))
        return RunUnits(units, count);
    char16_t *composed;
    uint32_t composed_count;
    if (!RyUnicodeNormaliseNFC(units, count, composed, composed_count))
    {
        RyErrorReset();
        m_failed = true;
        return false;
    }
    // The answer is kept in a variable so that the composed buffer can be freed before returning.
    bool matched = RunUnits(composed, composed_count);
    RyMemoryDeallocate(composed);
    return matched;
}

bool RyRegexMatcher::MatchArrayElement(RyExecContext &context, RyNameRef key, bool match_keys)
{
    RyOwned<RyString> text(CopyElementText(context, key, match_keys)), composed;
    if (text == nullptr) return false;
    if (!RyStringNormalizedCopyNFC(text, composed.out()))
    {
        RyErrorReset();
        m_failed = true;
        return false;
    }
    // The range is measured on the composed text, which may be shorter than the element's own.
    return Run(composed, RyRange{0, RyStringGetLength(composed)});
}

RyExpressionMatcher::RyExpressionMatcher(RyExpression *condition, RyStringRef source,
                                         RyArrayRef source_array, RyStringOptions options)
    : RyPatternMatcher(nullptr, source, source_array, options), m_condition(condition)
{
}

bool RyExpressionMatcher::Test(RyExecContext &context, RyValueRef piece)
{
    // The piece must be in "each" before the condition runs, since that is how the condition sees
    // it. The variable is not restored afterwards and keeps the last piece tested.
    RyVariable *each = RyVariableFindGlobalWithCString("each");
    if (each != nullptr && !each->SetValue(piece))
    {
        RyErrorReset();
        return false;
    }
    // The lock is a counter, so the matching decrement has to be reached on every path; a return
    // between the two would leave it raised.
    RyErrorLock += 1;
    bool result = false;
    if (!context.EvalExprAsBool(m_condition, 0, result)) result = false;
    RyErrorLock -= 1;
    // The status is put back to normal so that a condition that failed on one piece does not leave
    // the context in error for the next.
    context.SetStatus(kRyExecStatusNormal);
    return result;
}

bool RyExpressionMatcher::MatchRange(RyExecContext &context, RyRange range)
{
    RyOwned<RyString> chunk;
    if (!RyStringCopySubstring(m_source, range, chunk.out()))
    {
        RyErrorReset();
        m_failed = true;
        return false;
    }
    return Test(context, RyValueOf(chunk.get()));
}

bool RyExpressionMatcher::MatchArrayElement(RyExecContext &context, RyNameRef key, bool match_keys)
{
    // The condition gets the key or the stored value itself, without the conversion to text that
    // the other matchers need, so an element with no text form can still be tested. A key that is
    // not in the array is no match.
    if (match_keys) return Test(context, RyValueOf(key));
    RyValueRef value;
    if (!RyArrayFetchValue(m_source_array, context.IsCaseSensitive(), key, value)) return false;
    return Test(context, value);
}

// Text functions and operators over the foundation's string services. Matches found under
// folding can be longer or shorter than the pattern, so containment and the prefix and suffix
// tests check that the matched range starts and ends on character boundaries.
#include "exec/text/strings.h"

#include <memory>

#include "foundation/collections/data.h"
#include "foundation/strings/mutable_strings.h"
#include "foundation/strings/string_index.h"
#include "foundation/strings/string_split.h"
#include "foundation/strings/utf16.h"
#include "foundation/text/locale.h"
#include "foundation/text/text_chunk.h"
#include "foundation/values/error.h"
#include "foundation/values/number.h"
#include "foundation/values/owned.h"

namespace
{

// Implements the text operators and functions for case, character codes, joining, containment and
// offsets. Results go to out parameters, and failures are recorded on the context as an error
// status or a thrown code. Containment in chunks and most chunk offsets build an iterator from the
// context's delimiters and compare options, while line and item offsets search for the delimiter
// directly. Texts whose characters are single code units take a shortcut; others have indices
// mapped between characters and units. Offsets in text count from 1 after the skipped part, with 0
// for not found.
enum : uint16_t
{
    kExecErrorOutOfMemory = 1,
    kExecErrorByteToNumTooLong = 667,
};

// Stands in for numbers beyond the last Unicode code point, 0x10FFFF.
constexpr uint32_t kReplacementCharacter = 0xFFFD;

// Marks the context as failed without a numbered error; callers must still return by themselves.
void Fail(RyExecContext &context)
{
    context.SetStatus(kRyExecStatusError);
}

// A concatenation that cannot be made leaves error 1, the pending foundation error dropped.
void ConcatenationFailed(RyExecContext &context)
{
    RyErrorReset();
    context.Throw(kExecErrorOutOfMemory);
}

// Both ends must be grapheme boundaries. In "e" followed by a combining accent, a range covering
// only the "e" starts on a boundary but ends inside the character, so it is refused.
bool IsWholeMatch(RyStringRef text, RyRange found)
{
    return RyStringIsGraphemeClusterBoundary(text, found.offset) &&
           RyStringIsGraphemeClusterBoundary(text, found.offset + found.length);
}

// The switch has no default, so a compiler can warn when a new chunk type is not handled. Bytes
// leave the switch and use the final return.
RyTextChunkUnit UnitOf(RyExecStrings::ChunkType chunk)
{
    switch (chunk)
    {
    case RyExecStrings::kChunkLine:
        return kRyTextChunkUnitLine;
    case RyExecStrings::kChunkParagraph:
        return kRyTextChunkUnitParagraph;
    case RyExecStrings::kChunkSentence:
        return kRyTextChunkUnitSentence;
    case RyExecStrings::kChunkItem:
        return kRyTextChunkUnitItem;
    case RyExecStrings::kChunkWord:
        return kRyTextChunkUnitWord;
    case RyExecStrings::kChunkTrueWord:
        return kRyTextChunkUnitTrueWord;
    case RyExecStrings::kChunkToken:
        return kRyTextChunkUnitToken;
    case RyExecStrings::kChunkCharacter:
        return kRyTextChunkUnitCharacter;
    case RyExecStrings::kChunkCodepoint:
        return kRyTextChunkUnitCodepoint;
    case RyExecStrings::kChunkCodeunit:
        return kRyTextChunkUnitCodeunit;
    case RyExecStrings::kChunkByte:
        break;
    }
    return kRyTextChunkUnitByte;
}

// An iterator over the text with the context's delimiters and options; null, with the status
// at error, for a unit that has no iterator.
std::unique_ptr<RyTextChunkIterator> IteratorFor(RyExecContext &context, RyStringRef text,
                                                 RyExecStrings::ChunkType chunk)
{
    std::unique_ptr<RyTextChunkIterator> iterator(
        RyTextChunkIteratorCreate(text, nullptr, UnitOf(chunk), context.GetLineDelimiter(),
                                  context.GetItemDelimiter(), context.GetCompareOptions()));
    // The pending foundation error is dropped, leaving just the error status on the context.
    if (iterator == nullptr)
    {
        RyErrorReset();
        Fail(context);
    }
    return iterator;
}

// Shared by the positive and negated operators. If no iterator can be made, r_result is not
// written, so callers must check the context's status before using it.
void IsAmong(RyExecContext &context, RyExecStrings::ChunkType chunk, RyStringRef value,
             RyStringRef text, bool negated, bool &r_result)
{
    // The empty text has one empty line, item and paragraph, which the iterator never visits.
    bool delimited = chunk == RyExecStrings::kChunkLine || chunk == RyExecStrings::kChunkItem ||
                     chunk == RyExecStrings::kChunkParagraph;
    if (delimited && RyStringIsEmpty(value) && RyStringIsEmpty(text))
    {
        r_result = !negated;
        return;
    }
    std::unique_ptr<RyTextChunkIterator> iterator = IteratorFor(context, text, chunk);
    if (iterator == nullptr) return;
    // Comparing with negated flips the answer when it is true: a value that is found gives true
    // for the plain operator and false for the negated one.
    r_result = iterator->IsAmong(value) != negated;
}

// The native code of a one-unit text, "?" for a character that has none.
bool NativeCodeOf(RyStringRef text, uint32_t &r_code)
{
    RyOwned<RyString> native;
    if (!RyStringNativeCopy(text, native.out())) return false;
    // The cast to an unsigned byte keeps codes 128 to 255 positive. Index 0 must exist, so callers
    // pass texts of exactly one unit.
    r_code = uint8_t(RyStringGetNativeCharAtIndex(native, 0));
    return true;
}

} // namespace

// The input is left alone: a mutable copy is changed in place and ownership passes to the result
// only on success. The locale is the fixed default, not one taken from the context.
void RyExecStrings::EvalToLower(RyExecContext &context, RyStringRef text, RyStringRef &r_result)
{
    RyOwned<RyString> copy;
    if (!RyStringMutableCopy(text, copy.out()) || !RyStringLowercase(copy, kRyDefaultLocale))
    {
        Fail(context);
        return;
    }
    r_result = copy.take();
}

void RyExecStrings::EvalToUpper(RyExecContext &context, RyStringRef text, RyStringRef &r_result)
{
    RyOwned<RyString> copy;
    if (!RyStringMutableCopy(text, copy.out()) || !RyStringUppercase(copy, kRyDefaultLocale))
    {
        Fail(context);
        return;
    }
    r_result = copy.take();
}

// The result's type depends on the context flag: two bytes of data in Unicode mode, otherwise a
// native string of one character.
void RyExecStrings::EvalNumToChar(RyExecContext &context, int32_t number, RyValueRef &r_result)
{
    if (context.HasFlag(kRyExecFlagUseUnicode))
    {
        // Low byte first, the order EvalCharToNum reads back: 0x20AC becomes AC 20. Bits above the
        // lowest 16 are dropped.
        uint8_t bytes[2] = {uint8_t(number), uint8_t(uint32_t(number) >> 8)};
        RyDataRef data;
        if (!RyDataCreateWithBytes(bytes, 2, data))
        {
            Fail(context);
            return;
        }
        r_result = RyValueOf(data);
        return;
    }
    // Only the low eight bits count, so 321 gives the same character as 65.
    char native = char(uint8_t(number));
    RyStringRef string;
    if (!RyStringCreateWithNativeChars(&native, 1, string))
    {
        Fail(context);
        return;
    }
    r_result = RyValueOf(string);
}

void RyExecStrings::EvalNumToNativeChar(RyExecContext &context, uint32_t number,
                                        RyStringRef &r_result)
{
    // Unlike EvalNumToChar, numbers above 255 do not wrap round but become a question mark.
    char native = number < 256 ? char(uint8_t(number)) : '?';
    if (!RyStringCreateWithNativeChars(&native, 1, r_result)) Fail(context);
}

void RyExecStrings::EvalNumToCodepoint(RyExecContext &context, uint32_t number,
                                       RyStringRef &r_result)
{
    char16_t units[2];
    uint32_t count;
    if (number < 0x10000)
    {
        // A surrogate value stands alone as its single unit.
        units[0] = char16_t(number);
        count = 1;
    }
    else
        count = RyStringCodepointToSurrogates(number <= 0x10FFFF ? number : kReplacementCharacter,
                                              units);
    if (!RyStringCreateWithChars(units, count, r_result)) Fail(context);
}

void RyExecStrings::EvalCharToNum(RyExecContext &context, RyValueRef value, RyValueRef &r_result)
{
    // Works on the value's bytes rather than its characters, so it also accepts the two-byte data
    // EvalNumToChar makes in Unicode mode.
    RyOwned<RyData> data;
    if (!context.ConvertToData(value, data.out()))
    {
        Fail(context);
        return;
    }
    uint32_t length = RyDataGetLength(data);
    if (length == 0)
    {
        // Empty input gives the empty string instead of a number, which is why the result is a
        // general value.
        r_result = RyValueRetain(RyValueOf(kRyEmptyString));
        return;
    }
    const uint8_t *bytes = RyDataGetBytePtr(data);
    // In Unicode mode the first two bytes form one number, low byte first: AC 20 gives 0x20AC, or
    // 8364. Further bytes are ignored in both modes.
    uint32_t code = !context.HasFlag(kRyExecFlagUseUnicode) ? bytes[0]
                    : length < 2                            ? UINT32_MAX
                                                            : uint32_t(bytes[0] | bytes[1] << 8);
    RyNumberRef number;
    if (!RyNumberCreateWithUnsignedInteger(code, number))
    {
        Fail(context);
        return;
    }
    r_result = RyValueOf(number);
}

void RyExecStrings::EvalNativeCharToNum(RyExecContext &context, RyStringRef text,
                                        uint32_t &r_result)
{
    uint32_t length = RyStringGetLength(text), code = 0;
    // The empty text gives code 0, since the conversion runs only for a single unit; anything
    // longer than one unit is an error.
    if (length > 1 || (length == 1 && !NativeCodeOf(text, code)))
    {
        Fail(context);
        return;
    }
    r_result = code;
}

void RyExecStrings::EvalCodepointToNum(RyExecContext &context, RyStringRef text, uint32_t &r_result)
{
    uint32_t length = RyStringGetLength(text);
    if (length == 0)
    {
        r_result = 0;
        return;
    }
    // A single unit is returned as it is, even a lone surrogate, which mirrors how
    // EvalNumToCodepoint makes one.
    if (length == 1)
    {
        r_result = RyStringGetCharAtIndex(text, 0);
        return;
    }
    // Two units are accepted only as a surrogate pair forming one code point: D83D DE00 gives
    // 0x1F600. Two ordinary characters end in the failure below.
    if (length == 2 && RyStringIsValidSurrogatePair(text, 0))
    {
        r_result = RyStringSurrogatesToCodepoint(RyStringGetCharAtIndex(text, 0),
                                                 RyStringGetCharAtIndex(text, 1));
        return;
    }
    Fail(context);
}

void RyExecStrings::EvalNumToByte(RyExecContext &context, int32_t number, RyDataRef &r_result)
{
    // Keeps the low eight bits, so 256 gives 0 and -1 gives 255.
    uint8_t byte = uint8_t(number);
    if (!RyDataCreateWithBytes(&byte, 1, r_result)) Fail(context);
}

void RyExecStrings::EvalByteToNum(RyExecContext &context, RyStringRef text, uint32_t &r_result)
{
    uint32_t length = RyStringGetLength(text), code = 0;
    // Too long a text throws its own numbered error here, where EvalNativeCharToNum only sets the
    // error status.
    if (length > 1)
    {
        context.Throw(kExecErrorByteToNumTooLong);
        return;
    }
    if (length == 1 && !NativeCodeOf(text, code))
    {
        Fail(context);
        return;
    }
    r_result = code;
}

void RyExecStrings::EvalLength(RyExecContext &context, RyStringRef text, uint32_t &r_result)
{
    // Where every character is one code unit, the count is the text's length.
    if (RyStringIsTrivial(text))
    {
        r_result = RyStringGetLength(text);
        return;
    }
    // Maps the full range of units to characters and takes its length. An "a" followed by a
    // character stored as a surrogate pair is 3 units but 2 characters.
    RyRange characters;
    if (!RyStringUnmapIndices(text, kRyStringUnitCharacter, {0, RyStringGetLength(text)},
                              characters))
    {
        Fail(context);
        return;
    }
    r_result = characters.length;
}

void RyExecStrings::EvalConcatenate(RyExecContext &context, RyStringRef left, RyStringRef right,
                                    RyStringRef &r_result)
{
    if (!RyStringCreateWithStrings(r_result, left, right)) ConcatenationFailed(context);
}

void RyExecStrings::EvalConcatenateBytes(RyExecContext &context, RyDataRef left, RyDataRef right,
                                         RyDataRef &r_result)
{
    if (!RyDataCreateWithData(left, right, r_result)) ConcatenationFailed(context);
}

void RyExecStrings::EvalConcatenateWithSpace(RyExecContext &context, RyStringRef left,
                                             RyStringRef right, RyStringRef &r_result)
{
    if (!RyStringCreateWithStringsAndSeparator(r_result, u' ', left, right))
        ConcatenationFailed(context);
}

void RyExecStrings::EvalConcatenateWithComma(RyExecContext &context, RyStringRef left,
                                             RyStringRef right, RyStringRef &r_result)
{
    if (!RyStringCreateWithStringsAndSeparator(r_result, u',', left, right))
        ConcatenationFailed(context);
}

void RyExecStrings::EvalContains(RyExecContext &context, RyStringRef text, RyStringRef part,
                                 bool &r_result)
{
    // An empty text never enters the loop, so it contains nothing, not even an empty part.
    uint32_t length = RyStringGetLength(text);
    RyRange found;
    // A match that splits a character does not count, but a later whole one does: each search
    // starts one unit after the previous match began.
    for (uint32_t start = 0; start < length && RyStringFind(text, {start, length - start}, part,
                                                            context.GetCompareOptions(), found);
         start = found.offset + 1)
    {
        if (IsWholeMatch(text, found))
        {
            r_result = true;
            return;
        }
    }
    r_result = false;
}

// Negates the answer of EvalContains, so the rule about whole characters holds for both operators.
void RyExecStrings::EvalDoesNotContain(RyExecContext &context, RyStringRef text, RyStringRef part,
                                       bool &r_result)
{
    bool contains = false;
    EvalContains(context, text, part, contains);
    r_result = !contains;
}

void RyExecStrings::EvalBeginsWith(RyExecContext &context, RyStringRef text, RyStringRef prefix,
                                   bool &r_result)
{
    // The matched length is measured in the text, not the prefix, because folding can make the two
    // differ. The boundary test runs only after a match has set it.
    uint32_t matched = 0;
    r_result = RyStringBeginsWith(text, prefix, context.GetCompareOptions(), &matched) &&
               IsWholeMatch(text, {0, matched});
}

void RyExecStrings::EvalEndsWith(RyExecContext &context, RyStringRef text, RyStringRef suffix,
                                 bool &r_result)
{
    uint32_t matched = 0, length = RyStringGetLength(text);
    // The matched part is counted back from the end: 2 units matched at the end of a 7-unit text
    // give the range starting at 5.
    r_result = RyStringEndsWith(text, suffix, context.GetCompareOptions(), &matched) &&
               IsWholeMatch(text, {length - matched, matched});
}

// Defines an operator and its negation together, so the two cannot drift apart. The chunk names
// can be passed unqualified because they are used inside member functions, where the class's own
// names are visible.
#define RY_AMONG(Is, IsNot, chunk)                                                                 \
    void RyExecStrings::Is(RyExecContext &c, RyStringRef value, RyStringRef text, bool &r_result)  \
    {                                                                                              \
        IsAmong(c, chunk, value, text, false, r_result);                                           \
    }                                                                                              \
    void RyExecStrings::IsNot(RyExecContext &c, RyStringRef value, RyStringRef text,               \
                              bool &r_result)                                                      \
    {                                                                                              \
        IsAmong(c, chunk, value, text, true, r_result);                                            \
    }

// Bytes are not in this list because they are compared as data, without an iterator, delimiters or
// folding.
RY_AMONG(EvalIsAmongTheLinesOf, EvalIsNotAmongTheLinesOf, kChunkLine)
RY_AMONG(EvalIsAmongTheParagraphsOf, EvalIsNotAmongTheParagraphsOf, kChunkParagraph)
RY_AMONG(EvalIsAmongTheSentencesOf, EvalIsNotAmongTheSentencesOf, kChunkSentence)
RY_AMONG(EvalIsAmongTheItemsOf, EvalIsNotAmongTheItemsOf, kChunkItem)
RY_AMONG(EvalIsAmongTheWordsOf, EvalIsNotAmongTheWordsOf, kChunkWord)
RY_AMONG(EvalIsAmongTheTrueWordsOf, EvalIsNotAmongTheTrueWordsOf, kChunkTrueWord)
RY_AMONG(EvalIsAmongTheTokensOf, EvalIsNotAmongTheTokensOf, kChunkToken)
RY_AMONG(EvalIsAmongTheCharactersOf, EvalIsNotAmongTheCharactersOf, kChunkCharacter)
RY_AMONG(EvalIsAmongTheCodepointsOf, EvalIsNotAmongTheCodepointsOf, kChunkCodepoint)
RY_AMONG(EvalIsAmongTheCodeunitsOf, EvalIsNotAmongTheCodeunitsOf, kChunkCodeunit)

#undef RY_AMONG

void RyExecStrings::EvalIsAmongTheBytesOf(RyExecContext &, RyDataRef value, RyDataRef data,
                                          bool &r_result)
{
    // An empty value is never among the bytes. Longer values count when they occur as a run, so
    // this is a containment test rather than a comparison with single bytes.
    r_result = !RyDataIsEmpty(value) && RyDataContains(data, value);
}

void RyExecStrings::EvalIsNotAmongTheBytesOf(RyExecContext &c, RyDataRef value, RyDataRef data,
                                             bool &r_result)
{
    bool among;
    // The call writes its result on every path, so the local needs no starting value.
    EvalIsAmongTheBytesOf(c, value, data, among);
    r_result = !among;
}

void RyExecStrings::EvalIsAscii(RyExecContext &context, RyValueRef value, bool &r_result)
{
    // Arrays are answered before any conversion to text is tried.
    if (RyValueGetTypeCode(value) == kRyValueTypeCodeArray)
    {
        r_result = false;
        return;
    }
    RyOwned<RyString> text;
    if (!context.ConvertToString(value, text.out()))
    {
        // A value with no text form is simply not ASCII; the conversion error is dropped so that
        // the test itself does not fail.
        RyErrorReset();
        r_result = false;
        return;
    }
    uint32_t length = RyStringGetLength(text);
    // A NUL would end the native C string early, so it is no ascii text either.
    bool ascii = length > 0;
    // Stops at the first unit outside 1 to 127. The empty text starts as false and skips the loop.
    for (uint32_t i = 0; ascii && i < length; i++)
    {
        char16_t unit = RyStringGetCharAtIndex(text, i);
        ascii = unit != 0 && unit < 128;
    }
    r_result = ascii;
}

// Exactly the opposite of EvalIsAscii, so arrays, empty texts and values that cannot be converted
// all give true.
void RyExecStrings::EvalIsNotAscii(RyExecContext &context, RyValueRef value, bool &r_result)
{
    bool ascii;
    EvalIsAscii(context, value, ascii);
    r_result = !ascii;
}

void RyExecStrings::EvalOffset(RyExecContext &context, RyStringRef needle, RyStringRef text,
                               uint32_t skip, uint32_t &r_result)
{
    uint32_t length = RyStringGetLength(text), index;
    // An empty needle is reported as not found, before any index is mapped.
    if (RyStringGetLength(needle) == 0)
    {
        r_result = 0;
        return;
    }
    // Where every character is one code unit, indices need no mapping either way.
    if (RyStringIsTrivial(text))
    {
        // The index counts from the start of the text and is made relative to the skip: finding
        // "b" in "abcabc" after skipping 2 gives index 4, and 4 - 2 + 1 is 3.
        r_result = skip < length && RyStringFirstIndexOf(text, needle, skip,
                                                         context.GetCompareOptions(), index)
                       ? index - skip + 1
                       : 0;
        return;
    }
    // The skip is given in characters but the search needs units, so the skipped characters are
    // first mapped to the units they cover.
    RyRange skipped;
    if (!RyStringMapIndices(text, kRyStringUnitCharacter, {0, skip}, skipped))
    {
        Fail(context);
        return;
    }
    uint32_t start = skipped.offset + skipped.length;
    // A skip reaching the end of the text leaves nothing to search, and the result is 0.
    if (start >= length ||
        !RyStringFirstIndexOf(text, needle, start, context.GetCompareOptions(), index))
    {
        r_result = 0;
        return;
    }
    RyRange before;
    if (!RyStringUnmapIndices(text, kRyStringUnitCharacter, {0, index}, before))
    {
        Fail(context);
        return;
    }
    // Back in characters: for a surrogate pair followed by "ab", looking for "b" with skip 1
    // starts at unit 2 and finds unit 3. Two characters lie before it, so the result is 2 - 1 + 1,
    // or 2.
    r_result = before.length - skip + 1;
}

// Returns the number of the chunk holding the needle, counted from 1 after the skipped chunks. The
// whole-matches flag decides whether the needle may be just part of a chunk or must be all of it.
void RyExecStrings::DelimitedOffset(RyExecContext &context, RyStringRef delimiter,
                                    RyStringRef needle, RyStringRef text, uint32_t skip,
                                    uint32_t &r_result)
{
    uint32_t length = RyStringGetLength(text), index;
    RyStringOptions options = context.GetCompareOptions();
    if (!context.HasFlag(kRyExecFlagWholeMatches))
    {
        // Without whole matches, one search is enough. The index includes the skipped chunks, so a
        // match in chunk index 4 after skipping 2 gives 3.
        r_result = RyStringDelimitedOffset(text, {0, length}, needle, delimiter, skip, options,
                                           index, nullptr, nullptr, nullptr)
                       ? index - skip + 1
                       : 0;
        return;
    }
    // Each search finds the chunk holding the next match; the chunk is the needle when the
    // match fills it from delimiter to delimiter. Otherwise go on after that chunk.
    uint32_t total = 0, start = 0, to_skip = skip;
    RyRange found, before, after;
    while (RyStringDelimitedOffset(text, {start, length - start}, needle, delimiter, to_skip,
                                   options, index, &found, &before, &after))
    {
        // Adds the chunks passed in this search to those left behind earlier. For needle "b" in
        // "ab,b,c", the first chunk only contains it, so total becomes 1 and the search resumes at
        // unit 3; there the second chunk fits and the result is 1 - 0 + 1, or 2.
        total += index;
        // The match must begin where the delimiter before it ends and end where the next one
        // begins.
        if (found.offset == before.offset + before.length &&
            found.offset + found.length == after.offset)
        {
            r_result = total - skip + 1;
            return;
        }
        uint32_t next = after.offset + after.length;
        // An empty range after the chunk means no delimiter follows, so this was the last chunk. A
        // delimiter ending the text leaves no units to search either.
        if (after.length == 0 || next >= length) break;
        start = next;
        // The skip applies to the first search only. Its chunks are already in total, so repeating
        // it would pass over chunks that have not been tested.
        to_skip = 0;
        // Counts the chunk just rejected, since the next search numbers its chunks from 0 again.
        total += 1;
    }
    r_result = 0;
}

void RyExecStrings::EvalLineOffset(RyExecContext &context, RyStringRef needle, RyStringRef text,
                                   uint32_t skip, uint32_t &r_result)
{
    DelimitedOffset(context, context.GetLineDelimiter(), needle, text, skip, r_result);
}

void RyExecStrings::EvalItemOffset(RyExecContext &context, RyStringRef needle, RyStringRef text,
                                   uint32_t skip, uint32_t &r_result)
{
    DelimitedOffset(context, context.GetItemDelimiter(), needle, text, skip, r_result);
}

void RyExecStrings::ChunkOffset(RyExecContext &context, ChunkType chunk, RyStringRef needle,
                                RyStringRef text, uint32_t skip, uint32_t &r_result)
{
    std::unique_ptr<RyTextChunkIterator> iterator = IteratorFor(context, text, chunk);
    if (iterator == nullptr) return;
    // The iterator takes a signed skip, so larger values are capped; a plain conversion could turn
    // them negative.
    int32_t skipped = skip > uint32_t(INT32_MAX) ? INT32_MAX : int32_t(skip);
    r_result =
        iterator->ChunkOffset(needle, skipped, nullptr, context.HasFlag(kRyExecFlagWholeMatches));
}

// Each generated function differs only in its chunk type. Line and item offsets go through
// DelimitedOffset instead, and EvalOffset counts characters with its own index mapping.
#define RY_CHUNK_OFFSET(Name, chunk)                                                               \
    void RyExecStrings::Name(RyExecContext &context, RyStringRef needle, RyStringRef text,         \
                             uint32_t skip, uint32_t &r_result)                                    \
    {                                                                                              \
        ChunkOffset(context, chunk, needle, text, skip, r_result);                                 \
    }

RY_CHUNK_OFFSET(EvalParagraphOffset, kChunkParagraph)
RY_CHUNK_OFFSET(EvalSentenceOffset, kChunkSentence)
RY_CHUNK_OFFSET(EvalWordOffset, kChunkWord)
RY_CHUNK_OFFSET(EvalTrueWordOffset, kChunkTrueWord)
RY_CHUNK_OFFSET(EvalTokenOffset, kChunkToken)
RY_CHUNK_OFFSET(EvalCodepointOffset, kChunkCodepoint)
RY_CHUNK_OFFSET(EvalCodeunitOffset, kChunkCodeunit)

#undef RY_CHUNK_OFFSET

void RyExecStrings::EvalByteOffset(RyExecContext &, RyDataRef needle, RyDataRef data, uint32_t skip,
                                   uint32_t &r_result)
{
    uint32_t length = RyDataGetLength(data), index;
    // The order of the tests matters: skip must be below length before length - skip is worked
    // out, or the unsigned subtraction would wrap. An empty needle gives 0.
    r_result = !RyDataIsEmpty(needle) && skip < length &&
                       RyDataFirstIndexOf(data, needle, {skip, length - skip}, index)
                   ? index + 1
                   : 0;
}

// Changes the target itself rather than returning a new text, so the caller must pass a string
// that may be modified. Matching follows the context's compare options.
void RyExecStrings::ExecReplace(RyExecContext &context, RyStringRef pattern,
                                RyStringRef replacement, RyStringRef x_target)
{
    if (!RyStringFindAndReplace(x_target, pattern, replacement, context.GetCompareOptions()))
        Fail(context);
}

void RyExecStrings::EvalBidiDirection(RyExecContext &context, RyStringRef text,
                                      RyStringRef &r_result)
{
    if (!RyStringCreateWithCString(RyStringResolvesLeftToRight(text) ? "ltr" : "rtl", r_result))
        Fail(context);
}

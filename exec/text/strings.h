// The script's basic text functions and operators: case, characters and numbers, length,
// concatenation, containment, membership in the chunks of a text, the ascii test, the offset
// family, replace and the bidirectional direction. Every comparison honours the context's
// compare options; positions are UTF-16 code units unless characters are named.
#pragma once

#include "script/exec_context.h"

class RyExpression;

// One item of a keyed sort: the key (owned) and what is being sorted (a card, a paragraph, an
// object), which the sort only carries along.
struct RyKeyedSortItem
{
    RyValueRef key;
    void *item;
};

struct RyExecStrings
{
    // Chunk types as the script scanner numbers them.
    enum ChunkType : uint32_t
    {
        kChunkLine = 61,
        kChunkParagraph = 62,
        kChunkSentence = 63,
        kChunkItem = 64,
        kChunkWord = 65,
        kChunkTrueWord = 66,
        kChunkToken = 67,
        kChunkCharacter = 68,
        kChunkCodepoint = 69,
        kChunkCodeunit = 70,
        kChunkByte = 71,
    };

    static void EvalToLower(RyExecContext &context, RyStringRef text, RyStringRef &r_result);
    static void EvalToUpper(RyExecContext &context, RyStringRef text, RyStringRef &r_result);

    // Without useunicode a native character of the low 8 bits; with it two bytes of data, the
    // low 16 bits low byte first.
    static void EvalNumToChar(RyExecContext &context, int32_t number, RyValueRef &r_result);
    static void EvalNumToNativeChar(RyExecContext &context, uint32_t number, RyStringRef &r_result);
    // Beyond U+10FFFF the replacement character.
    static void EvalNumToCodepoint(RyExecContext &context, uint32_t number, RyStringRef &r_result);
    // The value is taken as data: empty gives empty text, otherwise the first byte, or with
    // useunicode the first two bytes little-endian (4294967295 when there are fewer).
    static void EvalCharToNum(RyExecContext &context, RyValueRef value, RyValueRef &r_result);
    static void EvalNativeCharToNum(RyExecContext &context, RyStringRef text, uint32_t &r_result);
    static void EvalCodepointToNum(RyExecContext &context, RyStringRef text, uint32_t &r_result);
    static void EvalNumToByte(RyExecContext &context, int32_t number, RyDataRef &r_result);
    // 667 for a text longer than one code unit.
    static void EvalByteToNum(RyExecContext &context, RyStringRef text, uint32_t &r_result);
    // The number of characters (grapheme clusters).
    static void EvalLength(RyExecContext &context, RyStringRef text, uint32_t &r_result);

    // A concatenation that runs out of memory records 1.
    static void EvalConcatenate(RyExecContext &context, RyStringRef left, RyStringRef right,
                                RyStringRef &r_result);
    static void EvalConcatenateBytes(RyExecContext &context, RyDataRef left, RyDataRef right,
                                     RyDataRef &r_result);
    static void EvalConcatenateWithSpace(RyExecContext &context, RyStringRef left,
                                         RyStringRef right, RyStringRef &r_result);
    static void EvalConcatenateWithComma(RyExecContext &context, RyStringRef left,
                                         RyStringRef right, RyStringRef &r_result);

    // A match counts only where it starts and ends on character boundaries.
    static void EvalContains(RyExecContext &context, RyStringRef text, RyStringRef part,
                             bool &r_result);
    static void EvalDoesNotContain(RyExecContext &context, RyStringRef text, RyStringRef part,
                                   bool &r_result);
    static void EvalBeginsWith(RyExecContext &context, RyStringRef text, RyStringRef prefix,
                               bool &r_result);
    static void EvalEndsWith(RyExecContext &context, RyStringRef text, RyStringRef suffix,
                             bool &r_result);

    // Whether the value is one of the chunks of the text, as the chunk iterators decide.
    static void EvalIsAmongTheLinesOf(RyExecContext &c, RyStringRef value, RyStringRef text,
                                      bool &r_result);
    static void EvalIsAmongTheParagraphsOf(RyExecContext &c, RyStringRef value, RyStringRef text,
                                           bool &r_result);
    static void EvalIsAmongTheSentencesOf(RyExecContext &c, RyStringRef value, RyStringRef text,
                                          bool &r_result);
    static void EvalIsAmongTheItemsOf(RyExecContext &c, RyStringRef value, RyStringRef text,
                                      bool &r_result);
    static void EvalIsAmongTheWordsOf(RyExecContext &c, RyStringRef value, RyStringRef text,
                                      bool &r_result);
    static void EvalIsAmongTheTrueWordsOf(RyExecContext &c, RyStringRef value, RyStringRef text,
                                          bool &r_result);
    static void EvalIsAmongTheTokensOf(RyExecContext &c, RyStringRef value, RyStringRef text,
                                       bool &r_result);
    static void EvalIsAmongTheCharactersOf(RyExecContext &c, RyStringRef value, RyStringRef text,
                                           bool &r_result);
    static void EvalIsAmongTheCodepointsOf(RyExecContext &c, RyStringRef value, RyStringRef text,
                                           bool &r_result);
    static void EvalIsAmongTheCodeunitsOf(RyExecContext &c, RyStringRef value, RyStringRef text,
                                          bool &r_result);
    static void EvalIsNotAmongTheLinesOf(RyExecContext &c, RyStringRef value, RyStringRef text,
                                         bool &r_result);
    static void EvalIsNotAmongTheParagraphsOf(RyExecContext &c, RyStringRef value, RyStringRef text,
                                              bool &r_result);
    static void EvalIsNotAmongTheSentencesOf(RyExecContext &c, RyStringRef value, RyStringRef text,
                                             bool &r_result);
    static void EvalIsNotAmongTheItemsOf(RyExecContext &c, RyStringRef value, RyStringRef text,
                                         bool &r_result);
    static void EvalIsNotAmongTheWordsOf(RyExecContext &c, RyStringRef value, RyStringRef text,
                                         bool &r_result);
    static void EvalIsNotAmongTheTrueWordsOf(RyExecContext &c, RyStringRef value, RyStringRef text,
                                             bool &r_result);
    static void EvalIsNotAmongTheTokensOf(RyExecContext &c, RyStringRef value, RyStringRef text,
                                          bool &r_result);
    static void EvalIsNotAmongTheCharactersOf(RyExecContext &c, RyStringRef value, RyStringRef text,
                                              bool &r_result);
    static void EvalIsNotAmongTheCodepointsOf(RyExecContext &c, RyStringRef value, RyStringRef text,
                                              bool &r_result);
    static void EvalIsNotAmongTheCodeunitsOf(RyExecContext &c, RyStringRef value, RyStringRef text,
                                             bool &r_result);
    static void EvalIsAmongTheBytesOf(RyExecContext &c, RyDataRef value, RyDataRef data,
                                      bool &r_result);
    static void EvalIsNotAmongTheBytesOf(RyExecContext &c, RyDataRef value, RyDataRef data,
                                         bool &r_result);

    // True for a non-empty text of ASCII characters other than NUL; an array is never ascii.
    static void EvalIsAscii(RyExecContext &context, RyValueRef value, bool &r_result);
    static void EvalIsNotAscii(RyExecContext &context, RyValueRef value, bool &r_result);

    // Offsets count from 1 after the skipped characters or chunks; 0 when nothing is found.
    static void EvalOffset(RyExecContext &context, RyStringRef needle, RyStringRef text,
                           uint32_t skip, uint32_t &r_result);
    static void EvalLineOffset(RyExecContext &context, RyStringRef needle, RyStringRef text,
                               uint32_t skip, uint32_t &r_result);
    static void EvalItemOffset(RyExecContext &context, RyStringRef needle, RyStringRef text,
                               uint32_t skip, uint32_t &r_result);
    static void EvalParagraphOffset(RyExecContext &context, RyStringRef needle, RyStringRef text,
                                    uint32_t skip, uint32_t &r_result);
    static void EvalSentenceOffset(RyExecContext &context, RyStringRef needle, RyStringRef text,
                                   uint32_t skip, uint32_t &r_result);
    static void EvalWordOffset(RyExecContext &context, RyStringRef needle, RyStringRef text,
                               uint32_t skip, uint32_t &r_result);
    static void EvalTrueWordOffset(RyExecContext &context, RyStringRef needle, RyStringRef text,
                                   uint32_t skip, uint32_t &r_result);
    static void EvalTokenOffset(RyExecContext &context, RyStringRef needle, RyStringRef text,
                                uint32_t skip, uint32_t &r_result);
    // The code-unit forms answer the position counted from the start of the text.
    static void EvalCodepointOffset(RyExecContext &context, RyStringRef needle, RyStringRef text,
                                    uint32_t skip, uint32_t &r_result);
    static void EvalCodeunitOffset(RyExecContext &context, RyStringRef needle, RyStringRef text,
                                   uint32_t skip, uint32_t &r_result);
    static void EvalByteOffset(RyExecContext &context, RyDataRef needle, RyDataRef data,
                               uint32_t skip, uint32_t &r_result);
    // The shared forms behind the offsets.
    static void DelimitedOffset(RyExecContext &context, RyStringRef delimiter, RyStringRef needle,
                                RyStringRef text, uint32_t skip, uint32_t &r_result);
    static void ChunkOffset(RyExecContext &context, ChunkType chunk, RyStringRef needle,
                            RyStringRef text, uint32_t skip, uint32_t &r_result);

    // Replaces every occurrence in the mutable target.
    static void ExecReplace(RyExecContext &context, RyStringRef pattern, RyStringRef replacement,
                            RyStringRef x_target);
    // The NFC, NFD, NFKC or NFKD form of the text (normalize_text.cpp), the form's name
    // compared caselessly; 838 for any other name.
    static void EvalNormalizeText(RyExecContext &context, RyStringRef text, RyStringRef form,
                                  RyStringRef &r_result);
    // A Unicode property of one character (codepoint_property.cpp), named as the Unicode
    // Character Database names it with "_" read as a space, compared caselessly: true or false,
    // the long name of an enumerated value (else its number), a number, a character or a text.
    // 840 for anything but one code point, 841 for an unknown name.
    static void EvalCodepointProperty(RyExecContext &context, RyStringRef character,
                                      RyStringRef property, RyValueRef &r_value);
    // "ltr" or "rtl", by the first strong character.
    static void EvalBidiDirection(RyExecContext &context, RyStringRef text, RyStringRef &r_result);

    // Sorting (exec/sort/sort.cpp). Directions and kinds are the keywords' identifiers. Both sorts
    // are stable in either direction, compute each key once (the `by` expression evaluated with
    // "each" set to the item and execution errors locked out) and record no errors: a key that
    // cannot be made falls back to the lowest double for numbers and dates, empty text or data
    // otherwise.
    enum SortDirection : uint32_t
    {
        kSortAscending = 12,
        kSortDescending = 13,
    };
    enum SortKind : uint32_t
    {
        kSortText = 7,
        kSortBinary = 8,
        kSortNumeric = 9,
        kSortInternational = 10,
        kSortDateTime = 11,
    };
    // The key of the record at x_cursor, which then moves on by one. A null item leaves "each"
    // alone (the caller made the item current another way).
    static void MakeSortKey(RyExecContext &context, RyKeyedSortItem *x_records, uint32_t &x_cursor,
                            uint32_t kind, RyValueRef item, RyExpression *by);
    static void SortKeyedItems(RyKeyedSortItem *x_records, uint32_t count, uint32_t direction,
                               uint32_t kind, RyStringOptions options);
    static void MergeSortItems(RyKeyedSortItem *x_records, uint32_t count,
                               RyKeyedSortItem *x_scratch, uint32_t kind, bool descending,
                               RyStringOptions options);
    // r_values (new[], each value retained) is null with a count of 0 for an empty list, an
    // unknown kind or when memory runs out.
    static void SortValues(RyExecContext &context, uint32_t direction, uint32_t kind,
                           RyValueRef const *values, uint32_t count, RyExpression *by,
                           RyValueRef *&r_values, uint32_t &r_count);
    // The same sort as the order of the values: r_indices (count of them, the caller's) gets
    // the index of each value in sorted order. A `by` that fails for a value sorts it by the
    // value itself, or with failed_by_lowest by the lowest key of its kind, as the keyed sort
    // does (so a `by` that fails for all leaves them in their order). False for an unknown
    // kind or without memory.
    [[nodiscard]] static bool SortOrder(RyExecContext &context, uint32_t direction, uint32_t kind,
                                        RyValueRef const *values, uint32_t count, RyExpression *by,
                                        bool failed_by_lowest, uint32_t *r_indices);
    // Whether the candidate at `left` goes before the one at `right`; ties answer true for the
    // ascending forms and for the descending ones alike, so the left one stays first.
    using IndexCompare = bool (*)(const void *keys, uint32_t left, uint32_t right);
    static void MergeSortIndices(uint32_t *x_indices, uint32_t count, uint32_t *x_scratch,
                                 IndexCompare compare, const void *keys);
    // The pieces of a native text between exact occurrences of a native delimiter, sorted by
    // their bytes (stable, so in either direction equal pieces keep their order) and joined
    // with the delimiter into a new native text, without a string for each piece. An empty
    // last piece stays out of the sort and at the end when keep_final_break is set. False
    // when memory runs out.
    [[nodiscard]] static bool SortNativePieces(RyStringRef text, RyStringRef delimiter,
                                               bool keep_final_break, bool descending,
                                               RyStringRef &r_sorted);
    // k delimiters give k + 1 pieces (the empty text one empty piece). The pieces (new[], each
    // a new string) are the caller's; false, with nothing handed out, when memory runs out.
    [[nodiscard]] static bool SplitByChar(RyStringRef text, uint32_t delimiter,
                                          RyStringRef *&r_pieces, uint32_t &r_count);
    [[nodiscard]] static bool SplitByString(RyStringRef text, RyStringRef delimiter,
                                            RyStringRef *&r_pieces, uint32_t &r_count);

    // Templates (format.cpp, merge.cpp). format fills a C-style format with the
    // arguments in order, after backslash escapes, padding texts by characters; a missing,
    // unconvertible or unknown conversion records 218 (the argument as hint when there is one)
    // and gives nothing. Widths and precisions that do not fit 32 bits are unknown conversions.
    static void EvalFormat(RyExecContext &context, RyStringRef format, RyValueRef const *arguments,
                           uint32_t argument_count, RyStringRef &r_result);
    // merge replaces each "[[expression]]" by its value and each "<?statements?>" by the result
    // they leave (which is cleared), each evaluated once in a copy of the context with errors
    // locked out; a block that fails stays as it is, and replacements are never scanned again.
    static void EvalMerge(RyExecContext &context, RyStringRef text, RyStringRef &r_result);
    [[nodiscard]] static bool MergeTemplate(RyExecContext &context, RyStringRef text,
                                            RyStringRef &r_result);
    // The scanner behind merge, with the blocks' evaluation left to `evaluate`: it gets the
    // inner text and whether the block holds statements, and answers false to leave the block
    // or true with its replacement (the scanner's reference), and sets r_failed to end the merge.
    using MergeEvaluator = bool (*)(void *state, RyStringRef inner, bool statements,
                                    RyStringRef &r_replacement, bool &r_failed);
    [[nodiscard]] static bool MergeWith(RyStringRef text, MergeEvaluator evaluate, void *state,
                                        RyStringRef &r_result);
};

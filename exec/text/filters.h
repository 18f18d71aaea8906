// The routines behind the script's data filters: Base64, gzip compression and URL coding,
// message digests, binary coding and regular expressions. Their bodies live beside the code they
// drive (data_filters.cpp, digests.cpp, binary_coding.cpp, regex_functions.cpp); a failure
// records its execution error or sets the status to error, and leaves the output untouched.
#pragma once

#include <vector>

#include "foundation/collections/data.h"
#include "foundation/strings/string_encoding.h"
#include "foundation/values/name.h"
#include "script/exec_context.h"

class RyExpression;
class RyPatternMatcher;

struct RyExecFilters
{
    // Base64 with a line feed after every 72nd character; gzip members of one raw deflate
    // stream at the default level. compress fails with 115; decompress with 141 for data that
    // is no gzip member and 142 for one that does not inflate or check.
    static void EvalBase64Encode(RyExecContext &context, RyDataRef data, RyStringRef &r_text);
    static void EvalBase64Decode(RyExecContext &context, RyStringRef text, RyDataRef &r_data);
    static void EvalCompress(RyExecContext &context, RyDataRef data, RyDataRef &r_compressed);
    static void EvalDecompress(RyExecContext &context, RyDataRef data, RyDataRef &r_decompressed);

    // What each byte becomes in URL encoding: itself for the unreserved 65, "+" for the space,
    // "%0D%0A" for the line feed and a "%" escape with upper-case digits for every other.
    struct UrlEscapeTable
    {
        char entries[256][7];
    };
    static const UrlEscapeTable kUrlEscapes;
    // The script functions take the text's bytes as native characters; the engine's URL
    // utilities ask for UTF-8. False, with an error pending, when memory runs out.
    [[nodiscard]] static bool UrlEncode(RyStringRef text, bool utf8, RyStringRef &r_encoded);
    // "%" and two digits give a byte (a non-digit counts as 0), a decoded carriage return is
    // dropped, "+" gives a space and a carriage return a line feed (a line feed after it is
    // skipped). A "%" without two bytes after it stays as it is, with what follows.
    [[nodiscard]] static bool UrlDecode(RyStringRef text, bool utf8, RyStringRef &r_decoded);
    static void EvalUrlEncode(RyExecContext &context, RyStringRef text, RyStringRef &r_encoded);
    static void EvalUrlDecode(RyExecContext &context, RyStringRef text, RyStringRef &r_decoded);

    // Unicode and the Mac character set (filters_unicode.cpp). UTF-16 in host order and
    // back: an odd last byte is dropped, a text always encodes. Every byte through the Mac OS
    // Roman table the stack readers use, Windows-1252 to Mac and back; the control codes that
    // stand for characters one set lacks make the two not inverse at 1-7, 11 and 12.
    static void EvalUniEncode(RyExecContext &context, RyStringRef text, RyDataRef &r_bytes);
    static void EvalUniDecode(RyExecContext &context, RyDataRef bytes, RyStringRef &r_text);
    // With a language (filters_languages.cpp): bytes of the language's character set to
    // UTF-16 and back. The language table names the sets; an unknown language is the native
    // set, and what a set cannot hold becomes its substitution character.
    static void EvalUniEncodeFromLanguage(RyExecContext &context, RyDataRef bytes,
                                          RyNameRef language, RyDataRef &r_units);
    static void EvalUniDecodeToLanguage(RyExecContext &context, RyDataRef units, RyNameRef language,
                                        RyDataRef &r_bytes);
    static void EvalIsoToMac(RyExecContext &context, RyDataRef data, RyDataRef &r_data);
    static void EvalMacToIso(RyExecContext &context, RyDataRef data, RyDataRef &r_data);

    // Each leaves the digest in r_digest, or sets the status to error and leaves it untouched.
    static void EvalMD5Digest(RyExecContext &context, RyDataRef data, RyDataRef &r_digest);
    static void EvalSHA1Digest(RyExecContext &context, RyDataRef data, RyDataRef &r_digest);
    // An unknown algorithm fails the evaluation without an error code of its own.
    static void EvalMessageDigest(RyExecContext &context, RyDataRef data, RyNameRef algorithm,
                                  RyDataRef &r_digest);

    // Binary coding: a format of one-letter directives, each with an optional encoding in braces
    // and a count. Counts beyond 32 bits do not parse, and nothing is read or written outside
    // the data or the slots, whatever the format asks.

    // A count of "*": everything left for texts and bytes, one value for numbers.
    static constexpr uint32_t kCountAll = UINT32_MAX;

    // Reads one directive at x_position. False, with nothing recorded, when an encoding name is
    // unknown, a "}" is missing or a count does not fit 32 bits.
    [[nodiscard]] static bool ParseBinaryDirective(RyStringRef format, uint32_t &x_position,
                                                   char16_t &r_letter, uint32_t &r_count,
                                                   RyStringEncoding &x_encoding);
    // Each answers false, with the out-of-memory error pending, when the buffer cannot grow.
    [[nodiscard]] static bool AppendBytes(std::vector<uint8_t> &x_buffer, const void *bytes,
                                          size_t count);
    [[nodiscard]] static bool AppendFill(std::vector<uint8_t> &x_buffer, uint8_t byte,
                                         size_t count);

    // Errors 49 (a bad argument or letter) and 50 (too few arguments); the status alone when the
    // format does not parse or memory runs out.
    static void EvalBinaryEncode(RyExecContext &context, RyStringRef format,
                                 RyValueRef const *arguments, uint32_t argument_count,
                                 RyDataRef &r_data);
    // Fills r_slots (variable_count of them, null on entry) and answers how many values were
    // converted. Errors 47 (no data, or more numbers than variables), 45 (more directives than
    // variables) and 46 (an unknown letter); the status alone when the format does not parse.
    static void EvalBinaryDecode(RyExecContext &context, RyStringRef format, RyDataRef data,
                                 RyValueRef *r_slots, uint32_t variable_count,
                                 uint32_t &r_converted);

    // Regular expressions, always case-sensitive unless the pattern says otherwise. A pattern
    // that does not compile or a match that fails records 301 (501 for replaceText) with the
    // layer's last-error text as hint. Output i of matchText takes group (i + 1) mod 50;
    // matchChunk gives each group's first and last character positions, counted from 1. The
    // outputs are made (count of them) only when the routine succeeds.
    static void EvalMatchText(RyExecContext &context, RyStringRef text, RyStringRef pattern,
                              RyStringRef *r_outputs, uint32_t count, bool &r_matched);
    static void EvalMatchChunk(RyExecContext &context, RyStringRef text, RyStringRef pattern,
                               RyStringRef *r_outputs, uint32_t count, bool &r_matched);
    // The replacement goes in as it stands; empty matches are left and stepped over.
    static void EvalReplaceText(RyExecContext &context, RyStringRef text, RyStringRef pattern,
                                RyStringRef replacement, RyStringRef &r_result);

    // The filter command (filter_command.cpp): lines (else items) of a text, or keys (else
    // elements) of an array, kept when the pattern matches them, or with `without` when it does
    // not. Wildcards match the whole piece, a regular expression anywhere in it, a condition is
    // evaluated with "each" set to the piece (a failure counts as false and records nothing). A
    // regular expression that does not compile or cannot be matched records 301 with the
    // layer's last-error text; a result that cannot be built records 1. Outputs are set only
    // on success.
    static void ExecFilterWithWildcard(RyExecContext &context, RyStringRef text,
                                       RyStringRef pattern, bool without, bool lines,
                                       RyStringRef &r_result);
    static void ExecFilterWithRegex(RyExecContext &context, RyStringRef text, RyStringRef pattern,
                                    bool without, bool lines, RyStringRef &r_result);
    static void ExecFilterWithExpression(RyExecContext &context, RyStringRef text,
                                         RyExpression *condition, bool without, bool lines,
                                         RyStringRef &r_result);
    static void ExecFilterArrayWithWildcard(RyExecContext &context, RyArrayRef array,
                                            RyStringRef pattern, bool without, bool keys,
                                            RyArrayRef &r_result);
    static void ExecFilterArrayWithRegex(RyExecContext &context, RyArrayRef array,
                                         RyStringRef pattern, bool without, bool keys,
                                         RyArrayRef &r_result);
    static void ExecFilterArrayWithExpression(RyExecContext &context, RyArrayRef array,
                                              RyExpression *condition, bool without, bool keys,
                                              RyArrayRef &r_result);
    // The loops behind them: chunks found at the delimiter under the compare options (a text
    // ending with the delimiter has an empty last chunk, tested like the others), and every key
    // of the array, removed from a copy when the answer equals `without`.
    static void FilterText(RyExecContext &context, RyStringRef text, bool without,
                           RyStringRef delimiter, RyPatternMatcher &matcher, RyStringRef &r_result);
    static void FilterArray(RyExecContext &context, RyArrayRef array, bool without,
                            RyPatternMatcher &matcher, bool keys, RyArrayRef &r_result);
};

// The routines behind the script's data filters: message digests and binary coding. Their
// bodies live beside the code they drive (digests.cpp, binary_coding.cpp); a failure records its
// execution error or sets the status to error, and leaves the output untouched.
#pragma once

#include <vector>

#include "foundation/collections/data.h"
#include "foundation/strings/string_encoding.h"
#include "foundation/values/name.h"
#include "script/exec_context.h"

struct RyExecFilters
{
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
};

/*
 * Answers from the Unicode property functions alone and keeps no state.
 */
#include "foundation/string_index.h"

#include "foundation/unicode.h"

bool RyStringCodepointIsWordPart(uint32_t codepoint)
{
    return RyUnicodeIsAlphabetic(codepoint) || RyUnicodeIsDigit(codepoint);
}

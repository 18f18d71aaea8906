// The assembler's tokens: words, numbers, quoted strings, punctuation and raw references
// (%register, @definition, #index, ~operand).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum class RyAsmTokenKind
{
    Word,
    Number,
    String,
    Punct,
    Register,
    Definition,
    Index,
    Operand,
};

struct RyAsmToken
{
    RyAsmTokenKind kind;
    // Words, punctuation and number texts as written; strings decoded to UTF-8.
    std::string text;
    // The value of a reference.
    uint64_t number = 0;
};

// Splits one line, dropping a comment that starts with ";" outside a string.
bool RyAsmTokenize(const std::string &line, std::vector<RyAsmToken> &r_tokens,
                   std::string &r_error);

// The string as the assembler writes it back, quoted and escaped.
std::string RyAsmQuote(const std::string &utf8);

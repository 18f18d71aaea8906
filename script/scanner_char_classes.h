// The scanner's character classes: what each character means to the tokenizer.
#pragma once

#include <array>
#include <cstdint>

enum RyScannerCharClass : uint32_t
{
    // A token of its own, or an identifier character where Unicode says so.
    kRyCharClassUnclassified = 0,
    kRyCharClassEnd = 2,
    kRyCharClassLineEnd = 3,
    kRyCharClassBlank = 4,
    kRyCharClassComment = 5,
    kRyCharClassOperator = 6,
    kRyCharClassMinus = 7,
    kRyCharClassNumber = 8,
    kRyCharClassOpenParenthesis = 9,
    kRyCharClassCloseParenthesis = 10,
    kRyCharClassOpenBracket = 11,
    kRyCharClassCloseBracket = 12,
    kRyCharClassComma = 13,
    kRyCharClassSemicolon = 14,
    kRyCharClassIdentifier = 15,
    kRyCharClassContinuation = 16,
    kRyCharClassLiteral = 17,
    kRyCharClassOpenBrace = 18,
    kRyCharClassCloseBrace = 19,
    // Never a character's class: the literal text between script sections in tag mode.
    kRyCharClassTagText = 20,
    kRyCharClassQuestion = 21,
};

// A token's class is the class of its first character, except that characters Unicode counts
// as identifier starts and a "?" begin identifiers, and tag text has a class of its own.
typedef RyScannerCharClass RyTokenClass;

// The classes of the first 256 code points, read on every character the scanner passes.
extern const std::array<uint8_t, 256> kRyScannerLatin1Classes;

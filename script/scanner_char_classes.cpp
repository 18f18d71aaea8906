/*
 * Sorts characters into scanner classes by two routes, both built from constant data. Codes 0x00
 * to 0xFF index a 256-entry table that is filled while compiling, broad ranges first and
 * exceptions over them. Higher code points go through a binary search of a short sorted list, and
 * one missing from that list is unclassified. Neither route keeps any state that changes at run
 * time.
 */
#include "script/token_scanner.h"

#include <array>

namespace
{

// The Latin-1 table, built from the rules so that each class reads as one list. Everything
// from 0xA1 to 0xFF that no other class takes is an identifier character, as are the control
// characters that are neither blanks nor line ends.
constexpr std::array<uint8_t, 256> MakeLatin1Classes()
{
    // Value initialization matters: no step below assigns 0x80 to 0x9F, so those entries keep the
    // value zero. The steps also depend on their order, because a later assignment replaces an
    // earlier one.
    std::array<uint8_t, 256> classes{};
    // Tab, line feed and carriage return are caught by this range too and get their real classes
    // further down, so this loop has to stay ahead of those assignments.
    for (unsigned c = 0x01; c < 0x20; c++)
        classes[c] = kRyCharClassIdentifier;
    classes[0x7F] = kRyCharClassIdentifier;
    for (unsigned c = 0xA1; c <= 0xFF; c++)
        classes[c] = kRyCharClassIdentifier;
    // Punches holes in the range just filled; moved above that loop, these entries would turn back
    // into identifier characters.
    for (unsigned c : {0xA4, 0xA6, 0xAD, 0xB2, 0xB3, 0xB9, 0xBC, 0xBD, 0xBE, 0xD0, 0xD7, 0xDD, 0xDE,
                       0xF0, 0xFD, 0xFE})
        classes[c] = kRyCharClassUnclassified;
    for (unsigned c = 'A'; c <= 'Z'; c++)
        classes[c] = kRyCharClassIdentifier;
    for (unsigned c = 'a'; c <= 'z'; c++)
        classes[c] = kRyCharClassIdentifier;
    for (unsigned c : {'$', '\'', '@', '_', '`'})
        classes[c] = kRyCharClassIdentifier;
    for (unsigned c = '0'; c <= '9'; c++)
        classes[c] = kRyCharClassNumber;
    classes['.'] = kRyCharClassNumber;
    for (unsigned c : {'!', '%', '&', '*', '+', '/', ':', '<', '=', '>', '^', '~', '|'})
        classes[c] = kRyCharClassOperator;
    // The casts give the braced list a single element type, which the range-based for needs to
    // deduce it. 0xA8 and 0xAC were identifier characters until this step.
    for (unsigned c : {unsigned('\\'), 0xA8u, 0xACu})
        classes[c] = kRyCharClassContinuation;
    for (unsigned c : {unsigned('\t'), unsigned(' '), 0xA0u})
        classes[c] = kRyCharClassBlank;
    classes[0x00] = kRyCharClassEnd;
    classes['\n'] = kRyCharClassLineEnd;
    classes['\r'] = kRyCharClassLineEnd;
    classes['#'] = kRyCharClassComment;
    classes['-'] = kRyCharClassMinus;
    classes['('] = kRyCharClassOpenParenthesis;
    classes[')'] = kRyCharClassCloseParenthesis;
    classes['['] = kRyCharClassOpenBracket;
    classes[']'] = kRyCharClassCloseBracket;
    classes[','] = kRyCharClassComma;
    classes[';'] = kRyCharClassSemicolon;
    classes['"'] = kRyCharClassLiteral;
    classes['{'] = kRyCharClassOpenBrace;
    classes['}'] = kRyCharClassCloseBrace;
    classes['?'] = kRyCharClassQuestion;
    return classes;
}

struct WideClass
{
    // Sixteen bits limit the list to code points up to 0xFFFF.
    char16_t codepoint;
    uint8_t char_class;
};

// Letters and symbols of the native character set beyond Latin-1, and three comparison signs.
constexpr WideClass kWideClasses[] = {
    {0x0131, kRyCharClassIdentifier}, {0x0152, kRyCharClassIdentifier},
    {0x0153, kRyCharClassIdentifier}, {0x0178, kRyCharClassIdentifier},
    {0x0192, kRyCharClassIdentifier}, {0x02C6, kRyCharClassIdentifier},
    {0x02C7, kRyCharClassIdentifier}, {0x02D8, kRyCharClassIdentifier},
    {0x02D9, kRyCharClassIdentifier}, {0x02DA, kRyCharClassIdentifier},
    {0x02DB, kRyCharClassIdentifier}, {0x02DC, kRyCharClassIdentifier},
    {0x02DD, kRyCharClassIdentifier}, {0x03A9, kRyCharClassIdentifier},
    {0x03C0, kRyCharClassIdentifier}, {0x2013, kRyCharClassIdentifier},
    {0x2014, kRyCharClassIdentifier}, {0x2018, kRyCharClassIdentifier},
    {0x2019, kRyCharClassIdentifier}, {0x201A, kRyCharClassIdentifier},
    {0x201C, kRyCharClassIdentifier}, {0x201D, kRyCharClassIdentifier},
    {0x201E, kRyCharClassIdentifier}, {0x2020, kRyCharClassIdentifier},
    {0x2021, kRyCharClassIdentifier}, {0x2022, kRyCharClassIdentifier},
    {0x2026, kRyCharClassIdentifier}, {0x2030, kRyCharClassIdentifier},
    {0x2039, kRyCharClassIdentifier}, {0x203A, kRyCharClassIdentifier},
    {0x2044, kRyCharClassIdentifier}, {0x20AC, kRyCharClassIdentifier},
    {0x2122, kRyCharClassIdentifier}, {0x2202, kRyCharClassIdentifier},
    {0x2206, kRyCharClassIdentifier}, {0x220F, kRyCharClassIdentifier},
    {0x2211, kRyCharClassIdentifier}, {0x221A, kRyCharClassIdentifier},
    {0x221E, kRyCharClassIdentifier}, {0x222B, kRyCharClassIdentifier},
    {0x2248, kRyCharClassIdentifier}, {0x2260, kRyCharClassOperator},
    {0x2264, kRyCharClassOperator},   {0x2265, kRyCharClassOperator},
    {0x25CA, kRyCharClassIdentifier}, {0xF8FF, kRyCharClassIdentifier},
    {0xFB01, kRyCharClassIdentifier}, {0xFB02, kRyCharClassIdentifier},
};

// Equal neighbours fail as well as descending ones, so a code point cannot be listed twice with
// two different classes.
constexpr bool IsSortedByCodepoint()
{
    for (size_t i = 1; i < std::size(kWideClasses); i++)
        if (kWideClasses[i - 1].codepoint >= kWideClasses[i].codepoint) return false;
    return true;
}

// Adding or removing a pair means changing this count too, so an accidental edit of the list stops
// the build.
static_assert(std::size(kWideClasses) == 48);
static_assert(IsSortedByCodepoint(), "the binary search needs the pairs in code-point order");

} // namespace

constexpr std::array<uint8_t, 256> kRyScannerLatin1Classes = MakeLatin1Classes();

// Covers only the listed code points: 'A' would come back unclassified here, since the list starts
// at 0x0131, so Latin-1 codes need the table above. For 0x2264 the search tries index 24 (0x2021),
// then 36 (0x2211), then 42, which matches and gives the operator class.
RyScannerCharClass RyTokenScanner::ClassOfWide(uint32_t codepoint)
{
    size_t low = 0;
    // The range is half open: high is one past the last candidate, which is why a miss to the left
    // sets it to middle and not middle - 1.
    size_t high = std::size(kWideClasses);
    while (low < high)
    {
        size_t middle = low + (high - low) / 2;
        if (kWideClasses[middle].codepoint == codepoint)
            return RyScannerCharClass(kWideClasses[middle].char_class);
        if (kWideClasses[middle].codepoint < codepoint)
            low = middle + 1;
        else
            high = middle;
    }
    return kRyCharClassUnclassified;
}

// The script language's keyword tables: 34 constant tables of words with their type and id,
// generated at build time from keyword_tables.txt and searched by binary search.
#pragma once

#include <cstdint>

// What a word is within its table.
enum RyKeywordType : uint32_t
{
    kRyKeywordTypePlain = 0,
    kRyKeywordTypeHandler = 3,
    kRyKeywordTypeCommand = 4,
    kRyKeywordTypeCase = 5,
    kRyKeywordTypeCatch = 6,
    kRyKeywordTypeDefault = 7,
    kRyKeywordTypeThen = 8,
    kRyKeywordTypeElse = 9,
    // "end" in the commands table, the word "tool" in the tools table.
    kRyKeywordTypeEnd = 10,
    kRyKeywordTypeThe = 12,
    // A singular chunk or object type in the factors table, a form word elsewhere.
    kRyKeywordTypeChunk = 13,
    kRyKeywordTypeFinally = 14,
    kRyKeywordTypeFunction = 15,
    kRyKeywordTypeTool = 16,
    kRyKeywordTypeUnaryOperator = 17,
    kRyKeywordTypeBinaryOperator = 18,
    kRyKeywordTypeUnaryOrBinaryOperator = 19,
    kRyKeywordTypeOpenParenthesis = 20,
    kRyKeywordTypeCloseParenthesis = 21,
    kRyKeywordTypeProperty = 22,
    kRyKeywordTypePreposition = 23,
    kRyKeywordTypeOf = 24,
    kRyKeywordTypeIn = 25,
    kRyKeywordTypeTo = 26,
    kRyKeywordTypeFrom = 27,
    kRyKeywordTypePluralChunk = 28,
    kRyKeywordTypeDeclaration = 29,
    kRyKeywordTypeVisualEffect = 30,
    kRyKeywordTypePutModifier = 31,
};

// What the parser reads after a property word, as its row in keyword_tables.txt states.
enum RyPropertyParseKind : uint32_t
{
    // The property of an object or chunk: "of" and its target.
    kRyPropertyParseObject,
    // An engine-wide property: nothing more.
    kRyPropertyParseGlobal,
    // An engine-wide property with an optional key in brackets.
    kRyPropertyParseGlobalKeyed,
    // Engine-wide, or of the object that an "of" after it names.
    kRyPropertyParseGlobalOrObject,
};

// The tables, by the statements and expressions that read them.
enum RyKeywordTableIndex : uint32_t
{
    kRyKeywordTableAccept = 0,
    kRyKeywordTableAppleEvent = 1,
    kRyKeywordTableDialogs = 2,
    kRyKeywordTableCommands = 3,
    kRyKeywordTableDateForms = 4,
    kRyKeywordTableEncryption = 5,
    kRyKeywordTableExitTargets = 6,
    kRyKeywordTableFormats = 7,
    kRyKeywordTableFactors = 8,
    kRyKeywordTableFindModes = 9,
    kRyKeywordTableDirections = 10,
    kRyKeywordTableGoDestinations = 11,
    kRyKeywordTableHandlerStarts = 12,
    kRyKeywordTableBackFront = 13,
    kRyKeywordTableLockTargets = 14,
    kRyKeywordTableMarkSelectors = 15,
    kRyKeywordTableOpenModes = 16,
    kRyKeywordTableMessagesWaiting = 17,
    kRyKeywordTableStreamKinds = 18,
    kRyKeywordTablePlay = 19,
    kRyKeywordTableRecord = 20,
    kRyKeywordTableRepeatForms = 21,
    kRyKeywordTableResetTargets = 22,
    kRyKeywordTableShowTargets = 23,
    kRyKeywordTableSortOptions = 24,
    kRyKeywordTableCertificates = 25,
    kRyKeywordTableStartTargets = 26,
    kRyKeywordTableFurtherWords = 27,
    kRyKeywordTableResourceKinds = 28,
    kRyKeywordTableTools = 29,
    kRyKeywordTableBinaryUnits = 30,
    kRyKeywordTableTypeNames = 31,
    kRyKeywordTableVisualEffects = 32,
    kRyKeywordTablePutForms = 33,
};

constexpr uint32_t kRyKeywordTableCount = 34;

// No keyword is longer than this many native characters, so a longer token is never one.
constexpr uint32_t kRyKeywordNameCapacity = 32;

// One word: its native name (lower case, except the one row "cursorMovement"), its type and
// its id within the type. Synonyms are rows of their own with the same type and id.
struct RyKeywordRow
{
    const char *name;
    RyKeywordType type;
    uint16_t id;
};

// Rows sorted by RyKeywordCompare.
struct RyKeywordTable
{
    const RyKeywordRow *rows;
    uint16_t count;
};

extern const RyKeywordTable kRyKeywordTables[kRyKeywordTableCount];

// The lookup's order: a row name against the first `length` native characters of a word,
// ASCII letters compared as lower case and every other byte exactly and unsigned; a row name
// longer than the word is the greater. Answers <0, 0 or >0 as the row sorts before, with or
// after the word.
constexpr int RyKeywordCompare(const char *row_name, const char *word, uint32_t length)
{
    for (uint32_t i = 0; i < length; i++)
    {
        unsigned row_char = static_cast<unsigned char>(row_name[i]);
        if (row_char == 0) return -1;
        unsigned word_char = static_cast<unsigned char>(word[i]);
        if (row_char >= 'A' && row_char <= 'Z') row_char += 'a' - 'A';
        if (word_char >= 'A' && word_char <= 'Z') word_char += 'a' - 'A';
        if (row_char != word_char) return row_char < word_char ? -1 : 1;
    }
    return row_name[length] == 0 ? 0 : 1;
}

// Binary search of sorted rows for a word of native characters; null when none matches.
template <typename Row>
constexpr const Row *RyKeywordSearch(const Row *rows, uint32_t count, const char *word,
                                     uint32_t length)
{
    uint32_t low = 0;
    uint32_t high = count;
    while (low < high)
    {
        uint32_t middle = low + (high - low) / 2;
        int order = RyKeywordCompare(rows[middle].name, word, length);
        if (order == 0) return &rows[middle];
        if (order < 0)
            low = middle + 1;
        else
            high = middle;
    }
    return nullptr;
}

// The row of a native word in a table, caselessly; null when the word is not in it.
inline const RyKeywordRow *RyKeywordTableLookup(RyKeywordTableIndex table, const char *word,
                                                uint32_t length)
{
    const RyKeywordTable &rows = kRyKeywordTables[table];
    return RyKeywordSearch(rows.rows, rows.count, word, length);
}

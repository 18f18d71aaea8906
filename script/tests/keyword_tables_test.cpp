/*
 * Checks the parser's keyword tables for their contents (row counts, types, ids and spellings) and
 * for lookup by three routes: the search of the sorted rows, the scanner's lookup of its current
 * token, and the hashed index. The search depends on the rows being in order, so that order has a
 * test of its own. Most lookups compare row addresses, so the very row must come back and not one
 * that merely looks equal. The tables are only read, so the tests can run in any order.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "script/keyword_index.h"
#include "script/keyword_tables.h"
#include "script/property_ids.h"
#include "script_test_support.h"

namespace
{

// Changes only a to z, by hand, so the result does not depend on the locale and a byte such as
// 0xB2 in a sign's name stays as it is.
std::string Upper(const char *name)
{
    std::string upper = name;
    for (char &c : upper)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return upper;
}

// Alternates the case of the letters, starting with upper case.
std::string Mixed(const char *name)
{
    std::string mixed = name;
    bool upper = true;
    for (char &c : mixed)
    {
        if (c >= 'a' && c <= 'z' && upper)
            c = char(c - 'a' + 'A');
        else if (c >= 'A' && c <= 'Z' && !upper)
            c = char(c - 'A' + 'a');
        // Flips at each character, letter or not, so "put" becomes "PuT" and "cursorMovement"
        // becomes "CuRsOrMoVeMeNt".
        upper = !upper;
    }
    return mixed;
}

// Answers the table's own row, or null when the word is not in that table. The length is passed
// along, so the search does not depend on a terminating zero.
const RyKeywordRow *Find(uint32_t table, const std::string &word)
{
    return RyKeywordTableLookup(RyKeywordTableIndex(table), word.data(), uint32_t(word.size()));
}

TEST(KeywordTables, RowCountsAreTheLanguages)
{
    // In the order of the table numbers. A value too many does not compile; one too few leaves a
    // zero at the end, which fails against a table that has rows. A keyword added to or removed
    // from a table needs its count changed here, and for the command and factor tables in the next
    // test too.
    const uint16_t counts[kRyKeywordTableCount] = {6,  7, 25, 148, 14, 13, 7,  30, 1234, 7, 6,  9,
                                                   13, 2, 11, 6,   11, 2,  13, 15, 7,    8, 15, 22,
                                                   15, 2, 10, 50,  5,  32, 48, 14, 45,   9};
    for (uint32_t table = 0; table < kRyKeywordTableCount; table++)
        EXPECT_EQ(kRyKeywordTables[table].count, counts[table]) << "table " << table;
}

TEST(KeywordTables, TypeCountsOfTheCommandAndFactorTables)
{
    struct Expected
    {
        uint32_t table;
        std::map<uint32_t, uint32_t> rows_by_type;
    };
    // Each pair is a type number and how many rows have it. The pairs add up to the tables' row
    // counts: 141 + 7 = 148 for the commands and 1234 for the factors.
    const Expected expected[] = {
        {kRyKeywordTableCommands,
         {{4, 141}, {5, 1}, {6, 1}, {7, 1}, {8, 1}, {9, 1}, {10, 1}, {14, 1}}},
        {kRyKeywordTableFactors,
         {{12, 1},
          {13, 73},
          {15, 322},
          {17, 4},
          {18, 26},
          {19, 2},
          {20, 1},
          {21, 1},
          {22, 745},
          {23, 9},
          {24, 2},
          {25, 1},
          {26, 3},
          {27, 1},
          {28, 43}}},
    };
    for (const Expected &entry : expected)
    {
        std::map<uint32_t, uint32_t> counted;
        const RyKeywordTable &table = kRyKeywordTables[entry.table];
        for (uint32_t i = 0; i < table.count; i++)
            counted[table.rows[i].type]++;
        // Compares whole maps, so a type that turns up without being listed fails just as a wrong
        // number does.
        EXPECT_EQ(counted, entry.rows_by_type) << "table " << entry.table;
    }
}

TEST(KeywordTables, RowsAreInLookupOrder)
{
    for (uint32_t table = 0; table < kRyKeywordTableCount; table++)
    {
        const RyKeywordTable &rows = kRyKeywordTables[table];
        // Starts at 1 because each row is compared with the one before it; when all neighbours are
        // in order, the whole table is.
        for (uint32_t i = 1; i < rows.count; i++)
        {
            const char *name = rows.rows[i].name;
            // Strictly less, so two rows of a table cannot have names that compare as equal; a
            // search could reach only one of them.
            EXPECT_LT(RyKeywordCompare(rows.rows[i - 1].name, name, uint32_t(std::strlen(name))), 0)
                << "table " << table << ": " << rows.rows[i - 1].name << " before " << name;
        }
    }
}

TEST(KeywordTables, EveryRowIsFoundByItsNameInAnyCase)
{
    for (uint32_t table = 0; table < kRyKeywordTableCount; table++)
    {
        const RyKeywordTable &rows = kRyKeywordTables[table];
        for (uint32_t i = 0; i < rows.count; i++)
        {
            const RyKeywordRow *row = &rows.rows[i];
            // The stored spelling, all capitals and alternating case must each lead to this same
            // row. For a sign without letters the three forms are the same word.
            for (const std::string &form :
                 {std::string(row->name), Upper(row->name), Mixed(row->name)})
                EXPECT_EQ(Find(table, form), row) << "table " << table << ": " << form;
        }
    }
}

// Every row read from script text, through the scanner, finds itself.
TEST(KeywordTables, ScannedRowNamesFindTheirRows)
{
    for (uint32_t table = 0; table < kRyKeywordTableCount; table++)
    {
        const RyKeywordTable &rows = kRyKeywordTables[table];
        for (uint32_t i = 0; i < rows.count; i++)
        {
            std::string name = Upper(rows.rows[i].name);
            std::u16string text;
            // Goes through unsigned char so that a byte above 0x7F keeps its value: where char is
            // signed, 0xB2 would otherwise widen to 0xFFB2 instead of 0x00B2.
            for (char c : name)
                text += char16_t(static_cast<unsigned char>(c));
            RyTokenScanner scanner;
            StartScanner(scanner, text);
            RyTokenClass token_class;
            // The name has to be read as a token first, since the lookup is given no word and
            // works on the token the scanner holds.
            ASSERT_EQ(scanner.Next(token_class), kRyParseStatusNormal) << name;
            // Starts as null, so a lookup that reports success without setting the row fails the
            // comparison below.
            const RyKeywordRow *row = nullptr;
            EXPECT_EQ(scanner.LookupKeyword(RyKeywordTableIndex(table), row), kRyParseStatusNormal)
                << "table " << table << ": " << name;
            EXPECT_EQ(row, &rows.rows[i]) << "table " << table << ": " << name;
        }
    }
}

TEST(KeywordTables, WordsThatAreNotKeywordsAreNotFound)
{
    struct Case
    {
        uint32_t table;
        const char *word;
    };
    // Near misses: a row's name with a letter more ("puts") or less ("pu"), the empty word, a
    // doubled sign, and words that belong to another table, as "the" is a factor and not a
    // command, and "put" the reverse.
    const Case cases[] = {
        {kRyKeywordTableCommands, "puts"},     {kRyKeywordTableCommands, "pu"},
        {kRyKeywordTableCommands, ""},         {kRyKeywordTableCommands, "aaa"},
        {kRyKeywordTableCommands, "zzz"},      {kRyKeywordTableCommands, "the"},
        {kRyKeywordTableFactors, "put"},       {kRyKeywordTableFactors, "<<"},
        {kRyKeywordTableFactors, "\xB2\xB2"},  {kRyKeywordTableFactors, "thex"},
        {kRyKeywordTableAccept, "connection"}, {kRyKeywordTablePutForms, "unicodes"},
    };
    for (const Case &entry : cases)
        EXPECT_EQ(Find(entry.table, entry.word), nullptr) << entry.word;
}

TEST(KeywordTables, RowsKeepTheirTypesAndIds)
{
    struct Case
    {
        uint32_t table;
        const char *word;
        RyKeywordType type;
        uint16_t id;
    };
    // Ids are not unique. Words for the same thing share one, as "clear" and "DELETE" share 26 and
    // "new" and "create" share 20, and unrelated rows can too, as "eye" and "httponly" both have
    // 6. An id therefore has a meaning only together with its type. Several rows that are told
    // apart by type alone, such as "then" and "finally", have 0.
    const Case cases[] = {
        {kRyKeywordTableCommands, "Put", kRyKeywordTypeCommand, 85},
        {kRyKeywordTableCommands, "clear", kRyKeywordTypeCommand, 26},
        {kRyKeywordTableCommands, "DELETE", kRyKeywordTypeCommand, 26},
        {kRyKeywordTableCommands, "new", kRyKeywordTypeCommand, 20},
        {kRyKeywordTableCommands, "create", kRyKeywordTypeCommand, 20},
        {kRyKeywordTableCommands, "release", kRyKeywordTypeCommand, 117},
        {kRyKeywordTableCommands, "stop", kRyKeywordTypeCommand, 117},
        {kRyKeywordTableCommands, "setprop", kRyKeywordTypeCommand, 106},
        {kRyKeywordTableCommands, "private", kRyKeywordTypeCommand, 106},
        {kRyKeywordTableCommands, "_internal", kRyKeywordTypeCommand, 56},
        {kRyKeywordTableCommands, "then", kRyKeywordTypeThen, 0},
        {kRyKeywordTableCommands, "finally", kRyKeywordTypeFinally, 0},
        {kRyKeywordTableFactors, "the", kRyKeywordTypeThe, 0},
        {kRyKeywordTableFactors, "url", kRyKeywordTypeChunk, 30},
        {kRyKeywordTableFactors, "ends", kRyKeywordTypeBinaryOperator, 29},
        {kRyKeywordTableFactors, "begins", kRyKeywordTypeBinaryOperator, 28},
        {kRyKeywordTableFactors, "-", kRyKeywordTypeUnaryOrBinaryOperator, 11},
        {kRyKeywordTableFactors, "(", kRyKeywordTypeOpenParenthesis, 1},
        {kRyKeywordTableFactors, "CursorMovement", kRyKeywordTypeProperty, 644},
        {kRyKeywordTableFactors, "vuravailablehandlers", kRyKeywordTypeProperty, 615},
        {kRyKeywordTableFactors, "onto", kRyKeywordTypePreposition, 7},
        {kRyKeywordTableFactors, "bkgnds", kRyKeywordTypePluralChunk, 45},
        {kRyKeywordTableHandlerStarts, "on", kRyKeywordTypeHandler, 1},
        {kRyKeywordTableHandlerStarts, "variable", kRyKeywordTypeDeclaration, 61},
        {kRyKeywordTableDateForms, "system", kRyKeywordTypeChunk, 2000},
        {kRyKeywordTableTools, "tool", kRyKeywordTypeEnd, 0},
        {kRyKeywordTableTools, "eye", kRyKeywordTypeTool, 6},
        {kRyKeywordTableVisualEffects, "grey", kRyKeywordTypeVisualEffect, 39},
        {kRyKeywordTablePutForms, "httponly", kRyKeywordTypePutModifier, 6},
        // The three comparison signs of the native character set are single bytes.
        {kRyKeywordTableFactors, "\xB2", kRyKeywordTypeBinaryOperator, 15},
        {kRyKeywordTableFactors, "\xB3", kRyKeywordTypeBinaryOperator, 16},
        {kRyKeywordTableFactors, "\xAD", kRyKeywordTypeBinaryOperator, 19},
    };
    for (const Case &entry : cases)
    {
        const RyKeywordRow *row = Find(entry.table, entry.word);
        // Stops the test here, as the lines below read through the pointer.
        ASSERT_NE(row, nullptr) << entry.word;
        EXPECT_EQ(row->type, entry.type) << entry.word;
        EXPECT_EQ(row->id, entry.id) << entry.word;
    }
    // A row keeps its own spelling whatever case it was looked up in. The result is used without a
    // null check because the loop above has already found both of these words.
    EXPECT_STREQ(Find(kRyKeywordTableFactors, "cursormovement")->name, "cursorMovement");
    // One byte long, so the sign is stored in the native character set and not as a longer UTF-8
    // sequence.
    EXPECT_EQ(std::strlen(Find(kRyKeywordTableFactors, "\xB2")->name), 1u);
}

// Each property word stands for the id its constant names, and says what the parser reads
// after it; the ids no word names alone follow the forms they come from.
TEST(KeywordTables, PropertyWordsHaveTheirConstantsAndParseKinds)
{
    struct Entry
    {
        const char *word;
        uint32_t id;
        RyPropertyParseKind kind;
    };
    // Two words may name one property, as "itemdel" and "itemdelimiter" do; both must lead to the
    // same id.
    const Entry entries[] = {
        {"itemdel", kRyPropertyItemDelimiter, kRyPropertyParseGlobal},
        {"itemdelimiter", kRyPropertyItemDelimiter, kRyPropertyParseGlobal},
        {"temporary", kRyPropertyTemporary, kRyPropertyParseGlobal},
        {"clipboarddata", kRyPropertyClipboardData, kRyPropertyParseGlobalKeyed},
        {"vurlibrarymapping", kRyPropertyVurLibraryMapping, kRyPropertyParseGlobalKeyed},
        {"textfont", kRyPropertyTextFont, kRyPropertyParseGlobalOrObject},
        {"tool", kRyPropertyTool, kRyPropertyParseGlobalOrObject},
        {"textstyle", kRyPropertyTextStyle, kRyPropertyParseGlobalOrObject},
        {"rect", kRyPropertyRectangle, kRyPropertyParseObject},
        {"name", kRyPropertyName, kRyPropertyParseObject},
        {"short", kRyPropertyShort, kRyPropertyParseObject},
    };
    for (const Entry &entry : entries)
    {
        const RyKeywordRow *row = Find(kRyKeywordTableFactors, entry.word);
        ASSERT_NE(row, nullptr) << entry.word;
        EXPECT_EQ(row->type, kRyKeywordTypeProperty) << entry.word;
        EXPECT_EQ(row->id, entry.id) << entry.word;
        // The kind is looked up by the row's id and not by its word, so words that share an id
        // also share how they are parsed.
        EXPECT_EQ(RyPropertyParseKindOf(row->id), entry.kind) << entry.word;
    }
    // A form such as the short name has the sum of the two ids as its own, so changing the id of a
    // form or of a base property also moves the ids made from it.
    EXPECT_EQ(kRyPropertyShortName, kRyPropertyName + kRyPropertyShort);
    EXPECT_EQ(kRyPropertyLongId, kRyPropertyId + kRyPropertyLong);
    EXPECT_EQ(kRyPropertyLongOwner, kRyPropertyOwner + kRyPropertyLong);
    EXPECT_EQ(RyPropertyParseKindOf(kRyPropertyCustom), kRyPropertyParseObject);
}

TEST(KeywordTables, TheTableSourceIsAscii)
{
    std::ifstream source(RY_SOURCE_DIR "/script/keyword_tables.txt", std::ios::binary);
    ASSERT_TRUE(source);
    std::string bytes((std::istreambuf_iterator<char>(source)), std::istreambuf_iterator<char>());
    // An empty file would pass the loop below without a single byte being checked.
    ASSERT_FALSE(bytes.empty());
    // The cast matters: where char is signed, a byte such as 0xB2 is negative and would count as
    // less than 0x80.
    for (char c : bytes)
        ASSERT_LT(static_cast<unsigned char>(c), 0x80);
}

} // namespace

namespace
{

// The hashed index the scanner uses finds what the sorted tables give, in any case of the
// letters, and nothing for a word that is only a prefix or an extension of a row.
TEST(KeywordTables, IndexFindsWhatTheSearchFinds)
{
    // Takes the sorted search as the reference, which the tests above check by itself, and holds
    // the index to it for every row of every table.
    for (uint32_t table = 0; table < kRyKeywordTableCount; table++)
    {
        RyKeywordTableIndex index = RyKeywordTableIndex(table);
        const RyKeywordTable &rows = kRyKeywordTables[table];
        for (uint16_t i = 0; i < rows.count; i++)
        {
            const char *name = rows.rows[i].name;
            for (const std::string &word : {std::string(name), Upper(name), Mixed(name)})
                EXPECT_EQ(RyKeywordIndexLookup(index, word.data(), uint32_t(word.size())),
                          &rows.rows[i])
                    << table << " " << word;
            // Compared with the search's answer and not with null, because a name with a letter
            // added could itself be a row.
            std::string longer = std::string(name) + "q";
            EXPECT_EQ(RyKeywordIndexLookup(index, longer.data(), uint32_t(longer.size())),
                      RyKeywordTableLookup(index, longer.data(), uint32_t(longer.size())));
            // Drops the last character by passing a shorter length, so "put" is looked up as "pu"
            // although the "t" still follows in memory; a lookup that read on to the terminator
            // would be caught. A name of one character becomes the empty word. Row names must not
            // be empty, as 0 - 1 would wrap round to 4294967295.
            EXPECT_EQ(RyKeywordIndexLookup(index, name, uint32_t(std::strlen(name)) - 1),
                      RyKeywordTableLookup(index, name, uint32_t(std::strlen(name)) - 1));
        }
    }
}

} // namespace

// Keyword and built-in constant lookup. The binary searches must find exactly the row that a
// linear walk over the table finds with a plain caseless comparison of ASCII letters, and the
// scanner's lookup of a token must find the row the table lookup finds for the same word.
#include <string>

#include "script/builtin_constants.h"
#include "script/fuzz/script_fuzz_support.h"
#include "script/keyword_tables.h"
#include "script/token_scanner.h"

namespace
{

constexpr size_t kLongestWord = 40;

char Lower(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

bool SameWord(const char *name, const std::string &word)
{
    size_t i = 0;
    for (; name[i] != 0; i++)
        if (i == word.size() || Lower(name[i]) != Lower(word[i])) return false;
    return i == word.size();
}

const RyKeywordRow *LinearLookup(const RyKeywordTable &table, const std::string &word)
{
    for (uint16_t i = 0; i < table.count; i++)
        if (SameWord(table.rows[i].name, word)) return &table.rows[i];
    return nullptr;
}

const RyBuiltinConstant *LinearConstant(const std::string &word)
{
    for (const RyBuiltinConstant &constant : kRyBuiltinConstants)
        if (SameWord(constant.name, word)) return &constant;
    return nullptr;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    RyFuzzStartScript();
    RyFuzzInput input(data, size);
    auto index = RyKeywordTableIndex(input.Below(kRyKeywordTableCount));
    std::string word = input.Bytes(kLongestWord);
    // A row name has no NUL, so a word with one only ever matches up to it; leave those out.
    if (word.find('\0') != std::string::npos) return 0;

    const RyKeywordTable &table = kRyKeywordTables[index];
    const RyKeywordRow *row = RyKeywordTableLookup(index, word.data(), uint32_t(word.size()));
    const RyKeywordRow *linear = LinearLookup(table, word);
    // Synonyms are rows of their own, so a word has at most one row per table.
    RY_FUZZ_CHECK(row == linear);
    RY_FUZZ_CHECK(RyBuiltinConstantLookup(word.data(), uint32_t(word.size())) ==
                  LinearConstant(word));

    // The same word as the one token of a script.
    RyOwned<RyString> string;
    RY_FUZZ_CHECK(RyStringCreateWithNativeChars(word.data(), uint32_t(word.size()), string.out()));
    RyTokenScanner scanner;
    RY_FUZZ_CHECK(scanner.InitWithString(string));
    RyTokenClass token_class;
    if (scanner.Next(token_class) == kRyParseStatusNormal &&
        scanner.GetTokenLength() == word.size())
    {
        const RyKeywordRow *scanned = nullptr;
        RyParseStatus status = scanner.LookupKeyword(index, scanned);
        if (token_class == kRyCharClassLiteral)
            RY_FUZZ_CHECK(status == kRyParseStatusNoMatch);
        else
            RY_FUZZ_CHECK(status == kRyParseStatusNormal ? scanned == row : row == nullptr);
    }
    RyParseErrors->Clear();
    RyFuzzDropError();
    return 0;
}

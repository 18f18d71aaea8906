/*
 * Reads "the" and the word after it from a token scanner and answers with the id of a data
 * property. The scanner goes back to its mark only when the first token is not "the"; after that,
 * both failure and success leave it moved on.
 */
#include "statements/chunks/data_property_word.h"

#include "script/keyword_tables.h"
#include "script/token_scanner.h"

namespace
{

constexpr int32_t kDataProperties[] = {118, 123, 736, 737, 738, 739};

} // namespace

int32_t RyReadDataPropertyWord(RyTokenScanner &scanner)
{
    RyTokenScanner::Mark start = scanner.GetMark();
    RyTokenClass token_class;
    if (scanner.Next(token_class) != kRyParseStatusNormal ||
        token_class != kRyCharClassIdentifier || !scanner.IsToken("the"))
    {
        scanner.ReturnTo(start);
        return 0;
    }
    const RyKeywordRow *row = nullptr;
    if (scanner.Next(token_class) != kRyParseStatusNormal) return -1;
    if (token_class == kRyCharClassIdentifier &&
        scanner.LookupKeyword(kRyKeywordTableFactors, row) == kRyParseStatusNormal &&
        row->type == kRyKeywordTypeProperty)
        for (int32_t id : kDataProperties)
            if (row->id == id) return id;
    return -1;
}

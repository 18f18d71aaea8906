// Reading a name as a property word: the text is scanned as script, and only a single word of
// the factor table's property rows is a built-in property.
#include "script/property_names.h"

#include "foundation/values/error.h"
#include "script/keyword_tables.h"
#include "script/token_scanner.h"

uint32_t RyPropertyIdOfName(RyStringRef text)
{
    RyTokenScanner scanner;
    RyTokenClass token_class;
    if (!scanner.InitWithString(text))
    {
        RyErrorReset();
        return kRyPropertyCustom;
    }
    if (scanner.Next(token_class) != kRyParseStatusNormal) return kRyPropertyCustom;
    const RyKeywordRow *row = nullptr;
    if (scanner.GetLastClass() != kRyCharClassIdentifier ||
        scanner.LookupKeyword(kRyKeywordTableFactors, row) != kRyParseStatusNormal ||
        row->type != kRyKeywordTypeProperty)
        return kRyPropertyCustom;
    uint32_t id = row->id;
    return scanner.Next(token_class) == kRyParseStatusNormal ? kRyPropertyCustom : id;
}

// Reading a name as a property word: the text is scanned as script, and only a single word of
// the factor table's property rows is a built-in property.
#include "script/property_names.h"

#include "foundation/values/error.h"
#include "script/keyword_tables.h"
#include "script/token_scanner.h"

namespace
{

// The id of the property word the scanner reads next, else kRyPropertyCustom.
uint32_t NextPropertyWord(RyTokenScanner &scanner)
{
    RyTokenClass token_class;
    const RyKeywordRow *row = nullptr;
    if (scanner.Next(token_class) != kRyParseStatusNormal ||
        scanner.GetLastClass() != kRyCharClassIdentifier ||
        scanner.LookupKeyword(kRyKeywordTableFactors, row) != kRyParseStatusNormal ||
        row->type != kRyKeywordTypeProperty)
        return kRyPropertyCustom;
    return row->id;
}

uint32_t PropertyIdOf(RyStringRef text, bool modified)
{
    RyTokenScanner scanner;
    if (!scanner.InitWithString(text))
    {
        RyErrorReset();
        return kRyPropertyCustom;
    }
    uint32_t id = NextPropertyWord(scanner);
    if (id == kRyPropertyCustom) return id;
    if (modified &&
        (id == kRyPropertyShort || id == kRyPropertyAbbreviated || id == kRyPropertyLong))
    {
        // A modifier counts only before name, id or owner, whose forms follow theirs in order.
        uint32_t named = NextPropertyWord(scanner);
        if (named != kRyPropertyName && named != kRyPropertyId && named != kRyPropertyOwner)
            return kRyPropertyCustom;
        id = named + id;
    }
    RyTokenClass token_class;
    return scanner.Next(token_class) == kRyParseStatusNormal ? kRyPropertyCustom : id;
}

} // namespace

uint32_t RyPropertyIdOfName(RyStringRef text)
{
    return PropertyIdOf(text, false);
}

uint32_t RyPropertyIdOfModifiedName(RyStringRef text)
{
    return PropertyIdOf(text, true);
}

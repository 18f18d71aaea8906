// The list parsers that many commands share: parameters, modifier keys and a time clause; the
// target list is the chunk node's (statements/chunks/target_list.cpp). Their keywords are words of
// the factor table.
#include <memory>
#include <new>

#include "script/diagnostic_list.h"
#include "script/keyword_tables.h"
#include "script/parameter.h"
#include "script/syntax_node.h"

namespace
{

// The code tells where a list stopped. 396 is shared by the parameter and modifier lists, for an
// item followed by something other than a comma or "else".
enum : uint16_t
{
    kParseErrorTimeClause = 392,
    kParseErrorNotAKey = 393,
    kParseErrorParameter = 394,
    kParseErrorAfterItem = 396,
    kParseErrorNoKey = 397,
    kParseErrorAfterParameter = 399,
};

// Records the parse error at the scanner's position and answers the error status.
RyParseStatus Fail(RyTokenScanner &scanner, uint16_t code)
{
    RyParseErrors->AddFromScanner(code, scanner);
    return kRyParseStatusError;
}

bool IsWord(RyTokenScanner &scanner, RyTokenClass token_class, const char *word)
{
    return token_class == kRyCharClassIdentifier && scanner.IsToken(word);
}

// The factor-table row of the current token, or null.
const RyKeywordRow *FactorRow(RyTokenScanner &scanner)
{
    const RyKeywordRow *row = nullptr;
    // A word missing from the table and a failed lookup both come back as null, so callers treat
    // them alike.
    if (scanner.LookupKeyword(kRyKeywordTableFactors, row) != kRyParseStatusNormal) return nullptr;
    return row;
}

// Answers 0 for anything that is not a modifier, which the caller takes as a fault, so no real key
// may map to 0. The row's type is tested before its id, because an id counts here only among
// function rows.
uint16_t ModifierBit(RyTokenScanner &scanner, RyTokenClass token_class)
{
    if (token_class != kRyCharClassIdentifier) return 0;
    const RyKeywordRow *row = FactorRow(scanner);
    if (row == nullptr || row->type != kRyKeywordTypeFunction) return 0;
    switch (row->id)
    {
    case 205:
        return 1;
    case 41:
    case 47:
        return 2;
    case 158:
        return 4;
    default:
        return 0;
    }
}

} // namespace

RyParseStatus RyStatement::ParseParameterList(RyTokenScanner &scanner, RyParameter *&x_first)
{
    // Finds the tail of a chain the caller may already hold, so new parameters go after it.
    RyParameter *last = x_first;
    while (last != nullptr && last->GetNext() != nullptr)
        last = last->GetNext();
    bool comma_pending = false;
    for (;;)
    {
        if (ElseFollows(scanner)) return kRyParseStatusNormal;
        RyTokenClass token_class;
        RyParseStatus status = scanner.Next(token_class);
        if (status == kRyParseStatusError) return status;
        // Running out of tokens is fine for an empty list, but after a comma a parameter is still
        // owed.
        if (status != kRyParseStatusNormal)
            return comma_pending ? Fail(scanner, kParseErrorParameter) : kRyParseStatusNormal;
        (void)scanner.Backup();
        // Owned here until it is linked, so a parameter that fails to parse is freed while the
        // earlier ones stay in the caller's chain.
        std::unique_ptr<RyParameter> parameter(new (std::nothrow) RyParameter);
        if (parameter == nullptr || parameter->Parse(scanner) != kRyParseStatusNormal)
            return Fail(scanner, kParseErrorParameter);
        if (last == nullptr)
            x_first = parameter.get();
        else
            last->SetNext(parameter.get());
        last = parameter.release();
        if (ElseFollows(scanner)) return kRyParseStatusNormal;
        status = scanner.Next(token_class);
        if (status == kRyParseStatusError) return Fail(scanner, kParseErrorAfterParameter);
        if (status != kRyParseStatusNormal) return kRyParseStatusNormal;
        if (token_class != kRyCharClassComma) return Fail(scanner, kParseErrorAfterItem);
        comma_pending = true;
    }
}

RyParseStatus RyStatement::ParseModifierKeys(RyTokenScanner &scanner, uint16_t &x_mask)
{
    // At least one key is needed, and a comma must be followed by another. Bits are added to what
    // the caller passed: from 0, shift then command gives 1, then 1 | 2 = 3. A repeated key
    // changes nothing, and a failure leaves the bits gathered so far.
    for (;;)
    {
        RyTokenClass token_class;
        if (scanner.Next(token_class) != kRyParseStatusNormal)
            return Fail(scanner, kParseErrorNoKey);
        uint16_t bit = ModifierBit(scanner, token_class);
        if (bit == 0) return Fail(scanner, kParseErrorNotAKey);
        x_mask = uint16_t(x_mask | bit);
        if (ElseFollows(scanner)) return kRyParseStatusNormal;
        RyParseStatus status = scanner.Next(token_class);
        if (status == kRyParseStatusError) return status;
        if (status != kRyParseStatusNormal) return kRyParseStatusNormal;
        if (token_class != kRyCharClassComma) return Fail(scanner, kParseErrorAfterItem);
    }
}

RyParseStatus RyStatement::ParseTimeClause(RyTokenScanner &scanner, RyExpression *&r_expression,
                                           uint16_t &r_unit)
{
    // Both outputs are set before any token is read, so a missing clause succeeds with a null
    // expression and ticks.
    r_expression = nullptr;
    r_unit = kTimeUnitTicks;
    RyTokenClass token_class;
    RyParseStatus status = scanner.Next(token_class);
    if (status == kRyParseStatusError) return status;
    if (status != kRyParseStatusNormal) return kRyParseStatusNormal;
    const RyKeywordRow *row = token_class == kRyCharClassIdentifier ? FactorRow(scanner) : nullptr;
    if (row == nullptr || row->type != kRyKeywordTypeIn)
    {
        (void)scanner.Backup();
        return kRyParseStatusNormal;
    }
    if (scanner.ParseExpression(false, true, r_expression) != kRyParseStatusNormal)
        return Fail(scanner, kParseErrorTimeClause);
    status = scanner.Next(token_class);
    // From here on the expression is already in the caller's slot, even when an error is returned.
    if (status == kRyParseStatusError) return status;
    if (status != kRyParseStatusNormal) return kRyParseStatusNormal;
    row = token_class == kRyCharClassIdentifier ? FactorRow(scanner) : nullptr;
    // The unit constants equal the function ids, so the id is stored as it is: "in 2 seconds"
    // gives 192. The singular "second" is a chunk word in the table and needs the text test below.
    // Any other token is put back for the caller.
    if (row != nullptr && row->type == kRyKeywordTypeFunction &&
        (row->id == kTimeUnitMilliseconds || row->id == kTimeUnitSeconds ||
         row->id == kTimeUnitTicks))
        r_unit = row->id;
    else if (row != nullptr && row->type == kRyKeywordTypeChunk && scanner.IsToken("second"))
        r_unit = kTimeUnitSeconds;
    else
        (void)scanner.Backup();
    return kRyParseStatusNormal;
}

bool RyStatement::ElseFollows(RyTokenScanner &scanner)
{
    RyTokenClass token_class;
    // False covers both the end of the tokens and a scanner error. The list loops call Next again
    // themselves to tell the two apart.
    if (scanner.Next(token_class) != kRyParseStatusNormal) return false;
    bool is_else = IsWord(scanner, token_class, "else");
    (void)scanner.Backup();
    return is_else;
}

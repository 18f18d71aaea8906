// Parsing and running "_internal" and its engine verb.
#include "statements/language/internal_command.h"

#include <cstdio>
#include <cstring>
#include <iterator>

#include "foundation/values/error.h"
#include "modules/canvas/canvas_path.h"
#include "script/diagnostic_list.h"
#include "script/error_numbers.h"
#include "statements/language/statement_words.h"

// Reads the words after "_internal", makes the sub-statement they name and runs it. Parse tries
// this table first and the engine's rows second, so a mode row with the same words wins. The
// chosen row's create function makes the statement, which then reads its own operands and is kept
// for Exec, so Exec needs a Parse that succeeded. The engine's one verb turns a path text into its
// bounding box.
RyInternalVerbTable RyInternalModeVerbs = {};

namespace
{

RyStatement *NewGetBBox()
{
    return new (std::nothrow) RyVectorPathGetBBoxStatement;
}

const RyInternalVerb kEngineVerbs[] = {
    {"vectorpath", "getbbox", &NewGetBBox},
};

// Verbs compare exactly, case included.
bool TokenIsExactly(const RyTokenScanner &scanner, const char *word)
{
    // Bytes are compared one to one with UTF-16 units, so the table words have to be plain ASCII.
    // Comparing lengths first keeps the loop inside the token and refuses a token that merely
    // begins with the word.
    uint32_t length = uint32_t(std::strlen(word));
    if (scanner.GetTokenLength() != length) return false;
    const char16_t *units = scanner.GetTokenChars();
    for (uint32_t i = 0; i < length; i++)
        if (units[i] != char16_t(static_cast<unsigned char>(word[i]))) return false;
    return true;
}

// The row the verb (and its second word) names in the table, or null; a second word that
// does not match is given back.
const RyInternalVerb *FindRow(RyTokenScanner &scanner, const RyInternalVerb *table, uint32_t count)
{
    for (const RyInternalVerb *row = table; row != table + count; row++)
    {
        if (!TokenIsExactly(scanner, row->first)) continue;
        // A one-word row matches at once, so it would hide a later row with the same first word
        // and a second one.
        if (row->second == nullptr) return row;
        // Taken while the verb is the current token, so after a failed second word the next row,
        // or the next table, compares the verb again.
        RyTokenScanner::Mark verb = scanner.GetMark();
        RyTokenClass token_class;
        if (scanner.Next(token_class) == kRyParseStatusNormal &&
            token_class == kRyCharClassIdentifier && TokenIsExactly(scanner, row->second))
            return row;
        scanner.ReturnTo(verb);
    }
    return nullptr;
}

} // namespace

RyParseStatus RyInternalCommand::Parse(RyTokenScanner &scanner)
{
    InitPosition(scanner);
    RyTokenClass token_class;
    if (scanner.Next(token_class) != kRyParseStatusNormal || token_class != kRyCharClassIdentifier)
        return RyStatementFail(scanner, kRyParseErrorVerb);
    const RyInternalVerb *row =
        FindRow(scanner, RyInternalModeVerbs.verbs, RyInternalModeVerbs.count);
    if (row == nullptr) row = FindRow(scanner, kEngineVerbs, uint32_t(std::size(kEngineVerbs)));
    if (row == nullptr || row->create == nullptr)
        return RyStatementFail(scanner, kRyParseErrorVerb);
    m_verb.reset(row->create());
    if (m_verb == nullptr || m_verb->Parse(scanner) != kRyParseStatusNormal)
        return kRyParseStatusError;
    // The verb must have used up the rest of the line; one further token makes the whole command
    // an error.
    RyParseStatus status = scanner.Next(token_class);
    if (status != kRyParseStatusEndOfLine && status != kRyParseStatusEndOfScript)
        return RyStatementFail(scanner, kRyParseErrorTrailing);
    return kRyParseStatusNormal;
}

void RyInternalCommand::Exec(RyExecContext &context)
{
    m_verb->Exec(context);
    // Any other status becomes an error, so the sub-statement cannot pass one of its own on to the
    // caller.
    if (context.GetStatus() != kRyExecStatusNormal) context.SetStatus(kRyExecStatusError);
}

RyParseStatus RyVectorPathGetBBoxStatement::Parse(RyTokenScanner &scanner)
{
    InitPosition(scanner);
    RyExpression *path = nullptr;
    RyParseStatus status = scanner.ParseExpression(false, true, path);
    // The slot takes the expression before the status is tested, so whatever a failed parse handed
    // back is owned too.
    m_path.reset(path);
    if (status != kRyParseStatusNormal)
        return RyStatementFail(scanner, kRyParseErrorCommandExpression);
    return kRyParseStatusNormal;
}

void RyVectorPathGetBBoxStatement::Exec(RyExecContext &context)
{
    RyOwned<RyString> text;
    if (!context.EvalExprAsString(m_path.get(), kRyExecErrorLinesText, text.out())) return;
    RyGPathRef path = nullptr;
    if (!RyCanvasPathParseInstructions(text, path))
    {
        // The failure is reported through the context's status, so the foundation's pending error
        // is cleared and cannot surface later.
        RyErrorReset();
        context.SetStatus(kRyExecStatusError);
        return;
    }
    RyGRectangle bounds;
    bool bounded = RyGPathGetBounds(path, bounds);
    // The bounds are already copied out, so the path can go here, ahead of both the failing and
    // the normal exit.
    RyGPathRelease(path);
    // Width and height become right and bottom: x 10, y 20, width 30, height 40 print as 10, 20,
    // 40, 60 with ten decimals each. A result of snprintf at or above the buffer size means cut
    // text, which is an error and not a shortened answer.
    char numbers[256];
    if (!bounded ||
        std::snprintf(numbers, sizeof numbers, "%.10lf,%.10lf,%.10lf,%.10lf", double(bounds.x),
                      double(bounds.y), double(bounds.x) + double(bounds.width),
                      double(bounds.y) + double(bounds.height)) >= int(sizeof numbers))
    {
        context.SetStatus(kRyExecStatusError);
        return;
    }
    context.SetTheResultToCString(numbers);
    context.SetStatus(kRyExecStatusNormal);
}

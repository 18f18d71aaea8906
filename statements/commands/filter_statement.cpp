// The filter command.
#include "statements/commands/filter_statement.h"

#include "exec/engine/engine.h"
#include "exec/text/filters.h"
#include "script/diagnostic_list.h"
#include "script/exec_context.h"
#include "script/variable.h"
#include "script/variable_ref.h"
#include "statements/chunks/chunk.h"
#include "statements/language/statement_words.h"

namespace
{

// The parse codes go to RyStatementFail, the exec codes to the evaluation calls and Throw.
// kParseErrorSource also reports a missing "of" or "on" and a bad "into" container.
enum : uint16_t
{
    kParseErrorSource = 127,
    kParseErrorPattern = 128,
    kParseErrorMatchWord = 129,

    kExecErrorSource = 206,
    kExecErrorPattern = 207,
    kExecErrorFilter = 208,
};

// Exec sends lines and items through the string filters and the other kinds through the array
// filters.
constexpr uint32_t kChunkLines = 61;
constexpr uint32_t kChunkItems = 64;
constexpr uint32_t kChunkElements = 72;
constexpr uint32_t kChunkKeys = 74;

// Whether the next token is one of the words; it is consumed only then.
// A destination chunk (a variable or a text chunk of one) when one parses, with its errors
// locked out; else, for a source, any factor.
RyParseStatus ParseContainer(RyTokenScanner &scanner, bool factor_too, RyExpressionSlot &r_slot)
{
    RyTokenScanner::Mark start = scanner.GetMark();
    auto *chunk = new (std::nothrow) RyChunk(true);
    // The slot takes the chunk before it is parsed, so the reset below also drops a half-parsed
    // one.
    r_slot.reset(chunk);
    // Nothing may return between the two counter steps, or errors would stay locked out after this
    // function.
    RyErrorLock++;
    bool parsed = chunk != nullptr && chunk->Parse(scanner, false) == kRyParseStatusNormal;
    RyErrorLock--;
    if (parsed) return kRyParseStatusNormal;
    r_slot.reset();
    // The failed attempt may have consumed tokens; the factor has to be read from the same first
    // token.
    scanner.ReturnTo(start);
    if (!factor_too) return kRyParseStatusError;
    RyExpression *source = nullptr;
    RyParseStatus status = scanner.ParseExpression(true, false, source);
    r_slot.reset(source);
    return status;
}

RyChunk *AsContainer(RyExpression *expression)
{
    // Null for a null expression and for one that is not a chunk; Store relies on the latter to
    // fall through to "it".
    return dynamic_cast<RyChunk *>(expression);
}

} // namespace

// [KIND "of"|"on"] SOURCE MATCHWORD ["regex"|"wildcard"] ["pattern"] PATTERN ["into"|"onto"
// CONTAINER]. With "where", the words between the match word and the pattern are not looked for.
RyParseStatus RyFilterStatement::Parse(RyTokenScanner &scanner)
{
    InitPosition(scanner);
    bool kind = true;
    if (RyStatementSkipWord(scanner, {"lines", "menuitems"}))
        m_chunk_kind = kChunkLines;
    else if (RyStatementSkipWord(scanner, {"items"}))
        m_chunk_kind = kChunkItems;
    else if (RyStatementSkipWord(scanner, {"keys"}))
        m_chunk_kind = kChunkKeys;
    else if (RyStatementSkipWord(scanner, {"elements"}))
        m_chunk_kind = kChunkElements;
    else
        kind = false;
    // "of" or "on" is required only after a kind word: "filter lines of x" needs it, while in
    // "filter x" the source follows at once and m_chunk_kind keeps its initial value.
    if (kind && !RyStatementSkipWord(scanner, {"of", "on"}))
        return RyStatementFail(scanner, kParseErrorSource);

    RyParseStatus status = ParseContainer(scanner, true, m_source);
    if (status != kRyParseStatusNormal) return RyStatementFail(scanner, kParseErrorSource);

    if (RyStatementSkipWord(scanner, {"with", "matching"}))
        m_exclude = false;
    else if (RyStatementSkipWord(scanner, {"without"}))
        m_exclude = true;
    else if (RyStatementSkipWord(scanner, {"not", "no"}))
    {
        if (!RyStatementSkipWord(scanner, {"matching"}))
            return RyStatementFail(scanner, kParseErrorMatchWord);
        m_exclude = true;
    }
    else if (RyStatementSkipWord(scanner, {"where"}))
        m_mode = kModeCondition;
    else
        return RyStatementFail(scanner, kParseErrorMatchWord);
    // "wildcard" and "pattern" are optional and set nothing: "with p", "with pattern p" and "with
    // wildcard pattern p" parse alike.
    if (m_mode != kModeCondition)
    {
        if (RyStatementSkipWord(scanner, {"regex"}))
            m_mode = kModeRegex;
        else
            (void)RyStatementSkipWord(scanner, {"wildcard"});
        (void)RyStatementSkipWord(scanner, {"pattern"});
    }

    RyExpression *pattern = nullptr;
    status = scanner.ParseExpression(false, false, pattern);
    m_pattern.reset(pattern);
    if (status != kRyParseStatusNormal) return RyStatementFail(scanner, kParseErrorPattern);

    // Without "into" or "onto" the container is not parsed and m_into stays null, which Store
    // takes as the sign to write back to the source.
    if (RyStatementSkipWord(scanner, {"into", "onto"}) &&
        ParseContainer(scanner, false, m_into) != kRyParseStatusNormal)
        return RyStatementFail(scanner, kParseErrorSource);
    return kRyParseStatusNormal;
}

void RyFilterStatement::Exec(RyExecContext &context)
{
    context.SetPosition(GetLine(), GetColumn());
    RyOwned<RyValue> source;
    if (!context.EvalExprAsValue(m_source.get(), kExecErrorSource, source.out())) return;
    RyOwned<RyString> pattern;
    // A condition is not evaluated here: the filter gets the expression itself, and pattern stays
    // null.
    if (m_mode != kModeCondition &&
        !context.EvalExprAsString(m_pattern.get(), kExecErrorPattern, pattern.out()))
        return;

    RyOwned<RyValue> output;
    // Each branch converts the source to its own form first, and a source that cannot be converted
    // ends the command before any filter runs.
    if (m_chunk_kind == kChunkLines || m_chunk_kind == kChunkItems)
    {
        RyOwned<RyString> text;
        if (!context.ConvertToString(source, text.out()))
        {
            context.Throw(kExecErrorSource);
            return;
        }
        bool lines = m_chunk_kind == kChunkLines;
        RyStringRef result = nullptr;
        if (m_mode == kModeRegex)
            RyExecFilters::ExecFilterWithRegex(context, text, pattern, m_exclude, lines, result);
        else if (m_mode == kModeCondition)
            RyExecFilters::ExecFilterWithExpression(context, text, m_pattern.get(), m_exclude,
                                                    lines, result);
        else
            RyExecFilters::ExecFilterWithWildcard(context, text, pattern, m_exclude, lines, result);
        output.reset(RyValueOf(result));
    }
    else
    {
        RyOwned<RyArray> array;
        if (!context.ConvertToArray(source, array.out(), false))
        {
            context.Throw(kExecErrorSource);
            return;
        }
        // False stands for elements here, as lines being false stands for items above.
        bool keys = m_chunk_kind == kChunkKeys;
        RyArrayRef result = nullptr;
        if (m_mode == kModeRegex)
            RyExecFilters::ExecFilterArrayWithRegex(context, array, pattern, m_exclude, keys,
                                                    result);
        else if (m_mode == kModeCondition)
            RyExecFilters::ExecFilterArrayWithExpression(context, array, m_pattern.get(), m_exclude,
                                                         keys, result);
        else
            RyExecFilters::ExecFilterArrayWithWildcard(context, array, pattern, m_exclude, keys,
                                                       result);
        output.reset(RyValueOf(result));
    }
    // The filter calls report failure only through the context, so this one check serves all six.
    // It must come before Store, so that a failed filter leaves the destination as it was.
    if (context.HasError())
    {
        context.Throw(kExecErrorFilter);
        return;
    }
    // A filter that leaves its result null still stores something: the empty string replaces the
    // old contents.
    Store(context, output != nullptr ? output.get() : RyValueOf(kRyEmptyString));
}

// Into the "into" container, else back into the source container, else into "it".
void RyFilterStatement::Store(RyExecContext &context, RyValueRef output)
{
    // "filter lines of x with p" overwrites x; adding "into y" writes y and leaves x alone. A
    // source that is not a chunk, with no "into", gives null here.
    RyChunk *destination =
        m_into != nullptr ? AsContainer(m_into.get()) : AsContainer(m_source.get());
    if (destination != nullptr)
    {
        RyExecValue value;
        // The value gets a reference of its own, since output in Exec still holds one and releases
        // it on return.
        RyExecValueSetWithValueRef(value, RyValueRetain(output));
        if (!destination->SetExecValue(context, kRyPutInto, value, false) || context.HasError())
            context.Throw(kExecErrorFilter);
        return;
    }
    RyVariableRef *it = context.GetItVariable();
    RyContainer container;
    if (it == nullptr || !it->EvalContainer(context, container))
    {
        context.Throw(kExecErrorFilter);
        return;
    }
    // The outcome of Set is read from the context's error state on the next line.
    container.Set(context, output, kRyStoreReplace);
    if (context.HasError()) context.Throw(kExecErrorFilter);
}

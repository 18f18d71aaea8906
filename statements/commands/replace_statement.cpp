// Parsing and running "replace". The pattern is checked before anything else is evaluated, so
// an empty pattern leaves the container's text and any side effects of the other operands
// alone.
#include "statements/commands/replace_statement.h"

#include "exec/engine/engine.h"
#include "exec/text/strings.h"
#include "foundation/strings/strings.h"
#include "foundation/values/error.h"
#include "script/diagnostic_list.h"
#include "statements/chunks/chunk.h"
#include "statements/language/statement_words.h"

namespace
{

enum : uint16_t
{
    kParseErrorContainer = 340,
    kParseErrorExpression = 341,
    kParseErrorStyles = 570,
    kExecErrorPattern = 498,
    kExecErrorReplacement = 499,
    kExecErrorContainer = 500,
    kExecErrorNotAField = 884,
};

// Consumes the next token when it is the word; any other token is given back.
bool SkipWord(RyTokenScanner &scanner, const char *word)
{
    RyTokenClass token_class;
    if (scanner.Next(token_class) != kRyParseStatusNormal) return false;
    if (token_class == kRyCharClassIdentifier && scanner.IsToken(word)) return true;
    (void)scanner.Backup();
    return false;
}

} // namespace

RyParseStatus RyReplaceStatement::Parse(RyTokenScanner &scanner)
{
    InitPosition(scanner);
    RyExpression *pattern = nullptr;
    RyParseStatus status = scanner.ParseExpression(false, true, pattern);
    m_pattern.reset(pattern);
    if (status != kRyParseStatusNormal) return RyStatementFail(scanner, kParseErrorExpression);
    (void)SkipWord(scanner, "with");
    RyExpression *replacement = nullptr;
    status = scanner.ParseExpression(false, true, replacement);
    m_replacement.reset(replacement);
    if (status != kRyParseStatusNormal) return RyStatementFail(scanner, kParseErrorExpression);
    (void)SkipWord(scanner, "in");
    auto *container = new (std::nothrow) RyChunk(true);
    m_container.reset(container);
    if (container == nullptr || container->Parse(scanner, false) != kRyParseStatusNormal)
        return RyStatementFail(scanner, kParseErrorContainer);
    if (SkipWord(scanner, "replacing"))
        m_styles = kStylesReplacing;
    else if (SkipWord(scanner, "preserving"))
        m_styles = kStylesPreserving;
    else
        return kRyParseStatusNormal;
    if (!SkipWord(scanner, "styles")) return RyStatementFail(scanner, kParseErrorStyles);
    return kRyParseStatusNormal;
}

void RyReplaceStatement::Exec(RyExecContext &context)
{
    RyOwned<RyString> pattern, replacement;
    if (!context.EvalExprAsString(m_pattern.get(), kExecErrorPattern, pattern.out())) return;
    if (RyStringGetLength(pattern) == 0)
    {
        context.Throw(kExecErrorPattern);
        return;
    }
    if (!context.EvalExprAsString(m_replacement.get(), kExecErrorReplacement, replacement.out()))
        return;
    if (m_styles != kStylesNone)
    {
        // Styled text lives only in fields, and a field's text range comes with the fields.
        context.Throw(kExecErrorNotAField);
        return;
    }
    RyOwned<RyString> text, changed;
    if (!context.EvalExprAsString(m_container.get(), kExecErrorContainer, text.out())) return;
    if (!RyStringMutableCopy(text, changed.out()))
    {
        context.Throw(kExecErrorContainer);
        return;
    }
    RyExecStrings::ExecReplace(context, pattern, replacement, changed);
    if (context.HasError()) return;
    // Frozen here, where it has one owner, the text is stored without another copy.
    RyStringRef frozen;
    if (!RyStringCopyAndRelease(changed, frozen))
    {
        RyErrorReset();
        context.Throw(kExecErrorContainer);
        return;
    }
    // The copy took over the mutable text's reference.
    (void)changed.take();
    RyOwned<RyString> result(frozen);
    (void)m_container->SetText(context, kRyPutInto, result, false);
}

// Parsing the control structures and handing their parts to the engine's routines.
#include "statements/language/control_structures.h"

#include <cstdio>

#include "exec/engine/engine.h"
#include "script/diagnostic_list.h"
#include "script/literal_text_statement.h"
#include "script/syntax_node_factories.h"
#include "script/variable_ref.h"
#include "statements/language/handler_call.h"
#include "statements/language/statement_words.h"

namespace
{

// Some codes cover more than one failure: 328 reports a bad start value and also a bad step, and
// 339 covers both a missing "end" and an "end" that names something else.
enum : uint16_t
{
    kParseErrorIfCondition = 184,
    kParseErrorIfEndOfScript = 185,
    kParseErrorIfStatement = 186,
    kParseErrorIfScanner = 187,
    kParseErrorIfToken = 188,
    kParseErrorIfNoThen = 189,
    kParseErrorIfMisplacedWord = 190,
    kParseErrorCatchVariable = 219,
    kParseErrorRepeatStatement = 319,
    kParseErrorRepeatForm = 320,
    kParseErrorRepeatEndAfterRepeat = 321,
    kParseErrorRepeatScanner = 322,
    kParseErrorRepeatEndAfterForm = 323,
    kParseErrorRepeatMisplacedWord = 325,
    kParseErrorRepeatBodyScanner = 326,
    kParseErrorRepeatEnd = 327,
    kParseErrorRepeatStart = 328,
    kParseErrorRepeatVariable = 330,
    kParseErrorRepeatDownWithoutTo = 331,
    kParseErrorRepeatNothingAfterVariable = 332,
    kParseErrorRepeatNoIn = 333,
    kParseErrorRepeatToken = 334,
    kParseErrorRepeatNoEquals = 335,
    kParseErrorRepeatWrongWord = 336,
    kParseErrorRepeatNothingAfterStart = 337,
    kParseErrorRepeatNothingAfterWith = 338,
    kParseErrorRepeatNoEndRepeat = 339,
    kParseErrorCase = 409,
    kParseErrorSwitchExpression = 410,
    kParseErrorSwitchStatement = 411,
    kParseErrorSwitchScanner = 412,
    kParseErrorSwitchToken = 413,
    kParseErrorSwitchEnd = 414,
    kParseErrorTryStatement = 425,
    kParseErrorTryScanner = 426,
    kParseErrorTryToken = 427,
    kParseErrorTryEnd = 428,
};

// Ids of the repeat-form words.
enum : uint16_t
{
    // These are matched against the row ids of the repeat-forms keyword table, so they must agree
    // with it. RyWaitStatement uses the same table and repeats the values 5 and 6 for "until" and
    // "while".
    kFormEach = 1,
    kFormFor = 2,
    kFormForever = 3,
    kFormStep = 4,
    kFormUntil = 5,
    kFormWhile = 6,
    kFormWith = 7,
    kFormTimes = 8,
};

// The kind of loop that ParseForm stores and Exec switches on. "for each" has no value of its own:
// it is stored as a count and told apart by its variable being set.
enum : uint16_t
{
    kLoopCount = 2,
    kLoopForever = 3,
    kLoopUntil = 5,
    kLoopWhile = 6,
    kLoopWith = 7,
};

// The nesting of structures being parsed now.
uint32_t s_block_depth = 0;

// Counts one more level for as long as it lives; `Entered` is false past the bound.
class BlockLevel
{
  public:
    // The level is counted even when it goes past the bound, and the destructor takes it off again
    // in either case, so the many early returns of the parsers keep the depth balanced.
    BlockLevel() { s_block_depth++; }
    ~BlockLevel() { s_block_depth--; }
    // A copy would count down twice for one count up.
    BlockLevel(const BlockLevel &) = delete;
    BlockLevel &operator=(const BlockLevel &) = delete;
    // The test runs after the level has been counted, hence <= : a structure at exactly
    // kRyMaxBlockDepth is accepted and the next one inside it is refused.
    bool Entered() const { return s_block_depth <= kRyMaxBlockDepth; }
};

// The command-table row of the current token, or null when it is no such word.
const RyKeywordRow *CommandRow(RyTokenScanner &scanner, RyTokenClass token_class)
{
    const RyKeywordRow *row = nullptr;
    if (token_class != kRyCharClassIdentifier ||
        scanner.LookupKeyword(kRyKeywordTableCommands, row) != kRyParseStatusNormal)
        return nullptr;
    return row;
}

// Words such as "then", "else", "end", "case" and "catch" share a table with the commands but have
// another type. They stop a body instead of starting a statement. A null row, meaning a word
// outside the table, does not stop it.
bool IsStructureWord(const RyKeywordRow *row)
{
    return row != nullptr && row->type != kRyKeywordTypeCommand;
}

// The current token as a repeat-form word: its id, or 0.
uint16_t FormWord(RyTokenScanner &scanner, RyTokenClass token_class)
{
    const RyKeywordRow *row = nullptr;
    if (token_class != kRyCharClassIdentifier ||
        scanner.LookupKeyword(kRyKeywordTableRepeatForms, row) != kRyParseStatusNormal)
        return 0;
    // The ids start at 1, which leaves 0 free to mean that the token is no such word.
    return row->id;
}

// Whether the line (or the script) ends at the next token; nothing is consumed.
bool AtLineEnd(RyTokenScanner &scanner)
{
    RyTokenClass token_class;
    RyParseStatus status = scanner.Next(token_class);
    // The line end is only noticed, not passed: the caller still has to call SkipEndOfLine.
    if (status == kRyParseStatusEndOfLine || status == kRyParseStatusEndOfScript) return true;
    // Only a normal status has delivered a token that can be put back. A scanner failure is
    // answered with false, like a line that goes on.
    if (status == kRyParseStatusNormal) (void)scanner.Backup();
    return false;
}

// Passes every token up to the end of the line.
RyParseStatus SkipRestOfLine(RyTokenScanner &scanner)
{
    for (;;)
    {
        RyTokenClass token_class;
        RyParseStatus status = scanner.Next(token_class);
        // What comes back is the status that stopped the loop, so it is never normal. The parser
        // of "try" uses it to tell a line end from the end of the script.
        if (status != kRyParseStatusNormal) return status;
    }
}

// A word that names a variable the structure may assign: an identifier that is no
// factor-table keyword and no constant, found or made in the scope being parsed.
bool ReadAssignableVariable(RyTokenScanner &scanner, RyTokenClass token_class,
                            std::unique_ptr<RyVariableRef> &r_variable)
{
    if (token_class != kRyCharClassIdentifier) return false;
    const RyKeywordRow *row = nullptr;
    // Keeps words such as "in" and "to" from becoming variables; the loop forms need them as
    // separators.
    if (scanner.LookupKeyword(kRyKeywordTableFactors, row) == kRyParseStatusNormal) return false;
    RyExpression *literal = nullptr;
    RyParseStatus constant = scanner.LookupConstant(literal);
    // The lookup may build a literal merely to answer whether the word is a constant. It is of no
    // use here and is freed on both outcomes; deleting null does nothing.
    delete literal;
    if (constant == kRyParseStatusNormal) return false;
    RyVariableRef *reference = nullptr;
    // Comes last because it may create the variable: a word refused above must not leave one
    // behind in the scope.
    if (!scanner.FindOrCreateVariable(scanner.GetTokenName(), nullptr, reference)) return false;
    r_variable.reset(reference);
    return true;
}

// What a body loop met at its next token.
enum class BodyItem
{
    // A statement, parsed and appended, or failed (`parsed` tells).
    kStatement,
    // A structure word of the command table; its row is given.
    kWord,
    // The end of the script right after a line end.
    kEndAfterLine,
    // The end of the script in mid-line.
    kEndInLine,
    // The scanner returned some status other than normal, end of line or end of script.
    kScannerFailure,
    // A token that starts no statement.
    kBadToken,
};

// Reads the next body item across line ends, appending a parsed statement to the chain.
BodyItem ReadBodyItem(RyTokenScanner &scanner, RyStatementChain &x_chain, bool &r_parsed,
                      const RyKeywordRow *&r_row)
{
    // Goes round again only after a line end, so blank lines cost one turn each and every other
    // outcome returns.
    for (;;)
    {
        RyTokenClass token_class;
        RyParseStatus status = scanner.Next(token_class);
        if (status == kRyParseStatusEndOfLine)
        {
            // The two ways of meeting the end of the script are kept apart because callers differ:
            // "switch" and "try" accept an end in mid-line but fail on one that follows a line
            // end, while "repeat" fails on both, with different codes.
            if (scanner.SkipEndOfLine() == kRyParseStatusEndOfScript)
                return BodyItem::kEndAfterLine;
            continue;
        }
        if (status == kRyParseStatusEndOfScript) return BodyItem::kEndInLine;
        if (status != kRyParseStatusNormal) return BodyItem::kScannerFailure;
        r_row = CommandRow(scanner, token_class);
        // The word has been consumed, so the caller reads on from the token after it.
        if (IsStructureWord(r_row)) return BodyItem::kWord;
        RyStatement *statement = RyNewBodyStatement(scanner, token_class);
        if (statement == nullptr) return BodyItem::kBadToken;
        // Appended before it is parsed, so the chain already holds the statement if the parse
        // fails. The caller learns of the failure only through r_parsed, as the item is kStatement
        // either way.
        x_chain.Append(statement);
        r_parsed = statement->Parse(scanner) == kRyParseStatusNormal;
        return BodyItem::kStatement;
    }
}

// After "end": whether the closing word follows.
bool EndNames(RyTokenScanner &scanner, const char *word)
{
    // The token is consumed even when it is the wrong word. That does no harm, as each caller
    // fails the parse in that case.
    RyTokenClass token_class;
    return scanner.Next(token_class) == kRyParseStatusNormal &&
           token_class == kRyCharClassIdentifier && scanner.IsToken(word);
}

} // namespace

// Chooses the node by the kind of token and leaves the parsing to the caller. Null can mean a
// token that starts no statement or a failed allocation, and the callers report both as a bad
// token.
RyStatement *RyNewBodyStatement(RyTokenScanner &scanner, RyTokenClass token_class)
{
    if (token_class == kRyCharClassTagText) return new (std::nothrow) RyHtmlLiteralStatement;
    if (token_class != kRyCharClassIdentifier) return nullptr;
    // A word in the command table that is not a command gives null, so a structure word cannot
    // turn into a handler call.
    const RyKeywordRow *row = CommandRow(scanner, token_class);
    if (row != nullptr)
        return row->type == kRyKeywordTypeCommand ? RyNewStatement(row->id) : nullptr;
    // Every other identifier is taken as the name of a handler. A misspelt command therefore gets
    // through here as a call.
    return new (std::nothrow) RyHandlerCallStatement(scanner.GetTokenName());
}

RyParseStatus RyIfStatement::Parse(RyTokenScanner &scanner)
{
    InitPosition(scanner);
    // Has to live to the end of the function, because the statements parsed below may be
    // structures that count their own levels on top of this one.
    BlockLevel level;
    if (!level.Entered()) return RyStatementFail(scanner, kParseErrorIfStatement);
    RyExpression *condition = nullptr;
    RyParseStatus parsed = scanner.ParseExpression(false, true, condition);
    m_condition.reset(condition);
    if (parsed != kRyParseStatusNormal) return RyStatementFail(scanner, kParseErrorIfCondition);

    // The part that the next statement belongs to. It stays kNone until "then" or "else" is read,
    // and that is how a missing "then" is noticed.
    enum Part
    {
        kNone,
        kThen,
        kElse
    } part = kNone;
    // L0 nothing after the condition yet, L1 a one-line then statement, L2 a line ended before
    // a block was opened, L3 a then block (or a then part an else line may follow), L4 an else
    // block.
    int layout = 0;
    // Whether a statement may come next. "then" and "else" set it, and it stays set through a
    // block. After a lone then statement it is cleared, and from then on only an "else" can
    // continue the structure.
    bool expecting = false;
    for (;;)
    {
        RyTokenClass token_class;
        RyParseStatus status = scanner.Next(token_class);
        // The end of the script in mid-line closes the structure as it stands, whereas one that
        // follows a line end fails with 185 further down.
        if (status == kRyParseStatusEndOfScript) return kRyParseStatusNormal;
        if (status == kRyParseStatusEndOfLine)
        {
            switch (layout)
            {
            case 0:
                // A "then" that ends the condition's line opens a block. Without one the layout is
                // 2, so that "then" may still begin the next line.
                layout = part == kThen ? 3 : 2;
                break;
            case 1:
                // A one-line "if x then foo else" with nothing after the "else" ends here with an
                // empty else part. The line end is left for the enclosing parser.
                if (part == kElse) return kRyParseStatusNormal;
                // After "if x then foo" the next line may hold an "else". Anything else found
                // there is put back and belongs to the enclosing body.
                layout = 2;
                expecting = false;
                break;
            case 2:
                // The part word stood on its own line, so a block follows: after "else" the else
                // block, otherwise the then block.
                layout = part == kElse ? 4 : 3;
                break;
            case 3:
                // An "else" at the end of its line after a then block opens the else block. A
                // plain line end inside the then block changes nothing.
                if (part == kElse) layout = 4;
                break;
            default:
                break;
            }
            if (scanner.SkipEndOfLine() == kRyParseStatusEndOfScript)
                return RyStatementFail(scanner, kParseErrorIfEndOfScript);
            continue;
        }
        if (status != kRyParseStatusNormal) return RyStatementFail(scanner, kParseErrorIfScanner);
        const RyKeywordRow *row = CommandRow(scanner, token_class);
        if (row != nullptr && row->type == kRyKeywordTypeThen)
        {
            part = kThen;
            expecting = true;
            continue;
        }
        if (row != nullptr && row->type == kRyKeywordTypeElse)
        {
            part = kElse;
            expecting = true;
            continue;
        }
        if (IsStructureWord(row))
        {
            // The one-line form takes no "end if". In "if x then foo" followed by "end repeat",
            // the "end" is put back for the loop around it.
            if (!expecting)
            {
                (void)scanner.Backup();
                return kRyParseStatusNormal;
            }
            // Inside a block, "end if" is the only structure phrase accepted. "end repeat" here,
            // or a stray "case", fails with 190.
            if (row->type == kRyKeywordTypeEnd && EndNames(scanner, "if"))
                return kRyParseStatusNormal;
            return RyStatementFail(scanner, kParseErrorIfMisplacedWord);
        }
        if (!expecting)
        {
            // A statement directly after the condition means that "then" was left out. Once a part
            // has been read, it is simply the first statement after a finished one-line form, and
            // it is put back.
            if (part == kNone) return RyStatementFail(scanner, kParseErrorIfNoThen);
            (void)scanner.Backup();
            return kRyParseStatusNormal;
        }
        RyStatement *statement = RyNewBodyStatement(scanner, token_class);
        if (statement == nullptr) return RyStatementFail(scanner, kParseErrorIfToken);
        (part == kElse ? m_else : m_then).Append(statement);
        // The statement is already in its chain at this point, so a failed parse leaves no node
        // without an owner.
        if (statement->Parse(scanner) != kRyParseStatusNormal)
            return RyStatementFail(scanner, kParseErrorIfStatement);
        // After a then statement the layout decides whether more may follow: at 0 or 2 it was the
        // only one, at 3 the block goes on. An else statement finishes the whole structure unless
        // the layout is 4, so "else bar" on one line needs no "end if".
        if (part == kThen)
        {
            if (layout == 0)
            {
                layout = 1;
                expecting = false;
            }
            else if (layout == 2)
                expecting = false;
            else if (layout != 3)
                return kRyParseStatusError;
        }
        else if (layout != 4)
            return kRyParseStatusNormal;
    }
}

void RyIfStatement::Exec(RyExecContext &context)
{
    // Nothing is evaluated here. The engine gets the condition as a tree and the first statement
    // of each part, and chooses between them.
    RyExecEngine::ExecIf(context, m_condition.get(), m_then.GetFirst(), m_else.GetFirst(),
                         GetLine(), GetColumn());
}

RyParseStatus RyRepeatStatement::Parse(RyTokenScanner &scanner)
{
    InitPosition(scanner);
    BlockLevel level;
    if (!level.Entered()) return RyStatementFail(scanner, kParseErrorRepeatStatement);
    // The order is fixed: ParseForm leaves the scanner at the start of the line after the loop
    // header, which is where ParseBody begins. Its failures have already been reported, so the
    // status is passed up unchanged.
    RyParseStatus status = ParseForm(scanner);
    if (status != kRyParseStatusNormal) return status;
    return ParseBody(scanner);
}

RyParseStatus RyRepeatStatement::ParseForm(RyTokenScanner &scanner)
{
    RyTokenClass token_class;
    RyParseStatus status = scanner.Next(token_class);
    // A bare "repeat" is an endless loop. The script must go on after the line, or the parse fails
    // with 321.
    if (status == kRyParseStatusEndOfLine || status == kRyParseStatusEndOfScript)
    {
        loop_form = kLoopForever;
        if (scanner.SkipEndOfLine() != kRyParseStatusNormal)
            return RyStatementFail(scanner, kParseErrorRepeatEndAfterRepeat);
        return kRyParseStatusNormal;
    }
    if (status != kRyParseStatusNormal) return RyStatementFail(scanner, kParseErrorRepeatScanner);
    RyExpression *expression = nullptr;
    switch (FormWord(scanner, token_class))
    {
    case 0:
    {
        // A count; whatever follows it on the line, "times" or not, is passed over.
        (void)scanner.Backup();
        // No form word was found, so the token put back is the first of the count itself, as in
        // "repeat 3 times".
        loop_form = kLoopCount;
        status = scanner.ParseExpression(false, true, expression);
        m_main.reset(expression);
        if (status != kRyParseStatusNormal) return RyStatementFail(scanner, kParseErrorRepeatForm);
        (void)SkipRestOfLine(scanner);
        break;
    }
    case kFormForever:
        loop_form = kLoopForever;
        (void)SkipRestOfLine(scanner);
        break;
    case kFormUntil:
    case kFormWhile:
        // The word can be looked up a second time because no token has been read since the switch.
        loop_form = FormWord(scanner, token_class) == kFormUntil ? kLoopUntil : kLoopWhile;
        status = scanner.ParseExpression(false, true, expression);
        m_main.reset(expression);
        // Stricter than the count form: after an "until" or "while" condition any further token on
        // the line is an error.
        if (status != kRyParseStatusNormal || !AtLineEnd(scanner))
            return RyStatementFail(scanner, kParseErrorRepeatForm);
        break;
    case kFormFor:
        status = ParseFor(scanner);
        if (status != kRyParseStatusNormal) return status;
        break;
    case kFormWith:
        status = ParseWith(scanner);
        if (status != kRyParseStatusNormal) return status;
        break;
    default:
        // "each", "step" or "times" cannot start the form.
        fputs("Repeat: ERROR bad control form\n", stderr);
        return kRyParseStatusError;
    }
    // Every accepted form stops in front of its line end without passing it, so this single call
    // moves on to the body for all of them. A script that ends here fails with 323.
    if (scanner.SkipEndOfLine() != kRyParseStatusNormal)
        return RyStatementFail(scanner, kParseErrorRepeatEndAfterForm);
    return kRyParseStatusNormal;
}

RyParseStatus RyRepeatStatement::ParseFor(RyTokenScanner &scanner)
{
    // Set for both variants. Only the "each" variant fills m_variable, and Exec relies on that to
    // choose the engine routine.
    loop_form = kLoopCount;
    RyTokenClass token_class;
    RyParseStatus status = scanner.Next(token_class);
    RyExpression *expression = nullptr;
    if (status == kRyParseStatusNormal && FormWord(scanner, token_class) == kFormEach)
    {
        const RyKeywordRow *row = nullptr;
        if (scanner.Next(token_class) != kRyParseStatusNormal ||
            scanner.LookupKeyword(kRyKeywordTableBinaryUnits, row) != kRyParseStatusNormal)
            return RyStatementFail(scanner, kParseErrorRepeatForm);
        // Kept as the id from the units table and handed to the engine, which does the splitting.
        // In "repeat for each line x in y" this is the id of "line", the variable is x and the
        // main expression is y.
        m_chunk_type = row->id;
        if (scanner.Next(token_class) != kRyParseStatusNormal ||
            !ReadAssignableVariable(scanner, token_class, m_variable))
            return RyStatementFail(scanner, kParseErrorRepeatVariable);
        // A keyword of the factor table alone is not enough: its type must be that of "in", or the
        // parse fails with 333.
        if (scanner.Next(token_class) != kRyParseStatusNormal ||
            scanner.LookupKeyword(kRyKeywordTableFactors, row) != kRyParseStatusNormal ||
            row->type != kRyKeywordTypeIn)
            return RyStatementFail(scanner, kParseErrorRepeatNoIn);
        status = scanner.ParseExpression(false, true, expression);
        m_main.reset(expression);
        if (status != kRyParseStatusNormal || !AtLineEnd(scanner))
            return RyStatementFail(scanner, kParseErrorRepeatForm);
        return kRyParseStatusNormal;
    }
    // The token was not "each", so it is the start of the count and goes back. A status other than
    // normal has delivered no token to put back.
    if (status == kRyParseStatusNormal) (void)scanner.Backup();
    status = scanner.ParseExpression(false, true, expression);
    m_main.reset(expression);
    if (status != kRyParseStatusNormal) return RyStatementFail(scanner, kParseErrorRepeatForm);
    status = scanner.Next(token_class);
    // "times" is optional, but unlike plain "repeat 3 times" nothing else may follow: "repeat for
    // 3 times" passes and "repeat for 3 foo" fails with 320.
    if (status == kRyParseStatusNormal && FormWord(scanner, token_class) == kFormTimes)
        status = scanner.Next(token_class);
    if (status != kRyParseStatusEndOfLine && status != kRyParseStatusEndOfScript)
        return RyStatementFail(scanner, kParseErrorRepeatForm);
    return kRyParseStatusNormal;
}

// Reads variable, "=", start, an optional "down", "to", end and an optional step, in that order.
// "repeat with i = 10 down to 1 step 3" gives the start 10, the direction -1, the main expression
// 1 and the step 3.
RyParseStatus RyRepeatStatement::ParseWith(RyTokenScanner &scanner)
{
    loop_form = kLoopWith;
    RyTokenClass token_class;
    if (scanner.Next(token_class) != kRyParseStatusNormal)
        return RyStatementFail(scanner, kParseErrorRepeatNothingAfterWith);
    if (!ReadAssignableVariable(scanner, token_class, m_variable))
        return RyStatementFail(scanner, kParseErrorRepeatVariable);
    if (scanner.Next(token_class) != kRyParseStatusNormal)
        return RyStatementFail(scanner, kParseErrorRepeatNothingAfterVariable);
    if (!scanner.IsToken("=")) return RyStatementFail(scanner, kParseErrorRepeatNoEquals);
    RyExpression *expression = nullptr;
    RyParseStatus status = scanner.ParseExpression(false, true, expression);
    // The start value has a slot of its own, because m_main holds the end value in this form.
    m_start.reset(expression);
    if (status != kRyParseStatusNormal) return RyStatementFail(scanner, kParseErrorRepeatStart);

    // "to" (or "rel", "relative") counts up, "down" and such a word counts down.
    const RyKeywordRow *row = nullptr;
    if (scanner.Next(token_class) != kRyParseStatusNormal)
        return RyStatementFail(scanner, kParseErrorRepeatNothingAfterStart);
    // "to" is in the factor table, while "down" is looked for only when that lookup fails. A
    // keyword of another type, such as "in", gets the separate code 336.
    bool keyword = scanner.LookupKeyword(kRyKeywordTableFactors, row) == kRyParseStatusNormal;
    if (!keyword && scanner.IsToken("down"))
    {
        // Only the direction is recorded here. The step keeps the sign it was written with, and
        // the engine receives the two separately.
        m_direction = -1.0;
        if (scanner.Next(token_class) != kRyParseStatusNormal ||
            scanner.LookupKeyword(kRyKeywordTableFactors, row) != kRyParseStatusNormal ||
            row->type != kRyKeywordTypeTo)
            return RyStatementFail(scanner, kParseErrorRepeatDownWithoutTo);
    }
    else if (!keyword)
        return RyStatementFail(scanner, kParseErrorRepeatNothingAfterStart);
    else if (row->type != kRyKeywordTypeTo)
        return RyStatementFail(scanner, kParseErrorRepeatWrongWord);
    // Cleared before it is used again because m_start already owns the earlier tree. If the parse
    // failed without setting the pointer, two slots would otherwise own and delete the same node.
    expression = nullptr;
    status = scanner.ParseExpression(false, true, expression);
    m_main.reset(expression);
    if (status != kRyParseStatusNormal) return RyStatementFail(scanner, kParseErrorRepeatEnd);
    status = scanner.Next(token_class);
    if (status == kRyParseStatusNormal && FormWord(scanner, token_class) == kFormStep)
    {
        expression = nullptr;
        status = scanner.ParseExpression(false, true, expression);
        m_step.reset(expression);
        if (status != kRyParseStatusNormal) return RyStatementFail(scanner, kParseErrorRepeatStart);
        // Reads one token past the step, so that the check below sees the end of the line whether
        // or not a step was written.
        status = scanner.Next(token_class);
    }
    if (status != kRyParseStatusEndOfLine && status != kRyParseStatusEndOfScript)
        return RyStatementFail(scanner, kParseErrorRepeatForm);
    return kRyParseStatusNormal;
}

RyParseStatus RyRepeatStatement::ParseBody(RyTokenScanner &scanner)
{
    for (;;)
    {
        // Declared inside the loop, so that each item starts with a cleared flag and row.
        bool parsed = false;
        const RyKeywordRow *row = nullptr;
        switch (ReadBodyItem(scanner, m_body, parsed, row))
        {
        case BodyItem::kStatement:
            if (!parsed) return RyStatementFail(scanner, kParseErrorRepeatStatement);
            break;
        case BodyItem::kWord:
            // Structures nested in the body consume their own words, so one that shows up here,
            // such as a stray "else" or "case", belongs to nothing and fails with 325.
            if (row->type != kRyKeywordTypeEnd)
                return RyStatementFail(scanner, kParseErrorRepeatMisplacedWord);
            // An "end" has to name this loop: "end if" at this point fails with 339, the same code
            // as a script that runs out after a line end.
            if (!EndNames(scanner, "repeat"))
                return RyStatementFail(scanner, kParseErrorRepeatNoEndRepeat);
            return kRyParseStatusNormal;
        case BodyItem::kEndAfterLine:
            return RyStatementFail(scanner, kParseErrorRepeatNoEndRepeat);
        case BodyItem::kEndInLine:
        case BodyItem::kScannerFailure:
            return RyStatementFail(scanner, kParseErrorRepeatBodyScanner);
        case BodyItem::kBadToken:
            return RyStatementFail(scanner, kParseErrorRepeatToken);
        }
    }
}

void RyRepeatStatement::Exec(RyExecContext &context)
{
    RyStatement *body = m_body.GetFirst();
    uint16_t line = GetLine(), column = GetColumn();
    switch (loop_form)
    {
    case kLoopCount:
        // The variable marks the "for each" variant. A plain count leaves it null.
        if (m_variable != nullptr)
            RyExecEngine::ExecRepeatForEach(context, body, m_main.get(), m_variable.get(),
                                            m_chunk_type, line, column);
        else
            RyExecEngine::ExecRepeatCount(context, body, m_main.get(), line, column);
        break;
    case kLoopUntil:
        RyExecEngine::ExecRepeatUntil(context, body, m_main.get(), line, column);
        break;
    case kLoopWhile:
        RyExecEngine::ExecRepeatWhile(context, body, m_main.get(), line, column);
        break;
    case kLoopWith:
        // The step comes before the start and the end in this call, and it is null when none was
        // written.
        RyExecEngine::ExecRepeatWith(context, body, m_step.get(), m_start.get(), m_main.get(),
                                     m_variable.get(), m_direction, line, column);
        break;
    // Takes kLoopForever, which has no case of its own.
    default:
        RyExecEngine::ExecRepeatForever(context, body, line, column);
        break;
    }
}

RyParseStatus RySwitchStatement::Parse(RyTokenScanner &scanner)
{
    InitPosition(scanner);
    BlockLevel level;
    if (!level.Entered()) return RyStatementFail(scanner, kParseErrorSwitchStatement);
    // The expression is optional. With nothing after "switch", the condition stays null and is
    // passed to the engine that way.
    if (!AtLineEnd(scanner))
    {
        RyExpression *expression = nullptr;
        RyParseStatus status = scanner.ParseExpression(false, true, expression);
        condition.reset(expression);
        if (status != kRyParseStatusNormal)
            return RyStatementFail(scanner, kParseErrorSwitchExpression);
    }
    // Case starts are 16-bit statement indices: a switch with more statements fails.
    uint32_t count = 0;
    for (;;)
    {
        bool parsed = false;
        const RyKeywordRow *row = nullptr;
        switch (ReadBodyItem(scanner, bodies, parsed, row))
        {
        case BodyItem::kStatement:
            // The 65535th statement is still accepted and the next one fails, so the narrowing to
            // 16 bits at a later "case" loses nothing.
            if (!parsed || ++count > UINT16_MAX)
                return RyStatementFail(scanner, kParseErrorSwitchStatement);
            break;
        case BodyItem::kWord:
            // All statements go into one chain, and a case only records how many came before it.
            // Two statements after the first case and one after the second give the starts 0 and
            // 2, and a "default" after those gets 3. Two cases in a row share one start and so one
            // body.
            if (row->type == kRyKeywordTypeCase)
            {
                RyExpression *expression = nullptr;
                RyParseStatus status = scanner.ParseExpression(false, true, expression);
                // Owns the expression until the list has accepted it, so the failing returns in
                // between do not leak it.
                std::unique_ptr<RyExpression> owned(expression);
                if (status != kRyParseStatusNormal || !AtLineEnd(scanner) ||
                    !case_starts.Append(uint16_t(count)))
                    return RyStatementFail(scanner, kParseErrorCase);
                // The start was appended just before and the expression now joins it at the same
                // index. The two lists must stay in step, because the engine is given a single
                // count for both.
                if (!cases.Append(owned.get())) return RyStatementFail(scanner, kParseErrorCase);
                (void)owned.release();
            }
            else if (row->type == kRyKeywordTypeDefault)
                m_default_start = int32_t(count);
            else if (row->type == kRyKeywordTypeEnd)
                return EndNames(scanner, "switch") ? kRyParseStatusNormal
                                                   : RyStatementFail(scanner, kParseErrorSwitchEnd);
            else
                return RyStatementFail(scanner, kParseErrorCase);
            break;
        case BodyItem::kEndAfterLine:
            return RyStatementFail(scanner, kParseErrorSwitchEnd);
        // Accepts a script that ends in mid-line without an "end switch"; an end right after a
        // line break is refused above.
        case BodyItem::kEndInLine:
            return kRyParseStatusNormal;
        case BodyItem::kScannerFailure:
            return RyStatementFail(scanner, kParseErrorSwitchScanner);
        case BodyItem::kBadToken:
            return RyStatementFail(scanner, kParseErrorSwitchToken);
        }
    }
}

void RySwitchStatement::Exec(RyExecContext &context)
{
    // The cases and their starts go over as parallel arrays with one count, and the starts index
    // into the chain that begins at the first body statement.
    RyExecEngine::ExecSwitch(context, condition.get(), cases.GetItems(), cases.GetCount(),
                             m_default_start, case_starts.GetItems(), bodies.GetFirst(), GetLine(),
                             GetColumn());
}

RyParseStatus RyTryStatement::Parse(RyTokenScanner &scanner)
{
    InitPosition(scanner);
    BlockLevel level;
    if (!level.Entered()) return RyStatementFail(scanner, kParseErrorTryStatement);
    // Whatever follows "try" on its line is passed over unread. The line must end in a line end
    // with more script after it, otherwise the parse fails with 428.
    if (SkipRestOfLine(scanner) != kRyParseStatusEndOfLine ||
        scanner.SkipEndOfLine() != kRyParseStatusNormal)
        return RyStatementFail(scanner, kParseErrorTryEnd);
    // Points at the chain that receives the next statement. "catch" and "finally" only redirect
    // it, so one loop fills all three parts.
    RyStatementChain *part = &m_try;
    for (;;)
    {
        bool parsed = false;
        const RyKeywordRow *row = nullptr;
        switch (ReadBodyItem(scanner, *part, parsed, row))
        {
        case BodyItem::kStatement:
            if (!parsed) return RyStatementFail(scanner, kParseErrorTryStatement);
            break;
        case BodyItem::kWord:
            if (row->type == kRyKeywordTypeCatch)
            {
                RyTokenClass token_class;
                // The test for null comes first and refuses a second "catch". Since each one must
                // name an assignable variable, a set variable is enough to show that a "catch" has
                // been read.
                if (m_catch_variable != nullptr ||
                    scanner.Next(token_class) != kRyParseStatusNormal ||
                    !ReadAssignableVariable(scanner, token_class, m_catch_variable))
                    return RyStatementFail(scanner, kParseErrorCatchVariable);
                part = &m_catch;
            }
            else if (row->type == kRyKeywordTypeFinally)
                part = &m_finally;
            else if (row->type == kRyKeywordTypeEnd)
                return EndNames(scanner, "try") ? kRyParseStatusNormal
                                                : RyStatementFail(scanner, kParseErrorTryEnd);
            else
                return RyStatementFail(scanner, kParseErrorTryStatement);
            break;
        case BodyItem::kEndAfterLine:
            return RyStatementFail(scanner, kParseErrorTryEnd);
        // As with "switch", a script that ends in mid-line closes the structure without its "end".
        case BodyItem::kEndInLine:
            return kRyParseStatusNormal;
        case BodyItem::kScannerFailure:
            return RyStatementFail(scanner, kParseErrorTryScanner);
        case BodyItem::kBadToken:
            return RyStatementFail(scanner, kParseErrorTryToken);
        }
    }
}

void RyTryStatement::Exec(RyExecContext &context)
{
    // The catch variable is null when no "catch" was written, and the engine receives it that way
    // along with the three parts.
    RyExecEngine::ExecTry(context, m_try.GetFirst(), m_catch.GetFirst(), m_finally.GetFirst(),
                          m_catch_variable.get(), GetLine(), GetColumn());
}

void RyBreakStatement::Exec(RyExecContext &context)
{
    // Only tells the engine; the enclosing loop or switch is not looked up here, and the parser
    // does not check that there is one.
    RyExecEngine::ExecBreak(context);
}

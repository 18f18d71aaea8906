// Parsing and running "answer" and "ask".
#include "statements/commands/answer_ask.h"

#include <vector>

#include "exec/interface/dialog.h"
#include "exec/interface/multimedia.h"
#include "exec/interface/printing.h"
#include "foundation/strings/string_compare.h"
#include "foundation/values/error.h"
#include "foundation/values/owned.h"
#include "objects/system/facade.h"
#include "statements/language/statement_words.h"

namespace
{

enum : uint16_t
{
    kParseErrorAnswerPageSetup = 11,
    kParseErrorAnswer = 12,
    kParseErrorTitle = 13,
    kParseErrorAskQuestion = 19,
    kParseErrorAskOperand = 20,
    kExecErrorPath = 1,
    kExecErrorDialogOperand = 20,
    kExecErrorNotifyOperand = 21,
    kExecErrorTitle = 22,
    kExecErrorAskOperand = 29,
};

// The dialog kinds of the answer and ask words.
enum : uint32_t
{
    kKindPlain = 0,
    kKindClear = 1,
    kKindColor = 2,
    kKindEffect = 3,
    kKindError = 4,
    kKindFile = 5,
    kKindFolder = 6,
    kKindInformation = 7,
    kKindPassword = 8,
    kKindPrinter = 9,
    kKindQuestion = 11,
    kKindRecord = 12,
    kKindWarning = 14,
    kKindFiles = 16,
    kKindPage = 19,
    kKindSetup = 20,
    kKindPageSetup = 21,
};

// The command words that end a path before "with filter" and "with type".
constexpr uint16_t kCommandFilter = 41;
constexpr uint16_t kCommandType = 125;

RyParseStatus ParseInto(RyTokenScanner &scanner, RyExpressionSlot &r_slot, uint16_t code,
                        bool single_factor = false)
{
    RyExpression *expression = nullptr;
    RyParseStatus status = scanner.ParseExpression(single_factor, true, expression);
    r_slot.reset(expression);
    if (status != kRyParseStatusNormal) return RyStatementFail(scanner, code);
    return kRyParseStatusNormal;
}

RyParseStatus ParseAppend(RyTokenScanner &scanner, RyExpressionArray &x_array, uint16_t code)
{
    RyExpressionSlot item;
    if (ParseInto(scanner, item, code, true) != kRyParseStatusNormal) return kRyParseStatusError;
    if (!x_array.Append(item.get())) return RyStatementFail(scanner, code);
    (void)item.release();
    return kRyParseStatusNormal;
}

// Whether "with" comes next and "filter" or "type" after it; nothing moves.
bool WithFilterOrTypeFollows(RyTokenScanner &scanner)
{
    RyTokenScanner::Mark mark = scanner.GetMark();
    bool follows = false;
    if (RyStatementSkipWord(scanner, {"with"}))
    {
        uint16_t word = RyStatementSkipTableWord(scanner, kRyKeywordTableCommands);
        follows = word == kCommandFilter || word == kCommandType;
    }
    scanner.ReturnTo(mark);
    return follows;
}

// The file forms' tail after the prompt: the initial path, then a filter or types ("of type"
// only for answer).
RyParseStatus ParseFileTail(RyTokenScanner &scanner, bool answer, RyExpressionSlot &r_initial,
                            RyExpressionSlot &r_filter, RyExpressionArray &r_types)
{
    uint16_t code = answer ? kParseErrorAnswer : kParseErrorAskOperand;
    if (!WithFilterOrTypeFollows(scanner) && RyStatementSkipWord(scanner, {"with"}) &&
        ParseInto(scanner, r_initial, code) != kRyParseStatusNormal)
        return kRyParseStatusError;
    if (answer && RyStatementSkipWord(scanner, {"of"}))
    {
        if (RyStatementSkipTableWord(scanner, kRyKeywordTableCommands) != kCommandType)
            return RyStatementFail(scanner, code);
        return ParseInto(scanner, r_filter, code);
    }
    if (!RyStatementSkipWord(scanner, {"with"})) return kRyParseStatusNormal;
    uint16_t word = RyStatementSkipTableWord(scanner, kRyKeywordTableCommands);
    if (word == kCommandFilter) return ParseInto(scanner, r_filter, code);
    if (word != kCommandType) return RyStatementFail(scanner, code);
    do
    {
        if (ParseAppend(scanner, r_types, code) != kRyParseStatusNormal) return kRyParseStatusError;
        RyTokenScanner::Mark mark = scanner.GetMark();
        if (!RyStatementSkipWord(scanner, {"or"})) break;
        if (RyStatementSkipTableWord(scanner, kRyKeywordTableCommands) != kCommandType &&
            !RyStatementSkipWord(scanner, {"types"}))
        {
            scanner.ReturnTo(mark);
            break;
        }
    } while (true);
    return kRyParseStatusNormal;
}

// "titled" title and "as sheet", common to both commands.
RyParseStatus ParseEnding(RyTokenScanner &scanner, RyExpressionSlot &r_title, bool &r_sheet)
{
    if (RyStatementSkipWord(scanner, {"titled"}) &&
        ParseInto(scanner, r_title, kParseErrorTitle) != kRyParseStatusNormal)
        return kRyParseStatusError;
    if (RyStatementSkipWord(scanner, {"as"}))
    {
        if (!RyStatementSkipWord(scanner, {"sheet"}))
            return RyStatementFail(scanner, kParseErrorAnswer);
        r_sheet = true;
    }
    return kRyParseStatusNormal;
}

// A path holding "/" is resolved first; any other stays as written.
bool ConvertPath(RyExecContext &context, RyOwned<RyString> &x_path)
{
    uint32_t slash = 0;
    if (x_path.get() == nullptr ||
        !RyStringFirstIndexOfChar(x_path.get(), '/', 0, kRyStringOptionExact, slash))
        return true;
    RyOwned<RyString> resolved;
    if (!RySystemResolvePath(x_path.get(), resolved.out()))
    {
        RyErrorReset();
        context.Throw(kExecErrorPath);
        return false;
    }
    x_path.reset(resolved.take());
    return true;
}

// Each expression of the array as a string; false at the first that fails.
bool EvalStrings(RyExecContext &context, const RyExpressionArray &expressions, uint16_t code,
                 std::vector<RyOwned<RyString>> &r_strings)
{
    r_strings.resize(expressions.GetCount());
    for (uint16_t i = 0; i < expressions.GetCount(); i++)
        if (!context.EvalExprAsString(expressions.Get(i), code, r_strings[i].out())) return false;
    return true;
}

std::vector<RyStringRef> Refs(const std::vector<RyOwned<RyString>> &strings)
{
    std::vector<RyStringRef> refs;
    for (const RyOwned<RyString> &string : strings)
        refs.push_back(string.get());
    return refs;
}

} // namespace

RyParseStatus RyAnswerStatement::Parse(RyTokenScanner &scanner)
{
    InitPosition(scanner);
    bool found = false;
    uint16_t word = RyStatementSkipTableWord(scanner, kRyKeywordTableDialogs, &found);
    m_kind = found ? word : uint32_t(kKindPlain);
    if (m_kind == kKindPage)
    {
        if (RyStatementSkipTableWord(scanner, kRyKeywordTableDialogs) != kKindSetup)
            return RyStatementFail(scanner, kParseErrorAnswerPageSetup);
        m_kind = kKindPageSetup;
    }
    switch (m_kind)
    {
    case kKindColor:
        if (RyStatementSkipWord(scanner, {"with"}) &&
            ParseInto(scanner, color, kParseErrorAnswer) != kRyParseStatusNormal)
            return kRyParseStatusError;
        break;
    case kKindEffect:
    case kKindPrinter:
    case kKindRecord:
    case kKindPageSetup:
        break;
    case kKindFile:
    case kKindFiles:
        if (ParseInto(scanner, prompt, kParseErrorAnswer) != kRyParseStatusNormal ||
            ParseFileTail(scanner, true, default_path, further, file_types) != kRyParseStatusNormal)
            return kRyParseStatusError;
        break;
    case kKindFolder:
        if (ParseInto(scanner, prompt, kParseErrorAnswer) != kRyParseStatusNormal)
            return kRyParseStatusError;
        if (RyStatementSkipWord(scanner, {"with"}) &&
            ParseInto(scanner, default_path, kParseErrorAnswer) != kRyParseStatusNormal)
            return kRyParseStatusError;
        break;
    default:
        if (ParseInto(scanner, prompt, kParseErrorAnswer) != kRyParseStatusNormal)
            return kRyParseStatusError;
        if (RyStatementSkipWord(scanner, {"with"})) do
            {
                if (ParseAppend(scanner, buttons, kParseErrorAnswer) != kRyParseStatusNormal)
                    return kRyParseStatusError;
            } while (RyStatementSkipWord(scanner, {"or", "and"}));
        break;
    }
    return ParseEnding(scanner, title, m_sheet);
}

void RyAnswerStatement::Exec(RyExecContext &context)
{
    RyOwned<RyString> title_text;
    if (!context.EvalOptionalExprAsString(title.get(), kRyEmptyString, kExecErrorTitle,
                                          title_text.out()))
        return;
    switch (m_kind)
    {
    case kKindColor:
    {
        RyColor storage;
        const RyColor *initial = nullptr;
        context.EvalOptionalExprAsNullableColor(color.get(), nullptr, kExecErrorDialogOperand,
                                                storage, initial);
        RyExecDialog::ExecAnswerColor(context, initial, title_text.get(), m_sheet);
        return;
    }
    case kKindEffect:
        RyExecMultimedia::ExecAnswerEffect(context);
        return;
    case kKindRecord:
        RyExecMultimedia::ExecAnswerRecord(context);
        return;
    case kKindPrinter:
        RyExecPrinting::ExecAnswerPrinter(context, m_sheet);
        return;
    case kKindPageSetup:
        RyExecPrinting::ExecAnswerPageSetup(context, m_sheet);
        return;
    case kKindFile:
    case kKindFiles:
        ExecFile(context, title_text.get());
        return;
    case kKindFolder:
        ExecFolder(context, title_text.get());
        return;
    default:
        ExecNotify(context, title_text.get());
        return;
    }
}

void RyAnswerStatement::ExecFile(RyExecContext &context, RyStringRef title_text)
{
    RyOwned<RyString> prompt_text, initial, filter;
    std::vector<RyOwned<RyString>> types;
    if (!context.EvalOptionalExprAsString(prompt.get(), kRyEmptyString, kExecErrorDialogOperand,
                                          prompt_text.out()) ||
        !context.EvalOptionalExprAsNullableString(default_path.get(), kExecErrorDialogOperand,
                                                  initial.out()) ||
        !context.EvalOptionalExprAsString(further.get(), kRyEmptyString, kExecErrorDialogOperand,
                                          filter.out()) ||
        !EvalStrings(context, file_types, kExecErrorDialogOperand, types) ||
        !ConvertPath(context, initial))
        return;
    bool multiple = m_kind == kKindFiles;
    if (!types.empty())
    {
        std::vector<RyStringRef> refs = Refs(types);
        RyExecDialog::ExecAnswerFileWithTypes(context, multiple, prompt_text.get(), initial.get(),
                                              refs.data(), uint32_t(refs.size()), title_text,
                                              m_sheet);
        return;
    }
    RyExecDialog::ExecAnswerFileWithFilter(context, multiple, prompt_text.get(), initial.get(),
                                           filter.get(), title_text, m_sheet);
}

void RyAnswerStatement::ExecFolder(RyExecContext &context, RyStringRef title_text)
{
    RyOwned<RyString> prompt_text, initial;
    if (!context.EvalOptionalExprAsNullableString(prompt.get(), kExecErrorDialogOperand,
                                                  prompt_text.out()) ||
        !context.EvalOptionalExprAsNullableString(default_path.get(), kExecErrorDialogOperand,
                                                  initial.out()) ||
        !ConvertPath(context, initial))
        return;
    RyExecDialog::ExecAnswerFolder(context, false, prompt_text.get(), initial.get(), title_text,
                                   m_sheet);
}

void RyAnswerStatement::ExecNotify(RyExecContext &context, RyStringRef title_text)
{
    RyOwned<RyString> prompt_text;
    std::vector<RyOwned<RyString>> button_texts;
    if (!context.EvalOptionalExprAsNullableString(prompt.get(), kExecErrorNotifyOperand,
                                                  prompt_text.out()) ||
        !EvalStrings(context, buttons, kExecErrorNotifyOperand, button_texts))
        return;
    std::vector<RyStringRef> refs = Refs(button_texts);
    RyExecDialog::ExecAnswerNotify(context, m_kind, prompt_text.get(), refs.data(),
                                   uint32_t(refs.size()), title_text, m_sheet);
}

RyParseStatus RyAskStatement::Parse(RyTokenScanner &scanner)
{
    InitPosition(scanner);
    RyTokenScanner::Mark start = scanner.GetMark();
    bool found = false;
    uint16_t word = RyStatementSkipTableWord(scanner, kRyKeywordTableDialogs, &found);
    m_kind = kKindQuestion;
    if (found && word == kKindFile)
    {
        m_kind = kKindFile;
        if (ParseInto(scanner, question, kParseErrorAskQuestion) != kRyParseStatusNormal ||
            ParseFileTail(scanner, false, default_answer, further, file_types) !=
                kRyParseStatusNormal)
            return kRyParseStatusError;
        return ParseEnding(scanner, title, m_sheet);
    }
    if (found && word == kKindPassword)
    {
        m_kind = kKindPassword;
        RyTokenScanner::Mark after = scanner.GetMark();
        bool clear = false;
        if (RyStatementSkipTableWord(scanner, kRyKeywordTableDialogs, &clear) == kKindClear &&
            clear)
            m_kind = kKindClear;
        else
            scanner.ReturnTo(after);
    }
    else if (found && (word == kKindPlain || word == kKindError || word == kKindInformation ||
                       word == kKindQuestion || word == kKindWarning))
        m_kind = word;
    else if (found)
        // Any other kind word starts the question.
        scanner.ReturnTo(start);
    if (ParseInto(scanner, question, kParseErrorAskQuestion) != kRyParseStatusNormal)
        return kRyParseStatusError;
    if (RyStatementSkipWord(scanner, {"with"}))
    {
        m_flags = RyStatementSkipWord(scanner, {"hint"}) ? 1 : 0;
        if (ParseInto(scanner, default_answer, kParseErrorAskOperand) != kRyParseStatusNormal)
            return kRyParseStatusError;
    }
    return ParseEnding(scanner, title, m_sheet);
}

void RyAskStatement::Exec(RyExecContext &context)
{
    RyOwned<RyString> title_text;
    if (!context.EvalOptionalExprAsNullableString(title.get(), kExecErrorTitle, title_text.out()))
        return;
    if (m_kind == kKindFile)
    {
        ExecFile(context, title_text.get());
        return;
    }
    RyOwned<RyString> prompt, answer;
    if (!context.EvalOptionalExprAsNullableString(question.get(), kExecErrorAskOperand,
                                                  prompt.out()) ||
        !context.EvalOptionalExprAsNullableString(default_answer.get(), kExecErrorAskOperand,
                                                  answer.out()))
        return;
    if (m_kind == kKindPassword || m_kind == kKindClear)
        RyExecDialog::ExecAskPassword(context, m_kind == kKindClear, prompt.get(), answer.get(),
                                      (m_flags & 1) != 0, title_text.get(), m_sheet);
    else
        RyExecDialog::ExecAskQuestion(context, m_kind, prompt.get(), answer.get(),
                                      (m_flags & 1) != 0, title_text.get(), m_sheet);
}

void RyAskStatement::ExecFile(RyExecContext &context, RyStringRef title_text)
{
    RyOwned<RyString> prompt, initial, filter;
    std::vector<RyOwned<RyString>> types;
    if (!context.EvalOptionalExprAsNullableString(question.get(), kExecErrorDialogOperand,
                                                  prompt.out()) ||
        !context.EvalOptionalExprAsNullableString(default_answer.get(), kExecErrorDialogOperand,
                                                  initial.out()) ||
        !context.EvalOptionalExprAsNullableString(further.get(), kExecErrorDialogOperand,
                                                  filter.out()) ||
        !EvalStrings(context, file_types, kExecErrorDialogOperand, types) ||
        !ConvertPath(context, initial))
        return;
    if (!types.empty())
    {
        std::vector<RyStringRef> refs = Refs(types);
        RyExecDialog::ExecAskFileWithTypes(context, prompt.get(), initial.get(), refs.data(),
                                           uint32_t(refs.size()), title_text, m_sheet);
    }
    else if (further != nullptr)
        RyExecDialog::ExecAskFileWithFilter(context, prompt.get(), initial.get(), filter.get(),
                                            title_text, m_sheet);
    else
        RyExecDialog::ExecAskFile(context, prompt.get(), initial.get(), title_text, m_sheet);
}

// Parsing and running the plain forms of "put" and "return".
#include "statements/language/core_statements.h"

#include "exec/engine/engine.h"
#include "exec/network/server.h"
#include "foundation/collections/data.h"
#include "foundation/strings/mutable_strings.h"
#include "foundation/strings/string_encoding.h"
#include "foundation/values/error.h"
#include "objects/utilities/utilities.h"
#include "script/diagnostic_list.h"
#include "script/error_numbers.h"
#include "script/handler_list.h"
#include "script/result_variable.h"
#include "script/variable.h"
#include "script/variable_ref.h"
#include "statements/chunks/chunk.h"
#include "statements/language/logic_operators.h"
#include "statements/language/statement_words.h"

namespace
{

bool IsWord(RyTokenScanner &scanner, RyTokenClass token_class, const char *word)
{
    return token_class == kRyCharClassIdentifier && scanner.IsToken(word);
}

} // namespace

// "header", "content", "markup", "binary" or "new header" before the value; any other first
// word is given back.
RyParseStatus RyPutStatement::ParseOutputForm(RyTokenScanner &scanner)
{
    RyTokenScanner::Mark start = scanner.GetMark();
    RyTokenClass token_class;
    if (scanner.Next(token_class) != kRyParseStatusNormal) return kRyParseStatusNormal;
    if (IsWord(scanner, token_class, "header"))
        m_output = kOutputHeader;
    else if (IsWord(scanner, token_class, "content"))
        m_output = kOutputContent;
    else if (IsWord(scanner, token_class, "markup"))
        m_output = kOutputMarkup;
    else if (IsWord(scanner, token_class, "binary"))
        m_output = kOutputBinary;
    else if (IsWord(scanner, token_class, "secure") || IsWord(scanner, token_class, "httponly") ||
             IsWord(scanner, token_class, "cookie"))
    {
        auto cookie = std::unique_ptr<Cookie>(new (std::nothrow) Cookie);
        if (cookie == nullptr) return kRyParseStatusError;
        for (;;)
        {
            if (IsWord(scanner, token_class, "secure"))
                cookie->secure = true;
            else if (IsWord(scanner, token_class, "httponly"))
                cookie->http_only = true;
            else
                break;
            if (scanner.Next(token_class) != kRyParseStatusNormal) break;
        }
        if (IsWord(scanner, token_class, "cookie"))
        {
            m_output = kOutputCookie;
            m_cookie = std::move(cookie);
        }
    }
    else if (IsWord(scanner, token_class, "new") &&
             scanner.Next(token_class) == kRyParseStatusNormal &&
             IsWord(scanner, token_class, "header"))
        m_output = kOutputNewHeader;
    // A form word with nothing after it is the value itself.
    if (m_output == kOutputNone || scanner.PeekClass() == kRyCharClassUnclassified)
    {
        m_output = kOutputNone;
        scanner.ReturnTo(start);
    }
    return kRyParseStatusNormal;
}

namespace
{

// The value's bytes read as UTF-16 code units become the value; 467 when they are not data
// or make no text. The slot is given up on failure.
bool ToUnicodeText(RyExecContext &context, RyExecValue &x_value)
{
    RyOwned<RyValue> value;
    context.ConvertExecValueToValue(x_value.type, x_value, value.out());
    RyOwned<RyData> data;
    RyOwned<RyString> text;
    if (context.HasError() || !context.ConvertToData(value, data.out()) ||
        !RyStringCreateWithBytes(RyDataGetBytePtr(data), RyDataGetLength(data) & ~1u,
                                 kRyStringEncodingUTF16, false, text.out()))
    {
        RyErrorReset();
        context.Throw(kRyExecErrorOutputRefused);
        return false;
    }
    RyExecValueSetWithValueRef(x_value, RyValueOf(text.take()));
    return true;
}

} // namespace

RyParseStatus RyPutStatement::Parse(RyTokenScanner &scanner)
{
    InitPosition(scanner);
    RyTokenScanner::Mark before_unicode = scanner.GetMark();
    if (RyStatementSkipWord(scanner, {"unicode"}))
    {
        // "unicode" alone, or before a preposition, is the value: a variable of that name.
        bool preposition = RyStatementSkipWord(scanner, {"into", "onto", "after", "before"});
        bool ends = false;
        if (!preposition)
        {
            RyTokenClass token_class;
            ends = scanner.Next(token_class) != kRyParseStatusNormal;
            if (!ends) (void)scanner.Backup();
        }
        if (preposition || ends)
            scanner.ReturnTo(before_unicode);
        else
            m_unicode = true;
    }
    (void)ParseOutputForm(scanner);
    RyExpression *value = nullptr;
    RyParseStatus status = scanner.ParseExpression(false, true, value);
    m_value.reset(value);
    if (status != kRyParseStatusNormal)
        return RyStatementFail(scanner, kRyParseErrorCommandExpression);
    if (m_output == kOutputCookie) return ParseCookieParts(scanner);
    // Without a container the value may end a one-line then-part: the else is the if's.
    if (m_output != kOutputNone || ElseFollows(scanner)) return kRyParseStatusNormal;
    RyTokenClass token_class;
    status = scanner.Next(token_class);
    if (status == kRyParseStatusError) return status;
    if (status != kRyParseStatusNormal) return kRyParseStatusNormal;
    if (IsWord(scanner, token_class, "after"))
        m_mode = kRyStoreAppend;
    else if (IsWord(scanner, token_class, "before"))
        m_mode = kRyStorePrepend;
    else if (!IsWord(scanner, token_class, "into") && !IsWord(scanner, token_class, "onto"))
        return RyStatementFail(scanner, kRyParseErrorPutPreposition);
    // "message box", "msg" and "message" name the message box.
    status = scanner.Next(token_class);
    if (status == kRyParseStatusNormal &&
        (IsWord(scanner, token_class, "msg") || IsWord(scanner, token_class, "message")))
    {
        status = scanner.Next(token_class);
        if (status == kRyParseStatusNormal && !IsWord(scanner, token_class, "box"))
            (void)scanner.Backup();
        return kRyParseStatusNormal;
    }
    if (status != kRyParseStatusNormal)
        return RyStatementFail(scanner, kRyParseErrorPutDestination);
    (void)scanner.Backup();
    // A destination chunk: a variable (with or without keys), a text chunk of one, or an
    // object and its text.
    auto *destination = new (std::nothrow) RyChunk(true);
    m_destination.reset(destination);
    if (destination == nullptr || destination->Parse(scanner, false) != kRyParseStatusNormal)
        return RyStatementFail(scanner, kRyParseErrorPutDestination);
    if (!destination->HasElementLevels() && destination->HasNoTextLevels())
        m_variable_destination = destination->GetSourceVariable();
    if (m_variable_destination != nullptr && m_mode != kRyStoreReplace)
        m_joined = dynamic_cast<RyConcatOperator *>(m_value.get());
    return kRyParseStatusNormal;
}

RyParseStatus RyPutStatement::ParseCookieParts(RyTokenScanner &scanner)
{
    struct Part
    {
        const char *word;
        RyExpressionSlot &slot;
    };
    Part parts[] = {{"for", m_cookie->path},
                    {"on", m_cookie->domain},
                    {"with", m_cookie->value},
                    {"until", m_cookie->expiry}};
    for (Part &part : parts)
    {
        RyTokenScanner::Mark before = scanner.GetMark();
        RyTokenClass token_class;
        if (scanner.Next(token_class) != kRyParseStatusNormal ||
            !IsWord(scanner, token_class, part.word))
        {
            scanner.ReturnTo(before);
            continue;
        }
        RyExpression *value = nullptr;
        RyParseStatus status = scanner.ParseExpression(false, true, value);
        part.slot.reset(value);
        if (status != kRyParseStatusNormal)
            return RyStatementFail(scanner, kRyParseErrorCommandExpression);
    }
    // The value is what a cookie is.
    if (m_cookie->value == nullptr) return RyStatementFail(scanner, kRyParseErrorCommandExpression);
    return kRyParseStatusNormal;
}

// Every part is evaluated, so that its errors show, before the build variant drops the cookie.
void RyPutStatement::ExecCookie(RyExecContext &context, RyStringRef name) const
{
    RyOwned<RyString> texts[4];
    const RyExpressionSlot *slots[] = {&m_cookie->path, &m_cookie->domain, &m_cookie->value,
                                       &m_cookie->expiry};
    for (uint32_t i = 0; i < 4; i++)
        if (*slots[i] != nullptr &&
            !context.EvalExprAsString(slots[i]->get(), kRyExecErrorOutputRefused, texts[i].out()))
            return;
    RyExecServer::ExecPutCookie(context, name, texts[0], texts[1], texts[2], texts[3],
                                m_cookie->secure, m_cookie->http_only);
}

void RyPutStatement::ExecOutput(RyExecContext &context, RyStringRef text) const
{
    switch (m_output)
    {
    case kOutputHeader:
    case kOutputNewHeader:
        RyExecServer::ExecPutHeader(context, text, m_output == kOutputNewHeader);
        break;
    case kOutputContent:
        RyExecServer::ExecPutContent(context, text);
        break;
    case kOutputMarkup:
        RyExecServer::ExecPutMarkup(context, text);
        break;
    case kOutputCookie:
        ExecCookie(context, text);
        break;
    default:
        RyExecServer::ExecPutBinary(context, text);
        break;
    }
}

namespace
{

// The text a variable holds of its own and changes in place, as appending to it does; null for
// anything else.
RyStringRef GrowingText(RyVariable *variable)
{
    RyValueRef held = variable != nullptr ? variable->GetHeldValueRef() : nullptr;
    if (held == nullptr || RyValueGetTypeCode(held) != kRyValueTypeCodeString) return nullptr;
    RyStringRef text = RyValueAs<RyString>(held);
    return RyStringIsMutable(text) ? text : nullptr;
}

} // namespace

// A counter and its separator put after a text a loop builds ("put i & "," after s"): the two
// are printed into one buffer and added to the text where it lies, with no value made for the
// pair. Both operands are evaluated before the destination is looked at, as for any value.
bool RyPutStatement::AddJoined(RyExecContext &context, RyExecValue &r_value) const
{
    RyOwnedExecValue left, right;
    if (!m_joined->EvalOperands(context, left, right))
    {
        context.Throw(kRyExecErrorValueOperand);
        return true;
    }
    char joined[RyConcatOperator::kJoinedTextSize];
    uint32_t length;
    if (RyConcatOperator::JoinNativeText(context, left.get(), right.get(), joined, length))
    {
        RyVariable *variable = m_variable_destination->GetWholeVariable(context);
        if (RyStringRef text = GrowingText(variable))
        {
            bool added = m_mode == kRyStoreAppend
                             ? RyStringAppendNativeChars(text, joined, length)
                             : RyStringPrependNativeChars(text, joined, length);
            if (!added)
            {
                RyErrorReset();
                context.SetStatus(kRyExecStatusError);
                return true;
            }
            variable->Changed(context);
            return true;
        }
        RyConcatOperator::MakeJoinedText(context, joined, length, r_value);
    }
    else
        RyConcatOperator::Join(context, left, right, r_value);
    if (!context.HasError()) return false;
    RyExecValueRelease(r_value);
    context.Throw(kRyExecErrorValueOperand);
    return true;
}

void RyPutStatement::Exec(RyExecContext &context)
{
    if (m_output != kOutputNone)
    {
        RyOwned<RyString> text;
        if (!context.EvalExprAsString(m_value.get(), kRyExecErrorOutputRefused, text.out())) return;
        ExecOutput(context, text);
        return;
    }
    // Evaluated here rather than through the context: this is every loop's statement.
    RyExecValue value = RyExecValueEmpty();
    if (m_joined != nullptr)
    {
        if (AddJoined(context, value)) return;
    }
    else
    {
        m_value->Eval(context, value);
        if (context.HasError()) [[unlikely]]
        {
            RyExecValueRelease(value);
            context.Throw(kRyExecErrorValueOperand);
            return;
        }
    }
    if (m_unicode && m_destination == nullptr && !ToUnicodeText(context, value)) return;
    if (m_destination == nullptr)
    {
        RyVariable *message_box = RyVariableFindGlobalWithCString("msg");
        if (message_box == nullptr)
        {
            RyExecValueRelease(value);
            context.Throw(kRyExecErrorValueOperand);
            return;
        }
        message_box->SetExecValue(context, value, m_mode);
        return;
    }
    if (m_variable_destination != nullptr)
    {
        // A whole variable drops its unquoted literal as it stores; one with keys drops it
        // here, before the keys are evaluated.
        if (RyVariable *variable = m_variable_destination->GetWholeVariable(context))
            return variable->StoreExecValue(context, value, RyKeyPath{nullptr, 0}, m_mode);
        m_variable_destination->ClearUnquotedLiteral(context);
        m_variable_destination->SetExecValue(context, value, m_mode);
        return;
    }
    uint32_t preposition = m_mode == kRyStoreAppend    ? kRyPutAfter
                           : m_mode == kRyStorePrepend ? kRyPutBefore
                                                       : kRyPutInto;
    (void)m_destination->SetExecValue(context, preposition, value, m_unicode);
}

RyParseStatus RyReturnStatement::Parse(RyTokenScanner &scanner)
{
    InitPosition(scanner);
    RyExpression *value = nullptr;
    RyParseStatus status = scanner.ParseExpression(false, true, value);
    m_value.reset(value);
    if (status != kRyParseStatusNormal)
        return RyStatementFail(scanner, kRyParseErrorReturnExpression);
    RyTokenClass token_class;
    status = scanner.Next(token_class);
    if (status == kRyParseStatusError) return status;
    if (status != kRyParseStatusNormal) return kRyParseStatusNormal;
    if (IsWord(scanner, token_class, "with"))
    {
        if (scanner.Next(token_class) != kRyParseStatusNormal ||
            !IsWord(scanner, token_class, "urlresult"))
            return RyStatementFail(scanner, kRyParseErrorReturnExpression);
        RyExpression *url_result = nullptr;
        status = scanner.ParseExpression(false, true, url_result);
        m_url_result.reset(url_result);
        if (status != kRyParseStatusNormal)
            return RyStatementFail(scanner, kRyParseErrorReturnExpression);
        return kRyParseStatusNormal;
    }
    if (!IsWord(scanner, token_class, "for"))
        return RyStatementFail(scanner, kRyParseErrorReturnExpression);
    status = scanner.Next(token_class);
    if (status == kRyParseStatusNormal && IsWord(scanner, token_class, "value"))
        m_kind = 1;
    else if (status == kRyParseStatusNormal && IsWord(scanner, token_class, "error"))
        m_kind = 2;
    else
        return RyStatementFail(scanner, kRyParseErrorReturnKind);
    RyObjectHandler *handler = scanner.GetHandler();
    if (handler == nullptr || (handler->GetKind() != kRyHandlerKindCommand &&
                               handler->GetKind() != kRyHandlerKindFunction))
        return RyStatementFail(scanner, kRyParseErrorReturnKindOutsideHandler);
    return kRyParseStatusNormal;
}

namespace
{

void EndHandler(RyExecContext &context)
{
    RyExecStatus status = context.GetStatus();
    if (status != kRyExecStatusError && status != kRyExecStatusNotHandled &&
        status != kRyExecStatusNotHandledAgain)
        context.SetStatus(kRyExecStatusReturn);
}

} // namespace

void RyReturnStatement::Exec(RyExecContext &context)
{
    // The value is evaluated here rather than through the context's typed evaluation: a
    // function's every return goes this way.
    RyExecValue result = RyExecValueEmpty();
    m_value->Eval(context, result);
    if (context.HasError())
    {
        RyExecValueRelease(result);
        context.Throw(kRyExecErrorReturnValue);
        return;
    }
    if (result.type == kRyExecValueTypeDouble && m_url_result == nullptr && RyTheResult != nullptr)
    {
        // A number goes back unboxed: a caller that computes with it never makes a value, and
        // the result makes one only when it is read as a value.
        RyTheResult->SetExecValueRaw(result);
        RyTheResultKind = m_kind;
        return EndHandler(context);
    }
    RyValueRef value;
    RyExecValue converted;
    context.ConvertExecValue(result.type, result, kRyExecValueTypeValueRef, converted);
    if (context.HasError())
    {
        RyExecValueRelease(result);
        context.Throw(kRyExecErrorReturnValue);
        return;
    }
    value = converted.value;
    RyValueRef url_result = nullptr;
    if (m_url_result != nullptr &&
        !context.EvalExprAsValue(m_url_result.get(), kRyExecErrorReturnValue, url_result))
    {
        RyValueRelease(value);
        return;
    }
    context.SetTheResultToValueWithKind(value, m_kind);
    RyValueRelease(value);
    if (url_result != nullptr)
    {
        bool stored = RyUrlResult != nullptr && RyUrlResult->SetValue(url_result);
        RyValueRelease(url_result);
        if (!stored)
        {
            RyErrorReset();
            context.SetStatus(kRyExecStatusError);
            return;
        }
    }
    EndHandler(context);
}

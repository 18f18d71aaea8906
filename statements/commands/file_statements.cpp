// Parsing and running the stream and file commands.
#include "statements/commands/file_statements.h"

#include <cstdint>
#include <initializer_list>

#include "exec/engine/engine.h"
#include "exec/files/files.h"
#include "exec/interface/interface.h"
#include "exec/interface/printing.h"
#include "exec/network/network.h"
#include "foundation/strings/string_compare.h"
#include "foundation/values/owned.h"
#include "script/diagnostic_list.h"
#include "script/error_numbers.h"
#include "stack/control/control.h"
#include "stack/core/stack.h"
#include "statements/language/statement_words.h"

namespace
{

using Files = RyExecFiles;

enum : uint8_t
{
    kConditionFor = 2,
    kConditionUntil = 5,
    kConditionWith = 7,
};

enum : uint8_t
{
    kModeText = 6,
    kModeBinary = 7,
};

// What NextKeyword answers when it finds no row; apart from every id, since rows use id 0
// ("append" is one).
enum : int32_t
{
    kNoToken = -1,
    kNotInTable = -2,
};

// Reads a token; a word of the table is kept and its id answered, anything else is given
// back with kNotInTable; kNoToken when no token follows.
int32_t NextKeyword(RyTokenScanner &scanner, RyKeywordTableIndex table)
{
    RyTokenClass token_class;
    if (scanner.Next(token_class) != kRyParseStatusNormal) return kNoToken;
    const RyKeywordRow *row = nullptr;
    if (scanner.LookupKeyword(table, row) == kRyParseStatusNormal) return row->id;
    (void)scanner.Backup();
    return kNotInTable;
}

// The operand as it is when it is binary data, else as text, evaluated as any text operand is:
// a socket takes data's bytes as they lie, with no text made of them (the same bytes, since
// data converts to text byte for byte).
bool EvalDataOrText(RyExecContext &context, RyExpression *expression, RyValueRef &r_value)
{
    RyStringRef text = nullptr;
    if (expression->GetConstantName() != nullptr)
    {
        if (!context.EvalExprAsString(expression, kRyExecErrorWrite, text)) return false;
        r_value = RyValueOf(text);
        return true;
    }
    RyExecValue value = RyExecValueEmpty();
    if (!context.EvalExprToExecValue(expression, kRyExecErrorWrite, value)) return false;
    if (RyExecValueIsValueRef(value.type) && value.value != nullptr &&
        RyValueGetTypeCode(value.value) == kRyValueTypeCodeData)
    {
        r_value = value.value;
        return true;
    }
    RyExecValue converted = RyExecValueEmpty();
    context.ConvertExecValue(value.type, value, kRyExecValueTypeStringRef, converted);
    RyExecValueRelease(value);
    if (context.HasError())
    {
        context.Throw(kRyExecErrorWrite);
        return false;
    }
    r_value = converted.value;
    return true;
}

// Whether anything but the end of the statement follows.
bool MoreFollows(RyTokenScanner &scanner)
{
    RyTokenClass token_class;
    if (scanner.Next(token_class) != kRyParseStatusNormal) return false;
    (void)scanner.Backup();
    return true;
}

RyParseStatus ParseInto(RyTokenScanner &scanner, RyExpressionSlot &r_slot, uint16_t code)
{
    RyExpression *expression = nullptr;
    RyParseStatus status = scanner.ParseExpression(false, true, expression);
    r_slot.reset(expression);
    if (status != kRyParseStatusNormal) return RyStatementFail(scanner, code);
    return kRyParseStatusNormal;
}

bool IsNamedStream(uint8_t kind)
{
    return kind == kRyStreamFile || kind == kRyStreamDriver || kind == kRyStreamProcess ||
           kind == kRyStreamSocket;
}

bool IsStandardStream(uint8_t kind)
{
    return kind == kRyStreamStdin || kind == kRyStreamStdout || kind == kRyStreamStderr;
}

// The words that may stand before a callback message.
bool SkipMessageWord(RyTokenScanner &scanner)
{
    return RyStatementSkipWord(scanner, {"message", "callback", "keyword", "empty", "new"});
}

// How a position text reads: the end of the file (code 4 or "eof"), a number, or neither.
enum class Position
{
    kEnd,
    kNumber,
    kBad,
};

Position ReadPosition(RyExecContext &context, RyStringRef text, int64_t &r_number)
{
    if ((RyStringGetLength(text) > 0 && RyStringGetCharAtIndex(text, 0) == 4) ||
        RyStringIsEqualToCString(text, "eof", kRyStringOptionCaseless))
        return Position::kEnd;
    double number = 0;
    bool converted = false;
    (void)context.TryToConvertToReal(RyValueOf(text), converted, number);
    if (!converted) return Position::kBad;
    r_number = int64_t(number);
    return Position::kNumber;
}

} // namespace

RyParseStatus RyOpenStatement::Parse(RyTokenScanner &scanner)
{
    InitPosition(scanner);
    if (RyStatementSkipWord(scanner, {"elevated"}))
        m_elevated = true;
    else if (RyStatementSkipWord(scanner, {"secure"}))
        m_secure = true;
    else if (RyStatementSkipWord(scanner, {"datagram", "datagrams"}))
        m_datagram = true;
    int32_t kind = NextKeyword(scanner, kRyKeywordTableStreamKinds);
    if (kind == kNoToken) return RyStatementFail(scanner, kRyParseErrorOpenNoKind);
    if (kind == kNotInTable)
    {
        // "open stack …" and the like: the rest is read as a go, whose own errors would only
        // mislead about what was meant.
        RyTokenScanner::Mark start = scanner.GetMark();
        m_go = std::make_unique<RyGoStatement>();
        RyErrorLock++;
        RyParseStatus status = m_go->Parse(scanner);
        RyErrorLock--;
        if (status == kRyParseStatusNormal) return status;
        m_go.reset();
        scanner.ReturnTo(start);
        return RyStatementFail(scanner, kRyParseErrorOpenKind);
    }
    m_kind = uint8_t(kind);
    if (m_kind == kRyStreamPrinting) return ParsePrinting(scanner);
    // The standard streams are open already: their kind names them.
    if (IsStandardStream(m_kind) && RyStatementAtEnd(scanner)) return kRyParseStatusNormal;
    if (m_kind == kRyStreamSocket && RyStatementSkipWord(scanner, {"from"}) &&
        ParseInto(scanner, m_from, kRyParseErrorOpenFrom) != kRyParseStatusNormal)
        return kRyParseStatusError;
    (void)RyStatementSkipWord(scanner, {"to"});
    if (ParseInto(scanner, m_name, kRyParseErrorOpenName) != kRyParseStatusNormal)
        return kRyParseStatusError;
    if (m_kind == kRyStreamSocket) return ParseSocketClauses(scanner);
    if (!RyStatementSkipWord(scanner, {"for"})) return kRyParseStatusNormal;
    int32_t mode = NextKeyword(scanner, kRyKeywordTableOpenModes);
    if (mode == kNoToken) return RyStatementFail(scanner, kRyParseErrorOpenModeMissing);
    if (mode == kNotInTable)
    {
        RyExpression *encoding = nullptr;
        RyParseStatus status = scanner.ParseExpression(true, false, encoding);
        m_encoding.reset(encoding);
        if (status != kRyParseStatusNormal)
            return RyStatementFail(scanner, kRyParseErrorOpenEncoding);
        mode = NextKeyword(scanner, kRyKeywordTableOpenModes);
        if (mode < 0) return RyStatementFail(scanner, kRyParseErrorOpenMode);
    }
    if (mode == kModeText || mode == kModeBinary)
    {
        if (mode == kModeBinary && m_encoding != nullptr)
            return RyStatementFail(scanner, kRyParseErrorOpenBinaryEncoding);
        m_text = mode == kModeText;
        mode = NextKeyword(scanner, kRyKeywordTableOpenModes);
        if (mode == kNoToken) return RyStatementFail(scanner, kRyParseErrorOpenModeMissing);
        if (mode == kNotInTable) return RyStatementFail(scanner, kRyParseErrorOpenMode);
    }
    if (mode == kModeText || mode == kModeBinary)
        return RyStatementFail(scanner, kRyParseErrorOpenMode);
    m_mode = uint8_t(mode);
    return kRyParseStatusNormal;
}

RyParseStatus RyOpenStatement::ParsePrinting(RyTokenScanner &scanner)
{
    if (RyStatementSkipWord(scanner, {"with"}))
    {
        if (!RyStatementSkipWord(scanner, {"dialog", "dialogs", "error"}))
            return RyStatementFail(scanner, kRyParseErrorOpenKind);
        m_dialog = true;
        if (RyStatementSkipWord(scanner, {"as"}))
        {
            if (!RyStatementSkipWord(scanner, {"sheet"}))
                return RyStatementFail(scanner, kRyParseErrorOpenKind);
            m_sheet = true;
        }
        return kRyParseStatusNormal;
    }
    if (!RyStatementSkipWord(scanner, {"to"})) return kRyParseStatusNormal;
    // Any token names the printer's type; which types there are is the printing's to say.
    RyTokenClass token_class;
    if (scanner.Next(token_class) != kRyParseStatusNormal)
        return RyStatementFail(scanner, kRyParseErrorOpenPrintingType);
    m_printer_type.reset(RyValueRetain(scanner.GetTokenString()));
    if (ParseInto(scanner, m_name, kRyParseErrorOpenPrintingDestination) != kRyParseStatusNormal)
        return kRyParseStatusError;
    if (!RyStatementSkipWord(scanner, {"with"})) return kRyParseStatusNormal;
    if (!RyStatementSkipWord(scanner, {"options"}))
        return RyStatementFail(scanner, kRyParseErrorOpenPrintingOptions);
    return ParseInto(scanner, m_options, kRyParseErrorOpenPrintingOptions);
}

void RyOpenStatement::ExecPrinting(RyExecContext &context)
{
    if (m_printer_type == nullptr)
    {
        if (m_dialog)
            RyExecPrinting::ExecOpenPrintingWithDialog(context, m_sheet);
        else
            RyExecPrinting::ExecOpenPrinting(context);
        return;
    }
    RyOwned<RyString> file;
    RyOwned<RyArray> options;
    if (!context.EvalExprAsString(m_name.get(), kRyExecErrorOperand, file.out()) ||
        !context.EvalOptionalExprAsArray(m_options.get(), nullptr, kRyExecErrorOpenPrintingOptions,
                                         options.out()))
        return;
    RyExecPrinting::ExecOpenPrintingToDestination(context, m_printer_type.get(), file.get(),
                                                  options.get());
}

RyParseStatus RyOpenStatement::ParseSocketClauses(RyTokenScanner &scanner)
{
    if (RyStatementSkipWord(scanner, {"with"}))
    {
        (void)SkipMessageWord(scanner);
        if (ParseInto(scanner, m_message, kRyParseErrorCallbackMessage) != kRyParseStatusNormal)
            return kRyParseStatusError;
    }
    if (RyStatementSkipWord(scanner, {"with"}))
    {
        // Another word than "verification" is recorded and the statement still stands.
        if (!RyStatementSkipWord(scanner, {"verification"}))
        {
            (void)RyStatementFail(scanner, kRyParseErrorCallbackMessage);
            return kRyParseStatusNormal;
        }
        m_verify = true;
        if (RyStatementSkipWord(scanner, {"for"}))
        {
            if (!RyStatementSkipWord(scanner, {"host"}))
                return RyStatementFail(scanner, kRyParseErrorOpenHostWord);
            if (ParseInto(scanner, m_host, kRyParseErrorOpenHost) != kRyParseStatusNormal)
                return kRyParseStatusError;
        }
    }
    if (RyStatementSkipWord(scanner, {"without"}))
    {
        if (RyStatementSkipWord(scanner, {"verification"}))
            m_verify = false;
        else
            (void)RyStatementFail(scanner, kRyParseErrorCallbackMessage);
    }
    return kRyParseStatusNormal;
}

void RyOpenStatement::Exec(RyExecContext &context)
{
    if (m_go != nullptr)
    {
        m_go->Exec(context);
        return;
    }
    if (m_kind == kRyStreamPrinting)
    {
        ExecPrinting(context);
        return;
    }
    context.SetTheResultToEmpty();
    // A folder and the standard streams need no opening.
    if (!IsNamedStream(m_kind)) return;
    RyOwned<RyName> name;
    if (!context.EvalExprAsName(m_name.get(), kRyExecErrorOperand, name.out())) return;
    if (m_kind == kRyStreamSocket)
    {
        RyOwned<RyName> message, from, host;
        if (!context.EvalOptionalExprAsNullableName(m_message.get(), kRyExecErrorOpenMessage,
                                                    message.out()) ||
            !context.EvalOptionalExprAsName(m_from.get(), kRyEmptyName, kRyExecErrorOpenFrom,
                                            from.out()) ||
            !context.EvalOptionalExprAsName(m_host.get(), kRyEmptyName, kRyExecErrorOpenHost,
                                            host.out()))
            return;
        if (m_datagram)
            return RyNetworkExecOpenDatagramSocket(context, name.get(), from.get(), message.get(),
                                                   host.get());
        if (m_secure)
            return RyNetworkExecOpenSecureSocket(context, name.get(), from.get(), message.get(),
                                                 host.get(), m_verify);
        return RyNetworkExecOpenSocket(context, name.get(), from.get(), message.get(), host.get());
    }
    uint32_t encoding = m_text ? Files::kEncodingDetect : Files::kEncodingBinary;
    if (m_encoding != nullptr)
    {
        RyOwned<RyString> text;
        if (!context.EvalExprAsString(m_encoding.get(), kRyExecErrorOpenEncoding, text.out()))
            return;
        if (RyStringIsEqualToCString(text.get(), "binary", kRyStringOptionCaseless))
            encoding = Files::kEncodingBinary;
        else
        {
            Files::ParseEncodingName(context, text.get(), encoding);
            if (context.HasError()) return;
        }
    }
    if (m_kind == kRyStreamFile)
        Files::ExecOpenFile(context, name.get(), m_mode, encoding);
    else if (m_kind == kRyStreamDriver)
        Files::ExecOpenDriver(context, name.get(), m_mode, encoding);
    else if (m_elevated)
        Files::ExecOpenElevatedProcess(context, name.get(), m_mode, encoding);
    else
        Files::ExecOpenProcess(context, name.get(), m_mode, encoding);
}

RyParseStatus RyCloseStatement::Parse(RyTokenScanner &scanner)
{
    InitPosition(scanner);
    int32_t kind = NextKeyword(scanner, kRyKeywordTableStreamKinds);
    if (kind == kNoToken) return RyStatementFail(scanner, kRyParseErrorCloseNothing);
    if (kind == kNotInTable)
    {
        // A card word closes the default stack's window; anything else names the stack.
        if (RyStatementSkipTableWord(scanner, kRyKeywordTableVisualEffects) !=
            kRyStatementNoTableWord)
        {
            (void)RyStatementSkipWord(scanner, {"window"});
            return kRyParseStatusNormal;
        }
        return RyStatementParseChunk(scanner, m_stack, false, kRyParseErrorCloseChunk);
    }
    m_kind = uint8_t(kind);
    if (m_kind == kRyStreamPrinting) return kRyParseStatusNormal;
    return ParseInto(scanner, m_name, kRyParseErrorCloseName);
}

void RyCloseStatement::Exec(RyExecContext &context)
{
    if (m_kind == kRyStreamPrinting)
    {
        RyExecPrinting::ExecClosePrinting(context);
        return;
    }
    if (m_kind == kRyStreamStackWindow)
    {
        if (m_stack == nullptr)
        {
            RyExecInterface::ExecCloseDefaultStack(context);
            return;
        }
        RyObjectPart found;
        if (!RyStatementResolveObject(context, m_stack.get(), kRyExecErrorCloseStack, found))
            return;
        auto *stack = dynamic_cast<RyStack *>(found.object);
        if (stack == nullptr)
        {
            context.Throw(kRyExecErrorCloseStack);
            return;
        }
        RyExecInterface::ExecCloseStack(context, stack);
        return;
    }
    RyOwned<RyName> name;
    if (!context.EvalExprAsName(m_name.get(), kRyExecErrorCloseName, name.out())) return;
    // Folders and the standard streams are never held open: closing one does nothing.
    if (!IsNamedStream(m_kind)) return;
    if (m_kind == kRyStreamFile)
        Files::ExecCloseFile(context, name.get());
    else if (m_kind == kRyStreamSocket)
        RyNetworkExecCloseSocket(context, name.get());
    else if (m_kind == kRyStreamDriver)
        Files::ExecCloseDriver(context, name.get());
    else
        Files::ExecCloseProcess(context, name.get());
}

RyParseStatus RyReadStatement::Parse(RyTokenScanner &scanner)
{
    InitPosition(scanner);
    if (!RyStatementSkipWord(scanner, {"from"}))
        return RyStatementFail(scanner, kRyParseErrorReadFrom);
    int32_t kind = NextKeyword(scanner, kRyKeywordTableStreamKinds);
    if (kind == kNoToken) return RyStatementFail(scanner, kRyParseErrorReadNoKind);
    if (kind == kNotInTable || (!IsNamedStream(uint8_t(kind)) && kind != kRyStreamStdin))
        return RyStatementFail(scanner, kRyParseErrorReadKind);
    m_kind = uint8_t(kind);
    if (m_kind != kRyStreamStdin &&
        ParseInto(scanner, m_name, kRyParseErrorReadName) != kRyParseStatusNormal)
        return kRyParseStatusError;
    if (RyStatementSkipWord(scanner, {"at"}) &&
        ParseInto(scanner, m_at, kRyParseErrorReadAt) != kRyParseStatusNormal)
        return kRyParseStatusError;
    int32_t condition = NextKeyword(scanner, kRyKeywordTableRepeatForms);
    if (condition == kNoToken) return RyStatementFail(scanner, kRyParseErrorReadNoCondition);
    if (condition == kConditionWith)
    {
        (void)RyStatementSkipWord(scanner, {"box", "message", "msg"});
        m_condition = m_kind == kRyStreamSocket ? kConditionUntil : kConditionWith;
        return ParseInto(scanner, m_message, kRyParseErrorReadMessage);
    }
    if (condition != kConditionFor && condition != kConditionUntil)
        return RyStatementFail(scanner, kRyParseErrorReadCondition);
    m_condition = uint8_t(condition);
    if (ParseInto(scanner, m_amount, kRyParseErrorReadAmount) != kRyParseStatusNormal)
        return kRyParseStatusError;
    if (m_condition == kConditionFor)
    {
        int32_t unit_id = NextKeyword(scanner, kRyKeywordTableBinaryUnits);
        if (unit_id > 0) unit = uint32_t(unit_id);
    }
    if (!MoreFollows(scanner)) return kRyParseStatusNormal;
    if (!RyStatementSkipWord(scanner, {"with"}))
    {
        RyExpression *timeout = nullptr;
        RyParseStatus status = ParseTimeClause(scanner, timeout, m_time_unit);
        m_timeout.reset(timeout);
        if (status != kRyParseStatusNormal) return RyStatementFail(scanner, kRyParseErrorTimeValue);
        if (!RyStatementSkipWord(scanner, {"with"})) return kRyParseStatusNormal;
    }
    (void)RyStatementSkipWord(scanner, {"box", "message", "msg"});
    return ParseInto(scanner, m_message, kRyParseErrorReadMessage);
}

void RyReadStatement::Exec(RyExecContext &context)
{
    double timeout = Files::kNoTimeout;
    if (!context.EvalOptionalExprAsDouble(m_timeout.get(), Files::kNoTimeout,
                                          kRyExecErrorReadTimeout, timeout))
        return;
    uint32_t time_units = m_time_unit == kTimeUnitMilliseconds ? Files::kTimeMilliseconds
                          : m_time_unit == kTimeUnitSeconds    ? Files::kTimeSeconds
                                                               : Files::kTimeTicks;
    context.SetTheResultToEmpty();
    RyOwned<RyName> name;
    if (m_kind != kRyStreamStdin &&
        !context.EvalExprAsName(m_name.get(), kRyExecErrorOperand, name.out()))
        return;
    if (m_kind == kRyStreamSocket) return ExecSocket(context, name.get());
    bool is_driver = m_kind == kRyStreamDriver;
    bool at_end = false;
    int64_t position = 0;
    if (m_at != nullptr && m_kind != kRyStreamProcess && m_kind != kRyStreamStdin)
    {
        RyOwned<RyString> text;
        if (!context.EvalExprAsString(m_at.get(), kRyExecErrorStreamData, text.out())) return;
        Position kind = ReadPosition(context, text.get(), position);
        if (kind == Position::kBad)
            return context.SetTheResultToStaticCString("error seeking in file");
        at_end = kind == Position::kEnd;
    }
    bool positioned = m_at != nullptr && m_kind != kRyStreamProcess && m_kind != kRyStreamStdin;
    if (m_condition == kConditionFor)
    {
        uint32_t count = 0;
        if (!context.EvalExprAsUInt(m_amount.get(), kRyExecErrorReadCount, count)) return;
        if (m_kind == kRyStreamStdin)
            Files::ExecReadFromStdinFor(context, count, unit, timeout, time_units);
        else if (m_kind == kRyStreamProcess)
            Files::ExecReadFromProcessFor(context, name.get(), count, unit, timeout, time_units);
        else if (!positioned)
            Files::ExecReadFromFileFor(context, is_driver, name.get(), count, unit, timeout,
                                       time_units);
        else if (at_end || position < 0)
            Files::ExecReadFromFileAtEndFor(context, is_driver, name.get(), at_end ? 0 : position,
                                            count, unit, timeout, time_units);
        else
            Files::ExecReadFromFileAtFor(context, is_driver, name.get(), position, count, unit,
                                         timeout, time_units);
        return;
    }
    if (m_condition != kConditionUntil) return context.Throw(kRyExecErrorReadCondition);
    RyOwned<RyString> terminator;
    if (!context.EvalOptionalExprAsNullableString(m_amount.get(), kRyExecErrorReadTerminator,
                                                  terminator.out()))
        return;
    if (m_kind == kRyStreamStdin)
        Files::ExecReadFromStdinUntil(context, terminator.get(), timeout, time_units);
    else if (m_kind == kRyStreamProcess)
        Files::ExecReadFromProcessUntil(context, name.get(), terminator.get(), timeout, time_units);
    else if (!positioned)
        Files::ExecReadFromFileUntil(context, is_driver, name.get(), terminator.get(), timeout,
                                     time_units);
    else if (at_end || position < 0)
        Files::ExecReadFromFileAtEndUntil(context, is_driver, name.get(), at_end ? 0 : position,
                                          terminator.get(), timeout, time_units);
    else
        Files::ExecReadFromFileAtUntil(context, is_driver, name.get(), position, terminator.get(),
                                       timeout, time_units);
}

void RyReadStatement::ExecSocket(RyExecContext &context, RyNameRef name)
{
    // The "at" clause of a socket names its callback message.
    RyOwned<RyName> message;
    RyExpression *message_expression = m_message != nullptr ? m_message.get() : m_at.get();
    if (!context.EvalOptionalExprAsNullableName(message_expression, kRyExecErrorWrite,
                                                message.out()))
        return;
    if (m_condition == kConditionFor)
    {
        uint32_t count = 0;
        if (!context.EvalExprAsUInt(m_amount.get(), kRyExecErrorReadCount, count)) return;
        return RyNetworkExecReadFromSocketFor(context, name, count, unit, message.get());
    }
    if (m_condition != kConditionUntil) return context.Throw(kRyExecErrorReadCondition);
    RyOwned<RyString> terminator;
    if (!context.EvalOptionalExprAsNullableString(m_amount.get(), kRyExecErrorReadTerminator,
                                                  terminator.out()))
        return;
    RyNetworkExecReadFromSocketUntil(context, name, terminator.get(), message.get());
}

RyParseStatus RyWriteStatement::Parse(RyTokenScanner &scanner)
{
    InitPosition(scanner);
    if (ParseInto(scanner, m_data, kRyParseErrorWriteData) != kRyParseStatusNormal)
        return kRyParseStatusError;
    if (!RyStatementSkipWord(scanner, {"to", "rel", "relative"}))
        return RyStatementFail(scanner, kRyParseErrorWriteTo);
    int32_t kind = NextKeyword(scanner, kRyKeywordTableStreamKinds);
    if (kind == kNoToken) return RyStatementFail(scanner, kRyParseErrorWriteNoKind);
    if (kind == kNotInTable ||
        (!IsNamedStream(uint8_t(kind)) && kind != kRyStreamStdout && kind != kRyStreamStderr))
        return RyStatementFail(scanner, kRyParseErrorWriteKind);
    m_kind = uint8_t(kind);
    if (IsNamedStream(m_kind) &&
        ParseInto(scanner, m_name, kRyParseErrorWriteName) != kRyParseStatusNormal)
        return kRyParseStatusError;
    if (RyStatementSkipWord(scanner, {"at"}) &&
        ParseInto(scanner, m_at, kRyParseErrorWriteAt) != kRyParseStatusNormal)
        return kRyParseStatusError;
    if (m_at == nullptr && RyStatementSkipWord(scanner, {"with"}))
    {
        if (!RyStatementSkipWord(scanner, {"box", "message", "msg"}))
            return RyStatementFail(scanner, kRyParseErrorWriteAt);
        if (ParseInto(scanner, m_at, kRyParseErrorWriteAt) != kRyParseStatusNormal)
            return kRyParseStatusError;
    }
    // Any preposition followed by a unit word sets the unit; a word that is not a unit is
    // given back.
    RyTokenClass token_class;
    if (scanner.Next(token_class) != kRyParseStatusNormal) return kRyParseStatusNormal;
    int32_t unit_id = NextKeyword(scanner, kRyKeywordTableBinaryUnits);
    if (unit_id > 0)
        unit = uint32_t(unit_id);
    else
    {
        if (unit_id == kNotInTable) (void)scanner.Backup();
        (void)scanner.Backup();
    }
    return kRyParseStatusNormal;
}

void RyWriteStatement::Exec(RyExecContext &context)
{
    context.SetTheResultToEmpty();
    if (m_kind == kRyStreamSocket) return ExecSocket(context);
    RyOwned<RyString> data;
    if (!context.EvalExprAsString(m_data.get(), kRyExecErrorWrite, data.out())) return;
    if (m_kind == kRyStreamStderr) return Files::ExecWriteToStderr(context, data.get(), unit);
    if (m_kind == kRyStreamStdout) return Files::ExecWriteToStdout(context, data.get(), unit);
    RyOwned<RyName> name;
    if (!context.EvalExprAsName(m_name.get(), kRyExecErrorWrite, name.out())) return;
    if (m_kind == kRyStreamProcess)
        return Files::ExecWriteToProcess(context, name.get(), data.get(), unit);
    bool is_driver = m_kind == kRyStreamDriver;
    if (m_at == nullptr)
        return Files::ExecWriteToFile(context, is_driver, name.get(), data.get(), unit);
    RyOwned<RyString> text;
    if (!context.EvalExprAsString(m_at.get(), kRyExecErrorWrite, text.out())) return;
    int64_t position = 0;
    Position kind = ReadPosition(context, text.get(), position);
    if (kind == Position::kBad) return context.SetTheResultToStaticCString("error seeking in file");
    if (kind == Position::kEnd)
        return Files::ExecWriteToFileAtEnd(context, is_driver, name.get(), data.get(), unit);
    Files::ExecWriteToFileAt(context, is_driver, name.get(), data.get(), unit, position);
}

void RyWriteStatement::ExecSocket(RyExecContext &context)
{
    RyOwned<RyValue> data;
    if (!EvalDataOrText(context, m_data.get(), data.out())) return;
    RyOwned<RyName> name, message;
    if (!context.EvalExprAsName(m_name.get(), kRyExecErrorWrite, name.out()) ||
        !context.EvalOptionalExprAsNullableName(m_at.get(), kRyExecErrorWrite, message.out()))
        return;
    if (RyValueGetTypeCode(data.get()) == kRyValueTypeCodeData)
        return RyNetworkExecWriteDataToSocket(context, name.get(), RyValueAs<RyData>(data.get()),
                                              message.get());
    RyNetworkExecWriteToSocket(context, name.get(), RyValueAs<RyString>(data.get()), message.get());
}

RyParseStatus RySeekStatement::Parse(RyTokenScanner &scanner)
{
    InitPosition(scanner);
    RyTokenClass token_class;
    if (scanner.Next(token_class) != kRyParseStatusNormal)
        return RyStatementFail(scanner, kRyParseErrorSeekNoMode);
    if (scanner.IsToken("to"))
        m_to = true;
    else if (scanner.IsToken("rel") || scanner.IsToken("relative") || scanner.IsToken("from"))
        m_to = false;
    else
        return RyStatementFail(scanner, kRyParseErrorSeekMode);
    if (ParseInto(scanner, m_position, kRyParseErrorSeekPosition) != kRyParseStatusNormal)
        return kRyParseStatusError;
    if (!RyStatementSkipWord(scanner, {"in"})) return RyStatementFail(scanner, kRyParseErrorSeekIn);
    if (scanner.Next(token_class) != kRyParseStatusNormal)
        return RyStatementFail(scanner, kRyParseErrorSeekNoFile);
    if (!scanner.IsToken("file")) return RyStatementFail(scanner, kRyParseErrorSeekFile);
    return ParseInto(scanner, m_file, kRyParseErrorSeekName);
}

void RySeekStatement::Exec(RyExecContext &context)
{
    RyOwned<RyName> file;
    if (!context.EvalExprAsName(m_file.get(), kRyExecErrorSeekName, file.out())) return;
    RyOwned<RyString> text;
    if (!context.EvalExprAsString(m_position.get(), kRyExecErrorSeekPosition, text.out())) return;
    int64_t position = 0;
    switch (ReadPosition(context, text.get(), position))
    {
    case Position::kEnd:
        Files::ExecSeekToEnd(context, file.get());
        return;
    case Position::kBad:
        context.Throw(kRyExecErrorSeekPosition);
        return;
    case Position::kNumber:
        if (m_to)
            Files::ExecSeekTo(context, file.get(), position);
        else
            Files::ExecSeekRelative(context, file.get(), position);
        return;
    }
}

RyParseStatus RyKillStatement::Parse(RyTokenScanner &scanner)
{
    InitPosition(scanner);
    if (!RyStatementSkipWord(scanner, {"process"}))
    {
        if (ParseInto(scanner, m_signal, kRyParseErrorKillProcess) != kRyParseStatusNormal)
            return kRyParseStatusError;
        if (!RyStatementSkipWord(scanner, {"process"}))
            return RyStatementFail(scanner, kRyParseErrorKillProcess);
    }
    return ParseInto(scanner, m_process, kRyParseErrorKillName);
}

void RyKillStatement::Exec(RyExecContext &context)
{
    RyOwned<RyString> signal, process;
    if (!context.EvalOptionalExprAsNullableString(m_signal.get(), kRyExecErrorKillSignal,
                                                  signal.out()))
        return;
    if (!context.EvalExprAsString(m_process.get(), kRyExecErrorKillProcess, process.out())) return;
    Files::ExecKill(context, signal.get(), process.get());
}

RyParseStatus RyLaunchStatement::Parse(RyTokenScanner &scanner)
{
    InitPosition(scanner);
    if (RyStatementSkipWord(scanner, {"document"}))
        return ParseInto(scanner, m_document, kRyParseErrorLaunch);
    if (RyStatementSkipWord(scanner, {"url"}))
    {
        m_url = true;
        if (ParseInto(scanner, m_document, kRyParseErrorLaunch) != kRyParseStatusNormal)
            return kRyParseStatusError;
        if (!RyStatementSkipWord(scanner, {"in"})) return kRyParseStatusNormal;
        m_widget.reset(new (std::nothrow) RyChunk(false));
        if (m_widget == nullptr || m_widget->Parse(scanner, false) != kRyParseStatusNormal)
            return RyStatementFail(scanner, kRyParseErrorLaunchWidget);
        return kRyParseStatusNormal;
    }
    if (ParseInto(scanner, m_application, kRyParseErrorLaunch) != kRyParseStatusNormal)
        return kRyParseStatusError;
    if (!RyStatementSkipWord(scanner, {"with"})) return kRyParseStatusNormal;
    // "launch DOCUMENT with APPLICATION": the first expression was the document.
    m_document.reset(m_application.release());
    return ParseInto(scanner, m_application, kRyParseErrorLaunch);
}

void RyLaunchStatement::Exec(RyExecContext &context)
{
    RyOwned<RyName> application;
    if (m_application != nullptr &&
        !context.EvalExprAsName(m_application.get(), kRyExecErrorLaunch, application.out()))
        return;
    RyOwned<RyString> document;
    if (!context.EvalOptionalExprAsNullableString(m_document.get(), kRyExecErrorLaunch,
                                                  document.out()))
        return;
    if (application.get() != nullptr)
    {
        Files::ExecLaunchApp(context, application.get(),
                             document.get() != nullptr ? document.get() : kRyEmptyString);
        return;
    }
    if (m_widget != nullptr)
    {
        RyObjectPart found;
        if (!RyStatementResolveObject(context, m_widget.get(), kRyExecErrorLaunchNotWidget, found))
            return;
        if (found.object->GetType() != kRyTypeWidget)
        {
            context.Throw(kRyExecErrorLaunchNotWidget);
            return;
        }
        RyExecInterface::ExecLaunchUrlInWidget(context, document.get(), found.object);
        return;
    }
    if (m_url)
        Files::ExecLaunchUrl(context, document.get());
    else
        Files::ExecLaunchDocument(context, document.get());
}

RyParseStatus RyRenameStatement::Parse(RyTokenScanner &scanner)
{
    InitPosition(scanner);
    (void)RyStatementSkipWord(scanner, {"file"});
    (void)RyStatementSkipWord(scanner, {"folder", "directory"});
    if (ParseInto(scanner, m_from, kRyParseErrorRename) != kRyParseStatusNormal)
        return kRyParseStatusError;
    (void)RyStatementSkipWord(scanner, {"to"});
    return ParseInto(scanner, m_to, kRyParseErrorRename);
}

void RyRenameStatement::Exec(RyExecContext &context)
{
    RyOwned<RyString> from, to;
    if (!context.EvalExprAsString(m_from.get(), kRyExecErrorRenameFrom, from.out())) return;
    if (!context.EvalExprAsString(m_to.get(), kRyExecErrorRenameTo, to.out())) return;
    Files::ExecRename(context, from.get(), to.get());
}

RyParseStatus RyQuitStatement::Parse(RyTokenScanner &scanner)
{
    InitPosition(scanner);
    if (!MoreFollows(scanner)) return kRyParseStatusNormal;
    // Whatever follows that is not an expression is left unread, without an error.
    RyExpression *code = nullptr;
    RyErrorLock++;
    RyParseStatus status = scanner.ParseExpression(false, true, code);
    RyErrorLock--;
    m_code.reset(status == kRyParseStatusNormal ? code : nullptr);
    if (status != kRyParseStatusNormal) delete code;
    return kRyParseStatusNormal;
}

void RyQuitStatement::Exec(RyExecContext &context)
{
    int32_t code = 0;
    if (!context.EvalOptionalExprAsInt(m_code.get(), 0, kRyExecErrorNone, code)) return;
    RyExecEngine::ExecQuit(context, code);
}

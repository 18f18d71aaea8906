// Parsing and running the commands that change the message path ("insert script", "remove",
// "start", "library", "stop", "release") and "log", which calls the log message.
#include "exec/engine/engine.h"
#include "exec/interface/interface.h"
#include "exec/interface/multimedia.h"
#include "exec/security/security.h"
#include "foundation/values/error.h"
#include "script/diagnostic_list.h"
#include "script/error_numbers.h"
#include "script/handler_list.h"
#include "script/result_variable.h"
#include "stack/control/control.h"
#include "stack/core/stack.h"
#include "statements/commands/message_statements.h"
#include "statements/language/statement_words.h"

namespace
{

enum : uint32_t
{
    kResultKindNormal = 0,
    kResultKindValue = 1,
    kResultKindError = 2,
};

// "front" or "back" after the preposition; false when neither follows.
bool ParseFrontOrBackWord(RyTokenScanner &scanner, bool &r_front)
{
    if (RyStatementSkipWord(scanner, {"front"}))
        r_front = true;
    else if (RyStatementSkipWord(scanner, {"back"}))
        r_front = false;
    else
        return false;
    return true;
}

RyParseStatus ParseChunk(RyTokenScanner &scanner, RyChunkSlot &r_chunk, uint16_t code)
{
    r_chunk.reset(new (std::nothrow) RyChunk(false));
    if (r_chunk == nullptr || r_chunk->Parse(scanner, false) != kRyParseStatusNormal)
        return RyStatementFail(scanner, code);
    return kRyParseStatusNormal;
}

// A chunk whose errors are not kept: the scanner goes back and the chunk is dropped when it
// does not parse.
void ParseOptionalChunk(RyTokenScanner &scanner, RyChunkSlot &r_chunk)
{
    RyTokenScanner::Mark start = scanner.GetMark();
    RyErrorLock++;
    r_chunk.reset(new (std::nothrow) RyChunk(false));
    if (r_chunk != nullptr && r_chunk->Parse(scanner, false) != kRyParseStatusNormal)
    {
        r_chunk.reset();
        scanner.ReturnTo(start);
    }
    RyErrorLock--;
}

bool IsStackWord(RyTokenScanner &scanner)
{
    RyTokenScanner::Mark start = scanner.GetMark();
    bool stack_word = RyStatementSkipWord(
        scanner, {"stack", "proj", "project", "wd", "window", "this", "current"});
    scanner.ReturnTo(start);
    return stack_word;
}

// The stack an object chunk names, or null when it names no stack.
RyStack *StackOf(RyExecContext &context, RyChunk *chunk, uint16_t code)
{
    RyObjectPart found;
    if (!RyStatementResolveObject(context, chunk, code, found)) return nullptr;
    if (found.object->GetType() == kRyTypeStack) return static_cast<RyStack *>(found.object);
    context.Throw(code);
    return nullptr;
}

} // namespace

RyParseStatus RyInsertStatement::Parse(RyTokenScanner &scanner)
{
    InitPosition(scanner);
    (void)RyStatementSkipWord(scanner, {"the"});
    if (!RyStatementSkipWord(scanner, {"script"}) || !RyStatementSkipWord(scanner, {"of", "on"}))
        return RyStatementFail(scanner, kRyParseErrorInsertScript);
    if (ParseChunk(scanner, m_object, kRyParseErrorInsertChunk) != kRyParseStatusNormal)
        return kRyParseStatusError;
    if (!RyStatementSkipWord(scanner, {"into", "onto"}))
        return RyStatementFail(scanner, kRyParseErrorInsertInto);
    if (!ParseFrontOrBackWord(scanner, m_front))
        return RyStatementFail(scanner, kRyParseErrorInsertFrontBack);
    return kRyParseStatusNormal;
}

void RyInsertStatement::Exec(RyExecContext &context)
{
    RyObjectPart found;
    if (!RyStatementResolveObject(context, m_object.get(), kRyExecErrorInsertScript, found)) return;
    RyExecEngine::ExecInsertScript(context, found.object, m_front);
}

RyParseStatus RyRemoveStatement::ParseFrontOrBack(RyTokenScanner &scanner)
{
    if (!RyStatementSkipWord(scanner, {"from"}))
        return RyStatementFail(scanner, kRyParseErrorRemoveFrom);
    if (!ParseFrontOrBackWord(scanner, m_front))
        return RyStatementFail(scanner, kRyParseErrorRemoveFrontBack);
    return kRyParseStatusNormal;
}

RyParseStatus RyRemoveStatement::Parse(RyTokenScanner &scanner)
{
    InitPosition(scanner);
    (void)RyStatementSkipWord(scanner, {"the"});
    if (RyStatementSkipWord(scanner, {"script"}))
    {
        m_script = true;
        (void)RyStatementSkipWord(scanner, {"of", "on"});
        if (ParseChunk(scanner, m_object, kRyParseErrorRemoveChunk) != kRyParseStatusNormal)
            return kRyParseStatusError;
        return ParseFrontOrBack(scanner);
    }
    if (RyStatementSkipWord(scanner, {"all"}))
    {
        // Any one word may stand between "all" and "from": "scripts", "objects" ...
        m_all = true;
        RyTokenClass token_class;
        if (scanner.Next(token_class) != kRyParseStatusNormal)
            return RyStatementFail(scanner, kRyParseErrorRemoveChunk);
        return ParseFrontOrBack(scanner);
    }
    if (ParseChunk(scanner, m_object, kRyParseErrorRemoveChunk) != kRyParseStatusNormal)
        return kRyParseStatusError;
    while (RyStatementSkipWord(scanner, {"from"}))
    {
    }
    return ParseChunk(scanner, m_card, kRyParseErrorRemoveChunk);
}

void RyRemoveStatement::Exec(RyExecContext &context)
{
    if (m_all)
    {
        RyExecEngine::ExecRemoveAllScripts(context, m_front);
        return;
    }
    RyObjectPart found;
    if (!RyStatementResolveObject(context, m_object.get(), kRyExecErrorRemoveObject, found)) return;
    if (m_script)
    {
        RyExecEngine::ExecRemoveScript(context, found.object, m_front);
        return;
    }
    if (found.object->GetType() != kRyTypeGroup)
    {
        context.Throw(kRyExecErrorRemoveNotGroup);
        return;
    }
    RyObjectPart card;
    if (!RyStatementResolveObject(context, m_card.get(), kRyExecErrorRemoveNotCard, card)) return;
    if (card.object->GetType() != kRyTypeCard)
    {
        context.Throw(kRyExecErrorRemoveNotCard);
        return;
    }
    RyExecInterface::ExecRemoveGroup(context, found.object, card.object);
}

// A stack reference ("stack", "this stack" … with the word kept as the chunk's first), "font"
// "file" path ["globally"], or an expression naming a stack.
RyParseStatus RyUsingOperands::ParseUsing(RyTokenScanner &scanner, bool start)
{
    if (IsStackWord(scanner))
    {
        if (ParseChunk(scanner, m_object, kRyParseErrorStartOperand) != kRyParseStatusNormal)
            return kRyParseStatusError;
        return kRyParseStatusNormal;
    }
    RyTokenScanner::Mark before_font = scanner.GetMark();
    if (RyStatementSkipWord(scanner, {"font"}))
    {
        if (RyStatementSkipWord(scanner, {"file"}))
        {
            RyExpression *path = nullptr;
            RyParseStatus status = scanner.ParseExpression(false, true, path);
            m_font_path.reset(path);
            if (status != kRyParseStatusNormal)
                return RyStatementFail(scanner, kRyParseErrorStartOperand);
            if (start) m_globally = RyStatementSkipWord(scanner, {"globally"});
            return kRyParseStatusNormal;
        }
        if (!start) return RyStatementFail(scanner, kRyParseErrorStartOperand);
        // "start using font" without "file" names a stack whose name begins with "font".
        scanner.ReturnTo(before_font);
    }
    RyExpression *name = nullptr;
    RyParseStatus status = scanner.ParseExpression(false, true, name);
    m_name.reset(name);
    if (status != kRyParseStatusNormal) return RyStatementFail(scanner, kRyParseErrorStartOperand);
    return kRyParseStatusNormal;
}

RyParseStatus RyStartStatement::Parse(RyTokenScanner &scanner)
{
    InitPosition(scanner);
    if (started == 0)
    {
        if (RyStatementAtEnd(scanner)) return RyStatementFail(scanner, kRyParseErrorStartNothing);
        RyTokenScanner::Mark before = scanner.GetMark();
        int32_t target = RyStatementSkipTableWord(scanner, kRyKeywordTableStartTargets);
        if (target == kRyStatementNoTableWord)
            return RyStatementFail(scanner, kRyParseErrorStartKind);
        started = uint16_t(target);
        // "player" and "me" start the player's own reference.
        if (started == kRyStartPlayer) scanner.ReturnTo(before);
    }
    switch (started)
    {
    case kRyStartUsing:
        return ParseUsing(scanner, true);
    case kRyStartSession:
        return kRyParseStatusNormal;
    default:
        return ParseChunk(scanner, m_object, kRyParseErrorStartOperand);
    }
}

void RyStartStatement::ExecUsing(RyExecContext &context)
{
    if (m_font_path != nullptr)
    {
        if (!context.EnsureDiskAccessIsAllowed()) return;
        RyOwned<RyString> path;
        if (!context.EvalExprAsString(m_font_path.get(), kRyExecErrorFontPath, path.out())) return;
        RyExecInterface::ExecLoadFont(context, path, m_globally);
        return;
    }
    if (m_object != nullptr)
    {
        RyStack *stack = StackOf(context, m_object.get(), kRyExecErrorNoSuchStack);
        if (stack != nullptr) RyExecEngine::ExecStartUsing(context, stack);
        return;
    }
    RyOwned<RyString> name;
    if (!context.EvalExprAsString(m_name.get(), kRyExecErrorNoSuchStack, name.out())) return;
    RyExecEngine::ExecStartUsingStackNamed(context, name);
}

void RyStartStatement::Exec(RyExecContext &context)
{
    if (started == kRyStartUsing)
    {
        ExecUsing(context);
        return;
    }
    if (started == kRyStartSession)
    {
        context.Throw(kRyExecErrorSession);
        return;
    }
    RyObjectPart found;
    if (!RyStatementResolveObject(context, m_object.get(), kRyExecErrorNoSuchStack, found)) return;
    uint32_t type = found.object->GetType();
    if (type == kRyTypePlayer)
        RyExecMultimedia::ExecStartPlayer(context, found.object);
    else if (type == kRyTypeGroup)
        RyExecInterface::ExecStartEditingGroup(context, found.object);
    else
        context.Throw(kRyExecErrorStartNotEditable);
}

RyParseStatus RyStopStatement::Parse(RyTokenScanner &scanner)
{
    InitPosition(scanner);
    if (RyStatementAtEnd(scanner)) return RyStatementFail(scanner, kRyParseErrorStopNothing);
    RyTokenScanner::Mark before = scanner.GetMark();
    int32_t target = RyStatementSkipTableWord(scanner, kRyKeywordTableStartTargets);
    if (target == kRyStatementNoTableWord) return RyStatementFail(scanner, kRyParseErrorStopKind);
    m_kind = uint32_t(target);
    switch (m_kind)
    {
    case kRyStartEditing:
        ParseOptionalChunk(scanner, m_object);
        return kRyParseStatusNormal;
    case kRyStartRecording:
    case kRyStartSession:
        return kRyParseStatusNormal;
    case kRyStartUsing:
        return ParseUsing(scanner, false);
    case kRyStartPlayer:
        scanner.ReturnTo(before);
        return ParseChunk(scanner, m_object, kRyParseErrorStopOperand);
    case kRyStartPlaying:
        // Alone on its line it stops the current sound.
        if (RyStatementAtEnd(scanner)) return kRyParseStatusNormal;
        return ParseChunk(scanner, m_object, kRyParseErrorStopOperand);
    default:
        return ParseChunk(scanner, m_object, kRyParseErrorStopOperand);
    }
}

void RyStopStatement::ExecUsing(RyExecContext &context)
{
    if (m_font_path != nullptr)
    {
        RyOwned<RyString> path;
        if (!context.EvalExprAsString(m_font_path.get(), kRyExecErrorFontPath, path.out())) return;
        RyExecInterface::ExecUnloadFont(context, path);
        return;
    }
    if (m_object != nullptr)
    {
        RyStack *stack = StackOf(context, m_object.get(), kRyExecErrorStopObject);
        if (stack != nullptr) RyExecEngine::ExecStopUsing(context, stack);
        return;
    }
    RyOwned<RyString> name;
    if (!context.EvalExprAsString(m_name.get(), kRyExecErrorStopObject, name.out())) return;
    RyExecEngine::ExecStopUsingStackNamed(context, name);
}

void RyStopStatement::Exec(RyExecContext &context)
{
    if (m_kind == kRyStartUsing)
    {
        ExecUsing(context);
        return;
    }
    if (m_kind == kRyStartSession)
    {
        context.Throw(kRyExecErrorSession);
        return;
    }
    if (m_kind == kRyStartRecording)
    {
        RyExecMultimedia::ExecStopRecording(context);
        return;
    }
    RyObjectPart found;
    if (m_object != nullptr &&
        !RyStatementResolveObject(context, m_object.get(), kRyExecErrorStopObject, found))
        return;
    switch (m_kind)
    {
    case kRyStartEditing:
        if (found.object == nullptr)
            RyExecInterface::ExecStopEditingDefault(context);
        else if (found.object->GetType() == kRyTypeGroup)
            RyExecInterface::ExecStopEditingGroup(context, found.object);
        else
            context.Throw(kRyExecErrorStopNotGroup);
        return;
    case kRyStartMoving:
        RyExecInterface::ExecStopMoving(context, found.object);
        return;
    case kRyStartPlayer:
    case kRyStartPlaying:
        if (found.object != nullptr)
            RyExecMultimedia::ExecStopPlayer(context, found.object);
        else
            RyExecMultimedia::ExecStopPlaying(context);
        return;
    default:
        // "stop drag" reads its object and does nothing.
        return;
    }
}

RyParseStatus RyLogStatement::Parse(RyTokenScanner &scanner)
{
    InitPosition(scanner);
    if (ParseParameterList(scanner, m_parameters.Slot()) != kRyParseStatusNormal)
        return RyStatementFail(scanner, kRyParseErrorCommandCall);
    return kRyParseStatusNormal;
}

void RyLogStatement::Exec(RyExecContext &context)
{
    RyStringRef text = nullptr;
    RyExecEngine::GetLogMessage(context, text);
    RyOwned<RyString> held(text);
    if (text == nullptr) return;
    // Logging switched off evaluates nothing, so its parameters cannot fail.
    if (RyStringIsEmpty(text)) return;
    RyOwned<RyName> name;
    if (!RyNameCreate(text, name.out()))
    {
        context.SetStatus(kRyExecStatusError);
        return;
    }
    RyParameter *parameters = m_parameters.GetFirst();
    RyArgumentContainers::Lease containers(m_containers, parameters);
    if (RyExecEngine::EvalParameters(context, parameters, false, containers.Get()))
    {
        RyObjectHandler *handler =
            RyExecEngine::FindPrivateHandler(context, kRyHandlerKindCommand, name);
        RyExecEngine::ExecHandlerCall(context, handler, parameters, name, GetLine(), GetColumn(),
                                      kRyHandlerKindCommand);
    }
    RyExecEngine::ClearParameters(parameters);
    if (context.GetStatus() != kRyExecStatusNormal) return;
    if (RyTheResultKind == kResultKindValue)
    {
        RyValueRef value = RyTheResult != nullptr ? RyTheResult->GetValueRef() : kRyNull;
        RyValueRef copy = nullptr;
        if (value == nullptr || !RyValueCopy(value, copy))
        {
            RyErrorReset();
            context.SetStatus(kRyExecStatusError);
            return;
        }
        context.SetItToValue(copy);
        RyValueRelease(copy);
        context.SetTheResultToEmpty();
    }
    else if (RyTheResultKind == kResultKindError)
    {
        context.SetItToEmpty();
        RyTheResultKind = kResultKindNormal;
    }
}

RyParseStatus RyRequestStatement::Parse(RyTokenScanner &scanner)
{
    InitPosition(scanner);
    if (RyStatementSkipWord(scanner, {"appleevent", "ae"}))
    {
        if (RyStatementAtEnd(scanner)) return RyStatementFail(scanner, kRyParseErrorRequestNoPart);
        struct Part
        {
            const char *word;
            uint32_t part;
        };
        static const Part kParts[] = {
            {"class", 2}, {"data", 3}, {"id", 4}, {"returnid", 6}, {"sender", 7}};
        for (const Part &part : kParts)
            if (RyStatementSkipWord(scanner, {part.word})) m_part = part.part;
        if (m_part == 0) return RyStatementFail(scanner, kRyParseErrorRequestPart);
        if (!RyStatementSkipWord(scanner, {"with"})) return kRyParseStatusNormal;
        (void)RyStatementSkipWord(scanner, {"message", "callback", "keyword", "empty", "new"});
        RyExpression *keyword = nullptr;
        RyParseStatus status = scanner.ParseExpression(false, true, keyword);
        m_what.reset(keyword);
        if (status != kRyParseStatusNormal)
            return RyStatementFail(scanner, kRyParseErrorRequestExpression);
        return kRyParseStatusNormal;
    }
    RyExpression *what = nullptr;
    RyParseStatus status = scanner.ParseExpression(false, true, what);
    m_what.reset(what);
    if (status != kRyParseStatusNormal)
        return RyStatementFail(scanner, kRyParseErrorRequestExpression);
    (void)RyStatementSkipWord(scanner, {"from"});
    (void)RyStatementSkipWord(scanner, {"of"});
    (void)RyStatementSkipWord(scanner, {"application", "process", "program"});
    RyExpression *program = nullptr;
    status = scanner.ParseExpression(false, true, program);
    m_program.reset(program);
    if (status != kRyParseStatusNormal)
        return RyStatementFail(scanner, kRyParseErrorRequestProgram);
    return kRyParseStatusNormal;
}

void RyRequestStatement::Exec(RyExecContext &context)
{
    if (m_part != 0)
    {
        RyOwned<RyString> keyword;
        if (m_what != nullptr &&
            !context.EvalExprAsString(m_what.get(), kRyExecErrorRequestKeyword, keyword.out()))
            return;
        RyExecSecurity::ExecRequestMessageData(context, m_part, keyword);
        return;
    }
    RyOwned<RyString> what, program;
    if (!context.EvalExprAsString(m_what.get(), kRyExecErrorRequestWhat, what.out()) ||
        !context.EvalExprAsString(m_program.get(), kRyExecErrorRequestProgram, program.out()))
        return;
    RyExecSecurity::ExecRequestFromProgram(context, what, program);
}

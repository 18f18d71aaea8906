// Parsing and running the commands that change the message path ("insert script", "remove",
// "start", "library", "stop", "release") and "log", which calls the log message.
#include "exec/engine/engine.h"
#include "exec/interface/interface.h"
#include "exec/interface/multimedia.h"
#include "exec/security/security.h"
#include "foundation/values/error.h"
#include "script/diagnostic_list.h"
#include "script/handler_list.h"
#include "script/result_variable.h"
#include "stack/control/control.h"
#include "stack/core/stack.h"
#include "statements/commands/message_statements.h"
#include "statements/language/statement_words.h"

namespace
{

enum : uint16_t
{
    kParseErrorInsertChunk = 198,
    kParseErrorInsertInto = 199,
    kParseErrorInsertFrontBack = 200,
    kParseErrorInsertScript = 201,
    kParseErrorRemoveChunk = 315,
    kParseErrorRemoveFrom = 316,
    kParseErrorRemoveFrontBack = 317,
    kParseErrorRequestExpression = 345,
    kParseErrorRequestProgram = 346,
    kParseErrorRequestNoPart = 347,
    kParseErrorRequestPart = 348,
    kParseErrorStartOperand = 388,
    kParseErrorStartKind = 389,
    kParseErrorStartNothing = 390,
    kParseErrorLogParameters = 395,
    kParseErrorStopOperand = 401,
    kParseErrorStopKind = 402,
    kParseErrorStopNothing = 403,
    kExecErrorInsertObject = 265,
    kExecErrorRemoveObject = 483,
    kExecErrorRemoveNotGroup = 484,
    kExecErrorRemoveNotCard = 485,
    kExecErrorRequestKeyword = 505,
    kExecErrorRequestWhat = 506,
    kExecErrorRequestProgram = 507,
    kExecErrorStartObject = 568,
    kExecErrorStartNotEditable = 570,
    kExecErrorStopObject = 575,
    kExecErrorStopNotGroup = 576,
    kExecErrorSession = 749,
    kExecErrorFontPath = 798,
};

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
        return RyStatementFail(scanner, kParseErrorInsertScript);
    if (ParseChunk(scanner, m_object, kParseErrorInsertChunk) != kRyParseStatusNormal)
        return kRyParseStatusError;
    if (!RyStatementSkipWord(scanner, {"into", "onto"}))
        return RyStatementFail(scanner, kParseErrorInsertInto);
    if (!ParseFrontOrBackWord(scanner, m_front))
        return RyStatementFail(scanner, kParseErrorInsertFrontBack);
    return kRyParseStatusNormal;
}

void RyInsertStatement::Exec(RyExecContext &context)
{
    RyObjectPart found;
    if (!RyStatementResolveObject(context, m_object.get(), kExecErrorInsertObject, found)) return;
    RyExecEngine::ExecInsertScript(context, found.object, m_front);
}

RyParseStatus RyRemoveStatement::ParseFrontOrBack(RyTokenScanner &scanner)
{
    if (!RyStatementSkipWord(scanner, {"from"}))
        return RyStatementFail(scanner, kParseErrorRemoveFrom);
    if (!ParseFrontOrBackWord(scanner, m_front))
        return RyStatementFail(scanner, kParseErrorRemoveFrontBack);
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
        if (ParseChunk(scanner, m_object, kParseErrorRemoveChunk) != kRyParseStatusNormal)
            return kRyParseStatusError;
        return ParseFrontOrBack(scanner);
    }
    if (RyStatementSkipWord(scanner, {"all"}))
    {
        // Any one word may stand between "all" and "from": "scripts", "objects" ...
        m_all = true;
        RyTokenClass token_class;
        if (scanner.Next(token_class) != kRyParseStatusNormal)
            return RyStatementFail(scanner, kParseErrorRemoveChunk);
        return ParseFrontOrBack(scanner);
    }
    if (ParseChunk(scanner, m_object, kParseErrorRemoveChunk) != kRyParseStatusNormal)
        return kRyParseStatusError;
    while (RyStatementSkipWord(scanner, {"from"}))
    {
    }
    return ParseChunk(scanner, m_card, kParseErrorRemoveChunk);
}

void RyRemoveStatement::Exec(RyExecContext &context)
{
    if (m_all)
    {
        RyExecEngine::ExecRemoveAllScripts(context, m_front);
        return;
    }
    RyObjectPart found;
    if (!RyStatementResolveObject(context, m_object.get(), kExecErrorRemoveObject, found)) return;
    if (m_script)
    {
        RyExecEngine::ExecRemoveScript(context, found.object, m_front);
        return;
    }
    if (found.object->GetType() != kRyTypeGroup)
    {
        context.Throw(kExecErrorRemoveNotGroup);
        return;
    }
    RyObjectPart card;
    if (!RyStatementResolveObject(context, m_card.get(), kExecErrorRemoveNotCard, card)) return;
    if (card.object->GetType() != kRyTypeCard)
    {
        context.Throw(kExecErrorRemoveNotCard);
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
        if (ParseChunk(scanner, m_object, kParseErrorStartOperand) != kRyParseStatusNormal)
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
                return RyStatementFail(scanner, kParseErrorStartOperand);
            if (start) m_globally = RyStatementSkipWord(scanner, {"globally"});
            return kRyParseStatusNormal;
        }
        if (!start) return RyStatementFail(scanner, kParseErrorStartOperand);
        // "start using font" without "file" names a stack whose name begins with "font".
        scanner.ReturnTo(before_font);
    }
    RyExpression *name = nullptr;
    RyParseStatus status = scanner.ParseExpression(false, true, name);
    m_name.reset(name);
    if (status != kRyParseStatusNormal) return RyStatementFail(scanner, kParseErrorStartOperand);
    return kRyParseStatusNormal;
}

RyParseStatus RyStartStatement::Parse(RyTokenScanner &scanner)
{
    InitPosition(scanner);
    if (started == 0)
    {
        if (RyStatementAtEnd(scanner)) return RyStatementFail(scanner, kParseErrorStartNothing);
        RyTokenScanner::Mark before = scanner.GetMark();
        started = RyStatementSkipTableWord(scanner, kRyKeywordTableStartTargets);
        if (started == 0) return RyStatementFail(scanner, kParseErrorStartKind);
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
        return ParseChunk(scanner, m_object, kParseErrorStartOperand);
    }
}

void RyStartStatement::ExecUsing(RyExecContext &context)
{
    if (m_font_path != nullptr)
    {
        if (!context.EnsureDiskAccessIsAllowed()) return;
        RyOwned<RyString> path;
        if (!context.EvalExprAsString(m_font_path.get(), kExecErrorFontPath, path.out())) return;
        RyExecInterface::ExecLoadFont(context, path, m_globally);
        return;
    }
    if (m_object != nullptr)
    {
        RyStack *stack = StackOf(context, m_object.get(), kExecErrorStartObject);
        if (stack != nullptr) RyExecEngine::ExecStartUsing(context, stack);
        return;
    }
    RyOwned<RyString> name;
    if (!context.EvalExprAsString(m_name.get(), kExecErrorStartObject, name.out())) return;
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
        context.Throw(kExecErrorSession);
        return;
    }
    RyObjectPart found;
    if (!RyStatementResolveObject(context, m_object.get(), kExecErrorStartObject, found)) return;
    uint32_t type = found.object->GetType();
    if (type == kRyTypePlayer)
        RyExecMultimedia::ExecStartPlayer(context, found.object);
    else if (type == kRyTypeGroup)
        RyExecInterface::ExecStartEditingGroup(context, found.object);
    else
        context.Throw(kExecErrorStartNotEditable);
}

RyParseStatus RyStopStatement::Parse(RyTokenScanner &scanner)
{
    InitPosition(scanner);
    if (RyStatementAtEnd(scanner)) return RyStatementFail(scanner, kParseErrorStopNothing);
    RyTokenScanner::Mark before = scanner.GetMark();
    m_kind = RyStatementSkipTableWord(scanner, kRyKeywordTableStartTargets);
    if (m_kind == 0) return RyStatementFail(scanner, kParseErrorStopKind);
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
        return ParseChunk(scanner, m_object, kParseErrorStopOperand);
    case kRyStartPlaying:
        // Alone on its line it stops the current sound.
        if (RyStatementAtEnd(scanner)) return kRyParseStatusNormal;
        return ParseChunk(scanner, m_object, kParseErrorStopOperand);
    default:
        return ParseChunk(scanner, m_object, kParseErrorStopOperand);
    }
}

void RyStopStatement::ExecUsing(RyExecContext &context)
{
    if (m_font_path != nullptr)
    {
        RyOwned<RyString> path;
        if (!context.EvalExprAsString(m_font_path.get(), kExecErrorFontPath, path.out())) return;
        RyExecInterface::ExecUnloadFont(context, path);
        return;
    }
    if (m_object != nullptr)
    {
        RyStack *stack = StackOf(context, m_object.get(), kExecErrorStopObject);
        if (stack != nullptr) RyExecEngine::ExecStopUsing(context, stack);
        return;
    }
    RyOwned<RyString> name;
    if (!context.EvalExprAsString(m_name.get(), kExecErrorStopObject, name.out())) return;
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
        context.Throw(kExecErrorSession);
        return;
    }
    if (m_kind == kRyStartRecording)
    {
        RyExecMultimedia::ExecStopRecording(context);
        return;
    }
    RyObjectPart found;
    if (m_object != nullptr &&
        !RyStatementResolveObject(context, m_object.get(), kExecErrorStopObject, found))
        return;
    switch (m_kind)
    {
    case kRyStartEditing:
        if (found.object == nullptr)
            RyExecInterface::ExecStopEditingDefault(context);
        else if (found.object->GetType() == kRyTypeGroup)
            RyExecInterface::ExecStopEditingGroup(context, found.object);
        else
            context.Throw(kExecErrorStopNotGroup);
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
        return RyStatementFail(scanner, kParseErrorLogParameters);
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
    if (RyExecEngine::EvalParameters(context, parameters, false))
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
        if (RyStatementAtEnd(scanner)) return RyStatementFail(scanner, kParseErrorRequestNoPart);
        struct Part
        {
            const char *word;
            uint32_t part;
        };
        static const Part kParts[] = {
            {"class", 2}, {"data", 3}, {"id", 4}, {"returnid", 6}, {"sender", 7}};
        for (const Part &part : kParts)
            if (RyStatementSkipWord(scanner, {part.word})) m_part = part.part;
        if (m_part == 0) return RyStatementFail(scanner, kParseErrorRequestPart);
        if (!RyStatementSkipWord(scanner, {"with"})) return kRyParseStatusNormal;
        (void)RyStatementSkipWord(scanner, {"message", "callback", "keyword", "empty", "new"});
        RyExpression *keyword = nullptr;
        RyParseStatus status = scanner.ParseExpression(false, true, keyword);
        m_what.reset(keyword);
        if (status != kRyParseStatusNormal)
            return RyStatementFail(scanner, kParseErrorRequestExpression);
        return kRyParseStatusNormal;
    }
    RyExpression *what = nullptr;
    RyParseStatus status = scanner.ParseExpression(false, true, what);
    m_what.reset(what);
    if (status != kRyParseStatusNormal)
        return RyStatementFail(scanner, kParseErrorRequestExpression);
    (void)RyStatementSkipWord(scanner, {"from"});
    (void)RyStatementSkipWord(scanner, {"of"});
    (void)RyStatementSkipWord(scanner, {"application", "process", "program"});
    RyExpression *program = nullptr;
    status = scanner.ParseExpression(false, true, program);
    m_program.reset(program);
    if (status != kRyParseStatusNormal) return RyStatementFail(scanner, kParseErrorRequestProgram);
    return kRyParseStatusNormal;
}

void RyRequestStatement::Exec(RyExecContext &context)
{
    if (m_part != 0)
    {
        RyOwned<RyString> keyword;
        if (m_what != nullptr &&
            !context.EvalExprAsString(m_what.get(), kExecErrorRequestKeyword, keyword.out()))
            return;
        RyExecSecurity::ExecRequestMessageData(context, m_part, keyword);
        return;
    }
    RyOwned<RyString> what, program;
    if (!context.EvalExprAsString(m_what.get(), kExecErrorRequestWhat, what.out()) ||
        !context.EvalExprAsString(m_program.get(), kExecErrorRequestProgram, program.out()))
        return;
    RyExecSecurity::ExecRequestFromProgram(context, what, program);
}

// Parsing and running "delete". A target list is tried with errors locked out, so a line that
// names nothing deletable falls back to the selection. Text chunks of variables, fields and
// buttons are resolved one at a time with their delimiters included and cut out in the order
// written, so each later chunk is found in the text the earlier ones left. Objects are all
// found before the first goes.
#include "statements/commands/delete_statement.h"

#include <memory>
#include <new>

#include "exec/engine/engine.h"
#include "exec/files/files.h"
#include "exec/interface/interface.h"
#include "exec/network/network.h"
#include "objects/object/object.h"
#include "script/chunk_text.h"
#include "script/diagnostic_list.h"
#include "script/variable_ref.h"
#include "statements/chunks/chunk.h"
#include "statements/language/statement_words.h"

namespace
{

enum : uint16_t
{
    kParseErrorDeletePath = 77,
    kParseErrorDeleteVariable = 78,
    kExecErrorGrow = 1,
    kExecErrorNoText = 94,
    kExecErrorDeletePath = 143,
    kExecErrorMixedTargets = 640,
    kExecErrorDeleteSession = 749,
};

bool IsVariableText(const RyChunk *target)
{
    return target->GetSourceVariable() != nullptr && !target->HasNoTextLevels() &&
           target->HasNoObjectLevels();
}

} // namespace

RyParseStatus RyDeleteStatement::Parse(RyTokenScanner &scanner)
{
    InitPosition(scanner);
    if (RyStatementSkipWord(scanner, {"local", "global", "variable", "var", "constant"}))
    {
        m_form = kFormVariable;
        RyTokenClass token_class;
        RyVariableRef *reference = nullptr;
        if (scanner.Next(token_class) != kRyParseStatusNormal ||
            token_class != kRyCharClassIdentifier ||
            !scanner.FindVariable(scanner.GetTokenName(), reference))
            return RyStatementFail(scanner, kParseErrorDeleteVariable);
        m_operand.reset(reference);
        return reference->ParseArrayIndexes(scanner);
    }
    if (RyStatementSkipWord(scanner, {"session"}))
    {
        m_form = kFormSession;
        return kRyParseStatusNormal;
    }
    bool url = false;
    if ((url = RyStatementSkipWord(scanner, {"url"})) ||
        RyStatementSkipWord(scanner, {"file", "folder", "directory"}))
    {
        m_form = url ? kFormUrl : kFormFile;
        RyExpression *path = nullptr;
        RyParseStatus status = scanner.ParseExpression(false, true, path);
        m_operand.reset(path);
        if (status != kRyParseStatusNormal) return RyStatementFail(scanner, kParseErrorDeletePath);
        return kRyParseStatusNormal;
    }
    RyTokenScanner::Mark start = scanner.GetMark();
    RyErrorLock++;
    RyParseStatus status = ParseTargetList(scanner, m_targets.Slot(), true);
    RyErrorLock--;
    if (status != kRyParseStatusNormal)
    {
        RyStatement::DeleteChunkChain(m_targets.Slot());
        scanner.ReturnTo(start);
    }
    return kRyParseStatusNormal;
}

void RyDeleteStatement::Exec(RyExecContext &context)
{
    switch (m_form)
    {
    case kFormVariable:
        RyExecEngine::ExecDeleteVariable(context, static_cast<RyVariableRef *>(m_operand.get()));
        return;
    case kFormSession:
        context.Throw(kExecErrorDeleteSession);
        return;
    case kFormFile:
    case kFormUrl:
    {
        RyOwned<RyString> path;
        if (!context.EvalExprAsString(m_operand.get(), kExecErrorDeletePath, path.out())) return;
        if (m_form == kFormUrl)
            RyNetworkExecDeleteURL(context, path);
        else
            RyExecFiles::ExecDeleteFile(context, path);
        return;
    }
    case kFormTargets:
        ExecTargets(context);
        return;
    }
}

void RyDeleteStatement::ExecTargets(RyExecContext &context)
{
    RyChunk *first = m_targets.Slot();
    // Without targets the selection goes.
    if (first == nullptr)
    {
        RyExecInterface::ExecDeleteSelection(context);
        return;
    }
    if (IsVariableText(first))
    {
        for (RyChunk *target = first; target != nullptr; target = target->GetNext())
            if (!IsVariableText(target))
            {
                context.Throw(kExecErrorMixedTargets);
                return;
            }
        for (RyChunk *target = first; target != nullptr && context.Succeeded();
             target = target->GetNext())
        {
            RyChunkSpan span;
            if (!target->GetVariableSpan(context, true, false, span)) return;
            RyExecEngine::VariableTextRange range{target->GetSourceVariable(), &span};
            RyExecEngine::ExecDeleteVariableChunks(context, &range, 1);
        }
        return;
    }
    // A variable named alone (with or without keys) loses its value or that element.
    if (first->IsVariableOnly() && first->GetNext() == nullptr)
    {
        RyExecEngine::ExecDeleteVariable(context, first->GetSourceVariable());
        return;
    }
    RyObjectPart object;
    if (!first->GetObjectPtr(context, object)) return;
    bool text = first->IsTextChunk();
    uint32_t count = 0;
    for (RyChunk *target = first; target != nullptr; target = target->GetNext(), count++)
        if (target->IsTextChunk() != text)
        {
            context.Throw(kExecErrorMixedTargets);
            return;
        }
    if (text)
    {
        // Each chunk is cut with its delimiter from the text as the chunks before it left it.
        for (RyChunk *target = first; target != nullptr && context.Succeeded();
             target = target->GetNext())
        {
            uint32_t chunk_type = 0;
            RyChunkSpan span;
            if (!target->GetObjectAndSpan(context, true, false, object, chunk_type, span)) return;
            RyObjectTextChunk chunk;
            chunk.object = object.object;
            chunk.part_id = object.part_id;
            chunk.has_chunk =
                span.value != nullptr && RyValueGetTypeCode(span.value) == kRyValueTypeCodeString;
            if (!chunk.has_chunk)
            {
                context.Throw(kExecErrorNoText);
                return;
            }
            chunk.text = RyValueAs<RyString>(span.value);
            RyRange range = span.GetRange();
            chunk.start = range.offset;
            chunk.end = range.offset + range.length;
            if (object.object->GetType() == kRyChunkField)
                RyExecInterface::PutIntoFieldText(context, kRyEmptyString, kRyPutInto, chunk);
            else
                RyExecInterface::PutIntoObjectText(context, kRyEmptyString, kRyPutInto, chunk);
        }
        return;
    }
    std::unique_ptr<RyObject *[]> objects(new (std::nothrow) RyObject *[count]);
    if (objects == nullptr)
    {
        context.Throw(kExecErrorGrow);
        return;
    }
    uint32_t index = 0;
    for (RyChunk *target = first; target != nullptr; target = target->GetNext(), index++)
    {
        if (!target->GetObjectPtr(context, object)) return;
        objects[index] = object.object;
    }
    RyExecInterface::ExecDeleteObjects(context, objects.get(), count);
}

// Parsing and running "sort". The option words may come before and after the container in any
// order; "by" ends the line with the key. A container that names no object is text; a field
// and the cards of a stack are sorted by their own routines.
#include "statements/commands/sort_statement.h"

#include "exec/engine/engine.h"
#include "exec/interface/interface.h"
#include "objects/object/object.h"
#include "script/chunk_text.h"
#include "script/diagnostic_list.h"
#include "script/keyword_tables.h"
#include "stack/control/field_control.h"
#include "stack/core/stack.h"
#include "statements/chunks/chunk.h"
#include "statements/language/statement_words.h"

namespace
{

enum : uint16_t
{
    kParseErrorKey = 383,
    kParseErrorContainer = 384,
    kParseErrorNothing = 385,
    kExecErrorText = 550,
    kExecErrorObject = 551,
};

// The ids of the sort option words.
enum : uint32_t
{
    kWordOf = 1,
    kWordBy = 2,
    kWordLines = 3,
    kWordItems = 4,
    kWordMarked = 5,
    kWordCards = 6,
};

constexpr uint32_t kUnitNone = 60;

} // namespace

RyParseStatus RySortStatement::Parse(RyTokenScanner &scanner)
{
    InitPosition(scanner);
    for (bool keyed = false; !keyed;)
    {
        RyTokenClass token_class;
        RyParseStatus status = scanner.Next(token_class);
        if (status == kRyParseStatusError) return status;
        if (status != kRyParseStatusNormal) break;
        const RyKeywordRow *row = nullptr;
        if (token_class != kRyCharClassIdentifier ||
            scanner.LookupKeyword(kRyKeywordTableSortOptions, row) != kRyParseStatusNormal)
        {
            // The first other word starts the container; a second ends the statement.
            (void)scanner.Backup();
            if (m_container != nullptr) break;
            auto *container = new (std::nothrow) RyChunk(true);
            m_container.reset(container);
            if (container == nullptr || container->Parse(scanner, false) != kRyParseStatusNormal)
                return RyStatementFail(scanner, kParseErrorContainer);
            continue;
        }
        switch (row->id)
        {
        case kWordOf:
            break;
        case kWordBy:
        {
            RyExpression *key = nullptr;
            status = scanner.ParseExpression(false, true, key);
            m_key.reset(key);
            if (status != kRyParseStatusNormal) return RyStatementFail(scanner, kParseErrorKey);
            keyed = true;
            break;
        }
        case kWordLines:
            unit = kRyChunkLine;
            break;
        case kWordItems:
            unit = kRyChunkItem;
            break;
        case kWordMarked:
            unit = kRyChunkMarked;
            break;
        case kWordCards:
            // "marked cards" stays marked.
            if (unit != kRyChunkMarked) unit = kRyChunkCard;
            break;
        default:
            // The direction words and the sort types carry their own numbers.
            if (row->id >= 12)
                order = row->id;
            else
                sort_type = row->id;
            break;
        }
    }
    if (m_container == nullptr && unit == kUnitNone)
        return RyStatementFail(scanner, kParseErrorNothing);
    return kRyParseStatusNormal;
}

void RySortStatement::Exec(RyExecContext &context)
{
    bool ascending = order != 13;
    bool cards = unit == kRyChunkCard || unit == kRyChunkMarked;
    RyObjectPart object;
    if (m_container != nullptr)
    {
        // Only the kind of object matters here, so a failed lookup is not an error.
        RyErrorLock++;
        m_container->EvalObjectReference(context, object, false);
        RyErrorLock--;
        context.SetStatus(kRyExecStatusNormal);
    }
    uint32_t type = object.object != nullptr ? object.object->GetType() : 0;
    bool control = type >= kRyChunkControl && type <= kRyChunkField;
    if (m_container != nullptr && (object.object == nullptr || type == kRyChunkButton))
    {
        RyOwned<RyString> text;
        if (!context.EvalExprAsString(m_container.get(), kExecErrorText, text.out())) return;
        RyStringRef sorted = text.take();
        RyExecInterface::ExecSortContainer(context, sorted, cards ? kRyChunkLine : unit, ascending,
                                           sort_type, m_key.get());
        text.reset(sorted);
        if (context.HasError()) return;
        (void)m_container->SetText(context, kRyPutInto, text, false);
        return;
    }
    if (cards && !control)
    {
        if (m_container != nullptr && type != kRyChunkStack)
        {
            context.Throw(kExecErrorObject);
            return;
        }
        // Without a container the default stack's cards are sorted.
        auto *stack = m_container != nullptr ? static_cast<RyStack *>(object.object) : nullptr;
        RyExecInterface::ExecSortCards(context, stack, ascending, sort_type, m_key.get(),
                                       unit == kRyChunkMarked);
        return;
    }
    if (RyFieldControl *field = RyFieldControlOf(object.object))
    {
        // The whole text, or the range of it that the text levels name.
        RyFieldChunk chunk = {field, object.part_id, 0, field->GetTextLength(object.part_id)};
        if (!m_container->HasNoTextLevels())
        {
            uint32_t chunk_type = 0;
            RyChunkSpan span;
            if (!m_container->GetObjectAndSpan(context, false, false, object, chunk_type, span))
                return;
            RyRange range = span.GetRange();
            chunk = {field, object.part_id, range.offset, range.offset + range.length};
        }
        RyExecInterface::ExecSortField(context, &chunk, cards ? kRyChunkLine : unit, ascending,
                                       sort_type, m_key.get());
        return;
    }
    context.Throw(kExecErrorObject);
}

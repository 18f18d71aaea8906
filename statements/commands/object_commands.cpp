// Parsing and running the object commands: create, clone, save, enable and its kin, define,
// undo, redo, revert, compact, group, ungroup, relayer, place, select, focus, grab, copy, cut
// and paste.
#include "statements/commands/object_commands.h"

#include <initializer_list>
#include <new>
#include <vector>

#include "exec/clipboard/pasteboard.h"
#include "exec/engine/legacy.h"
#include "exec/files/files.h"
#include "exec/interface/interface.h"
#include "objects/object/object.h"
#include "script/chunk_text.h"
#include "script/diagnostic_list.h"
#include "script/error_numbers.h"
#include "script/keyword_tables.h"
#include "stack/control/field_control.h"
#include "statements/commands/clipboard_statements.h"
#include "statements/language/statement_words.h"

namespace
{

using Interface = RyExecInterface;

enum : uint32_t
{
    // The chunk word "alias", which makes no object.
    kChunkAlias = 32,
};

// Preposition ids of the factor table.
enum : uint32_t
{
    kPrepositionAfter = 1,
    kPrepositionBefore = 4,
};

// Whether the next token is one of the words; it is given back either way.
bool NextIsWord(RyTokenScanner &scanner, std::initializer_list<const char *> words)
{
    if (!RyStatementSkipWord(scanner, words)) return false;
    (void)scanner.Backup();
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

// One chunk into the slot; false, with the slot's chunk kept for deletion, when it fails.
bool ParseChunk(RyTokenScanner &scanner, RyChunkSlot &r_slot, bool destination)
{
    r_slot.reset(new (std::nothrow) RyChunk(destination));
    return r_slot != nullptr && r_slot->Parse(scanner, false) == kRyParseStatusNormal;
}

// Parsed with every error suppressed: a part that does not parse is dropped, and the scanner
// is put back where the part began.
template <typename Parse> bool ParseQuietly(RyTokenScanner &scanner, Parse parse)
{
    RyTokenScanner saved;
    saved.Clone(scanner);
    RyErrorLock++;
    bool parsed = parse();
    RyErrorLock--;
    if (!parsed) scanner.Clone(saved);
    return parsed;
}

// The id of the next token in the factor table, with its keyword type; false for a token
// that is no keyword there (given back) or no token at all.
bool NextFactor(RyTokenScanner &scanner, uint32_t &r_id, uint32_t &r_type, bool &r_any)
{
    RyTokenClass token_class;
    r_any = scanner.Next(token_class) == kRyParseStatusNormal;
    if (!r_any) return false;
    const RyKeywordRow *row = nullptr;
    if (scanner.LookupKeyword(kRyKeywordTableFactors, row) != kRyParseStatusNormal ||
        row == nullptr)
    {
        (void)scanner.Backup();
        return false;
    }
    r_id = row->id;
    r_type = row->type;
    return true;
}

bool IsControlType(uint32_t type)
{
    return type >= kRyTypeGroup && type <= kRyTypeField;
}

// The object a chunk names, or the code recorded.
bool Resolve(RyExecContext &context, RyChunk *chunk, uint16_t code, RyObjectPart &r_object)
{
    if (chunk->GetObjectPtr(context, r_object)) return true;
    context.Throw(code);
    return false;
}

// Every target of a chain resolved, in order.
bool ResolveAll(RyExecContext &context, RyChunk *first, uint16_t code,
                std::vector<RyObjectPart> &r_objects)
{
    for (RyChunk *chunk = first; chunk != nullptr; chunk = chunk->GetNext())
    {
        RyObjectPart object;
        if (!Resolve(context, chunk, code, object)) return false;
        try
        {
            r_objects.push_back(object);
        }
        catch (const std::bad_alloc &)
        {
            context.Throw(kRyExecErrorOutOfMemory);
            return false;
        }
    }
    return true;
}

} // namespace

RyParseStatus RyCreateStatement::Parse(RyTokenScanner &scanner)
{
    InitPosition(scanner);
    if (RyStatementSkipWord(scanner, {"invisible", "inv", "hidden"}))
        m_flags &= uint8_t(~kFlagVisible);
    uint32_t id = 0, type = 0;
    bool any = false;
    if (RyStatementSkipWord(scanner, {"alias"}))
        m_flags |= kFlagAlias;
    else if (RyStatementSkipWord(scanner, {"folder", "directory", "defaultfolder"}))
        m_flags |= kFlagFolder;
    else if (RyStatementSkipWord(scanner, {"script"}))
    {
        if (!RyStatementSkipWord(scanner, {"only"}) || !NextFactor(scanner, id, type, any) ||
            type != kRyKeywordTypeChunk || id != kRyTypeStack)
            return RyStatementFail(scanner, kRyParseErrorCreateType);
        m_flags |= kFlagScriptOnly;
        m_type = kRyTypeStack;
    }
    else if (NextFactor(scanner, id, type, any))
    {
        if (type == kRyKeywordTypeChunk)
        {
            bool object_type =
                id == kRyTypeStack || id == kRyTypeBackground || id == kRyTypeCard ||
                (id >= kRyTypeGroup && id <= kRyTypeField && id != kRyTypeAnyControl &&
                 id != kRyTypeMagnifier && id != kRyTypeColorPalette);
            if (!object_type || id == kChunkAlias)
                return RyStatementFail(scanner, kRyParseErrorCreateType);
            m_type = id;
        }
    }
    else
        return RyStatementFail(scanner,
                               any ? kRyParseErrorCreateNotAKeyword : kRyParseErrorCreateNothing);
    if (ParseName(scanner) != kRyParseStatusNormal) return kRyParseStatusError;
    if ((m_flags & (kFlagFolder | kFlagAlias)) != 0) return kRyParseStatusNormal;
    if (m_type == kRyTypeWidget)
    {
        if (!RyStatementSkipWord(scanner, {"as"}))
            return RyStatementFail(scanner, kRyParseErrorCreateType);
        if (ParseInto(scanner, m_kind, kRyParseErrorCreateType) != kRyParseStatusNormal)
            return kRyParseStatusError;
    }
    bool with = NextIsWord(scanner, {"with"});
    if (!RyStatementSkipWord(scanner, {"in", "with"})) return kRyParseStatusNormal;
    if ((m_flags & kFlagScriptOnly) != 0) return RyStatementFail(scanner, kRyParseErrorCreateType);
    // "with" names the group a new stack shares, "in" the container; a stack takes both.
    if (with && m_type != kRyTypeStack)
        return RyStatementFail(scanner, kRyParseErrorCreateContainer);
    if (!ParseChunk(scanner, m_container, false))
        return RyStatementFail(scanner, kRyParseErrorCreateContainer);
    return kRyParseStatusNormal;
}

RyParseStatus RyCreateStatement::ParseName(RyTokenScanner &scanner)
{
    bool needed = (m_flags & (kFlagFolder | kFlagAlias)) != 0;
    if (needed)
    {
        if (ParseInto(scanner, m_name, kRyParseErrorCreateName) != kRyParseStatusNormal)
            return kRyParseStatusError;
    }
    else if (MoreFollows(scanner) && !NextIsWord(scanner, {"in", "with", "as"}))
        (void)ParseQuietly(scanner,
                           [&]
                           {
                               RyExpression *name = nullptr;
                               bool parsed = scanner.ParseExpression(false, true, name) ==
                                             kRyParseStatusNormal;
                               if (parsed)
                                   m_name.reset(name);
                               else
                                   delete name;
                               return parsed;
                           });
    if ((m_flags & kFlagAlias) == 0) return kRyParseStatusNormal;
    if (!RyStatementSkipWord(scanner, {"to"}))
        return RyStatementFail(scanner, kRyParseErrorAliasTo);
    (void)RyStatementSkipWord(scanner, {"file", "folder", "directory"});
    return ParseInto(scanner, m_target, kRyParseErrorAliasTarget);
}

void RyCreateStatement::Exec(RyExecContext &context)
{
    if ((m_flags & kFlagFolder) != 0)
    {
        RyOwned<RyString> path;
        if (!context.EvalExprAsString(m_name.get(), kRyExecErrorCreateName, path.out())) return;
        return RyExecFiles::ExecCreateFolder(context, path.get());
    }
    if ((m_flags & kFlagAlias) != 0)
    {
        RyOwned<RyString> alias, target;
        if (!context.EvalExprAsString(m_name.get(), kRyExecErrorAliasName, alias.out()) ||
            !context.EvalExprAsString(m_target.get(), kRyExecErrorCreateName, target.out()))
            return;
        return RyExecFiles::ExecCreateAlias(context, target.get(), alias.get());
    }
    ExecObject(context);
}

void RyCreateStatement::ExecObject(RyExecContext &context)
{
    // A keyword that names no object type makes nothing.
    if (m_type == 0) return;
    RyOwned<RyName> name;
    if (!context.EvalOptionalExprAsNullableName(m_name.get(), kRyExecErrorCreateName, name.out()))
        return;
    bool invisible = (m_flags & kFlagVisible) == 0;
    if ((m_flags & kFlagScriptOnly) != 0)
        return Interface::ExecCreateScriptOnlyStack(context, name.get());
    RyObjectPart container;
    if (m_container != nullptr)
    {
        m_container->EvalObjectReference(context, container, true);
        if (context.HasError() || container.object == nullptr)
            return context.Throw(kRyExecErrorBadContainer);
    }
    uint32_t container_type = container.object != nullptr ? container.object->GetType() : 0;
    switch (m_type)
    {
    case kRyTypeStack:
        if (container_type == kRyTypeGroup)
            return Interface::ExecCreateStackWithGroup(context, container.object, name.get(),
                                                       invisible);
        if (container.object != nullptr && container_type != kRyTypeStack)
            return context.Throw(kRyExecErrorBadContainer);
        return Interface::ExecCreateStack(context, container.object, name.get(), invisible);
    case kRyTypeCard:
        if (container.object != nullptr && container_type != kRyTypeStack)
            return context.Throw(kRyExecErrorBadContainer);
        return Interface::ExecCreateCard(context, name.get(), container.object, invisible);
    default:
        break;
    }
    if (container.object != nullptr && container_type != kRyTypeGroup &&
        container_type != kRyTypeCard)
        return context.Throw(kRyExecErrorBadContainer);
    if (m_type == kRyTypeWidget)
    {
        RyOwned<RyName> kind;
        if (!context.EvalExprAsName(m_kind.get(), kRyExecErrorCreateName, kind.out()) ||
            context.GetStatus() == kRyExecStatusNotHandled)
            return context.Throw(kRyExecErrorCreateName);
        return Interface::ExecCreateWidget(context, name.get(), kind.get(), container.object,
                                           invisible);
    }
    Interface::ExecCreateControl(context, name.get(), m_type, container.object, invisible);
}

RyParseStatus RyCloneStatement::Parse(RyTokenScanner &scanner)
{
    InitPosition(scanner);
    if (RyStatementSkipWord(scanner, {"invisible", "inv", "hidden"})) visible = false;
    if (!ParseChunk(scanner, m_object, false))
        return RyStatementFail(scanner, kRyParseErrorCloneChunk);
    if (!RyStatementSkipWord(scanner, {"as"})) return kRyParseStatusNormal;
    return ParseInto(scanner, m_name, kRyParseErrorCloneName);
}

void RyCloneStatement::Exec(RyExecContext &context)
{
    RyObjectPart object;
    if (!Resolve(context, m_object.get(), kRyExecErrorCloneObject, object)) return;
    RyOwned<RyName> name;
    if (!context.EvalOptionalExprAsNullableName(m_name.get(), kRyExecErrorCloneName, name.out()))
        return;
    Interface::ExecClone(context, object.object, name.get(), !visible);
}

RyParseStatus RySaveStatement::Parse(RyTokenScanner &scanner)
{
    InitPosition(scanner);
    if (!ParseChunk(scanner, m_stack, false))
        return RyStatementFail(scanner, kRyParseErrorSaveChunk);
    if (RyStatementSkipWord(scanner, {"as"}) &&
        ParseInto(scanner, m_file, kRyParseErrorSaveFile) != kRyParseStatusNormal)
        return kRyParseStatusError;
    if (!RyStatementSkipWord(scanner, {"with"})) return kRyParseStatusNormal;
    if (RyStatementSkipWord(scanner, {"newest"}))
    {
        if (!RyStatementSkipWord(scanner, {"format"}))
            return RyStatementFail(scanner, kRyParseErrorSaveWith);
        m_newest = true;
        return kRyParseStatusNormal;
    }
    if (!RyStatementSkipWord(scanner, {"format"}))
        return RyStatementFail(scanner, kRyParseErrorSaveWith);
    return ParseInto(scanner, m_format, kRyParseErrorSaveWith);
}

void RySaveStatement::Exec(RyExecContext &context)
{
    RyObjectPart stack;
    if (!Resolve(context, m_stack.get(), kRyExecErrorStackMissing, stack)) return;
    if (stack.object->GetType() != kRyTypeStack) return context.Throw(kRyExecErrorSaveNotStack);
    RyOwned<RyString> file, format;
    if (!context.EvalOptionalExprAsNullableString(m_file.get(), kRyExecErrorSaveFile, file.out()) ||
        !context.EvalOptionalExprAsNullableString(m_format.get(), kRyExecErrorSaveFormat,
                                                  format.out()))
        return;
    if (file != nullptr && format != nullptr)
        return Interface::ExecSaveStackAsWithFormat(context, stack.object, file, format);
    if (file != nullptr && m_newest)
        return Interface::ExecSaveStackAsWithNewestFormat(context, stack.object, file);
    if (file != nullptr) return Interface::ExecSaveStackAs(context, stack.object, file);
    if (format != nullptr) return Interface::ExecSaveStackWithFormat(context, stack.object, format);
    if (m_newest) return Interface::ExecSaveStackWithNewestFormat(context, stack.object);
    Interface::ExecSaveStack(context, stack.object);
}

RyParseStatus RyDisableStatement::Parse(RyTokenScanner &scanner)
{
    InitPosition(scanner);
    if (!MoreFollows(scanner)) return RyStatementFail(scanner, kRyParseErrorDisableTargets);
    if (ParseTargetList(scanner, m_targets.Slot(), false) != kRyParseStatusNormal ||
        m_targets.Slot() == nullptr)
        return RyStatementFail(scanner, kRyParseErrorDisableTargets);
    return kRyParseStatusNormal;
}

void RyDisableStatement::Exec(RyExecContext &context)
{
    RyChunk *first = m_targets.Slot();
    RyObjectPart object;
    if (!Resolve(context, first, kRyExecErrorDisableObject, object)) return;
    if (first->HasTextLevels())
    {
        // A line of a button's menu: the state characters at the start of the chunk's line.
        if (object.object->GetType() != kRyTypeButton)
            return context.Throw(kRyExecErrorDisableObject);
        RyObjectPart button;
        uint32_t chunk_type = 0;
        RyChunkSpan span;
        if (!first->GetObjectAndSpan(context, false, false, button, chunk_type, span)) return;
        RyObjectTextChunk item;
        item.object = button.object;
        item.part_id = button.part_id;
        item.has_chunk = true;
        item.start = span.GetRange().offset;
        item.end = item.start + span.GetRange().length;
        bool disabled_property = property == kRyPropertyDisabled;
        if (disabled_property && value) return Interface::ExecDisableMenuItem(context, item);
        if (disabled_property) return Interface::ExecEnableMenuItem(context, item);
        if (value) return Interface::ExecHiliteMenuItem(context, item);
        return Interface::ExecUnhiliteMenuItem(context, item);
    }
    bool disabled_property = property == kRyPropertyDisabled;
    if (disabled_property && value) return Interface::ExecDisableObject(context, object);
    if (disabled_property) return Interface::ExecEnableObject(context, object);
    if (value) return Interface::ExecHiliteObject(context, object);
    Interface::ExecUnhiliteObject(context, object);
}

RyParseStatus RyDefineStatement::Parse(RyTokenScanner &scanner)
{
    InitPosition(scanner);
    uint32_t id = 0, type = 0;
    bool any = false;
    if (NextFactor(scanner, id, type, any) || !any)
        return RyStatementFail(scanner, kRyParseErrorDefineWord);
    RyTokenClass token_class;
    (void)scanner.Next(token_class);
    (void)RyStatementSkipWord(scanner, {"of", "on"});
    if (!ParseChunk(scanner, m_object, false))
        return RyStatementFail(scanner, kRyParseErrorDefineChunk);
    return kRyParseStatusNormal;
}

void RyUndoStatement::Exec(RyExecContext &context)
{
    Interface::ExecUndo(context);
}

RyParseStatus RyRevertStatement::Parse(RyTokenScanner &scanner)
{
    InitPosition(scanner);
    if (!MoreFollows(scanner)) return kRyParseStatusNormal;
    if (!ParseChunk(scanner, m_stack, false))
        return RyStatementFail(scanner, kRyParseErrorRevertChunk);
    return kRyParseStatusNormal;
}

void RyRevertStatement::Exec(RyExecContext &context)
{
    if (m_stack == nullptr) return Interface::ExecRevert(context);
    RyObjectPart stack;
    if (!Resolve(context, m_stack.get(), kRyExecErrorStackMissing, stack)) return;
    Interface::ExecRevertStack(context, stack.object);
}

RyParseStatus RyCompactStatement::Parse(RyTokenScanner &scanner)
{
    InitPosition(scanner);
    if (!ParseChunk(scanner, m_stack, false))
        return RyStatementFail(scanner, kRyParseErrorCompactChunk);
    return kRyParseStatusNormal;
}

void RyCompactStatement::Exec(RyExecContext &context)
{
    RyObjectPart stack;
    if (!Resolve(context, m_stack.get(), kRyExecErrorCompactObject, stack)) return;
    if (stack.object->GetType() != kRyTypeStack) return context.Throw(kRyExecErrorCompactNotStack);
    RyExecLegacy::ExecCompactStack(context, stack.object);
}

RyParseStatus RyGroupStatement::Parse(RyTokenScanner &scanner)
{
    InitPosition(scanner);
    // A list that does not parse is dropped, and the selection is grouped.
    if (!ParseQuietly(
            scanner, [&]
            { return ParseTargetList(scanner, m_targets.Slot(), true) == kRyParseStatusNormal; }))
        DeleteChunkChain(m_targets.Slot());
    return kRyParseStatusNormal;
}

void RyGroupStatement::Exec(RyExecContext &context)
{
    RyChunk *first = m_targets.Slot();
    if (first == nullptr) return Interface::ExecGroupSelection(context);
    std::vector<RyObjectPart> controls;
    for (RyChunk *chunk = first; chunk != nullptr; chunk = chunk->GetNext())
    {
        RyObjectPart object;
        // Anything but a control ends the statement at error, with no code of its own.
        if (!chunk->GetObjectPtr(context, object) || !IsControlType(object.object->GetType()))
            return context.SetStatus(kRyExecStatusError);
        try
        {
            controls.push_back(object);
        }
        catch (const std::bad_alloc &)
        {
            return context.Throw(kRyExecErrorOutOfMemory);
        }
    }
    Interface::ExecGroupObjects(context, controls.data(), uint32_t(controls.size()));
}

RyParseStatus RyUngroupStatement::Parse(RyTokenScanner &scanner)
{
    InitPosition(scanner);
    if (!MoreFollows(scanner)) return kRyParseStatusNormal;
    if (!ParseQuietly(scanner, [&] { return ParseChunk(scanner, m_group, false); }))
        m_group.reset();
    return kRyParseStatusNormal;
}

void RyUngroupStatement::Exec(RyExecContext &context)
{
    if (m_group == nullptr) return Interface::ExecUngroupSelection(context);
    RyObjectPart group;
    if (!Resolve(context, m_group.get(), kRyExecErrorUngroupMissing, group)) return;
    if (group.object->GetType() != kRyTypeGroup) return context.Throw(kRyExecErrorUngroupNotGroup);
    Interface::ExecUngroup(context, group.object);
}

RyParseStatus RyRelayerStatement::Parse(RyTokenScanner &scanner)
{
    InitPosition(scanner);
    if (!ParseChunk(scanner, m_object, false))
        return RyStatementFail(scanner, kRyParseErrorRelayerObject);
    bool needs_of = false;
    if (RyStatementSkipWord(scanner, {"before"}))
        m_relation = 1;
    else if (RyStatementSkipWord(scanner, {"after"}))
        m_relation = 2;
    else if (RyStatementSkipWord(scanner, {"to"}))
    {
        if (RyStatementSkipWord(scanner, {"front"}))
            m_relation = 3;
        else if (RyStatementSkipWord(scanner, {"back"}))
            m_relation = 4;
        else
            return RyStatementFail(scanner, kRyParseErrorRelayerTo);
        needs_of = true;
    }
    if (needs_of && !RyStatementSkipWord(scanner, {"of"}))
        return RyStatementFail(scanner, kRyParseErrorRelayerTarget);
    if (RyStatementSkipWord(scanner, {"layer", "partnumber"}))
    {
        m_form = kFormLayer;
        return ParseInto(scanner, m_layer, kRyParseErrorRelayerTarget);
    }
    if (RyStatementSkipWord(scanner, {"owner"}))
    {
        m_form = kFormOwner;
        return kRyParseStatusNormal;
    }
    if (!ParseChunk(scanner, m_target, false))
        return RyStatementFail(scanner, kRyParseErrorRelayerTarget);
    m_form = kFormObject;
    return kRyParseStatusNormal;
}

void RyRelayerStatement::Exec(RyExecContext &context)
{
    RyObjectPart object;
    if (!Resolve(context, m_object.get(), kRyExecErrorRelayerObject, object)) return;
    if (m_form == kFormLayer)
    {
        uint32_t layer = 0;
        if (!context.EvalExprAsUInt(m_layer.get(), kRyExecErrorRelayerLayer, layer)) return;
        return Interface::ExecRelayerToLayer(context, m_relation, object, layer);
    }
    if (m_form == kFormOwner)
        return Interface::ExecRelayerRelativeToOwner(context, m_relation, object);
    RyObjectPart target;
    if (!Resolve(context, m_target.get(), kRyExecErrorRelayerTarget, target)) return;
    Interface::ExecRelayerRelativeToObject(context, m_relation, object, target);
}

RyParseStatus RyPlaceStatement::Parse(RyTokenScanner &scanner)
{
    InitPosition(scanner);
    if (!ParseChunk(scanner, m_group, false))
        return RyStatementFail(scanner, kRyParseErrorPlaceGroup);
    while (RyStatementSkipWord(
        scanner, {"after", "aligned", "as", "at", "before", "by", "into", "onto", "newest"}))
    {
    }
    if (!ParseChunk(scanner, m_card, false))
        return RyStatementFail(scanner, kRyParseErrorPlaceCard);
    return kRyParseStatusNormal;
}

void RyPlaceStatement::Exec(RyExecContext &context)
{
    RyObjectPart group, card;
    if (!Resolve(context, m_group.get(), kRyExecErrorPlaceGroupMissing, group)) return;
    if (group.object->GetType() != kRyTypeGroup) return context.Throw(kRyExecErrorPlaceNotGroup);
    if (!Resolve(context, m_card.get(), kRyExecErrorPlaceCardMissing, card)) return;
    if (card.object->GetType() != kRyTypeCard) return context.Throw(kRyExecErrorPlaceNotCard);
    Interface::ExecPlaceGroupOnCard(context, group.object, card.object);
}

RyParseStatus RySelectStatement::Parse(RyTokenScanner &scanner)
{
    InitPosition(scanner);
    if (!MoreFollows(scanner)) return RyStatementFail(scanner, kRyParseErrorSelectNothing);
    (void)RyStatementSkipWord(scanner, {"the"});
    if (RyStatementSkipWord(scanner, {"empty"})) return kRyParseStatusNormal;
    if (RyStatementSkipWord(scanner, {"text"}))
        text = true;
    else
    {
        uint32_t id = 0, type = 0;
        bool any = false;
        if (NextFactor(scanner, id, type, any))
        {
            // A keyword that is no preposition starts the target list.
            if (type != kRyKeywordTypePreposition)
                (void)scanner.Backup();
            else
            {
                position = id;
                if (RyStatementSkipWord(scanner, {"text"})) text = true;
            }
        }
    }
    (void)RyStatementSkipWord(scanner, {"of", "on"});
    if (ParseTargetList(scanner, m_targets.Slot(), true) != kRyParseStatusNormal ||
        m_targets.Slot() == nullptr)
        return RyStatementFail(scanner, kRyParseErrorSelectTargets);
    return kRyParseStatusNormal;
}

void RySelectStatement::Exec(RyExecContext &context)
{
    RyChunk *first = m_targets.Slot();
    if (first == nullptr) return Interface::ExecSelectEmpty(context);
    if (text && position == 3)
    {
        RyObjectPart object;
        if (!Resolve(context, first, kRyExecErrorSelectObject, object)) return;
        if (object.object->GetType() == kRyTypeField)
            return Interface::ExecSelectAllTextOfField(context, object);
        if (object.object->GetType() == kRyTypeButton)
            return Interface::ExecSelectAllTextOfButton(context, object);
        return context.Throw(kRyExecErrorNoContainer);
    }
    std::vector<RyObjectPart> objects;
    if (!text && first->GetNext() != nullptr)
    {
        if (!ResolveAll(context, first, kRyExecErrorSelectObject, objects)) return;
        return Interface::ExecSelectObjects(context, objects.data(), uint32_t(objects.size()));
    }
    RyObjectPart object;
    if (!Resolve(context, first, kRyExecErrorSelectObject, object)) return;
    if (first->HasTextLevels() || position == kPrepositionBefore || position == kPrepositionAfter)
    {
        uint32_t type = object.object->GetType();
        if (type != kRyTypeField && type != kRyTypeButton)
            return context.Throw(kRyExecErrorNoContainer);
        RyObjectPart owner;
        uint32_t chunk_type = 0;
        RyChunkSpan span;
        if (!first->GetObjectAndSpan(context, false, false, owner, chunk_type, span)) return;
        RyObjectTextChunk chunk;
        chunk.object = owner.object;
        chunk.part_id = owner.part_id;
        chunk.has_chunk = first->HasTextLevels();
        RyRange range = span.GetRange();
        chunk.start = range.offset;
        chunk.end = range.offset + range.length;
        // "before" or "after" an object without text levels is its whole text.
        if (!chunk.has_chunk)
        {
            RyFieldControl *field = RyFieldControlOf(owner.object);
            chunk.start = 0;
            chunk.end = field != nullptr ? field->GetTextLength(owner.part_id) : 0;
        }
        if (type == kRyTypeField) return Interface::ExecSelectFieldChunk(context, position, chunk);
        return Interface::ExecSelectButtonLine(context, chunk);
    }
    Interface::ExecSelectObjects(context, &object, 1);
}

RyParseStatus RyFocusStatement::Parse(RyTokenScanner &scanner)
{
    InitPosition(scanner);
    (void)RyStatementSkipWord(scanner, {"on"});
    if (RyStatementSkipWord(scanner, {"nothing"})) return kRyParseStatusNormal;
    if (!ParseChunk(scanner, m_object, false)) return RyStatementFail(scanner, kRyParseErrorFocus);
    return kRyParseStatusNormal;
}

void RyFocusStatement::Exec(RyExecContext &context)
{
    if (m_object == nullptr) return Interface::ExecFocusOnNothing(context);
    RyObjectPart object;
    if (!Resolve(context, m_object.get(), kRyExecErrorFocusObject, object)) return;
    if (!IsControlType(object.object->GetType())) return context.Throw(kRyExecErrorFocusObject);
    Interface::ExecFocusOnObject(context, object);
}

RyParseStatus RyGrabStatement::Parse(RyTokenScanner &scanner)
{
    InitPosition(scanner);
    if (!MoreFollows(scanner) ||
        ParseTargetList(scanner, m_targets.Slot(), false) != kRyParseStatusNormal ||
        m_targets.Slot() == nullptr)
        return RyStatementFail(scanner, kRyParseErrorGrab);
    return kRyParseStatusNormal;
}

void RyGrabStatement::Exec(RyExecContext &context)
{
    RyObjectPart object;
    if (!Resolve(context, m_targets.Slot(), kRyExecErrorGrabObject, object)) return;
    if (object.object->GetType() <= 47) return context.Throw(kRyExecErrorGrabObject);
    Interface::ExecGrab(context, object);
}

void RyPasteStatement::Exec(RyExecContext &context)
{
    RyExecPasteboard::ExecPaste(context);
}

RyParseStatus RyClipboardStatement::Parse(RyTokenScanner &scanner)
{
    InitPosition(scanner);
    if (!NextIsWord(scanner, {"to"}) &&
        !ParseQuietly(
            scanner,
            [&] { return ParseTargetList(scanner, targets.Slot(), true) == kRyParseStatusNormal; }))
        DeleteChunkChain(targets.Slot());
    if (!RyStatementSkipWord(scanner, {"to"})) return kRyParseStatusNormal;
    if (!ParseChunk(scanner, destination, false))
        return RyStatementFail(scanner, kRyParseErrorClipboardDestination);
    return kRyParseStatusNormal;
}

void RyClipboardStatement::Exec(RyExecContext &context)
{
    RyChunk *first = targets.Slot();
    if (first == nullptr)
        return IsCut() ? RyExecPasteboard::ExecCut(context) : RyExecPasteboard::ExecCopy(context);
    if (first->HasTextLevels())
    {
        if (first->GetNext() != nullptr) return context.Throw(kRyExecErrorMixedTargets);
        RyObjectPart field;
        uint32_t chunk_type = 0;
        RyChunkSpan span;
        if (!first->GetObjectAndSpan(context, false, false, field, chunk_type, span))
            return context.Throw(kRyExecErrorClipboardText);
        if (field.object->GetType() != kRyTypeField) return context.Throw(kRyExecErrorNoContainer);
        RyRange range = span.GetRange();
        uint32_t finish = range.offset + range.length;
        return IsCut()
                   ? RyExecPasteboard::ExecCutTextOfField(context, field, range.offset, finish)
                   : RyExecPasteboard::ExecCopyTextOfField(context, field, range.offset, finish);
    }
    for (RyChunk *chunk = first; chunk != nullptr; chunk = chunk->GetNext())
        if (chunk->HasTextLevels()) return context.Throw(kRyExecErrorMixedTargets);
    std::vector<RyObjectPart> objects;
    if (!ResolveAll(context, first, kRyExecErrorCopyKind, objects)) return;
    uint32_t count = uint32_t(objects.size());
    if (destination != nullptr)
    {
        RyObjectPart target;
        if (!Resolve(context, destination.get(), kRyExecErrorCopyKind, target)) return;
        return IsCut()
                   ? Interface::ExecCutObjectsToContainer(context, objects.data(), count, target)
                   : Interface::ExecCopyObjectsToContainer(context, objects.data(), count, target);
    }
    if (IsCut()) return RyExecPasteboard::ExecCutObjects(context, objects.data(), count);
    RyExecPasteboard::ExecCopyObjects(context, objects.data(), count);
}

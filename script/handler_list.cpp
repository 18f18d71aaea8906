// Compiling a script into its handler tables and script-level declarations, finding handlers
// by kind and caseless name, and the script-level name lookups. The tables are sorted by the
// names' caseless search keys, which identify a caseless name, so a lookup is a binary search
// comparing pointers.
#include "script/handler_list.h"

#include <algorithm>
#include <functional>

#include "foundation/strings/string_compare.h"
#include "foundation/values/error.h"
#include "foundation/values/name.h"
#include "script/diagnostic_list.h"
#include "script/error_numbers.h"
#include "script/object_model_hooks.h"
#include "script/run_state.h"
#include "script/scope_changes.h"
#include "script/syntax_node_factories.h"
#include "script/variable_ref.h"

namespace
{

// The handler-start table gives this id to the word that marks a handler as private. It shares the
// id column with the handler kinds, so it must be tested before an id is turned into a kind.
constexpr uint16_t kPrivateWord = 7;

// Two names that differ only in case give the same key, so comparing keys by address replaces a
// text comparison.
const void *KeyOf(const RyObjectHandler *handler)
{
    return RyNameGetCaselessSearchKey(handler->GetName());
}

// std::less gives a total order even for pointers to unrelated objects, which the plain operator
// does not promise. The order follows addresses, not the alphabet.
bool KeyLess(const void *left, const void *right)
{
    return std::less<const void *>()(left, right);
}

} // namespace

// Goes up whenever any list forgets its last found handler, so an unchanged value means that no
// list has changed its handlers in between.
uint64_t RyHandlerListChanges = 0;

// Preserved variables have been taken off the script-local chain, so Clear does not reach them and
// they are deleted separately. Entries that were reused are null, which delete accepts.
RyObjectHandlerList::~RyObjectHandlerList()
{
    Clear();
    DropSavedCopies();
    for (RyVariable *variable : m_preserved)
        delete variable;
}

// Must run before handlers are deleted or tables changed, because the remembered name and handler
// are plain pointers with no reference of their own.
void RyObjectHandlerList::ForgetLastFound() const
{
    RyHandlerListChanges++;
    m_last_name = nullptr;
    m_last_found = nullptr;
}

// Empties the list for a recompile or for destruction. Handlers, script locals, constants and
// initial values are owned and freed; the globals are only dropped from the array, since they come
// from RyVariableEnsureGlobal and other scripts may use them.
void RyObjectHandlerList::Clear()
{
    RyScopesChanged();
    ForgetLastFound();
    for (Table &table : m_tables)
    {
        for (RyObjectHandler *handler : table.handlers)
            delete handler;
        table.handlers.Clear();
    }
    while (m_script_locals != nullptr)
    {
        RyVariable *next = m_script_locals->GetNext();
        delete m_script_locals;
        m_script_locals = next;
    }
    // The tail must be reset with the head, or the next NewScriptLocal would link its variable to
    // a deleted one.
    m_last_script_local = nullptr;
    m_script_local_count = 0;
    m_globals.Clear();
    for (RyDeclaration &constant : m_constants)
    {
        RyValueRelease(constant.name);
        RyValueRelease(constant.value);
    }
    m_constants.Clear();
    for (RyValueRef value : m_initial_values)
        RyValueRelease(value);
    m_initial_values.Clear();
}

// Makes every table fit for the binary search in Find. The flag is set per table because
// ParseString clears it for just the table it appends to.
void RyObjectHandlerList::SortTables()
{
    ForgetLastFound();
    for (Table &table : m_tables)
    {
        std::stable_sort(table.handlers.begin(), table.handlers.end(),
                         [](const RyObjectHandler *left, const RyObjectHandler *right)
                         { return KeyLess(KeyOf(left), KeyOf(right)); });
        table.sorted = true;
    }
}

// Replaces the list's contents with what the script declares and returns whether all of it parsed.
// The first error ends the loop, but handlers accepted before it stay and can be found.
bool RyObjectHandlerList::ParseString(RyObject *object, RyStringRef script, uint16_t lines_before)
{
    if (!RyParseErrors->IsEmpty()) RyParseErrors->Clear();
    RyTokenScanner scanner;
    // Failing here leaves the present handlers and variables untouched, because nothing has been
    // cleared yet.
    if (!scanner.InitWithObject(object, this, script))
    {
        RyErrorReset();
        return false;
    }
    if (lines_before != 0) scanner.SetLine(uint16_t(scanner.GetLine() + lines_before));
    // Script locals taken out of the list survive the recompile when declared again.
    for (RyVariable *variable : m_preserved)
        delete variable;
    m_preserved.Clear();
    // Done while the script locals are still on their chain; the loop below empties it.
    if (RyPreserveVariables) SaveBehaviourCopies(object);
    if (RyPreserveVariables)
        while (m_script_locals != nullptr)
        {
            RyVariable *next = m_script_locals->GetNext();
            // Unlinked from its old neighbours, because a reused variable joins the new chain on
            // its own and must not bring the old remainder along.
            m_script_locals->SetNext(nullptr);
            if (!m_preserved.Append(m_script_locals))
            {
                // Positions no longer line up with the saved copies.
                delete m_script_locals;
                // With one entry missing, later positions in m_preserved would be one too low, so
                // NewScriptLocal must stop filling the index map.
                m_remapping = false;
            }
            m_script_locals = next;
        }
    // When variables are preserved the chain is already empty here, so this frees the old handlers
    // and declarations without touching the saved locals.
    Clear();
    m_object = object;
    bool parsed = true;
    while (parsed)
    {
        RyTokenClass token_class;
        RyParseStatus status = scanner.Next(token_class);
        if (status == kRyParseStatusEndOfScript) break;
        if (status == kRyParseStatusEndOfLine)
        {
            if (scanner.SkipEndOfLine() == kRyParseStatusEndOfScript)
            {
                RyParseErrors->AddFromScanner(kRyParseErrorLineEnd, scanner);
                parsed = false;
            }
            continue;
        }
        if (status == kRyParseStatusError)
        {
            RyParseErrors->AddFromScanner(kRyParseErrorBetweenHandlers, scanner);
            parsed = false;
            continue;
        }
        const RyKeywordRow *row;
        if (scanner.LookupKeyword(kRyKeywordTableHandlerStarts, row) != kRyParseStatusNormal)
        {
            // Text between handlers is ignored.
            (void)scanner.SkipEndOfLine();
            continue;
        }
        if (row->type == kRyKeywordTypeDeclaration)
        {
            std::unique_ptr<RyStatement> declaration(RyNewStatement(row->id));
            // With no handler set, the declaration belongs to the script. The statement is needed
            // only while it parses and is deleted at the end of this pass.
            scanner.SetHandler(nullptr);
            if (declaration == nullptr || declaration->Parse(scanner) != kRyParseStatusNormal)
            {
                RyParseErrors->AddFromScanner(kRyParseErrorBadDeclaration, scanner);
                parsed = false;
            }
            continue;
        }
        // Worked out first because the lookup below overwrites the row with that of the following
        // word.
        bool is_private = row->id == kPrivateWord;
        if (is_private)
        {
            if (scanner.Next(token_class) != kRyParseStatusNormal ||
                scanner.LookupKeyword(kRyKeywordTableHandlerStarts, row) != kRyParseStatusNormal ||
                row->type != kRyKeywordTypeHandler ||
                (row->id != kRyHandlerKindCommand && row->id != kRyHandlerKindFunction))
            {
                RyParseErrors->AddFromScanner(kRyParseErrorBadHandler, scanner);
                parsed = false;
                continue;
            }
        }
        RyHandlerKind kind = RyHandlerKind(row->id);
        std::unique_ptr<RyObjectHandler> handler(new (std::nothrow)
                                                     RyObjectHandler(kind, is_private));
        bool property = kind == kRyHandlerKindGetProp || kind == kRyHandlerKindSetProp;
        if (handler == nullptr || handler->Parse(scanner, property) != kRyParseStatusNormal)
        {
            // The scanner must let go of the handler before the unique_ptr deletes it on leaving
            // this pass. The same holds below for a duplicate that is dropped.
            scanner.SetHandler(nullptr);
            RyParseErrors->AddFromScanner(kRyParseErrorBadHandler, scanner);
            parsed = false;
            continue;
        }
        scanner.SetHandler(nullptr);
        // The first definition of a name wins.
        if (Find(kind, handler->GetName()) != nullptr) continue;
        ForgetLastFound();
        // Kinds count from 1 and tables from 0. Appending breaks the key order, so the flag sends
        // Find to its linear scan, which keeps the check for duplicates correct while parsing goes
        // on.
        m_tables[kind - 1].sorted = false;
        if (!m_tables[kind - 1].handlers.Append(handler.get()))
        {
            RyParseErrors->AddFromScanner(kRyParseErrorBadHandler, scanner);
            parsed = false;
            continue;
        }
        (void)handler.release();
    }
    // What is left here was not declared again by the new script; reused entries were set to null
    // and are not deleted.
    for (RyVariable *variable : m_preserved)
        delete variable;
    m_preserved.Clear();
    // Kept even after a failure, so that a lookup finds every handler that was kept.
    SortTables();
    RemapBehaviourCopies(object, parsed);
    return parsed;
}

// Returns the handler or null. The list keeps ownership, so the pointer is good only until the
// list changes.
RyObjectHandler *RyObjectHandlerList::Find(RyHandlerKind kind, RyNameRef name) const
{
    const Table &table = m_tables[kind - 1];
    // Most objects on a message's path have no handler of the kind at all.
    if (table.handlers.GetCount() == 0) return nullptr;
    const void *key = RyNameGetCaselessSearchKey(name);
    // The search covers low up to but not including high. With 5 handlers it looks first at index
    // 2, then at 0 to 1 or 3 to 4.
    uint32_t low = 0, high = table.handlers.GetCount();
    while (low < high)
    {
        uint32_t middle = (low + high) / 2;
        const void *here = KeyOf(table.handlers[middle]);
        if (here == key) return table.handlers[middle];
        if (KeyLess(here, key))
            low = middle + 1;
        else
            high = middle;
    }
    // A table is unsorted only while it is being parsed.
    if (table.sorted) return nullptr;
    // Matches can lie anywhere in an unsorted table, so the miss above proves nothing and each
    // entry is compared.
    for (RyObjectHandler *handler : const_cast<Table &>(table).handlers)
        if (KeyOf(handler) == key) return handler;
    return nullptr;
}

RyExecStatus RyObjectHandlerList::FindHandler(RyHandlerKind kind, RyNameRef name,
                                              RyObjectHandler *&r_handler) const
{
    // A shortcut for the same message sent repeatedly. Names are compared by address, so a
    // spelling with other case misses here and is found by Find instead.
    if (name == m_last_name && kind == m_last_kind && m_last_found != nullptr)
    {
        r_handler = m_last_found;
        return kRyExecStatusNormal;
    }
    RyObjectHandler *handler = Find(kind, name);
    if (handler == nullptr) return kRyExecStatusNotHandledAgain;
    // Only a sorted table answers the same until it changes. The name is kept only when it is
    // the handler's own, which the handler holds for as long as the list has it (every change
    // of the list forgets the last found), so that its address cannot come to mean another
    // name and a lookup that misses costs no reference.
    if (m_tables[kind - 1].sorted && handler->GetName() == name)
    {
        m_last_name = name;
        m_last_kind = kind;
        m_last_found = handler;
    }
    r_handler = handler;
    return kRyExecStatusNormal;
}

// Goes straight to Find, so asking does not disturb the handler remembered by FindHandler.
bool RyObjectHandlerList::HasHandler(RyHandlerKind kind, RyNameRef name) const
{
    return Find(kind, name) != nullptr;
}

// On success the list owns the handler and Clear will delete it; on failure it still belongs to
// the caller.
bool RyObjectHandlerList::AddHandler(RyHandlerKind kind, RyObjectHandler *handler)
{
    ForgetLastFound();
    if (!m_tables[kind - 1].handlers.Append(handler)) return RyErrorThrowOutOfMemory();
    // Links the handler to this script, where its lookups of variables and constants continue
    // after its own scopes.
    handler->m_handler_list = this;
    SortTables();
    return true;
}

// Counts along the chain in order of declaration, the same numbering that RyVariableRef receives
// for script locals. An index past the end gives null.
RyVariable *RyObjectHandlerList::GetScriptLocal(uint32_t index) const
{
    RyVariable *variable = m_script_locals;
    for (; variable != nullptr && index > 0; index--)
        variable = variable->GetNext();
    return variable;
}

// Searches script locals, then declared globals, then the names the engine provides, and last the
// context under inspection.
RyParseStatus RyObjectHandlerList::FindVariable(RyNameRef name, bool skip_implicit,
                                                RyVariableRef *&r_reference)
{
    uint16_t index = 0;
    RyVariable *found = nullptr;
    bool script_local = false;
    for (RyVariable *variable = m_script_locals; variable != nullptr;
         variable = variable->GetNext(), index++)
        if (RyNameIsEqualToCaseless(variable->GetName(), name) &&
            !(skip_implicit && variable->IsUnquotedLiteral()))
        {
            found = variable;
            script_local = true;
            break;
        }
    for (uint32_t i = 0; found == nullptr && i < m_globals.GetCount(); i++)
        if (RyNameIsEqualToCaseless(m_globals[i]->GetName(), name)) found = m_globals[i];
    if (found == nullptr)
    {
        RyStringRef text = RyNameGetString(name);
        // "msg", "each" and names starting with "$" need no declaration; their global is made on
        // first use.
        bool engine_global =
            RyStringIsEqualToCString(text, "msg", kRyStringOptionCaseless) ||
            RyStringIsEqualToCString(text, "each", kRyStringOptionCaseless) ||
            (RyStringGetLength(text) > 0 && RyStringGetCharAtIndex(text, 0) == u'$');
        if (engine_global && !RyVariableEnsureGlobal(name, found))
        {
            RyErrorReset();
            return kRyParseStatusNoMatch;
        }
    }
    if (found == nullptr) return FindInInspectedContext(name, r_reference);
    // A script local's reference also carries its position; a global's holds the variable alone.
    RyVariableRef *reference = script_local ? new (std::nothrow) RyVariableRef(found, index)
                                            : new (std::nothrow) RyVariableRef(found);
    if (reference == nullptr) return kRyParseStatusNoMatch;
    r_reference = reference;
    return kRyParseStatusNormal;
}

RyParseStatus RyObjectHandlerList::FindInInspectedContext(RyNameRef name,
                                                          RyVariableRef *&r_reference)
{
    // Text the debugger runs in its own scripts reaches the variables of the handler it looks
    // at. The handler's own lookups come back here; they stop at its script, and a handler
    // running in a script other than its own must not send them round again.
    static bool s_looking = false;
    RyExecContext *inspected = RyScriptObjectLayer.inspected_context != nullptr
                                   ? RyScriptObjectLayer.inspected_context()
                                   : nullptr;
    // The flag stops the lookups made below from entering here a second time. Without it, a
    // handler whose own list differs from the context's could send the search round without end.
    if (inspected == nullptr || s_looking) return kRyParseStatusNoMatch;
    RyObjectHandlerList *list = inspected->GetHandlerList();
    if (list == nullptr || list == this) return kRyParseStatusNoMatch;
    s_looking = true;
    RyObjectHandler *handler = inspected->GetHandler();
    RyParseStatus status = kRyParseStatusNoMatch;
    if (handler != nullptr) status = handler->FindVariable(name, r_reference);
    // The handler's scopes are tried first. This second search passes false, so it also accepts
    // script locals that are still unquoted literals, which the handler's own fallback skips.
    if (status != kRyParseStatusNormal) status = list->FindVariable(name, false, r_reference);
    s_looking = false;
    return status;
}

// Appends one variable to the script-local chain and returns a reference to it. With set_value
// false, a variable preserved from the previous compile is reused with its value, and the initial
// value is only recorded.
RyParseStatus RyObjectHandlerList::NewScriptLocal(RyNameRef name, RyValueRef initial,
                                                  RyVariableRef *&r_reference, bool set_value)
{
    if (m_script_local_count >= kRyMaxDeclarations) return kRyParseStatusError;
    RyScopesChanged();
    RyVariable *variable = nullptr;
    if (!set_value)
        for (uint32_t i = 0; i < m_preserved.GetCount(); i++)
            if (m_preserved[i] != nullptr &&
                RyNameIsEqualToCaseless(m_preserved[i]->GetName(), name))
            {
                variable = m_preserved[i];
                // Emptying the entry hands the variable over: it cannot be matched twice, and the
                // clean-up in ParseString will not delete it.
                m_preserved[i] = nullptr;
                // Maps the old position to the new one. If the old script declared a, b and the
                // new one declares b first, entry 1 becomes 0.
                if (m_remapping) m_index_map[i] = m_script_local_count;
                break;
            }
    if (variable == nullptr && !RyVariable::CreateWithName(name, variable))
    {
        RyErrorReset();
        return kRyParseStatusError;
    }
    // One entry is recorded per script local, null included, so that the array stays in step with
    // the chain.
    RyValueRef kept_initial = initial != nullptr ? RyValueRetain(initial) : nullptr;
    RyVariableRef *reference = new (std::nothrow) RyVariableRef(variable, m_script_local_count);
    if (reference == nullptr || !m_initial_values.Append(kept_initial))
    {
        // The variable is not on the chain yet and no longer among the preserved ones, so it has
        // to be deleted here.
        delete reference;
        delete variable;
        RyValueRelease(kept_initial);
        return kRyParseStatusError;
    }
    if (set_value)
    {
        if (initial == nullptr)
            variable->SetUnquotedLiteral();
        else if (!variable->SetValue(initial))
            RyErrorReset();
    }
    // The tail pointer makes the append immediate and keeps the chain in order of declaration, on
    // which the positions depend.
    if (m_last_script_local == nullptr)
        m_script_locals = variable;
    else
        m_last_script_local->SetNext(variable);
    m_last_script_local = variable;
    m_script_local_count++;
    r_reference = reference;
    return kRyParseStatusNormal;
}

// The end of the search for a constant: a handler comes here after its own table, and no match
// means the name is not a constant in either scope.
RyParseStatus RyObjectHandlerList::FindConstant(RyNameRef name, RyExpression *&r_literal)
{
    for (RyDeclaration &constant : m_constants)
        if (RyNameIsEqualToCaseless(constant.name, name))
        {
            RyLiteral *literal = new (std::nothrow) RyLiteral(RyValueRetain(constant.value));
            if (literal == nullptr)
            {
                RyValueRelease(constant.value);
                return kRyParseStatusError;
            }
            r_literal = literal;
            return kRyParseStatusNormal;
        }
    return kRyParseStatusNoMatch;
}

// Shared by handlers and scripts. The table holds its own references to name and value, and the
// caller keeps its own. Lookups scan from the start, so the earliest entry of a name is the one
// found.
bool RyDeclarationsAddConstant(RyRecordArray<RyDeclaration> &x_constants, RyNameRef name,
                               RyValueRef value)
{
    if (x_constants.GetCount() >= kRyMaxDeclarations) return false;
    RyScopesChanged();
    RyDeclaration constant = {RyValueRetain(name), RyValueRetain(value)};
    if (x_constants.Append(constant)) return true;
    RyValueRelease(constant.name);
    RyValueRelease(constant.value);
    return false;
}

// Shared by handlers and scripts. The table stores a pointer to the global without owning it, so
// clearing the table leaves the variable and its value alone.
bool RyDeclarationsAddGlobal(RyRecordArray<RyVariable *> &x_globals, RyNameRef name)
{
    RyScopesChanged();
    RyVariable *global;
    if (!RyVariableEnsureGlobal(name, global))
    {
        RyErrorReset();
        return false;
    }
    // Declaring a global again succeeds without a second entry, even when the table is already
    // full, because this test comes before the limit.
    for (RyVariable *declared : x_globals)
        if (declared == global) return true;
    return x_globals.GetCount() < kRyMaxDeclarations && x_globals.Append(global);
}

bool RyObjectHandlerList::NewConstant(RyNameRef name, RyValueRef value)
{
    return RyDeclarationsAddConstant(m_constants, name, value);
}

bool RyObjectHandlerList::NewGlobal(RyNameRef name)
{
    return RyDeclarationsAddGlobal(m_globals, name);
}

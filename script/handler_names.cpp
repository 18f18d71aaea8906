// The name listings of handlers and scripts: comma lists of parameters, locals, globals,
// script locals and constants, which the engine's name functions and the debugger read, and
// the same names as proper lists for callers that take them one by one.
#include "foundation/collections/list.h"
#include "foundation/collections/proper_list.h"
#include "foundation/strings/format.h"
#include "foundation/strings/mutable_strings.h"
#include "foundation/values/owned.h"
#include "script/handler_list.h"

namespace
{

// A comma list being built in a mutable string.
class NameList
{
  public:
    // Has to succeed before Add, AddLineBreak or Finish, because m_text is null until then;
    // callers chain the steps with && to keep that order.
    bool Start() { return RyStringCreateMutable(0, m_text); }
    ~NameList() { RyValueRelease(m_text); }
    // Writes the separator in front of a name rather than after it, so no trailing comma has to be
    // removed: adding a and then b appends "a" and ",b", giving "a,b".
    bool Add(RyNameRef name)
    {
        bool first = m_count++ == 0;
        return RyStringAppendFormat(m_text, first ? "%@" : ",%@", name);
    }
    bool AddLineBreak()
    {
        // Restarting the count keeps the first name of the new line from getting a comma: a, b, a
        // break and c give "a,b", LF, "c".
        m_count = 0;
        return RyStringAppendNativeChar(m_text, '\n');
    }
    bool Finish(RyStringRef &r_names) { return RyStringCopy(m_text, r_names); }

  private:
    RyStringRef m_text = nullptr;
    uint32_t m_count = 0;
};

template <typename Items, typename NameOf> bool AddAll(NameList &list, Items &items, NameOf name_of)
{
    for (uint32_t i = 0; i < items.GetCount(); i++)
        if (!list.Add(name_of(items[i]))) return false;
    return true;
}

} // namespace

// An empty parameter table still succeeds and yields a string with no names. The by_reference flag
// of a parameter is not carried into the text.
bool RyObjectHandler::GetParamNames(RyStringRef &r_names) const
{
    NameList list;
    auto &items = const_cast<RyRecordArray<ParameterDeclaration> &>(m_parameters);
    return list.Start() &&
           AddAll(list, items, [](const ParameterDeclaration &p) { return p.name; }) &&
           list.Finish(r_names);
}

// Reads the declarations in m_locals and not the variables of m_call, so a local that is still
// waiting to be made is listed too, and the handler need not be running.
bool RyObjectHandler::GetLocalNames(RyStringRef &r_names) const
{
    NameList list;
    auto &items = const_cast<RyRecordArray<RyDeclaration> &>(m_locals);
    return list.Start() && AddAll(list, items, [](const RyDeclaration &d) { return d.name; }) &&
           list.Finish(r_names);
}

namespace
{

// Lists the handler's own globals first, then those of the script that are not among them. With
// own holding x and the script holding x and y, the result is "x,y". A null script adds nothing.
bool AddGlobals(NameList &list, RyRecordArray<RyVariable *> &own, const RyObjectHandlerList *script)
{
    if (!AddAll(list, own, [](RyVariable *v) { return v->GetName(); })) return false;
    for (uint32_t i = 0; script != nullptr && i < script->GetGlobalCount(); i++)
    {
        RyVariable *global = script->GetGlobal(i);
        bool listed = false;
        // The match is by variable pointer, not by name, so both tables must refer to the same
        // RyVariable for a global to be left out the second time.
        for (RyVariable *declared : own)
            listed = listed || declared == global;
        if (!listed && !list.Add(global->GetName())) return false;
    }
    return true;
}

} // namespace

bool RyObjectHandler::GetGlobalNames(RyStringRef &r_names) const
{
    NameList list;
    // The cast is needed because AddGlobals walks the array with a range-for, and RyRecordArray
    // has only non-const begin and end. Nothing is changed through it.
    auto &own = const_cast<RyRecordArray<RyVariable *> &>(m_globals);
    return list.Start() && AddGlobals(list, own, m_handler_list) && list.Finish(r_names);
}

// A kind with no names still takes up its line, so a reader can tell the kinds apart by position.
// Parameters a and b, no locals, script local s and global g give "a,b", an empty line, "s" and
// "g".
bool RyObjectHandler::GetVariableNames(bool with_globals, RyStringRef &r_names) const
{
    NameList list;
    auto &parameters = const_cast<RyRecordArray<ParameterDeclaration> &>(m_parameters);
    auto &locals = const_cast<RyRecordArray<RyDeclaration> &>(m_locals);
    auto &own = const_cast<RyRecordArray<RyVariable *> &>(m_globals);
    if (!list.Start() ||
        !AddAll(list, parameters, [](const ParameterDeclaration &p) { return p.name; }) ||
        !list.AddLineBreak() ||
        !AddAll(list, locals, [](const RyDeclaration &d) { return d.name; }) ||
        !list.AddLineBreak())
        return false;
    for (uint32_t i = 0; m_handler_list != nullptr && i < m_handler_list->GetScriptLocalCount();
         i++)
        if (!list.Add(m_handler_list->GetScriptLocal(i)->GetName())) return false;
    // The break belongs to the globals' line, so without globals the text ends right after the
    // script locals, with no trailing LF.
    if (with_globals && (!list.AddLineBreak() || !AddGlobals(list, own, m_handler_list)))
        return false;
    return list.Finish(r_names);
}

namespace
{

// A name sink for the walks below; each adds to a list value under construction.
class ScriptNameList
{
  public:
    // The comma is handed over once as the delimiter of the list, so unlike NameList this class
    // keeps no count of names.
    bool Start() { return RyListCreateMutable(',', m_list.out()); }
    bool Add(RyNameRef name) { return RyListAppend(m_list, RyValueOf(name)); }
    bool Finish(RyListRef &r_names) { return RyListCopy(m_list, r_names); }

  private:
    RyOwned<RyList> m_list;
};

// Offers the same Start, Add and Finish as ScriptNameList, which lets AddEach fill either one.
class ProperNameList
{
  public:
    bool Start() { return RyProperListCreateMutable(m_list.out()); }
    bool Add(RyNameRef name) { return RyProperListPushElementOntoBack(m_list, RyValueOf(name)); }
    bool Finish(RyProperListRef &r_names) { return RyProperListCopy(m_list, r_names); }

  private:
    RyOwned<RyProperList> m_list;
};

// Takes the items as const and reads them by index, so const methods can pass their member arrays
// without a cast. It stops at the first name that cannot be added.
template <typename List, typename Items, typename NameOf>
bool AddEach(List &list, const Items &items, NameOf name_of)
{
    for (uint32_t i = 0; i < items.GetCount(); i++)
        if (!list.Add(name_of(items[i]))) return false;
    return true;
}

} // namespace

bool RyObjectHandlerList::GetScriptLocalNames(RyListRef &r_names) const
{
    ScriptNameList list;
    if (!list.Start()) return false;
    // Follows the chain of variables itself rather than counting to m_script_local_count; an empty
    // chain gives a list without names.
    for (RyVariable *variable = m_script_locals; variable != nullptr;
         variable = variable->GetNext())
        if (!list.Add(variable->GetName())) return false;
    return list.Finish(r_names);
}

bool RyObjectHandlerList::GetGlobalNames(RyListRef &r_names) const
{
    ScriptNameList list;
    return list.Start() && AddEach(list, m_globals, [](RyVariable *v) { return v->GetName(); }) &&
           list.Finish(r_names);
}

bool RyObjectHandlerList::GetConstantNames(RyListRef &r_names) const
{
    ScriptNameList list;
    return list.Start() &&
           AddEach(list, m_constants, [](const RyDeclaration &d) { return d.name; }) &&
           list.Finish(r_names);
}

bool RyObjectHandlerList::GetGlobalNamesAsString(RyStringRef &r_names) const
{
    RyOwned<RyList> names;
    // The intermediate list belongs to this call, and the string is made only once the list is
    // complete.
    return GetGlobalNames(names.out()) && RyListCopyAsString(names, r_names);
}

bool RyObjectHandler::GetParamNameList(RyProperListRef &r_names) const
{
    ProperNameList list;
    return list.Start() &&
           AddEach(list, m_parameters, [](const ParameterDeclaration &p) { return p.name; }) &&
           list.Finish(r_names);
}

bool RyObjectHandler::GetLocalNameList(RyProperListRef &r_names) const
{
    ProperNameList list;
    return list.Start() && AddEach(list, m_locals, [](const RyDeclaration &d) { return d.name; }) &&
           list.Finish(r_names);
}

bool RyObjectHandler::GetConstantNameList(RyProperListRef &r_names) const
{
    ProperNameList list;
    return list.Start() &&
           AddEach(list, m_constants, [](const RyDeclaration &d) { return d.name; }) &&
           list.Finish(r_names);
}

// Gives the same names in the same order as GetGlobalNames: the handler's own, then the rest of
// the script's. A failed addition returns before Finish, so r_names is not set to a partial list.
bool RyObjectHandler::GetGlobalNameList(RyProperListRef &r_names) const
{
    ProperNameList list;
    if (!list.Start() || !AddEach(list, m_globals, [](RyVariable *v) { return v->GetName(); }))
        return false;
    // The script's globals the handler has not declared itself.
    for (uint32_t i = 0; m_handler_list != nullptr && i < m_handler_list->GetGlobalCount(); i++)
    {
        RyVariable *global = m_handler_list->GetGlobal(i);
        bool listed = false;
        // Indexing works on the const m_globals, where a range-for would not compile. As in
        // AddGlobals, the same variable counts as listed, not the same name.
        for (uint32_t j = 0; j < m_globals.GetCount(); j++)
            listed = listed || m_globals[j] == global;
        if (!listed && !list.Add(global->GetName())) return false;
    }
    return list.Finish(r_names);
}

// The per-object copies of a behaviour's script locals over a recompile. With variables
// preserved, each object keeps the value of every script local that is declared again; the
// others, and every copy after any other recompile, start from the new declarations.
#include "foundation/values/error.h"
#include "script/behavior_table.h"
#include "script/handler_list.h"

namespace
{

constexpr uint32_t kNoPosition = UINT32_MAX;

} // namespace

void RyObjectHandlerList::DropSavedCopies()
{
    for (RyVariable *copy : m_saved_copies)
        delete copy;
    m_saved_copies.Clear();
    m_index_map.Clear();
    m_remapping = false;
}

void RyObjectHandlerList::SaveBehaviourCopies(RyObject *object)
{
    DropSavedCopies();
    RyBehaviorRef *key;
    if (object == nullptr || !RyBehaviorTableFindByObject(object, key)) return;
    m_remapping = true;
    for (uint32_t i = 0; m_remapping && i < m_script_local_count; i++)
        m_remapping = m_index_map.Append(kNoPosition);
    // A copy not made yet is made now from the old declaration, which is what that object
    // would have read.
    for (RyBehaviorUse *use = key->GetFirstUse(); m_remapping && use != nullptr;
         use = use->GetNext())
        for (uint32_t i = 0; m_remapping && i < m_script_local_count; i++)
        {
            RyVariable *copy = use->GetScriptLocal(i), *saved = nullptr;
            m_remapping = copy != nullptr && RyVariable::CreateLike(copy, saved) &&
                          m_saved_copies.Append(saved);
            if (!m_remapping) delete saved;
        }
    if (!m_remapping)
    {
        RyErrorReset();
        DropSavedCopies();
    }
}

void RyObjectHandlerList::RemapBehaviourCopies(RyObject *object, bool parsed)
{
    RyBehaviorRef *key;
    if (object == nullptr || !RyBehaviorTableFindByObject(object, key))
    {
        DropSavedCopies();
        return;
    }
    uint32_t old_count = m_index_map.GetCount(), saved = 0;
    for (RyBehaviorUse *use = key->GetFirstUse(); use != nullptr; use = use->GetNext())
    {
        use->ResetScriptLocals();
        for (uint32_t i = 0; m_remapping && parsed && i < old_count; i++, saved++)
        {
            if (m_index_map[i] == kNoPosition) continue;
            RyVariable *copy = use->GetScriptLocal(m_index_map[i]);
            RyVariable *value = m_saved_copies[saved];
            if (copy == nullptr) continue;
            if (value->IsUnquotedLiteral())
            {
                copy->SetUnquotedLiteral();
                continue;
            }
            copy->ClearUnquotedLiteral();
            if (value->IsUnset())
                copy->Clear();
            else if (!copy->SetValue(value->GetValueRef()))
                RyErrorReset();
        }
    }
    DropSavedCopies();
}

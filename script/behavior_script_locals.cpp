// The per-object copies of a behaviour script's locals, made on first use.
#include <new>

#include "foundation/values/error.h"
#include "script/behavior_table_internal.h"
#include "script/handler_list.h"
#include "script/variable.h"

// Copies are made one at a time: asking for local 2 makes the array and that copy, and leaves the
// other slots null.
RyVariable *RyBehaviorUse::GetScriptLocal(uint32_t index)
{
    auto get_handler_list = RyBehaviorTable::GetHooks().get_handler_list;
    if (m_key == nullptr || m_key->GetObject() == nullptr || get_handler_list == nullptr)
        return nullptr;
    RyObjectHandlerList *script = get_handler_list(m_key->GetObject());
    uint32_t count = script->GetScriptLocalCount();
    if (index >= count) return nullptr;
    if (m_script_locals == nullptr)
    {
        // The trailing parentheses set every slot to null, the mark of a copy not yet made.
        m_script_locals = new (std::nothrow) RyVariable *[count]();
        if (m_script_locals == nullptr) return nullptr;
        m_script_local_count = count;
    }
    // The array keeps its first size: made for 3 locals, it gives null for index 3 until
    // ResetScriptLocals runs, even if the script then has 5.
    if (index >= m_script_local_count) return nullptr;
    if (m_script_locals[index] == nullptr)
    {
        RyVariable *original = script->GetScriptLocal(index);
        RyVariable *copy;
        if (!RyVariable::CreateWithName(original->GetName(), copy))
        {
            // The caller sees only null, so no pending error is left behind.
            RyErrorReset();
            return nullptr;
        }
        RyValueRef initial = script->GetScriptLocalInitialValue(index);
        if (initial == nullptr)
            copy->SetUnquotedLiteral();
        else if (!copy->SetValue(initial))
            RyErrorReset();
        m_script_locals[index] = copy;
    }
    return m_script_locals[index];
}

void RyBehaviorUse::ResetScriptLocals()
{
    // Slots never filled are null, and deleting null does nothing.
    for (uint32_t i = 0; i < m_script_local_count; i++)
        delete m_script_locals[i];
    delete[] m_script_locals;
    m_script_locals = nullptr;
    m_script_local_count = 0;
}

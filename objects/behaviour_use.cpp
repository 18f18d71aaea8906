// Making the per-object copies of a behaviour's script locals on first use.
#include "objects/behaviour_use.h"

#include <new>

#include "foundation/values/error.h"

// Fills a null-initialised array one slot at a time, as each index is first asked for; the
// pointers returned die at the next reset.
RyVariable *RyBehaviourUse::GetScriptLocal(uint32_t index)
{
    uint32_t count = m_script->GetScriptLocalCount();
    if (index >= count) return nullptr;
    if (m_copies == nullptr)
    {
        m_copies = new (std::nothrow) RyVariable *[count]();
        if (m_copies == nullptr) return nullptr;
        m_count = count;
    }
    // The array keeps its first size: if it was made for 2 locals and the script now has 3, index
    // 2 gets null until a reset.
    if (index >= m_count) return nullptr;
    if (m_copies[index] == nullptr)
    {
        RyVariable *original = m_script->GetScriptLocal(index);
        RyVariable *copy;
        if (!RyVariable::CreateWithName(original->GetName(), copy))
        {
            RyErrorReset();
            return nullptr;
        }
        RyValueRef initial = m_script->GetScriptLocalInitialValue(index);
        // A failed SetValue only clears the error; the copy is still stored and returned.
        if (initial == nullptr)
            copy->SetUnquotedLiteral();
        else if (!copy->SetValue(initial))
            RyErrorReset();
        m_copies[index] = copy;
    }
    return m_copies[index];
}

void RyBehaviourUse::ResetScriptLocals()
{
    // Slots never asked for are null, which delete ignores.
    for (uint32_t i = 0; i < m_count; i++)
        delete m_copies[i];
    delete[] m_copies;
    m_copies = nullptr;
    m_count = 0;
}

// One object's use of a behaviour script: the script's locals have a copy for every object that
// uses it, made on first use from the script's declarations, so that objects sharing a
// behaviour never share its script-local values.
#pragma once

#include <cstdint>

#include "script/handler_list.h"

class RyBehaviourUse
{
  public:
    // The behaviour's compiled script, not owned.
    explicit RyBehaviourUse(RyObjectHandlerList *script) : m_script(script) {}
    ~RyBehaviourUse() { ResetScriptLocals(); }
    RyBehaviourUse(const RyBehaviourUse &) = delete;
    RyBehaviourUse &operator=(const RyBehaviourUse &) = delete;

    // This object's copy of the script local at the index; null when out of memory or when
    // the script has no such local.
    RyVariable *GetScriptLocal(uint32_t index);
    // Drops every copy; the next use makes them anew.
    void ResetScriptLocals();

  private:
    RyObjectHandlerList *m_script;
    RyVariable **m_copies = nullptr;
    uint32_t m_count = 0;
};

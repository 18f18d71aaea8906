// An object's behaviour is another object whose script runs for it: a button named by its id
// within a stack, or a stack named by name alone. Many objects share one behaviour and the
// behaviour object may not be loaded yet, so the engine keeps one process-wide key per
// (button id, stack name), resolved once for all its users, and gives each referring object a
// use of that key. A use's parent is the use of the behaviour object's own behaviour on
// behalf of the same referring object, so a chain of behaviours is walked without lookups.
//
// The object model and the language core (whose handler lists copy a behaviour's script locals
// per object) reach the table through these classes only; the objects themselves are seen
// through pointers, and the few things the table must tell or ask of an object go through
// RyBehaviorTableHooks, which the object base class installs at start-up.
#pragma once

#include <cstdint>

#include "foundation/api.h"
#include "foundation/values/name.h"

class RyObject;
class RyObjectHandlerList;
class RyBehaviorUse;
class RyVariable;

// One shared key. It is in the table exactly while some object uses it.
class RyBehaviorRef
{
  public:
    uint32_t GetId() const { return m_id; }
    RyNameRef GetStackName() const { return m_stack_name; }
    RyObject *GetObject() const { return m_object; }
    bool IsResolved() const { return m_resolved; }
    // Marks the key as looked up, whether or not an object was found.
    void SetResolved() { m_resolved = true; }
    // Makes the object the key's resolution; nothing when it is already. The object learns
    // that it is a behaviour target through the hooks.
    void Bind(RyObject *object);
    // Rebuilds the parent chain of every use, after the behaviour object's own behaviour
    // changed; false with the error pending when a use cannot be made.
    [[nodiscard]] bool RebuildAllChains();
    RyBehaviorUse *GetFirstUse() const { return m_uses_head; }

  private:
    friend class RyBehaviorTable;
    friend class RyBehaviorUse;

    RyBehaviorRef *m_next_in_bucket = nullptr;
    uint32_t m_hash = 0;
    uint32_t m_id = 0;
    RyNameRef m_stack_name = nullptr;
    RyObject *m_object = nullptr;
    bool m_resolved = false;
    RyBehaviorUse *m_uses_head = nullptr;
    RyBehaviorUse *m_uses_tail = nullptr;
};

// One object's use of a key.
class RyBehaviorUse
{
  public:
    RyBehaviorRef *GetKey() const { return m_key; }
    RyObject *GetObject() const { return m_object; }
    RyBehaviorUse *GetParent() const { return m_parent; }
    RyBehaviorUse *GetNext() const { return m_next; }

    // Leaves the key's list (the key leaves the table when nobody uses it any more), releases
    // the parent chain and frees the use.
    void Release();
    // A use of the same key for another object, with the parent chain copied for it; false
    // with the error pending when memory runs out, nothing made.
    [[nodiscard]] bool Clone(RyObject *object, RyBehaviorUse *&r_use) const;
    // Drops the parent chain and, when the key's object has a behaviour itself, makes a use
    // of that key for the same referring object with its own chain rebuilt in turn.
    [[nodiscard]] bool RebuildParentChain();

    // The behaviour script's locals have a copy for every object that uses it, made on first
    // use from the script's declarations, so that objects sharing a behaviour never share
    // script-local values. The copy of the local at the index; null while the key is not
    // bound, when the script has no such local, or when memory runs out.
    RyVariable *GetScriptLocal(uint32_t index);
    // Drops every copy; the next use makes them anew.
    void ResetScriptLocals();

  private:
    friend class RyBehaviorTable;
    friend class RyBehaviorRef;

    RyVariable **m_script_locals = nullptr;
    uint32_t m_script_local_count = 0;

    RyBehaviorUse *m_next = nullptr;
    RyBehaviorUse *m_previous = nullptr;
    RyBehaviorUse *m_parent = nullptr;
    RyBehaviorRef *m_key = nullptr;
    RyObject *m_object = nullptr;
};

// What the table tells an object, or asks of it. Either may be null, in which case the table
// does without.
struct RyBehaviorTableHooks
{
    // The object becomes, or stops being, the resolution of a key (the object's is-a-behaviour
    // bit, and on becoming one the holds-behaviour-targets flags of its stacks).
    void (*set_is_behavior_target)(RyObject *object, bool is_target);
    // The object's own behaviour use, or null.
    RyBehaviorUse *(*get_behavior)(RyObject *object);
    // The stack the object belongs to (a stack belongs to itself).
    RyObject *(*get_stack)(RyObject *object);
    // The object's compiled script, whose locals a use copies.
    RyObjectHandlerList *(*get_handler_list)(RyObject *object);
};

void RyBehaviorTableSetHooks(const RyBehaviorTableHooks &hooks);

// A new use of the key (id, stack name) by the referring object; id 0 names the stack itself.
// Stack names compare caselessly.
RY_API [[nodiscard]] bool RyBehaviorTableAcquire(RyObject *object, uint32_t id,
                                                 RyNameRef stack_name, RyBehaviorUse *&r_use);
// The first key resolved to the object, scanning the buckets in order; false when none is.
RY_API [[nodiscard]] bool RyBehaviorTableFindByObject(RyObject *object, RyBehaviorRef *&r_key);
// The key resolved to the object becomes unresolved (the object is going away or its script
// is being replaced); the next use resolves it again.
RY_API void RyBehaviorTableUnbindObject(RyObject *object);
// Every key resolved to an object of the stack becomes unresolved (the stack is being
// deleted).
RY_API void RyBehaviorTableUnbindStack(RyObject *stack);
// Frees the bucket array at shut-down, after every object is gone.
RY_API void RyBehaviorTableFinalize();

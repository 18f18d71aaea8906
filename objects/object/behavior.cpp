// Resolving an object's behaviour: the stack the reference names, seen from the object's own
// stack, and in it the button with the reference's id, or the stack itself when the id is 0.
// A reference that finds nothing, or finds the object itself, stays unresolved, so the message
// path simply ends there and a later pass (after the stack it names is loaded) can still bind
// it; only a loop in the chain is a failure.
#include "foundation/values/error.h"
#include "objects/dispatch/dispatch.h"
#include "objects/object/object.h"
#include "objects/object/visitor.h"
#include "script/behavior_table.h"

namespace
{

enum : uint32_t
{
    kTypeStack = 41,
    kTypeButton = 50,
};

// The first button with the id anywhere in the walk, inside groups too.
class ButtonFinder : public RyObjectVisitor
{
  public:
    explicit ButtonFinder(uint32_t id) : m_id(id) {}
    bool OnObject(RyObject *object) override
    {
        if (object->GetType() != kTypeButton || object->GetId() != m_id) return true;
        m_found = object;
        return false;
    }
    RyObject *GetFound() const { return m_found; }

  private:
    uint32_t m_id;
    RyObject *m_found = nullptr;
};

// The object's own stack when the name is empty or its own, else the stack above it with the
// name (a substack's main stack), else any loaded main stack or substack of one by that name.
RyObject *FindStack(RyObject *object, RyNameRef name)
{
    RyObject *stack = object->GetStack();
    if (name == nullptr || RyNameIsEmpty(name)) return stack;
    for (RyObject *candidate = stack; candidate != nullptr && candidate->GetType() == kTypeStack;
         candidate = candidate->GetOwner())
        if (RyNameIsEqualToCaseless(candidate->GetName(), name)) return candidate;
    return RyDispatcher != nullptr ? RyDispatcher->FindStackObjectByName(name) : nullptr;
}

RyObject *FindBehaviorObject(RyObject *object, const RyBehaviorRef &key)
{
    RyObject *stack = FindStack(object, key.GetStackName());
    if (stack == nullptr || key.GetId() == 0) return stack;
    ButtonFinder finder(key.GetId());
    (void)stack->Visit(kRyVisitChildren, 0, finder);
    return finder.GetFound();
}

void SetIsBehaviorTarget(RyObject *object, bool target)
{
    object->SetIsBehaviorTarget(target);
}

RyBehaviorUse *GetBehavior(RyObject *object)
{
    return object->GetBehavior();
}

RyObject *GetStack(RyObject *object)
{
    return object->GetStack();
}

RyObjectHandlerList *GetHandlerList(RyObject *object)
{
    return object->GetHandlerList();
}

} // namespace

bool RyBehaviorsNeedResolving = false;

bool RyObject::ResolveBehavior()
{
    if (m_behavior == nullptr) return true;
    RyBehaviorRef *key = m_behavior->GetKey();
    if (key->IsResolved()) return true;
    RyObject *found = FindBehaviorObject(this, *key);
    if (found == nullptr || found == this) return true;
    key->Bind(found);
    key->SetResolved();
    if (found->ResolveBehavior() && m_behavior->RebuildParentChain()) return true;
    RyErrorReset();
    return false;
}

void RyObjectInstallBehaviorHooks()
{
    RyBehaviorTableSetHooks({SetIsBehaviorTarget, GetBehavior, GetStack, GetHandlerList});
}

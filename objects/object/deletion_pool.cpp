// The pool stack of the main thread. Popped pools are kept as one spare so that a wait's push
// and pop allocate nothing in steady state.
#include "objects/object/deletion_pool.h"

#include <new>

#include "objects/object/object.h"
#include "script/run_state.h"

namespace
{

RyDeletionPool *s_root = nullptr;
RyDeletionPool *s_current = nullptr;
RyDeletionPool *s_spare = nullptr;
int32_t s_suppressed = 0;
// Pushes skipped for lack of memory, and every push nested inside one, whose pops must
// do nothing.
uint32_t s_skipped_pushes = 0;

void Drain(RyDeletionPool *pool)
{
    // A destroyed object may queue more; the loop picks them up.
    while (pool->objects != nullptr)
        delete RyDListNode::RemoveFrom(pool->objects, pool->objects);
}

// Frees the released pools that no longer count, from this one down; answers the first pool
// it keeps.
RyDeletionPool *Cascade(RyDeletionPool *pool)
{
    while (pool != nullptr && pool->released && pool->count == 0)
    {
        RyDeletionPool *parent = pool->parent;
        if (parent != nullptr) parent->count--;
        if (s_spare == nullptr)
            s_spare = pool;
        else
            delete pool;
        pool = parent;
    }
    return pool;
}

RyDeletionPool *ReleaseCascade(RyDeletionPool *pool)
{
    pool->count--;
    return Cascade(pool);
}

// The nearest pool at or below the given one that is still on the stack.
RyDeletionPool *LivePool(RyDeletionPool *pool)
{
    while (pool->released && pool->parent != nullptr)
        pool = pool->parent;
    return pool;
}

} // namespace

bool RyDeletionPoolsInitialize()
{
    s_root = new (std::nothrow) RyDeletionPool;
    s_current = new (std::nothrow) RyDeletionPool;
    if (s_root == nullptr || s_current == nullptr)
    {
        delete s_root;
        delete s_current;
        s_root = s_current = nullptr;
        return false;
    }
    s_root->count = 2;
    s_current->parent = s_root;
    return true;
}

void RyDeletionPoolsFinalize()
{
    if (s_root == nullptr) return;
    s_suppressed = 0;
    s_skipped_pushes = 0;
    while (s_current->parent != nullptr)
        RyDeletionPoolPop(true);
    Drain(s_root);
    delete s_root;
    delete s_spare;
    s_root = s_current = s_spare = nullptr;
}

void RyDeletionPoolPush(bool enable)
{
    if (!enable || s_suppressed != 0 || s_current == nullptr) return;
    if (s_skipped_pushes > 0)
    {
        s_skipped_pushes++;
        return;
    }
    Drain(s_current);
    RyDeletionPool *pool = s_spare;
    if (pool != nullptr)
    {
        s_spare = nullptr;
        *pool = RyDeletionPool();
    }
    else
    {
        pool = new (std::nothrow) RyDeletionPool;
        if (pool == nullptr)
        {
            s_skipped_pushes = 1;
            return;
        }
    }
    pool->parent = s_current;
    s_current->count++;
    s_current = pool;
}

void RyDeletionPoolPop(bool enable)
{
    if (!enable || s_suppressed != 0 || s_current == nullptr) return;
    if (s_skipped_pushes > 0)
    {
        s_skipped_pushes--;
        return;
    }
    // The root is never popped; a pop without its push finds nothing to do.
    if (s_current->parent == nullptr) return;
    RyDeletionPool *popped = s_current;
    Drain(popped);
    s_current = popped->parent;
    popped->released = true;
    (void)Cascade(popped);
    Drain(s_current);
}

void RyDeletionPoolSuppress()
{
    s_suppressed++;
}

void RyDeletionPoolUnsuppress()
{
    s_suppressed--;
}

void RyDeletionPoolDrainCurrent()
{
    if (s_current != nullptr) Drain(s_current);
}

RyDeletionPool *RyDeletionPoolGetCurrent()
{
    return s_current;
}

void RyDeletionPoolTake(RyObject *object)
{
    RyDeletionPool *pool = s_current;
    if (pool != nullptr) pool->count++;
    object->SetDeletionPool(pool);
    object->SetPoolEscaped(false);
}

void RyDeletionPoolMoveTo(RyObject *object)
{
    RyDeletionPool *pool = object->GetDeletionPool();
    if (pool == nullptr) return;
    object->SetDeletionPool(nullptr);
    RyDeletionPool *target = LivePool(ReleaseCascade(pool));
    RyDListNode::AppendTo(object, target->objects);
    if (target == s_current) RyPendingActions |= kRyPendingDeletions;
}

RyDeletionPool *RyDeletionPoolEscape(RyObject *object)
{
    if (object->IsPoolEscaped()) return nullptr;
    RyDeletionPool *pool = object->GetDeletionPool();
    if (pool == nullptr) return nullptr;
    RyDeletionPool *parent = pool->parent;
    if (parent == nullptr) return nullptr;
    parent->count++;
    object->SetDeletionPool(parent);
    object->SetPoolEscaped(true);
    return pool;
}

void RyDeletionPoolRestore(RyObject *object, RyDeletionPool *saved)
{
    if (saved == nullptr) return;
    RyDeletionPool *held = object->GetDeletionPool();
    if (held != nullptr)
    {
        (void)ReleaseCascade(held);
        object->SetDeletionPool(saved);
    }
    else
        (void)ReleaseCascade(saved);
    object->SetPoolEscaped(false);
}

void RyDeletionPoolRelease(RyObject *object)
{
    RyDeletionPool *pool = object->GetDeletionPool();
    if (pool == nullptr)
    {
        // Queued, then destroyed by hand (an ownerless stack): leaving its ring is the node's
        // own part, but a pool must not keep it as the head of its queue. Queues are only on
        // pools still on the stack; the others were drained when they were popped.
        if (!object->IsAlone())
            for (RyDeletionPool *live = s_current; live != nullptr; live = live->parent)
                if (live->objects == object)
                {
                    (void)RyDListNode::RemoveFrom(object, live->objects);
                    break;
                }
        return;
    }
    object->SetDeletionPool(nullptr);
    (void)ReleaseCascade(pool);
}

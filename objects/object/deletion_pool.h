// Deleted objects are not destroyed at once: code up the C++ stack may still be running one of
// their handlers. Each object belongs to the pool that was current when it was made; a wait
// pushes a pool and pops it on return, and deleting an object queues it in the nearest pool
// still on the stack, which destroys it when that pool is drained. A popped pool lives on while
// objects made in it live.
#pragma once

#include <cstdint>

#include "objects/object/dlist_node.h"

class RyObject;

struct RyDeletionPool
{
    // Objects made in it (or moved back to it) and pools pushed on top of it.
    uint32_t count = 0;
    RyDeletionPool *parent = nullptr;
    // Objects waiting to be destroyed.
    RyDListNode *objects = nullptr;
    bool released = false;
};

// The root pool and a first current pool above it; false when they cannot be made.
[[nodiscard]] bool RyDeletionPoolsInitialize();
void RyDeletionPoolsFinalize();
// Paired around every wait; both do nothing when enable is false or while suppressed. A push
// skipped for lack of memory makes its pop do nothing too.
void RyDeletionPoolPush(bool enable);
void RyDeletionPoolPop(bool enable);
void RyDeletionPoolSuppress();
void RyDeletionPoolUnsuppress();
// Destroys every object queued in the current pool now.
void RyDeletionPoolDrainCurrent();
RyDeletionPool *RyDeletionPoolGetCurrent();

// The object's side. A made object takes the current pool; deleting it queues it.
void RyDeletionPoolTake(RyObject *object);
void RyDeletionPoolMoveTo(RyObject *object);
// Around a message to the object: while it runs, the object counts in the pool below its own,
// so deleting it from its own handler waits until the waits nested in that message are over.
RyDeletionPool *RyDeletionPoolEscape(RyObject *object);
void RyDeletionPoolRestore(RyObject *object, RyDeletionPool *saved);
// The destructor's part: lets go of the object's pool.
void RyDeletionPoolRelease(RyObject *object);

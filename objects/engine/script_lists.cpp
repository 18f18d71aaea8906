/*
 * Keeps two ordered lists of object handles, front and back, and walks them to offer messages.
 * Removal merely flags an entry, so that positions hold still while a handler called from a walk
 * changes the list; the purge later releases and compacts. Insertion at the head does move
 * positions, and a counter per list lets each walk correct its place. Walks may nest, since a
 * handler can send further messages through the same lists.
 */
#include "objects/engine/script_lists.h"

#include <new>
#include <vector>

#include "foundation/values/error.h"
#include "objects/engine/state.h"
#include "objects/object/object.h"

namespace
{

struct Entry
{
    // Owned by the entry. Vector moves and copies carry the bare pointer along, so it must be
    // released exactly once, when the entry is finally dropped.
    RyObjectHandle *object;
    bool removed;
};

std::vector<Entry> s_lists[2];
// How many entries each list has gained at its head: a walk under way shifts its place by the
// entries its handlers insert, so that no entry is offered a message twice.
size_t s_head_inserts[2];

// Both statuses let the walk go on to the next script; SendThrough alone tells them apart, for its
// final answer.
bool Continues(RyExecStatus status)
{
    return status == kRyExecStatusPass || status == kRyExecStatusNotHandled;
}

} // namespace

bool RyScriptListInsert(RyScriptListKind list, RyObject *object)
{
    Entry entry = {nullptr, false};
    RyObjectHandle::AssignFromObject(entry.object, object);
    try
    {
        s_lists[list].insert(s_lists[list].begin(), entry);
        // Counted only after the insertion succeeded; otherwise a walk under way would step over
        // an entry.
        s_head_inserts[list]++;
    }
    catch (const std::bad_alloc &)
    {
        RyObjectHandle::Release(entry.object);
        (void)RyErrorThrowOutOfMemory();
        return false;
    }
    std::vector<Entry> &entries = s_lists[list];
    // Starts at 1 because entry 0 is the one just made. Older entries of the object are flagged,
    // not erased, which keeps the shift at exactly one place.
    for (size_t i = 1; i < entries.size(); i++)
        if (RyObjectHandle::Get(entries[i].object) == object) entries[i].removed = true;
    return true;
}

void RyScriptListsFlagRemoved(RyObject *object)
{
    for (std::vector<Entry> &list : s_lists)
        for (Entry &entry : list)
            if (RyObjectHandle::Get(entry.object) == object) entry.removed = true;
}

void RyScriptListRemove(RyScriptListKind list, RyObject *object)
{
    for (Entry &entry : s_lists[list])
        if (!entry.removed && RyObjectHandle::Get(entry.object) == object)
        {
            entry.removed = true;
            return;
        }
}

void RyScriptListRemoveAll(RyScriptListKind list)
{
    for (Entry &entry : s_lists[list])
        entry.removed = true;
}

// Compacts in place: kept never runs ahead of the entry being read. From A, flagged B and C, C is
// copied to place 1 and the list is cut to 2. A walk corrects for head insertions only, so this
// must not run in the middle of one.
void RyScriptListsPurge()
{
    for (std::vector<Entry> &list : s_lists)
    {
        size_t kept = 0;
        for (Entry &entry : list)
        {
            if (entry.removed || !RyObjectHandle::IsValid(entry.object))
                RyObjectHandle::Release(entry.object);
            else
                list[kept++] = entry;
        }
        list.resize(kept);
    }
}

uint32_t RyScriptListCount(RyScriptListKind list)
{
    uint32_t count = 0;
    for (const Entry &entry : s_lists[list])
        if (!entry.removed && RyObjectHandle::IsValid(entry.object)) count++;
    return count;
}

void RyScriptListCollect(RyScriptListKind list, std::vector<RyObject *> &r_objects)
{
    // Appends to whatever the caller's vector already holds, using the same test as
    // RyScriptListCount.
    for (const Entry &entry : s_lists[list])
        if (!entry.removed && RyObjectHandle::IsValid(entry.object))
            r_objects.push_back(RyObjectHandle::Get(entry.object));
}

void RyScriptListsClear()
{
    for (std::vector<Entry> &list : s_lists)
    {
        for (Entry &entry : list)
            RyObjectHandle::Release(entry.object);
        list.clear();
    }
}

namespace
{

// One front script handles the message with the dynamic-path flag raised while the
// dynamic-path card lives, so that the path it passes the message to starts at that card.
RyExecStatus HandleThrough(RyScriptListKind which, RyObject &object, RyHandlerKind kind,
                           RyNameRef message, RyParameter *parameters)
{
    if (which != kRyScriptListFront)
        return object.HandleMessage(kind, message, parameters, nullptr);
    // The handler may send messages that come through here again, so the flag is put back to its
    // earlier value rather than simply lowered.
    bool saved = RyDynamicPath;
    RyDynamicPath = RyObjectHandle::IsValid(RyDynamicCard);
    RyExecStatus status = object.HandleMessage(kind, message, parameters, nullptr);
    RyDynamicPath = saved;
    return status;
}

RyExecStatus SendThrough(RyScriptListKind which, RyHandlerKind kind, RyNameRef message,
                         RyParameter *parameters)
{
    RyExecStatus answer = kRyExecStatusNotHandled;
    std::vector<Entry> &list = s_lists[which];
    // Handlers may add to the list while it is walked: index, never iterate.
    const size_t inserted = s_head_inserts[which];
    for (size_t i = 0;; i++)
    {
        // Recomputed at each step. If the handler at place 1 inserts one script, the old entry 2
        // now sits at 3, and i = 2 plus a shift of 1 finds it; the new script is not offered this
        // message.
        size_t at = i + (s_head_inserts[which] - inserted);
        if (at >= list.size()) break;
        // Read at the moment of the visit, so a script that an earlier handler removed is skipped.
        if (list[at].removed) continue;
        RyObject *object = RyObjectHandle::Get(list[at].object);
        if (object == nullptr) continue;
        // The call may reallocate the list, so no reference to an entry is held across it.
        RyExecStatus status = HandleThrough(which, *object, kind, message, parameters);
        if (!Continues(status)) return status;
        // One pass is remembered even when later scripts do not handle the message.
        if (status == kRyExecStatusPass) answer = kRyExecStatusPass;
    }
    return answer;
}

} // namespace

RyExecStatus RyFrontScriptsSend(RyHandlerKind kind, RyNameRef message, RyParameter *parameters)
{
    return SendThrough(kRyScriptListFront, kind, message, parameters);
}

RyExecStatus RyBackScriptsSend(RyHandlerKind kind, RyNameRef message, RyParameter *parameters)
{
    return SendThrough(kRyScriptListBack, kind, message, parameters);
}

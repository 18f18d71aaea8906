// The front scripts, offered every message before its target, and the back scripts, offered it
// after the whole path. An object deleted while listed is only flagged as removed, since a
// message may be walking the list at that moment; the purge drops flagged entries later.
#pragma once

#include <vector>

#include "objects/object/handle.h"
#include "script/handler_list.h"

class RyObject;

enum RyScriptListKind : uint8_t
{
    kRyScriptListFront,
    kRyScriptListBack,
};

// Puts the object at the head of the list, so that the newest script is offered messages
// first; an earlier entry of the object in that list is flagged as removed. False, with the
// out-of-memory error pending (and the list as it was), when it cannot.
[[nodiscard]] bool RyScriptListInsert(RyScriptListKind list, RyObject *object);
// Flags the object's entries in both lists as removed.
void RyScriptListsFlagRemoved(RyObject *object);
// Flags the first live entry of the object in the list, if any.
void RyScriptListRemove(RyScriptListKind list, RyObject *object);
// Flags every entry of the list.
void RyScriptListRemoveAll(RyScriptListKind list);
// Drops the entries flagged as removed or whose object has gone.
void RyScriptListsPurge();
// The live, unflagged entries of the list, in order.
uint32_t RyScriptListCount(RyScriptListKind list);
void RyScriptListsClear();
// The live, unflagged objects of the list, in order; the caller gets them without references.
void RyScriptListCollect(RyScriptListKind list, std::vector<RyObject *> &r_objects);

// Offers the message to every front script in list order, each on its own (no owners): the
// first status that is neither passed nor not handled, else passed when one passed, else not
// handled.
RyExecStatus RyFrontScriptsSend(RyHandlerKind kind, RyNameRef message, RyParameter *parameters);
// The same walk over the back scripts, which the dispatch root offers a message near the end
// of its path.
RyExecStatus RyBackScriptsSend(RyHandlerKind kind, RyNameRef message, RyParameter *parameters);

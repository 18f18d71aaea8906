// The registry of event hooks: a few records, walked newest first on every query.
#include "objects/engine/event_hooks.h"

#include <new>

#include "foundation/values/error.h"

namespace
{

// A registered table is borrowed, not copied: the record keeps the bare pointer and frees only
// itself, so the table must stay alive until it is unregistered.
struct Record
{
    Record *next;
    uint32_t kind;
    const void *callbacks;
};

Record *s_hooks = nullptr;

// Valid only for a record of kind kRyEventHookHandlers; callers test the kind first, since nothing
// else says what the pointer leads to.
const RyEventHookHandlerCallbacks *HandlersOf(const Record *record)
{
    return static_cast<const RyEventHookHandlerCallbacks *>(record->callbacks);
}

} // namespace

bool RyEventHookRegister(uint32_t kind, const void *callbacks)
{
    Record *record = new (std::nothrow) Record{s_hooks, kind, callbacks};
    if (record == nullptr) return RyErrorThrowOutOfMemory();
    s_hooks = record;
    return true;
}

void RyEventHookUnregister(uint32_t kind, const void *callbacks)
{
    // The walk holds the address of the pointer that leads to each record, so removing the head
    // needs no special case. One match goes per call: a table registered twice needs two calls.
    for (Record **link = &s_hooks; *link != nullptr; link = &(*link)->next)
        if ((*link)->kind == kind && (*link)->callbacks == callbacks)
        {
            Record *gone = *link;
            *link = gone->next;
            delete gone;
            return;
        }
}

bool RyEventHookFind(uint32_t kind, bool (*predicate)(const void *callbacks, void *context),
                     void *context)
{
    for (Record *record = s_hooks; record != nullptr; record = record->next)
        if (record->kind == kind && predicate(record->callbacks, context)) return true;
    return false;
}

bool RyEventHookHandlesName(RyNameRef name)
{
    for (Record *record = s_hooks; record != nullptr; record = record->next)
        if (record->kind == kRyEventHookHandlers && HandlersOf(record)->handles_name(name))
            return true;
    return false;
}

// A hook whose call answers false passes the message on to the next older one.
bool RyEventHookCall(RyNameRef name, RyParameter *parameters, RyExecStatus &r_status)
{
    for (Record *record = s_hooks; record != nullptr; record = record->next)
        if (record->kind == kRyEventHookHandlers &&
            HandlersOf(record)->call(name, parameters, r_status))
            return true;
    return false;
}

void RyEventHooksClear()
{
    while (s_hooks != nullptr)
    {
        Record *gone = s_hooks;
        s_hooks = gone->next;
        delete gone;
    }
}

#include "objects/script_lists.h"

#include <new>
#include <vector>

#include "foundation/values/error.h"
#include "objects/engine_state.h"
#include "objects/object.h"

namespace
{

struct Entry
{
    RyObjectHandle *object;
    bool removed;
};

std::vector<Entry> s_lists[2];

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
        s_lists[list].push_back(entry);
    }
    catch (const std::bad_alloc &)
    {
        RyObjectHandle::Release(entry.object);
        (void)RyErrorThrowOutOfMemory();
        return false;
    }
    return true;
}

void RyScriptListsFlagRemoved(RyObject *object)
{
    for (std::vector<Entry> &list : s_lists)
        for (Entry &entry : list)
            if (RyObjectHandle::Get(entry.object) == object) entry.removed = true;
}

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

RyExecStatus RyFrontScriptsSend(RyHandlerKind kind, RyNameRef message, RyParameter *parameters)
{
    RyExecStatus answer = kRyExecStatusNotHandled;
    std::vector<Entry> &list = s_lists[kRyScriptListFront];
    // Handlers may add to the list while it is walked: index, never iterate.
    for (size_t i = 0; i < list.size(); i++)
    {
        if (list[i].removed) continue;
        RyObject *object = RyObjectHandle::Get(list[i].object);
        if (object == nullptr) continue;
        RyExecStatus status = object->HandleMessage(kind, message, parameters, nullptr);
        if (!Continues(status)) return status;
        if (status == kRyExecStatusPass) answer = kRyExecStatusPass;
    }
    return answer;
}

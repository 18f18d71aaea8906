// Listing the message path. The owner chain is followed as it is: a card's background groups
// and a substack's main stack are not inserted as the delivery of a message inserts them.
#include "objects/object/message_path_list.h"

#include "objects/engine/script_lists.h"
#include "objects/object/object.h"
#include "script/behavior_table.h"

namespace
{

RyObject *BehaviorObjectOf(const RyObject *object)
{
    RyBehaviorUse *use = object->GetBehavior();
    if (use == nullptr || use->GetKey() == nullptr || !use->GetKey()->IsResolved()) return nullptr;
    return use->GetKey()->GetObject();
}

} // namespace

bool RyMessagePathList::Contains(const RyObject *object) const
{
    for (const RyObject *listed : m_objects)
        if (listed == object) return true;
    return false;
}

void RyMessagePathList::Add(RyObject *object)
{
    if (object == nullptr || Contains(object)) return;
    (void)object->ParseScript(false, false);
    m_objects.push_back(object);
}

void RyMessagePathList::AddWithBehaviors(RyObject *object)
{
    Add(object);
    // A chain read from a stack file may loop without coming back to the object: the walk
    // ends at the first behaviour already met.
    std::vector<const RyObject *> met = {object};
    for (RyObject *behavior = BehaviorObjectOf(object); behavior != nullptr;
         behavior = BehaviorObjectOf(behavior))
    {
        for (const RyObject *earlier : met)
            if (earlier == behavior) return;
        met.push_back(behavior);
        Add(behavior);
    }
}

void RyMessagePathList::AddScriptList(bool front)
{
    std::vector<RyObject *> objects;
    RyScriptListCollect(front ? kRyScriptListFront : kRyScriptListBack, objects);
    for (RyObject *object : objects)
        AddWithBehaviors(object);
}

void RyMessagePathBuild(RyObject *target, RyMessagePathList &r_list)
{
    r_list.AddScriptList(true);
    for (RyObject *object = target; object != nullptr; object = object->GetOwner())
        r_list.AddWithBehaviors(object);
    r_list.AddScriptList(false);
}

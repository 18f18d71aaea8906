// Which custom property set is current and which sets an object has, as scripts set them.
#include <new>
#include <vector>

#include "foundation/values/error.h"
#include "objects/object/custom_property_set.h"

bool RyCustomPropertySetList::MakeCurrent(RyNameRef name)
{
    if (m_first == nullptr)
    {
        m_first = new (std::nothrow) RyCustomPropertySet(kRyEmptyName);
        if (m_first == nullptr) return RyErrorThrowOutOfMemory();
    }
    // The first set is dealt with here, so the search below starts at the second and previous
    // always points to a real set.
    if (RyNameIsEqualToCaseless(m_first->GetName(), name)) return true;
    RyCustomPropertySet *previous = m_first;
    RyCustomPropertySet *set = m_first->GetNext();
    while (set != nullptr && !RyNameIsEqualToCaseless(set->GetName(), name))
    {
        previous = set;
        set = set->GetNext();
    }
    if (set != nullptr)
        previous->SetNext(set->GetNext());
    else
    {
        // Nothing has been relinked yet, so a failure here leaves the order as it was.
        set = new (std::nothrow) RyCustomPropertySet(name);
        if (set == nullptr) return RyErrorThrowOutOfMemory();
    }
    set->SetNext(m_first);
    m_first = set;
    return true;
}

// Works in two phases: the new order is first gathered in vectors while the list stays untouched,
// so a failure only has to free the sets in made; then the dropped sets are deleted and the rest
// relinked.
bool RyCustomPropertySetList::SetNames(const RyNameRef *names, uint32_t count)
{
    std::vector<RyCustomPropertySet *> order;
    std::vector<RyCustomPropertySet *> made;
    RyCustomPropertySet *unnamed = Find(kRyEmptyName, false);
    auto fail = [&made]()
    {
        for (RyCustomPropertySet *set : made)
            delete set;
        return RyErrorThrowOutOfMemory();
    };
    if (unnamed == nullptr && count != 0)
    {
        unnamed = new (std::nothrow) RyCustomPropertySet(kRyEmptyName);
        if (unnamed == nullptr) return fail();
        made.push_back(unnamed);
    }
    for (uint32_t i = 0; i < count; i++)
    {
        if (RyNameIsEmpty(names[i])) continue;
        RyCustomPropertySet *set = Find(names[i], false);
        // Sets made in this call are not in the list, so Find misses them; without this, the new
        // names x and X would make two sets.
        for (RyCustomPropertySet *taken : made)
            if (set == nullptr && RyNameIsEqualToCaseless(taken->GetName(), names[i])) set = taken;
        if (set == nullptr)
        {
            set = new (std::nothrow) RyCustomPropertySet(names[i]);
            if (set == nullptr) return fail();
            made.push_back(set);
        }
        // A set may be linked only once: with a, b, a the final null on a would cut b out of the
        // chain.
        bool listed = false;
        for (RyCustomPropertySet *earlier : order)
            listed = listed || earlier == set;
        if (!listed) order.push_back(set);
    }
    // The sets no name kept go; the unnamed one stays first.
    for (RyCustomPropertySet *set = m_first; set != nullptr;)
    {
        RyCustomPropertySet *next = set->GetNext();
        bool kept = set == unnamed;
        for (RyCustomPropertySet *named : order)
            kept = kept || named == set;
        if (!kept) delete set;
        set = next;
    }
    // With no names and no unnamed set this is null and the list ends up empty.
    m_first = unnamed;
    RyCustomPropertySet *last = unnamed;
    for (RyCustomPropertySet *set : order)
    {
        if (last == nullptr)
            m_first = set;
        else
            last->SetNext(set);
        last = set;
    }
    // The last set may still point to its old follower, which may have been deleted above.
    if (last != nullptr) last->SetNext(nullptr);
    return true;
}

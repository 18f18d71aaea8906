/*
 * Looks up and stores values in one set, and walks, copies and extends the singly linked list of
 * sets an object owns. A set's array is made on the first store, so a null array simply means no
 * pairs yet. The list owns its sets through m_first and the next pointers, and m_first is also the
 * current set, so the order of the chain carries meaning and every insertion has to respect it.
 */
#include "objects/object/custom_property_set.h"

#include <new>

#include "foundation/values/error.h"
#include "script/exec_context.h"

bool RyCustomPropertySet::FetchValue(RyExecContext &context, RyNameRef key, RyValueRef &r_value)
{
    if (m_array == nullptr) return false;
    RyValueRef value;
    if (!RyArrayFetchValue(m_array, context.IsCaseSensitive(), key, value)) return false;
    // Retained so that the caller holds a reference of its own, which it has to release.
    r_value = RyValueRetain(value);
    return true;
}

bool RyCustomPropertySet::StoreValue(RyExecContext &context, RyNameRef key, RyValueRef value)
{
    if (m_array == nullptr && !RyArrayCreateMutable(m_array.out())) return false;
    return RyArrayStoreValue(m_array, context.IsCaseSensitive(), key, value);
}

RyCustomPropertySet *RyCustomPropertySet::Copy() const
{
    auto *copy = new (std::nothrow) RyCustomPropertySet(m_name);
    if (copy == nullptr)
    {
        (void)RyErrorThrowOutOfMemory();
        return nullptr;
    }
    if (m_array != nullptr && !RyArrayMutableCopy(m_array, copy->m_array.out()))
    {
        // The copy is in no list yet, so nothing else would free it.
        delete copy;
        return nullptr;
    }
    return copy;
}

RyCustomPropertySetList::~RyCustomPropertySetList()
{
    Clear();
}

void RyCustomPropertySetList::Clear()
{
    while (m_first != nullptr)
    {
        // Read before the delete, since the pointer lives in the set being freed.
        RyCustomPropertySet *next = m_first->GetNext();
        delete m_first;
        m_first = next;
    }
}

bool RyCustomPropertySetList::CopyFrom(const RyCustomPropertySetList &other)
{
    Clear();
    RyCustomPropertySet *last = nullptr;
    for (const RyCustomPropertySet *set = other.m_first; set != nullptr; set = set->GetNext())
    {
        RyCustomPropertySet *copy = set->Copy();
        if (copy == nullptr)
        {
            Clear();
            return false;
        }
        if (last == nullptr)
            m_first = copy;
        else
            last->SetNext(copy);
        last = copy;
    }
    return true;
}

RyNameRef RyCustomPropertySetList::GetCurrentName() const
{
    return m_first != nullptr ? m_first->GetName() : kRyEmptyName;
}

RyCustomPropertySet *RyCustomPropertySetList::Find(RyNameRef name, bool empty_means_current) const
{
    // The set returned here may have any name; without the flag an empty name finds the unnamed
    // set wherever it stands.
    if (empty_means_current && RyNameIsEmpty(name)) return m_first;
    for (RyCustomPropertySet *set = m_first; set != nullptr; set = set->GetNext())
        if (RyNameIsEqualToCaseless(set->GetName(), name)) return set;
    return nullptr;
}

bool RyCustomPropertySetList::FindOrCreate(RyNameRef name, bool empty_means_current,
                                           RyCustomPropertySet *&r_set)
{
    if (m_first == nullptr)
    {
        m_first = new (std::nothrow) RyCustomPropertySet(kRyEmptyName);
        if (m_first == nullptr) return RyErrorThrowOutOfMemory();
    }
    RyCustomPropertySet *set = Find(name, empty_means_current);
    if (set == nullptr)
    {
        set = new (std::nothrow) RyCustomPropertySet(name);
        if (set == nullptr) return RyErrorThrowOutOfMemory();
        // Goes in second place so that the current set stays current: a, b with c missing becomes
        // a, c, b.
        set->SetNext(m_first->GetNext());
        m_first->SetNext(set);
    }
    r_set = set;
    return true;
}

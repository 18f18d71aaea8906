// Script-defined properties: each object carries a list of named sets of key/value pairs, the
// first of which is current and the one named by the empty name the unnamed set. Set names
// compare caselessly; keys compare as the running script's case sensitivity says.
#pragma once

#include "foundation/collections/array.h"
#include "foundation/values/name.h"
#include "foundation/values/owned.h"

class RyExecContext;

class RyCustomPropertySet
{
  public:
    explicit RyCustomPropertySet(RyNameRef name) : m_name(RyValueRetain(name)) {}
    RyCustomPropertySet(const RyCustomPropertySet &) = delete;
    RyCustomPropertySet &operator=(const RyCustomPropertySet &) = delete;

    RyNameRef GetName() const { return m_name; }
    RyCustomPropertySet *GetNext() const { return m_next; }
    void SetNext(RyCustomPropertySet *next) { m_next = next; }

    // The value stored under the key; false when there is none (nothing pending).
    [[nodiscard]] bool FetchValue(RyExecContext &context, RyNameRef key, RyValueRef &r_value);
    // Stores a reference of the set's own; makes the array on the first store. False, with
    // the error pending, when out of memory.
    [[nodiscard]] bool StoreValue(RyExecContext &context, RyNameRef key, RyValueRef value);

    // A set of the same name holding a copy of the same pairs; null, with the error pending,
    // when out of memory.
    RyCustomPropertySet *Copy() const;

  private:
    RyCustomPropertySet *m_next = nullptr;
    RyOwned<RyName> m_name;
    RyOwned<RyArray> m_array;
};

// The list an object owns.
class RyCustomPropertySetList
{
  public:
    RyCustomPropertySetList() = default;
    RyCustomPropertySetList(const RyCustomPropertySetList &) = delete;
    RyCustomPropertySetList &operator=(const RyCustomPropertySetList &) = delete;
    ~RyCustomPropertySetList();

    // The current set's name; the empty name for an empty list.
    RyNameRef GetCurrentName() const;
    // With empty_means_current and an empty name the current set; otherwise the set of that
    // name. Null when there is none.
    RyCustomPropertySet *Find(RyNameRef name, bool empty_means_current) const;
    // As Find, first giving an empty list its unnamed set; a missing set is made with the name
    // and placed right after the current one. False, with the error pending, when out of
    // memory.
    [[nodiscard]] bool FindOrCreate(RyNameRef name, bool empty_means_current,
                                    RyCustomPropertySet *&r_set);

    // Replaces the list with a copy of the other's sets, in the same order; when memory runs
    // out the list stays empty and the answer is false with the error pending.
    [[nodiscard]] bool CopyFrom(const RyCustomPropertySetList &other);
    void Clear();

  private:
    RyCustomPropertySet *m_first = nullptr;
};

// Script-defined properties: each object carries a list of named sets of key/value pairs, the
// first of which is current and the one named by the empty name the unnamed set. Set names
// compare caselessly; keys compare as the running script's case sensitivity says.
#pragma once

#include "foundation/collections/array.h"
#include "foundation/values/name.h"
#include "foundation/values/owned.h"
#include "objects/io/handle.h"

class RyExecContext;
class RyObjectInputStream;
class RyObjectOutputStream;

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

    // The stored forms of the set's array. Reading merges into the array, made on the first
    // read; the set keeps its own mutable array.
    void SetName(RyNameRef name) { m_name.reset(RyValueRetain(name)); }
    // Borrowed; null when the set has none.
    RyArrayRef GetArray() const { return m_array; }
    // Keeps a mutable copy; false, with the error pending, when out of memory.
    [[nodiscard]] bool SetArray(RyArrayRef array);
    RyIOStatus ReadTaggedArray(RyIOHandle *handle);
    RyIOStatus WriteTaggedArray(RyIOHandle *handle) const;
    RyIOStatus ReadLegacyArray(RyIOHandle *handle);
    RyIOStatus WriteLegacyArray(RyIOHandle *handle) const;
    RyIOStatus ReadNestedArrays(RyObjectInputStream &stream);
    RyIOStatus WriteNestedArrays(RyObjectOutputStream &stream) const;
    uint32_t GetNestedArraysSize() const;
    bool HasNestedArrays() const;

  private:
    // The array, made empty and mutable when the set has none.
    RyIOStatus EnsureArray();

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

    // Makes the set of that name current, creating it empty when there is none; an empty list
    // first gets its unnamed set. False, with the error pending, when out of memory.
    [[nodiscard]] bool MakeCurrent(RyNameRef name);
    // The list becomes the named sets in that order, existing ones kept with their contents and
    // missing ones made empty; the unnamed set stays first (and is made when names are given),
    // every other set goes. False, with the error pending and the list unchanged, when out of
    // memory.
    [[nodiscard]] bool SetNames(const RyNameRef *names, uint32_t count);
    // The stored forms of the whole list, as the object record and the class data hold them.
    RyCustomPropertySet *GetFirst() const { return m_first; }
    // A new set of that name at the end; false, with the error pending, when out of memory.
    [[nodiscard]] bool Append(RyNameRef name, RyCustomPropertySet *&r_set);
    // From format 7000 every set as the byte 24, its name and a tagged array; before 7000 only
    // the named sets, as the byte 24, a native name and a classic array. The reader stops at
    // the first byte that is not 24 and puts it back.
    RyIOStatus LoadCustomPropertySets(RyIOHandle *handle, uint32_t version);
    RyIOStatus SaveCustomPropertySets(RyIOHandle *handle, uint32_t version) const;
    // Before 7000: the unnamed set's array in the classic stream inside the record.
    RyIOStatus LoadUnnamedCustomProperties(RyIOHandle *handle);
    RyIOStatus SaveUnnamedCustomProperties(RyIOHandle *handle) const;
    // Before 7000: the elements whose values are arrays, per set by position, in the extension
    // block, ending with a 32-bit 0.
    RyIOStatus LoadNestedCustomProperties(RyObjectInputStream &stream);
    RyIOStatus SaveNestedCustomProperties(RyObjectOutputStream &stream) const;
    bool HasNestedCustomProperties() const;
    // The bytes SaveNestedCustomProperties writes, without its final 0.
    uint32_t GetNestedCustomPropertiesSize() const;

  private:
    RyCustomPropertySet *m_first = nullptr;
};

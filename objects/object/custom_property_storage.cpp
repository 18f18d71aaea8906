// The stored forms of custom property sets. From format 7000 each set is a tagged array after
// the class data; before it the sets were split three ways (the unnamed set's flat elements in
// the record, elements that are arrays in the extension block, named sets after the class
// data), so older files name sets by their position in the list.
#include <new>

#include "foundation/values/error.h"
#include "objects/io/array_streams.h"
#include "objects/io/object_stream.h"
#include "objects/io/primitives.h"
#include "objects/object/custom_property_set.h"

namespace
{

constexpr uint8_t kSetRecord = 24;
// The first version that takes the tagged branch, in loading and saving alike; 6999 still takes
// the classic one.
constexpr uint32_t kTaggedFormat = 7000;

} // namespace

RyIOStatus RyCustomPropertySet::EnsureArray()
{
    if (m_array == nullptr && !RyArrayCreateMutable(m_array.out())) return kRyIOStatusError;
    return kRyIOStatusNormal;
}

bool RyCustomPropertySet::SetArray(RyArrayRef array)
{
    // The copy is made before the old array is let go, so a failure leaves the set's contents as
    // they were. The reset takes over the copy's reference, so it is not retained again.
    RyArrayRef copy;
    if (!RyArrayMutableCopy(array, copy)) return false;
    m_array.reset(copy);
    return true;
}

RyIOStatus RyCustomPropertySet::ReadTaggedArray(RyIOHandle *handle)
{
    RyOwned<RyValue> value;
    // Unlike the classic and nested readers, this one replaces the set's array instead of adding
    // to it, and a well-formed value that is not an array is an error.
    RyIOStatus status = RyIOReadValue(value.out(), handle);
    if (status != kRyIOStatusNormal) return status;
    if (!RyValueIsArray(value)) return kRyIOStatusError;
    return SetArray(RyValueAs<RyArray>(value)) ? kRyIOStatusNormal : kRyIOStatusError;
}

RyIOStatus RyCustomPropertySet::WriteTaggedArray(RyIOHandle *handle) const
{
    // A set without an array is written as an empty one, because the reader expects a value after
    // each name.
    return RyIOWriteValue(RyValueOf(m_array != nullptr ? m_array.get() : kRyEmptyArray), handle);
}

RyIOStatus RyCustomPropertySet::ReadLegacyArray(RyIOHandle *handle)
{
    // The loader fills an array that already exists, so elements read earlier from another part of
    // the file stay beside the new ones.
    RyIOStatus status = EnsureArray();
    if (status == kRyIOStatusNormal) status = RyUtilArrayLoad(m_array, handle);
    return status;
}

RyIOStatus RyCustomPropertySet::WriteLegacyArray(RyIOHandle *handle) const
{
    return RyUtilArraySave(m_array != nullptr ? m_array.get() : kRyEmptyArray, handle);
}

RyIOStatus RyCustomPropertySet::ReadNestedArrays(RyObjectInputStream &stream)
{
    RyIOStatus status = EnsureArray();
    if (status == kRyIOStatusNormal) status = RyUtilArrayLoadFromObjectStream(m_array, stream);
    return status;
}

RyIOStatus RyCustomPropertySet::WriteNestedArrays(RyObjectOutputStream &stream) const
{
    // GetNestedArraysSize passes the same flag when it measures; the two must agree, or the
    // computed size would not match the bytes written.
    return RyUtilArraySaveToObjectStream(m_array != nullptr ? m_array.get() : kRyEmptyArray, true,
                                         stream);
}

uint32_t RyCustomPropertySet::GetNestedArraysSize() const
{
    return m_array != nullptr ? RyUtilArrayMeasure(m_array, true) : 0;
}

bool RyCustomPropertySet::HasNestedArrays() const
{
    return m_array != nullptr && RyUtilArrayHasNestedArray(m_array);
}

bool RyCustomPropertySetList::Append(RyNameRef name, RyCustomPropertySet *&r_set)
{
    auto *set = new (std::nothrow) RyCustomPropertySet(name);
    if (set == nullptr) return RyErrorThrowOutOfMemory();
    if (m_first == nullptr)
        m_first = set;
    else
    {
        // Walks to the end, so sets appended while loading keep the order of the file and an
        // existing first set stays current.
        RyCustomPropertySet *last = m_first;
        while (last->GetNext() != nullptr)
            last = last->GetNext();
        last->SetNext(set);
    }
    r_set = set;
    return true;
}

RyIOStatus RyCustomPropertySetList::LoadCustomPropertySets(RyIOHandle *handle, uint32_t version)
{
    bool tagged = version >= kTaggedFormat;
    // Before 7000 each record names the set after the one the previous record filled,
    // starting after the first set, which holds the record's unnamed data.
    RyCustomPropertySet *previous = m_first;
    for (;;)
    {
        // The end of the data also ends the list, as in a pickle of one object.
        if (!RyIOHandleHasBytes(handle, 1)) return kRyIOStatusNormal;
        uint8_t marker;
        RyIOStatus status = RyIOReadUInt8(marker, handle);
        if (status != kRyIOStatusNormal) return status;
        // The byte belongs to whatever follows the sets, so it goes back for the caller to read.
        if (marker != kSetRecord) return RyIOHandleSeekCurrent(handle, -1);
        RyOwned<RyName> name;
        status = RyIOReadNameRef(name.out(), handle, tagged, 2);
        if (status != kRyIOStatusNormal) return status;
        RyCustomPropertySet *set = nullptr;
        if (tagged)
        {
            // Records are appended as they come, so when the list starts empty the first record
            // becomes the current set.
            if (!Append(name, set)) return kRyIOStatusError;
            status = set->ReadTaggedArray(handle);
        }
        else
        {
            // Named sets start at the second position. If the nested data has already made three
            // sets, the records a and b name the second and third, and a record c adds a fourth.
            if (previous == nullptr && !Append(kRyEmptyName, previous)) return kRyIOStatusError;
            set = previous->GetNext();
            // Append puts the set at the end, which is right after previous, since previous has no
            // follower here.
            if (set == nullptr && !Append(name, set)) return kRyIOStatusError;
            // A set made by the nested loader still has the empty name, so the record supplies the
            // real one; its nested elements stay and the flat ones join them.
            set->SetName(name);
            status = set->ReadLegacyArray(handle);
            previous = set;
        }
        if (status != kRyIOStatusNormal) return status;
    }
}

RyIOStatus RyCustomPropertySetList::SaveCustomPropertySets(RyIOHandle *handle,
                                                           uint32_t version) const
{
    bool tagged = version >= kTaggedFormat;
    RyIOStatus status = kRyIOStatusNormal;
    for (RyCustomPropertySet *set = m_first; set != nullptr && status == kRyIOStatusNormal;
         set = set->GetNext())
    {
        // In the classic form the unnamed set is written by SaveUnnamedCustomProperties instead.
        if (!tagged && RyNameIsEmpty(set->GetName())) continue;
        status = RyIOWriteUInt8(kSetRecord, handle);
        if (status == kRyIOStatusNormal)
            status = RyIOWriteNameRef(set->GetName(), handle, tagged, 2);
        if (status == kRyIOStatusNormal)
            status = tagged ? set->WriteTaggedArray(handle) : set->WriteLegacyArray(handle);
    }
    return status;
}

RyIOStatus RyCustomPropertySetList::LoadUnnamedCustomProperties(RyIOHandle *handle)
{
    RyCustomPropertySet *first = m_first;
    // The data goes to the first set whatever its name, which is the one the other classic readers
    // count as position 1.
    if (first == nullptr && !Append(kRyEmptyName, first)) return kRyIOStatusError;
    return first->ReadLegacyArray(handle);
}

RyIOStatus RyCustomPropertySetList::SaveUnnamedCustomProperties(RyIOHandle *handle) const
{
    // Searched by name, because a named set may be current and stand first.
    for (RyCustomPropertySet *set = m_first; set != nullptr; set = set->GetNext())
        if (RyNameIsEmpty(set->GetName())) return set->WriteLegacyArray(handle);
    // The reader always loads one array here, so an empty one is written even when there is no
    // unnamed set.
    return RyUtilArraySave(kRyEmptyArray, handle);
}

RyIOStatus RyCustomPropertySetList::LoadNestedCustomProperties(RyObjectInputStream &stream)
{
    for (;;)
    {
        uint32_t position;
        RyIOStatus status = stream.ReadUInt32(position);
        // Running out of data counts as an error too, since the list has to be closed by a 0.
        if (status != kRyIOStatusNormal) return kRyIOStatusError;
        if (position == 0) return kRyIOStatusNormal;
        RyCustomPropertySet *set = m_first;
        // Positions count from 1, so position 1 is m_first and position 3 takes two steps.
        uint32_t index = 1;
        while (set != nullptr && index < position)
        {
            set = set->GetNext();
            index++;
        }
        if (set == nullptr)
        {
            // Sets are made for the positions past the end, but no more than there are bytes
            // left to fill them, so a damaged index cannot make millions.
            uint32_t count = 0;
            for (RyCustomPropertySet *at = m_first; at != nullptr; at = at->GetNext())
                count++;
            // The walk ran off the end, so count is below position and the subtraction cannot
            // wrap. With two sets and position 5, at least three bytes must remain.
            if (uint64_t(position - count) > stream.GetRemaining()) return kRyIOStatusError;
            while (count < position)
            {
                // Each new set gets the empty name until LoadCustomPropertySets names it by
                // position; when the loop ends, set is the one at the wanted position.
                if (!Append(kRyEmptyName, set)) return kRyIOStatusError;
                count++;
            }
        }
        status = set->ReadNestedArrays(stream);
        if (status != kRyIOStatusNormal) return status;
    }
}

RyIOStatus RyCustomPropertySetList::SaveNestedCustomProperties(RyObjectOutputStream &stream) const
{
    // The unnamed set is position 1 and the named sets follow it, which is the order the
    // reader rebuilds the list in.
    RyIOStatus status = kRyIOStatusNormal;
    // Found by name, since it need not be first in memory. When there is none, position 1 goes
    // unused and the named sets still start at 2.
    RyCustomPropertySet *unnamed = Find(kRyEmptyName, false);
    if (unnamed != nullptr && unnamed->HasNestedArrays())
    {
        status = stream.WriteUInt32(1);
        if (status == kRyIOStatusNormal) status = unnamed->WriteNestedArrays(stream);
    }
    uint32_t position = 2;
    for (RyCustomPropertySet *set = m_first; set != nullptr && status == kRyIOStatusNormal;
         set = set->GetNext())
    {
        if (set == unnamed) continue;
        if (set->HasNestedArrays())
        {
            status = stream.WriteUInt32(position);
            if (status == kRyIOStatusNormal) status = set->WriteNestedArrays(stream);
        }
        // Counts sets without nested arrays too, because the reader matches names by position:
        // with the unnamed set, a and b, where only b has nested arrays, b is written as 3.
        position++;
    }
    // No set has position 0, so it can mark the end.
    if (status == kRyIOStatusNormal) status = stream.WriteUInt32(0);
    return status;
}

bool RyCustomPropertySetList::HasNestedCustomProperties() const
{
    for (RyCustomPropertySet *set = m_first; set != nullptr; set = set->GetNext())
        if (set->HasNestedArrays()) return true;
    return false;
}

uint32_t RyCustomPropertySetList::GetNestedCustomPropertiesSize() const
{
    uint32_t size = 0;
    // Must choose the same sets as SaveNestedCustomProperties. The 4 is the 32-bit position before
    // each one: two sets measuring 10 and 20 bytes give 38.
    for (RyCustomPropertySet *set = m_first; set != nullptr; set = set->GetNext())
        if (set->HasNestedArrays()) size += set->GetNestedArraysSize() + 4;
    return size;
}

// Changes to the inout targets of the library handlers. A target that its variable alone holds
// is changed in place: nobody else can see it, and a loop of pushes or puts onto one variable
// then costs what its changes cost, not a copy of the whole target per pass. Any other target
// is copied, changed and frozen, and replaces the old one only once the change worked.
//
// A change given here must either work or leave its value as it was, as the foundation's
// inserts, removals and appends do (they make room before they move anything); a change of two
// steps that can fail in between goes through RyLibraryChangeCopy instead.
#pragma once

#include "foundation/collections/data.h"
#include "foundation/collections/proper_list.h"
#include "foundation/strings/strings.h"
#include "foundation/values/owned.h"

inline bool RyLibraryMutableCopy(RyProperListRef value, RyProperListRef &r_copy)
{
    return RyProperListMutableCopy(value, r_copy);
}
inline bool RyLibraryMutableCopy(RyStringRef value, RyStringRef &r_copy)
{
    return RyStringMutableCopy(value, r_copy);
}
inline bool RyLibraryMutableCopy(RyDataRef value, RyDataRef &r_copy)
{
    return RyDataMutableCopy(value, r_copy);
}
inline bool RyLibraryMutableCopyAndRelease(RyProperListRef value, RyProperListRef &r_copy)
{
    return RyProperListMutableCopyAndRelease(value, r_copy);
}
inline bool RyLibraryMutableCopyAndRelease(RyStringRef value, RyStringRef &r_copy)
{
    return RyStringMutableCopyAndRelease(value, r_copy);
}
inline bool RyLibraryMutableCopyAndRelease(RyDataRef value, RyDataRef &r_copy)
{
    return RyDataMutableCopyAndRelease(value, r_copy);
}
inline bool RyLibraryCopyAndRelease(RyProperListRef value, RyProperListRef &r_copy)
{
    return RyProperListCopyAndRelease(value, r_copy);
}
inline bool RyLibraryCopyAndRelease(RyStringRef value, RyStringRef &r_copy)
{
    return RyStringCopyAndRelease(value, r_copy);
}
inline bool RyLibraryCopyAndRelease(RyDataRef value, RyDataRef &r_copy)
{
    return RyDataCopyAndRelease(value, r_copy);
}

// Changes a copy of the target and puts the frozen copy in its place once all went well.
template <typename T, typename Change> bool RyLibraryChangeCopy(T *&x_target, Change change)
{
    RyOwned<T> copy;
    T *frozen;
    if (!RyLibraryMutableCopy(x_target, copy.out()) || !change(copy.get()) ||
        !RyLibraryCopyAndRelease(copy.get(), frozen))
        return false;
    copy.forget();
    RyValueRelease(x_target);
    x_target = frozen;
    return true;
}

// Changes the target in place when it is held once and not uniqued (the uniquing table finds
// its members by their contents, which must not change), else a copy of it.
template <typename T, typename Change> bool RyLibraryChangeTarget(T *&x_target, Change change)
{
    RyValueRef held = RyValueOf(x_target);
    if (RyValueGetRetainCount(held) != 1 || RyValueIsUnique(held))
        return RyLibraryChangeCopy(x_target, change);
    // Held once, the value itself turns mutable: no copy is made and nothing can fail.
    T *changing;
    if (!RyLibraryMutableCopyAndRelease(x_target, changing)) return false;
    bool changed = change(changing);
    // Freezing a value held once gives back the same value; should it fail all the same, the
    // target keeps the value as it stands, mutable but whole.
    T *frozen;
    x_target = RyLibraryCopyAndRelease(changing, frozen) ? frozen : changing;
    return changed;
}

// The array module. Changes work on a mutable copy handed over only when they worked; an array
// step keeps the foundation's cursor, which never exceeds the table's 32-bit capacity.
#include "modules/collections/array_module.h"
#include "foundation/collections/array.h"
#include "foundation/collections/proper_list.h"
#include "foundation/strings/strings.h"
#include "foundation/values/error.h"
#include "foundation/values/name.h"
#include "foundation/values/owned.h"

namespace
{

// The name is owned by the caller's variable, which must outlive the lookups made with it.
bool Key(RyStringRef key, RyOwned<RyName> &r_name)
{
    return RyNameCreate(key, r_name.out());
}

// The change runs on the copy, and x_target is replaced only after the copy is frozen. If any step
// fails, x_target keeps its old array and the owner releases the copy.
template <typename Change> bool Changed(RyArrayRef &x_target, Change change)
{
    RyOwned<RyArray> copy;
    RyArrayRef frozen;
    if (!RyArrayMutableCopy(x_target, copy.out()) || !change(copy.get()) ||
        !RyArrayCopyAndRelease(copy, frozen))
        return false;
    // The freeze has used up the copy's reference, so the owner must forget it or it would be
    // released twice.
    copy.forget();
    RyValueRelease(x_target);
    x_target = frozen;
    return true;
}

// Every key (as a string) or every element, in the array's order.
bool Listed(RyArrayRef array, bool keys, RyProperListRef &r_output)
{
    RyOwned<RyProperList> list;
    if (!RyProperListCreateMutable(list.out())) return false;
    uint64_t cursor = 0;
    RyNameRef key;
    RyValueRef value;
    while (RyArrayIterate(array, cursor, key, value))
        if (!RyProperListPushElementOntoBack(list, keys ? RyValueOf(RyNameGetString(key)) : value))
            return false;
    // The iteration returns false both at the end and on an error; only a pending error tells them
    // apart. Without this check a partial list would pass as complete.
    if (RyErrorIsPending() || !RyProperListCopyAndRelease(list, r_output)) return false;
    list.forget();
    return true;
}

// The iterator moves on only when an element was found. The key and value come back without a
// retain, so the callers that hand them out add one.
bool Step(uint32_t &x_iterator, RyArrayRef array, RyNameRef &r_key, RyValueRef &r_value)
{
    uint64_t cursor = x_iterator;
    if (!RyArrayIterate(array, cursor, r_key, r_value)) return false;
    x_iterator = uint32_t(cursor);
    return true;
}

} // namespace

bool RyArrayEvalKeysOf(RyArrayRef array, RyProperListRef &r_output)
{
    return Listed(array, true, r_output);
}

bool RyArrayEvalElementsOf(RyArrayRef array, RyProperListRef &r_output)
{
    return Listed(array, false, r_output);
}

bool RyArrayEvalIsAmongTheKeysOfCaseless(RyStringRef key, bool is_not, RyArrayRef array,
                                         bool &r_output)
{
    RyOwned<RyName> name;
    if (!Key(key, name)) return false;
    RyValueRef value;
    // Comparing with is_not flips the answer: a key that is found gives true for "is among" and
    // false for "is not among".
    r_output = RyArrayFetchValue(array, false, name, value) != is_not;
    return true;
}

bool RyArrayEvalIsAmongTheElementsOf(RyValueRef value, bool is_not, RyArrayRef array,
                                     bool &r_output)
{
    uint64_t cursor = 0;
    RyNameRef key;
    RyValueRef element;
    bool found = false;
    // A null value is compared as kRyNull, matching how the store function keeps it. The search
    // stops at the first equal element.
    while (!found && RyArrayIterate(array, cursor, key, element))
        found = RyValueIsEqualTo(element, value != nullptr ? value : kRyNull);
    // An error must not be read as "not found", so the call fails before r_output is written.
    if (RyErrorIsPending()) return false;
    r_output = found != is_not;
    return true;
}

bool RyArrayEvalNumberOfElementsIn(RyArrayRef array, uint32_t &r_output)
{
    r_output = RyArrayGetCount(array);
    return true;
}

bool RyArrayFetchElementOfCaseless(RyArrayRef array, RyStringRef key, RyValueRef &r_output)
{
    RyOwned<RyName> name;
    RyValueRef value;
    if (!Key(key, name)) return false;
    // Reading a missing key is an error, whereas deleting one succeeds.
    if (!RyArrayFetchValue(array, false, name, value))
        return RyErrorThrowGeneric(RySTR("array key does not exist"));
    // The caller gets a reference of its own, which stays valid if the array goes away.
    r_output = RyValueRetain(value);
    return true;
}

bool RyArrayStoreElementOfCaseless(RyValueRef value, RyArrayRef &x_target, RyStringRef key)
{
    RyOwned<RyName> name;
    // The name is made first, so a key that fails leaves the array uncopied and unchanged.
    return Key(key, name) &&
           Changed(x_target,
                   [&](RyArrayRef array) {
                       return RyArrayStoreValue(array, false, name,
                                                value != nullptr ? value : kRyNull);
                   });
}

bool RyArrayDeleteElementOfCaseless(RyArrayRef &x_target, RyStringRef key)
{
    RyOwned<RyName> name;
    RyValueRef value;
    if (!Key(key, name)) return false;
    // There is nothing to delete, so the array is kept as it is and no copy is made.
    if (!RyArrayFetchValue(x_target, false, name, value)) return true;
    return Changed(x_target,
                   [&](RyArrayRef array) { return RyArrayRemoveValue(array, false, name); });
}

bool RyArrayEvalEmpty(RyArrayRef &r_output)
{
    // The empty array is a shared constant; the retain gives the caller a reference it can release
    // like any other.
    r_output = RyValueRetain(kRyEmptyArray);
    return true;
}

bool RyArrayRepeatForEachElement(uint32_t &x_iterator, RyValueRef &r_iterand, RyArrayRef array)
{
    RyNameRef key;
    RyValueRef value;
    // False means the end or an error, and r_iterand is then left untouched.
    if (!Step(x_iterator, array, key, value)) return false;
    r_iterand = RyValueRetain(value);
    return true;
}

bool RyArrayRepeatForEachKey(uint32_t &x_iterator, RyStringRef &r_iterand, RyArrayRef array)
{
    RyNameRef key;
    RyValueRef value;
    if (!Step(x_iterator, array, key, value)) return false;
    // The string belongs to the key's name, so it is retained before it is handed to the loop.
    r_iterand = RyValueRetain(RyNameGetString(key));
    return true;
}

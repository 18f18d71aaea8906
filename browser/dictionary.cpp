// Dictionaries of tagged values: keys in insertion order, found by a linear scan that folds
// ASCII letters only, so that "Key" and "KEY" are one key whatever the locale.
#include <cstring>
#include <new>

#include "browser/hooks.h"
#include "browser/values.h"
#include "foundation/values/memory.h"

namespace
{

// Implements a string-keyed container with two parallel arrays, keys and values, joined by index,
// of which the first count slots are in use. The typed setters pass through SetKey to
// RyBrowserDictionarySetValue, which copies the value and puts the copy in the slot that FindOrAdd
// gives. The typed getters pass through Typed, which finds a slot only when its type is the one
// asked for. Strings are copied out to the caller, while the list and dictionary getters and
// RyBrowserDictionaryGetKeys hand out the stored pointers themselves.
char FoldAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

// The two strings advance together, so testing one terminator is enough: when *a ends and the
// bytes matched, *b ends too. "Key" against "Keys" stops at index 3, where the terminator and 's'
// differ.
bool IsEqualCaseless(const char *a, const char *b)
{
    for (;; a++, b++)
    {
        if (FoldAscii(*a) != FoldAscii(*b)) return false;
        if (*a == '\0') return true;
    }
}

// Grows one array of the dictionary to the capacity, zero-filling the new slots.
template <typename T> bool Grow(T *&x_array, uint32_t old_capacity, uint32_t capacity)
{
    // The new block goes to a separate variable, so a failed growth leaves x_array pointing where
    // it did.
    void *block = nullptr;
    if (!RyBrowserReallocate(x_array, size_t(capacity) * sizeof(T), block)) return false;
    x_array = static_cast<T *>(block);
    // Growing from 2 to 5 slots clears slots 2, 3 and 4. The subtraction is unsigned and needs
    // capacity to be the larger, which Reserve ensures by returning early otherwise.
    std::memset(x_array + old_capacity, 0, size_t(capacity - old_capacity) * sizeof(T));
    return true;
}

} // namespace

// Only the first count slots own anything. Keys go back through RyMemoryDeallocate, but the arrays
// came from RyBrowserReallocate, whose hooks the host can replace, so the two ways of freeing must
// not be swapped.
RyBrowserDictionary::~RyBrowserDictionary()
{
    for (uint32_t i = 0; i < count; i++)
    {
        RyBrowserValueReset(values[i]);
        RyMemoryDeallocate(keys[i]);
    }
    RyBrowserDeallocate(values);
    RyBrowserDeallocate(keys);
}

// Capacity only grows, and a request for 0 succeeds without allocating. Growth may move both
// arrays, so pointers got earlier from Find or RyBrowserDictionaryGetKeys must not be used after
// it.
bool RyBrowserDictionary::Reserve(uint32_t new_capacity)
{
    if (new_capacity <= capacity) return true;
    if (!Grow(values, capacity, new_capacity)) return false;
    // The values array may be the larger one now; the capacity counts only what both hold.
    if (!Grow(keys, capacity, new_capacity)) return false;
    capacity = new_capacity;
    return true;
}

// A null key is searched as the empty string. The result points into the values array, so it holds
// only until the next growth.
RyBrowserValue *RyBrowserDictionary::Find(const char *key)
{
    if (key == nullptr) key = "";
    for (uint32_t i = 0; i < count; i++)
        if (IsEqualCaseless(keys[i], key)) return &values[i];
    return nullptr;
}

// An existing key keeps its first spelling: asking for "KEY" after "Key" returns the slot of
// "Key". A new key is appended, and count rises last, after every step that can fail, so a failure
// leaves the visible entries as they were.
RyBrowserValue *RyBrowserDictionary::FindOrAdd(const char *key)
{
    RyBrowserValue *value = Find(key);
    if (value != nullptr) return value;
    // Here count + 1 would wrap to 0, and Reserve(0) would report success without making room.
    if (count == UINT32_MAX) return nullptr;
    // Growth is by one slot, so each new key in a full dictionary reallocates both arrays; a
    // capacity given at creation avoids that.
    if (count == capacity && !Reserve(count + 1)) return nullptr;
    char *copy = nullptr;
    if (!RyBrowserStringCopy(key, copy)) return nullptr;
    keys[count] = copy;
    // The setter resets the slot before writing to it, so a new slot must not hold stray bytes
    // that would pass for an owned payload.
    std::memset(&values[count], 0, sizeof(RyBrowserValue));
    return &values[count++];
}

// The dictionary stores its own copy, so the caller still has to reset the value it passed in.
bool RyBrowserDictionarySetValue(RyBrowserDictionary *dictionary, const char *key,
                                 const RyBrowserValue &value)
{
    // The payload is prepared before the key is added, so that a failed copy adds no key.
    RyBrowserValue copy{};
    if (!RyBrowserValueCopy(copy, value)) return false;
    RyBrowserValue *slot = dictionary->FindOrAdd(key);
    if (slot == nullptr)
    {
        RyBrowserValueReset(copy);
        return false;
    }
    // The old payload is dropped only after the new one is held in the copy, so a key can be set
    // to its own current value. The plain assignment then moves ownership to the slot, which is
    // why the copy is not reset on this path.
    RyBrowserValueReset(*slot);
    *slot = copy;
    return true;
}

// The dictionary must not be null here, unlike in the exported functions. A missing key leaves
// x_value untouched.
bool RyBrowserDictionaryGetValue(RyBrowserDictionary *dictionary, const char *key,
                                 RyBrowserValue &x_value)
{
    RyBrowserValue *slot = dictionary->Find(key);
    return slot != nullptr && RyBrowserValueCopy(x_value, *slot);
}

namespace
{

// Types are not converted: an Integer asked for as a Double gives null, the same answer as a
// missing key or a null dictionary.
RyBrowserValue *Typed(RyBrowserDictionaryRef dictionary, const char *key, RyBrowserValueType type)
{
    if (dictionary == nullptr) return nullptr;
    RyBrowserValue *slot = dictionary->Find(key);
    return slot != nullptr && slot->type == type ? slot : nullptr;
}

// The step fills a temporary value, which is reset after the dictionary has made its copy, whether
// or not that worked. When the step itself fails there is no reset, so it must leave nothing owned
// behind.
template <typename Set> bool SetKey(RyBrowserDictionaryRef dictionary, const char *key, Set set)
{
    if (dictionary == nullptr) return false;
    RyBrowserValue value{};
    if (!set(value)) return false;
    bool done = RyBrowserDictionarySetValue(dictionary, key, value);
    RyBrowserValueReset(value);
    return done;
}

} // namespace

// The capacity is only a starting size, and r_dictionary is written only on success.
bool RyBrowserDictionaryCreate(RyBrowserDictionaryRef &r_dictionary, uint32_t capacity)
{
    RyBrowserDictionary *dictionary = new (std::nothrow) RyBrowserDictionary;
    if (dictionary == nullptr) return false;
    if (!dictionary->Reserve(capacity))
    {
        // The values array may have grown before the keys array failed; the destructor frees both
        // whatever the capacity says.
        dictionary->Release();
        return false;
    }
    r_dictionary = dictionary;
    return true;
}

RyBrowserDictionaryRef RyBrowserDictionaryRetain(RyBrowserDictionaryRef dictionary)
{
    if (dictionary != nullptr) dictionary->Retain();
    return dictionary;
}

void RyBrowserDictionaryRelease(RyBrowserDictionaryRef dictionary)
{
    if (dictionary != nullptr) dictionary->Release();
}

bool RyBrowserDictionaryGetKeyCount(RyBrowserDictionaryRef dictionary, uint32_t &r_count)
{
    if (dictionary == nullptr) return false;
    r_count = dictionary->count;
    return true;
}

// This is the dictionary's own array, in insertion order: the caller must not free it, nor use it
// after a key is added or the dictionary is gone.
bool RyBrowserDictionaryGetKeys(RyBrowserDictionaryRef dictionary, char **&r_keys,
                                uint32_t &r_count)
{
    if (dictionary == nullptr) return false;
    r_keys = dictionary->keys;
    r_count = dictionary->count;
    return true;
}

// Unlike RyBrowserDictionaryGetKeys, this gives a copy that belongs to the caller. The index
// follows insertion order.
bool RyBrowserDictionaryGetKey(RyBrowserDictionaryRef dictionary, uint32_t index, char *&r_key)
{
    if (dictionary == nullptr || index >= dictionary->count) return false;
    return RyBrowserStringCopy(dictionary->keys[index], r_key);
}

bool RyBrowserDictionaryGetType(RyBrowserDictionaryRef dictionary, const char *key,
                                RyBrowserValueType &r_type)
{
    if (dictionary == nullptr) return false;
    RyBrowserValue *slot = dictionary->Find(key);
    if (slot == nullptr) return false;
    r_type = slot->type;
    return true;
}

bool RyBrowserDictionarySetBoolean(RyBrowserDictionaryRef dictionary, const char *key, bool value)
{
    return SetKey(dictionary, key,
                  [&](RyBrowserValue &v)
                  {
                      RyBrowserValueSetBoolean(v, value);
                      return true;
                  });
}

bool RyBrowserDictionarySetInteger(RyBrowserDictionaryRef dictionary, const char *key,
                                   int32_t value)
{
    return SetKey(dictionary, key,
                  [&](RyBrowserValue &v)
                  {
                      RyBrowserValueSetInteger(v, value);
                      return true;
                  });
}

bool RyBrowserDictionarySetDouble(RyBrowserDictionaryRef dictionary, const char *key, double value)
{
    return SetKey(dictionary, key,
                  [&](RyBrowserValue &v)
                  {
                      RyBrowserValueSetDouble(v, value);
                      return true;
                  });
}

bool RyBrowserDictionarySetUTF8String(RyBrowserDictionaryRef dictionary, const char *key,
                                      const char *value)
{
    return SetKey(dictionary, key,
                  [&](RyBrowserValue &v) { return RyBrowserValueSetString(v, value); });
}

bool RyBrowserDictionarySetList(RyBrowserDictionaryRef dictionary, const char *key,
                                RyBrowserListRef value)
{
    // Refusing null here means that a list read back after this setter is not a null pointer.
    if (value == nullptr) return false;
    return SetKey(dictionary, key,
                  [&](RyBrowserValue &v)
                  {
                      RyBrowserValueSetList(v, value);
                      return true;
                  });
}

bool RyBrowserDictionarySetDictionary(RyBrowserDictionaryRef dictionary, const char *key,
                                      RyBrowserDictionaryRef value)
{
    if (value == nullptr) return false;
    return SetKey(dictionary, key,
                  [&](RyBrowserValue &v)
                  {
                      RyBrowserValueSetDictionary(v, value);
                      return true;
                  });
}

bool RyBrowserDictionaryGetBoolean(RyBrowserDictionaryRef dictionary, const char *key,
                                   bool &r_value)
{
    RyBrowserValue *slot = Typed(dictionary, key, kRyBrowserValueTypeBoolean);
    if (slot == nullptr) return false;
    r_value = slot->boolean;
    return true;
}

bool RyBrowserDictionaryGetInteger(RyBrowserDictionaryRef dictionary, const char *key,
                                   int32_t &r_value)
{
    RyBrowserValue *slot = Typed(dictionary, key, kRyBrowserValueTypeInteger);
    if (slot == nullptr) return false;
    r_value = slot->integer;
    return true;
}

bool RyBrowserDictionaryGetDouble(RyBrowserDictionaryRef dictionary, const char *key,
                                  double &r_value)
{
    RyBrowserValue *slot = Typed(dictionary, key, kRyBrowserValueTypeDouble);
    if (slot == nullptr) return false;
    r_value = slot->real;
    return true;
}

// The caller receives its own copy of the string and frees it, so the text outlives later changes
// to the key.
bool RyBrowserDictionaryGetUTF8String(RyBrowserDictionaryRef dictionary, const char *key,
                                      char *&r_value)
{
    RyBrowserValue *slot = Typed(dictionary, key, kRyBrowserValueTypeUTF8String);
    return slot != nullptr && RyBrowserStringCopy(slot->string, r_value);
}

bool RyBrowserDictionaryGetList(RyBrowserDictionaryRef dictionary, const char *key,
                                RyBrowserListRef &r_value)
{
    RyBrowserValue *slot = Typed(dictionary, key, kRyBrowserValueTypeList);
    if (slot == nullptr) return false;
    // No reference is added: the pointer is borrowed from the slot, so a caller that keeps it
    // beyond a change to this key must retain it.
    r_value = slot->list;
    return true;
}

bool RyBrowserDictionaryGetDictionary(RyBrowserDictionaryRef dictionary, const char *key,
                                      RyBrowserDictionaryRef &r_value)
{
    RyBrowserValue *slot = Typed(dictionary, key, kRyBrowserValueTypeDictionary);
    if (slot == nullptr) return false;
    r_value = slot->dictionary;
    return true;
}

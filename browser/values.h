// The tagged value, the list and the dictionary through which structured data crosses the
// library's boundary. Element and key arrays come from the allocator hooks; strings inside
// values and keys from the foundation allocator, like every string handed out. Containers have
// no lock: one thread builds one, hands it over and then only releases its reference.
#pragma once

#include <cstdint>

#include "browser/browser.h"
#include "browser/ref_counted.h"

struct RyBrowserValue
{
    RyBrowserValueType type;
    union
    {
        bool boolean;
        int32_t integer;
        double real;
        char *string;
        RyBrowserList *list;
        RyBrowserDictionary *dictionary;
    };
};

// A zero-filled value is None. Each setter prepares the new payload before it lets go of the
// old one, so setting a value to the container it already holds keeps the container alive.
void RyBrowserValueReset(RyBrowserValue &x_value);
void RyBrowserValueSetBoolean(RyBrowserValue &x_value, bool boolean);
void RyBrowserValueSetInteger(RyBrowserValue &x_value, int32_t integer);
void RyBrowserValueSetDouble(RyBrowserValue &x_value, double real);
// False, the value unchanged, when the copy cannot be made; null copies as empty.
[[nodiscard]] bool RyBrowserValueSetString(RyBrowserValue &x_value, const char *string);
void RyBrowserValueSetList(RyBrowserValue &x_value, RyBrowserList *list);
void RyBrowserValueSetDictionary(RyBrowserValue &x_value, RyBrowserDictionary *dictionary);
// Strings are copied, containers shared by one more reference.
[[nodiscard]] bool RyBrowserValueCopy(RyBrowserValue &x_value, const RyBrowserValue &source);

// A new NUL-terminated copy from the foundation allocator; null copies as empty.
[[nodiscard]] bool RyBrowserStringCopy(const char *string, char *&r_copy);

struct RyBrowserList : RyBrowserRefCounted
{
    ~RyBrowserList() override;
    // Exactly count elements, grown and shrunk through the reallocator hook; new ones are None.
    [[nodiscard]] bool Resize(uint32_t count);
    RyBrowserValue *At(uint32_t index) { return index < count ? &elements[index] : nullptr; }

    RyBrowserValue *elements = nullptr;
    uint32_t count = 0;
};

struct RyBrowserDictionary : RyBrowserRefCounted
{
    ~RyBrowserDictionary() override;
    // The value of the key found caselessly (ASCII letters only), or null.
    RyBrowserValue *Find(const char *key);
    // The value of the key, adding a copy of the key with a None value when it is absent.
    RyBrowserValue *FindOrAdd(const char *key);
    // Room for capacity keys, both arrays grown together.
    [[nodiscard]] bool Reserve(uint32_t capacity);

    RyBrowserValue *values = nullptr;
    char **keys = nullptr;
    uint32_t capacity = 0;
    uint32_t count = 0;
};

// The library's own reads and writes of elements and keys, by the copy rule above.
[[nodiscard]] bool RyBrowserListGetValue(RyBrowserList *list, uint32_t index,
                                         RyBrowserValue &x_value);
[[nodiscard]] bool RyBrowserListSetValue(RyBrowserList *list, uint32_t index,
                                         const RyBrowserValue &value);
[[nodiscard]] bool RyBrowserListAppendValue(RyBrowserList *list, const RyBrowserValue &value);
[[nodiscard]] bool RyBrowserDictionarySetValue(RyBrowserDictionary *dictionary, const char *key,
                                               const RyBrowserValue &value);
[[nodiscard]] bool RyBrowserDictionaryGetValue(RyBrowserDictionary *dictionary, const char *key,
                                               RyBrowserValue &x_value);

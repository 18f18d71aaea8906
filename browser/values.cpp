// The tagged value's payload rules: prepare the new payload, let go of the old, store the new.
#include <cstring>

#include "browser/values.h"
#include "foundation/values/error.h"
#include "foundation/values/memory.h"

// Keeps one payload at a time in a tagged value, with type deciding which union member counts and
// how it is let go. The setters all pass through RyBrowserValueReset, which frees or releases the
// old payload and zero-fills, but only once a string has been copied or a container retained.
// RyBrowserValueCopy just picks the setter by the source's type, so the ownership rules live in
// the setters. RyBrowserStringCopy supplies the strings: null counts as length 0 and gives a block
// of one byte, the terminator.
bool RyBrowserStringCopy(const char *string, char *&r_copy)
{
    size_t length = string != nullptr ? std::strlen(string) : 0;
    void *block = nullptr;
    if (!RyMemoryAllocate(length + 1, block))
    {
        // The library reports a failure by its answer alone.
        RyErrorReset();
        return false;
    }
    if (length > 0) std::memcpy(block, string, length);
    static_cast<char *>(block)[length] = '\0';
    r_copy = static_cast<char *>(block);
    return true;
}

namespace
{

// Leaves type and pointer as they were, so x_value must be overwritten before anything reads it; a
// second call in between would let go of the payload twice.
void ReleasePayload(RyBrowserValue &x_value)
{
    switch (x_value.type)
    {
    case kRyBrowserValueTypeUTF8String:
        RyMemoryDeallocate(x_value.string);
        break;
    case kRyBrowserValueTypeList:
        x_value.list->Release();
        break;
    case kRyBrowserValueTypeDictionary:
        x_value.dictionary->Release();
        break;
    default:
        break;
    }
}

} // namespace

void RyBrowserValueReset(RyBrowserValue &x_value)
{
    ReleasePayload(x_value);
    // With type back at zero, a further reset finds nothing to release.
    std::memset(&x_value, 0, sizeof x_value);
}

void RyBrowserValueSetBoolean(RyBrowserValue &x_value, bool boolean)
{
    RyBrowserValueReset(x_value);
    x_value.type = kRyBrowserValueTypeBoolean;
    x_value.boolean = boolean;
}

void RyBrowserValueSetInteger(RyBrowserValue &x_value, int32_t integer)
{
    RyBrowserValueReset(x_value);
    x_value.type = kRyBrowserValueTypeInteger;
    x_value.integer = integer;
}

void RyBrowserValueSetDouble(RyBrowserValue &x_value, double real)
{
    RyBrowserValueReset(x_value);
    x_value.type = kRyBrowserValueTypeDouble;
    x_value.real = real;
}

bool RyBrowserValueSetString(RyBrowserValue &x_value, const char *string)
{
    char *copy = nullptr;
    // Copying before the reset lets string be x_value's own payload.
    if (!RyBrowserStringCopy(string, copy)) return false;
    RyBrowserValueReset(x_value);
    x_value.type = kRyBrowserValueTypeUTF8String;
    x_value.string = copy;
    return true;
}

void RyBrowserValueSetList(RyBrowserValue &x_value, RyBrowserList *list)
{
    // If x_value holds the only reference to this same list, the count goes 1, 2, then 1 in the
    // reset; resetting first would end the list.
    list->Retain();
    RyBrowserValueReset(x_value);
    x_value.type = kRyBrowserValueTypeList;
    x_value.list = list;
}

void RyBrowserValueSetDictionary(RyBrowserValue &x_value, RyBrowserDictionary *dictionary)
{
    dictionary->Retain();
    RyBrowserValueReset(x_value);
    x_value.type = kRyBrowserValueTypeDictionary;
    x_value.dictionary = dictionary;
}

bool RyBrowserValueCopy(RyBrowserValue &x_value, const RyBrowserValue &source)
{
    switch (source.type)
    {
    case kRyBrowserValueTypeBoolean:
        RyBrowserValueSetBoolean(x_value, source.boolean);
        return true;
    case kRyBrowserValueTypeInteger:
        RyBrowserValueSetInteger(x_value, source.integer);
        return true;
    case kRyBrowserValueTypeDouble:
        RyBrowserValueSetDouble(x_value, source.real);
        return true;
    case kRyBrowserValueTypeUTF8String:
        return RyBrowserValueSetString(x_value, source.string);
    case kRyBrowserValueTypeList:
        RyBrowserValueSetList(x_value, source.list);
        return true;
    case kRyBrowserValueTypeDictionary:
        RyBrowserValueSetDictionary(x_value, source.dictionary);
        return true;
    // None, and any type not listed, has no payload to copy and leaves x_value None.
    default:
        RyBrowserValueReset(x_value);
        return true;
    }
}

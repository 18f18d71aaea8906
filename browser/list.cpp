// Lists of tagged values: an array of exactly as many elements as the list has.
#include <cstring>
#include <new>

#include "browser/hooks.h"
#include "browser/values.h"

// The values are reset while the array still exists, since strings, lists and dictionaries are
// reached through its elements; only then does the block itself go.
RyBrowserList::~RyBrowserList()
{
    for (uint32_t i = 0; i < count; i++)
        RyBrowserValueReset(elements[i]);
    RyBrowserDeallocate(elements);
}

// Growing adds zeroed elements and shrinking resets the ones cut off. When growing fails, the old
// array and the old count both stand, which RyBrowserListAppendValue relies on.
bool RyBrowserList::Resize(uint32_t new_count)
{
    if (new_count == count) return true;
    // This runs only when the list shrinks: from 5 to 3 it resets elements 3 and 4. It must
    // precede the reallocation, after which those elements can no longer be reached.
    for (uint32_t i = new_count; i < count; i++)
        RyBrowserValueReset(elements[i]);
    void *block = nullptr;
    // Size 0 is freed, not reallocated, because realloc leaves the meaning of a zero size to the
    // implementation. The block stays null, so elements becomes null along with a count of 0.
    if (new_count == 0)
    {
        RyBrowserDeallocate(elements);
    }
    else if (!RyBrowserReallocate(elements, size_t(new_count) * sizeof(RyBrowserValue), block))
    {
        return false;
    }
    elements = static_cast<RyBrowserValue *>(block);
    // A reallocated tail holds arbitrary bytes, and a later reset or typed read would take them
    // for a tag and a pointer. Going from 2 to 4 clears elements 2 and 3.
    if (new_count > count)
        std::memset(elements + count, 0, size_t(new_count - count) * sizeof(RyBrowserValue));
    // The count changes last, once the array really has that many elements.
    count = new_count;
    return true;
}

// The list must not be null here, unlike in the exported functions, which test it first. An index
// without an element gives false and leaves x_value alone.
bool RyBrowserListGetValue(RyBrowserList *list, uint32_t index, RyBrowserValue &x_value)
{
    RyBrowserValue *element = list->At(index);
    return element != nullptr && RyBrowserValueCopy(x_value, *element);
}

bool RyBrowserListSetValue(RyBrowserList *list, uint32_t index, const RyBrowserValue &value)
{
    RyBrowserValue *element = list->At(index);
    return element != nullptr && RyBrowserValueCopy(*element, value);
}

bool RyBrowserListAppendValue(RyBrowserList *list, const RyBrowserValue &value)
{
    // At UINT32_MAX the sum below would wrap to 0, and Resize(0) would drop every element.
    if (list->count == UINT32_MAX) return false;
    // The copy is made first, so that a failed one leaves the list at its old size.
    RyBrowserValue copy{};
    if (!RyBrowserValueCopy(copy, value)) return false;
    // Resize may move the array, so a value that refers to an element of this same list must have
    // been copied before this point.
    if (!list->Resize(list->count + 1))
    {
        RyBrowserValueReset(copy);
        return false;
    }
    // The plain assignment hands what the copy owns to the new element, so the copy is not reset
    // afterwards. Resize has just zeroed that element, so nothing is overwritten that needed
    // releasing.
    list->elements[list->count - 1] = copy;
    return true;
}

namespace
{

// The element of the expected type, or null.
RyBrowserValue *Typed(RyBrowserListRef list, uint32_t index, RyBrowserValueType type)
{
    if (list == nullptr) return nullptr;
    RyBrowserValue *element = list->At(index);
    return element != nullptr && element->type == type ? element : nullptr;
}

// The setter fills a temporary value, RyBrowserListSetValue copies it into the element, and the
// reset then gives up what the temporary held, whether or not the index was found. A false from
// the setter ends the call before the list is touched.
template <typename Set> bool SetElement(RyBrowserListRef list, uint32_t index, Set set)
{
    if (list == nullptr) return false;
    RyBrowserValue value{};
    if (!set(value)) return false;
    bool done = RyBrowserListSetValue(list, index, value);
    RyBrowserValueReset(value);
    return done;
}

// Works as SetElement does, with the copy going to a new last element. The temporary is reset even
// when the list could not grow, so a failed append keeps nothing.
template <typename Set> bool AppendElement(RyBrowserListRef list, Set set)
{
    if (list == nullptr) return false;
    RyBrowserValue value{};
    if (!set(value)) return false;
    bool done = RyBrowserListAppendValue(list, value);
    RyBrowserValueReset(value);
    return done;
}

} // namespace

// A list of size 3 starts with three zeroed elements, to be filled by index; appending would add a
// fourth. r_list is written only on success.
bool RyBrowserListCreate(RyBrowserListRef &r_list, uint32_t size)
{
    RyBrowserList *list = new (std::nothrow) RyBrowserList;
    if (list == nullptr) return false;
    if (!list->Resize(size))
    {
        // The new object starts with one reference, so this release destroys it.
        list->Release();
        return false;
    }
    r_list = list;
    return true;
}

RyBrowserListRef RyBrowserListRetain(RyBrowserListRef list)
{
    if (list != nullptr) list->Retain();
    return list;
}

void RyBrowserListRelease(RyBrowserListRef list)
{
    if (list != nullptr) list->Release();
}

bool RyBrowserListGetSize(RyBrowserListRef list, uint32_t &r_size)
{
    if (list == nullptr) return false;
    r_size = list->count;
    return true;
}

// The type is read from the element as it stands; an index without an element gives false, which
// keeps it apart from an element that is there but was never set.
bool RyBrowserListGetType(RyBrowserListRef list, uint32_t index, RyBrowserValueType &r_type)
{
    if (list == nullptr || list->At(index) == nullptr) return false;
    r_type = list->At(index)->type;
    return true;
}

bool RyBrowserListSetBoolean(RyBrowserListRef list, uint32_t index, bool value)
{
    return SetElement(list, index,
                      [&](RyBrowserValue &v)
                      {
                          RyBrowserValueSetBoolean(v, value);
                          return true;
                      });
}

bool RyBrowserListSetInteger(RyBrowserListRef list, uint32_t index, int32_t value)
{
    return SetElement(list, index,
                      [&](RyBrowserValue &v)
                      {
                          RyBrowserValueSetInteger(v, value);
                          return true;
                      });
}

bool RyBrowserListSetDouble(RyBrowserListRef list, uint32_t index, double value)
{
    return SetElement(list, index,
                      [&](RyBrowserValue &v)
                      {
                          RyBrowserValueSetDouble(v, value);
                          return true;
                      });
}

// The string is written straight into the element, without the temporary and second copy of
// SetElement, so the list and the index are tested here.
bool RyBrowserListSetUTF8String(RyBrowserListRef list, uint32_t index, const char *value)
{
    if (list == nullptr || list->At(index) == nullptr) return false;
    return RyBrowserValueSetString(*list->At(index), value);
}

// A null value is refused before anything is touched, so no element gets the list type without a
// list behind it.
bool RyBrowserListSetList(RyBrowserListRef list, uint32_t index, RyBrowserListRef value)
{
    if (value == nullptr) return false;
    return SetElement(list, index,
                      [&](RyBrowserValue &v)
                      {
                          RyBrowserValueSetList(v, value);
                          return true;
                      });
}

// The same rule as for lists: a null dictionary is refused and the element keeps its value.
bool RyBrowserListSetDictionary(RyBrowserListRef list, uint32_t index, RyBrowserDictionaryRef value)
{
    if (value == nullptr) return false;
    return SetElement(list, index,
                      [&](RyBrowserValue &v)
                      {
                          RyBrowserValueSetDictionary(v, value);
                          return true;
                      });
}

bool RyBrowserListAppendBoolean(RyBrowserListRef list, bool value)
{
    return AppendElement(list,
                         [&](RyBrowserValue &v)
                         {
                             RyBrowserValueSetBoolean(v, value);
                             return true;
                         });
}

bool RyBrowserListAppendInteger(RyBrowserListRef list, int32_t value)
{
    return AppendElement(list,
                         [&](RyBrowserValue &v)
                         {
                             RyBrowserValueSetInteger(v, value);
                             return true;
                         });
}

bool RyBrowserListAppendDouble(RyBrowserListRef list, double value)
{
    return AppendElement(list,
                         [&](RyBrowserValue &v)
                         {
                             RyBrowserValueSetDouble(v, value);
                             return true;
                         });
}

// The string setter can fail, so its own result is returned to AppendElement, which then leaves
// the list at its old size.
bool RyBrowserListAppendUTF8String(RyBrowserListRef list, const char *value)
{
    return AppendElement(list,
                         [&](RyBrowserValue &v) { return RyBrowserValueSetString(v, value); });
}

// Null is refused first, so a failed call does not leave an empty element at the end.
bool RyBrowserListAppendList(RyBrowserListRef list, RyBrowserListRef value)
{
    if (value == nullptr) return false;
    return AppendElement(list,
                         [&](RyBrowserValue &v)
                         {
                             RyBrowserValueSetList(v, value);
                             return true;
                         });
}

bool RyBrowserListAppendDictionary(RyBrowserListRef list, RyBrowserDictionaryRef value)
{
    if (value == nullptr) return false;
    return AppendElement(list,
                         [&](RyBrowserValue &v)
                         {
                             RyBrowserValueSetDictionary(v, value);
                             return true;
                         });
}

// The typed getters do not convert. A null list, an index without an element and an element of
// another type all give false and leave r_value unchanged.
bool RyBrowserListGetBoolean(RyBrowserListRef list, uint32_t index, bool &r_value)
{
    RyBrowserValue *element = Typed(list, index, kRyBrowserValueTypeBoolean);
    if (element == nullptr) return false;
    r_value = element->boolean;
    return true;
}

bool RyBrowserListGetInteger(RyBrowserListRef list, uint32_t index, int32_t &r_value)
{
    RyBrowserValue *element = Typed(list, index, kRyBrowserValueTypeInteger);
    if (element == nullptr) return false;
    r_value = element->integer;
    return true;
}

// An element set as the integer 5 is not readable here: its tag is integer, so Typed gives null.
bool RyBrowserListGetDouble(RyBrowserListRef list, uint32_t index, double &r_value)
{
    RyBrowserValue *element = Typed(list, index, kRyBrowserValueTypeDouble);
    if (element == nullptr) return false;
    r_value = element->real;
    return true;
}

// The text goes out through RyBrowserStringCopy and not as the element's own pointer, so this
// getter can also fail on an element of the right type.
bool RyBrowserListGetUTF8String(RyBrowserListRef list, uint32_t index, char *&r_value)
{
    RyBrowserValue *element = Typed(list, index, kRyBrowserValueTypeUTF8String);
    return element != nullptr && RyBrowserStringCopy(element->string, r_value);
}

// The inner list is lent without a Retain. A caller that needs it after the element is changed or
// the outer list is released must retain it.
bool RyBrowserListGetList(RyBrowserListRef list, uint32_t index, RyBrowserListRef &r_value)
{
    RyBrowserValue *element = Typed(list, index, kRyBrowserValueTypeList);
    if (element == nullptr) return false;
    r_value = element->list;
    return true;
}

// As with lists, the dictionary comes without a reference of its own for the caller.
bool RyBrowserListGetDictionary(RyBrowserListRef list, uint32_t index,
                                RyBrowserDictionaryRef &r_value)
{
    RyBrowserValue *element = Typed(list, index, kRyBrowserValueTypeDictionary);
    if (element == nullptr) return false;
    r_value = element->dictionary;
    return true;
}

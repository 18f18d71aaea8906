// The properties array and the custom property rows. Reading the array holds the error lock,
// so a property that cannot be read is simply missing; applying one ignores every failure, sets
// the dependent properties in a fixed order first and never touches the id.
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "foundation/collections/array.h"
#include "foundation/strings/mutable_strings.h"
#include "foundation/strings/strings.h"
#include "foundation/values/error.h"
#include "foundation/values/owned.h"
#include "objects/object/object.h"
#include "objects/properties/properties_array.h"
#include "script/diagnostic_list.h"
#include "script/keyword_tables.h"
#include "stack/window/redraw.h"

namespace
{

enum : uint32_t
{
    kPropertyFileName = 310,
    kTypeImage = 54,
};

void Failed(RyExecContext &context)
{
    RyErrorReset();
    context.SetStatus(kRyExecStatusError);
}

// The property id a key of the lists names, 0 for a word that is no property. The array holds
// an object's short name under "name".
uint32_t ListedProperty(const char *key)
{
    if (strcmp(key, "name") == 0) return kRyPropertyShortName;
    const RyKeywordRow *row =
        RyKeywordTableLookup(kRyKeywordTableFactors, key, uint32_t(strlen(key)));
    return row != nullptr && row->type == kRyKeywordTypeProperty ? row->id : 0;
}

// The property each key of the list names, worked out once per list: the keyword search is
// most of the cost of a read otherwise.
const std::vector<uint32_t> &ListedProperties(const RyPropertiesArrayList &list)
{
    static std::unordered_map<const RyPropertiesArrayList *, std::vector<uint32_t>> s_properties;
    auto [found, added] = s_properties.try_emplace(&list);
    if (added)
        for (size_t i = 0; i < list.count; i++)
            found->second.push_back(ListedProperty(list.keys[i]));
    return found->second;
}

// The property id a key of an applied array names, 0 for a word that is no property.
uint32_t PropertyOfKey(const char *key, uint32_t length)
{
    const RyKeywordRow *row = RyKeywordTableLookup(kRyKeywordTableFactors, key, length);
    return row != nullptr && row->type == kRyKeywordTypeProperty ? row->id : 0;
}

// The key's text as native characters, when it can be a property word at all.
bool KeyChars(RyNameRef key, std::string &r_chars)
{
    RyStringRef text = RyNameGetString(key);
    uint32_t length = RyStringGetLength(text);
    r_chars.clear();
    for (uint32_t i = 0; i < length; i++)
    {
        char16_t c = RyStringGetCharAtIndex(text, i);
        if (c >= 0x80) return false;
        r_chars += char(c);
    }
    return true;
}

bool MakeName(const char *text, RyOwned<RyName> &r_name)
{
    return RyNameCreateWithNativeChars(text, uint32_t(strlen(text)), r_name.out());
}

// The lines of the text as names, a final line feed ending the last line.
bool LinesAsNames(RyStringRef text, std::vector<RyOwned<RyName>> &r_names)
{
    uint32_t length = RyStringGetLength(text);
    for (uint32_t start = 0; start < length;)
    {
        uint32_t end = start;
        while (end < length && RyStringGetCharAtIndex(text, end) != u'\n')
            end++;
        RyOwned<RyString> line;
        RyOwned<RyName> name;
        if (!RyStringCopySubstring(text, {start, end - start}, line.out()) ||
            !RyNameCreate(line, name.out()))
            return false;
        r_names.push_back(std::move(name));
        start = end + 1;
    }
    return true;
}

bool AppendLine(RyStringRef list, bool first, RyStringRef line)
{
    return (first || RyStringAppendChar(list, u'\n')) && RyStringAppend(list, line);
}

} // namespace

bool RyObject::GetPropertiesArray(RyExecContext &context, uint32_t part, bool effective,
                                  RyArrayRef &r_array)
{
    const RyPropertiesArrayList *list = RyPropertiesArrayListFind(GetType());
    if (list == nullptr) return false;
    RyOwned<RyArray> array;
    if (!RyArrayCreateMutable(array.out()))
    {
        Failed(context);
        return false;
    }
    const std::vector<uint32_t> &properties = ListedProperties(*list);
    RyErrorLock++;
    bool stored = true;
    for (size_t i = 0; stored && i < list->count; i++)
    {
        const char *key = list->keys[i];
        uint32_t property = properties[i];
        if (property == 0) continue;
        context.SetStatus(kRyExecStatusNormal);
        RyValueRef value = nullptr;
        bool read;
        if (property == kRyPropertyShortName && RyNameIsEmpty(GetName()))
            read = (value = RyValueRetain(RyValueOf(kRyEmptyString))) != nullptr;
        else if (property == kRyPropertyShortName)
        {
            RyStringRef text = nullptr;
            read = GetStringProp(context, part, property, false, text);
            value = RyValueOf(text);
        }
        else
            read = GetValueProp(context, part, property, effective, value);
        if (read && !context.HasError())
        {
            RyOwned<RyName> name;
            stored = MakeName(key, name) && RyArrayStoreValue(array, false, name, value);
        }
        if (value != nullptr) RyValueRelease(value);
    }
    RyErrorLock--;
    context.SetStatus(kRyExecStatusNormal);
    if (!stored || !RyArrayCopy(array, r_array))
    {
        Failed(context);
        return false;
    }
    return true;
}

void RyObject::SetPropertiesArray(RyExecContext &context, uint32_t part, RyArrayRef array)
{
    auto excluded = [this](uint32_t property, RyValueRef value)
    {
        // An image without a file keeps the pixels it holds when the array's empty file name
        // comes back.
        return property == kPropertyFileName && GetType() == kTypeImage &&
               RyValueGetTypeCode(value) == kRyValueTypeCodeString &&
               RyStringIsEmpty(RyValueAs<RyString>(value));
    };
    auto apply = [&](uint32_t property, RyValueRef value)
    {
        if (excluded(property, value)) return;
        RyExecValue exec = RyExecValueEmpty();
        exec.value = value;
        exec.type = kRyExecValueTypeValueRef;
        (void)SetProperty(context, part, property, nullptr, false, exec);
        context.SetStatus(kRyExecStatusNormal);
    };
    RyRedrawLockScreen();
    RyErrorLock++;
    size_t count = 0;
    const RyPropertiesArrayPriority *priority = RyPropertiesArrayPriorityList(count);
    for (size_t i = 0; i < count; i++)
    {
        RyOwned<RyName> key;
        RyValueRef value = nullptr;
        if (MakeName(priority[i].key, key) && RyArrayFetchValue(array, false, key, value))
            apply(priority[i].property, value);
        RyErrorReset();
    }
    uint64_t cursor = 0;
    RyNameRef key = nullptr;
    RyValueRef value = nullptr;
    std::string chars;
    while (RyArrayIterate(array, cursor, key, value))
    {
        if (!KeyChars(key, chars)) continue;
        uint32_t property = PropertyOfKey(chars.c_str(), uint32_t(chars.size()));
        bool listed = property == 0 || property == kRyPropertyId;
        for (size_t i = 0; !listed && i < count; i++)
            listed = priority[i].property == property;
        if (!listed) apply(property, value);
    }
    RyErrorLock--;
    RyRedrawUnlockScreen();
}

void RyObject::SetCurrentCustomPropertySet(RyExecContext &context, RyStringRef name)
{
    RyOwned<RyName> set;
    if (!RyNameCreate(name, set.out()) || !m_property_sets.MakeCurrent(set)) Failed(context);
}

void RyObject::GetCustomPropertySetNames(RyExecContext &context, RyStringRef &r_names)
{
    RyOwned<RyString> list;
    if (!RyStringCreateMutable(0, list.out()))
    {
        Failed(context);
        return;
    }
    bool first = true;
    for (RyCustomPropertySet *set = m_property_sets.GetFirst(); set != nullptr;
         set = set->GetNext())
    {
        if (RyNameIsEmpty(set->GetName())) continue;
        if (!AppendLine(list, first, RyNameGetString(set->GetName())))
        {
            Failed(context);
            return;
        }
        first = false;
    }
    if (!RyStringCopy(list, r_names)) Failed(context);
}

void RyObject::SetCustomPropertySetNames(RyExecContext &context, RyStringRef names)
{
    std::vector<RyOwned<RyName>> lines;
    if (!LinesAsNames(names, lines))
    {
        Failed(context);
        return;
    }
    std::vector<RyNameRef> refs;
    for (const RyOwned<RyName> &line : lines)
        refs.push_back(line.get());
    if (!m_property_sets.SetNames(refs.data(), uint32_t(refs.size()))) Failed(context);
}

void RyObject::GetCustomKeys(RyExecContext &context, RyNameRef set_name, RyStringRef &r_keys)
{
    RyCustomPropertySet *set = m_property_sets.Find(set_name, true);
    RyOwned<RyString> list;
    if (!RyStringCreateMutable(0, list.out()))
    {
        Failed(context);
        return;
    }
    if (set != nullptr && set->GetArray() != nullptr)
    {
        uint64_t cursor = 0;
        RyNameRef key = nullptr;
        RyValueRef value = nullptr;
        bool first = true;
        while (RyArrayIterate(set->GetArray(), cursor, key, value))
        {
            if (!AppendLine(list, first, RyNameGetString(key)))
            {
                Failed(context);
                return;
            }
            first = false;
        }
    }
    if (!RyStringCopy(list, r_keys)) Failed(context);
}

void RyObject::SetCustomKeys(RyExecContext &context, RyNameRef set_name, RyStringRef keys)
{
    if (RyStringIsEmpty(keys))
    {
        RyCustomPropertySet *set = m_property_sets.Find(set_name, true);
        if (set != nullptr && !set->SetArray(kRyEmptyArray)) Failed(context);
        return;
    }
    std::vector<RyOwned<RyName>> lines;
    RyCustomPropertySet *set = nullptr;
    RyOwned<RyArray> array;
    if (!LinesAsNames(keys, lines) || !m_property_sets.FindOrCreate(set_name, true, set) ||
        !RyArrayCreateMutable(array.out()))
    {
        Failed(context);
        return;
    }
    // Keys that stay keep their values; new keys start empty.
    for (const RyOwned<RyName> &key : lines)
    {
        RyValueRef value = nullptr;
        if (set->GetArray() == nullptr || !RyArrayFetchValue(set->GetArray(), false, key, value))
            value = RyValueOf(kRyEmptyString);
        if (!RyArrayStoreValue(array, false, key, value))
        {
            Failed(context);
            return;
        }
    }
    if (!set->SetArray(array)) Failed(context);
}

void RyObject::GetCustomProperties(RyExecContext &, RyNameRef set_name, RyValueRef &r_value)
{
    RyCustomPropertySet *set = m_property_sets.Find(set_name, true);
    if (set == nullptr || set->GetArray() == nullptr)
        r_value = RyValueRetain(RyValueOf(kRyEmptyString));
    else
        r_value = RyValueRetain(RyValueOf(set->GetArray()));
}

void RyObject::SetCustomProperties(RyExecContext &context, RyNameRef set_name, RyValueRef value)
{
    if (value == nullptr || RyValueGetTypeCode(value) != kRyValueTypeCodeArray)
    {
        // Anything but an array empties the set.
        RyCustomPropertySet *set = m_property_sets.Find(set_name, true);
        if (set != nullptr && !set->SetArray(kRyEmptyArray)) Failed(context);
        return;
    }
    RyCustomPropertySet *set = nullptr;
    if (!m_property_sets.FindOrCreate(set_name, true, set) ||
        !set->SetArray(RyValueAs<RyArray>(value)))
        Failed(context);
}

// Lists keep their text in one mutable string and write each element's text straight into it.
#include "foundation/collections/list_internal.h"

#include "foundation/strings/format.h"
#include "foundation/strings/mutable_strings.h"
#include "foundation/strings/string_internal.h"
#include "foundation/values/name_internal.h"
#include "foundation/values/owned.h"

// Builds delimited text step by step: each append turns its value into text and adds it to the
// list's string, after a delimiter unless it is the first element. The first append makes that
// string, so whether it exists tells an empty list from one holding a single empty element.
// Copying gives an immutable list by retaining, by duplicating or, for a sole holder giving up its
// reference, by clearing the mutable flag in place. Equality, hashing and description work on the
// text alone.
RyListRef kRyEmptyList = nullptr;

namespace
{

bool CreateList(uint32_t flags, RyStringRef delimiter, RyListRef &r_list)
{
    // The list keeps an immutable copy, so a delimiter changed later cannot change the lists
    // made with it.
    RyOwned<RyString> held;
    RyListRef list;
    // Nothing here sets text, so the list relies on the allocation handing it over as null, the
    // mark of an empty list. If allocating fails, held still owns the delimiter copy.
    if (!RyStringCopy(delimiter, held.out()) || !RyValueAllocate(kRyValueTypeCodeList, list))
        return false;
    list->flags |= flags;
    list->delimiter = held.take();
    r_list = list;
    return true;
}

bool CreateWithDelimiterChar(uint32_t flags, char delimiter, RyListRef &r_list)
{
    RyOwned<RyString> string;
    return RyStringCreateWithNativeChars(&delimiter, 1, string.out()) &&
           CreateList(flags, string, r_list);
}

// What has been appended, the empty string while nothing has.
RyStringRef TextOf(const RyList *list)
{
    return list->text != nullptr ? list->text : kRyEmptyString;
}

// Starts an element: the first one makes the text, every later one follows a delimiter.
bool BeginElement(RyListRef list)
{
    // The test is for a missing text, not one of length zero: with a comma, appending an empty
    // string and then b gives ",b".
    if (list->text == nullptr) return RyStringCreateMutable(0, list->text);
    return RyStringAppend(list->text, list->delimiter);
}

bool AppendString(RyListRef list, RyStringRef element)
{
    return BeginElement(list) && RyStringAppend(list->text, element);
}

bool AppendFormattedV(RyListRef list, const char *format, va_list arguments)
{
    // The element is formatted in full before the list is touched, so a formatting failure leaves
    // no stray delimiter behind.
    RyOwned<RyString> element;
    return RyStringFormatV(element.out(), format, arguments) && AppendString(list, element);
}

bool AppendFormatted(RyListRef list, const char *format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    bool appended = AppendFormattedV(list, format, arguments);
    va_end(arguments);
    return appended;
}

} // namespace

bool RyListCreateMutable(char delimiter, RyListRef &r_list)
{
    return CreateWithDelimiterChar(kRyListFlagMutable, delimiter, r_list);
}

bool RyListCreateMutableWithDelimiter(RyStringRef delimiter, RyListRef &r_list)
{
    return CreateList(kRyListFlagMutable, delimiter, r_list);
}

bool RyListAppend(RyListRef list, RyValueRef value)
{
    switch (RyValueGetTypeCode(value))
    {
    case kRyValueTypeCodeBoolean:
        // Booleans are told apart by identity with kRyTrue; a boolean that is not that very value
        // is written as false.
        return AppendString(list, value == kRyTrue ? kRyTrueString : kRyFalseString);
    case kRyValueTypeCodeName:
        return AppendString(list, RyNameGetString(static_cast<RyNameRef>(value)));
    case kRyValueTypeCodeString:
        return AppendString(list, static_cast<RyStringRef>(value));
    case kRyValueTypeCodeList:
    {
        auto other = static_cast<RyListRef>(value);
        // Another list goes in as one element with its own delimiters kept: a;b appended to a
        // comma list holding x gives x,a;b.
        if (other != list) return AppendString(list, TextOf(other));
        // A list appended to itself adds its text as it was before the delimiter went in.
        RyOwned<RyString> text;
        // With a comma, a list holding a,b becomes a,b,a,b. Reading the live text after
        // BeginElement would bring in the new delimiter as well.
        return RyListCopyAsString(list, text.out()) && AppendString(list, text);
    }
    default:
        return AppendFormatted(list, "%@", value);
    }
}

bool RyListAppendSubstring(RyListRef list, RyStringRef string, RyRange range)
{
    // The range is passed by address ahead of the string, as the two arguments that the one format
    // item takes.
    return AppendFormatted(list, "%*@", &range, string);
}

bool RyListAppendNativeChars(RyListRef list, const char *chars, uint32_t count)
{
    // The characters go straight into the list's text, without the temporary string that formatted
    // elements need.
    return BeginElement(list) && RyStringAppendNativeChars(list->text, chars, count);
}

bool RyListAppendFormat(RyListRef list, const char *format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    bool appended = AppendFormattedV(list, format, arguments);
    va_end(arguments);
    return appended;
}

bool RyListCopy(RyListRef list, RyListRef &r_copy)
{
    if ((list->flags & kRyListFlagMutable) == 0)
    {
        r_copy = RyValueRetain(list);
        return true;
    }
    RyOwned<RyList> copy;
    // A missing text stays missing in the copy, so RyListIsEmpty gives the same answer for both.
    if (!CreateList(0, list->delimiter, copy.out()) ||
        (list->text != nullptr && !RyStringCopy(list->text, copy->text)))
        return false;
    r_copy = copy.take();
    return true;
}

bool RyListCopyAndRelease(RyListRef list, RyListRef &r_copy)
{
    // With one reference left nobody else can see the list change, so it is frozen in place and no
    // text is copied.
    if ((list->flags & kRyListFlagMutable) != 0 && list->references == 1)
    {
        list->flags &= ~kRyListFlagMutable;
        r_copy = list;
        return true;
    }
    // On failure the caller still owns its reference. For an immutable list the copy is a retain,
    // so this release only undoes it.
    if (!RyListCopy(list, r_copy)) return false;
    RyValueRelease(list);
    return true;
}

bool RyListCopyAsString(RyListRef list, RyStringRef &r_string)
{
    return RyStringCopy(TextOf(list), r_string);
}

bool RyListCopyAsStringAndRelease(RyListRef list, RyStringRef &r_string)
{
    if (!RyListCopyAsString(list, r_string)) return false;
    RyValueRelease(list);
    return true;
}

bool RyListIsEmpty(RyListRef list)
{
    // A list given one empty string has a text and so is not empty, though it reads as the empty
    // string.
    return list->text == nullptr;
}

bool RyListIsEqualToValue(RyListRef left, RyListRef right)
{
    // Delimiters are not compared: lists built with different ones are equal when their texts
    // match. RyListHashValue hashes the same text, so equal lists hash alike.
    return RyStringIsEqualToValue(TextOf(left), TextOf(right));
}

uint32_t RyListHashValue(RyListRef list)
{
    return RyStringHashValue(TextOf(list));
}

bool RyListDescribe(RyListRef list, RyStringRef &r_description)
{
    return RyStringDescribe(TextOf(list), r_description);
}

void RyListDestroy(RyListRef list)
{
    RyValueRelease(list->delimiter);
    RyValueRelease(list->text);
}

bool RyListInitialize(void)
{
    return CreateWithDelimiterChar(0, '\n', kRyEmptyList);
}

void RyListFinalize(void)
{
    RyValueRelease(kRyEmptyList);
    kRyEmptyList = nullptr;
}

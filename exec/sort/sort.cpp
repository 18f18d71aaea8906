// The machinery behind the sort command: one key per item, computed before any comparison, and
// two stable merge sorts over them. The keyed sort reorders records that carry what is sorted
// (cards, paragraphs, objects); the value sort orders a list of values through an index array
// and serves the lines and items of a text. Neither records an execution error: whatever key
// cannot be made falls back to the lowest of its kind, so such items sort first.
#include <algorithm>
#include <cfloat>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "exec/date/date.h"
#include "exec/text/strings.h"
#include "foundation/collections/data.h"
#include "foundation/strings/string_compare.h"
#include "foundation/text/locale.h"
#include "foundation/text/unicode.h"
#include "foundation/values/memory.h"
#include "foundation/values/number.h"
#include "foundation/values/owned.h"
#include "script/diagnostic_list.h"
#include "script/syntax_node.h"
#include "script/value_helpers.h"
#include "script/variable.h"

namespace
{

constexpr double kLowestKey = -DBL_MAX;

bool IsNumberRun(char16_t unit)
{
    return (unit >= u'0' && unit <= u'9') || unit == u'+' || unit == u'-' || unit == u'.';
}

// The number a text starts with after white space: the longest run of digits, signs and points.
bool LeadingNumber(RyExecContext &context, RyValueRef value, double &r_number)
{
    RyOwned<RyString> text;
    if (!context.ConvertToString(value, text.out())) return false;
    uint32_t length = RyStringGetLength(text), start = 0;
    while (start < length)
    {
        uint32_t codepoint = RyStringGetCodepointAtIndex(text, start);
        if (!RyUnicodeIsWhitespace(codepoint)) break;
        start += codepoint > 0xFFFF ? 2 : 1;
    }
    uint32_t end = start;
    while (end < length && IsNumberRun(RyStringGetCharAtIndex(text, end)))
        end += 1;
    if (end == start) return false;
    RyOwned<RyString> run;
    if (!RyStringCopySubstring(text, RyRange{start, end - start}, run.out())) return false;
    return context.ConvertToReal(RyValueOf(run.get()), r_number);
}

// A number key: the value as a number, else the number it starts with, else the lowest.
double NumericKey(RyExecContext &context, RyValueRef value)
{
    if (value == nullptr || RyValueIsEmpty(value)) return kLowestKey;
    double number;
    if (context.ConvertToReal(value, number)) return number;
    if (LeadingNumber(context, value, number)) return number;
    return kLowestKey;
}

// Dates in any form the date parser detects, as seconds; what is no date sorts lowest.
double DateTimeKey(RyExecContext &context, RyValueRef value)
{
    RyExecDate::DateTimeRecord record;
    double seconds;
    if (value == nullptr || RyValueIsEmpty(value) ||
        !RyExecDate::ParseDateTime(context, value, 0, 0, record) ||
        !RyExecDate::UniversalToSeconds(record, seconds))
        return kLowestKey;
    return seconds;
}

// The `by` expression with "each" set to the item and recording locked; null when it failed.
// The status is back to normal afterwards whatever happened.
RyValueRef EvaluateBy(RyExecContext &context, RyExpression *by, RyValueRef item)
{
    if (item != nullptr)
    {
        RyVariable *each = RyVariableFindGlobalWithCString("each");
        if (each != nullptr && !each->SetValue(item)) return nullptr;
    }
    RyErrorLock += 1;
    RyExecValue slot = RyExecValueEmpty();
    by->Eval(context, slot);
    RyValueRef value = nullptr;
    if (!context.HasError())
        context.ConvertExecValueToValue(slot.type, slot, value);
    else
        RyExecValueRelease(slot);
    RyErrorLock -= 1;
    if (context.HasError()) value = nullptr;
    context.SetStatus(kRyExecStatusNormal);
    return value;
}

RyValueRef NewEmptyText()
{
    return RyValueOf(RyValueRetain(kRyEmptyString));
}

// The text key of the keyed sort: lower-cased when comparison is caseless.
RyValueRef TextKey(RyExecContext &context, RyValueRef value)
{
    RyOwned<RyString> text;
    if (value == nullptr || !context.ConvertToString(value, text.out())) return NewEmptyText();
    if (!RyStringOptionsAreCaseless(context.GetCompareOptions())) return RyValueOf(text.take());
    RyOwned<RyString> lowered;
    if (!RyStringMutableCopy(text, lowered.out()) || !RyStringLowercase(lowered, kRyDefaultLocale))
        return NewEmptyText();
    return RyValueOf(lowered.take());
}

RyValueRef DataKey(RyExecContext &context, RyValueRef value)
{
    RyDataRef data;
    if (value != nullptr && context.ConvertToData(value, data)) return RyValueOf(data);
    return RyValueOf(RyValueRetain(kRyEmptyData));
}

RyValueRef NumberKey(double number)
{
    RyNumberRef key;
    if (RyNumberCreateWithReal(number, key)) return RyValueOf(key);
    return nullptr;
}

double KeyNumber(RyValueRef key)
{
    return key == nullptr ? kLowestKey : RyNumberFetchAsReal(RyValueAs<RyNumber>(key));
}

int32_t Collate(RyStringRef left, RyStringRef right, RyStringOptions options)
{
    const char16_t *left_units = RyStringGetCharPtr(left);
    const char16_t *right_units = RyStringGetCharPtr(right);
    if (left_units == nullptr || right_units == nullptr) return 0;
    return RyUnicodeCollate(kRyDefaultLocale, RyUnicodeCollatorFlagsForOptions(options), left_units,
                            RyStringGetLength(left), right_units, RyStringGetLength(right));
}

// Negative, zero or positive as left goes before, beside or after right.
int32_t CompareKeys(const RyKeyedSortItem &left, const RyKeyedSortItem &right, uint32_t kind,
                    RyStringOptions options)
{
    switch (kind)
    {
    case RyExecStrings::kSortText:
        return RyStringCompareTo(RyValueAs<RyString>(left.key), RyValueAs<RyString>(right.key),
                                 kRyStringOptionExact);
    case RyExecStrings::kSortBinary:
        return RyDataCompareTo(RyValueAs<RyData>(left.key), RyValueAs<RyData>(right.key));
    case RyExecStrings::kSortInternational:
        return Collate(RyValueAs<RyString>(left.key), RyValueAs<RyString>(right.key), options);
    default:
    {
        double a = KeyNumber(left.key), b = KeyNumber(right.key);
        return a < b ? -1 : (a > b ? 1 : 0);
    }
    }
}

// The characters of a text key stored as native bytes, which compare exactly byte by byte. The
// first eight bytes are kept beside them, most significant first, so that most comparisons
// never touch the scattered strings. The records themselves are sorted, each carrying the
// index of its value, so that the comparison is inlined and reads no second array.
struct NativeKey
{
    uint64_t prefix;
    const char *chars;
    uint32_t length;
    uint32_t index;
};

// A number key sorted as a record in the same way.
struct NumberRecord
{
    double number;
    uint32_t index;
};

// Key arrays of the value sort, released together.
struct ValueKeys
{
    RyValueRef *values = nullptr;
    double *numbers = nullptr;
    NativeKey *natives = nullptr;
    // The folded characters the native keys point into, when the values were folded at once.
    char *folded = nullptr;
    uint32_t count = 0;
    ~ValueKeys()
    {
        delete[] folded;
        if (values != nullptr)
            for (uint32_t i = 0; i < count; i += 1)
                RyValueRelease(values[i]);
        delete[] values;
        delete[] numbers;
        delete[] natives;
    }
};

int32_t CompareNative(const NativeKey &left, const NativeKey &right)
{
    if (left.prefix != right.prefix) return left.prefix < right.prefix ? -1 : 1;
    uint32_t common = left.length < right.length ? left.length : right.length;
    int order = common <= 8 ? 0 : memcmp(left.chars + 8, right.chars + 8, common - 8);
    if (order != 0) return order;
    return left.length < right.length ? -1 : (left.length > right.length ? 1 : 0);
}

NativeKey MakeNativeKey(const char *chars, uint32_t length, uint32_t index)
{
    NativeKey key{0, chars, length, index};
    if (length >= 8)
    {
        memcpy(&key.prefix, chars, 8);
        key.prefix = __builtin_bswap64(key.prefix);
    }
    else
        for (uint32_t j = 0; j < 8; j += 1)
            key.prefix = key.prefix << 8 | (j < length ? uint8_t(chars[j]) : 0);
    return key;
}

void SortNativeKeys(NativeKey *x_keys, uint32_t count, bool descending)
{
    if (descending)
        std::stable_sort(x_keys, x_keys + count,
                         [](const NativeKey &left, const NativeKey &right)
                         { return CompareNative(left, right) > 0; });
    else
        std::stable_sort(x_keys, x_keys + count,
                         [](const NativeKey &left, const NativeKey &right)
                         { return CompareNative(left, right) < 0; });
}

// Where the next delimiter starts at or after `from`, or null.
const char *FindDelimiter(const char *from, const char *end, const char *delimiter,
                          uint32_t delimiter_length)
{
    if (delimiter_length == 1)
        return static_cast<const char *>(memchr(from, delimiter[0], size_t(end - from)));
    return static_cast<const char *>(memmem(from, size_t(end - from), delimiter, delimiter_length));
}

// When every text key is stored as native bytes, the exact comparison is a byte comparison
// that needs no look at the strings' storage each time.
bool UseNativeKeys(ValueKeys &x_keys)
{
    for (uint32_t i = 0; i < x_keys.count; i += 1)
        if (!RyStringIsNative(RyValueAs<RyString>(x_keys.values[i]))) return false;
    x_keys.natives = new (std::nothrow) NativeKey[x_keys.count];
    if (x_keys.natives == nullptr) return false;
    for (uint32_t i = 0; i < x_keys.count; i += 1)
    {
        uint32_t length;
        const char *chars =
            RyStringGetNativeCharPtrAndLength(RyValueAs<RyString>(x_keys.values[i]), length);
        x_keys.natives[i] = MakeNativeKey(chars, length, i);
    }
    return true;
}

bool TextsAscending(const void *keys, uint32_t left, uint32_t right)
{
    RyValueRef *values = static_cast<const ValueKeys *>(keys)->values;
    return RyStringCompareTo(RyValueAs<RyString>(values[left]), RyValueAs<RyString>(values[right]),
                             kRyStringOptionExact) <= 0;
}

bool TextsDescending(const void *keys, uint32_t left, uint32_t right)
{
    RyValueRef *values = static_cast<const ValueKeys *>(keys)->values;
    return RyStringCompareTo(RyValueAs<RyString>(values[left]), RyValueAs<RyString>(values[right]),
                             kRyStringOptionExact) >= 0;
}

bool DataAscending(const void *keys, uint32_t left, uint32_t right)
{
    RyValueRef *values = static_cast<const ValueKeys *>(keys)->values;
    return RyDataCompareTo(RyValueAs<RyData>(values[left]), RyValueAs<RyData>(values[right])) <= 0;
}

bool DataDescending(const void *keys, uint32_t left, uint32_t right)
{
    RyValueRef *values = static_cast<const ValueKeys *>(keys)->values;
    return RyDataCompareTo(RyValueAs<RyData>(values[left]), RyValueAs<RyData>(values[right])) >= 0;
}

// A text key of the value sort: as it is when it may be, else its text folded under the options.
RyValueRef ValueTextKey(RyExecContext &context, RyValueRef value, RyStringOptions options,
                        bool all_strings)
{
    if (options == kRyStringOptionExact && all_strings) return RyValueRetain(value);
    RyOwned<RyString> text;
    if (!context.ConvertToString(value, text.out())) return NewEmptyText();
    if (options == kRyStringOptionExact) return RyValueOf(text.take());
    RyOwned<RyString> folded;
    if (!RyStringMutableCopy(text, folded.out()) || !RyStringFold(folded, options))
        return NewEmptyText();
    return RyValueOf(folded.take());
}

RyValueRef CollationKey(RyExecContext &context, RyUnicodeCollatorRef collator, RyValueRef value)
{
    RyOwned<RyString> text;
    const char16_t *units = nullptr;
    if (context.ConvertToString(value, text.out())) units = RyStringGetCharPtr(text);
    uint8_t *bytes;
    uint32_t length;
    RyDataRef key;
    if (units != nullptr &&
        RyUnicodeCollatorCreateSortKey(collator, units, RyStringGetLength(text), bytes, length))
    {
        if (RyDataCreateWithBytesAndRelease(bytes, length, key)) return RyValueOf(key);
        free(bytes);
    }
    return RyValueOf(RyValueRetain(kRyEmptyData));
}

// Native text values need no key strings: their bytes are the keys as they are, or folded into
// one buffer for a caseless sort, as folding each value's copy would. False, nothing made,
// when a value is not native text or memory runs out.
bool MakeFoldedNativeKeys(RyValueRef const *values, RyStringOptions options, ValueKeys &r_keys)
{
    uint32_t count = r_keys.count;
    uint64_t total = 0;
    for (uint32_t i = 0; i < count; i += 1)
    {
        if (RyValueGetTypeCode(values[i]) != kRyValueTypeCodeString ||
            !RyStringIsNative(RyValueAs<RyString>(values[i])))
            return false;
        total += RyStringGetLength(RyValueAs<RyString>(values[i]));
    }
    bool fold = RyStringOptionsAreCaseless(options);
    std::unique_ptr<NativeKey[]> natives(new (std::nothrow) NativeKey[count == 0 ? 1 : count]);
    std::unique_ptr<char[]> folded(fold ? new (std::nothrow) char[total == 0 ? 1 : total]
                                        : nullptr);
    if (natives == nullptr || (fold && folded == nullptr)) return false;
    char *out = folded.get();
    for (uint32_t i = 0; i < count; i += 1)
    {
        uint32_t length;
        const char *chars =
            RyStringGetNativeCharPtrAndLength(RyValueAs<RyString>(values[i]), length);
        if (fold)
        {
            for (uint32_t j = 0; j < length; j += 1)
                out[j] = char(kRyNativeLowercaseTable[uint8_t(chars[j])]);
            chars = out;
            out += length;
        }
        natives[i] = MakeNativeKey(chars, length, i);
    }
    r_keys.natives = natives.release();
    r_keys.folded = folded.release();
    return true;
}

// The keys of every value by kind, with the comparison that orders them; false when the kind
// is unknown or memory runs out.
bool MakeValueKeys(RyExecContext &context, uint32_t kind, bool descending, RyValueRef const *keys,
                   bool all_strings, ValueKeys &r_keys, RyExecStrings::IndexCompare &r_compare)
{
    uint32_t count = r_keys.count;
    RyStringOptions options = context.GetCompareOptions();
    switch (kind)
    {
    case RyExecStrings::kSortNumeric:
    case RyExecStrings::kSortDateTime:
        r_keys.numbers = new (std::nothrow) double[count];
        if (r_keys.numbers == nullptr) return false;
        for (uint32_t i = 0; i < count; i += 1)
            r_keys.numbers[i] = kind == RyExecStrings::kSortNumeric ? NumericKey(context, keys[i])
                                                                    : DateTimeKey(context, keys[i]);
        r_compare = nullptr;
        return true;
    case RyExecStrings::kSortText:
    case RyExecStrings::kSortBinary:
    case RyExecStrings::kSortInternational:
        break;
    default:
        return false;
    }
    if (kind == RyExecStrings::kSortText && all_strings &&
        MakeFoldedNativeKeys(keys, options, r_keys))
    {
        r_compare = nullptr;
        return true;
    }
    r_keys.values = new (std::nothrow) RyValueRef[count]();
    if (r_keys.values == nullptr) return false;
    RyUnicodeCollatorRef collator = nullptr;
    if (kind == RyExecStrings::kSortInternational &&
        !RyUnicodeCreateCollator(kRyDefaultLocale, RyUnicodeCollatorFlagsForOptions(options),
                                 collator))
        return false;
    for (uint32_t i = 0; i < count; i += 1)
    {
        if (kind == RyExecStrings::kSortText)
            r_keys.values[i] = ValueTextKey(context, keys[i], options, all_strings);
        else if (kind == RyExecStrings::kSortBinary)
            r_keys.values[i] = DataKey(context, keys[i]);
        else
            r_keys.values[i] = CollationKey(context, collator, keys[i]);
    }
    if (collator != nullptr) RyUnicodeDestroyCollator(collator);
    if (kind == RyExecStrings::kSortText && UseNativeKeys(r_keys))
        r_compare = nullptr;
    else if (kind == RyExecStrings::kSortText)
        r_compare = descending ? TextsDescending : TextsAscending;
    else
        r_compare = descending ? DataDescending : DataAscending;
    return true;
}

// The order of the values by their keys, stable in both directions: equal keys keep the order
// of their values. Native text and number keys are sorted as records; the other kinds through
// the index comparison. False when memory runs out.
bool SortIndices(ValueKeys &x_keys, RyExecStrings::IndexCompare compare, bool descending,
                 uint32_t *r_indices)
{
    uint32_t count = x_keys.count;
    if (x_keys.natives != nullptr)
    {
        SortNativeKeys(x_keys.natives, count, descending);
        for (uint32_t i = 0; i < count; i += 1)
            r_indices[i] = x_keys.natives[i].index;
        return true;
    }
    if (x_keys.numbers != nullptr)
    {
        std::unique_ptr<NumberRecord[]> records(new (std::nothrow) NumberRecord[count]);
        if (records == nullptr) return false;
        for (uint32_t i = 0; i < count; i += 1)
            records[i] = NumberRecord{x_keys.numbers[i], i};
        if (descending)
            std::stable_sort(records.get(), records.get() + count,
                             [](const NumberRecord &left, const NumberRecord &right)
                             { return left.number > right.number; });
        else
            std::stable_sort(records.get(), records.get() + count,
                             [](const NumberRecord &left, const NumberRecord &right)
                             { return left.number < right.number; });
        for (uint32_t i = 0; i < count; i += 1)
            r_indices[i] = records[i].index;
        return true;
    }
    std::unique_ptr<uint32_t[]> scratch(new (std::nothrow) uint32_t[count]);
    if (scratch == nullptr) return false;
    for (uint32_t i = 0; i < count; i += 1)
        r_indices[i] = i;
    RyExecStrings::MergeSortIndices(r_indices, count, scratch.get(), compare, &x_keys);
    return true;
}

// The records' numbers with their places, sorted stably: a run is put in order by insertion,
// then runs are merged, each record going before another only when its number does. Reading
// each key once keeps the comparisons off the key objects, which lie scattered in memory.
template <typename Before>
void MergeNumberRecords(NumberRecord *x_records, uint32_t count, NumberRecord *x_scratch,
                        Before before)
{
    constexpr uint32_t kRun = 16;
    if (count <= kRun)
    {
        for (uint32_t i = 1; i < count; i += 1)
        {
            NumberRecord record = x_records[i];
            uint32_t j = i;
            for (; j > 0 && before(record, x_records[j - 1]); j -= 1)
                x_records[j] = x_records[j - 1];
            x_records[j] = record;
        }
        return;
    }
    uint32_t half = count / 2;
    MergeNumberRecords(x_records, half, x_scratch, before);
    MergeNumberRecords(x_records + half, count - half, x_scratch, before);
    if (!before(x_records[half], x_records[half - 1])) return;
    std::copy(x_records, x_records + half, x_scratch);
    uint32_t left = 0, right = half, out = 0;
    while (left < half && right < count)
        x_records[out++] =
            before(x_records[right], x_scratch[left]) ? x_records[right++] : x_scratch[left++];
    while (left < half)
        x_records[out++] = x_scratch[left++];
}

// The keyed sort of number keys through records of their own; false, nothing moved, when memory
// runs out.
bool SortNumberItems(RyKeyedSortItem *x_records, uint32_t count, bool descending)
{
    std::unique_ptr<NumberRecord[]> numbers(new (std::nothrow) NumberRecord[count]);
    std::unique_ptr<NumberRecord[]> scratch(new (std::nothrow) NumberRecord[count / 2 + 1]);
    std::unique_ptr<RyKeyedSortItem[]> sorted(new (std::nothrow) RyKeyedSortItem[count]);
    if (numbers == nullptr || scratch == nullptr || sorted == nullptr) return false;
    for (uint32_t i = 0; i < count; i += 1)
        numbers[i] = NumberRecord{KeyNumber(x_records[i].key), i};
    if (descending)
        MergeNumberRecords(numbers.get(), count, scratch.get(),
                           [](const NumberRecord &a, const NumberRecord &b)
                           { return a.number > b.number; });
    else
        MergeNumberRecords(numbers.get(), count, scratch.get(),
                           [](const NumberRecord &a, const NumberRecord &b)
                           { return a.number < b.number; });
    for (uint32_t i = 0; i < count; i += 1)
        sorted[i] = x_records[numbers[i].index];
    std::copy(sorted.get(), sorted.get() + count, x_records);
    return true;
}

} // namespace

void RyExecStrings::MakeSortKey(RyExecContext &context, RyKeyedSortItem *x_records,
                                uint32_t &x_cursor, uint32_t kind, RyValueRef item,
                                RyExpression *by)
{
    RyOwned<RyValue> evaluated;
    RyValueRef value = item;
    if (by != nullptr)
    {
        evaluated.reset(EvaluateBy(context, by, item));
        value = evaluated;
    }
    RyValueRef key;
    switch (kind)
    {
    case kSortBinary:
        key = DataKey(context, value);
        break;
    case kSortNumeric:
        key = NumberKey(NumericKey(context, value));
        break;
    case kSortDateTime:
        key = NumberKey(DateTimeKey(context, value));
        break;
    default:
        key = TextKey(context, value);
        break;
    }
    x_records[x_cursor].key = key;
    x_cursor += 1;
}

void RyExecStrings::MergeSortItems(RyKeyedSortItem *x_records, uint32_t count,
                                   RyKeyedSortItem *x_scratch, uint32_t kind, bool descending,
                                   RyStringOptions options)
{
    if (count < 2) return;
    uint32_t half = count / 2;
    MergeSortItems(x_records, half, x_scratch, kind, descending, options);
    MergeSortItems(x_records + half, count - half, x_scratch, kind, descending, options);
    uint32_t left = 0, right = half, out = 0;
    while (left < half && right < count)
    {
        int32_t order = CompareKeys(x_records[left], x_records[right], kind, options);
        bool take_left = descending ? order >= 0 : order <= 0;
        x_scratch[out++] = take_left ? x_records[left++] : x_records[right++];
    }
    while (left < half)
        x_scratch[out++] = x_records[left++];
    while (right < count)
        x_scratch[out++] = x_records[right++];
    for (uint32_t i = 0; i < count; i += 1)
        x_records[i] = x_scratch[i];
}

void RyExecStrings::SortKeyedItems(RyKeyedSortItem *x_records, uint32_t count, uint32_t direction,
                                   uint32_t kind, RyStringOptions options)
{
    if (count < 2) return;
    if ((kind == kSortNumeric || kind == kSortDateTime) &&
        SortNumberItems(x_records, count, direction == kSortDescending))
        return;
    // The scratch only borrows keys while records pass through it.
    RyKeyedSortItem *scratch = new (std::nothrow) RyKeyedSortItem[count]();
    if (scratch == nullptr) return;
    MergeSortItems(x_records, count, scratch, kind, direction == kSortDescending, options);
    delete[] scratch;
}

void RyExecStrings::MergeSortIndices(uint32_t *x_indices, uint32_t count, uint32_t *x_scratch,
                                     IndexCompare compare, const void *keys)
{
    if (count < 2) return;
    uint32_t half = count / 2;
    MergeSortIndices(x_indices, half, x_scratch, compare, keys);
    MergeSortIndices(x_indices + half, count - half, x_scratch, compare, keys);
    uint32_t left = 0, right = half, out = 0;
    while (left < half && right < count)
        x_scratch[out++] = compare(keys, x_indices[left], x_indices[right]) ? x_indices[left++]
                                                                            : x_indices[right++];
    while (left < half)
        x_scratch[out++] = x_indices[left++];
    while (right < count)
        x_scratch[out++] = x_indices[right++];
    for (uint32_t i = 0; i < count; i += 1)
        x_indices[i] = x_scratch[i];
}

bool RyExecStrings::SortOrder(RyExecContext &context, uint32_t direction, uint32_t kind,
                              RyValueRef const *values, uint32_t count, RyExpression *by,
                              bool failed_by_lowest, uint32_t *r_indices)
{
    if (count == 0) return true;
    // What each value is compared by: the `by` result, or when that failed the value itself or
    // the empty text, which every kind of key takes as its lowest.
    // Without `by` the values themselves, which the caller holds for the sort.
    ValueKeys evaluated;
    bool all_strings = true;
    if (by != nullptr)
    {
        evaluated.count = count;
        evaluated.values = new (std::nothrow) RyValueRef[count]();
        if (evaluated.values == nullptr) return false;
        for (uint32_t i = 0; i < count; i += 1)
        {
            RyValueRef key = EvaluateBy(context, by, values[i]);
            if (key == nullptr) key = failed_by_lowest ? NewEmptyText() : RyValueRetain(values[i]);
            evaluated.values[i] = key;
        }
    }
    RyValueRef const *compared = by != nullptr ? evaluated.values : values;
    for (uint32_t i = 0; i < count && all_strings; i += 1)
        all_strings = RyValueGetTypeCode(compared[i]) == kRyValueTypeCodeString;
    ValueKeys keys;
    keys.count = count;
    IndexCompare compare;
    return MakeValueKeys(context, kind, direction == kSortDescending, compared, all_strings, keys,
                         compare) &&
           SortIndices(keys, compare, direction == kSortDescending, r_indices);
}

void RyExecStrings::SortValues(RyExecContext &context, uint32_t direction, uint32_t kind,
                               RyValueRef const *values, uint32_t count, RyExpression *by,
                               RyValueRef *&r_values, uint32_t &r_count)
{
    r_values = nullptr;
    r_count = 0;
    if (count == 0) return;
    std::unique_ptr<uint32_t[]> indices(new (std::nothrow) uint32_t[count]);
    if (indices == nullptr ||
        !SortOrder(context, direction, kind, values, count, by, false, indices.get()))
        return;
    RyValueRef *sorted = new (std::nothrow) RyValueRef[count];
    if (sorted == nullptr) return;
    for (uint32_t i = 0; i < count; i += 1)
        sorted[i] = RyValueRetain(values[indices[i]]);
    r_values = sorted;
    r_count = count;
}

bool RyExecStrings::SortNativePieces(RyStringRef text, RyStringRef delimiter, bool keep_final_break,
                                     bool descending, RyStringRef &r_sorted)
{
    uint32_t length, delimiter_length;
    const char *chars = RyStringGetNativeCharPtrAndLength(text, length);
    const char *delimiter_chars = RyStringGetNativeCharPtrAndLength(delimiter, delimiter_length);
    if (chars == nullptr || delimiter_chars == nullptr || delimiter_length == 0) return false;
    const char *end = chars + length;
    uint32_t count = 1;
    for (const char *at = chars; (at = FindDelimiter(at, end, delimiter_chars, delimiter_length));
         at += delimiter_length)
        count += 1;
    std::unique_ptr<NativeKey[]> pieces(new (std::nothrow) NativeKey[count]);
    if (pieces == nullptr) return false;
    const char *start = chars;
    for (uint32_t i = 0; i + 1 < count; i += 1)
    {
        const char *found = FindDelimiter(start, end, delimiter_chars, delimiter_length);
        pieces[i] = MakeNativeKey(start, uint32_t(found - start), i);
        start = found + delimiter_length;
    }
    pieces[count - 1] = MakeNativeKey(start, uint32_t(end - start), count - 1);
    bool final_break = keep_final_break && count > 1 && pieces[count - 1].length == 0;
    uint32_t sorted_count = final_break ? count - 1 : count;
    SortNativeKeys(pieces.get(), sorted_count, descending);
    // Every piece and delimiter goes back, so the sorted text is as long as the text.
    char *buffer;
    if (!RyMemoryAllocateUnits(size_t(length) + 1, buffer)) return false;
    char *out = buffer;
    for (uint32_t i = 0; i < sorted_count; i += 1)
    {
        if (i != 0) out = std::copy_n(delimiter_chars, delimiter_length, out);
        out = std::copy_n(pieces[i].chars, pieces[i].length, out);
    }
    if (final_break) out = std::copy_n(delimiter_chars, delimiter_length, out);
    if (RyStringCreateWithNativeCharBufferAndRelease(buffer, length, length + 1, r_sorted))
        return true;
    RyMemoryDeallocate(buffer);
    return false;
}

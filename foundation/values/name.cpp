// The name table: buckets of chains in which the members of a caseless group follow their
// group's first name. The hash is kept in spare bits of the record, so a name cell stays at
// 32 bytes.
#include "foundation/values/name_internal.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>

#include "foundation/strings/format.h"
#include "foundation/strings/string_compare.h"
#include "foundation/strings/string_encoding.h"
#include "foundation/strings/string_internal.h"
#include "foundation/values/error.h"
#include "foundation/values/memory.h"
#include "foundation/values/owned.h"

RyNameRef kRyEmptyName = nullptr;
RyNameRef kRyTrueName = nullptr;
RyNameRef kRyFalseName = nullptr;

namespace
{

constexpr uint32_t kInitialBuckets = 1024;
// The longest text named by way of native characters on the stack.
constexpr uint32_t kShortNameLength = 64;
constexpr uintptr_t kLowBits = 3;
// A bit of the key link, free because names are aligned to more than four bytes: set when the
// name's text is an integer's decimal text, so that tables keyed by integers need not read the
// text of every other name to know it is none.
constexpr uintptr_t kIndexTextBit = 4;
constexpr uintptr_t kLinkBits = kLowBits | kIndexTextBit;

RyNameRef *s_buckets = nullptr;
uint32_t s_bucket_count = 0;
uint32_t s_group_count = 0;

RyNameRef NextOf(const RyName *name)
{
    return reinterpret_cast<RyNameRef>(name->next & ~kLinkBits);
}

RyNameRef KeyOf(const RyName *name)
{
    return reinterpret_cast<RyNameRef>(name->key & ~kLinkBits);
}

void SetNext(RyNameRef name, RyNameRef next)
{
    name->next = reinterpret_cast<uintptr_t>(next) | (name->next & kLinkBits);
}

uint32_t HashOf(const RyName *name)
{
    return (name->flags & 0x0FFFFFFF) | uint32_t(name->next & kLowBits) << 28 |
           uint32_t(name->key & kLowBits) << 30;
}

void StoreHash(RyNameRef name, uint32_t hash)
{
    name->flags = (name->flags & 0xF0000000) | (hash & 0x0FFFFFFF);
    name->next = (name->next & ~kLowBits) | ((hash >> 28) & kLowBits);
    name->key = (name->key & ~kLowBits) | ((hash >> 30) & kLowBits);
}

void SetKey(RyNameRef name, RyNameRef key)
{
    name->key = reinterpret_cast<uintptr_t>(key) | (name->key & kLinkBits);
}

bool IsFirstOfGroup(const RyName *name)
{
    return KeyOf(name) == name;
}

// The first name after a group's members: the head of the next group in the chain.
RyNameRef SkipGroup(RyNameRef first)
{
    RyNameRef name = NextOf(first);
    while (name != nullptr && KeyOf(name) == first)
        name = NextOf(name);
    return name;
}

// Moves the chains of the current buckets into a table of another size; runs of names that
// fall into one new bucket move together, so groups stay whole and in order.
// The names lie at random in memory: each chain's first name is asked for a few chains ahead.
constexpr uint32_t kChainPrefetchDistance = 8;
// Growing reads every name in the table, one chain after another, in far less time than a name
// takes to arrive from memory: each chain's first name is asked for further ahead, and its
// second once the first has come.
constexpr uint32_t kGrowthPrefetchDistance = 32;

void Rehash(RyNameRef *buckets, uint32_t old_count, uint32_t new_count)
{
    uint32_t mask = new_count - 1;
    for (uint32_t i = 0; i < old_count; i++)
    {
        if (i + kGrowthPrefetchDistance < old_count)
            __builtin_prefetch(buckets[i + kGrowthPrefetchDistance], 1);
        if (i + kGrowthPrefetchDistance / 2 < old_count)
            if (RyNameRef first = buckets[i + kGrowthPrefetchDistance / 2])
                __builtin_prefetch(NextOf(first), 1);
        RyNameRef chain = buckets[i];
        buckets[i] = nullptr;
        RyNameRef stay_last = nullptr;
        while (chain != nullptr)
        {
            uint32_t target = HashOf(chain) & mask;
            RyNameRef run_end = chain;
            while (NextOf(run_end) != nullptr && (HashOf(NextOf(run_end)) & mask) == target)
                run_end = NextOf(run_end);
            RyNameRef rest = NextOf(run_end);
            if (target == i)
            {
                if (stay_last == nullptr)
                    buckets[i] = chain;
                else
                    SetNext(stay_last, chain);
                SetNext(run_end, nullptr);
                stay_last = run_end;
            }
            else
            {
                SetNext(run_end, buckets[target]);
                buckets[target] = chain;
            }
            chain = rest;
        }
    }
}

void DoubleBuckets()
{
    size_t count = s_bucket_count;
    void *block = s_buckets;
    if (!RyMemoryResizeArray(size_t(s_bucket_count) * 2, sizeof(RyNameRef), block, count))
    {
        // A table that cannot grow keeps working with longer chains.
        RyErrorReset();
        return;
    }
    s_buckets = static_cast<RyNameRef *>(block);
    Rehash(s_buckets, s_bucket_count, s_bucket_count * 2);
    s_bucket_count *= 2;
}

// Holds on the shrinking of the buckets, while many names go at once.
uint32_t s_shrink_holds = 0;

bool TooFewGroups(uint32_t bucket_count)
{
    return bucket_count > kInitialBuckets && (s_group_count * 16) / bucket_count < 5;
}

// Shrinks the buckets to the size that halving each time too few groups were left would reach.
void ShrinkBuckets()
{
    uint32_t target = s_bucket_count;
    while (TooFewGroups(target))
        target /= 2;
    if (target == s_bucket_count) return;
    // Every chain beyond the new size moves onto the lower part before the array shrinks.
    for (uint32_t i = target; i < s_bucket_count; i++)
    {
        if (i + kChainPrefetchDistance < s_bucket_count)
            __builtin_prefetch(s_buckets[i + kChainPrefetchDistance], 1);
        RyNameRef chain = s_buckets[i];
        s_buckets[i] = nullptr;
        while (chain != nullptr)
        {
            uint32_t home = HashOf(chain) & (target - 1);
            RyNameRef run_end = chain;
            while (NextOf(run_end) != nullptr && (HashOf(NextOf(run_end)) & (target - 1)) == home)
                run_end = NextOf(run_end);
            RyNameRef rest = NextOf(run_end);
            SetNext(run_end, s_buckets[home]);
            s_buckets[home] = chain;
            chain = rest;
        }
    }
    size_t count = s_bucket_count;
    void *block = s_buckets;
    // Should the smaller array not be had, the larger one simply stays, its upper part empty.
    if (RyMemoryResizeArray(target, sizeof(RyNameRef), block, count))
    {
        s_buckets = static_cast<RyNameRef *>(block);
        s_bucket_count = target;
    }
    else
        RyErrorReset();
}

RyNameRef LinkIntoNewGroup(RyNameRef name, uint32_t hash)
{
    if (s_group_count == s_bucket_count) DoubleBuckets();
    s_group_count += 1;
    uint32_t bucket = hash & (s_bucket_count - 1);
    SetKey(name, name);
    SetNext(name, s_buckets[bucket]);
    s_buckets[bucket] = name;
    return name;
}

// Whether native characters are exactly the decimal text of an integer, and which.
bool CharsAreIndex(const char *chars, uint32_t count, int32_t &r_index)
{
    if (count == 0 || count > 11) return false;
    bool negative = chars[0] == '-';
    uint32_t first = negative ? 1 : 0;
    if (first == count || chars[first] < '0' || chars[first] > '9') return false;
    // A leading zero is only the whole of "0"; "-0" is not an integer's text.
    if (chars[first] == '0' && count != 1) return false;
    int64_t magnitude = 0;
    for (uint32_t i = first; i < count; i++)
    {
        if (chars[i] < '0' || chars[i] > '9') return false;
        magnitude = magnitude * 10 + (chars[i] - '0');
    }
    int64_t value = negative ? -magnitude : magnitude;
    if (value < INT32_MIN || value > INT32_MAX) return false;
    r_index = int32_t(value);
    return true;
}

// Whether a text is exactly an integer's decimal text, however it is held.
bool TextIsIndex(RyStringRef text, int32_t &r_index)
{
    const RyString *storage = RyStringStorage(text);
    uint32_t length = storage->owned.length;
    if ((storage->flags & kRyStringFlagUnicode) == 0)
        return CharsAreIndex(storage->native, length, r_index);
    if (length == 0 || length > 11) return false;
    char chars[11];
    for (uint32_t i = 0; i < length; i++)
    {
        if (storage->units[i] > 0x7F) return false;
        chars[i] = char(storage->units[i]);
    }
    return CharsAreIndex(chars, length, r_index);
}

bool AllocateName(RyStringRef string, uint32_t hash, RyNameRef &r_name)
{
    RyNameRef name;
    if (!RyValueAllocate(kRyValueTypeCodeName, name)) return false;
    if (!RyStringCopy(string, name->string))
    {
        RyMemoryDelete(name);
        return false;
    }
    StoreHash(name, hash);
    int32_t index;
    if (TextIsIndex(name->string, index)) name->key |= kIndexTextBit;
    r_name = name;
    return true;
}

// The first name of the caseless group of the text with the given hash, or null.
RyNameRef FindGroup(RyStringRef string, uint32_t hash)
{
    for (RyNameRef first = s_buckets[hash & (s_bucket_count - 1)]; first != nullptr;
         first = SkipGroup(first))
        if (HashOf(first) == hash &&
            RyStringIsEqualTo(first->string, string, kRyStringOptionFolded))
            return first;
    return nullptr;
}

// The same for native text, which is compared where it lies.
RyNameRef FindNativeGroup(const char *chars, uint32_t count, uint32_t hash)
{
    for (RyNameRef first = s_buckets[hash & (s_bucket_count - 1)]; first != nullptr;
         first = SkipGroup(first))
        if (HashOf(first) == hash &&
            RyStringIsEqualToNativeChars(first->string, chars, count, kRyStringOptionFolded))
            return first;
    return nullptr;
}

// Writes the decimal text of an integer to the end of the buffer and answers where it starts;
// the most negative one keeps its full magnitude.
uint32_t WriteIndexBackwards(int32_t index, char (&r_chars)[12])
{
    uint32_t magnitude = index < 0 ? 0u - uint32_t(index) : uint32_t(index);
    r_chars[11] = 0;
    char *first = RyWriteDecimalDigitsBackwards(magnitude, r_chars + 11);
    if (index < 0) *--first = '-';
    return uint32_t(first - r_chars);
}

// Writes the decimal text of an integer from the buffer's start and answers its length.
uint32_t FormatIndex(int32_t index, char (&r_chars)[12])
{
    uint32_t start = WriteIndexBackwards(index, r_chars);
    uint32_t count = 11 - start;
    std::memmove(r_chars, r_chars + start, count + 1);
    return count;
}

constexpr uint32_t kHashBasis = 0x811C9DC5u;
constexpr uint32_t kHashPrime = 0x26027A69u;

uint32_t HashIndexChar(uint32_t hash, char c)
{
    return (hash ^ uint8_t(c)) * kHashPrime;
}

uint32_t HashIndexChars(const char *chars, uint32_t count)
{
    uint32_t hash = kHashBasis;
    for (uint32_t i = 0; i < count; i++)
        hash = HashIndexChar(hash, chars[i]);
    return hash;
}

RyNameRef FindIndex(const char *chars, uint32_t count, uint32_t hash)
{
    for (RyNameRef name = s_buckets[hash & (s_bucket_count - 1)]; name != nullptr;
         name = NextOf(name))
    {
        if (HashOf(name) != hash || !IsFirstOfGroup(name)) continue;
        const char *text = RyStringGetNativeCharPtr(name->string);
        if (text != nullptr && RyStringGetLength(name->string) == count &&
            std::equal(chars, chars + count, text))
            return name;
    }
    return nullptr;
}

// A new name for a text that no name has, joining the caseless group whose first name is given,
// or starting a group of its own when there is none.
bool CreateInGroup(RyStringRef string, uint32_t hash, RyNameRef first, RyNameRef &r_name)
{
    RyNameRef name;
    if (!AllocateName(string, hash, name)) return false;
    if (first != nullptr)
    {
        SetKey(name, RyValueRetain(first));
        SetNext(name, NextOf(first));
        SetNext(first, name);
    }
    else
        LinkIntoNewGroup(name, hash);
    r_name = name;
    return true;
}

} // namespace

bool RyNameCreate(RyStringRef string, RyNameRef &r_name)
{
    if (RyStringIsEmpty(string) && kRyEmptyName != nullptr)
    {
        r_name = RyValueRetain(kRyEmptyName);
        return true;
    }
    uint32_t hash = RyStringHash(string, kRyStringOptionFolded);
    RyNameRef first = FindGroup(string, hash);
    if (first != nullptr)
    {
        for (RyNameRef member = first; member != nullptr && KeyOf(member) == first;
             member = NextOf(member))
        {
            if (RyStringIsEqualTo(member->string, string, kRyStringOptionExact))
            {
                r_name = RyValueRetain(member);
                return true;
            }
        }
    }

    return CreateInGroup(string, hash, first, r_name);
}

bool RyNameCreateAndRelease(RyStringRef string, RyNameRef &r_name)
{
    if (!RyNameCreate(string, r_name)) return false;
    RyValueRelease(string);
    return true;
}

bool RyNameCreateWithChars(const char16_t *units, uint32_t count, RyNameRef &r_name)
{
    // The scanner names every word it reads this way: a short text that native characters
    // hold exactly is looked up as those, so that a name that exists costs no string. The
    // string a new name gets is the native one the units would have made.
    char native[kShortNameLength];
    uint32_t mapped;
    if (units != nullptr && count != 0 && count <= kShortNameLength &&
        RyUnicodeCharsToNative(units, count, native, mapped, '?'))
        return RyNameCreateWithNativeChars(native, count, r_name);
    RyOwned<RyString> string;
    return RyStringCreateWithChars(units, count, string.out()) && RyNameCreate(string, r_name);
}

bool RyNameCreateWithNativeChars(const char *chars, uint32_t count, RyNameRef &r_name)
{
    // A name that exists already is found without making a string for the lookup; text no
    // string could hold is left to the string's own checks.
    // A new name joins the group the search found, so its text is not hashed and looked up again.
    bool searchable = chars != nullptr && count != 0 && count <= kRyStringMaximumLength;
    RyOwned<RyString> string;
    if (!searchable)
        return RyStringCreateWithNativeChars(chars, count, string.out()) &&
               RyNameCreate(string, r_name);
    uint32_t hash = RyNativeHash(chars, count, kRyStringOptionFolded);
    RyNameRef first = FindNativeGroup(chars, count, hash);
    for (RyNameRef member = first; member != nullptr && KeyOf(member) == first;
         member = NextOf(member))
        if (RyStringIsEqualToNativeChars(member->string, chars, count, kRyStringOptionExact))
        {
            r_name = RyValueRetain(member);
            return true;
        }
    return RyStringCreateWithNativeChars(chars, count, string.out()) &&
           CreateInGroup(string, hash, first, r_name);
}

bool RyNameCreateWithIndex(int32_t index, RyNameRef &r_name)
{
    char chars[12];
    uint32_t count = FormatIndex(index, chars);
    uint32_t hash = HashIndexChars(chars, count);
    if (RyNameRef found = FindIndex(chars, count, hash))
    {
        r_name = RyValueRetain(found);
        return true;
    }
    RyOwned<RyString> string;
    RyNameRef name;
    if (!RyStringCreateWithNativeChars(chars, count, string.out()) ||
        !AllocateName(string, hash, name))
        return false;
    r_name = LinkIntoNewGroup(name, hash);
    return true;
}

RyNameRef RyNAME(const char *cstring)
{
    RyStringRef literal = RySTR(cstring);
    RyNameRef name;
    if (literal == nullptr || !RyNameCreate(literal, name)) return nullptr;
    return name;
}

RyNameRef RyNameLookupCaseless(RyStringRef string)
{
    return FindGroup(string, RyStringHash(string, kRyStringOptionFolded));
}

RyNameRef RyNameLookupIndex(int32_t index)
{
    char chars[12];
    uint32_t count = FormatIndex(index, chars);
    return FindIndex(chars, count, HashIndexChars(chars, count));
}

bool RyNameCreateIndexText(int32_t index, RyStringRef &r_text)
{
    // Made where the digits were written: a walk of an array's keys makes one text a key.
    char chars[12];
    uint32_t start = WriteIndexBackwards(index, chars);
    return RyStringCreateIndexText(chars + start, 11 - start, index, r_text);
}

bool RyNameRewriteIndexText(RyStringRef text, int32_t index)
{
    char chars[12];
    uint32_t start = WriteIndexBackwards(index, chars);
    return RyStringRewriteIndexText(text, chars + start, 11 - start, index);
}

bool RyNameTextIsIndex(RyStringRef text, int32_t &r_index)
{
    // Text held as UTF-16 is left to the name it converts to, so that nothing is converted here.
    const RyString *storage = RyStringStorage(text);
    if (RyStringGetIndexOfText(storage, r_index)) return true;
    return (storage->flags & kRyStringFlagUnicode) == 0 &&
           CharsAreIndex(storage->native, storage->owned.length, r_index);
}

bool RyNameIsIndex(RyNameRef name, int32_t &r_index)
{
    return (name->key & kIndexTextBit) != 0 && TextIsIndex(name->string, r_index);
}

RyStringRef RyNameGetString(RyNameRef name)
{
    return name->string;
}

const void *RyNameGetCaselessSearchKey(RyNameRef name)
{
    return KeyOf(name);
}

bool RyNameIsEmpty(RyNameRef name)
{
    return name == kRyEmptyName;
}

bool RyNameIsEqualTo(RyNameRef left, RyNameRef right, RyStringOptions options)
{
    if (left == right) return true;
    switch (options)
    {
    case kRyStringOptionExact:
        return false;
    case kRyStringOptionFolded:
        return KeyOf(left) == KeyOf(right);
    default:
        return RyStringIsEqualTo(left->string, right->string, options);
    }
}

bool RyNameIsEqualToCaseless(RyNameRef left, RyNameRef right)
{
    return left == right || KeyOf(left) == KeyOf(right);
}

void RyNameTableHoldShrinking(void)
{
    s_shrink_holds += 1;
}

void RyNameTableReleaseShrinking(void)
{
    s_shrink_holds -= 1;
    if (s_shrink_holds == 0 && TooFewGroups(s_bucket_count)) ShrinkBuckets();
}

uint32_t RyNameTableGetBucketCount(void)
{
    return s_bucket_count;
}

uint32_t RyNameTableGetGroupCount(void)
{
    return s_group_count;
}

uint32_t RyNameHashValue(RyNameRef name)
{
    return HashOf(name);
}

bool RyNameIsIndexText(RyNameRef name, int32_t index)
{
    char chars[12];
    uint32_t count = FormatIndex(index, chars);
    return RyStringIsEqualToNativeChars(name->string, chars, count, kRyStringOptionExact);
}

const void *RyNameChainSlot(uint32_t hash)
{
    return &s_buckets[hash & (s_bucket_count - 1)];
}

const void *RyNameChainHead(uint32_t hash)
{
    return s_buckets[hash & (s_bucket_count - 1)];
}

void RyNameDestroy(RyNameRef name)
{
    uint32_t bucket = HashOf(name) & (s_bucket_count - 1);
    if (s_buckets[bucket] == name)
        s_buckets[bucket] = NextOf(name);
    else
    {
        RyNameRef previous = s_buckets[bucket];
        while (NextOf(previous) != name)
            previous = NextOf(previous);
        SetNext(previous, NextOf(name));
    }

    if (IsFirstOfGroup(name))
    {
        // The constant names made at start-up are not counted.
        if (s_group_count > 0) s_group_count -= 1;
        if (s_shrink_holds == 0 && TooFewGroups(s_bucket_count)) ShrinkBuckets();
    }
    else
        RyValueRelease(KeyOf(name));
    RyValueRelease(name->string);
}

bool RyNameInitialize(void)
{
    if (!RyMemoryNewArray(kInitialBuckets, s_buckets)) return false;
    s_bucket_count = kInitialBuckets;
    if (!RyNameCreate(kRyEmptyString, kRyEmptyName) || !RyNameCreate(kRyTrueString, kRyTrueName) ||
        !RyNameCreate(kRyFalseString, kRyFalseName))
        return false;
    s_group_count = 0;
    return true;
}

void RyNameFinalize(void)
{
    for (RyNameRef *constant : {&kRyFalseName, &kRyTrueName, &kRyEmptyName})
    {
        RyValueRelease(*constant);
        *constant = nullptr;
    }
    RyMemoryDeleteArray(s_buckets);
    s_buckets = nullptr;
    s_bucket_count = 0;
    s_group_count = 0;
}

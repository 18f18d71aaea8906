// The two stored forms of arrays and the key tests they rest on.
#include "objects/io/array_streams.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "foundation/collections/data.h"
#include "foundation/strings/format.h"
#include "foundation/strings/string_compare.h"
#include "foundation/strings/string_encoding.h"
#include "foundation/values/error.h"
#include "foundation/values/memory.h"
#include "foundation/values/number.h"
#include "foundation/values/owned.h"
#include "objects/io/object_stream.h"
#include "objects/io/primitives.h"
#include "objects/io/text_cache.h"
#include "script/value_helpers.h"

namespace
{

// The entries of an array in stored order, freed on every way out.
struct Entries
{
    RyArrayEntry *items = nullptr;
    uint32_t count = 0;
    ~Entries() { RyMemoryDeallocate(items); }
    bool Make(RyArrayRef array) { return RyUtilArrayCopyEntries(array, items, count); }
};

enum : uint8_t
{
    kEntryEnd = 0,
    kEntryEmpty = 1,
    kEntryText = 2,
    kEntryNumber = 3,
    kEntryReal = 4,
    kEntryArray = 5,
};

constexpr uint32_t kClassicLongFlag = 1u << 30;
constexpr uint32_t kClassicCountMask = (1u << 30) - 1;

// A native copy of a string, freed on every way out.
struct NativeText
{
    char *chars = nullptr;
    uint32_t length = 0;
    ~NativeText() { RyMemoryDeallocate(chars); }
    bool Make(RyStringRef string) { return RyStringConvertToNative(string, chars, length); }
};

// The key as the object-stream form stores it: native text up to its first zero byte.
uint32_t NativeLength(RyNameRef key)
{
    return RyObjectOutputStreamMeasureString(RyNameGetString(key), false) - 1;
}

// The native text of the value as the object-stream form writes it.
uint32_t TextLength(RyValueRef value)
{
    switch (RyValueGetTypeCode(value))
    {
    case kRyValueTypeCodeName:
        return RyStringGetLength(RyNameGetString(RyValueAs<RyName>(value)));
    case kRyValueTypeCodeString:
        return RyStringGetLength(RyValueAs<RyString>(value));
    case kRyValueTypeCodeData:
        return RyDataGetLength(RyValueAs<RyData>(value));
    default:
        return 0;
    }
}

bool KeyText(const char *text, int32_t &r_value)
{
    // A value beyond the range of long comes back clamped, and so out of range here too.
    char *end = nullptr;
    long value = std::strtol(text, &end, 10);
    if (end == text || *end != 0 || value < INT32_MIN || value > INT32_MAX) return false;
    r_value = int32_t(value);
    return true;
}

// Lowest and highest integer key; false at the first key that is not an integer.
bool KeyRange(RyArrayRef array, int32_t &r_low, int32_t &r_high)
{
    int32_t low = INT32_MAX, high = INT32_MIN;
    uint64_t cursor = 0;
    RyNameRef key;
    RyValueRef value;
    while (RyArrayIterate(array, cursor, key, value))
    {
        int32_t integer;
        if (!RyUtilKeyToInteger(key, integer)) return false;
        if (integer < low) low = integer;
        if (integer > high) high = integer;
    }
    r_low = low;
    r_high = high;
    return true;
}

// The keys and texts one load has made, shared where they repeat.
struct LoadCaches
{
    RyIOTextCache names;
    RyIOTextCache texts;
};

RyIOStatus LoadFromObjectStream(RyArrayRef array, RyObjectInputStream &stream, uint32_t depth,
                                LoadCaches &caches);

uint32_t EntrySize(RyNameRef key, RyValueRef value, uint32_t depth);

// The sum of the entry sizes of the elements (only the array elements when asked).
uint64_t SumOfEntries(RyArrayRef array, bool arrays_only, uint32_t depth)
{
    uint64_t sum = 0;
    uint64_t cursor = 0;
    RyNameRef key;
    RyValueRef value;
    while (RyArrayIterate(array, cursor, key, value))
        if (!arrays_only || RyValueIsArray(value)) sum += EntrySize(key, value, depth);
    return sum;
}

// The entry size of a value under a key whose stored text takes k bytes before its zero.
uint32_t SizeWithKey(uint32_t k, RyValueRef value, uint32_t depth)
{
    switch (RyValueGetTypeCode(value))
    {
    case kRyValueTypeCodeBoolean:
        return value == RyValueOf(kRyTrue) ? k + 14 : k + 15;
    case kRyValueTypeCodeNumber:
        return k + 14;
    case kRyValueTypeCodeName:
    case kRyValueTypeCodeString:
    case kRyValueTypeCodeData:
        return k + TextLength(value) + 10;
    case kRyValueTypeCodeArray:
    {
        RyArrayRef array = RyValueAs<RyArray>(value);
        // An empty array is written as empty text.
        if (RyArrayIsEmpty(array)) return k + 10;
        if (depth >= kRyIOValueDepthLimit) return k + 11;
        return uint32_t(k + SumOfEntries(array, false, depth + 1) + 11);
    }
    default:
        return k + 6;
    }
}

uint32_t EntrySize(RyNameRef key, RyValueRef value, uint32_t depth)
{
    return SizeWithKey(NativeLength(key), value, depth);
}

RyIOStatus WriteNativeText(RyObjectOutputStream &stream, RyValueRef value)
{
    // A string held as native characters is written as it lies.
    if (RyValueGetTypeCode(value) == kRyValueTypeCodeString)
        if (const char *chars = RyStringGetNativeCharPtr(RyValueAs<RyString>(value)))
        {
            uint32_t length = RyStringGetLength(RyValueAs<RyString>(value));
            RY_IO_TRY(stream.WriteUInt32(length));
            return stream.WriteBytes(chars, length);
        }
    RyOwned<RyString> text;
    if (!RyUtilValueToString(value, text.out())) return kRyIOStatusError;
    NativeText native;
    if (!native.Make(text)) return kRyIOStatusError;
    RyIOStatus status = stream.WriteUInt32(native.length);
    if (status == kRyIOStatusNormal) status = stream.WriteBytes(native.chars, native.length);
    return status;
}

// Room that grows and stays for the whole of one save or copy, so that nested arrays take
// their space from it rather than each allocating its own.
template <typename T> struct Room
{
    T *items = nullptr;
    uint32_t capacity = 0;
    Room() = default;
    Room(const Room &) = delete;
    Room &operator=(const Room &) = delete;
    ~Room() { Release(); }
    void Release()
    {
        RyMemoryDeallocate(items);
        items = nullptr;
        capacity = 0;
    }
    bool Ensure(uint64_t count)
    {
        if (count <= capacity) return true;
        uint64_t grown = std::max<uint64_t>(count, uint64_t(capacity) * 2);
        if (grown > UINT32_MAX / sizeof(T)) return RyErrorThrowOutOfMemory();
        void *block = items;
        if (!RyMemoryReallocate(items, size_t(grown) * sizeof(T), block)) return false;
        items = static_cast<T *>(block);
        capacity = uint32_t(grown);
        return true;
    }
};

// An element with its key's text, as the order is built.
struct KeyedEntry
{
    RyKeyText key;
    RyValueRef value;
};

struct PrefixSlot
{
    uint64_t prefix;
    uint32_t index;
};

// What sorting a large array needs beside its elements.
struct SortRoom
{
    Room<PrefixSlot> slots;
};

// Below this many elements a comparison sort is as quick as counting bytes.
constexpr uint32_t kRadixLeast = 64;

bool EntryPrecedes(const KeyedEntry &left, const KeyedEntry &right)
{
    return RyUtilKeyTextPrecedes(left.key, right.key);
}

// Puts the elements in stored order. When every key is native text that order is the bytes'
// own, so a large array is sorted by its eight-byte prefixes, least significant byte first,
// skipping bytes every key shares; keys with the same prefix are then ordered by their whole
// text. Any other key leaves the comparison sort to order them all.
bool SortEntries(KeyedEntry *entries, uint32_t count, KeyedEntry *r_sorted, SortRoom &room)
{
    if (count == 1) r_sorted[0] = entries[0];
    if (count <= 1) return true;
    bool native = true;
    for (uint32_t i = 0; i < count && native; i++)
        native = entries[i].key.native != nullptr;
    if (!native || count < kRadixLeast)
    {
        std::memcpy(static_cast<void *>(r_sorted), entries, sizeof(KeyedEntry) * count);
        std::sort(r_sorted, r_sorted + count, EntryPrecedes);
        return true;
    }
    if (!room.slots.Ensure(uint64_t(count) * 2)) return false;
    PrefixSlot *from = room.slots.items;
    PrefixSlot *to = from + count;
    uint32_t counts[8][256] = {};
    for (uint32_t i = 0; i < count; i++)
    {
        uint64_t prefix = entries[i].key.prefix;
        from[i] = {prefix, i};
        for (uint32_t b = 0; b < 8; b++)
            counts[b][(prefix >> (8 * b)) & 0xFF]++;
    }
    for (uint32_t b = 0; b < 8; b++)
    {
        uint32_t *tally = counts[b];
        if (tally[(from[0].prefix >> (8 * b)) & 0xFF] == count) continue;
        uint32_t sum = 0;
        for (uint32_t v = 0; v < 256; v++)
        {
            uint32_t here = tally[v];
            tally[v] = sum;
            sum += here;
        }
        for (uint32_t i = 0; i < count; i++)
            to[tally[(from[i].prefix >> (8 * b)) & 0xFF]++] = from[i];
        std::swap(from, to);
    }
    for (uint32_t i = 0; i < count; i++)
        r_sorted[i] = entries[from[i].index];
    for (uint32_t i = 0; i < count;)
    {
        uint32_t j = i + 1;
        while (j < count && from[j].prefix == from[i].prefix)
            j++;
        if (j - i > 1) std::sort(r_sorted + i, r_sorted + j, EntryPrecedes);
        i = j;
    }
    return true;
}

// The elements of the arrays on the way down, one run each, a nested array's after its
// parent's, given back when it is written.
struct WriterRoom
{
    Room<KeyedEntry> entries;
    SortRoom sort;
    bool busy = false;
};

// Kept from one save to the next on each thread: a large array then costs no fresh pages each
// time it is saved. Room for more elements than this is given back after the save.
thread_local WriterRoom t_writer_room;
constexpr uint32_t kKeptEntries = 65536;

// The object-stream form of an array and of every array below it.
class ObjectStreamWriter
{
  public:
    ObjectStreamWriter(RyObjectOutputStream &stream, WriterRoom &room)
        : m_stream(stream), m_entries(room.entries), m_room(room.sort)
    {
    }
    RyIOStatus WriteArray(RyArrayRef array, bool arrays_only, uint32_t depth);

  private:
    RyIOStatus WriteEntry(const KeyedEntry &entry, uint32_t depth);

    RyObjectOutputStream &m_stream;
    Room<KeyedEntry> &m_entries;
    uint32_t m_used = 0;
    SortRoom &m_room;
};

RyIOStatus ObjectStreamWriter::WriteEntry(const KeyedEntry &entry, uint32_t depth)
{
    RyNameRef key = entry.key.key;
    RyValueRef value = entry.value;
    RyValueTypeCode code = RyValueGetTypeCode(value);
    bool nested = code == kRyValueTypeCodeArray && !RyArrayIsEmpty(RyValueAs<RyArray>(value));
    uint8_t kind;
    switch (code)
    {
    case kRyValueTypeCodeNull:
        kind = kEntryEmpty;
        break;
    case kRyValueTypeCodeNumber:
        kind = kEntryNumber;
        break;
    case kRyValueTypeCodeBoolean:
    case kRyValueTypeCodeName:
    case kRyValueTypeCodeString:
    case kRyValueTypeCodeData:
        kind = kEntryText;
        break;
    case kRyValueTypeCodeArray:
        kind = nested ? kEntryArray : kEntryText;
        break;
    default:
        return kRyIOStatusError;
    }
    // A native key is written as it lies, up to its first zero byte; its length gives the
    // entry's size without measuring the key again.
    const char *native = entry.key.native;
    uint32_t k = entry.key.length;
    if (native != nullptr)
    {
        if (k <= 16)
        {
            // Most keys are short: a loop is quicker than a call.
            uint32_t n = 0;
            while (n < k && native[n] != 0)
                n++;
            k = n;
        }
        else if (const void *zero = std::memchr(native, 0, k))
            k = uint32_t(static_cast<const char *>(zero) - native);
    }
    else
        k = NativeLength(key);
    RyIOStatus status = m_stream.WriteUInt8(kind);
    if (status == kRyIOStatusNormal)
        status = m_stream.WriteUInt32(SizeWithKey(k, value, depth) - 1);
    if (status == kRyIOStatusNormal && native != nullptr)
    {
        status = m_stream.WriteBytes(native, k);
        if (status == kRyIOStatusNormal) status = m_stream.WriteUInt8(0);
    }
    else if (status == kRyIOStatusNormal)
        status = m_stream.WriteString(RyNameGetString(key), false);
    if (status != kRyIOStatusNormal) return status;
    switch (kind)
    {
    case kEntryEmpty:
        return status;
    case kEntryNumber:
        return m_stream.WriteFloat64(RyNumberFetchAsReal(RyValueAs<RyNumber>(value)));
    case kEntryArray:
        return WriteArray(RyValueAs<RyArray>(value), false, depth + 1);
    default:
        return WriteNativeText(m_stream, value);
    }
}

RyIOStatus ObjectStreamWriter::WriteArray(RyArrayRef array, bool arrays_only, uint32_t depth)
{
    if (depth > kRyIOValueDepthLimit) return kRyIOStatusError;
    uint32_t count = RyArrayGetCount(array);
    uint32_t base = m_used;
    // The run holds the elements as they come and then, after them, in stored order.
    if (!m_entries.Ensure(uint64_t(base) + uint64_t(count) * 2)) return kRyIOStatusError;
    KeyedEntry *entries = m_entries.items + base;
    uint32_t filled = 0;
    uint64_t cursor = 0;
    RyNameRef key;
    RyValueRef value;
    while (filled < count && RyArrayIterate(array, cursor, key, value))
        entries[filled++] = {RyUtilKeyTextOf(key), value};
    if (!SortEntries(entries, filled, entries + filled, m_room)) return kRyIOStatusError;
    m_used = base + filled * 2;
    RyIOStatus status = m_stream.WriteUInt32(count);
    for (uint32_t i = 0; i < filled && status == kRyIOStatusNormal; i++)
    {
        // A nested array may move the runs, so each element is found again by position.
        KeyedEntry entry = m_entries.items[base + filled + i];
        if (arrays_only && !RyValueIsArray(entry.value)) continue;
        status = WriteEntry(entry, depth);
    }
    if (status == kRyIOStatusNormal) status = m_stream.WriteUInt8(kEntryEnd);
    m_used = base;
    return status;
}

// A native text from the cache, or made and kept there.
template <typename Make>
bool CachedValue(RyIOTextCache &cache, const char *chars, uint32_t length, RyValueRef &r_value,
                 Make make)
{
    const auto *bytes = reinterpret_cast<const uint8_t *>(chars);
    if (length > RyIOTextCache::kLongest) return make(r_value);
    RyValueRef held;
    uint32_t slot = cache.SlotFor(bytes, length, held);
    if (held != nullptr)
    {
        r_value = RyValueRetain(held);
        return true;
    }
    if (!make(r_value)) return false;
    cache.Keep(slot, bytes, length, r_value);
    return true;
}

RyIOStatus ReadEntryValue(uint8_t kind, RyObjectInputStream &stream, RyValueRef &r_value,
                          uint32_t depth, LoadCaches &caches)
{
    switch (kind)
    {
    case kEntryEmpty:
        r_value = RyValueRetain(RyValueOf(kRyEmptyString));
        return kRyIOStatusNormal;
    case kEntryText:
    {
        uint32_t length;
        RY_IO_TRY(stream.ReadUInt32(length));
        RyStringRef string;
        if (length > RyIOTextCache::kLongest)
        {
            RY_IO_TRY(stream.ReadNativeText(length, string));
            r_value = RyValueOf(string);
            return kRyIOStatusNormal;
        }
        const uint8_t *bytes = nullptr;
        RY_IO_TRY(stream.ReadInPlace(length, bytes));
        const auto *chars = reinterpret_cast<const char *>(bytes);
        bool made = CachedValue(caches.texts, chars, length, r_value,
                                [&](RyValueRef &r_made)
                                {
                                    if (!RyStringCreateWithNativeChars(chars, length, string))
                                        return false;
                                    r_made = RyValueOf(string);
                                    return true;
                                });
        return made ? kRyIOStatusNormal : kRyIOStatusError;
    }
    case kEntryNumber:
    case kEntryReal:
    {
        double real;
        RyIOStatus status = stream.ReadFloat64(real);
        if (status != kRyIOStatusNormal) return status;
        RyNumberRef number;
        if (!RyNumberCreateWithReal(real, number)) return kRyIOStatusError;
        r_value = RyValueOf(number);
        return status;
    }
    case kEntryArray:
    {
        RyOwned<RyArray> nested;
        if (!RyArrayCreateMutable(nested.out())) return kRyIOStatusError;
        RyIOStatus status = LoadFromObjectStream(nested, stream, depth + 1, caches);
        if (status == kRyIOStatusNormal) r_value = RyValueOf(nested.take());
        return status;
    }
    default:
        return kRyIOStatusError;
    }
}

// The key of an entry: by index when its text is a plain decimal from 1, so that no name is
// made for it, else as a name.
RyIOStatus ReadEntryKey(RyObjectInputStream &stream, LoadCaches &caches, RyNameRef &r_name,
                        int32_t &r_index)
{
    r_index = 0;
    if (RyIOGetMacCharacters()) return stream.ReadTranslatedCName(r_name);
    const char *text = nullptr;
    uint32_t length = 0;
    char *copy = nullptr;
    RY_IO_TRY(stream.ReadCString(text, length, copy));
    bool made = true;
    int32_t index = 0;
    if (RyUtilTextIsPlainIndex(text, length, index) && index != 0)
        r_index = index;
    else
    {
        RyValueRef name = nullptr;
        made = CachedValue(caches.names, text, length, name,
                           [&](RyValueRef &r_made)
                           {
                               RyNameRef created;
                               if (!RyNameCreateWithNativeChars(text, length, created))
                                   return false;
                               r_made = RyValueOf(created);
                               return true;
                           });
        if (made) r_name = RyValueAs<RyName>(name);
    }
    std::free(copy);
    return made ? kRyIOStatusNormal : kRyIOStatusError;
}

RyIOStatus LoadFromObjectStream(RyArrayRef array, RyObjectInputStream &stream, uint32_t depth,
                                LoadCaches &caches)
{
    if (depth > kRyIOValueDepthLimit) return kRyIOStatusError;
    // The count and the sizes are not needed: the entries end at a kind byte of 0.
    uint32_t ignored;
    RyIOStatus status = stream.ReadUInt32(ignored);
    for (;;)
    {
        uint8_t kind;
        if (status == kRyIOStatusNormal) status = stream.ReadUInt8(&kind);
        if (status != kRyIOStatusNormal) return kRyIOStatusError;
        if (kind == kEntryEnd) return status;
        status = stream.ReadUInt32(ignored);
        RyOwned<RyName> key;
        int32_t index = 0;
        if (status == kRyIOStatusNormal) status = ReadEntryKey(stream, caches, key.out(), index);
        if (status != kRyIOStatusNormal) return kRyIOStatusError;
        RyOwned<RyValue> value;
        status = ReadEntryValue(kind, stream, value.out(), depth, caches);
        if (status != kRyIOStatusNormal) return kRyIOStatusError;
        bool stored = index != 0 ? RyArrayStoreValueAtIndex(array, index, value)
                                 : RyArrayStoreValue(array, true, key, value);
        if (!stored) return kRyIOStatusError;
    }
}

} // namespace

RyKeyText RyUtilKeyTextOf(RyNameRef key)
{
    RyStringRef string = RyNameGetString(key);
    RyKeyText text = {key, RyStringGetNativeCharPtr(string), RyStringGetLength(string), 0};
    if (text.native != nullptr)
        for (uint32_t i = 0; i < 8; i++)
            text.prefix = text.prefix << 8 | (i < text.length ? uint8_t(text.native[i]) : 0);
    return text;
}

bool RyUtilKeyTextPrecedesSlowly(const RyKeyText &left, const RyKeyText &right)
{
    if (left.native == nullptr || right.native == nullptr)
        return RyStringCompareTo(RyNameGetString(left.key), RyNameGetString(right.key),
                                 kRyStringOptionExact) < 0;
    // Native texts compare exactly byte by byte, and a prefix comes first.
    uint32_t common = std::min(left.length, right.length);
    int order = common != 0 ? std::memcmp(left.native, right.native, common) : 0;
    return order != 0 ? order < 0 : left.length < right.length;
}

bool RyUtilArrayCopyEntries(RyArrayRef array, RyArrayEntry *&r_entries, uint32_t &r_count)
{
    uint32_t count = RyArrayGetCount(array);
    Room<KeyedEntry> keyed;
    SortRoom room;
    RyArrayEntry *entries = nullptr;
    if (!keyed.Ensure(uint64_t(count) * 2 + 1) ||
        !RyMemoryAllocate(sizeof(RyArrayEntry) * (count != 0 ? count : 1),
                          reinterpret_cast<void *&>(entries)))
        return false;
    uint64_t cursor = 0;
    uint32_t filled = 0;
    RyNameRef key;
    RyValueRef value;
    while (filled < count && RyArrayIterate(array, cursor, key, value))
        keyed.items[filled++] = {RyUtilKeyTextOf(key), value};
    KeyedEntry *sorted = keyed.items + filled;
    if (!SortEntries(keyed.items, filled, sorted, room))
    {
        RyMemoryDeallocate(entries);
        return false;
    }
    for (uint32_t i = 0; i < filled; i++)
        entries[i] = {sorted[i].key.key, sorted[i].value};
    r_entries = entries;
    r_count = filled;
    return true;
}

bool RyValueIsArray(RyValueRef value)
{
    return RyValueGetTypeCode(value) == kRyValueTypeCodeArray;
}

bool RyUtilValueToString(RyValueRef value, RyStringRef &r_string)
{
    return RyValueCopyAsText(value, r_string);
}

bool RyUtilStringToInt32(RyStringRef string, int32_t &r_value)
{
    NativeText native;
    if (!native.Make(string))
    {
        RyErrorReset();
        return false;
    }
    return std::strlen(native.chars) == native.length && KeyText(native.chars, r_value);
}

bool RyUtilTextIsPlainIndex(const char *chars, uint32_t length, int32_t &r_value)
{
    if (length == 0 || length > 10 || (chars[0] == '0' && length > 1)) return false;
    uint64_t value = 0;
    for (uint32_t i = 0; i < length; i++)
    {
        if (chars[i] < '0' || chars[i] > '9') return false;
        value = value * 10 + uint64_t(chars[i] - '0');
    }
    if (value > uint64_t(INT32_MAX)) return false;
    r_value = int32_t(value);
    return true;
}

bool RyUtilKeyIsPlainIndex(RyNameRef key, int32_t &r_value)
{
    RyStringRef string = RyNameGetString(key);
    uint32_t length = RyStringGetLength(string);
    char copy[10];
    if (length == 0 || length > sizeof copy) return false;
    // Text held as native characters is read where it lies; other text is copied, a character
    // without a native form becoming "?", which no digit is.
    const char *digits = RyStringGetNativeCharPtr(string);
    if (digits == nullptr)
    {
        (void)RyStringGetNativeChars(string, RyRange{0, length}, copy);
        digits = copy;
    }
    return RyUtilTextIsPlainIndex(digits, length, r_value);
}

bool RyUtilKeyToInteger(RyNameRef key, int32_t &r_value)
{
    // Plain decimals are what nearly every integer key is; their cached number, if any, can
    // only be the same integer.
    if (RyUtilKeyIsPlainIndex(key, r_value)) return true;
    RyStringRef string = RyNameGetString(key);
    uint32_t length = RyStringGetLength(string);
    if (length > 1 && RyStringGetCharAtIndex(string, 0) == u'0') return false;
    double cached;
    if (RyStringGetNumericValue(string, cached))
    {
        if (cached < double(INT32_MIN) || cached > double(INT32_MAX)) return false;
        r_value = int32_t(cached);
        return true;
    }
    // Base-10 text begins with white space, a sign or a digit; anything else is no integer,
    // told without a native copy of the key.
    char16_t first = length != 0 ? RyStringGetCharAtIndex(string, 0) : u'\0';
    if (!(first == u' ' || (first >= u'\t' && first <= u'\r') || first == u'+' || first == u'-' ||
          (first >= u'0' && first <= u'9')))
        return false;
    int32_t value;
    if (!RyUtilStringToInt32(string, value)) return false;
    (void)RyStringSetNumericValue(string, value);
    r_value = value;
    return true;
}

bool RyUtilArrayIsSequence(RyArrayRef array)
{
    int32_t low, high;
    if (RyArrayIsEmpty(array) || !KeyRange(array, low, high)) return false;
    return low == 1 && int64_t(high) - low + 1 == int64_t(RyArrayGetCount(array));
}

bool RyUtilArrayGetSequenceStart(RyArrayRef array, int32_t &r_first)
{
    int32_t low, high;
    if (RyArrayIsEmpty(array) || !KeyRange(array, low, high)) return false;
    if (int64_t(high) - low + 1 != int64_t(RyArrayGetCount(array))) return false;
    r_first = low;
    return true;
}

bool RyUtilArrayHasNestedArray(RyArrayRef array)
{
    uint64_t cursor = 0;
    RyNameRef key;
    RyValueRef value;
    while (RyArrayIterate(array, cursor, key, value))
        if (RyValueIsArray(value)) return true;
    return false;
}

bool RyUtilArrayToList(RyArrayRef array, char delimiter, RyStringRef &r_text)
{
    RyOwned<RyList> list;
    if (!RyListCreateMutable(delimiter, list.out())) return false;
    uint64_t cursor = 0;
    RyNameRef key;
    RyValueRef value;
    while (RyArrayIterate(array, cursor, key, value))
    {
        RyOwned<RyString> text;
        if (!RyUtilValueToString(value, text.out()) || !RyListAppend(list, RyValueOf(text.get())))
            return false;
    }
    return RyListCopyAsString(list, r_text);
}

bool RyUtilListAppendCString(RyListRef list, const char *cstring)
{
    const char *text = cstring != nullptr ? cstring : "";
    return RyListAppendNativeChars(list, text, uint32_t(std::strlen(text)));
}

bool RyUtilListAppendInteger(RyListRef list, int32_t value)
{
    return RyListAppendFormat(list, "%d", value);
}

bool RyUtilListAppendUnsigned(RyListRef list, uint32_t value)
{
    return RyListAppendFormat(list, "%u", value);
}

RyIOStatus RyUtilArraySave(RyArrayRef array, RyIOHandle *handle)
{
    uint32_t count = 0;
    bool long_values = false;
    uint64_t cursor = 0;
    RyNameRef key;
    RyValueRef value;
    while (RyArrayIterate(array, cursor, key, value))
    {
        if (RyValueIsArray(value)) continue;
        count++;
        RyValueTypeCode code = RyValueGetTypeCode(value);
        if ((code == kRyValueTypeCodeString || code == kRyValueTypeCodeData) &&
            TextLength(value) > 65535)
            long_values = true;
    }
    RyIOStatus status =
        RyIOWriteUInt32((count & kClassicCountMask) | (long_values ? kClassicLongFlag : 0), handle);
    Entries entries;
    if (!entries.Make(array)) return kRyIOStatusError;
    for (uint32_t i = 0; i < entries.count && status == kRyIOStatusNormal; i++)
    {
        key = entries.items[i].key;
        value = entries.items[i].value;
        if (RyValueIsArray(value)) continue;
        NativeText native_key;
        RyOwned<RyString> text;
        NativeText native_value;
        if (!native_key.Make(RyNameGetString(key)) || !RyUtilValueToString(value, text.out()) ||
            !native_value.Make(text))
            return kRyIOStatusError;
        // Every key, the empty one too, is written with its terminator.
        uint32_t key_length = native_key.length < 254 ? native_key.length : 254;
        status = RyIOWriteUInt8(uint8_t(key_length + 1), handle);
        if (status == kRyIOStatusNormal)
            status = RyIOWriteBytes(native_key.chars, key_length, 1, handle);
        if (status == kRyIOStatusNormal) status = RyIOWriteUInt8(0, handle);
        if (status != kRyIOStatusNormal) return status;
        uint32_t length = native_value.length;
        if (long_values)
            status = RyIOWriteUInt32(length, handle);
        else
        {
            if (length > 65535) length = 65535;
            status = RyIOWriteUInt16(uint16_t(length), handle);
        }
        if (status == kRyIOStatusNormal)
            status = RyIOWriteBytes(native_value.chars, length, 1, handle);
    }
    return status;
}

RyIOStatus RyUtilArrayLoad(RyArrayRef array, RyIOHandle *handle)
{
    uint32_t header;
    RyIOStatus status = RyIOReadUInt32(header, handle);
    if (status != kRyIOStatusNormal) return status;
    uint32_t count = header & kClassicCountMask;
    uint32_t prefix = (header & kClassicLongFlag) != 0 ? 4 : 2;
    for (uint32_t i = 0; i < count; i++)
    {
        char *key_chars = nullptr;
        uint32_t key_length = 0;
        status = RyIOReadCountedBytes(key_chars, key_length, handle, 1, true, true);
        if (status != kRyIOStatusNormal) return status;
        RyOwned<RyName> key;
        bool made = RyNameCreateWithNativeChars(key_chars, key_length, key.out());
        RyMemoryDeallocate(key_chars);
        if (!made) return kRyIOStatusError;
        char *value_chars = nullptr;
        uint32_t value_length = 0;
        status = RyIOReadCountedBytes(value_chars, value_length, handle, prefix, false, false);
        if (status != kRyIOStatusNormal) return status;
        RyOwned<RyString> value;
        made = RyStringCreateWithNativeChars(value_chars, value_length, value.out());
        RyMemoryDeallocate(value_chars);
        if (!made || !RyArrayStoreValue(array, false, key, RyValueOf(value.get())))
            return kRyIOStatusError;
    }
    return kRyIOStatusNormal;
}

uint32_t RyUtilArrayEntrySize(RyNameRef key, RyValueRef value)
{
    return EntrySize(key, value, 0);
}

uint32_t RyUtilArrayMeasure(RyArrayRef array, bool arrays_only)
{
    if (arrays_only && !RyUtilArrayHasNestedArray(array)) return 0;
    return uint32_t(SumOfEntries(array, arrays_only, 0) + 5);
}

RyIOStatus RyUtilArraySaveToObjectStream(RyArrayRef array, bool arrays_only,
                                         RyObjectOutputStream &stream)
{
    if (t_writer_room.busy)
    {
        WriterRoom room;
        ObjectStreamWriter writer(stream, room);
        return writer.WriteArray(array, arrays_only, 0);
    }
    t_writer_room.busy = true;
    ObjectStreamWriter writer(stream, t_writer_room);
    RyIOStatus status = writer.WriteArray(array, arrays_only, 0);
    t_writer_room.busy = false;
    if (t_writer_room.entries.capacity > kKeptEntries)
    {
        t_writer_room.entries.Release();
        t_writer_room.sort.slots.Release();
    }
    return status;
}

RyIOStatus RyUtilArrayLoadFromObjectStream(RyArrayRef array, RyObjectInputStream &stream)
{
    LoadCaches caches;
    return LoadFromObjectStream(array, stream, 0, caches);
}

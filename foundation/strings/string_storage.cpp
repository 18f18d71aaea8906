// String records: creation, copies with copy-on-write sharing, freezing and buffer growth.
#include <algorithm>
#include <cstring>
#include <initializer_list>

#include "foundation/strings/string_encoding.h"
#include "foundation/strings/string_internal.h"
#include "foundation/values/error.h"
#include "foundation/values/memory.h"
#include "foundation/values/owned.h"

// Builds string records and decides when strings share one buffer and when the text is copied.
// Copying a mutable string moves its buffer into an immutable base and leaves the original reading
// from it. RyStringResolveForWrite gives such a string a buffer of its own again, which must
// happen before RyStringEnsureRoom or RyStringDeleteUnits edits the text in place. Text lies in
// the record's own block, in a separate buffer or in a base, and flags tell which, so flags and
// pointer must change together. Functions ending in AndRelease give up their argument only when
// they succeed.
RyStringRef kRyEmptyString = nullptr;

namespace
{

constexpr size_t UnitSize(bool unicode)
{
    return unicode ? sizeof(char16_t) : sizeof(char);
}

// Hands out a new reference to the shared empty string. While kRyEmptyString is still null, each
// call builds a separate record with a one-byte buffer instead, so two empty strings need not be
// the same record.
bool CreateEmpty(RyStringRef &r_string)
{
    if (kRyEmptyString != nullptr)
    {
        r_string = RyValueRetain(kRyEmptyString);
        return true;
    }
    void *buffer;
    if (!RyMemoryNew(1, buffer)) return false;
    if (!RyStringCreateWithBuffer(0, buffer, 0, 0, r_string))
    {
        RyMemoryDeallocate(buffer);
        return false;
    }
    return true;
}

// Reserves one unit more than count for the terminating zero, which the caller must write: 3
// UTF-16 units take 8 bytes, 3 native ones take 4.
bool AllocateUnits(uint32_t count, bool unicode, void *&r_buffer)
{
    return RyMemoryAllocate((size_t(count) + 1) * UnitSize(unicode), r_buffer);
}

// Copies the units as they are, without trying native storage. The callers have already turned
// away null, zero and overlong input, so nothing is checked here.
bool CreateUnicode(const char16_t *units, uint32_t count, RyStringRef &r_string)
{
    void *buffer;
    if (!AllocateUnits(count, true, buffer)) return false;
    auto *copy = static_cast<char16_t *>(buffer);
    std::memcpy(copy, units, count * sizeof(char16_t));
    copy[count] = 0;
    if (!RyStringCreateWithBuffer(kRyStringFlagUnicode, buffer, count, 0, r_string))
    {
        RyMemoryDeallocate(buffer);
        return false;
    }
    return true;
}

// A new mutable string that reads its characters from an immutable base.
bool CreateIndirect(RyStringRef base, RyStringRef &r_string)
{
    RyStringRef string;
    if (!RyValueAllocate(kRyValueTypeCodeString, string)) return false;
    // The indirect flag is set together with the mutable one, and callers pass either an immutable
    // string or the base of an indirect one. A base is therefore never indirect itself and reading
    // it takes one step.
    string->flags |= kRyStringFlagMutable | kRyStringFlagIndirect;
    string->base = RyValueRetain(base);
    r_string = string;
    return true;
}

// Turns a mutable string that owns its buffer into one indirect to a new immutable string
// holding that buffer, and answers the new string (borrowed).
bool FreezeShared(RyStringRef string, RyStringRef &r_base)
{
    // A buffer inside the record's block cannot be handed to another record, so it is moved out
    // first. Compacting then trims the spare room, because the base is created with capacity 0.
    if (!RyStringDetachInline(string) || !RyStringCompact(string)) return false;
    RyStringRef base;
    if (string->owned.length != 0)
    {
        // Only the storage form and the native-capable mark describe the new base; the string's
        // other flags are not passed on.
        uint32_t flags = string->flags & (kRyStringFlagUnicode | kRyStringFlagNativeCapable);
        if (!RyStringCreateWithBuffer(flags, string->buffer, string->owned.length, 0, base))
            return false;
    }
    else
    {
        if (!CreateEmpty(base)) return false;
        // An empty text needs no base of its own, so the buffer is freed, but only once the empty
        // string is in hand. A failure before this point leaves the string with its buffer.
        RyMemoryDeallocate(string->buffer);
    }
    // Nothing from here on can fail. The record gives up its buffer and changes its flags in one
    // go, so no caller sees it half converted.
    RyStringDropNativeShadow(string);
    string->buffer = nullptr;
    string->flags =
        (string->flags & ~kRyStringStorageFlags) | kRyStringFlagMutable | kRyStringFlagIndirect;
    // The reference that came with creating the base passes to the string without a retain. A
    // caller that wants to keep the base must retain it.
    string->base = base;
    r_base = base;
    return true;
}

// Buffers of one size recycled between the strings that come and go most often, names and
// long ids of a few dozen characters: a run of "create" then costs no allocator call for its
// results. Only native buffers of exactly this capacity return here, so a taken one always
// holds what its capacity says; the cache works between the string module's start and end,
// as the value pool does, and never holds more than a few.
constexpr uint32_t kRecycledCapacity = 63;
// Texts from 32 to 63 characters use the cache. The lower bound is also the size of each of the
// two copies in CopyRecycledLength, so it cannot change alone.
constexpr uint32_t kRecycledShortest = 32;
// With blocks of 64 bytes, the cache holds at most 1024 bytes.
constexpr uint32_t kRecycledLimit = 16;

// A stack: blocks below count are free buffers that no string refers to, and the last one returned
// is the first one taken.
struct RecycledBuffers
{
    bool active;
    uint32_t count;
    void *blocks[kRecycledLimit];
};

RecycledBuffers s_recycled = {};

// A text of a recycled buffer's lengths as two overlapping copies of the shortest: a copy whose
// length the compiler knows only to lie in that range becomes a string instruction, whose
// start-up costs more than the copy itself, and every long id that "create" reports pays it.
static_assert(kRecycledShortest * 2 > kRecycledCapacity);
inline void CopyRecycledLength(char *to, const char *from, uint32_t length)
{
    std::memcpy(to, from, kRecycledShortest);
    // For a length of 40 the first copy fills bytes 0 to 31 and this one bytes 8 to 39. A length
    // under 32 would make it start before the buffer, so callers must check the range.
    std::memcpy(to + length - kRecycledShortest, from + length - kRecycledShortest,
                kRecycledShortest);
}

// Pops a cached block, or allocates one of the same 64 bytes when the stack is empty. A popped
// block still holds old text, so the caller must write the characters and the terminator.
bool TakeRecycledBuffer(void *&r_buffer)
{
    if (s_recycled.count != 0)
    {
        r_buffer = s_recycled.blocks[--s_recycled.count];
        return true;
    }
    return RyMemoryAllocate(kRecycledCapacity + 1, r_buffer);
}

// Whether the string's own buffer is one the cache takes back. A base whose buffer a copy took
// over keeps its capacity but holds no buffer.
bool IsRecyclable(const RyString *string)
{
    // The flags are tested before the capacity because an indirect string has no buffer of its
    // own. Capacity counts units, so a UTF-16 buffer of capacity 63 takes 128 bytes and must not
    // enter a stack of 64-byte blocks.
    return s_recycled.active && s_recycled.count < kRecycledLimit &&
           (string->flags & (kRyStringFlagIndirect | kRyStringFlagUnicode)) == 0 &&
           string->owned.capacity == kRecycledCapacity && string->buffer != nullptr;
}

// Clamps against the length of the storage, which for an indirect string is that of its base.
RyRange RawRange(const RyString *string, RyRange range)
{
    return RyRangeClamp(range, RyStringStorageLength(string));
}

} // namespace

RyRange RyRangeClamp(RyRange range, uint32_t length)
{
    uint32_t start = range.offset < length ? range.offset : length;
    // Shortens the length so that offset plus length cannot pass 0xFFFFFFFF. For a text of 5
    // units, offset 3 with length 0xFFFFFFFF ends at 0xFFFFFFFF, is cut to 5 and gives offset 3,
    // length 2; offset 7 with length 2 gives offset 5, length 0.
    uint32_t reach =
        range.length < 0xFFFFFFFFu - range.offset ? range.length : 0xFFFFFFFFu - range.offset;
    uint64_t end = uint64_t(range.offset) + reach;
    if (end > length) end = length;
    if (end < start) end = start;
    return {start, uint32_t(end) - start};
}

namespace
{

// On success the record owns the buffer; on failure the buffer still belongs to the caller, who
// must free it. A capacity of 0 records no spare room, so the first insertion reallocates.
bool CreateWithBuffer(uint32_t flags, void *buffer, uint32_t length, uint32_t capacity,
                      RyStringRef &r_string)
{
    RyStringRef string;
    if (!RyValueAllocate(kRyValueTypeCodeString, string)) return false;
    // The flags are added to those the allocation has set, such as the type code's, instead of
    // replacing them.
    string->flags |= flags;
    string->owned.length = length;
    string->owned.capacity = capacity;
    string->buffer = buffer;
    r_string = string;
    return true;
}

} // namespace

bool RyStringCreateWithBuffer(uint32_t flags, void *buffer, uint32_t length, uint32_t capacity,
                              RyStringRef &r_string)
{
    return CreateWithBuffer(flags, buffer, length, capacity, r_string);
}

namespace
{

// A short native text in the record's own block: counters joined to a word, keys and names
// come by the hundred thousand, and a block of their own for a few characters would double
// their allocations and add a block's overhead to each.
bool CreateInline(const char *chars, uint32_t length, RyStringRef &r_string)
{
    // One allocation holds the record, the characters and the terminator, so the text begins right
    // behind the record and lives exactly as long as it does.
    RyValueRef value;
    if (!RyValueAllocate(kRyValueTypeCodeString, sizeof(RyString) + length + 1, value))
        return false;
    auto *string = static_cast<RyStringRef>(value);
    char *text = reinterpret_cast<char *>(string + 1);
    std::memcpy(text, chars, length);
    text[length] = 0;
    // Without this flag RyStringReleaseBuffer would pass an address inside the record to the
    // allocator.
    string->flags |= kRyStringFlagInline;
    string->owned.length = length;
    string->native = text;
    r_string = string;
    return true;
}

} // namespace

// Moves an inline text, terminator included, into a separate buffer that can be reallocated or
// handed to another string. The bytes behind the record stay unused until the record goes. On
// failure the string is unchanged.
bool RyStringDetachInline(RyStringRef string)
{
    if ((string->flags & kRyStringFlagInline) == 0) return true;
    size_t size =
        (size_t(string->owned.length) + 1) * UnitSize((string->flags & kRyStringFlagUnicode) != 0);
    void *buffer;
    if (!RyMemoryAllocateCopy(string->buffer, size, buffer)) return false;
    string->buffer = buffer;
    string->flags &= ~kRyStringFlagInline;
    return true;
}

// An inline text has nothing to free, so only its flag is cleared. The buffer pointer is left
// stale in both cases; the caller must set a new one or be destroying the string.
void RyStringReleaseBuffer(RyStringRef string)
{
    if ((string->flags & kRyStringFlagInline) != 0)
        string->flags &= ~kRyStringFlagInline;
    else
        RyMemoryDeallocate(string->buffer);
}

bool RyStringCreateWithNativeChars(const char *chars, uint32_t length, RyStringRef &r_string)
{
    if (chars == nullptr || length == 0) return CreateEmpty(r_string);
    if (length > kRyStringMaximumLength) return RyErrorThrowOutOfMemory();
    if (length <= kRyStringInlineLongest) return CreateInline(chars, length, r_string);
    // A text too long for the record's block takes one of two paths. At 40 characters it gets a
    // 64-byte block that can be recycled; at 100 it gets exactly 101 bytes.
    bool recycled = s_recycled.active && length >= kRecycledShortest && length <= kRecycledCapacity;
    void *buffer;
    if (!(recycled ? TakeRecycledBuffer(buffer) : AllocateUnits(length, false, buffer)))
        return false;
    if (recycled)
        CopyRecycledLength(static_cast<char *>(buffer), chars, length);
    else
        std::memcpy(buffer, chars, length);
    static_cast<char *>(buffer)[length] = 0;
    // Recording the full capacity of 63, even for 40 characters, is what lets IsRecyclable
    // recognise the block when the string is destroyed.
    if (!CreateWithBuffer(0, buffer, length, recycled ? kRecycledCapacity : 0, r_string))
    {
        RyMemoryDeallocate(buffer);
        return false;
    }
    return true;
}

bool RyStringCreateWithCString(const char *cstring, RyStringRef &r_string)
{
    if (cstring == nullptr) return CreateEmpty(r_string);
    size_t length = std::strlen(cstring);
    // Compared while still a size_t: narrowed first, a length of 0x100000003 would pass as 3.
    if (length > kRyStringMaximumLength) return RyErrorThrowOutOfMemory();
    return RyStringCreateWithNativeChars(cstring, uint32_t(length), r_string);
}

bool RyStringCreateWithCStringAndRelease(char *cstring, RyStringRef &r_string)
{
    // The characters are copied before the caller's block is freed, and a failure leaves that
    // block with the caller.
    if (!RyStringCreateWithCString(cstring, r_string)) return false;
    RyMemoryDeallocate(cstring);
    return true;
}

bool RyStringCreateWithNativeCharsAndRelease(char *chars, uint32_t length, RyStringRef &r_string)
{
    // Passing the length as the buffer size says there is no room for a terminator, so a non-empty
    // block is reallocated by one byte.
    return RyStringCreateWithNativeCharBufferAndRelease(chars, length, length, r_string);
}

// Adopts the caller's block as the string's buffer instead of copying it. The spare bytes become
// capacity: 5 characters in a block of 64 give a capacity of 63.
bool RyStringCreateWithNativeCharBufferAndRelease(char *buffer, uint32_t length,
                                                  uint32_t buffer_size, RyStringRef &r_string)
{
    if (length == 0)
    {
        // An empty text keeps no block, so the caller's is freed here; success consumes it on this
        // path too.
        if (!CreateEmpty(r_string)) return false;
        RyMemoryDeallocate(buffer);
        return true;
    }
    if (length > kRyStringMaximumLength) return RyErrorThrowOutOfMemory();
    // The record comes first, so that a failure leaves the caller's buffer where it was.
    RyOwned<RyString> string;
    if (!RyStringCreateWithBuffer(0, nullptr, length, 0, string.out())) return false;
    char *storage = buffer;
    uint32_t size = buffer_size;
    // A block of 5 bytes holding 5 characters grows to 6 and ends with capacity 5. If that fails,
    // the new record is dropped while its buffer is still null, so the caller's block is not freed
    // with it.
    if (size < length + 1)
    {
        if (!RyMemoryReallocateUnits(buffer, size_t(length) + 1, storage)) return false;
        size = length + 1;
    }
    storage[length] = 0;
    string->native = storage;
    string->owned.capacity = size - 1;
    r_string = string.take();
    return true;
}

// Tries native storage first, one byte per unit, and falls back to UTF-16 when the mapping fails.
// Text that fits native storage therefore takes half the space.
bool RyStringCreateWithChars(const char16_t *units, uint32_t count, RyStringRef &r_string)
{
    if (units == nullptr || count == 0) return CreateEmpty(r_string);
    if (count > kRyStringMaximumLength) return RyErrorThrowOutOfMemory();
    void *buffer;
    if (!AllocateUnits(count, false, buffer)) return false;
    auto *native = static_cast<char *>(buffer);
    uint32_t mapped;
    if (RyUnicodeCharsToNative(units, count, native, mapped, '?'))
    {
        native[count] = 0;
        if (!RyStringCreateWithBuffer(0, buffer, count, 0, r_string))
        {
            RyMemoryDeallocate(buffer);
            return false;
        }
        return true;
    }
    // The partly filled native buffer is of no use once a unit has failed to map; the UTF-16 copy
    // starts again from the caller's units.
    RyMemoryDeallocate(buffer);
    return CreateUnicode(units, count, r_string);
}

bool RyStringCreateWithCharsAndRelease(char16_t *units, uint32_t count, RyStringRef &r_string)
{
    if (!RyStringCreateWithChars(units, count, r_string)) return false;
    RyMemoryDeallocate(units);
    return true;
}

// Keeps UTF-16 storage even for text that would fit native storage, where RyStringCreateWithChars
// would choose native. Empty input still gives the shared empty string.
bool RyStringCreateUnicodeWithChars(const char16_t *units, uint32_t count, RyStringRef &r_string)
{
    if (units == nullptr || count == 0) return CreateEmpty(r_string);
    if (count > kRyStringMaximumLength) return RyErrorThrowOutOfMemory();
    return CreateUnicode(units, count, r_string);
}

bool RyStringCreateWithWString(const char16_t *wstring, RyStringRef &r_string)
{
    if (wstring == nullptr) return CreateEmpty(r_string);
    size_t count = 0;
    while (wstring[count] != 0)
        count++;
    // Checked before the count is narrowed to 32 bits for RyStringCreateWithChars.
    if (count > kRyStringMaximumLength) return RyErrorThrowOutOfMemory();
    return RyStringCreateWithChars(wstring, uint32_t(count), r_string);
}

bool RyStringCreateWithWStringAndRelease(char16_t *wstring, RyStringRef &r_string)
{
    if (!RyStringCreateWithWString(wstring, r_string)) return false;
    RyMemoryDeallocate(wstring);
    return true;
}

bool RyStringCreateMutable(uint32_t initial_capacity, RyStringRef &r_string)
{
    if (initial_capacity > kRyStringMaximumLength) return RyErrorThrowOutOfMemory();
    // The growth units include the place of the terminator, so the capacity recorded below is one
    // less than the bytes allocated.
    uint32_t units = RyStringGrowthUnits(initial_capacity);
    void *buffer;
    if (!RyMemoryAllocate(units, buffer)) return false;
    static_cast<char *>(buffer)[0] = 0;
    if (!RyStringCreateWithBuffer(kRyStringFlagMutable, buffer, 0, units - 1, r_string))
    {
        RyMemoryDeallocate(buffer);
        return false;
    }
    return true;
}

namespace
{

// Concatenation; a separator of -1 means none.
bool Concatenate(RyStringRef first, RyStringRef second, int32_t separator, RyStringRef &r_string)
{
    // Reads through to the base of an indirect argument, so neither argument is changed or given a
    // buffer.
    const RyString *a = RyStringStorage(first);
    const RyString *b = RyStringStorage(second);
    uint64_t total = uint64_t(a->owned.length) + b->owned.length + (separator >= 0 ? 1 : 0);
    if (total > kRyStringMaximumLength) return RyErrorThrowOutOfMemory();
    uint32_t length = uint32_t(total);

    char native_separator = 0;
    // No separator counts as a native one. A real separator comes from a char16_t and so is never
    // negative, which keeps it apart from -1.
    bool separator_native =
        separator < 0 || RyUnicodeCharMapToNative(char16_t(separator), native_separator);
    // The result is native only if both parts are stored that way now. A part held as UTF-16 makes
    // the result UTF-16 even if its text would fit, and then native_capable records that it could
    // be converted.
    bool native = RyStringIsNative(first) && RyStringIsNative(second) && separator_native;
    bool native_capable =
        RyStringCanBeNative(first) && RyStringCanBeNative(second) && separator_native;

    void *buffer;
    if (!AllocateUnits(length, !native, buffer)) return false;
    if (native)
    {
        auto *out = static_cast<char *>(buffer);
        std::memcpy(out, a->native, a->owned.length);
        out += a->owned.length;
        if (separator >= 0) *out++ = native_separator;
        std::memcpy(out, b->native, b->owned.length);
        out[b->owned.length] = 0;
    }
    else
    {
        auto *out = static_cast<char16_t *>(buffer);
        // The two parts may be one string: the separator follows the first by position.
        const RyString *parts[2] = {a, b};
        // Native parts are widened as they are copied, UTF-16 parts are copied whole. Joining "ab"
        // and "c" with a comma writes units 0 and 1, the comma at 2 and "c" at 3, with the
        // terminator after it.
        for (int i = 0; i < 2; i++)
        {
            const RyString *part = parts[i];
            if ((part->flags & kRyStringFlagUnicode) != 0)
                std::memcpy(out, part->units, part->owned.length * sizeof(char16_t));
            else
                RyNativeCharsToUnicode(part->native, part->owned.length, out);
            out += part->owned.length;
            if (i == 0 && separator >= 0) *out++ = char16_t(separator);
        }
        *out = 0;
    }
    uint32_t flags =
        native ? 0 : kRyStringFlagUnicode | (native_capable ? kRyStringFlagNativeCapable : 0);
    if (!RyStringCreateWithBuffer(flags, buffer, length, 0, r_string))
    {
        RyMemoryDeallocate(buffer);
        return false;
    }
    return true;
}

} // namespace

bool RyStringCreateWithStrings(RyStringRef &r_string, RyStringRef first, RyStringRef second)
{
    return Concatenate(first, second, -1, r_string);
}

bool RyStringCreateWithStringsAndSeparator(RyStringRef &r_string, char16_t separator,
                                           RyStringRef first, RyStringRef second)
{
    return Concatenate(first, second, separator, r_string);
}

// Expects a mutable string with its own buffer; RyStringCopy handles the immutable and indirect
// cases before it calls this. Afterwards the string reads from the frozen one, and each holder has
// its own reference.
bool RyStringFreeze(RyStringRef string, RyStringRef &r_frozen)
{
    RyStringRef base;
    if (!FreezeShared(string, base)) return false;
    r_frozen = RyValueRetain(base);
    return true;
}

// Copies no characters when the string is immutable or indirect, since the string itself or its
// base can be shared. Otherwise the argument is changed inside to an indirect string, though its
// text stays the same.
bool RyStringCopy(RyStringRef string, RyStringRef &r_copy)
{
    if (!RyStringIsMutable(string))
    {
        r_copy = RyValueRetain(string);
        return true;
    }
    if (RyStringIsIndirect(string))
    {
        r_copy = RyValueRetain(string->base);
        return true;
    }
    return RyStringFreeze(string, r_copy);
}

bool RyStringCopyAndRelease(RyStringRef string, RyStringRef &r_copy)
{
    if (!RyStringIsMutable(string))
    {
        r_copy = string;
        return true;
    }
    if (RyStringIsIndirect(string))
    {
        // The base is retained before the string is released, since the string may hold the last
        // reference to it.
        r_copy = RyValueRetain(string->base);
        RyValueRelease(string);
        return true;
    }
    if (string->references == 1)
    {
        // A buffer whose spare room is small beside its text keeps it: a string held once and
        // grown again in place, as a loop of puts grows it, then neither shrinks nor regrows its
        // buffer on every pass.
        uint32_t length = string->owned.length;
        // With 100 units of text, spare room of up to 50 plus kRyStringSpareUnits is kept. A
        // capacity of 0 records no room and goes to the compacting branch.
        bool keeps_room = string->owned.capacity != 0 &&
                          string->owned.capacity - length <= length / 2 + kRyStringSpareUnits;
        if (!keeps_room)
        {
            if (!RyStringCompact(string)) return false;
            string->owned.capacity = 0;
        }
        // With a single holder the record itself becomes the immutable result, and the caller's
        // reference passes to r_copy without a retain or release.
        string->flags &= ~kRyStringFlagMutable;
        r_copy = string;
        return true;
    }
    // Other holders still expect a mutable string, so the text is frozen into a base for them to
    // read from, and only this caller's reference is dropped.
    if (!RyStringFreeze(string, r_copy)) return false;
    RyValueRelease(string);
    return true;
}

// Gives an indirect string in all three cases, so the characters are copied only when one of the
// sharers is resolved for writing.
bool RyStringMutableCopy(RyStringRef string, RyStringRef &r_copy)
{
    if (!RyStringIsMutable(string)) return CreateIndirect(string, r_copy);
    if (RyStringIsIndirect(string)) return CreateIndirect(string->base, r_copy);
    RyStringRef base;
    if (!FreezeShared(string, base)) return false;
    return CreateIndirect(base, r_copy);
}

bool RyStringMutableCopyAndRelease(RyStringRef string, RyStringRef &r_copy)
{
    // A uniqued string must never change, so it is copied even when it has one owner.
    if (string->references == 1 && (string->flags & kRyValueFlagUniqued) == 0)
    {
        // A mutable string grows its buffer in place, which the record's own block cannot.
        if (!RyStringDetachInline(string)) return false;
        // The sole reference is handed on and no text is copied. A capacity of 0 may remain, which
        // makes the first insertion allocate room.
        string->flags |= kRyStringFlagMutable;
        r_copy = string;
        return true;
    }
    if (!RyStringMutableCopy(string, r_copy)) return false;
    RyValueRelease(string);
    return true;
}

bool RyStringCopySubstring(RyStringRef string, RyRange range, RyStringRef &r_copy)
{
    const RyString *storage = RyStringStorage(string);
    // A range from 0 that reaches past the end asks for the whole text, which can be shared
    // instead of copied.
    if (range.offset == 0 && range.length > storage->owned.length)
        return RyStringCopy(string, r_copy);
    RyRange clamped = RawRange(string, range);
    bool unicode = (storage->flags & kRyStringFlagUnicode) != 0;
    if (clamped.length == 1)
    {
        // A native character is widened through uint8_t, because a signed char such as 0xE9 would
        // otherwise become 0xFFFFFFE9.
        uint32_t unit = unicode ? uint32_t(storage->units[clamped.offset])
                                : uint8_t(storage->native[clamped.offset]);
        // Single ASCII characters come from a shared table. An entry that is still null falls
        // through to ordinary creation.
        if (unit < kRyStringAsciiUnitCount && kRyStringAsciiUnits[unit] != nullptr)
        {
            r_copy = RyValueRetain(kRyStringAsciiUnits[unit]);
            return true;
        }
    }
    // A UTF-16 string can yield a native substring, since creation tries native storage for the
    // selected units alone.
    if (unicode)
        return RyStringCreateWithChars(storage->units + clamped.offset, clamped.length, r_copy);
    return RyStringCreateWithNativeChars(storage->native + clamped.offset, clamped.length, r_copy);
}

bool RyStringCopySubstringAndRelease(RyStringRef string, RyRange range, RyStringRef &r_copy)
{
    if (!RyStringCopySubstring(string, range, r_copy)) return false;
    RyValueRelease(string);
    return true;
}

// Copies the units at once into a buffer with room to grow instead of sharing a base. The source
// stays unchanged, and the copy keeps its storage form.
bool RyStringMutableCopySubstring(RyStringRef string, RyRange range, RyStringRef &r_copy)
{
    const RyString *storage = RyStringStorage(string);
    RyRange clamped = RawRange(string, range);
    bool unicode = (storage->flags & kRyStringFlagUnicode) != 0;
    uint32_t units = RyStringGrowthUnits(clamped.length);
    void *buffer;
    if (!RyMemoryAllocate(size_t(units) * UnitSize(unicode), buffer)) return false;
    if (unicode)
    {
        auto *out = static_cast<char16_t *>(buffer);
        std::memcpy(out, storage->units + clamped.offset, clamped.length * sizeof(char16_t));
        out[clamped.length] = 0;
    }
    else
    {
        auto *out = static_cast<char *>(buffer);
        std::memcpy(out, storage->native + clamped.offset, clamped.length);
        out[clamped.length] = 0;
    }
    uint32_t flags = kRyStringFlagMutable | (unicode ? kRyStringFlagUnicode : 0);
    if (!RyStringCreateWithBuffer(flags, buffer, clamped.length, units - 1, r_copy))
    {
        RyMemoryDeallocate(buffer);
        return false;
    }
    return true;
}

bool RyStringMutableCopySubstringAndRelease(RyStringRef string, RyRange range, RyStringRef &r_copy)
{
    if (!RyStringMutableCopySubstring(string, range, r_copy)) return false;
    RyValueRelease(string);
    return true;
}

namespace
{

bool ConvertStorageCopy(RyStringRef string, bool to_native, RyStringRef &r_copy)
{
    // A string already in the wanted form is only shared, without conversion.
    if (RyStringIsNative(string) == to_native) return RyStringCopy(string, r_copy);
    RyOwned<RyString> mutable_copy;
    if (!RyStringMutableCopy(string, mutable_copy.out())) return false;
    // The copy is private, so even a lossy conversion changes nobody else's text.
    if (!(to_native ? RyStringMakeNative(mutable_copy) : RyStringMakeUnicode(mutable_copy)) ||
        !RyStringCopyAndRelease(mutable_copy, r_copy))
        return false;
    // RyStringCopyAndRelease has consumed the reference, so the owner must forget it or it would
    // be released twice. On failure the owner keeps it and releases it.
    mutable_copy.forget();
    return true;
}

} // namespace

bool RyStringNativeCopy(RyStringRef string, RyStringRef &r_copy)
{
    return ConvertStorageCopy(string, true, r_copy);
}

bool RyStringUnicodeCopy(RyStringRef string, RyStringRef &r_copy)
{
    return ConvertStorageCopy(string, false, r_copy);
}

// Must succeed before a string's characters are changed in place. It leaves the string with a
// buffer of its own, either taken from the base or copied from it; a failed copy leaves it
// indirect with its text intact.
bool RyStringResolveForWrite(RyStringRef string)
{
    RyStringDropNativeShadow(string);
    if (!RyStringIsIndirect(string)) return true;
    RyStringRef base = string->base;
    constexpr uint32_t kTakenOver = kRyStringFlagUnicode | kRyStringFlagBasic |
                                    kRyStringFlagTrivial | kRyStringFlagScanned |
                                    kRyStringFlagNativeCapable;
    // A base that only this string holds gives up its buffer, unless it is uniqued (the
    // uniquing table finds its members again by their text) or the buffer is the base's own
    // block.
    if (base->references == 1 && (base->flags & (kRyValueFlagUniqued | kRyStringFlagInline)) == 0)
    {
        uint32_t length = base->owned.length;
        // A base with capacity 0 has a buffer of exactly its length plus the terminator, so its
        // length is the true capacity.
        uint32_t capacity = base->owned.capacity != 0 ? base->owned.capacity : length;
        void *buffer = base->buffer;
        uint32_t flags = base->flags & kTakenOver;
        // Cleared before the release, so that destroying the base neither frees nor recycles the
        // buffer that now belongs to the string.
        base->buffer = nullptr;
        base->owned.length = 0;
        RyValueRelease(base);
        string->flags = (string->flags & ~kRyStringStorageFlags) | kRyStringFlagMutable | flags;
        string->owned.length = length;
        string->owned.capacity = capacity;
        string->buffer = buffer;
        return true;
    }

    bool unicode = (base->flags & kRyStringFlagUnicode) != 0;
    uint32_t length = base->owned.length;
    void *buffer;
    // Others still read the base, or it must keep its text, so the string gets a copy that
    // includes the terminator. The base is released only after the copy has succeeded.
    if (!RyMemoryAllocateCopy(base->buffer, (size_t(length) + 1) * UnitSize(unicode), buffer))
        return false;
    uint32_t flags = base->flags & (kRyStringFlagUnicode | kRyStringFlagNativeCapable);
    RyValueRelease(base);
    string->flags = (string->flags & ~kRyStringStorageFlags) | kRyStringFlagMutable | flags;
    string->owned.length = length;
    string->owned.capacity = length;
    string->buffer = buffer;
    return true;
}

// Opens a gap of count units at index and lengthens the string; the caller must then fill the gap.
// The string must own its buffer, and index must not exceed the length.
bool RyStringEnsureRoom(RyStringRef string, uint32_t index, uint32_t count)
{
    uint32_t length = string->owned.length;
    if (count == 0x7FFFFFFF || uint64_t(length) + count > kRyStringMaximumLength)
        return RyErrorThrowOutOfMemory();
    bool unicode = (string->flags & kRyStringFlagUnicode) != 0;
    size_t unit = UnitSize(unicode);
    if (string->owned.capacity == 0 || string->owned.capacity < length + count)
    {
        if (!RyStringDetachInline(string)) return false;
        // Growth by half again at least, so that a string grown piece by piece is copied a
        // bounded number of times per unit.
        uint64_t wanted = std::max<uint64_t>(uint64_t(length) + count, length + length / 2);
        // Inserting 10 units into 100 asks for 150 and not 110. The cap matters near the maximum,
        // where growing by half would pass the limit although the new text still fits.
        uint32_t units =
            RyStringGrowthUnits(uint32_t(std::min<uint64_t>(wanted, kRyStringMaximumLength)));
        void *buffer;
        // A failed reallocation returns before pointer, capacity or length change, so the string
        // stays usable.
        if (!RyMemoryReallocate(string->buffer, size_t(units) * unit, buffer)) return false;
        string->buffer = buffer;
        string->owned.capacity = units - 1;
    }
    auto *bytes = static_cast<uint8_t *>(string->buffer);
    // Moves the tail together with its terminator. For "abcd" with index 1 and count 2, four units
    // move from 1 to 3, units 1 and 2 await new text, and the length becomes 6.
    std::memmove(bytes + (size_t(index) + count) * unit, bytes + size_t(index) * unit,
                 (size_t(length - index) + 1) * unit);
    string->owned.length = length + count;
    return true;
}

// Closes the gap over count units at index and keeps the buffer's size. Index plus count must not
// exceed the length, or the size of the move wraps around. The string must own its buffer.
void RyStringDeleteUnits(RyStringRef string, uint32_t index, uint32_t count)
{
    size_t unit = UnitSize((string->flags & kRyStringFlagUnicode) != 0);
    auto *bytes = static_cast<uint8_t *>(string->buffer);
    uint32_t length = string->owned.length;
    // Removing 2 units at index 1 from "abcdef" moves "def" and its terminator from 3 to 1,
    // leaving "adef".
    std::memmove(bytes + size_t(index) * unit, bytes + (size_t(index) + count) * unit,
                 (size_t(length - index - count) + 1) * unit);
    string->owned.length = length - count;
}

// Shrinks the buffer to the text plus its terminator. It works on the string's own buffer, so an
// indirect string must not be passed.
bool RyStringCompact(RyStringRef string)
{
    // Characters in the record's block hold exactly the text already.
    if ((string->flags & kRyStringFlagInline) != 0) return true;
    size_t unit = UnitSize((string->flags & kRyStringFlagUnicode) != 0);
    void *buffer;
    if (!RyMemoryReallocate(string->buffer, (size_t(string->owned.length) + 1) * unit, buffer))
        return false;
    string->buffer = buffer;
    // A capacity of 0 stays 0, since it already stands for a buffer without recorded room.
    if (string->owned.capacity != 0) string->owned.capacity = string->owned.length;
    return true;
}

// Gives up what the record refers to, not the record itself. An indirect string drops its
// reference to the base; a string with its own buffer returns it to the cache if it qualifies, or
// else releases it.
void RyStringDestroy(RyStringRef string)
{
    if ((string->flags & kRyStringFlagNativeShadow) != 0) RyStringDropNativeShadow(string);
    if (RyStringIsIndirect(string))
        RyValueRelease(string->base);
    else if (IsRecyclable(string))
        s_recycled.blocks[s_recycled.count++] = string->buffer;
    else
        RyStringReleaseBuffer(string);
}

void RyStringRecyclingStart(void)
{
    s_recycled.active = true;
}

void RyStringRecyclingStop(void)
{
    // Switched off before the blocks are freed, so strings destroyed later give their buffers to
    // the allocator and none is left behind in the cache.
    s_recycled.active = false;
    while (s_recycled.count != 0)
        RyMemoryDeallocate(s_recycled.blocks[--s_recycled.count]);
}

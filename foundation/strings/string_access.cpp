// The simple accessors and queries of strings, the one-time property scan and the numeric
// cache.
#include <cstring>

#include "foundation/strings/string_encoding.h"
#include "foundation/strings/string_index.h"
#include "foundation/strings/string_internal.h"
#include "foundation/strings/utf16.h"
#include "foundation/text/unicode.h"

// Counts storage units, not characters: a surrogate pair counts as two.
uint32_t RyStringGetLength(RyStringRef string)
{
    return RyStringStorageLength(string);
}

// Null counts as empty.
bool RyStringIsEmpty(RyStringRef string)
{
    return string == nullptr || RyStringStorageLength(string) == 0;
}

// Asks the string itself, not the storage it may share with another string.
bool RyStringIsMutable(RyStringRef string)
{
    return (string->flags & kRyStringFlagMutable) != 0;
}

bool RyStringIsNative(RyStringRef string)
{
    return !RyStringStorageIsUnicode(string);
}

// False only for UTF-16 storage not marked native capable. It does not scan, so false can also
// mean that nobody has looked yet.
bool RyStringCanBeNative(RyStringRef string)
{
    const RyString *storage = RyStringStorage(string);
    return (storage->flags & (kRyStringFlagUnicode | kRyStringFlagNativeCapable)) !=
           kRyStringFlagUnicode;
}

void RyStringScanProperties(RyStringRef string)
{
    // The flags are written to the storage, so strings that share it also share the result of one
    // scan.
    auto *storage = const_cast<RyString *>(RyStringStorage(string));
    constexpr uint32_t kProperties =
        kRyStringFlagBasic | kRyStringFlagTrivial | kRyStringFlagNativeCapable;
    // Native text needs no scan, and a text already scanned or known to be native capable is not
    // walked again.
    if ((storage->flags & kRyStringFlagUnicode) == 0 ||
        (storage->flags & (kRyStringFlagScanned | kRyStringFlagNativeCapable)) != 0)
        return;
    const char16_t *units = storage->units;
    uint32_t length = storage->owned.length;
    uint32_t i = 0;
    for (; i < length; i++)
    {
        char16_t unit = units[i];
        // On the last pass this reads units[length], so the storage must have a terminator there.
        char16_t next = units[i + 1];
        if (RyUtf16IsHighSurrogate(unit) && RyUtf16IsLowSurrogate(next))
        {
            storage->flags &= ~kProperties;
            break;
        }
        if (!RyUnicodeIsGraphemeBoundary(unit, next))
        {
            storage->flags &= ~(kRyStringFlagTrivial | kRyStringFlagNativeCapable);
            break;
        }
        char native;
        if (!RyUnicodeCharMapToNative(unit, native)) break;
    }
    // The three flags are set together, and only when the loop reached the end. An empty text gets
    // them at once.
    if (i == length) storage->flags |= kProperties;
    // Set after an early stop too, so the walk is not repeated until an edit clears the flag.
    storage->flags |= kRyStringFlagScanned;
}

bool RyStringIsBasic(RyStringRef string)
{
    if (RyStringIsNative(string)) return true;
    // The scan must run before the flag is read, as a clear flag means nothing on unscanned text.
    RyStringScanProperties(string);
    return (RyStringStorage(string)->flags & kRyStringFlagBasic) != 0;
}

// RyStringCopyReversed relies on this to choose between reversing single units and moving whole
// characters.
bool RyStringIsTrivial(RyStringRef string)
{
    if (RyStringIsNative(string)) return true;
    RyStringScanProperties(string);
    return (RyStringStorage(string)->flags & kRyStringFlagTrivial) != 0;
}

// The index is not checked and must be below the length. Native bytes are mapped, so 0x80 reads as
// U+20AC.
char16_t RyStringGetCharAtIndex(RyStringRef string, uint32_t index)
{
    const RyString *storage = RyStringStorage(string);
    if ((storage->flags & kRyStringFlagUnicode) != 0) return storage->units[index];
    return RyNativeCharMapToUnicode(storage->native[index]);
}

char RyStringGetNativeCharAtIndex(RyStringRef string, uint32_t index)
{
    const RyString *storage = RyStringStorage(string);
    // A unit without a native byte, such as U+0416, reads as '?'.
    if ((storage->flags & kRyStringFlagUnicode) != 0)
        return RyUnicodeCharToNativeOrQuestion(storage->units[index]);
    return storage->native[index];
}

uint32_t RyStringGetCodepointAtIndex(RyStringRef string, uint32_t index)
{
    const RyString *storage = RyStringStorage(string);
    // A native byte is always one whole code point; only UTF-16 needs decoding, with the length
    // passed along to mark the end of the text.
    if ((storage->flags & kRyStringFlagUnicode) == 0)
        return RyNativeCharMapToUnicode(storage->native[index]);
    return RyUtf16Decode(storage->units, storage->owned.length, index);
}

uint32_t RyStringGetChars(RyStringRef string, RyRange range, char16_t *r_units)
{
    const RyString *storage = RyStringStorage(string);
    uint32_t length = storage->owned.length;
    // Tested first because the subtraction below would wrap for an offset past the end.
    if (range.offset >= length) return 0;
    // Comparing with what remains avoids adding offset and length, which could overflow. With
    // length 10, offset 7 and a request for 5, the count is 3. No terminator is written.
    uint32_t count = range.length < length - range.offset ? range.length : length - range.offset;
    if ((storage->flags & kRyStringFlagUnicode) != 0)
        std::memcpy(r_units, storage->units + range.offset, count * sizeof(char16_t));
    else
        RyNativeCharsToUnicode(storage->native + range.offset, count, r_units);
    return count;
}

uint32_t RyStringGetNativeChars(RyStringRef string, RyRange range, char *r_chars)
{
    const RyString *storage = RyStringStorage(string);
    uint32_t length = storage->owned.length;
    if (range.offset >= length) return 0;
    // Clamped as in RyStringGetChars; one byte is written for each unit, so the buffer needs room
    // for count bytes.
    uint32_t count = range.length < length - range.offset ? range.length : length - range.offset;
    if ((storage->flags & kRyStringFlagUnicode) != 0)
    {
        uint32_t converted;
        // A unit without a native byte reads as "?": whether all mapped is not asked here.
        (void)RyUnicodeCharsToNative(storage->units + range.offset, count, r_chars, converted, '?');
    }
    else
        std::memcpy(r_chars, storage->native + range.offset, count);
    return count;
}

const char16_t *RyStringGetCharPtr(RyStringRef string)
{
    // The pointer is read from the string's own field, so a string that uses another's storage is
    // resolved first. Native text is then converted, which changes the storage; null means that a
    // step failed.
    if (RyStringIsIndirect(string) && !RyStringResolveForWrite(string)) return nullptr;
    if (!RyStringMakeUnicode(string)) return nullptr;
    return string->units;
}

// Never converts: native storage gives null, and the caller has to read the text another way.
const char16_t *RyStringGetUnicodeCharPtr(RyStringRef string)
{
    const RyString *storage = RyStringStorage(string);
    return (storage->flags & kRyStringFlagUnicode) != 0 ? storage->units : nullptr;
}

const char *RyStringGetNativeCharPtr(RyStringRef string)
{
    // Null here can mean UTF-16 storage as well as a failed resolve.
    if (RyStringStorageIsUnicode(string)) return nullptr;
    if (RyStringIsIndirect(string) && !RyStringResolveForWrite(string)) return nullptr;
    return string->native;
}

const char *RyStringGetNativeCharPtrAndLength(RyStringRef string, uint32_t &r_length)
{
    // Native storage without a rendering kept aside, nearly every string read so, is read
    // where it lies; the rest is made native first.
    if (const RyString *plain = RyStringStorage(string);
        (plain->flags & kRyStringFlagUnicode) == 0 &&
        (string->flags & kRyStringFlagNativeShadow) == 0)
    {
        r_length = plain->owned.length;
        return plain->native;
    }
    if (!RyStringMakeNative(string)) return nullptr;
    uint32_t shadow_length;
    // The rendering kept aside comes first, with its own length, because the storage beside it
    // need not be native.
    if (const char *shadow = RyStringGetNativeShadow(string, shadow_length))
    {
        r_length = shadow_length;
        return shadow;
    }
    // A string that shares another's storage reads the chars there.
    const RyString *storage = RyStringStorage(string);
    r_length = storage->owned.length;
    return storage->native;
}

bool RyStringNativize(RyStringRef string)
{
    return RyStringMakeNative(string);
}

const char *RyStringGetCString(RyStringRef string)
{
    // Null passes through as null, and a failed conversion gives null too.
    if (string == nullptr) return nullptr;
    uint32_t length;
    return RyStringGetNativeCharPtrAndLength(string, length);
}

bool RyStringIsInteger(RyStringRef string)
{
    uint32_t length = RyStringGetLength(string);
    uint32_t i = 0;
    if (length > 0 && RyStringGetCharAtIndex(string, 0) == '-') i = 1;
    // Refuses both the empty text and a single "-".
    if (i == length) return false;
    // A leading zero is accepted only as the sole digit: "0" and "-0" pass, "007" and "-01" do
    // not.
    if (RyStringGetCharAtIndex(string, i) == '0' && i + 1 != length) return false;
    for (; i < length; i++)
    {
        char16_t unit = RyStringGetCharAtIndex(string, i);
        // Only ASCII digits count, and their number is not limited, so a value too large for any
        // integer type still passes.
        if (unit < '0' || unit > '9') return false;
    }
    return true;
}

bool RyStringSetNumericValue(RyStringRef string, double value)
{
    RyStringRef holder = string;
    // A shared text keeps its number in the base, where RyStringGetNumericValue looks for it. A
    // mutable string with its own storage is refused.
    if (RyStringIsIndirect(string))
        holder = string->base;
    else if (RyStringIsMutable(string))
        return false;
    holder->number = value;
    holder->flags |= kRyStringFlagNumberCached;
    return true;
}

bool RyStringGetNumericValue(RyStringRef string, double &r_value)
{
    const RyString *holder = RyStringStorage(string);
    // False means that no number is cached, not that the text is not numeric; r_value is then left
    // untouched.
    if ((holder->flags & kRyStringFlagNumberCached) == 0) return false;
    r_value = holder->number;
    return true;
}

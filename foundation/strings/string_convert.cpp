// In-place conversion of a string's storage between native characters and UTF-16.
#include <new>
#include <unordered_map>

#include "foundation/strings/string_encoding.h"
#include "foundation/strings/string_internal.h"
#include "foundation/text/unicode_internal.h"
#include "foundation/values/error.h"
#include "foundation/values/memory.h"

namespace
{

// Switches a string's storage between one-byte native characters and UTF-16. Going to UTF-16 keeps
// the text; going to native first tries an exact conversion, and if characters would be lost it
// either changes the text of a string with one holder or puts a rendering in s_shadows.
// kRyStringFlagNativeShadow marks the strings that have an entry there, and the lookups rely on
// flag and entry changing together. The last two functions serve edits, telling whether copied
// units are all native and updating the flags that describe the text.
struct NativeShadow
{
    char *chars;
    uint32_t length;
};

// Lossy native renderings of strings that others share, keyed by the string.
std::unordered_map<const RyString *, NativeShadow> s_shadows;

// The native rendering of UTF-16 text by characters: each grapheme cluster of the NFC form
// that is one unit with a native byte keeps that byte, every other cluster becomes "?".
bool RenderNativeByCharacters(const char16_t *units, uint32_t count, char *&r_chars,
                              uint32_t &r_length)
{
    char16_t *normal;
    uint32_t normal_count;
    if (!RyUnicodeNormaliseNFC(units, count, normal, normal_count)) return false;
    char *chars;
    // Each cluster takes at least one unit and yields exactly one byte, so this room suffices with
    // the closing zero.
    if (!RyMemoryAllocateUnits(size_t(normal_count) + 1, chars))
    {
        RyMemoryDeallocate(normal);
        return false;
    }
    uint32_t length = 0;
    uint32_t start = 0;
    while (start < normal_count)
    {
        uint32_t end = RyUnicodeNextGraphemeBoundary(normal, normal_count, start);
        char native;
        // A surrogate pair such as U+1F600 is a cluster of two units and gives one "?", not two.
        if (end - start == 1 && RyUnicodeCharMapToNative(normal[start], native))
            chars[length++] = native;
        else
            chars[length++] = '?';
        start = end;
    }
    chars[length] = 0;
    RyMemoryDeallocate(normal);
    r_chars = chars;
    r_length = length;
    return true;
}

// Takes over chars, which must hold length bytes and a zero. The string must already have been
// resolved for writing.
void InstallNative(RyStringRef string, char *chars, uint32_t length)
{
    RyStringReleaseBuffer(string);
    string->native = chars;
    string->owned.length = length;
    // A spare capacity from the old buffer no longer applies, since the new block is only promised
    // to hold length; a capacity of zero stays zero.
    if (string->owned.capacity != 0) string->owned.capacity = length;
    string->flags &= ~(kRyStringFlagUnicode | kRyStringFlagScanned | kRyStringFlagNumberCached);
    string->flags |= kRyStringFlagBasic | kRyStringFlagTrivial | kRyStringFlagNativeCapable;
}

} // namespace

bool RyStringMakeUnicode(RyStringRef string)
{
    if (RyStringStorageIsUnicode(string)) return true;
    // From here on the string's own fields are read, so an indirect string must have a buffer of
    // its own first.
    if (!RyStringResolveForWrite(string)) return false;
    uint32_t length = string->owned.length;
    // Reserved room survives the conversion: length 5 with capacity 20 gets a block of 21 units,
    // the last for the zero.
    uint32_t room = string->owned.capacity != 0 ? string->owned.capacity : length;
    char16_t *units;
    // Allocated before the old buffer is released, so a failure leaves the characters in place.
    if (!RyMemoryAllocateUnits(size_t(room) + 1, units)) return false;
    RyNativeCharsToUnicode(string->native, length, units);
    units[length] = 0;
    RyStringReleaseBuffer(string);
    string->units = units;
    string->flags &= ~(kRyStringFlagScanned | kRyStringFlagNumberCached);
    string->flags |= kRyStringFlagUnicode | kRyStringFlagBasic | kRyStringFlagTrivial |
                     kRyStringFlagNativeCapable;
    return true;
}

// True does not mean that the storage is now native: after a lossy conversion of a shared or
// immutable string it is still UTF-16, and the native text comes from RyStringGetNativeShadow.
bool RyStringMakeNative(RyStringRef string)
{
    // An existing shadow is reused without comparing it to the text, so it has to be dropped when
    // the text changes.
    if (!RyStringStorageIsUnicode(string) || (string->flags & kRyStringFlagNativeShadow) != 0)
        return true;
    const RyString *storage = RyStringStorage(string);
    uint32_t length = storage->owned.length;
    char *chars;
    if (!RyMemoryAllocateUnits(size_t(length) + 1, chars)) return false;
    uint32_t converted;
    if (RyUnicodeCharsToNative(storage->units, length, chars, converted, '?'))
    {
        // Lossless: the text stays the same, so every holder may see the new storage.
        chars[length] = 0;
        if (!RyStringResolveForWrite(string))
        {
            RyMemoryDeallocate(chars);
            return false;
        }
        InstallNative(string, chars, length);
        return true;
    }
    // This attempt replaced unit by unit; the lossy rendering works by whole clusters and can be
    // shorter, so it starts again from the UTF-16 text.
    RyMemoryDeallocate(chars);

    uint32_t native_length;
    if (!RenderNativeByCharacters(storage->units, length, chars, native_length)) return false;
    // Lossy: only a mutable string nobody else holds may change its text (an indirect one
    // gets a buffer of its own first); for any other the rendering is kept aside as a
    // private copy.
    bool sole_owner = RyStringIsMutable(string) && string->references == 1 &&
                      (string->flags & kRyValueFlagUniqued) == 0;
    if (sole_owner)
    {
        if (!RyStringResolveForWrite(string))
        {
            RyMemoryDeallocate(chars);
            return false;
        }
        InstallNative(string, chars, native_length);
        return true;
    }
    try
    {
        // The table now owns chars. No earlier rendering is overwritten, as a string with a shadow
        // returned at the top.
        s_shadows[string] = {chars, native_length};
    }
    catch (const std::bad_alloc &)
    {
        RyMemoryDeallocate(chars);
        return RyErrorThrowOutOfMemory();
    }
    // Set only once the entry exists, because the lookups use the result of find without testing
    // it.
    string->flags |= kRyStringFlagNativeShadow;
    return true;
}

// The characters belong to the table and are valid until the shadow is dropped. With no shadow the
// answer is null and r_length is left alone.
const char *RyStringGetNativeShadow(const RyString *string, uint32_t &r_length)
{
    if ((string->flags & kRyStringFlagNativeShadow) == 0) return nullptr;
    const NativeShadow &shadow = s_shadows.find(string)->second;
    r_length = shadow.length;
    return shadow.chars;
}

void RyStringDropNativeShadow(RyStringRef string)
{
    if ((string->flags & kRyStringFlagNativeShadow) == 0) return;
    auto found = s_shadows.find(string);
    // NativeShadow has no destructor, so erasing the entry alone would leak the characters.
    RyMemoryDeallocate(found->second.chars);
    s_shadows.erase(found);
    string->flags &= ~kRyStringFlagNativeShadow;
}

// Without check the answer is false, which then means "not examined" and not "has a foreign unit".
bool RyStringCopyUnitsCheckingNative(char16_t *destination, const char16_t *source, uint32_t count,
                                     bool check)
{
    bool all_native = true;
    for (uint32_t i = 0; i < count; i++)
    {
        destination[i] = source[i];
        char native;
        // After the first unit without a native byte the lookups stop, but the copying goes on.
        if (check && all_native && !RyUnicodeCharMapToNative(source[i], native)) all_native = false;
    }
    return check && all_native;
}

void RyStringNoteChange(RyStringRef string, bool added_native_only)
{
    string->flags &= ~(kRyStringFlagScanned | kRyStringFlagNumberCached);
    constexpr uint32_t kProperties =
        kRyStringFlagBasic | kRyStringFlagTrivial | kRyStringFlagNativeCapable;
    // Native storage can hold nothing else, so it always has the properties. UTF-16 text keeps
    // them only if it had them and gained native units alone; once cleared, they do not come back
    // here even if the foreign unit has been deleted.
    if ((string->flags & kRyStringFlagUnicode) == 0 ||
        ((string->flags & kRyStringFlagNativeCapable) != 0 && added_native_only))
        string->flags |= kProperties;
    else
        string->flags &= ~kProperties;
}

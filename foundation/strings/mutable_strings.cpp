// Insertion into mutable strings: storage stays native while every added character has a
// native byte, and switches to UTF-16 for good at the first that has none.
#include "foundation/strings/mutable_strings.h"

#include <cstring>

#include "foundation/strings/string_encoding.h"
#include "foundation/strings/string_index.h"
#include "foundation/strings/string_internal.h"
#include "foundation/values/error.h"
#include "foundation/values/owned.h"

namespace
{

// Every insertion ends in one of two functions, RyStringInsertChars for UTF-16 units or
// RyStringInsertNativeChars for native bytes, and RyStringInsertSubstring picks between them by
// the source's storage. The append forms pass 0xFFFFFFFF as the index, which is clamped to the
// length, and the prepend forms pass 0. The general path has a fixed order: resolve the target for
// writing, clamp the index, open a gap, fill it, then note the change. Indexes count storage
// units, not code points.
uint32_t ClampIndex(RyStringRef string, uint32_t index)
{
    return index < string->owned.length ? index : string->owned.length;
}

} // namespace

// Tries to keep a native target native by mapping the units straight into the gap. If one has no
// native byte, the gap is closed, the storage is converted and the insertion starts again in
// UTF-16. The units must not lie in the target's own buffer, which opening the gap can move.
bool RyStringInsertChars(RyStringRef string, uint32_t index, const char16_t *units, uint32_t count)
{
    if (!RyStringResolveForWrite(string)) return false;
    index = ClampIndex(string, index);
    if ((string->flags & kRyStringFlagUnicode) == 0)
    {
        if (!RyStringEnsureRoom(string, index, count)) return false;
        uint32_t mapped;
        if (RyUnicodeCharsToNative(units, count, string->native + index, mapped, '?'))
        {
            RyStringNoteChange(string, true);
            return true;
        }
        // The gap may be partly filled by the failed mapping; left open, its bytes would be
        // converted as if they were text.
        RyStringDeleteUnits(string, index, count);
        if (!RyStringMakeUnicode(string)) return false;
    }
    // Decides whether the copy is asked to check the units for native bytes; its answer then goes
    // to RyStringNoteChange.
    bool check = (string->flags & kRyStringFlagNativeCapable) != 0;
    if (!RyStringEnsureRoom(string, index, count)) return false;
    bool native_only = RyStringCopyUnitsCheckingNative(string->units + index, units, count, check);
    RyStringNoteChange(string, native_only);
    return true;
}

bool RyStringInsertNativeChars(RyStringRef string, uint32_t index, const char *chars,
                               uint32_t count)
{
    // The commonest growth, native text appended to a native buffer with room, is copied in
    // place with its terminator.
    constexpr uint32_t kNotPlain =
        kRyStringFlagIndirect | kRyStringFlagUnicode | kRyStringFlagNativeShadow;
    uint32_t length = string->owned.length;
    // Capacity leaves out the terminator: with length 5, capacity 15 and count 10 the test passes
    // and the zero goes to native[15]. Comparing by subtraction, and adding in 64 bits, keeps a
    // huge count from wrapping around.
    if ((string->flags & kNotPlain) == 0 && index >= length && string->owned.capacity != 0 &&
        string->owned.capacity - length >= count &&
        uint64_t(length) + count <= kRyStringMaximumLength)
    {
        std::memcpy(string->native + length, chars, count);
        string->native[length + count] = 0;
        string->owned.length = length + count;
        RyStringNoteChange(string, true);
        return true;
    }
    if (!RyStringResolveForWrite(string)) return false;
    index = ClampIndex(string, index);
    if (!RyStringEnsureRoom(string, index, count)) return false;
    // Tested after resolving, and the bytes are widened if the target is already UTF-16, which
    // never turns back to native here.
    if ((string->flags & kRyStringFlagUnicode) == 0)
        std::memcpy(string->native + index, chars, count);
    else
        RyNativeCharsToUnicode(chars, count, string->units + index);
    RyStringNoteChange(string, true);
    return true;
}

bool RyStringInsertSubstring(RyStringRef string, uint32_t index, RyStringRef insertion,
                             RyRange range)
{
    // Inserting a string into itself reads from a copy: the gap moves the source, and
    // resolving the target may take over the buffer the source reads.
    if (insertion == string || RyStringStorage(insertion) == string)
    {
        RyOwned<RyString> copy;
        // The copy already holds just the wanted range, so all of it is inserted.
        return RyStringCopySubstring(insertion, range, copy.out()) &&
               RyStringInsertSubstring(string, index, copy, {0, 0xFFFFFFFF});
    }
    const RyString *source = RyStringStorage(insertion);
    // Clamping keeps the pointer and count below inside the source, and turns a length of
    // 0xFFFFFFFF into everything from the offset on.
    RyRange clamped = RyRangeClamp(range, source->owned.length);
    if ((source->flags & kRyStringFlagUnicode) != 0)
        return RyStringInsertChars(string, index, source->units + clamped.offset, clamped.length);
    return RyStringInsertNativeChars(string, index, source->native + clamped.offset,
                                     clamped.length);
}

bool RyStringInsert(RyStringRef string, uint32_t index, RyStringRef insertion)
{
    return RyStringInsertSubstring(string, index, insertion, {0, 0xFFFFFFFF});
}

bool RyStringAppendSubstring(RyStringRef string, RyStringRef suffix, RyRange range)
{
    return RyStringInsertSubstring(string, 0xFFFFFFFF, suffix, range);
}

// Appending a string to itself works, since the substring function copies the source first.
bool RyStringAppend(RyStringRef string, RyStringRef suffix)
{
    return RyStringInsertSubstring(string, 0xFFFFFFFF, suffix, {0, 0xFFFFFFFF});
}

bool RyStringAppendChars(RyStringRef string, const char16_t *units, uint32_t count)
{
    return RyStringInsertChars(string, 0xFFFFFFFF, units, count);
}

bool RyStringAppendNativeChars(RyStringRef string, const char *chars, uint32_t count)
{
    return RyStringInsertNativeChars(string, 0xFFFFFFFF, chars, count);
}

bool RyStringAppendChar(RyStringRef string, char16_t unit)
{
    // The parameter serves as an array of one unit and lives until the call returns.
    return RyStringInsertChars(string, 0xFFFFFFFF, &unit, 1);
}

bool RyStringAppendNativeChar(RyStringRef string, char native)
{
    return RyStringInsertNativeChars(string, 0xFFFFFFFF, &native, 1);
}

bool RyStringInsertChar(RyStringRef string, uint32_t index, char16_t unit)
{
    return RyStringInsertChars(string, index, &unit, 1);
}

bool RyStringInsertNativeChar(RyStringRef string, uint32_t index, char native)
{
    return RyStringInsertNativeChars(string, index, &native, 1);
}

bool RyStringInsertCodepoint(RyStringRef string, uint32_t index, uint32_t codepoint)
{
    // Above U+10FFFF the surrogate arithmetic would make units that are no pair at all.
    if (codepoint > 0x10FFFF)
        return RyErrorThrowGeneric(RySTR("the code point lies outside Unicode"));
    char16_t units[2];
    // The pointer is passed before the units matter: arguments are evaluated before the callee
    // runs, so the array is filled by then. U+1F600 gives D83D DE00 and a count of 2.
    return RyStringInsertChars(string, index, units,
                               RyStringCodepointToSurrogates(codepoint, units));
}

bool RyStringAppendCodepoint(RyStringRef string, uint32_t codepoint)
{
    return RyStringInsertCodepoint(string, 0xFFFFFFFF, codepoint);
}

bool RyStringPrepend(RyStringRef string, RyStringRef prefix)
{
    return RyStringInsertSubstring(string, 0, prefix, {0, 0xFFFFFFFF});
}

bool RyStringPrependSubstring(RyStringRef string, RyStringRef prefix, RyRange range)
{
    return RyStringInsertSubstring(string, 0, prefix, range);
}

bool RyStringPrependChars(RyStringRef string, const char16_t *units, uint32_t count)
{
    return RyStringInsertChars(string, 0, units, count);
}

bool RyStringPrependNativeChars(RyStringRef string, const char *chars, uint32_t count)
{
    // On an empty string index 0 is also the end, so the in-place copy can serve a prepend too.
    return RyStringInsertNativeChars(string, 0, chars, count);
}

bool RyStringPrependChar(RyStringRef string, char16_t unit)
{
    return RyStringInsertChars(string, 0, &unit, 1);
}

bool RyStringPrependNativeChar(RyStringRef string, char native)
{
    return RyStringInsertNativeChars(string, 0, &native, 1);
}

bool RyStringPrependCodepoint(RyStringRef string, uint32_t codepoint)
{
    // Both units of a pair go in with one insertion and keep their order; prepending them singly
    // would need the low one first.
    return RyStringInsertCodepoint(string, 0, codepoint);
}

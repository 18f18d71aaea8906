// Removing, keeping, replacing and padding ranges of mutable strings. Storage stays native
// while every new character has a native byte and switches to UTF-16 at the first that has
// none.
#include <cstring>

#include "foundation/strings/mutable_strings.h"
#include "foundation/strings/string_encoding.h"
#include "foundation/strings/string_internal.h"
#include "foundation/values/error.h"
#include "foundation/values/owned.h"

namespace
{

constexpr uint32_t kDerivedFlags = kRyStringFlagBasic | kRyStringFlagScanned |
                                   kRyStringFlagTrivial | kRyStringFlagNumberCached |
                                   kRyStringFlagNativeCapable;

bool IsNative(RyStringRef string)
{
    return (string->flags & kRyStringFlagUnicode) == 0;
}

bool AllHaveNativeBytes(const char16_t *units, uint32_t count)
{
    char native;
    for (uint32_t i = 0; i < count; i++)
        if (!RyUnicodeCharMapToNative(units[i], native)) return false;
    return true;
}

// Turns the clamped range into count units, keeping the text around it; the new units hold
// whatever was there until the caller writes them from the range's start.
bool Resize(RyStringRef string, RyRange range, uint32_t count)
{
    if (count > range.length)
        return RyStringEnsureRoom(string, range.offset + range.length, count - range.length);
    RyStringDeleteUnits(string, range.offset + count, range.length - count);
    return true;
}

// A source string that is the target itself is read from a copy: editing the target moves
// the units the source reads.
template <typename Edit> bool WithSource(RyStringRef string, RyStringRef source, Edit edit)
{
    if (source != string) return edit(RyStringStorage(source));
    RyOwned<RyString> copy;
    return RyStringCopy(source, copy.out()) && edit(RyStringStorage(copy));
}

// Writes count copies of a run of native characters or UTF-16 units into the gap at index.
void FillNative(RyStringRef string, uint32_t index, const char *chars, uint32_t length,
                uint32_t count)
{
    for (uint32_t i = 0; i < count; i++)
    {
        uint32_t at = index + i * length;
        if (IsNative(string))
            std::memcpy(string->native + at, chars, length);
        else
            RyNativeCharsToUnicode(chars, length, string->units + at);
    }
}

bool PadWithNative(RyStringRef string, uint32_t index, uint32_t count, const char *chars,
                   uint32_t length)
{
    if (!RyStringEnsureRoom(string, index, count * length)) return false;
    FillNative(string, index, chars, length, count);
    RyStringNoteChange(string, true);
    return true;
}

bool PadWithUnits(RyStringRef string, uint32_t index, uint32_t count, const char16_t *units,
                  uint32_t length)
{
    uint32_t total = count * length;
    if (IsNative(string))
    {
        if (AllHaveNativeBytes(units, length))
        {
            if (!RyStringEnsureRoom(string, index, total)) return false;
            uint32_t mapped;
            // Every unit was checked to have a native byte, so all of them map.
            (void)RyUnicodeCharsToNative(units, length, string->native + index, mapped, '?');
            for (uint32_t i = 1; i < count; i++)
                std::memcpy(string->native + index + i * length, string->native + index, length);
            RyStringNoteChange(string, true);
            return true;
        }
        if (!RyStringMakeUnicode(string)) return false;
    }
    bool check = (string->flags & kRyStringFlagNativeCapable) != 0;
    if (!RyStringEnsureRoom(string, index, total)) return false;
    bool native_only = RyStringCopyUnitsCheckingNative(string->units + index, units, length, check);
    for (uint32_t i = 1; i < count; i++)
        std::memcpy(string->units + index + i * length, units, length * sizeof(char16_t));
    RyStringNoteChange(string, native_only);
    return true;
}

} // namespace

bool RyStringRemove(RyStringRef string, RyRange range)
{
    if (!RyStringResolveForWrite(string)) return false;
    RyRange clamped = RyRangeClamp(range, string->owned.length);
    RyStringDeleteUnits(string, clamped.offset, clamped.length);
    if (IsNative(string))
        RyStringNoteChange(string, true);
    else
        string->flags &= ~kDerivedFlags;
    return true;
}

bool RyStringSubstring(RyStringRef string, RyRange range)
{
    if (!RyStringResolveForWrite(string)) return false;
    RyRange clamped = RyRangeClamp(range, string->owned.length);
    uint32_t end = clamped.offset + clamped.length;
    // The tail goes first, so that removing the head moves only the kept units.
    RyStringDeleteUnits(string, end, string->owned.length - end);
    RyStringDeleteUnits(string, 0, clamped.offset);
    string->flags &= ~(kRyStringFlagScanned | kRyStringFlagNumberCached);
    return true;
}

bool RyStringReplaceChars(RyStringRef string, RyRange range, const char16_t *units, uint32_t count)
{
    if (!RyStringResolveForWrite(string)) return false;
    RyRange clamped = RyRangeClamp(range, string->owned.length);
    if (IsNative(string))
    {
        // Testing the units before the size changes keeps the old text intact when the
        // storage has to become UTF-16 first.
        if (AllHaveNativeBytes(units, count))
        {
            if (!Resize(string, clamped, count)) return false;
            uint32_t mapped;
            // Every unit was checked to have a native byte, so all of them map.
            (void)RyUnicodeCharsToNative(units, count, string->native + clamped.offset, mapped,
                                         '?');
            RyStringNoteChange(string, true);
            return true;
        }
        if (!RyStringMakeUnicode(string)) return false;
    }
    bool check = (string->flags & kRyStringFlagNativeCapable) != 0;
    if (!Resize(string, clamped, count)) return false;
    bool native_only =
        RyStringCopyUnitsCheckingNative(string->units + clamped.offset, units, count, check);
    RyStringNoteChange(string, native_only);
    return true;
}

bool RyStringReplaceNativeChars(RyStringRef string, RyRange range, const char *chars,
                                uint32_t count)
{
    if (!RyStringResolveForWrite(string)) return false;
    RyRange clamped = RyRangeClamp(range, string->owned.length);
    if (!Resize(string, clamped, count)) return false;
    FillNative(string, clamped.offset, chars, count, 1);
    RyStringNoteChange(string, true);
    return true;
}

bool RyStringReplace(RyStringRef string, RyRange range, RyStringRef replacement)
{
    return WithSource(
        string, replacement,
        [&](const RyString *source)
        {
            if ((source->flags & kRyStringFlagUnicode) != 0)
                return RyStringReplaceChars(string, range, source->units, source->owned.length);
            return RyStringReplaceNativeChars(string, range, source->native, source->owned.length);
        });
}

bool RyStringPad(RyStringRef string, uint32_t index, uint32_t count, RyStringRef pad)
{
    if (pad == nullptr) pad = RySTR(" ");
    return WithSource(string, pad,
                      [&](const RyString *source)
                      {
                          uint32_t length = source->owned.length;
                          if (count == 0 || length == 0) return true;
                          if (uint64_t(count) * length > kRyStringMaximumLength)
                              return RyErrorThrowOutOfMemory();
                          if (!RyStringResolveForWrite(string)) return false;
                          uint32_t at = index < string->owned.length ? index : string->owned.length;
                          if ((source->flags & kRyStringFlagUnicode) != 0)
                              return PadWithUnits(string, at, count, source->units, length);
                          return PadWithNative(string, at, count, source->native, length);
                      });
}

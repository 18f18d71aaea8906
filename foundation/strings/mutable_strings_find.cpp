// Find-and-replace in mutable strings. Replacing strings builds the new text in one pass into a
// buffer that doubles from 4096 units; replacing single units works in place.
#include <cstring>

#include "foundation/strings/mutable_strings.h"
#include "foundation/strings/string_encoding.h"
#include "foundation/strings/string_index.h"
#include "foundation/strings/string_internal.h"
#include "foundation/values/error.h"
#include "foundation/values/memory.h"
#include "foundation/values/owned.h"

namespace
{

// Cleared after UTF-16 units are rewritten, because each of these flags describes the text as it
// was when the flag was set.
constexpr uint32_t kDerivedFlags = kRyStringFlagBasic | kRyStringFlagScanned |
                                   kRyStringFlagTrivial | kRyStringFlagNumberCached |
                                   kRyStringFlagNativeCapable;
constexpr uint32_t kFirstBufferUnits = 4096;

// Reads the flag of the very object it is given, so callers pass a string already resolved for
// writing or the result of RyStringStorage.
bool IsNative(const RyString *string)
{
    return (string->flags & kRyStringFlagUnicode) == 0;
}

// The new text of a string being rebuilt, in native characters or UTF-16 units.
template <typename Unit> class Rebuilt
{
  public:
    // Two copies would free the same buffer.
    Rebuilt(const Rebuilt &) = delete;
    Rebuilt() = default;
    // Frees a half-built text when a caller returns early; after Install the pointer is null.
    ~Rebuilt() { RyMemoryDeallocate(m_buffer); }

    bool Append(const Unit *units, uint32_t count)
    {
        // Even a count of zero allocates on the first call, because Reserve also counts the
        // terminator.
        if (!Reserve(count)) return false;
        std::memcpy(m_buffer + m_length, units, count * sizeof(Unit));
        m_length += count;
        return true;
    }

    // Native characters widened into a UTF-16 buffer.
    bool AppendWidened(const char *chars, uint32_t count)
    {
        if (!Reserve(count)) return false;
        RyNativeCharsToUnicode(chars, count, m_buffer + m_length);
        // Each native character widens to exactly one unit, so the same count serves both sides.
        m_length += count;
        return true;
    }

    // Hands the buffer to the string in place of its old one.
    void Install(RyStringRef string)
    {
        // Needs at least one successful append before it, which guarantees a buffer with room for
        // this terminator.
        m_buffer[m_length] = 0;
        // The old buffer is released only now, since the appends were still copying the kept text
        // out of it.
        RyStringReleaseBuffer(string);
        string->buffer = m_buffer;
        string->owned.length = m_length;
        // Capacity leaves out the terminator: a buffer of 4096 units gives 4095.
        string->owned.capacity = m_size - 1;
        m_buffer = nullptr;
    }

  private:
    bool Reserve(uint32_t count)
    {
        // The sum is taken in 64 bits so that it cannot wrap before the limit is tested; the extra
        // one is the terminator.
        uint64_t needed = uint64_t(m_length) + count + 1;
        if (needed > uint64_t(kRyStringMaximumLength) + 1) return RyErrorThrowOutOfMemory();
        if (needed <= m_size) return true;
        uint64_t size = m_size != 0 ? m_size : kFirstBufferUnits;
        // A need of 10000 units goes from 4096 over 8192 to 16384.
        while (size < needed)
            size *= 2;
        // The cap cannot fall below what is needed, because a larger need was already refused
        // above.
        if (size > uint64_t(kRyStringMaximumLength) + 1)
            size = uint64_t(kRyStringMaximumLength) + 1;
        Unit *buffer;
        // The result goes to a local first, so the members change only after success.
        if (!RyMemoryReallocateUnits(m_buffer, size_t(size), buffer)) return false;
        m_buffer = buffer;
        m_size = uint32_t(size);
        return true;
    }

    Unit *m_buffer = nullptr;
    // Size counts the terminator's place, while m_length counts text alone.
    uint32_t m_size = 0;
    uint32_t m_length = 0;
};

// Every byte equal to the pattern byte (caselessly under the caseless options) becomes the
// replacement byte.
void RyStringNativeReplaceChar(RyStringRef string, char from, char to, RyStringOptions options)
{
    char *chars = string->native;
    uint32_t length = string->owned.length;
    if (!RyStringOptionsAreCaseless(options))
    {
        for (uint32_t i = 0; i < length; i++)
            if (chars[i] == from) chars[i] = to;
        return;
    }
    // Both sides go through the same table, so 'A' also matches 'a'. The replacement byte is
    // written as given, whatever the case of the byte it replaces.
    uint8_t folded = kRyNativeLowercaseTable[uint8_t(from)];
    for (uint32_t i = 0; i < length; i++)
        if (kRyNativeLowercaseTable[uint8_t(chars[i])] == folded) chars[i] = to;
}

// Expects all three strings to hold native characters and the target to be resolved for writing.
bool RyStringNativeFindAndReplace(RyStringRef string, RyStringRef pattern, RyStringRef replacement,
                                  RyStringOptions options)
{
    const RyString *from = RyStringStorage(pattern);
    const RyString *to = RyStringStorage(replacement);
    uint32_t pattern_length = from->owned.length;
    // One byte for one byte leaves the length alone, so no new buffer is built.
    if (pattern_length == 1 && to->owned.length == 1)
    {
        RyStringNativeReplaceChar(string, from->native[0], to->native[0], options);
        RyStringNoteChange(string, true);
        return true;
    }
    uint32_t length = string->owned.length;
    uint32_t match;
    // Searching before building means that a text without a match costs no allocation.
    if (!RyStringFirstIndexOfStringInRange(string, pattern, {0, length}, options, match))
        return true;
    Rebuilt<char> text;
    uint32_t position = 0;
    // Each pass copies the text before the match, then the replacement, and goes on behind the
    // match. For "a,b,c" with "," replaced by "--", position becomes 2 and then 4, and the tail
    // "c" completes "a--b--c".
    do
    {
        if (!text.Append(string->native + position, match - position) ||
            !text.Append(to->native, to->owned.length))
            return false;
        position = match + pattern_length;
    } while (position < length &&
             RyStringFirstIndexOfStringInRange(string, pattern, {position, length - position},
                                               options, match));
    if (!text.Append(string->native + position, length - position)) return false;
    text.Install(string);
    RyStringNoteChange(string, true);
    return true;
}

// Pattern and replacement must be other objects than the target, whose buffer is replaced here.
bool FindAndReplace(RyStringRef string, RyStringRef pattern, RyStringRef replacement,
                    RyStringOptions options)
{
    if (!RyStringResolveForWrite(string)) return false;
    if (IsNative(string))
    {
        bool pattern_native = RyStringIsNative(pattern);
        // A pattern that cannot equal native text has no match, so the string stays native and
        // unchanged.
        if (!pattern_native && RyStringCantBeEqualToNative(pattern, options)) return true;
        if (pattern_native && RyStringIsNative(replacement))
            return RyStringNativeFindAndReplace(string, pattern, replacement, options);
    }
    // Reached with native text when the pattern or the replacement holds UTF-16. Widening comes
    // before the search, so the storage is UTF-16 afterwards even if nothing is found.
    if (!RyStringMakeUnicode(string)) return false;
    uint32_t length = string->owned.length;
    RyRange found;
    if (length == 0 || !RyStringFindInRange(string, {0, length}, pattern, options, found))
        return true;
    const RyString *to = RyStringStorage(replacement);
    // Read now because the flag is cleared after the rebuild.
    bool native_capable = (string->flags & kRyStringFlagNativeCapable) != 0;
    Rebuilt<char16_t> text;
    uint32_t position = 0;
    do
    {
        if (!text.Append(string->units + position, found.offset - position) ||
            !(IsNative(to) ? text.AppendWidened(to->native, to->owned.length)
                           : text.Append(to->units, to->owned.length)))
            return false;
        // The end comes from the found range, so nothing here assumes that a match is as long as
        // the pattern.
        position = found.offset + found.length;
    } while (position < length &&
             RyStringFindInRange(string, {position, length - position}, pattern, options, found));
    if (!text.Append(string->units + position, length - position)) return false;
    text.Install(string);
    string->flags &= ~kDerivedFlags;
    // Every unit of the result comes from the old text or the replacement; if both fit the native
    // set, so does the result, and a new scan is saved.
    if (native_capable && RyStringCanBeNative(replacement))
        string->flags |= kRyStringFlagBasic | kRyStringFlagTrivial | kRyStringFlagNativeCapable;
    return true;
}

bool MakeCodepointString(uint32_t codepoint, RyStringRef &r_string)
{
    // Two units are enough for any code point: U+1F600 becomes the pair D83D DE00.
    char16_t units[2];
    return RyStringCreateWithChars(units, RyStringCodepointToSurrogates(codepoint, units),
                                   r_string);
}

} // namespace

bool RyStringFindAndReplace(RyStringRef string, RyStringRef pattern, RyStringRef replacement,
                            RyStringOptions options)
{
    if (pattern != string && replacement != string)
        return FindAndReplace(string, pattern, replacement, options);
    // The string's own text as pattern or replacement is read from a copy that the
    // rebuilding leaves alone.
    RyOwned<RyString> copy;
    // One copy serves both roles when the string is its own pattern and its own replacement.
    return RyStringCopy(string, copy.out()) &&
           FindAndReplace(string, pattern == string ? copy.get() : pattern,
                          replacement == string ? copy.get() : replacement, options);
}

bool RyStringFindAndReplaceChar(RyStringRef string, uint32_t from, uint32_t to,
                                RyStringOptions options)
{
    if (from > 0x10FFFF || to > 0x10FFFF)
        return RyErrorThrowGeneric(RySTR("the code point lies outside Unicode"));
    // The loops below compare and overwrite single units exactly. Code points that need a
    // surrogate pair, and searches under other options, go through the string version instead.
    if (from > 0xFFFF || to > 0xFFFF || options != kRyStringOptionExact)
    {
        RyOwned<RyString> pattern;
        RyOwned<RyString> replacement;
        return MakeCodepointString(from, pattern.out()) &&
               MakeCodepointString(to, replacement.out()) &&
               RyStringFindAndReplace(string, pattern, replacement, options);
    }
    if (!RyStringResolveForWrite(string)) return false;
    char native_to;
    if (IsNative(string))
    {
        if (RyUnicodeCharMapToNative(char16_t(to), native_to))
        {
            // Bytes are compared by the character they stand for: U+20AC is found as byte 0x80,
            // which a direct comparison would miss.
            for (uint32_t i = 0; i < string->owned.length; i++)
                if (RyNativeCharMapToUnicode(string->native[i]) == from)
                    string->native[i] = native_to;
            RyStringNoteChange(string, true);
            return true;
        }
        // The new character has no native byte, so the whole text is widened and the unit loop
        // below does the work.
        if (!RyStringMakeUnicode(string)) return false;
    }
    for (uint32_t i = 0; i < string->owned.length; i++)
        if (string->units[i] == from) string->units[i] = char16_t(to);
    string->flags &= ~kDerivedFlags;
    return true;
}

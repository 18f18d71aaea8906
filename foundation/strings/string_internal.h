// The layout of strings and the storage details shared by the string operations.
#pragma once

#include "foundation/strings/strings.h"
#include "foundation/values/value_internal.h"

constexpr uint32_t kRyStringFlagIndirect = 0x01;
constexpr uint32_t kRyStringFlagMutable = 0x02;
constexpr uint32_t kRyStringFlagUnicode = 0x04;
constexpr uint32_t kRyStringFlagBasic = 0x08;
constexpr uint32_t kRyStringFlagScanned = 0x10;
constexpr uint32_t kRyStringFlagTrivial = 0x20;
constexpr uint32_t kRyStringFlagNumberCached = 0x40;
constexpr uint32_t kRyStringFlagNativeCapable = 0x80;

struct RyString : RyValue
{
    struct Owned
    {
        uint32_t length;
        uint32_t capacity;
    };
    // An indirect string keeps its base where a string with a buffer keeps its extent.
    union
    {
        Owned owned;
        RyString *base;
    };
    union
    {
        char *native;
        char16_t *units;
        void *buffer;
    };
    double number;
};

static_assert(sizeof(RyString) == 32);

// A private native rendering of a string whose lossy conversion must not change text that
// others share; it lives until the string changes or dies.
constexpr uint32_t kRyStringFlagNativeShadow = 0x100;
constexpr uint32_t kRyStringStorageFlags = 0xFF;
// The characters lie in the record's own block, just after it: a short immutable text costs one
// allocation instead of two. Such a buffer is never freed, grown or handed to another string on
// its own; a string that gets other storage clears the flag and leaves the old bytes unused.
constexpr uint32_t kRyStringFlagInline = 0x200;
// The longest native text kept in the record's block.
constexpr uint32_t kRyStringInlineLongest = 31;
// The text is the decimal text of the 32-bit integer its number holds, in the record's own
// block (index_text.cpp). The flag counts only with the number's own, which every change of the
// text clears.
constexpr uint32_t kRyStringFlagIndexText = 0x400;
// The longest decimal text of a 32-bit integer.
constexpr uint32_t kRyIndexTextLongest = 11;

// Gives a string with inline characters a buffer of its own, so that the buffer may be grown,
// replaced or taken over like any other.
[[nodiscard]] bool RyStringDetachInline(RyStringRef string);
// Frees the buffer a string is about to replace, unless it is the record's own.
void RyStringReleaseBuffer(RyStringRef string);

inline bool RyStringIsIndirect(const RyString *string)
{
    return (string->flags & kRyStringFlagIndirect) != 0;
}

// The record that holds the characters: the base of an indirect string, else the string.
inline const RyString *RyStringStorage(const RyString *string)
{
    return RyStringIsIndirect(string) ? string->base : string;
}

inline uint32_t RyStringStorageLength(const RyString *string)
{
    return RyStringStorage(string)->owned.length;
}

inline bool RyStringStorageIsUnicode(const RyString *string)
{
    return (RyStringStorage(string)->flags & kRyStringFlagUnicode) != 0;
}

// The one-unit strings of the ASCII characters, made at start-up: a substring of one such unit is
// this string again rather than a new one, as fetches of single units and repeats over them
// ask for in long runs.
constexpr uint32_t kRyStringAsciiUnitCount = 128;
extern RyStringRef kRyStringAsciiUnits[kRyStringAsciiUnitCount];

// Allocates a string record around a buffer that already holds its characters and terminator.
bool RyStringCreateWithBuffer(uint32_t flags, void *buffer, uint32_t length, uint32_t capacity,
                              RyStringRef &r_string);

// The number of units to allocate, terminator included, so that a buffer holds at least the
// given number of units: rounded up in 64-unit steps.
constexpr uint32_t kRyStringSpareUnits = 64;
inline uint32_t RyStringGrowthUnits(uint32_t units)
{
    return (units + kRyStringSpareUnits) & ~uint32_t(kRyStringSpareUnits - 1);
}

// Copies units into a UTF-16 buffer and, when asked, tells whether every unit has a native
// byte.
bool RyStringCopyUnitsCheckingNative(char16_t *destination, const char16_t *source, uint32_t count,
                                     bool check);

// The flag upkeep after a change that copied new units into a string.
void RyStringNoteChange(RyStringRef string, bool added_native_only);

// The private native rendering of a string, if one was made.
const char *RyStringGetNativeShadow(const RyString *string, uint32_t &r_length);
void RyStringDropNativeShadow(RyStringRef string);

// Storage primitives shared by the string operations.
RY_API void RyStringScanProperties(RyStringRef string);
RY_API [[nodiscard]] bool RyStringMakeUnicode(RyStringRef string);
RY_API [[nodiscard]] bool RyStringMakeNative(RyStringRef string);
RY_API [[nodiscard]] bool RyStringResolveForWrite(RyStringRef string);
RY_API [[nodiscard]] bool RyStringEnsureRoom(RyStringRef string, uint32_t index, uint32_t count);
RY_API void RyStringDeleteUnits(RyStringRef string, uint32_t index, uint32_t count);
RY_API [[nodiscard]] bool RyStringCompact(RyStringRef string);
RY_API [[nodiscard]] bool RyStringFreeze(RyStringRef string, RyStringRef &r_frozen);

// The decimal text of an integer, given as its characters, that remembers the integer.
RY_API [[nodiscard]] bool RyStringCreateIndexText(const char *chars, uint32_t length, int32_t index,
                                                  RyStringRef &r_text);
// Writes another integer's text over such a text that nothing but its one holder holds and
// nothing changed since; false, changing nothing, for any other text.
RY_API [[nodiscard]] bool RyStringRewriteIndexText(RyStringRef text, const char *chars,
                                                   uint32_t length, int32_t index);
// The integer an index text remembers, read from the record that holds a string's characters
// (RyStringStorage); false for any other text.
inline bool RyStringGetIndexOfText(const RyString *storage, int32_t &r_index)
{
    constexpr uint32_t kBoth = kRyStringFlagIndexText | kRyStringFlagNumberCached;
    if ((storage->flags & kBoth) != kBoth) return false;
    r_index = int32_t(storage->number);
    return true;
}

// Module lifecycle and value-core hooks.
bool RyStringInitialize(void);
void RyStringFinalize(void);
// The recycling of short native buffers, on from the module's start to its end.
void RyStringRecyclingStart(void);
void RyStringRecyclingStop(void);
void RyStringDestroy(RyStringRef string);
uint32_t RyStringHashValue(RyStringRef string);
bool RyStringIsEqualToValue(RyStringRef left, RyStringRef right);
bool RyStringDescribe(RyStringRef string, RyStringRef &r_description);

// Counted byte strings: a pointer and a 32-bit length over bytes someone else owns. The older
// readers (stack files, HyperCard stacks, start-up text) walk their input through these
// without copying it, and the script's number and geometry syntax reads them directly.
#pragma once

#include <cstdint>

struct RyLegacyString
{
    const char *chars = nullptr;
    uint32_t length = 0;

    // Points at the text; length 0 for null or empty.
    void SetCString(const char *text);
    void AssignCString(const char *text) { SetCString(text); }
    // A NUL-terminated copy released with delete[]; null when memory is short.
    char *CopyCString() const;
    // Same length and the same pointer or caselessly equal bytes.
    bool IsEqualCaseless(const RyLegacyString &other) const;

    // Moves the cursor to the first c (8-bit bytes, or 16-bit units with utf16) and sets
    // remaining to the bytes from there to the end; when c is absent the cursor is left where
    // it was and the answer is false.
    static bool FindChar(const char *&x_cursor, uint32_t &x_remaining, uint32_t c, bool utf16);
    // The first offset of the needle; false for an empty needle or haystack, or a needle longer
    // than the haystack. Without exact, lower-cased bytes are compared.
    static bool Find(const RyLegacyString &needle, const RyLegacyString &haystack,
                     uint32_t &r_offset, bool exact);
    // One counted string per line-feed-separated line, line feeds excluded; a final line feed
    // adds no empty line. UTF-16 text has its length rounded down to whole units. The array is
    // released with delete[]; false when memory is short.
    static bool SplitLines(const RyLegacyString &text, RyLegacyString *&r_lines, uint32_t &r_count,
                           bool utf16);
    // The lower-cased bytes into a buffer of at least length bytes.
    static void CopyLowercase(const RyLegacyString &text, char *r_buffer);

    // The script's number syntax over the whole text (see numbers.h).
    [[nodiscard]] bool ParseInt32(int32_t &r_value) const;
    [[nodiscard]] bool ParseUInt32(uint32_t &r_value) const;
    [[nodiscard]] bool ParseRoundedInt32(int32_t &r_value) const;
    [[nodiscard]] bool ParseRoundedInt16(int16_t &r_value) const;
    [[nodiscard]] bool ParsePoint16(int16_t &r_x, int16_t &r_y) const;
    [[nodiscard]] bool ParseRectangle(int16_t (&r_values)[4]) const;
    [[nodiscard]] bool ParseRectangle32(int32_t (&r_values)[4]) const;
    [[nodiscard]] bool ParseBoolean(bool &r_value) const;
    [[nodiscard]] bool ParseReal(double &r_value, bool octal) const;
};

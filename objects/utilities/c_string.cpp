// Heap C strings over the foundation allocator. Every made string is measured first and
// allocated once at its final size.
#include "objects/utilities/c_string.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "foundation/strings/string_compare.h"
#include "foundation/values/error.h"
#include "foundation/values/memory.h"

namespace
{

// Lets the comparisons below hand null pointers to strcmp, memcmp and the like. The result is
// borrowed and must not be freed.
const char *OrEmpty(const char *text)
{
    return text != nullptr ? text : "";
}

// The cast matters where char is signed: byte 0xE9 would otherwise be -23 and index in front of
// the table.
uint8_t Lower(char c)
{
    return kRyNativeLowercaseTable[uint8_t(c)];
}

// r_block is set only on success, which is how the makers below leave their own outputs untouched
// on failure.
bool Allocate(size_t count, char *&r_block)
{
    void *block;
    if (!RyMemoryAllocate(count, block)) return false;
    r_block = static_cast<char *>(block);
    return true;
}

// Compares exactly count bytes and does not stop at a NUL, so callers first check that both
// strings are long enough.
bool EqualCaseless(const char *a, const char *b, size_t count)
{
    for (size_t i = 0; i < count; i++)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}

// Searches the part in the text from either end.
bool IndexOf(const char *text, const char *part, bool last, size_t &r_offset)
{
    // A null text finds nothing, not even an empty part.
    if (text == nullptr) return false;
    size_t length = strlen(text), part_length = strlen(OrEmpty(part));
    // Without this test the subtraction for the backward search would wrap below zero.
    if (part_length > length) return false;
    for (size_t k = 0; k + part_length <= length; k++)
    {
        // k counts steps from the chosen end. For "ab" in "abcab" the lengths are 2 and 5, so the
        // backward search tries 3 first and finds it; the forward one finds 0. An empty part
        // matches at once: at 0 forwards, at the length backwards.
        size_t at = last ? length - part_length - k : k;
        if (memcmp(text + at, OrEmpty(part), part_length) == 0)
        {
            r_offset = at;
            return true;
        }
    }
    return false;
}

// The array of fields between the given offsets; on failure everything made is freed.
bool MakeFields(const char *text, const size_t *starts, const size_t *ends, uint32_t count,
                char **&r_array)
{
    void *block;
    // Room for at least one pointer, so that a count of 0 still asks for a block of nonzero size.
    if (!RyMemoryAllocate(sizeof(char *) * (count == 0 ? 1 : count), block)) return false;
    auto *array = static_cast<char **>(block);
    for (uint32_t i = 0; i < count; i++)
        if (!RyCStringCreateWithChars(text + starts[i], ends[i] - starts[i], array[i]))
        {
            // Only the first i entries have been made; the rest of the block is uninitialised and
            // must not be freed as strings.
            RyCStringArrayFree(array, i);
            return false;
        }
    r_array = array;
    return true;
}

// Gathers field bounds in two growing arrays.
struct FieldBounds
{
    size_t *starts = nullptr;
    size_t *ends = nullptr;
    uint32_t count = 0;
    uint32_t capacity = 0;
    // Runs on every way out of the split functions, so their early returns need no cleaning up of
    // their own.
    ~FieldBounds()
    {
        RyMemoryDeallocate(starts);
        RyMemoryDeallocate(ends);
    }
    bool Add(size_t start, size_t end)
    {
        if (count == capacity)
        {
            // Capacity goes 0, 8, 16, 32, so the ninth field causes the second growth.
            uint32_t grown = capacity == 0 ? 8 : capacity * 2;
            void *s, *e;
            if (!RyMemoryReallocate(starts, grown * sizeof(size_t), s)) return false;
            // Stored at once because the block may have moved. If growing ends then fails, the
            // destructor still holds the current starts block, and capacity keeps the old value
            // that both arrays satisfy.
            starts = static_cast<size_t *>(s);
            if (!RyMemoryReallocate(ends, grown * sizeof(size_t), e)) return false;
            ends = static_cast<size_t *>(e);
            capacity = grown;
        }
        starts[count] = start;
        ends[count] = end;
        count++;
        return true;
    }
};

} // namespace

bool RyCStringDuplicate(const char *text, char *&r_copy)
{
    // Null copies to null and counts as success, so a true answer does not promise a string.
    if (text == nullptr)
    {
        r_copy = nullptr;
        return true;
    }
    return RyCStringCreateWithChars(text, strlen(text), r_copy);
}

bool RyCStringCreateWithChars(const char *bytes, size_t count, char *&r_copy)
{
    // count + 1 would wrap to 0 here and the copy would overrun the block.
    if (count == SIZE_MAX) return RyErrorThrowOutOfMemory();
    char *copy;
    if (!Allocate(count + 1, copy)) return false;
    // memcpy may not be given a null pointer even for 0 bytes; the test lets bytes be null when
    // count is 0.
    if (count != 0) memcpy(copy, bytes, count);
    copy[count] = '\0';
    r_copy = copy;
    return true;
}

bool RyCStringAppend(char *&x_text, const char *more)
{
    // Both lengths are taken before the block can move. For "ab" and "cd" it asks for 2 + 2 + 1 =
    // 5 bytes, copies to offset 2, over the old terminator, and ends the text at offset 4. With
    // nothing to append, a null x_text still becomes an allocated empty string.
    size_t length = RyCStringLength(x_text), extra = RyCStringLength(more);
    void *block;
    if (!RyMemoryReallocate(x_text, length + extra + 1, block)) return false;
    char *text = static_cast<char *>(block);
    if (extra != 0) memcpy(text + length, more, extra);
    text[length + extra] = '\0';
    x_text = text;
    return true;
}

bool RyCStringFormatV(char *&r_text, const char *format, va_list arguments)
{
    // vsnprintf uses up the list it is given, so measuring works on a copy and the second call
    // gets the arguments unread.
    va_list measure;
    va_copy(measure, arguments);
    // With no buffer vsnprintf returns the length without the terminator, hence the + 1 below; a
    // negative result is a formatting failure.
    int length = vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    if (length < 0) return RyErrorThrowOutOfMemory();
    char *text;
    if (!Allocate(size_t(length) + 1, text)) return false;
    vsnprintf(text, size_t(length) + 1, format, arguments);
    r_text = text;
    return true;
}

bool RyCStringFormat(char *&r_text, const char *format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    bool made = RyCStringFormatV(r_text, format, arguments);
    va_end(arguments);
    return made;
}

// Formats into a string of its own before x_text is reallocated, so the arguments may point into
// x_text.
bool RyCStringAppendFormat(char *&x_text, const char *format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    char *more = nullptr;
    bool made = RyCStringFormatV(more, format, arguments);
    va_end(arguments);
    if (!made) return false;
    bool appended = RyCStringAppend(x_text, more);
    // The piece is freed whether or not the append worked.
    RyCStringFree(more);
    return appended;
}

void RyCStringFree(char *text)
{
    RyMemoryDeallocate(text);
}

bool RyCStringIsEqual(const char *a, const char *b)
{
    return strcmp(OrEmpty(a), OrEmpty(b)) == 0;
}

bool RyCStringIsEqualCaseless(const char *a, const char *b)
{
    size_t length = RyCStringLength(a);
    // The equal lengths keep EqualCaseless inside both strings.
    return length == RyCStringLength(b) && EqualCaseless(OrEmpty(a), OrEmpty(b), length);
}

bool RyCStringIsEqualToN(const char *a, const char *b, size_t count)
{
    // strncmp stops at a terminator, so count may exceed both lengths: "ab" and "abc" are equal
    // for 2 and differ for 3.
    return strncmp(OrEmpty(a), OrEmpty(b), count) == 0;
}

bool RyCStringIsEqualToNCaseless(const char *a, const char *b, size_t count)
{
    a = OrEmpty(a);
    b = OrEmpty(b);
    for (size_t i = 0; i < count; i++)
    {
        if (Lower(a[i]) != Lower(b[i])) return false;
        // Ends at the terminator, so a count beyond the length does not read on past it.
        if (a[i] == '\0') return true;
    }
    return true;
}

bool RyCStringBeginsWith(const char *text, const char *part)
{
    size_t n = RyCStringLength(part);
    // The length test comes first to keep memcmp inside the text. An empty part matches every
    // text, null included.
    return n <= RyCStringLength(text) && memcmp(OrEmpty(text), OrEmpty(part), n) == 0;
}

bool RyCStringBeginsWithCaseless(const char *text, const char *part)
{
    size_t n = RyCStringLength(part);
    return n <= RyCStringLength(text) && EqualCaseless(OrEmpty(text), OrEmpty(part), n);
}

bool RyCStringEndsWith(const char *text, const char *part)
{
    size_t n = RyCStringLength(part), length = RyCStringLength(text);
    // For "report.txt" and ".txt" the comparison starts at 10 - 4 = 6; testing n first keeps that
    // offset from going below zero.
    return n <= length && memcmp(OrEmpty(text) + length - n, OrEmpty(part), n) == 0;
}

bool RyCStringEndsWithCaseless(const char *text, const char *part)
{
    size_t n = RyCStringLength(part), length = RyCStringLength(text);
    return n <= length && EqualCaseless(OrEmpty(text) + length - n, OrEmpty(part), n);
}

size_t RyCStringLength(const char *text)
{
    return text != nullptr ? strlen(text) : 0;
}

bool RyCStringIsEmpty(const char *text)
{
    return text == nullptr || text[0] == '\0';
}

bool RyCStringContains(const char *text, const char *part)
{
    size_t offset;
    // OrEmpty makes a null text contain an empty part, whereas the index functions answer false
    // for a null text.
    return IndexOf(OrEmpty(text), part, false, offset);
}

bool RyCStringFirstIndexOfChar(const char *text, char c, size_t &r_offset)
{
    if (text == nullptr) return false;
    const char *found = strchr(text, c);
    // strchr also finds the terminator, so a search for NUL is turned down explicitly.
    if (found == nullptr || c == '\0') return false;
    r_offset = size_t(found - text);
    return true;
}

bool RyCStringLastIndexOfChar(const char *text, char c, size_t &r_offset)
{
    if (text == nullptr) return false;
    const char *found = strrchr(text, c);
    if (found == nullptr || c == '\0') return false;
    r_offset = size_t(found - text);
    return true;
}

bool RyCStringFirstIndexOf(const char *text, const char *part, size_t &r_offset)
{
    return IndexOf(text, part, false, r_offset);
}

bool RyCStringLastIndexOf(const char *text, const char *part, size_t &r_offset)
{
    return IndexOf(text, part, true, r_offset);
}

bool RyCStringSplit(const char *text, char delimiter, char **&r_array, uint32_t &r_count)
{
    if (text == nullptr)
    {
        r_array = nullptr;
        r_count = 0;
        return true;
    }
    // Bounds are gathered first and the strings made afterwards, once the size of the array is
    // known. "a,b," gives the offsets 0-1, 2-3 and 4-4.
    FieldBounds bounds;
    size_t start = 0, i = 0;
    for (; text[i] != '\0'; i++)
        if (text[i] == delimiter)
        {
            if (!bounds.Add(start, i)) return false;
            start = i + 1;
        }
    // The field after the last delimiter, added even when empty.
    if (!bounds.Add(start, i)) return false;
    if (!MakeFields(text, bounds.starts, bounds.ends, bounds.count, r_array)) return false;
    r_count = bounds.count;
    return true;
}

bool RyCStringJoin(char *const *array, uint32_t count, char delimiter, char *&r_text)
{
    size_t total = 0;
    // The extra byte per string pays for the delimiters between them and the terminator: "a" and
    // "bc" need 2 + 3 = 5 bytes for "a,bc" and its NUL.
    for (uint32_t i = 0; i < count; i++)
        total += RyCStringLength(array[i]) + 1;
    char *text;
    if (!Allocate(total == 0 ? 1 : total, text)) return false;
    size_t at = 0;
    for (uint32_t i = 0; i < count; i++)
    {
        if (i != 0) text[at++] = delimiter;
        size_t n = RyCStringLength(array[i]);
        if (n != 0) memcpy(text + at, array[i], n);
        at += n;
    }
    text[at] = '\0';
    r_text = text;
    return true;
}

// The count must be the one that came with the array, since nothing in the array marks its end.
void RyCStringArrayFree(char **array, uint32_t count)
{
    if (array == nullptr) return;
    for (uint32_t i = 0; i < count; i++)
        RyCStringFree(array[i]);
    RyMemoryDeallocate(array);
}

bool RyCStringSplitArguments(const char *command_line, char **&r_array, uint32_t &r_count)
{
    const char *text = OrEmpty(command_line);
    FieldBounds bounds;
    size_t i = 0;
    while (text[i] != '\0')
    {
        while (text[i] == ' ')
            i++;
        // Trailing spaces end the loop here without adding an empty field.
        if (text[i] == '\0') break;
        size_t start = i;
        if (text[i] == '"')
        {
            const char *close = strchr(text + i + 1, '"');
            // The field ends right after the closing quote, space or not, so "a"b gives two
            // fields. A quote inside an unquoted field is an ordinary character.
            i = close != nullptr ? size_t(close - text) + 1 : strlen(text);
        }
        else
            while (text[i] != '\0' && text[i] != ' ')
                i++;
        if (!bounds.Add(start, i)) return false;
    }
    if (!MakeFields(text, bounds.starts, bounds.ends, bounds.count, r_array)) return false;
    r_count = bounds.count;
    return true;
}

void *RyMemoryDuplicate(const void *bytes, size_t count)
{
    // Asking for at least one byte keeps null as a sign of failure only, since malloc(0) may
    // return null.
    void *copy = std::malloc(count == 0 ? 1 : count);
    if (copy != nullptr && count != 0) memcpy(copy, bytes, count);
    return copy;
}

char *RyCStringClone(const char *text)
{
    return text != nullptr ? RyCStringCreateFromBytes(text, strlen(text)) : nullptr;
}

char *RyCStringCreateFromBytes(const char *bytes, size_t count)
{
    if (count == SIZE_MAX) return nullptr;
    // The nothrow form makes a shortage come back as null instead of an exception.
    char *copy = new (std::nothrow) char[count + 1];
    if (copy == nullptr) return nullptr;
    if (count != 0) memcpy(copy, bytes, count);
    copy[count] = '\0';
    return copy;
}

bool RyCStringIsEqualNullable(const char *a, const char *b)
{
    // Also settles two nulls. Unlike RyCStringIsEqual, null and "" are different here.
    if (a == b) return true;
    if (a == nullptr || b == nullptr) return false;
    return strcmp(a, b) == 0;
}

bool RyCStringIsEqualToNNullable(const char *a, const char *b, size_t count)
{
    if (a == nullptr && b == nullptr) return true;
    if (a == nullptr || b == nullptr) return false;
    return strncmp(a, b, count) == 0;
}

int RyCStringCompareCaseless(const char *a, const char *b)
{
    a = OrEmpty(a);
    b = OrEmpty(b);
    for (;; a++, b++)
    {
        int difference = int(Lower(*a)) - int(Lower(*b));
        // Equal bytes up to the terminator end the loop with 0.
        if (difference != 0 || *a == '\0') return difference;
    }
}

// Neither stops at a NUL nor replaces a null pointer: both sides must have count readable bytes
// unless an earlier pair differs.
int RyCompareCharsCaseless(const char *a, const char *b, size_t count)
{
    for (size_t i = 0; i < count; i++)
    {
        int difference = int(Lower(a[i])) - int(Lower(b[i]));
        if (difference != 0) return difference;
    }
    return 0;
}

// Shared libraries, object-name matching, the one-token test, range lists and growing
// buffers. Products of counts and sizes are checked before they are used.
#include "objects/utilities/utilities.h"

#include <cstdlib>
#include <cstring>

#include "foundation/strings/format.h"
#include "foundation/strings/string_compare.h"
#include "foundation/strings/string_encoding.h"
#include "foundation/values/error.h"
#include "foundation/values/memory.h"
#include "foundation/values/owned.h"
#include "objects/object/type_codes.h"
#include "objects/system/facade.h"
#include "objects/utilities/c_string.h"
#include "script/diagnostic_list.h"
#include "script/token_scanner.h"

namespace
{

// By type code from the stack's on; the codes without a word accept any prefix.
const char *const kTypeWords[] = {
    "stack", "",          "audioclip",    "videoclip", "background",
    "card",  "",          "group",        "",          "button",
    "",      "",          "scrollbar",    "image",     "graphic",
    "EPS",   "magnifier", "colorPalette", "widget",    "field",
};
// The table's first word belongs to this code and the rest follow by position, so its order must
// match that of the type codes.
constexpr uint32_t kFirstTypeCode = kRyTypeStack;

const char *TypeWordOf(uint32_t type_code)
{
    // Codes on either side of the table get the empty word, which callers treat as a prefix that
    // matches anything.
    if (type_code < kFirstTypeCode || type_code >= kFirstTypeCode + std::size(kTypeWords))
        return "";
    return kTypeWords[type_code - kFirstTypeCode];
}

// Where RyCStringTokenize goes on when called with null. It points into the text of the last call
// that passed one, and there is just one for the whole program, so two texts cannot be tokenized
// in turns.
char *s_token_cursor = nullptr;

} // namespace

bool RyLibraryGetEngineFolder(RyStringRef &r_folder)
{
    RyOwned<RyString> name;
    if (!RyStringCreateWithCString("engine", name.out())) return false;
    return RySystemGetStandardFolder(name, r_folder);
}

bool RyLibraryResolvePath(RyStringRef name, RyStringRef &r_path)
{
    if (!RyStringBeginsWithCString(name, "./", kRyStringOptionExact))
    {
        // Retained so that the caller owns a reference on this path as it does on the resolving
        // one, and can release the result without asking which was taken.
        r_path = RyValueRetain(name);
        return true;
    }
    // The library mapping arrives with the dispatch root; until then the name stands.
    RyOwned<RyString> folder, rest, joined;
    // The prefix test above guarantees at least two characters, so length - 2 cannot wrap;
    // "./codec" becomes the engine folder, a slash and "codec".
    uint32_t length = RyStringGetLength(name);
    if (!RyLibraryGetEngineFolder(folder.out()) ||
        !RyStringCopySubstring(name, RyRange{2, length - 2}, rest.out()) ||
        !RyStringFormat(joined.out(), "%@/%@", folder.get(), rest.get()))
        return false;
    return RySystemResolvePath(joined, r_path);
}

RySLibraryRef RyLibraryLoad(RyStringRef path)
{
    RyOwned<RyString> resolved, tried;
    if (!RyLibraryResolvePath(path, resolved.out()))
    {
        // Here and below a failure is answered by null alone, so the pending error is cleared
        // instead of being left for an unrelated caller to find.
        RyErrorReset();
        return nullptr;
    }
    // After the loop leaf is the index just past the last slash, or 0 when there is none. The
    // search for a dot starts there so that a folder such as "lib.d" does not count.
    uint32_t length = RyStringGetLength(resolved), leaf = length;
    while (leaf > 0 && RyStringGetCharAtIndex(resolved, leaf - 1) != u'/')
        leaf--;
    bool dotted = false;
    for (uint32_t i = leaf; i < length; i++)
        dotted = dotted || RyStringGetCharAtIndex(resolved, i) == u'.';
    // Any dot in the last component keeps the name as it is: "codec.so.2" is tried unchanged,
    // while "codec" becomes "codec.so".
    if (dotted)
        tried.reset(RyValueRetain(resolved.get()));
    else if (!RyStringFormat(tried.out(), "%@.%s", resolved.get(), "so"))
    {
        RyErrorReset();
        return nullptr;
    }
    RySLibraryRef library;
    if (!RySLibraryCreateWithPath(tried, library))
    {
        RyErrorReset();
        return nullptr;
    }
    return library;
}

RySLibraryRef RyLibraryLoadCString(const char *utf8_name)
{
    RyOwned<RyString> name, local;
    if (utf8_name == nullptr || !RyStringCreateWithBytes(utf8_name, uint32_t(strlen(utf8_name)),
                                                         kRyStringEncodingUTF8, false, name.out()))
    {
        RyErrorReset();
        return nullptr;
    }
    // The name as given is tried first, and only if that fails is it looked for in the engine's
    // folder through the "./" form.
    if (RySLibraryRef library = RyLibraryLoad(name)) return library;
    if (!RyStringFormat(local.out(), "./%@", name.get()))
    {
        RyErrorReset();
        return nullptr;
    }
    return RyLibraryLoad(local);
}

void *RyLibraryLookupSymbol(RySLibraryRef library, RyStringRef name)
{
    return library != nullptr ? RySLibraryLookupSymbol(library, name) : nullptr;
}

void *RyLibraryLookupSymbolCString(RySLibraryRef library, const char *utf8_name)
{
    RyOwned<RyString> name;
    if (utf8_name == nullptr || !RyStringCreateWithBytes(utf8_name, uint32_t(strlen(utf8_name)),
                                                         kRyStringEncodingUTF8, false, name.out()))
    {
        RyErrorReset();
        return nullptr;
    }
    // A null library needs no test here, since the function called answers null for it.
    return RyLibraryLookupSymbol(library, name);
}

void RyLibraryUnload(RySLibraryRef library)
{
    if (library != nullptr) RyValueRelease(library);
}

char *RyLibraryCopyPathCString(RySLibraryRef library)
{
    RyOwned<RyString> path;
    char *utf8;
    if (library == nullptr || !RySLibraryCopyNativePath(library, path.out()) ||
        !RyStringConvertToUTF8String(path, utf8))
    {
        RyErrorReset();
        return nullptr;
    }
    return utf8;
}

namespace
{

// RyMatchObjectName over two texts held as native chars: the same steps, a byte a char, and
// the native case table that compares two such strings everywhere else.
bool MatchNativeName(const char *name, uint32_t length, uint32_t type_code, const char *object,
                     uint32_t object_length)
{
    // An empty name matches nothing, not even another empty one.
    if (length == 0 || object_length == 0) return false;
    // The plain name matches whatever the type code; the type word matters only for the quoted
    // form.
    if (RyNativeIsEqual(name, length, object, object_length, kRyStringOptionCaseless)) return true;
    const void *quote_at = memchr(name, '"', length);
    uint32_t quote =
        quote_at != nullptr ? uint32_t(static_cast<const char *>(quote_at) - name) : length;
    // The opening quote, the object's name and the closing quote must fit. For button "OK" the
    // quote is at 7 and 7 + 2 + 2 is exactly the length of 11. A name without a quote has quote
    // equal to length and always fails here.
    if (quote + object_length + 2 > length) return false;
    // The closing quote is looked for where the object's name would end, not by searching, so an
    // object name that itself contains quotes can still match. Text after the closing quote is not
    // examined.
    if (!RyNativeIsEqual(name + quote + 1, object_length, object, object_length,
                         kRyStringOptionCaseless) ||
        name[quote + 1 + object_length] != '"')
        return false;
    const char *word = TypeWordOf(type_code);
    size_t word_length = strlen(word);
    // The word must lie wholly before the quote. Only the start of the name is compared with it,
    // so whatever stands between the word and the quote is accepted.
    if (word_length > quote) return false;
    return RyNativeIsEqual(name, uint32_t(word_length), word, uint32_t(word_length),
                           kRyStringOptionCaseless);
}

} // namespace

bool RyMatchObjectName(RyStringRef name, uint32_t type_code, RyStringRef object_name)
{
    // Names are nearly always native text: read in place, a stack found by name in a loop
    // costs a few byte compares instead of a string call a char.
    if (RyStringIsNative(name) && RyStringIsNative(object_name))
    {
        // Of another length, the name can only be the type word and the quoted name, and one
        // too short for that (a plain name looked for among others) needs no char read.
        uint32_t name_length = RyStringGetLength(name);
        uint32_t object_name_length = RyStringGetLength(object_name);
        // The 2 stands for the quotes. A stack called "Main" needs at least 5 + 4 + 2 = 11
        // characters in the quoted form, so a 6-character name is refused at once. The sum is made
        // in 64 bits so that it cannot wrap.
        if (name_length != object_name_length &&
            name_length < uint64_t(object_name_length) + strlen(TypeWordOf(type_code)) + 2)
            return false;
        uint32_t length = 0, object_length = 0;
        const char *chars = RyStringGetNativeCharPtrAndLength(name, length);
        const char *object_chars = RyStringGetNativeCharPtrAndLength(object_name, object_length);
        // If either string cannot give a pointer to its characters, control falls through to the
        // general comparison below.
        if (chars != nullptr && object_chars != nullptr)
            return MatchNativeName(chars, length, type_code, object_chars, object_length);
    }
    // The general form for other text. It repeats the steps of MatchNativeName, so a change to the
    // matching rules has to be made in both places.
    uint32_t length = RyStringGetLength(name), object_length = RyStringGetLength(object_name);
    if (length == 0 || object_length == 0) return false;
    if (RyStringIsEqualTo(name, object_name, kRyStringOptionCaseless)) return true;
    uint32_t quote = 0;
    while (quote < length && RyStringGetCharAtIndex(name, quote) != u'"')
        quote++;
    if (quote + object_length + 2 > length) return false;
    if (!RyStringSubstringIsEqualToSubstring(name, RyRange{quote + 1, object_length}, object_name,
                                             RyRange{0, object_length}, kRyStringOptionCaseless) ||
        RyStringGetCharAtIndex(name, quote + 1 + object_length) != u'"')
        return false;
    const char *word = TypeWordOf(type_code);
    size_t word_length = strlen(word);
    if (word_length > quote) return false;
    return RyStringSubstringIsEqualToCString(name, RyRange{0, uint32_t(word_length)}, word,
                                             kRyStringOptionCaseless);
}

bool RyStringIsOneToken(RyStringRef string)
{
    RyTokenScanner scanner;
    if (!scanner.InitWithString(string))
    {
        RyErrorReset();
        return false;
    }
    // Raised for the scan alone and lowered straight after it. The two must stay paired, with no
    // return between them.
    RyErrorLock++;
    RyTokenClass token_class;
    RyParseStatus status = scanner.Next(token_class);
    RyErrorLock--;
    // The token has to start at the first character and reach the last, so leading space or a
    // second word makes the answer false.
    return status == kRyParseStatusNormal && scanner.GetMark().token_start == 0 &&
           scanner.GetTokenLength() == RyStringGetLength(string);
}

bool RyRangeListAdd(RyRange32 *&x_ranges, uint32_t &x_count, int32_t from, int32_t to)
{
    void *block;
    // One place more than the present count is enough, since the new range adds at most one entry.
    // If this fails, the old list is left as it was.
    if (x_count == UINT32_MAX ||
        !RyMemoryAllocate((size_t(x_count) + 1) * sizeof(RyRange32), block))
        return false;
    auto *merged = static_cast<RyRange32 *>(block);
    uint32_t out = 0, i = 0;
    // Ranges that end more than one below the new start come first, unchanged.
    while (i < x_count && int64_t(x_ranges[i].to) < int64_t(from) - 1)
        merged[out++] = x_ranges[i++];
    RyRange32 added = {from, to};
    // The list must already be sorted and disjoint. A range that overlaps or directly touches the
    // new one is absorbed: adding 4..4 to {1..3, 5..6, 10..12} takes in 1..3 and then 5..6, and
    // leaves {1..6, 10..12}. The 64-bit sum keeps an end at the largest int32_t from overflowing.
    while (i < x_count && int64_t(x_ranges[i].from) <= int64_t(added.to) + 1)
    {
        if (x_ranges[i].from < added.from) added.from = x_ranges[i].from;
        if (x_ranges[i].to > added.to) added.to = x_ranges[i].to;
        i++;
    }
    merged[out++] = added;
    while (i < x_count)
        merged[out++] = x_ranges[i++];
    // The old block is released only after everything has been copied out of it. It must come from
    // the foundation allocator, and pointers into it are no longer valid.
    RyMemoryDeallocate(x_ranges);
    x_ranges = merged;
    x_count = out;
    return true;
}

bool RyRangeListContains(const RyRange32 *ranges, uint32_t count, int32_t value)
{
    // Binary search over the half-open span from low to high. It depends on the sorted, disjoint
    // order that RyRangeListAdd keeps; an empty list skips the loop and answers false.
    uint32_t low = 0, high = count;
    while (low < high)
    {
        uint32_t middle = low + (high - low) / 2;
        if (value < ranges[middle].from)
            high = middle;
        else if (value > ranges[middle].to)
            low = middle + 1;
        else
            return true;
    }
    return false;
}

bool RyReallocArray(void *&x_array, uint32_t old_count, uint32_t new_count, size_t element_size)
{
    // Dividing the limit tests the product without computing it, so an overflowing request fails
    // instead of allocating a small block.
    if (element_size != 0 && new_count > SIZE_MAX / element_size) return RyErrorThrowOutOfMemory();
    void *block;
    if (!RyMemoryAllocate(size_t(new_count) * element_size, block)) return false;
    // Shrinking keeps the first new_count elements and growing keeps all the old ones; nothing is
    // written to the places beyond those.
    size_t kept = size_t(old_count < new_count ? old_count : new_count) * element_size;
    // With nothing to keep, x_array may be null and memcpy is not called.
    if (kept != 0) memcpy(block, x_array, kept);
    RyMemoryDeallocate(x_array);
    x_array = block;
    return true;
}

RyIOStatus RyByteBufferAppend(uint8_t *&x_bytes, uint32_t &x_size, const void *data,
                              size_t element_size, size_t count)
{
    if (element_size != 0 && count > SIZE_MAX / element_size) return kRyIOStatusError;
    size_t added = element_size * count;
    // Compared by subtraction, because x_size + added could itself wrap and pass the test.
    if (added > UINT32_MAX - x_size) return kRyIOStatusError;
    if (added == 0) return kRyIOStatusNormal;
    uint32_t size = x_size + uint32_t(added);
    // The block's capacity is not kept, so it is found again from the size: blocks are
    // powers of two from 4 KiB, which keeps a long run of small appends linear.
    auto capacity_of = [](uint64_t bytes)
    {
        uint64_t capacity = 4096;
        while (capacity < bytes)
            capacity *= 2;
        return capacity;
    };
    // The old capacity is worked out from x_size, so the block must have been grown by this
    // function and x_size must not be changed elsewhere. From 4000 bytes, adding 200 moves 4096 to
    // 8192 and reallocates; from 5000, adding 100 stays within 8192. A null buffer counts as 0, so
    // the first append always allocates.
    uint64_t old_capacity = x_bytes == nullptr ? 0 : capacity_of(x_size);
    uint64_t capacity = capacity_of(size);
    if (capacity != old_capacity)
    {
        void *grown;
        // Capacities are computed in 64 bits because sizes above 2^31 round up to 2^32, which a
        // 32-bit size_t cannot hold. On failure the buffer and its size stay as they were.
        if (capacity > SIZE_MAX || !RyMemoryReallocate(x_bytes, size_t(capacity), grown))
        {
            RyErrorReset();
            return kRyIOStatusError;
        }
        x_bytes = static_cast<uint8_t *>(grown);
    }
    memcpy(x_bytes + x_size, data, added);
    x_size = size;
    return kRyIOStatusNormal;
}

char *RyCStringTokenize(char *text, const char *delimiters)
{
    if (text == nullptr)
    {
        text = s_token_cursor;
        // There is no text to go on with, either because none was started or because the last run
        // already answered null at its end.
        if (text == nullptr)
        {
            RySystemSetErrno(22);
            return nullptr;
        }
    }
    // The end of the text finishes the run and clears the cursor. A delimiter at the very end
    // therefore gives no empty last token: "a," yields just "a".
    if (*text == '\0')
    {
        s_token_cursor = nullptr;
        return nullptr;
    }
    // Unlike strtok, runs of delimiters are not skipped: "a,,b" split at commas gives "a", an
    // empty token and "b". The text is cut in place, so it must be writable and outlive its
    // tokens.
    char *end = text + strcspn(text, delimiters);
    // The last token leaves the cursor on the terminating NUL rather than past it, so the next
    // call sees an empty text and ends the run.
    if (*end == '\0')
        s_token_cursor = end;
    else
    {
        *end = '\0';
        s_token_cursor = end + 1;
    }
    return text;
}

bool RyCStringAppendItem(char *&x_text, const char *item, bool first)
{
    // The comma goes in before each item but the first, so "a" and then "b" give "a,b" with no
    // trailing comma. The caller says which is first; the text is not inspected.
    return (first || RyCStringAppend(x_text, ",")) && RyCStringAppend(x_text, item);
}

bool RyCStringAppendLine(char *&x_text, const char *line, bool first)
{
    // As with items, the line feed comes before the line, so the text does not end in one unless
    // the last line does.
    return (first || RyCStringAppend(x_text, "\n")) && RyCStringAppend(x_text, line);
}

// The decimal texts of integers that remember their integer. A walk of an array's keys hands its
// variable one such text a key, and the subscript that reads the element back finds the integer
// in the record instead of parsing the digits again; while only the variable holds the last
// key's text, the next key's digits are written over it instead of a new text made for each key
// and the last destroyed.
#include <cstring>

#include "foundation/strings/string_internal.h"

namespace
{

// The room a record keeps after itself: a short text is given the seven characters its block
// holds at the least, a longer one room for any integer's text. Which one a record has is read
// from its length, since every rewrite keeps to that room.
constexpr uint32_t kShortRoom = 7;

uint32_t RoomOf(uint32_t length)
{
    return length <= kShortRoom ? kShortRoom : kRyIndexTextLongest;
}

constexpr uint32_t kRewritable = kRyStringFlagIndexText | kRyStringFlagNumberCached |
                                 kRyStringFlagInline | kRyStringFlagIndirect |
                                 kRyStringFlagMutable | kRyStringFlagUnicode |
                                 kRyStringFlagNativeShadow | kRyValueFlagUniqued;

void Write(RyStringRef text, const char *chars, uint32_t length, int32_t index)
{
    std::memcpy(text->native, chars, length);
    text->native[length] = 0;
    text->owned.length = length;
    text->number = index;
}

} // namespace

bool RyStringCreateIndexText(const char *chars, uint32_t length, int32_t index, RyStringRef &r_text)
{
    RyValueRef value;
    if (!RyValueAllocate(kRyValueTypeCodeString, sizeof(RyString) + RoomOf(length) + 1, value))
        return false;
    auto *text = static_cast<RyStringRef>(value);
    text->native = reinterpret_cast<char *>(text + 1);
    text->flags |= kRyStringFlagInline | kRyStringFlagIndexText | kRyStringFlagNumberCached;
    Write(text, chars, length, index);
    r_text = text;
    return true;
}

bool RyStringRewriteIndexText(RyStringRef text, const char *chars, uint32_t length, int32_t index)
{
    // Only a record held once, still in its own block and never shared, pooled or changed.
    constexpr uint32_t kKept =
        kRyStringFlagIndexText | kRyStringFlagNumberCached | kRyStringFlagInline;
    if ((text->flags & kRewritable) != kKept || text->references != 1 ||
        length > RoomOf(text->owned.length))
        return false;
    Write(text, chars, length, index);
    return true;
}

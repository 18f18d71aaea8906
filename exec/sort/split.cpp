// Cutting a text into pieces at every exact occurrence of a delimiter, for the container sort
// and whoever else needs all the pieces at once. The pieces array grows by doubling.
#include <new>

#include "exec/text/strings.h"
#include "foundation/strings/string_compare.h"

namespace
{

// The pieces made so far; released unless handed over.
struct PieceArray
{
    RyStringRef *strings = nullptr;
    uint32_t count = 0, capacity = 0;
    ~PieceArray()
    {
        for (uint32_t i = 0; i < count; i += 1)
            RyValueRelease(strings[i]);
        delete[] strings;
    }

    bool Append(RyStringRef text, uint32_t start, uint32_t end)
    {
        if (count == capacity)
        {
            uint32_t grown = capacity == 0 ? 16 : capacity * 2;
            if (grown < capacity) return false;
            RyStringRef *larger = new (std::nothrow) RyStringRef[grown];
            if (larger == nullptr) return false;
            for (uint32_t i = 0; i < count; i += 1)
                larger[i] = strings[i];
            delete[] strings;
            strings = larger;
            capacity = grown;
        }
        if (!RyStringCopySubstring(text, RyRange{start, end - start}, strings[count])) return false;
        count += 1;
        return true;
    }

    void HandOver(RyStringRef *&r_pieces, uint32_t &r_count)
    {
        r_pieces = strings;
        r_count = count;
        strings = nullptr;
        count = 0;
    }
};

// Finds the next delimiter at or after the offset: its start and length.
template <typename Find>
bool Split(RyStringRef text, Find find, RyStringRef *&r_pieces, uint32_t &r_count)
{
    PieceArray pieces;
    uint32_t offset = 0, found, length;
    while (find(offset, found, length))
    {
        if (!pieces.Append(text, offset, found)) return false;
        offset = found + length;
    }
    if (!pieces.Append(text, offset, RyStringGetLength(text))) return false;
    pieces.HandOver(r_pieces, r_count);
    return true;
}

} // namespace

bool RyExecStrings::SplitByChar(RyStringRef text, uint32_t delimiter, RyStringRef *&r_pieces,
                                uint32_t &r_count)
{
    uint32_t width = delimiter > 0xFFFF ? 2 : 1;
    return Split(
        text,
        [&](uint32_t offset, uint32_t &r_found, uint32_t &r_length)
        {
            r_length = width;
            return RyStringFirstIndexOfChar(text, delimiter, offset, kRyStringOptionExact, r_found);
        },
        r_pieces, r_count);
}

bool RyExecStrings::SplitByString(RyStringRef text, RyStringRef delimiter, RyStringRef *&r_pieces,
                                  uint32_t &r_count)
{
    // An empty delimiter is never found, so the whole text is one piece.
    uint32_t width = RyStringGetLength(delimiter);
    return Split(
        text,
        [&](uint32_t offset, uint32_t &r_found, uint32_t &r_length)
        {
            r_length = width;
            return width != 0 &&
                   RyStringFirstIndexOf(text, delimiter, offset, kRyStringOptionExact, r_found);
        },
        r_pieces, r_count);
}

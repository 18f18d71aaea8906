// Field text offsets: a position counts every paragraph before it as its length plus one for
// its break. Locating one walks the paragraphs from the first; an offset past the end lands at
// the end of the last paragraph.
#pragma once

#include <cstdint>

#include "controls/field/paragraph.h"

struct RyFieldLocated
{
    RyParagraph *paragraph;
    // The index in the paragraph, and the offset of the paragraph's start.
    uint32_t index;
    uint64_t start;
};

// The same walk from a paragraph known to start at the offset `start`, at or before the
// offset; first is the ring's head, where the walk ends.
inline RyFieldLocated RyFieldLocateFrom(RyParagraph *first, RyParagraph *paragraph, uint64_t start,
                                        uint64_t offset)
{
    for (;;)
    {
        uint32_t length = paragraph->GetLength();
        if (offset - start <= length) return {paragraph, uint32_t(offset - start), start};
        if (paragraph->GetNext() == first) return {paragraph, length, start};
        start += uint64_t(length) + 1;
        paragraph = paragraph->GetNext();
    }
}

inline RyFieldLocated RyFieldLocate(RyParagraph *first, uint64_t offset)
{
    return RyFieldLocateFrom(first, first, 0, offset);
}

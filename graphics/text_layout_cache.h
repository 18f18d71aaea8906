// Short lines drawn again and again, as labels, menu items and the lines of a field are, are
// shaped once: their layouts are kept, a few hundred at most, under the text and the font they
// were laid out in. A kept layout names faces of the font set-up, so a change of the set-up
// and every flush of the caches forget them all. Main thread only.
#pragma once

#include <cstdint>

#include "graphics/text_internal.h"

// The longest text, in code units, whose layout is kept.
constexpr uint32_t kRyGTextLayoutCacheLongest = 128;

// The layout of the text in the font, without clusters, kept or made now and kept; valid until
// the next call or clearing. Null for an empty or a longer text, or one that cannot be laid out.
// Throws only std::bad_alloc.
const RyGTextLayout *RyGTextLayoutCacheFind(const char16_t *text, uint32_t units,
                                            const RyGFont &font);
// Forgets every kept layout and lets go of their memory.
void RyGTextLayoutCacheClear(void);

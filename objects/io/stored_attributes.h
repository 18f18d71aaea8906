// What the common object record reads that the object cannot take at once: the font entry it
// names, which a stack can resolve only after its body has read the logical font table. The
// rest of the record goes straight to the object's own fields.
#pragma once

#include <cstdint>

#include "platform/interface/screen_types.h"

struct RyObjectStoredAttributes
{
    // The font index a record named until it is applied; -1 for none.
    int32_t font_index = -1;
    // The font, style and size bits a record read, applied once the font entry is known.
    uint8_t font_bits_read = 0;
};

// Set when a read met a behaviour reference, so that the reader resolves behaviours after it.
extern bool RyBehaviorsLoaded;
// Added to the x and y of every rectangle written; the writers of stacks and pickles start it
// at (0, 0), a group adds its scroll while its children are written.
extern RyPoint RySaveOffset;

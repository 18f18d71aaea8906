// What the common object record stores beyond the object core: colours and patterns by slot,
// the tooltip, the alternate id, the text height, the theme, and the flags that only the
// record carries. The object holds one of these; the record reads and writes it whole.
#pragma once

#include <cstdint>

#include "foundation/strings/strings.h"
#include "foundation/values/owned.h"
#include "platform/windows/screen_types.h"

enum : uint32_t
{
    // The colour slots in stored order: fore, back, hilite, border, top, bottom, shadow, focus.
    kRyObjectColorSlots = 8,
    // The object's strings are UTF-16 before 7000, and its font entry is a Unicode one.
    kRyObjectTextUnicode = 0x40,
    // Taken from the font entry on load, or from the owner.
    kRyObjectFontUnicode = 0x80,
};

struct RyObjectStoredAttributes
{
    // Bit i: colour slot i is set; bit 8 + i: pattern slot i is set.
    uint16_t color_mask = 0;
    RyColor colors[kRyObjectColorSlots] = {};
    // Null for a colour without a name.
    RyOwned<RyString> color_names[kRyObjectColorSlots];
    uint32_t patterns[kRyObjectColorSlots] = {};
    RyOwned<RyString> tooltip;
    uint16_t alt_id = 0;
    uint16_t text_height = 0;
    // 0 none, else a value of the theme and control-type enumerations.
    uint8_t theme = 0;
    uint8_t theme_class = 0;
    // kRyObjectTextUnicode and kRyObjectFontUnicode.
    uint8_t text_bits = 0;
    bool cant_select = false;
    bool hidden_focus_border = false;
    // The font index a stack keeps from its record until its body has read the font table;
    // -1 for none.
    int32_t font_index = -1;
    // The font, style and size bits a record read, applied once the font entry is known.
    uint8_t font_bits_read = 0;
};

// Set when a read met a behaviour reference, so that the reader resolves behaviours after it.
extern bool RyBehaviorsLoaded;
// Added to the x and y of every rectangle written; the writers of stacks and pickles start it
// at (0, 0), a group adds its scroll while its children are written.
extern RyPoint RySaveOffset;

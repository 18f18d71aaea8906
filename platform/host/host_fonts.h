// Logical fonts: the platform's description of a font the engine asked for (face name, height,
// weight, italic, orientation, character set), behind an opaque handle. Each handle carries a
// serial number that is never reused, so a record keyed by it cannot be mistaken for a font
// made later at a freed handle's address.
#pragma once

#include <cstdint>

struct HostFont;
typedef HostFont *HostFontRef;

constexpr uint32_t kHostFontFaceCapacity = 32;

struct HostLogicalFont
{
    // At most 31 UTF-16 units and a terminating 0.
    char16_t face[kHostFontFaceCapacity];
    int32_t height;
    int32_t weight;
    bool italic;
    int32_t orientation;
    uint8_t charset;
};

// A face name longer than 31 units is cut there. False only when there is no room.
bool HostFontCreate(const HostLogicalFont &description, HostFontRef &r_font);
void HostFontDestroy(HostFontRef font);
void HostFontGetDescription(HostFontRef font, HostLogicalFont &r_description);
uint64_t HostFontGetSerial(HostFontRef font);

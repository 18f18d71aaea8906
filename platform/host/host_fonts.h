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

// The character sets a font can be made for, numbered as the platform numbers them.
enum HostFontCharset : uint8_t
{
    kHostFontCharsetAnsi = 0,
    kHostFontCharsetDefault = 1,
    kHostFontCharsetSymbol = 2,
    kHostFontCharsetMac = 77,
    kHostFontCharsetShiftJis = 128,
    kHostFontCharsetHangul = 129,
    kHostFontCharsetGb2312 = 134,
    kHostFontCharsetBig5 = 136,
    kHostFontCharsetGreek = 161,
    kHostFontCharsetTurkish = 162,
    kHostFontCharsetVietnamese = 163,
    kHostFontCharsetHebrew = 177,
    kHostFontCharsetArabic = 178,
    kHostFontCharsetBaltic = 186,
    kHostFontCharsetRussian = 204,
    kHostFontCharsetThai = 222,
    kHostFontCharsetEastEurope = 238,
};

// The character set the system chooses for a font of the face asked for with the default
// character set: the font the system matches to the face (itself, or its substitute), made for
// English when it covers English, else for the first of the other scripts it covers; symbol
// when it covers none. At most 31 units of the face are used.
HostFontCharset HostFontGetCharset(const char16_t *face, uint32_t length);

// A face name longer than 31 units is cut there. False only when there is no room.
bool HostFontCreate(const HostLogicalFont &description, HostFontRef &r_font);
void HostFontDestroy(HostFontRef font);
void HostFontGetDescription(HostFontRef font, HostLogicalFont &r_description);
uint64_t HostFontGetSerial(HostFontRef font);

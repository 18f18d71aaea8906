/*
 * Copies each font description into a heap handle stamped with the next number of a shared
 * counter, which moves on only after the allocation succeeds.
 */
#include "platform/host/host_fonts.h"

#include <new>

struct HostFont
{
    HostLogicalFont description;
    uint64_t serial;
};

namespace
{

uint64_t s_next_serial = 1;

} // namespace

bool HostFontCreate(const HostLogicalFont &description, HostFontRef &r_font)
{
    auto *font = new (std::nothrow) HostFont{description, s_next_serial};
    if (font == nullptr) return false;
    s_next_serial++;
    // Forcing the last unit to 0 ends a face that came without a terminator.
    font->description.face[kHostFontFaceCapacity - 1] = 0;
    r_font = font;
    return true;
}

void HostFontDestroy(HostFontRef font)
{
    delete font;
}

void HostFontGetDescription(HostFontRef font, HostLogicalFont &r_description)
{
    r_description = font->description;
}

uint64_t HostFontGetSerial(HostFontRef font)
{
    return font->serial;
}

// Which family a platform font resolves to, for callers that must know whether the face they
// asked for exists or was stood in for.
#include "foundation/strings/string_encoding.h"
#include "graphics/text.h"
#include "graphics/text_internal.h"

bool RyGFontGetFamily(const RyGFont &font, RyStringRef &r_family)
{
    RyGTextFormat format;
    if (!RyGTextFormatCreate(font, format) || format.face->family.empty()) return false;
    return RyStringCreateWithBytes(format.face->family.data(), uint32_t(format.face->family.size()),
                                   kRyStringEncodingUTF8, false, r_family);
}

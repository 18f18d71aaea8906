// Fuzzes palette text: the bytes as native characters, one colour a line.
#include <algorithm>

#include "controls/image/fuzz/fuzz_targets.h"
#include "controls/image/indexed_bitmap.h"
#include "foundation/strings/strings.h"
#include "foundation/values/value.h"

int RyFuzzPaletteParse(const uint8_t *data, size_t size)
{
    RyStringRef text;
    if (!RyStringCreateWithNativeChars(reinterpret_cast<const char *>(data),
                                       uint32_t(std::min<size_t>(size, 1 << 16)), text))
        return 0;
    uint32_t count = 0;
    RyColor *palette = nullptr;
    if (RyPaletteParse(text, count, palette)) RyPaletteDestroy(palette);
    RyValueRelease(text);
    return 0;
}

#ifndef RY_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const bool s_started = RyFoundationStartup();
    if (!s_started) return 0;
    return RyFuzzPaletteParse(data, size);
}
#endif

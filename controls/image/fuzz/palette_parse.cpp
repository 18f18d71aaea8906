// Fuzzes palette text: the bytes as native characters, one colour a line.
#include <algorithm>

#include "controls/image/indexed_bitmap.h"
#include "foundation/fuzz/fuzz_support.h"
#include "foundation/strings/strings.h"

// Up to 65,536 bytes are parsed and longer input is cut there. The palette is destroyed only after
// a successful parse, while the text is released on both outcomes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    RyFuzzStartFoundation();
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

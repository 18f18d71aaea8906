// Font files come from wherever scripts load them. Whatever the bytes, registering them as a
// font file either fails, leaving the list as it was, or succeeds; measuring and drawing a
// string in the family they name then works or quietly does nothing.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "foundation/strings/string_encoding.h"
#include "foundation/strings/strings.h"
#include "foundation/values/error.h"
#include "foundation/values/memory.h"
#include "foundation/values/owned.h"
#include "foundation/values/value.h"
#include "graphics/fuzz/graphics_fuzz_support.h"
#include "graphics/library.h"
#include "graphics/text.h"

namespace
{

void Check(bool condition, const char *what)
{
    if (condition) return;
    std::fprintf(stderr, "font file fuzz: %s\n", what);
    std::abort();
}

uint32_t FamilyCount()
{
    RyOwned<RyProperList> families;
    Check(RyGFontListFamilies(families.out()), "the families cannot be listed");
    return RyProperListGetLength(families);
}

// The family the added file named, as a logical font's face name.
void LastFamily(HostLogicalFont &x_logical)
{
    RyOwned<RyProperList> families;
    Check(RyGFontListFamilies(families.out()), "the families cannot be listed");
    auto *last = RyValueAs<RyString>(RyProperListFetchTail(families));
    uint32_t length = RyStringGetChars(last, {0, kHostFontFaceCapacity - 1}, x_logical.face);
    x_logical.face[length] = 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    RyFuzzStartGraphics();
    static const uint32_t system_families = FamilyCount();
    static uint64_t serial = 0;

    const std::string path = (std::filesystem::temp_directory_path() /
                              ("ry_fuzz_font_" + std::to_string(serial++) + ".ttf"))
                                 .string();
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char *>(data), std::streamsize(size));
    RyOwned<RyString> name;
    Check(RyStringCreateWithCString(path.c_str(), name.out()), "no path string");
    if (!RyGFontAddFile(name))
    {
        RyErrorReset();
        Check(FamilyCount() == system_families, "a failed add changed the list");
    }
    else
    {
        HostLogicalFont logical{};
        logical.weight = 400;
        LastFamily(logical);
        HostFontRef handle;
        Check(HostFontCreate(logical, handle), "no font");
        RyGFont font{handle, 16, 0, 0, 0, 0, 0};
        const char16_t text[] = u"Fuzz \u00e9\u0301 \u05e9\u05dc \u0645\u0631 fi";
        (void)RyGMeasurePlatformText(text, sizeof text - 2, font);
        RyGRectangle bounds;
        (void)RyGMeasurePlatformTextBounds(text, sizeof text - 2, font, bounds);
        RyGContextRef context;
        Check(RyGContextCreate(64, 24, false, context), "no context");
        RyGContextDrawPlatformText(context, text, sizeof text - 2, {2, 18}, font, false);
        RyGContextRelease(context);
        HostFontDestroy(handle);
        Check(RyGFontRemoveFile(name), "the file could not be removed");
    }
    std::remove(path.c_str());
    return 0;
}

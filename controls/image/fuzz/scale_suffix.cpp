// Paths from any bytes split at their scale suffix: the base, the suffix and the extension
// give the path back, a suffix is one the family table knows and begins with "@", and without
// one the scale is 1.
#include <string>

#include "controls/image/image_rep_files.h"
#include "foundation/fuzz/fuzz_support.h"
#include "foundation/strings/string_compare.h"
#include "foundation/values/owned.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > 1024) return 0;
    RyFuzzStartFoundation();
    std::string text(reinterpret_cast<const char *>(data), size);
    RyOwned<RyString> path;
    // Native characters turn each byte into text, so no input is refused for its encoding and a
    // failure here is a finding.
    RY_FUZZ_CHECK(RyStringCreateWithNativeChars(text.data(), uint32_t(text.size()), path.out()));
    RyOwned<RyString> base, extension;
    bool has_suffix = false;
    float scale = 0;
    bool split = RyImageRepSplitScaleSuffix(path, base.out(), extension.out(), has_suffix, scale);
    RyFuzzReport(split);
    // Only the empty path may fail to split; any other input must give its parts, even without a
    // suffix or an extension.
    if (!split)
    {
        RY_FUZZ_CHECK(size == 0);
        RyFuzzDropError();
        return 0;
    }
    uint32_t length = RyStringGetLength(path);
    uint32_t base_length = RyStringGetLength(base);
    uint32_t extension_length = RyStringGetLength(extension);
    // Checked first because the lengths are unsigned: the subtractions below would wrap round if
    // the parts were longer than the path.
    RY_FUZZ_CHECK(base_length + extension_length <= length);
    RY_FUZZ_CHECK(RyStringSubstringIsEqualTo(path, {0, base_length}, base, kRyStringOptionExact));
    RY_FUZZ_CHECK(RyStringSubstringIsEqualTo(path, {length - extension_length, extension_length},
                                             extension, kRyStringOptionExact));
    uint32_t suffix_length = length - base_length - extension_length;
    // Without a suffix the base and the extension must cover the whole path between them.
    if (!has_suffix)
    {
        RY_FUZZ_CHECK(suffix_length == 0 && scale == 1.0f);
        return 0;
    }
    RY_FUZZ_CHECK(suffix_length > 1 && RyStringGetCharAtIndex(path, base_length) == '@');
    RyOwned<RyString> suffix;
    RY_FUZZ_CHECK(RyStringCopySubstring(path, {base_length, suffix_length}, suffix.out()));
    // This is the test's own list of the names and scales, so a change to the splitter's table
    // needs the same change here. The scales are exact in binary, which lets them be compared with
    // ==.
    const struct
    {
        const char *suffix;
        float scale;
    } known[] = {{"@ultra-low", 0.25f}, {"@extra-low", 0.5f}, {"@low", 0.75f},
                 {"@medium", 1.0f},     {"@high", 1.5f},      {"@extra-high", 2.0f},
                 {"@2x", 2.0f},         {"@ultra-high", 4.0f}};
    bool matched = false;
    // Name and scale have to match in the same entry, so "@high" with a scale of 2 fails although
    // both occur in the list.
    for (const auto &entry : known)
        matched =
            matched || (RyStringIsEqualToCString(suffix, entry.suffix, kRyStringOptionExact) &&
                        entry.scale == scale);
    RY_FUZZ_CHECK(matched);
    return 0;
}

// Path folding over script text: the result is never longer than the path, folding it again
// changes nothing, and no "/./" or "//" (past the start) is left.
#include <string>

#include "foundation/fuzz/fuzz_support.h"
#include "objects/system/path_utilities.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > 1024) return 0;
    // A small alphabet finds the interesting paths quickly.
    static const char16_t kAlphabet[] = u"/./a.b";
    std::u16string path;
    for (size_t i = 0; i < size; i++)
        path += kAlphabet[data[i] % 6];
    std::u16string once = path;
    once.resize(RyNormalizePathUnits(once.data(), uint32_t(once.size())));
    RY_FUZZ_CHECK(once.size() <= path.size());
    std::u16string twice = once;
    twice.resize(RyNormalizePathUnits(twice.data(), uint32_t(twice.size())));
    RY_FUZZ_CHECK(twice == once);
    RY_FUZZ_CHECK(once.find(u"/./") == std::u16string::npos);
    RY_FUZZ_CHECK(once.size() < 3 || once.find(u"//", 1) == std::u16string::npos);
    RyFuzzStartFoundation();
    RyOwned<RyString> string, normalised;
    RY_FUZZ_CHECK(RyStringCreateWithChars(path.data(), uint32_t(path.size()), string.out()));
    RY_FUZZ_CHECK(RyNormalizePath(string, normalised.out()));
    RY_FUZZ_CHECK(RyStringGetLength(normalised) == once.size());
    return 0;
}

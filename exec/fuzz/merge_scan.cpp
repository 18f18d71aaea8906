// The merge scanner over any template, with the blocks evaluated here: a block whose inner text
// starts with "k" is kept, any other is replaced by its inner text. Kept blocks and text between
// blocks come through unchanged, so the result is never longer than the template, and a scan that
// keeps every block gives the template back, empty blocks aside.
#include <string>

#include "exec/text/strings.h"
#include "foundation/fuzz/fuzz_support.h"
#include "foundation/strings/string_compare.h"
#include "foundation/values/error.h"
#include "foundation/values/owned.h"

namespace
{

bool Inner(void *, RyStringRef inner, bool, RyStringRef &r_replacement, bool &)
{
    if (RyStringGetLength(inner) > 0 && RyStringGetCharAtIndex(inner, 0) == u'k') return false;
    return RyStringCopy(inner, r_replacement);
}

bool Keep(void *, RyStringRef, bool, RyStringRef &, bool &)
{
    return false;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    return RyFoundationStartup() ? 0 : 1;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > 8192) return 0;
    RyOwned<RyString> text, merged, kept;
    RY_FUZZ_CHECK(RyStringCreateWithNativeChars(reinterpret_cast<const char *>(data),
                                                uint32_t(size), text.out()));
    RY_FUZZ_CHECK(RyExecStrings::MergeWith(text, Inner, nullptr, merged.out()));
    RY_FUZZ_CHECK(RyStringGetLength(merged) <= size);
    RY_FUZZ_CHECK(RyExecStrings::MergeWith(text, Keep, nullptr, kept.out()));
    // Empty blocks go without being evaluated, so only a template without any is kept whole.
    std::string bytes(reinterpret_cast<const char *>(data), size);
    if (bytes.find("[[]]") == std::string::npos && bytes.find("<?"
                                                              "?>") == std::string::npos)
        RY_FUZZ_CHECK(RyStringIsEqualTo(kept, text, kRyStringOptionExact));
    RyErrorReset();
    return 0;
}

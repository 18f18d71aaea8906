// The stack-data test over any bytes taken as native text: it never reads past the text, a
// text without any of the headers' words is never stack data, and the legacy header added on
// a line of its own always makes it so.
#include <algorithm>
#include <cctype>
#include <string>

#include "exec/interface/interface.h"
#include "foundation/fuzz/fuzz_support.h"

namespace
{

bool HoldsCaseless(std::string text, const char *word)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return text.find(word) != std::string::npos;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > 4096) return 0;
    RyFuzzStartFoundation();
    std::string bytes(reinterpret_cast<const char *>(data), size);
    RyOwned<RyString> text;
    RY_FUZZ_CHECK(RyStringCreateWithNativeChars(bytes.data(), uint32_t(bytes.size()), text.out()));
    bool stack = RyExecInterface::CouldBeStack(text);
    if (!HoldsCaseless(bytes, "quorvant") && !HoldsCaseless(bytes, "vura") &&
        !HoldsCaseless(bytes, "script"))
        RY_FUZZ_CHECK(!stack);
    std::string marked = bytes + "\n# Quorvant 2.4 stack\n";
    RyOwned<RyString> with_header;
    RY_FUZZ_CHECK(
        RyStringCreateWithNativeChars(marked.data(), uint32_t(marked.size()), with_header.out()));
    RY_FUZZ_CHECK(RyExecInterface::CouldBeStack(with_header));
    return 0;
}

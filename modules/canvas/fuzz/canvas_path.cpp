// Path data read from any bytes: a text must read the same a second time, and a text that reads
// must write path data that reads again and writes the same text, the formatter's fixed point.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "foundation/strings/string_encoding.h"
#include "foundation/values/error.h"
#include "foundation/values/owned.h"
#include "modules/canvas/canvas_path.h"

namespace
{

std::string Formatted(RyGPathRef path)
{
    RyOwned<RyString> text;
    if (!RyCanvasPathFormatInstructions(path, text.out())) std::abort();
    char *chars = nullptr;
    if (!RyStringConvertToUTF8String(text, chars)) std::abort();
    std::string result(chars);
    std::free(chars);
    return result;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static bool started = RyFoundationStartup();
    if (!started) std::abort();
    if (size > 4096) return 0;
    const char *bytes = reinterpret_cast<const char *>(data);
    RyGPathRef first = nullptr, second = nullptr;
    if (!RyGPathCreateMutable(first) || !RyGPathCreateMutable(second)) std::abort();
    RyCanvasPathParseFailure failure{}, again{};
    bool read = RyCanvasPathReadInstructions(bytes, size, first, failure);
    if (RyCanvasPathReadInstructions(bytes, size, second, again) != read) std::abort();
    if (!read && (failure.reason != again.reason || failure.position != again.position))
        std::abort();
    if (read && !RyGPathIsEqual(first, second)) std::abort();
    if (read)
    {
        std::string text = Formatted(first);
        RyGPathRef reread = nullptr;
        if (!RyGPathCreateMutable(reread)) std::abort();
        RyCanvasPathParseFailure ignored{};
        if (!RyCanvasPathReadInstructions(text.data(), text.size(), reread, ignored) ||
            Formatted(reread) != text)
            std::abort();
        RyGPathRelease(reread);
    }
    RyGPathRelease(first);
    RyGPathRelease(second);
    RyErrorReset();
    return 0;
}

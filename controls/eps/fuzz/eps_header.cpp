// The EPS header scan over any text: the caseless search agrees with a plain one written here,
// the box stays a real page, and every page offset points at a "%%Page:" comment.
#include <cctype>
#include <string>

#include "controls/eps/eps.h"
#include "foundation/fuzz/fuzz_support.h"
#include "objects/object/deletion_pool.h"
#include "stack/window/engine_view.h"

namespace
{

// Compares every position in turn, letters folded, up to the first zero byte.
size_t PlainFind(const std::string &text, const std::string &needle, size_t from)
{
    size_t limit = text.find('\0');
    if (limit == std::string::npos) limit = text.size();
    for (size_t at = from; at + needle.size() <= limit; at++)
    {
        bool same = true;
        for (size_t i = 0; same && i < needle.size(); i++)
            same = std::tolower(uint8_t(text[at + i])) == std::tolower(uint8_t(needle[i]));
        if (same) return at;
    }
    return std::string::npos;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1 || size > 8192) return 0;
    RyFuzzStartFoundation();
    RY_FUZZ_CHECK(RyDeletionPoolsInitialize());
    RyStackGlobalsReset();
    // The first byte picks a needle; the rest is the text.
    static const char *const kNeedles[] = {
        "\n%%BoundingBox:", "\n%%Page:", "\n%%BeginPreview:", "\n%%EndPreview", "%", "aB"};
    const char *needle = kNeedles[data[0] % (sizeof kNeedles / sizeof kNeedles[0])];
    std::string text(reinterpret_cast<const char *>(data + 1), size - 1);
    for (size_t from : {size_t(0), text.size() / 2})
        RY_FUZZ_CHECK(RyEPSFindCaseless(text, needle, from) == PlainFind(text, needle, from));
    {
        RyEPS eps;
        eps.SetPostScript(text);
        eps.ScanHeader();
        RY_FUZZ_CHECK(eps.GetXExtent() > 0 && eps.GetXExtent() <= 32767);
        RY_FUZZ_CHECK(eps.GetYExtent() > 0 && eps.GetYExtent() <= 32767);
        const std::string &kept = eps.GetPostScript();
        for (uint32_t offset : eps.GetPageOffsets())
            RY_FUZZ_CHECK(offset > 0 && PlainFind(kept, "\n%%Page:", offset - 1) == offset - 1);
    }
    RyDeletionPoolsFinalize();
    RyStackGlobalsReset();
    RyFuzzDropError();
    return 0;
}

// Ramp texts from any bytes: whatever stops a text gives, their formatted text must read back
// as the very same stops, in the same order.
#include <string>
#include <string_view>
#include <vector>

#include "controls/graphic/gradient.h"
#include "foundation/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > 65536) return 0;
    std::string_view text(reinterpret_cast<const char *>(data), size);
    std::vector<RyGradientStop> stops;
    bool parsed = RyGraphicGradient::ParseRamp(text, stops);
    RyFuzzReport(parsed);
    RY_FUZZ_CHECK(stops.size() <= RyGraphicGradient::kMaxStops);
    for (size_t i = 0; i < stops.size(); i++)
    {
        RY_FUZZ_CHECK(stops[i].offset <= RyGraphicGradient::kRampEnd);
        RY_FUZZ_CHECK(i == 0 || stops[i - 1].offset <= stops[i].offset);
    }
    std::string formatted = RyGraphicGradient::FormatRamp(stops);
    std::vector<RyGradientStop> again;
    RY_FUZZ_CHECK(RyGraphicGradient::ParseRamp(formatted, again));
    RY_FUZZ_CHECK(again.size() == stops.size());
    for (size_t i = 0; i < stops.size(); i++)
    {
        RY_FUZZ_CHECK(again[i].offset == stops[i].offset);
        RY_FUZZ_CHECK(again[i].color == stops[i].color);
    }
    return 0;
}

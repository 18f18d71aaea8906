// The textStyle and textAlign text forms over any text: what parses formats back to text that
// parses to the same value, and what is refused leaves the value as it was with one execution
// error recorded. Input: a byte whose bit 0 picks textAlign over textStyle, then the text as
// UTF-16 units, two bytes each, low byte first.
#include <vector>

#include "foundation/fuzz/fuzz_support.h"
#include "objects/appearance/text_style.h"
#include "script/diagnostic_list.h"
#include "script/exec_context.h"
#include "script/property_ids.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1 || size > 1 + 2 * 1024) return 0;
    RyFuzzStartFoundation();
    if (RyExecErrors == nullptr) RyExecErrors = new RyDiagnosticList;
    uint32_t property = (data[0] & 1) != 0 ? kRyPropertyTextAlign : kRyPropertyTextStyle;
    std::vector<char16_t> units((size - 1) / 2);
    for (size_t i = 0; i < units.size(); i++)
        units[i] = char16_t(data[1 + 2 * i] | data[2 + 2 * i] << 8);
    RyOwned<RyString> text;
    if (!RyStringCreateWithChars(units.data(), uint32_t(units.size()), text.out()))
    {
        RyFuzzDropError();
        return 0;
    }
    RyExecContext context;
    const RyFontPropertyValues before{0x9FF, nullptr, 0, 0, 0x1234};
    RyFontPropertyValues values = before;
    RyExecErrors->Clear();
    if (!RyFontPropertyParse(context, property, text, values))
    {
        RY_FUZZ_CHECK(context.HasError() && !RyExecErrors->IsEmpty());
        RY_FUZZ_CHECK(values.align_flags == before.align_flags && values.style == before.style);
        RyExecErrors->Clear();
        return 0;
    }
    // Only the alignment bits change.
    RY_FUZZ_CHECK((values.align_flags & ~kRyTextAlignMask) ==
                  (before.align_flags & ~kRyTextAlignMask));
    RyOwned<RyString> formatted;
    RY_FUZZ_CHECK(RyFontPropertyFormat(property, values, formatted.out()));
    RyFontPropertyValues again = before;
    RY_FUZZ_CHECK(RyFontPropertyParse(context, property, formatted, again));
    RY_FUZZ_CHECK(again.align_flags == values.align_flags && again.style == values.style);
    return 0;
}

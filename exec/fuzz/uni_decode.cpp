// uniEncode and uniDecode with a language over any bytes: the first byte picks the language,
// the rest are bytes of its character set. Whatever they hold, they convert to whole UTF-16
// units, and the conversion back reaches a fixed point after one pass: what a set cannot hold
// becomes its substitution character once, and from then on the bytes convert back to
// themselves.
#include <cstring>

#include "exec/text/filters.h"
#include "foundation/collections/data.h"
#include "foundation/fuzz/fuzz_support.h"
#include "script/diagnostic_list.h"

namespace
{

constexpr const char *kLanguages[] = {
    "ansi",    "arabic",        "bulgarian", "chinese",    "english",   "greek",
    "hebrew",  "japanese",      "korean",    "lithuanian", "polish",    "roman",
    "russian", "simplechinese", "thai",      "turkish",    "ukrainian", "unicode",
    "utf8",    "vietnamese",    "w",         "*",
};

RyDataRef ToUnits(RyDataRef bytes, RyNameRef language)
{
    RyExecContext context;
    RyDataRef units = nullptr;
    RyExecFilters::EvalUniEncodeFromLanguage(context, bytes, language, units);
    RY_FUZZ_CHECK(!context.HasError() && units != nullptr);
    RY_FUZZ_CHECK(RyDataGetLength(units) % 2 == 0);
    return units;
}

RyDataRef ToBytes(RyDataRef units, RyNameRef language)
{
    RyExecContext context;
    RyDataRef bytes = nullptr;
    RyExecFilters::EvalUniDecodeToLanguage(context, units, language, bytes);
    RY_FUZZ_CHECK(!context.HasError() && bytes != nullptr);
    return bytes;
}

bool Same(RyDataRef a, RyDataRef b)
{
    uint32_t length = RyDataGetLength(a);
    return length == RyDataGetLength(b) &&
           (length == 0 || std::memcmp(RyDataGetBytePtr(a), RyDataGetBytePtr(b), length) == 0);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    RyFuzzStartFoundation();
    RyParseErrors = new RyDiagnosticList;
    RyExecErrors = new RyDiagnosticList;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1 || size > 4096) return 0;
    const char *name = kLanguages[data[0] % (sizeof kLanguages / sizeof kLanguages[0])];
    RyOwned<RyName> language;
    RY_FUZZ_CHECK(RyNameCreateWithNativeChars(name, uint32_t(std::strlen(name)), language.out()));
    RyOwned<RyData> input;
    RY_FUZZ_CHECK(RyDataCreateWithBytes(data + 1, uint32_t(size - 1), input.out()));
    RyExecErrors->Clear();
    RyOwned<RyData> units(ToUnits(input, language));
    RyOwned<RyData> normal(ToBytes(units, language));
    RyOwned<RyData> again(ToUnits(normal, language));
    RyOwned<RyData> back(ToBytes(again, language));
    RY_FUZZ_CHECK(Same(normal, back));
    return 0;
}

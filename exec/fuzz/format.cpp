// format over any format text and four fixed arguments (an integer, a real and two texts). It
// answers a text or error 218, and a format without "%" gives at most its own length: escapes
// only ever shorten it. Widths and precisions of more than four digits are left out, so that a
// run does not spend its memory on padding.
#include <cstring>
#include <string>

#include "exec/text/strings.h"
#include "foundation/fuzz/fuzz_support.h"
#include "foundation/values/error.h"
#include "foundation/values/number.h"
#include "foundation/values/owned.h"
#include "script/diagnostic_list.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    if (!RyFoundationStartup()) return 1;
    RyParseErrors = new RyDiagnosticList;
    RyExecErrors = new RyDiagnosticList;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > 4096) return 0;
    std::string format(reinterpret_cast<const char *>(data), size);
    for (size_t i = 0, digits = 0; i < size; i++)
    {
        digits = format[i] >= '0' && format[i] <= '9' ? digits + 1 : 0;
        if (digits > 4) return 0;
    }
    RyOwned<RyString> format_text, word, empty;
    RyOwned<RyNumber> integer, real;
    RY_FUZZ_CHECK(RyStringCreateWithNativeChars(format.data(), uint32_t(size), format_text.out()));
    RY_FUZZ_CHECK(RyStringCreateWithCString("word", word.out()));
    RY_FUZZ_CHECK(RyStringCreateWithCString("", empty.out()));
    RY_FUZZ_CHECK(RyNumberCreateWithInteger(42, integer.out()));
    RY_FUZZ_CHECK(RyNumberCreateWithReal(-2.5, real.out()));
    RyValueRef arguments[] = {RyValueOf(integer.get()), RyValueOf(real.get()),
                              RyValueOf(word.get()), RyValueOf(empty.get())};
    RyExecErrors->Clear();
    RyExecContext context;
    RyOwned<RyString> result;
    RyExecStrings::EvalFormat(context, format_text, arguments, 4, result.out());
    RyErrorReset();
    if (context.HasError())
    {
        RY_FUZZ_CHECK(result == nullptr);
        return 0;
    }
    RY_FUZZ_CHECK(result != nullptr);
    if (std::memchr(data, '%', size) == nullptr) RY_FUZZ_CHECK(RyStringGetLength(result) <= size);
    return 0;
}

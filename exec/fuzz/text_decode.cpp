// textDecode over any bytes in every encoding the names reach: the first byte picks the
// encoding, the rest are the bytes. Whatever they hold, the answer is a text or error 834; a text
// that decoded must encode and decode again to itself, and UTF-8 decodes exactly when ICU's
// strict converter takes it.
#include <unicode/ustring.h>

#include <cstring>

#include "exec/text/text_encodings.h"
#include "foundation/fuzz/fuzz_support.h"
#include "foundation/values/error.h"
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
    if (size < 1 || size > 4096) return 0;
    const auto &row = RyExecStrings::kTextEncodingNames[data[0] % 12];
    RyOwned<RyString> name, text, again;
    RyOwned<RyData> bytes, encoded;
    RY_FUZZ_CHECK(
        RyStringCreateWithNativeChars(row.name, uint32_t(std::strlen(row.name)), name.out()));
    RY_FUZZ_CHECK(RyDataCreateWithBytes(data + 1, uint32_t(size - 1), bytes.out()));
    RyExecErrors->Clear();
    RyExecContext context;
    RyExecStrings::EvalTextDecode(context, name, bytes, text.out());
    RyErrorReset();
    if (row.encoding == kRyStringEncodingUTF8)
    {
        UErrorCode status = U_ZERO_ERROR;
        int32_t length = 0;
        u_strFromUTF8(nullptr, 0, &length, reinterpret_cast<const char *>(data + 1),
                      int32_t(size - 1), &status);
        bool icu_decodes = status == U_BUFFER_OVERFLOW_ERROR || U_SUCCESS(status);
        RY_FUZZ_CHECK(icu_decodes == !context.HasError());
    }
    if (context.HasError()) return 0;
    RyExecStrings::EvalTextEncode(context, name, text, encoded.out());
    RY_FUZZ_CHECK(context.Succeeded());
    RyExecStrings::EvalTextDecode(context, name, encoded, again.out());
    RY_FUZZ_CHECK(context.Succeeded());
    RY_FUZZ_CHECK(RyStringGetLength(again) == RyStringGetLength(text));
    for (uint32_t i = 0; i < RyStringGetLength(text); i++)
        RY_FUZZ_CHECK(RyStringGetCharAtIndex(again, i) == RyStringGetCharAtIndex(text, i));
    return 0;
}

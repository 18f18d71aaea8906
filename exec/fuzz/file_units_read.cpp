// The read command's unit reader over any bytes: the first byte picks the open encoding, the
// second the unit, the third the count, the fourth whether to read until a delimiter (its
// length in the low bits, the delimiter's bytes next); the rest is what the source holds.
// Whatever the bytes, the read ends without waiting (a memory source ends like a file), never
// answers more than the source held, and a binary or native read answers a prefix of it.
#include <cstring>
#include <string>

#include "exec/files/files.h"
#include "foundation/fuzz/fuzz_support.h"
#include "foundation/values/error.h"
#include "foundation/values/owned.h"
#include "objects/io/handle.h"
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
    if (size < 4 || size > 8192) return 0;
    uint32_t encoding = 1 + data[0] % 9;
    uint32_t unit = 1 + data[1] % 23;
    uint32_t count = data[2] % 64;
    bool until = (data[3] & 0x80) != 0;
    size_t delimiter_length = data[3] & 3;
    size_t at = 4;
    if (until && size - at < delimiter_length) return 0;
    std::string delimiter(reinterpret_cast<const char *>(data + at), until ? delimiter_length : 0);
    if (until) at += delimiter_length;
    const uint8_t *bytes = data + at;
    size_t length = size - at;

    RyIOHandle *handle;
    RY_FUZZ_CHECK(RyIOHandleCreateWithData(bytes, length, handle));
    RyExecErrors->Clear();
    RyExecContext context;
    double timeout = 0;
    uint32_t status = 0;
    RyValueRef value = nullptr;
    if (until)
    {
        RyOwned<RyString> sentinel;
        RY_FUZZ_CHECK(RyStringCreateWithNativeChars(delimiter.data(), uint32_t(delimiter.size()),
                                                    sentinel.out()));
        RyExecFiles::ReadUntilText(context, handle, false, encoding, sentinel, timeout, status,
                                   value);
    }
    else
        RyExecFiles::ReadUnits(context, handle, false, encoding, unit, count, timeout, status,
                               value);
    RyIOHandleClose(handle);
    RyErrorReset();
    // A source that ends reads its end, never a time-out or a wait.
    RY_FUZZ_CHECK(status != RyExecFiles::kReadTimedOut);
    RY_FUZZ_CHECK(timeout == 0);
    if (value == nullptr) return 0;
    if (RyValueGetTypeCode(value) == kRyValueTypeCodeData)
    {
        auto *answer = RyValueAs<RyData>(value);
        uint32_t answered = RyDataGetLength(answer);
        RY_FUZZ_CHECK(answered <= length);
        RY_FUZZ_CHECK(answered == 0 || std::memcmp(RyDataGetBytePtr(answer), bytes, answered) == 0);
    }
    else if (RyValueGetTypeCode(value) == kRyValueTypeCodeString)
    {
        auto *answer = RyValueAs<RyString>(value);
        bool numbers =
            (unit >= 5 && unit <= 8) || unit == 12 || unit == 13 || (unit >= 18 && unit <= 21);
        // Every code unit of text came from at least one byte of the source.
        if (!numbers) RY_FUZZ_CHECK(RyStringGetLength(answer) <= length);
        if (encoding == RyExecFiles::kEncodingNative && !numbers && !until &&
            unit != RyExecFiles::kUnitLine)
            for (uint32_t i = 0; i < RyStringGetLength(answer); i++)
                RY_FUZZ_CHECK(RyStringGetNativeCharAtIndex(answer, i) == char(bytes[i]));
    }
    RyValueRelease(value);
    return 0;
}

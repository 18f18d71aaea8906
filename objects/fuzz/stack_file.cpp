// Fuzz entry of the stack-file readers. The first byte chooses the reader: a binary stack
// (ReadStackStream), a whole file load (LoadStackFile, with a main stack already loaded so that
// other input ends in "file is not a stack"), a tagged value, or an object-stream array. A
// stack or value read is written again and read back, and must keep its bytes once written;
// a failed read must leave no stack, Mac flag or font table behind. It reads in the byte order
// the engine's start-up sets.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "foundation/fuzz/fuzz_support.h"
#include "objects/appearance/logical_font_table.h"
#include "objects/dispatch/dispatch.h"
#include "objects/engine/globals.h"
#include "objects/engine/predefined_names.h"
#include "objects/engine/startup.h"
#include "objects/fuzz/stack_round_trip.h"
#include "objects/io/array_streams.h"
#include "objects/io/object_stream.h"
#include "objects/io/primitives.h"
#include "objects/io/stack_file_format.h"
#include "objects/modes/variant_factories.h"
#include "script/diagnostic_list.h"
#include "stack/core/stack.h"

namespace
{

enum Reader : uint8_t
{
    kReadStack,
    kLoadFile,
    kReadValue,
    kReadArray,
    kReaderCount,
};

void FuzzLoadFile(const std::string &bytes)
{
    RyIOHandle *handle = nullptr;
    RY_FUZZ_CHECK(RyIOHandleCreateWithData(bytes.data(), bytes.size(), handle));
    RyStack *stack = nullptr;
    RyIOStatus status = RyDispatcher->LoadStackFile(RySTR("/fuzz/input"), nullptr, handle, stack);
    RyIOHandleClose(handle);
    RyFuzzCheckNothingLeft();
    RyFuzzReport(status == kRyIOStatusNormal && stack != nullptr);
    if (status == kRyIOStatusNormal && stack != nullptr && stack != RyDispatcher->GetStacks())
        RyDispatcher->DestroyStack(stack);
    // The main stack the run set up stays the only one.
    RY_FUZZ_CHECK(RyDispatcher->GetStacks() != nullptr);
    RY_FUZZ_CHECK(RyDispatcher->GetNextStack(RyDispatcher->GetStacks()) == nullptr);
}

void FuzzReadValue(const std::string &bytes)
{
    RyIOHandle *handle = nullptr;
    RY_FUZZ_CHECK(RyIOHandleCreateWithData(bytes.data(), bytes.size(), handle));
    RyValueRef value = nullptr;
    RyIOStatus status = RyIOReadValue(value, handle);
    RyIOHandleClose(handle);
    RyFuzzReport(status == kRyIOStatusNormal);
    if (status != kRyIOStatusNormal)
    {
        RY_FUZZ_CHECK(value == nullptr);
        return;
    }
    std::string first, second;
    RY_FUZZ_CHECK(RyFuzzWriteBytes([&](RyIOHandle *h) { return RyIOWriteValue(value, h); }, first));
    RY_FUZZ_CHECK(RyIOHandleCreateWithData(first.data(), first.size(), handle));
    RyValueRef again = nullptr;
    RY_FUZZ_CHECK(RyIOReadValue(again, handle) == kRyIOStatusNormal);
    RyIOHandleClose(handle);
    RY_FUZZ_CHECK(RyValueIsEqualTo(value, again));
    RY_FUZZ_CHECK(
        RyFuzzWriteBytes([&](RyIOHandle *h) { return RyIOWriteValue(again, h); }, second));
    RY_FUZZ_CHECK(first == second);
    RyValueRelease(again);
    RyValueRelease(value);
}

void FuzzReadArray(const std::string &bytes)
{
    RyIOHandle *handle = nullptr;
    RY_FUZZ_CHECK(RyIOHandleCreateWithData(bytes.data(), bytes.size(), handle));
    RyArrayRef array = nullptr;
    RY_FUZZ_CHECK(RyArrayCreateMutable(array));
    RyIOStatus status;
    {
        RyObjectInputStream stream(handle, uint32_t(bytes.size()), false);
        status = RyUtilArrayLoadFromObjectStream(array, stream);
    }
    RyIOHandleClose(handle);
    RyFuzzReport(status == kRyIOStatusNormal);
    if (status == kRyIOStatusNormal)
    {
        // What the writer produces is exactly what the measure says.
        std::string written;
        bool ok = RyFuzzWriteBytes(
            [&](RyIOHandle *h)
            {
                RyObjectOutputStream stream(h);
                RyIOStatus s = RyUtilArraySaveToObjectStream(array, false, stream);
                return s == kRyIOStatusNormal ? stream.Flush() : s;
            },
            written);
        if (ok) RY_FUZZ_CHECK(written.size() == RyUtilArrayMeasure(array, false));
    }
    RyValueRelease(array);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    if (!RyFoundationStartup()) return 1;
    RyParseErrors = new RyDiagnosticList;
    RyExecErrors = new RyDiagnosticList;
    if (!RyEngineGlobalsInitialize() || !RyPredefinedNamesInitialize()) return 1;
    RyEngineSetStackFileByteOrder();
    RyDispatcher = new RyDispatch;
    RyStack *home = nullptr;
    if (!RyModeCreateStack(home)) return 1;
    RyDispatcher->AppendStack(home);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Inputs stay small, so that one run stays short.
    if (size == 0 || size > 65536) return 0;
    std::string bytes(reinterpret_cast<const char *>(data) + 1, size - 1);
    switch (data[0] % kReaderCount)
    {
    case kReadStack:
        RyFuzzStackRoundTrip(bytes);
        break;
    case kLoadFile:
        FuzzLoadFile(bytes);
        break;
    case kReadValue:
        FuzzReadValue(bytes);
        break;
    default:
        FuzzReadArray(bytes);
        break;
    }
    RyErrorReset();
    return 0;
}

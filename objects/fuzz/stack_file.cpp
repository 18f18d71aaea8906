// Fuzz entry of the stack-file readers. The first byte chooses the reader: a binary stack
// (ReadStackStream), a whole file load (LoadStackFile, with a main stack already loaded so that
// other input ends in "file is not a stack"), a tagged value, or an object-stream array. A
// stack or value read is written again and read back, and must keep its bytes once written;
// a failed read must leave no stack, Mac flag or font table behind.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "foundation/fuzz/fuzz_support.h"
#include "objects/appearance/logical_font_table.h"
#include "objects/dispatch/dispatch.h"
#include "objects/engine/globals.h"
#include "objects/engine/predefined_names.h"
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

// The bytes a writer gives, or nothing when it failed.
template <typename Writer> bool Write(Writer writer, std::string &r_bytes)
{
    RyIOHandle *handle = nullptr;
    RY_FUZZ_CHECK(RyIOHandleCreateMemory(handle));
    bool written = writer(handle) == kRyIOStatusNormal;
    void *bytes = nullptr;
    size_t size = 0;
    RY_FUZZ_CHECK(RyIOHandleCloseTakingBuffer(handle, bytes, size) == kRyIOStatusNormal);
    r_bytes.assign(static_cast<const char *>(bytes), size);
    std::free(bytes);
    return written;
}

void CheckNothingLeft()
{
    RY_FUZZ_CHECK(!RyIOGetMacCharacters());
    RY_FUZZ_CHECK(RyLogicalFontTableGetCount() == 0);
}

// A stack read from the bytes, or null; the read leaves nothing engine-wide behind.
RyStack *ReadStack(const std::string &bytes)
{
    RyIOHandle *handle = nullptr;
    RY_FUZZ_CHECK(RyIOHandleCreateWithData(bytes.data(), bytes.size(), handle));
    RyStack *stack = nullptr;
    const char *message = nullptr;
    RyIOStatus status = RyDispatcher->ReadStackStream(nullptr, handle, nullptr, stack, message);
    RyIOHandleClose(handle);
    RY_FUZZ_CHECK((status == kRyIOStatusNormal) == (message == nullptr));
    RY_FUZZ_CHECK(status == kRyIOStatusNormal || stack == nullptr);
    CheckNothingLeft();
    return stack;
}

// The bytes the stack writes in the version, or nothing when the write failed.
bool WriteStack(RyStack *stack, uint32_t version, std::string &r_bytes)
{
    return Write([&](RyIOHandle *h) { return RyDispatcher->WriteStackStream(stack, h, version); },
                 r_bytes);
}

void FuzzReadStack(const std::string &bytes)
{
    RyStack *stack = ReadStack(bytes);
    if (stack == nullptr) return;
    uint32_t version = 0;
    RyIOHandle *handle = nullptr;
    RY_FUZZ_CHECK(RyIOHandleCreateWithData(bytes.data(), bytes.size(), handle));
    RY_FUZZ_CHECK(RyReadStackFileHeader(handle, version) == kRyIOStatusNormal);
    RyIOHandleClose(handle);
    // The first write may normalise what the format cannot hold (an empty nested array comes
    // back as empty text); from then on a stack read and written again keeps its bytes.
    std::string first, second, third;
    if (WriteStack(stack, version, first))
    {
        RyStack *again = ReadStack(first);
        RY_FUZZ_CHECK(again != nullptr);
        RY_FUZZ_CHECK(WriteStack(again, version, second));
        RyStack *last = ReadStack(second);
        RY_FUZZ_CHECK(last != nullptr);
        RY_FUZZ_CHECK(WriteStack(last, version, third));
        RY_FUZZ_CHECK(second == third);
        RyDispatcher->DestroyStack(last);
        RyDispatcher->DestroyStack(again);
    }
    RyDispatcher->DestroyStack(stack);
}

void FuzzLoadFile(const std::string &bytes)
{
    RyIOHandle *handle = nullptr;
    RY_FUZZ_CHECK(RyIOHandleCreateWithData(bytes.data(), bytes.size(), handle));
    RyStack *stack = nullptr;
    RyIOStatus status = RyDispatcher->LoadStackFile(RySTR("/fuzz/input"), nullptr, handle, stack);
    RyIOHandleClose(handle);
    CheckNothingLeft();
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
    if (status != kRyIOStatusNormal)
    {
        RY_FUZZ_CHECK(value == nullptr);
        return;
    }
    std::string first, second;
    RY_FUZZ_CHECK(Write([&](RyIOHandle *h) { return RyIOWriteValue(value, h); }, first));
    RY_FUZZ_CHECK(RyIOHandleCreateWithData(first.data(), first.size(), handle));
    RyValueRef again = nullptr;
    RY_FUZZ_CHECK(RyIOReadValue(again, handle) == kRyIOStatusNormal);
    RyIOHandleClose(handle);
    RY_FUZZ_CHECK(RyValueIsEqualTo(value, again));
    RY_FUZZ_CHECK(Write([&](RyIOHandle *h) { return RyIOWriteValue(again, h); }, second));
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
    if (status == kRyIOStatusNormal)
    {
        // What the writer produces is exactly what the measure says.
        std::string written;
        bool ok = Write(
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
    (void)RyIOByteOrderSwitch(true);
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
        FuzzReadStack(bytes);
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

// Whole stack files whose cards hold the controls' records (graphics, scrollbars, EPS objects
// and the rest), read with every control kind known, as the engine reads them: a stack that
// reads is written again in its file's version, and from then on a stack read and written keeps
// its bytes; a failed read leaves no stack, Mac flag or font table behind.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "controls/register_kinds.h"
#include "foundation/fuzz/fuzz_support.h"
#include "objects/appearance/logical_font_table.h"
#include "objects/dispatch/dispatch.h"
#include "objects/engine/globals.h"
#include "objects/engine/predefined_names.h"
#include "objects/engine/startup.h"
#include "objects/io/primitives.h"
#include "objects/io/stack_file_format.h"
#include "script/diagnostic_list.h"
#include "stack/core/stack.h"

namespace
{

RyStack *Read(const std::string &bytes)
{
    RyIOHandle *handle = nullptr;
    RY_FUZZ_CHECK(RyIOHandleCreateWithData(bytes.data(), bytes.size(), handle));
    RyStack *stack = nullptr;
    const char *message = nullptr;
    RyIOStatus status = RyDispatcher->ReadStackStream(nullptr, handle, nullptr, stack, message);
    RyIOHandleClose(handle);
    RY_FUZZ_CHECK((status == kRyIOStatusNormal) == (message == nullptr));
    RY_FUZZ_CHECK(status == kRyIOStatusNormal || stack == nullptr);
    RY_FUZZ_CHECK(!RyIOGetMacCharacters());
    RY_FUZZ_CHECK(RyLogicalFontTableGetCount() == 0);
    return stack;
}

// The bytes the stack writes in the version, or nothing when the write failed.
bool Write(RyStack *stack, uint32_t version, std::string &r_bytes)
{
    RyIOHandle *handle = nullptr;
    RY_FUZZ_CHECK(RyIOHandleCreateMemory(handle));
    bool written = RyDispatcher->WriteStackStream(stack, handle, version) == kRyIOStatusNormal;
    void *bytes = nullptr;
    size_t size = 0;
    RY_FUZZ_CHECK(RyIOHandleCloseTakingBuffer(handle, bytes, size) == kRyIOStatusNormal);
    r_bytes.assign(static_cast<const char *>(bytes), size);
    std::free(bytes);
    return written;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    if (!RyFoundationStartup()) return 1;
    RyParseErrors = new RyDiagnosticList;
    RyExecErrors = new RyDiagnosticList;
    if (!RyEngineGlobalsInitialize() || !RyPredefinedNamesInitialize()) return 1;
    RyEngineSetStackFileByteOrder();
    RyControlsRegisterKinds();
    RyDispatcher = new RyDispatch;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Inputs stay small, so that one run stays short.
    if (size > 65536) return 0;
    std::string bytes(reinterpret_cast<const char *>(data), size);
    RyStack *stack = Read(bytes);
    RyFuzzReport(stack != nullptr);
    if (stack != nullptr)
    {
        uint32_t version = 0;
        RyIOHandle *handle = nullptr;
        RY_FUZZ_CHECK(RyIOHandleCreateWithData(bytes.data(), bytes.size(), handle));
        RY_FUZZ_CHECK(RyReadStackFileHeader(handle, version) == kRyIOStatusNormal);
        RyIOHandleClose(handle);
        // The first write may normalise what the format cannot hold; from then on a stack
        // read and written again keeps its bytes.
        std::string first, second, third;
        if (Write(stack, version, first))
        {
            RyStack *again = Read(first);
            RY_FUZZ_CHECK(again != nullptr);
            RY_FUZZ_CHECK(Write(again, version, second));
            RyStack *last = Read(second);
            RY_FUZZ_CHECK(last != nullptr);
            RY_FUZZ_CHECK(Write(last, version, third));
            RY_FUZZ_CHECK(second == third);
            RyDispatcher->DestroyStack(last);
            RyDispatcher->DestroyStack(again);
        }
        RyDispatcher->DestroyStack(stack);
    }
    RyErrorReset();
    return 0;
}

// What the fuzz targets of whole stack files share: a stack read from bytes leaves nothing
// engine-wide behind when the read fails, and a stack that reads is written again in its file's
// version, after which a stack read and written keeps its bytes.
#pragma once

#include <cstdlib>
#include <string>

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

// The bytes a writer gives, or nothing when it failed.
template <typename Writer> bool RyFuzzWriteBytes(Writer writer, std::string &r_bytes)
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

inline void RyFuzzCheckNothingLeft()
{
    RY_FUZZ_CHECK(!RyIOGetMacCharacters());
    RY_FUZZ_CHECK(RyLogicalFontTableGetCount() == 0);
}

// A stack read from the bytes, or null; the read leaves nothing engine-wide behind.
inline RyStack *RyFuzzReadStack(const std::string &bytes)
{
    RyIOHandle *handle = nullptr;
    RY_FUZZ_CHECK(RyIOHandleCreateWithData(bytes.data(), bytes.size(), handle));
    RyStack *stack = nullptr;
    const char *message = nullptr;
    RyIOStatus status = RyDispatcher->ReadStackStream(nullptr, handle, nullptr, stack, message);
    RyIOHandleClose(handle);
    RY_FUZZ_CHECK((status == kRyIOStatusNormal) == (message == nullptr));
    RY_FUZZ_CHECK(status == kRyIOStatusNormal || stack == nullptr);
    RyFuzzCheckNothingLeft();
    return stack;
}

// The bytes the stack writes in the version, or nothing when the write failed.
inline bool RyFuzzWriteStack(RyStack *stack, uint32_t version, std::string &r_bytes)
{
    return RyFuzzWriteBytes(
        [&](RyIOHandle *h) { return RyDispatcher->WriteStackStream(stack, h, version); }, r_bytes);
}

// Reads the bytes as a stack and, when they read, writes and reads it back until its bytes
// keep: the first write may normalise what the format cannot hold (an empty nested array comes
// back as empty text).
inline void RyFuzzStackRoundTrip(const std::string &bytes)
{
    RyStack *stack = RyFuzzReadStack(bytes);
    RyFuzzReport(stack != nullptr);
    if (stack == nullptr) return;
    uint32_t version = 0;
    RyIOHandle *handle = nullptr;
    RY_FUZZ_CHECK(RyIOHandleCreateWithData(bytes.data(), bytes.size(), handle));
    RY_FUZZ_CHECK(RyReadStackFileHeader(handle, version) == kRyIOStatusNormal);
    RyIOHandleClose(handle);
    std::string first, second, third;
    if (RyFuzzWriteStack(stack, version, first))
    {
        RyStack *again = RyFuzzReadStack(first);
        RY_FUZZ_CHECK(again != nullptr);
        RY_FUZZ_CHECK(RyFuzzWriteStack(again, version, second));
        RyStack *last = RyFuzzReadStack(second);
        RY_FUZZ_CHECK(last != nullptr);
        RY_FUZZ_CHECK(RyFuzzWriteStack(last, version, third));
        RY_FUZZ_CHECK(second == third);
        RyDispatcher->DestroyStack(last);
        RyDispatcher->DestroyStack(again);
    }
    RyDispatcher->DestroyStack(stack);
}

// The start of a fuzz target of whole stack files read as the engine reads them: the engine's
// globals and names, its stack files' byte order, the control kinds the target registers and a
// dispatch root. False when any of it cannot be had.
inline bool RyFuzzStackFilesStart(void (*register_kinds)())
{
    if (!RyFoundationStartup()) return false;
    RyParseErrors = new RyDiagnosticList;
    RyExecErrors = new RyDiagnosticList;
    if (!RyEngineGlobalsInitialize() || !RyPredefinedNamesInitialize()) return false;
    RyEngineSetStackFileByteOrder();
    register_kinds();
    RyDispatcher = new RyDispatch;
    return true;
}

// One input of such a target, round-tripped; inputs stay small, so that one run stays short.
inline void RyFuzzStackFilesInput(const uint8_t *data, size_t size)
{
    if (size > 65536) return;
    RyFuzzStackRoundTrip(std::string(reinterpret_cast<const char *>(data), size));
    RyErrorReset();
}

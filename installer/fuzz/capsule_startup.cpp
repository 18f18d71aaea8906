// The installer's start-up over any bytes as its capsule, compressed here as the builder
// compresses it: the capsule reader hands each section to the start-up's own section handler, which
// reads the stacks in the byte order the engine's start-up sets. A capsule is accepted once every
// section was read and it gave a main stack; a refusal leaves its reason in "the result". Start-up
// scripts are read but not run, so that the bytes choose no statement to run: what a script does is
// its own business, not the reader's.
#include <zlib.h>

#include <cstring>
#include <vector>

#include "foundation/fuzz/fuzz_support.h"
#include "installer/capsule_reader.h"
#include "installer/installer_startup.h"
#include "objects/dispatch/dispatch.h"
#include "objects/engine/globals.h"
#include "objects/engine/predefined_names.h"
#include "objects/engine/startup.h"
#include "objects/object/object.h"
#include "script/diagnostic_list.h"
#include "stack/core/stack.h"
#include "stack/window/engine_view.h"

namespace
{

constexpr size_t kLargestInput = 1 << 16;
constexpr uint32_t kStartupScript = 10;
constexpr size_t kTail = 5;

bool ReadSection(void *context, const uint8_t digest[16], uint32_t type, uint32_t length,
                 RyCapsuleStream *stream)
{
    if (type != kStartupScript)
        return RyInstallerSectionHandler(context, digest, type, length, stream);
    uint8_t piece[256];
    for (uint32_t left = length; left > 0;)
    {
        uint32_t count = left < sizeof piece ? left : uint32_t(sizeof piece);
        if (!RyCapsuleStreamRead(stream, piece, count)) return false;
        left -= count;
    }
    return true;
}

// The bytes as raw deflate data, in the form the builder gives the capsule.
std::vector<uint8_t> Compressed(const uint8_t *data, size_t size)
{
    z_stream stream = {};
    RY_FUZZ_CHECK(deflateInit2(&stream, Z_BEST_SPEED, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) ==
                  Z_OK);
    std::vector<uint8_t> out(deflateBound(&stream, uLong(size)));
    stream.next_in = const_cast<Bytef *>(data);
    stream.avail_in = uInt(size);
    stream.next_out = out.data();
    stream.avail_out = uInt(out.size());
    RY_FUZZ_CHECK(deflate(&stream, Z_FINISH) == Z_STREAM_END);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    // The reader holds the last 4 bytes back, so a capsule ends in zero bytes past its data,
    // as many more as make its length a multiple of 4.
    out.resize(out.size() + kTail, 0);
    while (out.size() % 4 != 0)
        out.push_back(0);
    return out;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    if (!RyFoundationStartup()) return 1;
    RyParseErrors = new RyDiagnosticList;
    RyExecErrors = new RyDiagnosticList;
    if (!RyEngineGlobalsInitialize() || !RyPredefinedNamesInitialize()) return 1;
    RyEngineSetStackFileByteOrder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > kLargestInput) return 0;
    RyDispatcher = new RyDispatch;
    RyInstallerSectionContext context;
    context.executable_path = "/fuzz/installer";
    RyCapsuleReader *reader = nullptr;
    RY_FUZZ_CHECK(RyCapsuleReaderCreate(ReadSection, &context, reader));
    std::vector<uint8_t> compressed = Compressed(data, size);
    bool read =
        RyCapsuleReaderAddBytes(reader, compressed.data(), uint32_t(compressed.size()), true) &&
        RyCapsuleReaderProcess(reader);
    RyCapsuleReaderDestroy(reader);
    RyFuzzDropError();
    // A main stack read is the dispatch root's first stack.
    RY_FUZZ_CHECK(context.main_stack == nullptr || static_cast<RyObject *>(context.main_stack) ==
                                                       RyObjectHandle::Get(RyDefaultStack));
    RyFuzzReport(read && context.main_stack != nullptr);
    context.stacks.clear();
    RyObjectHandle::AssignFromObject(RyDefaultStack, nullptr);
    RyObjectHandle::AssignFromObject(RyHomeStack, nullptr);
    delete RyDispatcher;
    RyDispatcher = nullptr;
    return 0;
}

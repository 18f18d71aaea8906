// Graphic records from any bytes: the first byte picks the format, the rest is read as a
// graphic's record past its kind byte. A record that reads must write again, and what it
// writes must read back and write the same bytes.
#include <memory>
#include <string>

#include "controls/graphic/graphic.h"
#include "controls/register_kinds.h"
#include "foundation/fuzz/fuzz_support.h"
#include "objects/engine/startup.h"
#include "objects/fuzz/record_bytes.h"
#include "objects/io/handle.h"
#include "objects/object/deletion_pool.h"
#include "stack/window/engine_view.h"

namespace
{

const uint32_t kVersions[] = {1400, 2400, 5500, 8100};

RyGraphic *Read(const std::string &bytes, uint32_t version)
{
    RyIOHandle *handle = nullptr;
    RY_FUZZ_CHECK(RyIOHandleCreateWithData(bytes.data(), bytes.size(), handle));
    std::unique_ptr<RyGraphic> graphic(new RyGraphic);
    RyIOStatus status = graphic->Load(handle, version);
    RyIOHandleClose(handle);
    return status == kRyIOStatusNormal ? graphic.release() : nullptr;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    RyControlsRegisterKinds();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1 || size > 4096) return 0;
    RyFuzzStartFoundation();
    RY_FUZZ_CHECK(RyDeletionPoolsInitialize());
    RyStackGlobalsReset();
    RyEngineSetStackFileByteOrder();
    uint32_t version = kVersions[data[0] % (sizeof kVersions / sizeof kVersions[0])];
    std::string input(reinterpret_cast<const char *>(data + 1), size - 1);
    std::unique_ptr<RyGraphic> graphic(Read(input, version));
    RyFuzzReport(graphic != nullptr);
    if (graphic != nullptr)
    {
        std::string first;
        if (RyFuzzWriteRecordBody(*graphic, version, first))
        {
            // The next record's kind byte ends the custom property sets: a zero stands in.
            std::unique_ptr<RyGraphic> again(Read(first + '\0', version));
            RY_FUZZ_CHECK(again != nullptr);
            std::string second;
            RY_FUZZ_CHECK(RyFuzzWriteRecordBody(*again, version, second));
            RY_FUZZ_CHECK(second == first);
        }
    }
    graphic.reset();
    RyDeletionPoolsFinalize();
    RyStackGlobalsReset();
    RyFuzzDropError();
    return 0;
}

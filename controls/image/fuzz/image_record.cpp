// Image records from any bytes: the first byte picks the format, the rest is read as an image
// record past its kind byte. A record that reads must write again, and what it writes must
// read back and write the same bytes. After a record that reads, the image also draws its
// content through a frame lock, which must fail or succeed without harm.
#include <memory>
#include <string>

#include "controls/image/fuzz/codec_fuzz_support.h"
#include "controls/image/image.h"
#include "controls/image/image_rep.h"
#include "controls/image/image_rep_cache.h"
#include "foundation/fuzz/fuzz_support.h"
#include "objects/engine/startup.h"
#include "objects/fuzz/record_bytes.h"
#include "objects/io/handle.h"
#include "objects/object/deletion_pool.h"
#include "stack/window/engine_view.h"

namespace
{

const uint32_t kVersions[] = {1400, 2400, 2700, 5500, 7000, 8100};

RyImage *Read(const std::string &bytes, uint32_t version)
{
    RyIOHandle *handle = nullptr;
    RY_FUZZ_CHECK(RyIOHandleCreateWithData(bytes.data(), bytes.size(), handle));
    auto image = std::make_unique<RyImage>();
    RyIOStatus status = image->Load(handle, version);
    RyIOHandleClose(handle);
    return status == kRyIOStatusNormal ? image.release() : nullptr;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1 || size > 8192) return 0;
    RyFuzzStartCodecs();
    RY_FUZZ_CHECK(RyDeletionPoolsInitialize());
    RyStackGlobalsReset();
    RyEngineSetStackFileByteOrder();
    RyImageRepCacheInitialize();
    uint32_t version = kVersions[data[0] % (sizeof kVersions / sizeof kVersions[0])];
    std::string input(reinterpret_cast<const char *>(data + 1), size - 1);
    std::unique_ptr<RyImage> image(Read(input, version));
    RyFuzzReport(image != nullptr);
    if (image != nullptr)
    {
        std::string first;
        if (RyFuzzWriteRecordBody(*image, version, first))
        {
            std::unique_ptr<RyImage> again(Read(first, version));
            RY_FUZZ_CHECK(again != nullptr);
            std::string second;
            RY_FUZZ_CHECK(RyFuzzWriteRecordBody(*again, version, second));
            RY_FUZZ_CHECK(second == first);
        }
        RyBitmap *bitmap = nullptr;
        if (image->GetRep() != nullptr &&
            RyImageRepLockBitmapFrame(image->GetRep(), 0, 1.0f, bitmap))
            RyImageRepUnlockBitmapFrame(image->GetRep(), 0, bitmap);
    }
    image.reset();
    RyDeletionPoolsFinalize();
    RyStackGlobalsReset();
    RyFuzzDropError();
    return 0;
}

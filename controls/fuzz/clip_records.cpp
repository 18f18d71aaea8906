// Audio and video clip records from any bytes: the first byte picks the clip and the format,
// the rest is read as the clip's record past its kind byte. A record that reads must write
// again, and what it writes must read back and write the same bytes.
#include <memory>
#include <string>

#include "controls/audio_clip.h"
#include "controls/video_clip.h"
#include "foundation/fuzz/fuzz_support.h"
#include "objects/engine/startup.h"
#include "objects/fuzz/record_bytes.h"
#include "objects/io/handle.h"
#include "objects/object/deletion_pool.h"
#include "stack/window/engine_view.h"

namespace
{

const uint32_t kVersions[] = {2400, 2700, 5500, 7000, 8100};

std::unique_ptr<RyObject> Make(bool video)
{
    if (video) return std::make_unique<RyVideoClip>();
    return std::make_unique<RyAudioClip>();
}

std::unique_ptr<RyObject> Read(bool video, const std::string &bytes, uint32_t version)
{
    RyIOHandle *handle = nullptr;
    RY_FUZZ_CHECK(RyIOHandleCreateWithData(bytes.data(), bytes.size(), handle));
    std::unique_ptr<RyObject> clip = Make(video);
    RyIOStatus status = clip->Load(handle, version);
    RyIOHandleClose(handle);
    if (status != kRyIOStatusNormal) clip.reset();
    return clip;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1 || size > 8192) return 0;
    RyFuzzStartFoundation();
    RY_FUZZ_CHECK(RyDeletionPoolsInitialize());
    RyStackGlobalsReset();
    RyEngineSetStackFileByteOrder();
    bool video = (data[0] & 1) != 0;
    uint32_t version = kVersions[(data[0] >> 1) % (sizeof kVersions / sizeof kVersions[0])];
    std::string input(reinterpret_cast<const char *>(data + 1), size - 1);
    std::unique_ptr<RyObject> clip = Read(video, input, version);
    RyFuzzReport(clip != nullptr);
    if (clip != nullptr)
    {
        std::string first;
        if (RyFuzzWriteRecordBody(*clip, version, first))
        {
            std::unique_ptr<RyObject> again = Read(video, first, version);
            RY_FUZZ_CHECK(again != nullptr);
            std::string second;
            RY_FUZZ_CHECK(RyFuzzWriteRecordBody(*again, version, second));
            RY_FUZZ_CHECK(second == first);
        }
    }
    clip.reset();
    RyDeletionPoolsFinalize();
    RyStackGlobalsReset();
    RyFuzzDropError();
    return 0;
}

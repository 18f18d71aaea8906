// Any bytes imported as a sound file: a clip that imports must hold no more bytes than the input,
// save, and read back to the same fields and samples.
#include <memory>
#include <string>

#include "controls/audio_clip.h"
#include "foundation/fuzz/fuzz_support.h"
#include "objects/engine/startup.h"
#include "objects/fuzz/record_bytes.h"
#include "objects/io/handle.h"
#include "objects/object/deletion_pool.h"
#include "stack/window/engine_view.h"

// Feeds the input to a clip import through a memory handle and, when that succeeds, writes the
// clip as a record, loads it into a second clip and compares the two. A rejected input is a normal
// outcome: it is reported and skips the round trip. Engine state is set up and torn down on every
// call, so one input does not build on the pools of the last.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > 65536) return 0;
    RyFuzzStartFoundation();
    RY_FUZZ_CHECK(RyDeletionPoolsInitialize());
    RyStackGlobalsReset();
    RyEngineSetStackFileByteOrder();
    {
        // The inner scope destroys the clips and the path before the deletion pools are finalized
        // below.
        RyIOHandle *handle = nullptr;
        RY_FUZZ_CHECK(RyIOHandleCreateWithData(reinterpret_cast<const char *>(data), size, handle));
        auto clip = std::make_unique<RyAudioClip>();
        RyOwned<RyString> path;
        RY_FUZZ_CHECK(RyStringCreateWithCString("/sounds/input", path.out()));
        bool imported = clip->Import(path, handle);
        // Closed before the result is looked at, so a failed import releases the handle too.
        RyIOHandleClose(handle);
        RyFuzzReport(imported);
        if (imported)
        {
            RY_FUZZ_CHECK(clip->GetByteCount() <= size);
            std::string record;
            RY_FUZZ_CHECK(RyFuzzWriteRecordBody(*clip, 8100, record));
            std::string again = record + '\0';
            RyIOHandle *reader = nullptr;
            RY_FUZZ_CHECK(RyIOHandleCreateWithData(again.data(), again.size(), reader));
            auto loaded = std::make_unique<RyAudioClip>();
            // The version must match the 8100 the record was written with.
            RyIOStatus status = loaded->Load(reader, 8100);
            RyIOHandleClose(reader);
            RY_FUZZ_CHECK(status == kRyIOStatusNormal);
            RY_FUZZ_CHECK(loaded->GetByteCount() == clip->GetByteCount());
            RY_FUZZ_CHECK(loaded->GetFormat() == clip->GetFormat());
            RY_FUZZ_CHECK(loaded->GetChannels() == clip->GetChannels());
            RY_FUZZ_CHECK(loaded->GetWidth() == clip->GetWidth());
            RY_FUZZ_CHECK(loaded->GetRate() == clip->GetRate());
            // The byte counts are already known to be equal here. An empty clip passes without its
            // sample pointers being read.
            RY_FUZZ_CHECK(clip->GetByteCount() == 0 ||
                          std::string(reinterpret_cast<const char *>(loaded->GetSamples()),
                                      loaded->GetByteCount()) ==
                              std::string(reinterpret_cast<const char *>(clip->GetSamples()),
                                          clip->GetByteCount()));
        }
    }
    RyDeletionPoolsFinalize();
    RyStackGlobalsReset();
    RyFuzzDropError();
    return 0;
}

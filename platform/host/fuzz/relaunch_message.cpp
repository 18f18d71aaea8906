// The relaunch message reader over any bytes. A complete frame must be exactly what the writer
// makes of its payload, and every shorter start of it must read as incomplete.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/host/host_relaunch.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > 65536) return 0;
    size_t offset = 0;
    size_t payload = 0;
    HostRelaunchMessageState state = HostRelaunchMessageRead(data, size, offset, payload);
    if (state != kHostRelaunchMessageComplete) return 0;
    if (offset > size || payload != size - offset) std::abort();
    uint8_t *frame = nullptr;
    size_t frame_size = 0;
    if (!HostRelaunchMessageFormat(data + offset, payload, frame, frame_size)) std::abort();
    if (frame_size != size || std::memcmp(frame, data, size) != 0) std::abort();
    std::free(frame);
    for (size_t cut = 0; cut < size; cut += 1 + cut / 8)
    {
        size_t ignored_offset = 0;
        size_t ignored_size = 0;
        if (HostRelaunchMessageRead(data, cut, ignored_offset, ignored_size) !=
            kHostRelaunchMessageIncomplete)
            std::abort();
    }
    return 0;
}

// The installer's start-up. The capsule's sections are handled as they arrive; a capsule is
// valid only once it has given the application its main stack.
#include "installer/installer_startup.h"

#include <cstdlib>
#include <cstring>

#include "controls/image/image_cache.h"
#include "foundation/values/error.h"
#include "installer/capsule_reader.h"
#include "platform/host/host_mapping.h"
#include "script/exec_context.h"

namespace
{

constexpr uint64_t kDecodedImageCacheLimit = 268435456;

bool Refuse(const char *reason)
{
    RyExecContext context;
    context.SetTheResultToStaticCString(reason);
    return false;
}

// Reads `count` bytes of the section into the buffer, or fails with the reason.
bool ReadExactly(RyCapsuleStream *stream, void *r_buffer, uint32_t count, const char *reason)
{
    if (RyCapsuleStreamRead(stream, r_buffer, count)) return true;
    RyErrorReset();
    return Refuse(reason);
}

// The executable's path followed by the suffix, in a block freed with std::free.
bool JoinPath(const char *path, const char *suffix, char *&r_path)
{
    size_t length = std::strlen(path);
    size_t suffix_length = std::strlen(suffix);
    auto *joined = static_cast<char *>(std::malloc(length + suffix_length + 1));
    if (joined == nullptr) return RyErrorThrowOutOfMemory();
    std::memcpy(joined, path, length);
    std::memcpy(joined + length, suffix, suffix_length + 1);
    r_path = joined;
    return true;
}

} // namespace

bool RyInstallerSectionHandler(void *x_context, const uint8_t digest[16], uint32_t type, uint32_t,
                               RyCapsuleStream *stream)
{
    auto &context = *static_cast<RyInstallerSectionContext *>(x_context);
    if (context.end_seen) return Refuse("unexpected data encountered");
    switch (type)
    {
    case 0:
        context.end_seen = true;
        return true;
    case 1:
    {
        uint8_t prologue[8];
        return ReadExactly(stream, prologue, sizeof prologue, "failed to read project prologue");
    }
    case 2:
    {
        uint8_t stored[16];
        if (!ReadExactly(stream, stored, sizeof stored, "failed to read project checksum"))
            return false;
        if (std::memcmp(stored, digest, sizeof stored) != 0)
            return Refuse("project checksum mismatch");
        return true;
    }
    // Stacks are read by the dispatch root's stack-file and script-only readers, which this
    // build does not have yet: a capsule that carries stacks cannot start.
    case 3:
    case 4:
        return Refuse("failed to read project stack");
    case 7:
    case 8:
        return Refuse("failed to read auxillary stack");
    // A start-up script runs in the context of the main stack, which no capsule can have
    // given yet.
    case 10:
        return Refuse("failed to read startup script");
    default:
        return Refuse("unrecognized section encountered");
    }
}

uint32_t RyInstallerStartupFromSection(const uint8_t *section, uint32_t section_size,
                                       const char *executable_path)
{
    RyImageCacheReset(kDecodedImageCacheLimit);
    bool in_file = false;
    const uint8_t *bytes = nullptr;
    uint32_t size = 0;
    if (section == nullptr ||
        !RyCapsuleSectionGetInput(section, section_size, in_file, bytes, size))
    {
        RyErrorReset();
        Refuse("installer corrupted");
        return 2;
    }
    RyInstallerSectionContext context;
    RyCapsuleReader *reader = nullptr;
    if (!RyCapsuleReaderCreate(RyInstallerSectionHandler, &context, reader)) return 2;
    bool added = false;
    if (in_file)
    {
        char *dat_path = nullptr;
        if (JoinPath(executable_path, ".dat", dat_path))
            added = RyCapsuleReaderAddFile(reader, dat_path, 0, true);
        std::free(dat_path);
    }
    else
        added = RyCapsuleReaderAddBytes(reader, bytes, size, true);
    bool processed = added && RyCapsuleReaderProcess(reader);
    RyCapsuleReaderDestroy(reader);
    if (!processed) return 2;
    // A capsule that ends without a main stack has no application to open.
    if (context.main_stack == nullptr)
    {
        Refuse("failed to read project stack");
        return 2;
    }
    return 0;
}

uint32_t RyInstallerStartup()
{
    char *executable = HostGetExecutablePath();
    if (executable == nullptr) return 2;
    HostMapping *mapping = nullptr;
    const uint8_t *section = nullptr;
    uint32_t section_size = 0;
    if (!HostMappingOpenSection(kHostExecutableSelf, ".project", mapping, section, section_size))
        section = nullptr;
    uint32_t status = RyInstallerStartupFromSection(section, section_size, executable);
    HostMappingClose(mapping);
    std::free(executable);
    return status;
}

// Binary patches that turn an older file (the base) into the new one: control triples that add
// a difference to base bytes, copy literal bytes and move in the base. The container is this
// program's own: four big-endian integers (control length, diff length, extra length, new
// size) and the three blocks, uncompressed.
#pragma once

#include "foundation/api.h"

struct RyPayloadArchive;

// A reader over a block of memory.
struct RyPatchInput
{
    const uint8_t *bytes;
    uint32_t length;
    uint32_t position;
};

// Takes the whole new file in one call; answers false, with an error pending, when it cannot.
struct RyPatchOutput
{
    bool (*write)(void *context, const void *bytes, uint32_t count);
    void *context;
};

// Builds the new file in memory, checking every length against the patch before anything is
// allocated, and hands it to the output only when it is complete.
RY_API [[nodiscard]] bool RyPayloadApplyPatch(RyPatchInput &x_patch, RyPatchInput &x_base,
                                              const RyPatchOutput &output);
// Applies the patch item to the base item and writes the result to the file at the UTF-8 path,
// which it replaces only once the whole new file is there (it keeps the bits of the file it
// replaces, or 0666, under the file-creation mask).
RY_API [[nodiscard]] bool RyPayloadArchivePatchToFile(RyPayloadArchive *archive,
                                                      RyStringRef patch_item, RyStringRef base_item,
                                                      const char *path);

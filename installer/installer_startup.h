// How the installer finds its application when it starts: the capsule in the executable's
// ".project" section (or, when the section says so, in the file named after the executable
// with ".dat"), read section by section. Every failure leaves its reason in "the result", which
// the program entry reports as the start-up error.
#pragma once

#include <cstdint>
#include <vector>

#include "objects/object/handle.h"

class RyStack;
struct RyCapsuleStream;

// What the section handler keeps between the sections of one capsule.
struct RyInstallerSectionContext
{
    // The executable's path, the main stack's file name.
    const char *executable_path = nullptr;
    // None until a main-stack section has been read.
    RyStack *main_stack = nullptr;
    // Set by the end section; every later section is refused.
    bool end_seen = false;
    // The stacks read, in order, whose scripts are checked once the whole capsule was read.
    std::vector<RyObjectPartHandle> stacks;
};

// The capsule reader's section callback over an RyInstallerSectionContext. False, with the
// reason in "the result", stops the capsule.
bool RyInstallerSectionHandler(void *context, const uint8_t digest[16], uint32_t type,
                               uint32_t length, RyCapsuleStream *stream);

// The last step of engine start-up: 0 when the application was loaded (its main stack home
// and default stack, held open, sent "startUp" and, unless a script asked to quit, opened), 2
// when it could not be, the reason then in "the result" (empty when none is known). The
// stacks go to the dispatch root, which engine start-up must have made.
uint32_t RyInstallerStartup();
// The same over a capsule section already found (its bytes with the length field first), and
// the executable's path, which names the ".dat" file.
uint32_t RyInstallerStartupFromSection(const uint8_t *section, uint32_t section_size,
                                       const char *executable_path);

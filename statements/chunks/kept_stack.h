// The stack a statement's target chunk last found, for a chunk that names a stack by a constant
// name and nothing more ('send "m" to stack "other"'): a loop sending to it again and again
// would otherwise walk the chunk each time. The answer depends on the default stack it is
// looked for from, on the names, file names, owners and deaths of stacks (the naming
// generation) and on the rings of main stacks and substacks (the ring generation); it is kept
// while none of them has moved. Both handles are held, so that an object made later at the
// same address is not taken for the one remembered.
#pragma once

#include <cstdint>

#include "statements/chunks/chunk.h"

struct RyObjectHandle;

class RyKeptStack
{
  public:
    RyKeptStack() = default;
    RyKeptStack(const RyKeptStack &) = delete;
    RyKeptStack &operator=(const RyKeptStack &) = delete;
    ~RyKeptStack() { Forget(); }

    // GetObjectPtr of the chunk: the kept stack while it holds, else the chunk's own answer,
    // which is kept when the chunk is of that form.
    [[nodiscard]] bool GetObjectPtr(RyExecContext &context, RyChunk &chunk, RyObjectPart &r_object);

  private:
    void Forget();

    RyObjectHandle *m_from = nullptr;
    RyObjectHandle *m_found = nullptr;
    uint64_t m_naming = 0;
    uint64_t m_rings = 0;
};

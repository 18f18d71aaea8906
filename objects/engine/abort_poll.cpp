// The count of short steps left before the interrupt signal is polled again.
#include "objects/engine/abort_poll.h"

namespace
{

constexpr uint32_t kStepsPerAbortPoll = 16;

} // namespace

uint32_t RyStepsToAbortPoll = kStepsPerAbortPoll;

bool RyAbortKeyPolled()
{
    RyStepsToAbortPoll = kStepsPerAbortPoll;
    return RyScreenContext::AbortKeyPressed();
}

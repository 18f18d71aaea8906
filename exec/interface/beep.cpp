// "beep": the screen sounds its alert the number of times asked, pausing between two of them.
#include "exec/interface/interface.h"
#include "platform/interface/screen_context.h"

namespace
{

enum : uint16_t
{
    kExecErrorBeepAborted = 624,
};

constexpr double kPauseSeconds = 0.5;

} // namespace

void RyExecInterface::ExecBeep(RyExecContext &context, uint32_t count)
{
    RyScreenContext &screen = RyScreenContextGet();
    for (uint32_t i = 0; i < count; i++)
    {
        screen.Beep();
        if (i + 1 < count && screen.Wait(kPauseSeconds, false, false))
        {
            context.Throw(kExecErrorBeepAborted);
            return;
        }
    }
}

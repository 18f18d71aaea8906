// The elevated launch service: started by the engine with "-elevated-slave" and a token, it
// starts the process the engine asks for over the channel it inherited, hands the engine its
// pipes and the process, and ends. It exits with 0 whatever happened; the engine learns the
// outcome from the channel alone.
#include "platform/linux/elevated_slave.h"

#include <cstring>

#include "platform/host/host_elevation.h"

int RyElevatedSlaveMain(const char *command_line)
{
    size_t prefix = strlen(kHostElevationSwitch);
    if (command_line != nullptr && strncmp(command_line, kHostElevationSwitch, prefix) == 0)
        HostElevatedServe(command_line + prefix);
    return 0;
}

// Until the system services can launch processes for a parent, the service refuses: it exits
// with 1 and starts nothing.
#include "platform/windows/elevated_slave.h"

int RyElevatedSlaveMain(const char *)
{
    return 1;
}

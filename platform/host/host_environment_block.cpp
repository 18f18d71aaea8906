// The environment block is the C library's own.
#include <unistd.h>

#include "platform/host/host_environment_block.h"

const char *const *HostEnvironmentGetBlock(void)
{
    return environ;
}

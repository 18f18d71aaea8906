// Program entry: start the foundation, run, shut down. A failed start-up ends the process
// with exit code -1.
#include <cstdio>

#include "foundation/value.h"

int main()
{
    if (!RyFoundationStartup())
    {
        std::fputs("ERROR: foundation start-up failed\n", stderr);
        return -1;
    }
    RyFoundationShutdown();
    return 0;
}

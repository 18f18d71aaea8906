// Program entry: start the foundation, the system layer and the extension VM, run, shut down.
// A failed start-up ends the process with exit code -1.
#include <cstdio>

#include "foundation/system/system.h"
#include "foundation/values/value.h"
#include "platform/host/host_process.h"
#include "vm/script.h"

int main(int argc, char **argv)
{
    HostSetCommandLine(argc, argv);
    if (!RyFoundationStartup())
    {
        std::fputs("ERROR: foundation start-up failed\n", stderr);
        return -1;
    }
    if (!RySInitialize()) return -1;
    if (!RyScriptInitialize())
    {
        std::fputs("ERROR: extension VM start-up failed\n", stderr);
        return -1;
    }
    RyScriptFinalize();
    RySFinalize();
    RyFoundationShutdown();
    return 0;
}

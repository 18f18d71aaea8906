#include "platform/host/host_process.h"

namespace
{

int s_argc = 0;
const char *const *s_argv = nullptr;

} // namespace

void HostSetCommandLine(int argc, const char *const *argv)
{
    s_argc = argc;
    s_argv = argv;
}

bool HostGetCommandLine(int &r_argc, const char *const *&r_argv)
{
    if (s_argv == nullptr) return false;
    r_argc = s_argc;
    r_argv = s_argv;
    return true;
}

// The system layer's start-up and shut-down, the architecture and the system's last error.
#include "foundation/system/system_internal.h"

#include "foundation/io/file_internal.h"
#include "foundation/strings/strings.h"
#include "platform/host/host_errors.h"

bool RySInitialize(void)
{
    RySCommandLineClear();
    return RySFileInitialize() && RySStreamInitialize() && RySLibraryInitialize();
}

void RySFinalize(void)
{
    RySLibraryFinalize();
    RySStreamFinalize();
    RySFileFinalize();
    RySCommandLineClear();
}

bool RySInfoGetArchitecture(RyStringRef &r_architecture)
{
    return RyStringCreateWithCString("x86_64", r_architecture);
}

void RySErrorReset(void)
{
    HostErrorSetLast(0);
}

uint32_t RySErrorGetCode(void)
{
    return HostErrorGetLast();
}

bool RySErrorGetDescription(RyStringRef &r_description)
{
    uint32_t code = HostErrorGetLast();
    char text[256];
    if (code == 0 || !HostErrorDescribe(code, text, sizeof text))
    {
        r_description = RyValueRetain(kRyEmptyString);
        return true;
    }
    return RySStringCreateWithHostText(text, r_description);
}

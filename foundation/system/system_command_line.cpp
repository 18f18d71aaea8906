// The captured command line: the command name, the argument list and a file name, each held
// until it is replaced.
#include "foundation/system/system.h"

#include "foundation/collections/proper_list.h"
#include "foundation/io/file_internal.h"
#include "foundation/strings/string_internal.h"
#include "foundation/strings/strings.h"
#include "foundation/values/owned.h"
#include "platform/host/host_process.h"

namespace
{

RyProperListRef s_arguments = nullptr;
RyStringRef s_name = nullptr;
RyStringRef s_filename = nullptr;

template <typename T> void Replace(T *&x_slot, T *value)
{
    RyValueRetain(value);
    RyValueRelease(x_slot);
    x_slot = value;
}

// The stored string, or the empty string when none is stored.
bool CopyStored(RyStringRef stored, RyStringRef &r_string)
{
    if (stored == nullptr)
    {
        r_string = RyValueRetain(kRyEmptyString);
        return true;
    }
    return RyStringCopy(stored, r_string);
}

} // namespace

void RySCommandLineClear(void)
{
    RyValueRelease(s_arguments);
    s_arguments = nullptr;
    RyValueRelease(s_name);
    s_name = nullptr;
    // No value may outlive the foundation, the file name included.
    RyValueRelease(s_filename);
    s_filename = nullptr;
}

bool RySCommandLineCapture(int argc, const char *const *argv)
{
    RyOwned<RyString> name;
    if (!RySStringCreateWithHostText(argc > 0 ? argv[0] : "", name.out())) return false;
    Replace(s_name, name.get());
    RyOwned<RyProperList> arguments;
    if (!RyProperListCreateMutable(arguments.out())) return false;
    for (int i = 1; i < argc; i++)
    {
        RyOwned<RyString> argument;
        if (!RySStringCreateWithHostText(argv[i], argument.out()) ||
            !RyProperListPushElementOntoBack(arguments, argument))
            return false;
    }
    RyOwned<RyProperList> frozen;
    if (!RyProperListCopyAndRelease(arguments, frozen.out())) return false;
    arguments.forget();
    Replace(s_arguments, frozen.get());
    return true;
}

bool RySCommandLineCaptureWindows(void)
{
    int argc;
    const char *const *argv;
    return HostGetCommandLine(argc, argv) && RySCommandLineCapture(argc, argv);
}

void RySCommandLineSetArguments(RyProperListRef arguments)
{
    Replace(s_arguments, arguments);
}

void RySCommandLineSetName(RyStringRef name)
{
    Replace(s_name, name);
}

void RySCommandLineSetFilename(RyStringRef filename)
{
    Replace(s_filename, filename);
}

bool RySCommandLineGetArguments(RyProperListRef &r_arguments)
{
    if (s_arguments == nullptr)
    {
        r_arguments = RyValueRetain(kRyEmptyProperList);
        return true;
    }
    return RyProperListCopy(s_arguments, r_arguments);
}

bool RySCommandLineGetName(RyStringRef &r_name)
{
    return CopyStored(s_name, r_name);
}

bool RySCommandLineGetFilename(RyStringRef &r_filename)
{
    return CopyStored(s_filename, r_filename);
}

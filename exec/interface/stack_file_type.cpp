// "stackfiletype": the creator and type stamped on the stack files the engine saves. Until a
// script sets it, it follows from the name of the executable that runs.
#include "exec/interface/interface.h"
#include "foundation/values/value.h"
#include "objects/engine/startup.h"

#include <cstring>

namespace
{

RyStringRef s_stack_file_type = nullptr;

} // namespace

const char *RyInterfaceStackFileTypeFor(const char *executable_path)
{
    const char *name = executable_path != nullptr ? std::strrchr(executable_path, '/') : nullptr;
    name = name != nullptr ? name + 1 : executable_path;
    return name != nullptr && std::strncmp(name, "vur", 3) == 0 ? "RYRDMSTK" : "VuraRSTK";
}

void RyExecInterface::GetStackFileType(RyExecContext &context, RyStringRef &r_value)
{
    if (s_stack_file_type != nullptr)
    {
        r_value = RyValueRetain(s_stack_file_type);
        return;
    }
    const char *type = RyInterfaceStackFileTypeFor(
        RyExecutablePath != nullptr ? RyStringGetCString(RyExecutablePath) : nullptr);
    if (!RyStringCreateWithNativeChars(type, uint32_t(std::strlen(type)), r_value))
        context.SetStatus(kRyExecStatusError);
}

void RyExecInterface::SetStackFileType(RyExecContext &, RyStringRef value)
{
    if (value != nullptr) RyValueRetain(value);
    if (s_stack_file_type != nullptr) RyValueRelease(s_stack_file_type);
    s_stack_file_type = value;
}

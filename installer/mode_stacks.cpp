#include "installer/mode_stacks.h"

#include <new>

#include "objects/dispatch.h"
#include "objects/object_stream.h"
#include "objects/stack_file_format.h"
#include "stack/stack.h"

bool RyModeCreateStack(RyStack *&r_stack)
{
    r_stack = new (std::nothrow) RyStack;
    return r_stack != nullptr;
}

bool RyModeCreateObjectInputStream(RyIOHandle *handle, uint32_t byte_count, bool unicode,
                                   RyObjectInputStream *&r_stream)
{
    r_stream = new (std::nothrow) RyObjectInputStream(handle, byte_count, unicode);
    return r_stream != nullptr;
}

bool RyModeCreateObjectOutputStream(RyIOHandle *handle, RyObjectOutputStream *&r_stream)
{
    r_stream = new (std::nothrow) RyObjectOutputStream(handle);
    return r_stream != nullptr;
}

RyIOStatus RyModeCheckStackSave(RyStack *stack, RyStringRef)
{
    if (RyDispatcher == nullptr || stack == nullptr || RyDispatcher->GetStacks() != stack)
        return kRyIOStatusNormal;
    RyStackFileSetResult("can't save into installer");
    return kRyIOStatusError;
}

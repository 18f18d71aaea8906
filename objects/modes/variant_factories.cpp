// Plain stacks and streams; the stack class builds on the object model, with which it is linked
// as one group.
#include "objects/modes/variant_factories.h"

#include <new>

#include "objects/io/object_stream.h"
#include "stack/core/stack.h"

bool RyModeCreateStack(RyStack *&r_stack)
{
    r_stack = new (std::nothrow) RyStack;
    return r_stack != nullptr;
}

bool RyModeCopyStack(const RyStack &source, RyStack *&r_stack)
{
    r_stack = new (std::nothrow) RyStack(source);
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

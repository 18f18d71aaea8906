// Compiling an object's script on demand, running its handlers and sending it messages.
#include "objects/object.h"

#include <cstdint>

#include "objects/engine_state.h"
#include "script/diagnostic_list.h"

bool RyRecursionCheck = true;
uint32_t RyRecursionLimit = 400000;
RyObject *RyErrorObject = nullptr;

namespace
{

enum : uint16_t
{
    kExecErrorRecursionLimit = 2,
    kExecErrorHandlerFailed = 353,
};

// Where the outermost running handler's frame lies; nested calls measure from it.
uintptr_t s_stack_base = 0;
uint32_t s_running_handlers = 0;

} // namespace

void RyObject::SetScript(RyStringRef script)
{
    m_script.reset(RyValueRetain(script));
    m_compiled = false;
}

bool RyObject::ParseScript()
{
    if (m_compiled) return true;
    m_compiled = true;
    if (m_script == nullptr) return true;
    return m_handlers.ParseString(this, m_script);
}

RyExecStatus RyObject::ExecHandler(RyObject *object, RyObjectHandler *handler,
                                   RyParameter *first_argument)
{
    char here;
    uintptr_t position = reinterpret_cast<uintptr_t>(&here);
    if (s_running_handlers == 0) s_stack_base = position;
    uintptr_t distance =
        s_stack_base > position ? s_stack_base - position : position - s_stack_base;
    if (RyRecursionCheck && distance > RyRecursionLimit)
    {
        if (RyExecErrors != nullptr) RyExecErrors->Add(kExecErrorRecursionLimit, 0, 0);
        RyErrorObject = object;
        return kRyExecStatusError;
    }
    object->m_running++;
    s_running_handlers++;
    RyExecStatus status;
    {
        RyExecContext context(object, handler->GetHandlerList(), handler);
        status = handler->Exec(context, first_argument);
        if (status == kRyExecStatusError)
        {
            context.Throw(kExecErrorHandlerFailed, RyValueOf(object->GetLongName()));
            RyErrorObject = object;
        }
    }
    s_running_handlers--;
    object->m_running--;
    return status;
}

RyExecStatus RyObject::Message(RyHandlerKind kind, RyNameRef message, RyParameter *first_argument)
{
    if (RyExitToTop) return kRyExecStatusNotHandled;
    // A script that failed to compile still answers with the handlers it kept.
    (void)ParseScript();
    RyObjectHandler *handler;
    if (m_handlers.FindHandler(kind, message, handler) != kRyExecStatusNormal)
        return kRyExecStatusNotHandled;
    return ExecHandler(this, handler, first_argument);
}

// The object's life (handle, pool, opens, deletion) and running code on it: compiling its script
// on demand, running its handlers under the recursion check and sending it messages.
#include "objects/object.h"

#include <cstdint>
#include <new>

#include "objects/deletion_pool.h"
#include "objects/engine_state.h"
#include "objects/object_visitor.h"
#include "platform/host/host_stack.h"
#include "script/diagnostic_list.h"

bool RyRecursionCheck = true;
uint32_t RyRecursionLimit = 400000;
RyObjectHandle *RyErrorObject = nullptr;

namespace
{

enum : uint16_t
{
    kExecErrorRecursionLimit = 2,
    kExecErrorCannotDelete = 347,
    kExecErrorHandlerFailed = 353,
};

// Room kept free below the deepest handler for what runs beneath it (the statements, the
// foundation, the sanitizers' frames).
constexpr uintptr_t kStackMargin = 256 * 1024;

// Where the outermost running handler's frame lies; nested calls measure from it.
uintptr_t s_stack_base = 0;
uint32_t s_running_handlers = 0;

void SetErrorObject(RyObject *object)
{
    RyObjectHandle::AssignFromObject(RyErrorObject, object);
}

// Whether a handler may start at this depth: within the limit from the outermost handler, and
// never closer to the end of the thread's real stack than the margin.
bool StackHasRoom(uintptr_t position)
{
    if (!RyRecursionCheck) return true;
    uintptr_t distance = s_stack_base > position ? s_stack_base - position : 0;
    if (distance > RyRecursionLimit) return false;
    uintptr_t low, high;
    if (!HostStackGetBounds(low, high)) return true;
    return position > low && position - low > kStackMargin;
}

} // namespace

RyObject::RyObject()
{
    m_handle = new (std::nothrow) RyObjectHandle;
    if (m_handle != nullptr) m_handle->object = this;
    RyDeletionPoolTake(this);
}

RyObject::~RyObject()
{
    while (m_open_count > 0)
        (void)Close();
    if (RyErrorObject != nullptr && RyObjectHandle::Get(RyErrorObject) == nullptr)
        SetErrorObject(nullptr);
    if (RyObjectHandle::Get(RyErrorObject) == this) SetErrorObject(nullptr);
    if (m_handle != nullptr)
    {
        m_handle->object = nullptr;
        RyObjectHandle::Release(m_handle);
        m_handle = nullptr;
    }
    RyDeletionPoolRelease(this);
    RyObjectHandle::Release(m_owner);
}

bool RyObject::VisitChildren(uint32_t, uint32_t, RyObjectVisitor &)
{
    return true;
}

bool RyObject::Accept(RyObjectVisitor &visitor)
{
    return visitor.OnObject(this);
}

bool RyObject::Visit(uint32_t options, uint32_t part, RyObjectVisitor &visitor)
{
    bool children_first = (options & kRyVisitChildrenFirst) != 0;
    if (!children_first && !Accept(visitor)) return false;
    if ((options & kRyVisitChildren) != 0 && !VisitChildren(options, part, visitor)) return false;
    return !children_first || Accept(visitor);
}

uint32_t RyObject::Open()
{
    return ++m_open_count;
}

uint32_t RyObject::Close()
{
    if (m_open_count == 0) return 0;
    if (--m_open_count == 0)
    {
        m_state &= ~uint32_t(kRyObjectStateSelected);
        // Compiled again on the next message, unless one of its handlers still runs.
        if (m_running == 0)
        {
            m_handlers.Clear();
            m_compiled = false;
        }
    }
    return m_open_count;
}

void RyObject::ScheduleDeletion(bool keep)
{
    if (!keep) RyDeletionPoolMoveTo(this);
}

bool RyObject::CanDelete()
{
    if (GetOwner() != nullptr && m_running == 0) return true;
    if (RyExecErrors != nullptr) RyExecErrors->AddLine(kExecErrorCannotDelete, 0, 0, GetLongName());
    return false;
}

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
    uintptr_t position = HostStackGetPosition();
    if (s_running_handlers == 0) s_stack_base = position;
    if (!StackHasRoom(position))
    {
        if (RyExecErrors != nullptr) RyExecErrors->Add(kExecErrorRecursionLimit, 0, 0);
        SetErrorObject(object);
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
            SetErrorObject(object);
        }
    }
    s_running_handlers--;
    object->m_running--;
    return status;
}

RyExecStatus RyObject::Message(RyHandlerKind kind, RyNameRef message, RyParameter *first_argument)
{
    if (RyExitToTop) return kRyExecStatusNotHandled;
    RyDeletionPool *saved = RyDeletionPoolEscape(this);
    // A script that failed to compile still answers with the handlers it kept.
    (void)ParseScript();
    RyObjectHandler *handler;
    RyExecStatus status = kRyExecStatusNotHandled;
    if (m_handlers.FindHandler(kind, message, handler) == kRyExecStatusNormal)
        status = ExecHandler(this, handler, first_argument);
    RyDeletionPoolRestore(this, saved);
    return status;
}

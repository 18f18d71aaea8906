// The object's life: its handle, its pool, its opens and its deletion.
#include "objects/object.h"

#include <cstdint>
#include <new>

#include "objects/behavior_table.h"
#include "objects/deletion_pool.h"
#include "objects/engine_state.h"
#include "objects/object_visitor.h"
#include "objects/script_lists.h"
#include "platform/windows/screen_context.h"
#include "script/diagnostic_list.h"

RyObjectHandle *RyErrorObject = nullptr;

namespace
{

enum : uint16_t
{
    kExecErrorCannotDelete = 347,
};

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
    if (m_behavior != nullptr) m_behavior->Release();
    if (RyErrorObject != nullptr && RyObjectHandle::Get(RyErrorObject) == nullptr)
        RyObjectHandle::AssignFromObject(RyErrorObject, nullptr);
    if (RyObjectHandle::Get(RyErrorObject) == this)
        RyObjectHandle::AssignFromObject(RyErrorObject, nullptr);
    // No behaviour reference may go on resolving to a destroyed object.
    if (IsBehaviour()) RyBehaviorTableUnbindObject(this);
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

bool RyObject::SetBehaviorReference(uint32_t id, RyNameRef stack_name)
{
    RyBehaviorUse *use;
    if (!RyBehaviorTableAcquire(this, id, stack_name, use)) return false;
    if (m_behavior != nullptr) m_behavior->Release();
    m_behavior = use;
    return true;
}

void RyObject::RemoveReferences()
{
    if (m_handle == nullptr) return;
    RyScreenContextGet().CancelMessages(m_handle, nullptr);
    RyScriptListsFlagRemoved(this);
    if (IsBehaviour())
    {
        RyBehaviorTableUnbindObject(this);
        SetIsBehaviorTarget(false);
    }
    m_handle->object = nullptr;
    RyObjectHandle::Release(m_handle);
    m_handle = nullptr;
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

// The dispatch root's own externals: loaded for the whole engine, asked on the message path
// after the library stacks and back scripts and before the extension libraries.
#include "objects/dispatch/dispatch.h"
#include "objects/externals/external.h"

#include <new>

bool RyDispatch::LoadExternal(RyStringRef name)
{
    if (m_externals == nullptr) m_externals = new (std::nothrow) RyExternalHandlerList;
    if (m_externals == nullptr) return false;
    bool loaded = m_externals->Load(name);
    if (m_externals->IsEmpty())
    {
        delete m_externals;
        m_externals = nullptr;
    }
    return loaded;
}

RyExecStatus RyDispatch::HandleExternals(RyHandlerKind kind, RyNameRef message,
                                         RyParameter *parameters, RyExecStatus status,
                                         bool &x_passed)
{
    if (m_externals == nullptr || (kind != kRyHandlerKindCommand && kind != kRyHandlerKindFunction))
        return status;
    uint32_t part = 0;
    RyObject *target = RyTarget.Resolve(part);
    RyObjectHandle *held =
        target != nullptr ? RyObjectHandle::Retain(target->GetHandle()) : nullptr;
    uint32_t type =
        kind == kRyHandlerKindCommand ? kRyExternalHandlerCommand : kRyExternalHandlerFunction;
    RyExecStatus answer = m_externals->Handle(this, type, message, parameters);
    bool target_gone = held != nullptr && !RyObjectHandle::IsValid(held);
    RyObjectHandle::Release(held);
    if (target_gone)
    {
        // The external took the target away: what it did counts as handling the message.
        x_passed = false;
        return kRyExecStatusNormal;
    }
    if (answer == kRyExecStatusPass)
    {
        x_passed = true;
        return kRyExecStatusNotHandled;
    }
    return answer;
}

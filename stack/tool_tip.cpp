// The tool-tip stack's life: made once, cleared between events, deleted at shut-down.
#include "stack/tool_tip.h"

#include <new>

#include "objects/dispatch.h"
#include "platform/windows/screen_context.h"

RyObjectHandle *RyToolTipStack = nullptr;

void RyToolTip::Clear()
{
    RyScreenContextGet().CancelMessages(GetHandle(), nullptr);
    if (GetOpenCount() != 0) (void)Close();
}

bool RyToolTipCreate()
{
    // A second call replaces the earlier stack instead of leaking it.
    RyToolTipFree();
    auto *tip = new (std::nothrow) RyToolTip;
    if (tip == nullptr) return false;
    RyObjectHandle::AssignFromObject(RyToolTipStack, tip);
    // A handle still null means none could be made, so the new stack is deleted here, before the
    // dispatcher learns of it.
    if (RyToolTipStack == nullptr)
    {
        delete tip;
        return false;
    }
    if (RyDispatcher != nullptr) RyDispatcher->AppendInternalStack(tip);
    return true;
}

void RyToolTipClearCurrent()
{
    if (auto *tip = static_cast<RyToolTip *>(RyObjectHandle::Get(RyToolTipStack))) tip->Clear();
}

void RyToolTipFree()
{
    auto *tip = static_cast<RyToolTip *>(RyObjectHandle::Get(RyToolTipStack));
    // The global handle is let go first, so nothing finds the stack through it during the clearing
    // and deletion; the raw pointer taken above serves for the rest.
    RyObjectHandle::AssignFromObject(RyToolTipStack, nullptr);
    if (tip == nullptr) return;
    tip->Clear();
    if (RyDispatcher != nullptr && RyDispatcher->IsInternalStack(tip))
        RyDispatcher->RemoveInternalStack(tip);
    delete tip;
}

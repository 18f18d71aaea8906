// The stack's menu bar: the top-level group its menubar property names. The focused stack's
// group is the engine's current menu bar; the screen shows it, or the default one.
#include "objects/object/handle.h"
#include "platform/interface/screen_context.h"
#include "stack/control/control.h"
#include "stack/core/lock_state.h"
#include "stack/core/stack.h"
#include "stack/window/engine_view.h"

RyObjectHandle *RyMenubar = nullptr;
RyObjectHandle *RyDefaultMenubar = nullptr;

RyObject *RyStack::FindMenubarGroup() const
{
    RyNameRef name = GetMenubar();
    RyControl *first = GetControls();
    if (name == nullptr || RyNameIsEmpty(name) || first == nullptr) return nullptr;
    RyControl *control = first;
    do
    {
        if (control->GetType() == kRyTypeGroup && control->HasName(name)) return control;
        control = static_cast<RyControl *>(control->Next());
    } while (control != first);
    return nullptr;
}

void RyStack::UpdateMenubar()
{
    if (GetOpenCount() == 0 || RyObjectHandle::Get(RyFocusedStack) != this || RyLockMenus) return;
    RyNameRef name = GetMenubar();
    bool editing =
        (GetState() & kRyStackStateEditMenus) != 0 && m_mode < 7 && m_mode != kRyStackModePalette;
    bool other_tool =
        GetEffectiveTool(nullptr) != kRyToolBrowse && RyObjectHandle::Get(RyDefaultMenubar);
    if (name == nullptr || RyNameIsEmpty(name) || editing || other_tool)
        RyObjectHandle::AssignFromObject(RyMenubar, nullptr);
    else
        RyObjectHandle::AssignFromObject(RyMenubar, FindMenubarGroup());
    RyScreenContextGet().UpdateMenuBar();
}

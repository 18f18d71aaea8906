// The screen's menu bar: the buttons of the menu-bar group each attach their menu again, without
// rebuilding it. Without a window system nothing more is shown. The base screen's UpdateMenuBar
// runs it through the engine hooks the object model installs (objects/system/screen_engine.cpp).
#include "stack/window/screen_menubar.h"

#include "objects/object/handle.h"
#include "stack/control/button_control.h"
#include "stack/group/group.h"
#include "stack/window/engine_view.h"

void RyStackUpdateMenuBar()
{
    if (RyObjectHandle::Get(RyDefaultMenubar) == nullptr)
        RyObjectHandle::AssignFromObject(RyDefaultMenubar, RyObjectHandle::Get(RyMenubar));
    RyObject *shown = RyObjectHandle::Get(RyMenubar);
    if (shown == nullptr) shown = RyObjectHandle::Get(RyDefaultMenubar);
    RyGroup *group = RyObjectAsGroup(shown);
    RyControl *first = group != nullptr ? group->GetChildList() : nullptr;
    if (first == nullptr) return;
    RyControl *control = first;
    do
    {
        if (RyButtonControl *button = RyButtonControlOf(control)) button->FindMenu(false);
        control = static_cast<RyControl *>(control->Next());
    } while (control != first);
}

// Entering and leaving menu mode. The object that opened a menu owns it until the menu closes: the
// pointer stays grabbed for it and the dispatch root remembers it, so closing the object closes its
// menu too, and nothing is left pointing at a menu nobody shows.
#include "objects/dispatch/dispatch.h"
#include "objects/engine/event_queue.h"
#include "objects/object/object.h"
#include "platform/interface/screen_context.h"
#include "stack/card/card.h"
#include "stack/control/control.h"
#include "stack/core/stack.h"
#include "stack/window/engine_view.h"

uint32_t RyMenuDepth = 0;
RyPoint RyMenuOpenPosition = {0, 0};

namespace
{

// The object is following a press of the mouse in its menu.
constexpr uint32_t kStatePressTracked = 0x20;

} // namespace

bool RyObject::EnterMenuMode(RyStack *menu_stack)
{
    // One menu at a time: cascading submenus belong to the buttons of the open menu.
    if (RyObjectHandle::Get(RyMenuStack) != nullptr) return false;
    RyObjectHandle::AssignFromObject(RyMenuStack, menu_stack);
    auto *stack = static_cast<RyStack *>(GetStack());
    if (stack != nullptr && stack->GetType() == 41)
    {
        if (const RyPlatformWindow *window = stack->GetWindow())
            RyScreenContextGet().GrabPointer(*window);
        if (RyDispatcher != nullptr) RyDispatcher->SetMenuStack(stack);
    }
    m_state |= kRyObjectStateMenuMode;
    RyMenuDepth += 1;
    RyObjectHandle::AssignFromObject(RyMenuOwner, this);
    RyMenuOpenPosition = {RyInputState.mouse_x, RyInputState.mouse_y};
    return true;
}

void RyObject::CloseMenu(bool unfocus, bool release)
{
    if ((m_state & kRyObjectStateMenuMode) == 0) return;
    RyScreenContextGet().ReleasePointer();
    m_state &= ~uint32_t(kRyObjectStateMenuMode);
    if (RyDispatcher != nullptr) RyDispatcher->ClearMenuStack();
    RedrawAllIfOpen();
    RyObject *menu = RyObjectHandle::Get(RyMenuStack);
    if (menu != nullptr && unfocus && (m_state & kStatePressTracked) == 0)
    {
        menu->SetState(true, kRyObjectStateFocused);
        menu->KeyFocusLost();
    }
    // A submenu opened from the item under the mouse goes first.
    if (menu != nullptr && menu->GetType() == 41)
        if (RyCard *card = static_cast<RyStack *>(menu)->GetCurrentCard())
            if (RyControl *item = card->GetMouseControl();
                item != nullptr && item->IsCascadingMenu())
                item->CloseMenu(unfocus, release);
    menu = RyObjectHandle::Get(RyMenuStack);
    RyObjectHandle::AssignFromObject(RyMenuStack, nullptr);
    if (menu != nullptr) (void)menu->Close();
    if (RyMenuDepth > 0) RyMenuDepth -= 1;
    if (RyObjectHandle::Get(RyMenuOwner) == this)
        RyObjectHandle::AssignFromObject(RyMenuOwner, nullptr);
}

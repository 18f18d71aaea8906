// Leaving menu mode. The object that opened a menu owns it until the menu closes: the pointer
// stays grabbed for it and the dispatch root remembers it, so closing the object closes its
// menu too, and nothing is left pointing at a menu nobody shows.
#include "objects/dispatch.h"
#include "objects/object.h"
#include "platform/windows/screen_context.h"
#include "stack/engine_view.h"

void RyObject::CloseMenu(bool, bool)
{
    if ((m_state & kRyObjectStateMenuMode) == 0) return;
    RyScreenContextGet().ReleasePointer();
    m_state &= ~uint32_t(kRyObjectStateMenuMode);
    if (RyDispatcher != nullptr) RyDispatcher->ClearMenuStack();
    RedrawAllIfOpen();
    RyObject *menu = RyObjectHandle::Get(RyMenuStack);
    RyObjectHandle::AssignFromObject(RyMenuStack, nullptr);
    if (menu != nullptr) (void)menu->Close();
    if (RyObjectHandle::Get(RyMenuOwner) == this)
        RyObjectHandle::AssignFromObject(RyMenuOwner, nullptr);
}

// One stack shown in another's window: the other stack's card hears its close messages, then
// this stack takes the window with its mode, placement and view, and the other is left with no
// window. Only the flags that describe the window travel; the rest stay this stack's own.
#include "objects/engine/event_queue.h"
#include "objects/object/owned_handle.h"
#include "stack/card/card.h"
#include "stack/core/object_messages.h"
#include "stack/core/stack.h"

namespace
{

// The flag bits that belong to the window rather than to the stack: style, visible,
// alwaysBuffer, cantModify, explicit decorations and resizable.
constexpr uint32_t kWindowFlags =
    0x7u | (1u << 11) | (1u << 15) | (1u << 18) | (1u << 21) | (1u << 24);
// State bits that stay with each stack.
constexpr uint32_t kOwnState = (1u << 15) | (1u << 22) | (1u << 24);

} // namespace

bool RyStack::TakeOverWindow(RyStack &other)
{
    RyOwnedHandle held = RyOwnedHandle::Retaining(other.GetHandle());
    RyOwnedHandle self = RyOwnedHandle::Retaining(GetHandle());
    if (RyCard *card = other.GetCurrentCard())
    {
        RyOwnedHandle card_held = RyOwnedHandle::Retaining(card->GetHandle());
        auto alive = [&] { return held.IsValid() && self.IsValid() && card_held.IsValid(); };
        if (!card->CloseCardGroups() || !alive()) return false;
        if (RyObjectSend(*card, "closeCard") == kRyExecStatusError || !alive()) return false;
        if (!card->CloseBackgrounds(nullptr) || !alive()) return false;
        if (RyObjectSend(*card, "closeStack") == kRyExecStatusError || !alive()) return false;
    }
    if (!other.HasWindow()) return false;
    ReleaseWindow();
    m_window = other.m_window;
    other.m_window = {0, nullptr};
    // The window still shows the other stack's title: this one's is built anew.
    m_window_title.reset();
    other.m_window_title.reset();
    m_icon_id = other.m_icon_id;
    SetFlags((GetFlags() & ~kWindowFlags) | (other.GetFlags() & kWindowFlags));
    SetState((other.GetState() & ~kOwnState) | (GetState() & kOwnState));
    m_decorations = other.m_decorations;
    RyObject::SetRect(other.GetRect());
    m_min_width = other.m_min_width;
    m_min_height = other.m_min_height;
    m_max_width = other.m_max_width;
    m_max_height = other.m_max_height;
    m_mode = other.m_mode;
    other.m_mode = kRyStackModeClosed;
    m_scroll = 0;
    m_effect_snapshot = other.m_effect_snapshot;
    m_has_effect_snapshot = other.m_has_effect_snapshot;
    other.m_has_effect_snapshot = false;
    m_requested_rect = other.m_requested_rect;
    m_view_stack_rect = other.m_view_stack_rect;
    m_window_rect = other.m_window_rect;
    m_visible_rect = other.m_visible_rect;
    m_view_transform = other.m_view_transform;
    m_pixel_scale = other.m_pixel_scale;
    if (RyObjectHandle::Get(RyInputState.mouse_stack) == &other)
        RyObjectHandle::AssignFromObject(RyInputState.mouse_stack, this);
    return true;
}

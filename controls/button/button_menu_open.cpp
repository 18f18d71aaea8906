// A button's menu shown and put away: the menu stack opens as a menu window at the button in the
// window mode of the button's menu mode, the pointer grabbed for the button's stack so that the
// button follows the mouse over the menu; an option menu puts its chosen item over the button.
// A button on no card shows its menu at a point of the screen, hearing the input itself.
// Closing lets the pointer go and closes the menu stack, a submenu under the mouse first.
#include "controls/button/button.h"
#include "controls/field/field.h"
#include "foundation/strings/strings.h"
#include "objects/dispatch/dispatch.h"
#include "objects/engine/event_queue.h"
#include "objects/engine/mouse_state.h"
#include "objects/modes/variant_hooks.h"
#include "platform/interface/screen_context.h"
#include "stack/card/card.h"
#include "stack/core/stack.h"
#include "stack/window/engine_view.h"

namespace
{

RyStack *AsStack(RyObject *object)
{
    return object != nullptr && object->GetType() == kRyTypeStack ? static_cast<RyStack *>(object)
                                                                  : nullptr;
}

// The rectangle in screen coordinates, the stack's window showing its content at the stack's
// place.
RyRectangle OnScreen(const RyStack &stack, const RyRectangle &rect)
{
    RyRectangle mapped = stack.StackRectToWindow(rect);
    mapped.x = int16_t(mapped.x + stack.GetRect().x);
    mapped.y = int16_t(mapped.y + stack.GetRect().y);
    return mapped;
}

} // namespace

RyPoint RyButton::PointInMenu(RyStack &menu) const
{
    RyStack *own = const_cast<RyButton *>(this)->GetControlStack();
    int16_t x = GetLastMouseX(), y = GetLastMouseY();
    // Without a stack of its own the point is taken as the screen's.
    if (own == nullptr) return menu.GlobalToStackLoc({x, y});
    own->TranslateLocToStack(menu, x, y);
    return {x, y};
}

bool RyButton::IsMenuStackOpen() const
{
    RyStack *menu = GetMenuStack();
    return menu != nullptr && menu->GetOpenCount() != 0;
}

bool RyButton::GetMenuItemPick(RyStringRef &r_pick)
{
    if (m_item_kind != kRyButtonItemKindItem || (GetFlags() & kRyObjectFlagDisabled) != 0 ||
        !IsShown())
        return false;
    GetPick(r_pick);
    return true;
}

uint32_t RyButton::GetMnemonicCharacter() const
{
    RyStringRef label = GetDisplayLabel();
    if (m_mnemonic == 0 || m_mnemonic > RyStringGetLength(label)) return 0;
    uint32_t character = RyStringGetCharAtIndex(label, m_mnemonic - 1u);
    return character >= 'A' && character <= 'Z' ? character + ('a' - 'A') : character;
}

void RyButton::OpenMenu(bool grab)
{
    RyStack *under = AsStack(RyObjectHandle::Get(RyMouseStack));
    RyStack *own = GetControlStack();
    if (GetOpenCount() == 0 || under == nullptr || own == nullptr) return;
    bool cascade = m_menu_mode == kRyMenuModeCascade;
    RyStack *reference = cascade ? own : under;
    // A menu opened over a document window takes the keys there too.
    if ((GetFlags() & kRyObjectFlagTraversalOn) != 0 && !HasState(kRyControlStateFocused) &&
        reference->GetMode() < kRyStackModePulldown)
        own->FocusControl(this);
    if (!FindMenu()) return;
    RyStack *menu = GetMenuStack();

    SetState(true, uint32_t(kRyButtonStateArmed) | kRyButtonStateMenuOpen);
    if (!RyObjectHandle::IsValid(RyMenuButton))
        RyObjectHandle::AssignFromObject(RyMenuButton, this);
    m_open_depth = ++RyMenuDepth;

    RyStack *placement = m_menu_mode == kRyMenuModePopup ? under : own;
    // A submenu that opens as the pointer passes over it leaves the grab with the menu above.
    bool follows = cascade && (GetFlags() & kRyButtonFlagAutoArm) != 0;
    if (grab && !follows)
    {
        if (const RyPlatformWindow *window = placement->GetWindow())
            RyScreenContextGet().GrabPointer(*window);
        if (RyDispatcher != nullptr) RyDispatcher->SetMenuStack(own, this);
    }

    RyRectangle at = OnScreen(*own, GetRect());
    if (m_menu_mode == kRyMenuModeOption && RyLookAndFeel != kRyLookWindows95)
    {
        // The menu covers the label part, not the arrow box at the right.
        if (RyLookAndFeel == kRyLookMotif)
        {
            if (at.width > 24) at.width = uint16_t(at.width - 24);
        }
        else if (at.height < at.width)
        {
            at.width = uint16_t(at.width - at.height);
            at.x = int16_t(at.x + 2);
        }
        at.x = int16_t(at.x + m_label_width);
        at.width = uint16_t(at.width > m_label_width ? at.width - m_label_width : 0);
        menu->SetMenuOffsetForItem(m_menu_history, int16_t(GetRect().height / 2));
    }
    (void)menu->OpenWindow(at, RyStackWindowMode(m_menu_mode), nullptr, 0, 0);
    RyModeMenuOpened(menu);
    if (RyField *list = GetListField(); list != nullptr && m_menu_mode == kRyMenuModeOption)
        list->HiliteMenuListLine(m_menu_history);

    RyPoint point = PointInMenu(*menu);
    (void)menu->MouseMove(point.x, point.y);
    // Opened from the keyboard: the first item is highlighted, ready for Up and Down.
    if (!HasState(kRyControlStatePressed)) (void)menu->MoveMenuHighlight(true);
    RedrawAll();
    RyMenuOpenPosition = {GetLastMouseX(), GetLastMouseY()};
}

bool RyButton::OpenMenuOnScreen(RyPoint at)
{
    if (GetOwner() != nullptr || HasState(kRyButtonStateMenuOpen) || !FindMenu()) return false;
    RyStack *menu = GetMenuStack();
    SetState(true, uint32_t(kRyButtonStateArmed) | kRyButtonStateMenuOpen);
    if (!RyObjectHandle::IsValid(RyMenuButton))
        RyObjectHandle::AssignFromObject(RyMenuButton, this);
    m_open_depth = ++RyMenuDepth;
    // The menu's top left at the point, its size its own, kept within the working area.
    RyRectangle rect = {at.x, at.y, menu->GetRect().width, menu->GetRect().height};
    if (menu->OpenWindow(rect, kRyStackModePopup, nullptr, 1, 0) == 0 ||
        menu->GetWindow() == nullptr)
    {
        SetState(false, uint32_t(kRyButtonStateArmed) | kRyButtonStateMenuOpen);
        if (RyMenuDepth > 0) RyMenuDepth -= 1;
        if (RyObjectHandle::Get(RyMenuButton) == this)
            RyObjectHandle::AssignFromObject(RyMenuButton, nullptr);
        return false;
    }
    RyModeMenuOpened(menu);
    RyScreenContextGet().GrabPointer(*menu->GetWindow());
    if (RyDispatcher != nullptr) RyDispatcher->SetScreenMenuButton(this);
    // The pointer is where the menu opened from: a release there keeps the menu open.
    int16_t x = at.x, y = at.y;
    RyScreenContextGet().QueryMouse(x, y);
    SetLastMouse(x, y);
    RyPoint point = PointInMenu(*menu);
    (void)menu->MouseMove(point.x, point.y);
    RyMenuOpenPosition = {x, y};
    return true;
}

void RyButton::CloseMenu(bool drop_focus, bool disarm)
{
    if ((GetState() & kRyObjectStateMenuMode) != 0)
    {
        RyObject::CloseMenu(drop_focus, disarm);
        return;
    }
    if (!HasState(kRyButtonStateMenuOpen)) return;
    if (GetOpenCount() == 0) (void)FindMenu();
    if (!(m_menu_mode == kRyMenuModeCascade && (GetFlags() & kRyButtonFlagAutoArm) != 0))
    {
        RyScreenContextGet().ReleasePointer();
        if (RyDispatcher != nullptr) RyDispatcher->ClearMenuStack();
    }
    if (disarm) SetState(false, kRyButtonStateArmed);
    RedrawAll();
    if (RyStack *menu = GetMenuStack())
    {
        if (drop_focus && !HasState(kRyControlStatePressed))
        {
            menu->SetState(true, kRyObjectStateFocused);
            menu->KeyFocusLost();
        }
        // A submenu opened from the item under the mouse goes first.
        if (RyCard *card = menu->GetCurrentCard())
            if (auto *item = dynamic_cast<RyButton *>(card->GetMouseControl());
                item != nullptr && item->IsCascadingMenu())
                item->CloseMenu(drop_focus, disarm);
        RyModeMenuClosed(menu);
        menu->CloseWindow();
    }
    SetState(false, kRyButtonStateMenuOpen);
    m_second_click = false;
    if (RyMenuDepth > 0) RyMenuDepth -= 1;
}

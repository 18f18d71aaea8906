// A button's events while its menu is open. The pointer is grabbed for the button's stack, so
// the button hears every move and release and hands them on to the menu stack, whose items
// arm under the pointer; the release picks the item under it. Option lists and combo boxes
// stay open for a release soon after the opening press, a popup for one beside where it
// opened, a pulldown for the first release on itself. Keys move the highlight, pick it, switch
// between the pulldowns of a menu bar or close the menu.
#include <utility>

#include "controls/button/button.h"
#include "controls/field/field.h"
#include "foundation/strings/strings.h"
#include "foundation/values/error.h"
#include "objects/dispatch/dispatch.h"
#include "objects/engine/event_queue.h"
#include "stack/card/card.h"
#include "stack/core/engine_lists.h"
#include "stack/core/object_messages.h"
#include "stack/core/stack.h"

namespace
{

enum : uint32_t
{
    kKeySpace = 32,
    kKeyTab = 0xFF09,
    kKeyReturn = 0xFF0D,
    kKeyEscape = 0xFF1B,
    kKeyLeft = 0xFF51,
    kKeyUp = 0xFF52,
    kKeyRight = 0xFF53,
    kKeyDown = 0xFF54,
    kKeyEnter = 0xFF8D,
    kKeyWheelFirst = 0xFF1C,
    kKeyWheelLast = 0xFF1F,
    kModifierAlt = 4,
};

// An option list or combo box opened by a press ignores its release for this long (ms).
constexpr uint32_t kListReleaseDelay = 250;

// The event time of the press that opened the option list or combo box.
uint32_t s_opening_press_time = 0;

bool Inside(const RyRectangle &rect, int32_t x, int32_t y)
{
    return x >= rect.x && y >= rect.y && x < rect.x + int32_t(rect.width) &&
           y < rect.y + int32_t(rect.height);
}

bool OverMenu(const RyStack &menu, RyPoint point)
{
    return Inside({0, 0, menu.GetRect().width, menu.GetRect().height}, point.x, point.y);
}

// The item of the menu whose submenu is open.
RyButton *OpenCascadeIn(RyStack &menu)
{
    RyCard *card = menu.GetCurrentCard();
    RyCardControlRef *first = card != nullptr ? card->GetControls() : nullptr;
    RyCardControlRef *ref = first;
    if (ref != nullptr) do
        {
            auto *item = dynamic_cast<RyButton *>(ref->GetControl());
            if (item != nullptr && item->IsCascadingMenu() &&
                (item->GetState() & kRyButtonStateMenuOpen) != 0)
                return item;
            ref = ref->GetNext();
        } while (ref != first);
    return nullptr;
}

void ReleaseMenuButton(RyButton *button)
{
    if (RyObjectHandle::Get(RyMenuButton) == button)
        RyObjectHandle::AssignFromObject(RyMenuButton, nullptr);
}

} // namespace

bool RyButton::IsMenuPress(uint32_t button) const
{
    if (m_menu_mouse_button != 0 && m_menu_mouse_button != button) return false;
    return !RyNameIsEmpty(GetMenuName()) || GetMenuStack() != nullptr ||
           (GetFlags() & kRyButtonStyleMask) == kRyButtonStyleMenu;
}

void RyButton::NoteOpeningPress()
{
    s_opening_press_time = RyInputState.last_event_time;
}

bool RyButton::MenuMouseDown(uint32_t button)
{
    SetState(true, kRyControlStatePressed);
    RyStack *menu = GetMenuStack();
    if (menu == nullptr) return false;
    if (m_menu_mouse_button != 0 && m_menu_mouse_button != button) return true;
    if (ListMenuPressesScrollbar())
    {
        RyPoint point = PointInMenu(*menu);
        m_forwarded = true;
        (void)menu->MouseMove(point.x, point.y);
        (void)menu->MouseDown(button);
        return true;
    }
    // A press in the menu ends the keyboard's highlight: the pointer leads again.
    menu->KeyFocusLost();
    return MenuMouseMove(GetLastMouseX(), GetLastMouseY());
}

bool RyButton::MenuMouseMove(int16_t x, int16_t y)
{
    SetLastMouse(x, y);
    RyStack *menu = GetMenuStack();
    if (menu == nullptr) return false;
    RyPoint point = PointInMenu(*menu);
    if (RyButton *cascade = OpenCascadeIn(*menu))
    {
        // Over the open submenu its item follows the pointer; back over another item of this
        // menu the submenu goes.
        cascade->SetLastMouse(point.x, point.y);
        RyStack *submenu = cascade->GetMenuStack();
        if (submenu != nullptr && OverMenu(*submenu, cascade->PointInMenu(*submenu)))
            return cascade->MenuMouseMove(point.x, point.y);
        if (OverMenu(*menu, point) && !Inside(cascade->GetRect(), point.x, point.y))
            cascade->CloseMenu(false, true);
    }
    bool taken = menu->MouseMove(point.x, point.y);
    if (RyField *list = GetListField(); list != nullptr && !m_forwarded)
        ListMenuMouseMove(*list, point);
    if (!taken && m_menu_mode == kRyMenuModePulldown)
    {
        RyCard *card = GetCard();
        bool over_menu = OverMenu(*menu, point);
        if (!over_menu && card != nullptr && !Inside(GetRect(), x, y) &&
            Inside(card->GetRect(), x, y))
            for (RyButton *other = NextPulldown(false); other != nullptr && other != this;
                 other = other->NextPulldown(false))
                if (Inside(other->GetRect(), x, y))
                {
                    SwitchMenuTo(*other);
                    return true;
                }
    }
    (void)RyObjectSendWithIntegers(*this, "mouseMove", {x, y});
    return true;
}

bool RyButton::MenuMouseUp(uint32_t button)
{
    SetState(false, kRyControlStatePressed);
    RyStack *menu = GetMenuStack();
    if (menu == nullptr) return false;
    bool inside = Inside(GetRect(), GetLastMouseX(), GetLastMouseY());
    if (m_forwarded)
    {
        m_forwarded = false;
        (void)menu->MouseUp(button, false);
        return true;
    }
    if (RyMenuDepth > m_open_depth)
    {
        // A submenu is open: its item takes the release.
        if (RyButton *cascade = OpenCascadeIn(*menu))
        {
            RyPoint point = PointInMenu(*menu);
            cascade->SetLastMouse(point.x, point.y);
            (void)cascade->MenuMouseUp(button);
        }
        if (!HasState(kRyButtonStateMenuOpen) || RyMenuDepth > m_open_depth) return true;
    }
    else
    {
        uint32_t held = RyInputState.last_event_time - s_opening_press_time;
        if ((m_menu_mode == kRyMenuModeOption || m_menu_mode == kRyMenuModeComboBox) &&
            held < kListReleaseDelay)
            return true;
        if (m_menu_mode == kRyMenuModePulldown && inside)
        {
            if (!m_second_click)
            {
                m_second_click = true;
                (void)menu->MoveMenuHighlight(true);
                return true;
            }
            CloseMenu(true, true);
            SetState(true, kRyButtonStateVisited);
            (void)RyObjectSendWithIntegers(*this, "mouseUp", {int32_t(button)});
            ReleaseMenuButton(this);
            return true;
        }
        if (m_menu_mode == kRyMenuModePopup)
        {
            int32_t dx = GetLastMouseX() - RyMenuOpenPosition.x;
            int32_t dy = GetLastMouseY() - RyMenuOpenPosition.y;
            int32_t delta = RyInputState.double_click_delta;
            if (dx < delta && -dx < delta && dy < delta && -dy < delta) return true;
        }
    }
    RyPoint point = PointInMenu(*menu);
    RyOwned<RyString> pick;
    uint16_t item = 0;
    if (m_suppress_pick)
        CloseMenu(true, true);
    else if (RyField *list = GetListField();
             list != nullptr ? list->GetMenuListLine(&point, pick.out(), item)
                             : menu->MenuMouseUp(point.x, point.y, pick.out(), item))
    {
        CloseMenu(true, true);
        TakeMenuChoice(pick, item);
    }
    else
    {
        bool over_menu = OverMenu(*menu, point);
        RyExecStatus status =
            RyObjectSendWithIntegers(*this, "mouseRelease", {int32_t(m_menu_mouse_button)});
        if (!over_menu || (status != kRyExecStatusPass && status != kRyExecStatusNotHandled))
            CloseMenu(true, true);
    }
    m_suppress_pick = false;
    ReleaseMenuButton(this);
    RedrawAll();
    // A button closed while its menu showed lets the menu go; one on no card keeps it, its
    // menu being shown on the screen.
    if (GetOpenCount() == 0 && GetOwner() != nullptr) DetachMenu(false);
    return true;
}

void RyButton::TakeMenuChoice(RyStringRef pick, uint16_t item)
{
    SetMenuHistoryQuietly(item);
    if (m_menu_mode == kRyMenuModeOption || m_menu_mode == kRyMenuModeComboBox)
    {
        SetLabel(pick);
        if (m_combo_field != nullptr && !m_combo_field->SetText(0, pick, false)) RyErrorReset();
        DeliverPick(pick, true);
        RedrawAll();
        return;
    }
    SendMenuPick(pick);
}

bool RyButton::OpenMenuOf(uint32_t key)
{
    if (key >= 'A' && key <= 'Z') key += 'a' - 'A';
    auto *other = RyOpenStacks != nullptr
                      ? dynamic_cast<RyButton *>(RyOpenStacks->FindMenuMnemonic(key))
                      : nullptr;
    if (other == nullptr || other == this || !other->IsShown() ||
        (other->GetFlags() & kRyObjectFlagDisabled) != 0)
        return false;
    CloseMenu(true, true);
    ReleaseMenuButton(this);
    (void)RyObjectSendWithIntegers(*other, "mouseDown", {int32_t(other->m_menu_mouse_button)});
    other->OpenMenu(true);
    return true;
}

RyButton *RyButton::NextPulldown(bool forward)
{
    RyCard *card = GetCard();
    RyCardControlRef *first = card != nullptr ? card->GetControls() : nullptr;
    if (first == nullptr) return nullptr;
    RyCardControlRef *at = first;
    while (at->GetControl() != this && at->GetNext() != first)
        at = at->GetNext();
    if (at->GetControl() != this) return nullptr;
    for (RyCardControlRef *ref = forward ? at->GetNext() : at->GetPrev(); ref != at;
         ref = forward ? ref->GetNext() : ref->GetPrev())
    {
        auto *other = dynamic_cast<RyButton *>(ref->GetControl());
        if (other != nullptr && other->m_menu_mode == kRyMenuModePulldown &&
            other->m_menu_mouse_button == m_menu_mouse_button && other->GetOwner() == GetOwner() &&
            other->IsShown() && (other->GetFlags() & kRyObjectFlagDisabled) == 0)
            return other;
    }
    return nullptr;
}

void RyButton::SwitchMenuTo(RyButton &next)
{
    bool pressed = HasState(kRyControlStatePressed);
    CloseMenu(false, true);
    SetState(false, kRyControlStatePressed);
    RedrawAll();
    ReleaseMenuButton(this);
    if (pressed)
    {
        // The held press goes on in the other button: it hears the moves and the release.
        next.SetState(true, kRyControlStatePressed);
        if (RyCard *card = GetCard()) card->SetMouseControl(&next, true);
    }
    (void)RyObjectSendWithIntegers(next, "mouseDown", {int32_t(m_menu_mouse_button)});
    next.SetLastMouse(GetLastMouseX(), GetLastMouseY());
    next.OpenMenu(true);
}

bool RyButton::MenuKeyDown(const char *text, uint32_t key)
{
    RyStack *menu = GetMenuStack();
    if (menu == nullptr) return false;
    RyOwned<RyString> pick;
    uint16_t item = 0;
    switch (key)
    {
    case kKeySpace:
    case kKeyReturn:
    case kKeyEnter:
    {
        RyField *list = GetListField();
        bool chosen = list != nullptr ? list->GetMenuListLine(nullptr, pick.out(), item)
                                      : menu->MenuKeyDown(text, key, pick.out(), item);
        CloseMenu(false, true);
        if (!chosen)
            (void)RyObjectSendWithIntegers(*this, "mouseRelease", {int32_t(m_menu_mouse_button)});
        else if (!m_suppress_pick)
            TakeMenuChoice(pick, item);
        m_suppress_pick = false;
        ReleaseMenuButton(this);
        return true;
    }
    case kKeyTab:
    case kKeyLeft:
    case kKeyRight:
        if (menu->KeyDown(text, key)) return true;
        if (m_menu_mode == kRyMenuModeCascade)
        {
            CloseMenu(false, key != kKeyLeft);
            return key == kKeyLeft;
        }
        if (m_menu_mode == kRyMenuModePulldown)
        {
            RyButton *next = NextPulldown(key != kKeyLeft);
            if (next != nullptr && next != this) SwitchMenuTo(*next);
            return true;
        }
        return false;
    case kKeyEscape:
        CloseMenu(true, true);
        ReleaseMenuButton(this);
        return true;
    case kKeyUp:
    case kKeyDown:
        if (RyField *list = GetListField())
            ListMenuMoveHilite(*list, key == kKeyDown);
        else if (!menu->KeyDown(text, key))
            (void)menu->MoveMenuHighlight(key == kKeyDown);
        return true;
    default:
        break;
    }
    if (key >= kKeyWheelFirst && key <= kKeyWheelLast)
    {
        RyField *list = GetListField();
        return list != nullptr && list->KeyDown(text, key);
    }
    RyControl *found = menu->FindMnemonicButton(key);
    auto *mnemonic = dynamic_cast<RyButton *>(found);
    if (mnemonic == nullptr) return (RyInputState.modifiers & kModifierAlt) != 0 && OpenMenuOf(key);
    if (mnemonic->GetItemKind() == kRyButtonItemKindNone)
    {
        // An item of a stack named as the menu acts as if clicked.
        CloseMenu(false, true);
        mnemonic->Activate();
        return true;
    }
    // A generated item is reported as the highlighted one would be.
    if (RyCard *card = menu->GetCurrentCard()) card->FocusControl(mnemonic);
    if (!menu->MenuKeyDown(text, key, pick.out(), item)) return false;
    CloseMenu(false, true);
    TakeMenuChoice(pick, item);
    ReleaseMenuButton(this);
    return true;
}

// A button's keys and mouse while its menu is closed: a press hilites an autoHilite button and
// the hilite follows the pointer in and out until the release, which ends in "mouseUp" inside
// or "mouseRelease" outside; check boxes and radio buttons either turn over on the press
// (Motif, icons) or on a release inside (the other looks). AutoArm buttons arm while the
// pointer is over them; Space, and Return on an armed or default button, act as a click; a
// tabbed button chooses the tab under the press.
#include "controls/button/button.h"
#include "controls/field/field.h"
#include "foundation/values/error.h"
#include "objects/dispatch/dispatch.h"
#include "objects/engine/event_queue.h"
#include "platform/interface/screen_context.h"
#include "stack/card/card.h"
#include "stack/core/object_messages.h"
#include "stack/window/engine_view.h"

namespace
{

enum : uint32_t
{
    kKeySpace = 32,
    kKeyReturn = 0xFF0D,
    kKeyEnter = 0xFF8D,
    kKeyRight = 0xFF53,
    kKeyDown = 0xFF54,
    kModifierAlt = 4,
};

// How long a push button activated from the keyboard shows itself pressed.
constexpr double kActivationFlash = 0.2;

// While an autoHilite button is pressed: the hilite it shows while the pointer is inside.
bool s_press_hilite = false;

const char *NumberText(uint32_t button)
{
    static const char *const kNumbers[] = {"0", "1", "2", "3"};
    return kNumbers[button < 4 ? button : 0];
}

bool Inside(const RyRectangle &rect, int32_t x, int32_t y)
{
    return x >= rect.x && y >= rect.y && x < rect.x + int32_t(rect.width) &&
           y < rect.y + int32_t(rect.height);
}

} // namespace

bool RyButton::PressToggles() const
{
    uint32_t style = GetFlags() & kRyButtonStyleMask;
    return RyLookAndFeel == kRyLookMotif || (GetFlags() & kRyButtonFlagShowIcon) != 0 ||
           (style != kRyButtonStyleCheckbox && style != kRyButtonStyleRadio);
}

bool RyButton::IsTabbed() const
{
    return (GetFlags() & kRyButtonStyleMask) == kRyButtonStyleMenu &&
           m_menu_mode == kRyMenuModeTabbed;
}

bool RyButton::CanFocus() const
{
    uint32_t flags = GetFlags();
    if ((flags & kRyObjectFlagTraversalOn) == 0 || (flags & kRyObjectFlagDisabled) != 0)
        return false;
    // The Macintosh look takes the focus only into default buttons, armed ones and combo boxes.
    if (RyLookAndFeel == kRyLookMacintosh && (flags & kRyButtonFlagAutoArm) == 0 &&
        (flags & kRyButtonFlagDefault) == 0 && m_menu_mode != kRyMenuModeComboBox)
        return false;
    return true;
}

void RyButton::TakeFocus()
{
    RyCard *card = GetCard();
    if (card == nullptr || !CanFocus() || HasState(kRyControlStateFocused)) return;
    RyControl *old = card->GetFocusedControl();
    if (old != nullptr && old != this) old->KeyFocusOut();
    card->SetFocusedControl(this);
    KeyFocusIn();
}

void RyButton::KeyFocusIn()
{
    if (!CanFocus() || HasState(kRyControlStateFocused)) return;
    uint16_t before = GetFocusOutset();
    SetState(true, uint32_t(kRyButtonStateArmed) | kRyControlStateFocused);
    if (m_combo_field != nullptr) m_combo_field->KeyFocusIn();
    TakeDefaultWithFocus();
    RedrawWithOutset(before);
    (void)RyObjectSend(*this, "focusIn");
}

void RyButton::KeyFocusOut()
{
    if (!HasState(kRyControlStateFocused)) return;
    if ((GetFlags() & kRyButtonFlagAutoArm) != 0 && HasState(kRyButtonStateArmed))
        SetState(false, kRyControlStatePressed);
    uint16_t before = GetFocusOutset();
    SetState(false, uint32_t(kRyButtonStateArmed) | kRyControlStateFocused);
    if (m_combo_field != nullptr)
    {
        m_combo_field->KeyFocusOut();
        m_combo_field->ClearSelection();
    }
    ReturnDefaultWithFocus();
    RedrawWithOutset(before);
    (void)RyObjectSend(*this, "focusOut");
}

bool RyButton::KeyDown(const char *text, uint32_t key)
{
    if (HasState(kRyButtonStateMenuOpen)) return MenuKeyDown(text, key);
    if (m_combo_field != nullptr)
    {
        // The typed text is the combo box's label.
        bool taken = m_combo_field->KeyDown(text, key);
        SyncLabelFromField();
        return taken;
    }
    bool focused = HasState(kRyControlStateFocused);
    if (focused && (m_menu_mode == kRyMenuModeOption || m_menu_mode == kRyMenuModeCascade) &&
        (key == kKeySpace || key == kKeyReturn || key == kKeyRight || key == kKeyEnter) &&
        FindMenu())
    {
        OpenMenu(true);
        return true;
    }
    if (focused && key == kKeyDown && m_menu_mode != kRyMenuModeCascade && FindMenu())
    {
        OpenMenu(true);
        return true;
    }
    if ((RyInputState.modifiers & kModifierAlt) != 0) return false;
    bool activates = key == kKeySpace;
    if (key == kKeyReturn || key == kKeyEnter)
    {
        RyCard *card = GetCard();
        activates =
            HasState(kRyButtonStateArmed) || (card != nullptr && card->GetDefaultButton() == this);
    }
    if (!activates) return false;
    Activate();
    return true;
}

bool RyButton::MouseDown(uint32_t button)
{
    if (!IsShown()) return false;
    uint32_t tool = GetEffectiveTool();
    if (tool != kRyToolBrowse && tool != kRyToolHelp) return RyControl::MouseDown(button);
    if (HasState(kRyButtonStateMenuOpen)) return MenuMouseDown(button);
    if (HasState(kRyControlStatePressed) || (GetFlags() & kRyObjectFlagDisabled) != 0) return false;
    SetState(true, kRyControlStatePressed);
    // A press in a combo box's entry field puts the keys there; the arrow's square opens the
    // list.
    if (button == 1 && ComboFieldContains(GetLastMouseX(), GetLastMouseY()))
    {
        TakeFocus();
        // The caret goes where the press is, as in any field; Shift extends the selection.
        if (m_combo_field != nullptr)
        {
            m_combo_field->SetLastMouse(GetLastMouseX(), GetLastMouseY());
            m_combo_field->StartSelection(GetLastMouseX(), GetLastMouseY(),
                                          (RyInputState.modifiers & 1) != 0, 1);
            m_combo_pressed = true;
        }
        (void)RyObjectSendWithText(*this, "mouseDown", NumberText(button));
        return true;
    }
    if (IsMenuPress(button))
    {
        (void)RyObjectSendWithText(*this, "mouseDown", NumberText(button));
        if (IsTabbed())
            PressTab();
        else if (FindMenu())
        {
            NoteOpeningPress();
            OpenMenu(true);
        }
        return true;
    }
    if (tool == kRyToolHelp) return true;
    if (button != 1)
    {
        (void)RyObjectSendWithText(*this, "mouseDown", NumberText(button));
        return true;
    }
    if ((GetFlags() & kRyButtonFlagAutoHilite) != 0 || m_family != 0)
    {
        if (PressToggles())
        {
            // A hilited radio button stays so: pressing a chosen option does not unchoose it.
            if (IsRadioStyle() && GetHiliteForCard(0))
                s_press_hilite = false;
            else
            {
                s_press_hilite = !GetHiliteForCard(0);
                if (!SetHiliteForCard(0, s_press_hilite)) RyErrorReset();
            }
        }
        else
            s_press_hilite = true;
        RedrawAll();
    }
    if (RyLookAndFeel != kRyLookMacintosh) TakeFocus();
    (void)RyObjectSendWithText(*this, "mouseDown", "1");
    return true;
}

bool RyButton::MouseMove(int16_t x, int16_t y)
{
    if (!IsShown()) return false;
    uint32_t tool = GetEffectiveTool();
    if ((GetFlags() & kRyObjectFlagDisabled) != 0 && tool == kRyToolBrowse) return false;
    if (tool != kRyToolBrowse && tool != kRyToolHelp) return RyControl::MouseMove(x, y);
    if (HasState(kRyButtonStateMenuOpen)) return MenuMouseMove(x, y);
    // A held press on tabs that track it shows the tab under the pointer pressed.
    if (HasState(kRyControlStatePressed) && IsTabbed() && RyButtonUsesTabTracking())
    {
        SetLastMouse(x, y);
        RedrawAll();
        return RyControl::MouseMove(x, y);
    }
    // A drag from a press in the entry field selects its text.
    if (m_combo_pressed && m_combo_field != nullptr) (void)m_combo_field->MouseMove(x, y);
    bool inside = Inside(GetRect(), x, y);
    if (inside != m_hover)
    {
        m_hover = inside;
        SetLastMouse(x, y);
        if (!inside) ForgetHotTab();
        RedrawForHover();
    }
    if (inside)
    {
        SetLastMouse(x, y);
        TrackHotTab();
    }
    if ((GetFlags() & kRyButtonFlagAutoArm) != 0)
    {
        if (inside && !HasState(kRyButtonStateArmed))
        {
            SetState(true, kRyButtonStateArmed);
            RedrawAll();
            // An item with a submenu opens it as the pointer comes over it.
            if (m_menu_mode == kRyMenuModeCascade && GetMenuStack() != nullptr)
            {
                SetLastMouse(x, y);
                (void)MouseDown(m_menu_mouse_button);
            }
        }
        else if (!inside && HasState(kRyButtonStateArmed))
        {
            SetState(false, uint32_t(kRyButtonStateArmed) | kRyControlStatePressed);
            RedrawAll();
        }
    }
    else if (HasState(kRyControlStatePressed) && (GetFlags() & kRyButtonFlagAutoHilite) != 0 &&
             !IsTabbed() && (RyInputState.buttons & 1) != 0)
    {
        if (PressToggles())
        {
            // A radio button the press left alone stays as it is, in or out.
            if (!(IsRadioStyle() && !s_press_hilite))
            {
                bool wanted = inside ? s_press_hilite : !s_press_hilite;
                if (!SetHiliteForCard(0, wanted)) RyErrorReset();
            }
        }
        else if (s_press_hilite != inside)
        {
            s_press_hilite = inside;
            RedrawAll();
        }
    }
    return RyControl::MouseMove(x, y);
}

void RyButton::MouseUnfocus()
{
    if (m_hover)
    {
        m_hover = false;
        ForgetHotTab();
        RedrawForHover();
    }
    if ((GetFlags() & kRyButtonFlagAutoArm) != 0 && HasState(kRyButtonStateArmed))
    {
        SetState(false, kRyButtonStateArmed);
        RedrawAll();
    }
    if (HasState(kRyControlStatePressed))
    {
        if ((GetFlags() & kRyButtonFlagAutoHilite) != 0 && PressToggles() &&
            !(IsRadioStyle() && !s_press_hilite) && !SetHiliteForCard(0, !s_press_hilite))
            RyErrorReset();
        s_press_hilite = false;
    }
    RyControl::MouseUnfocus();
}

void RyButton::ApplyReleaseHilite(bool inside)
{
    uint32_t flags = GetFlags();
    uint32_t style = flags & kRyButtonStyleMask;
    bool auto_arm = (flags & kRyButtonFlagAutoArm) != 0;
    bool auto_hilite = (flags & kRyButtonFlagAutoHilite) != 0;
    bool armed = HasState(kRyButtonStateArmed);
    bool hilite = GetHiliteForCard(0);
    if (PressToggles() || auto_arm || !auto_hilite)
    {
        if ((hilite && (auto_hilite || m_family != 0)) || (armed && auto_arm))
        {
            if (style == kRyButtonStyleCheckbox)
            {
                if (auto_arm && auto_hilite && armed) hilite = !hilite;
            }
            else if (style == kRyButtonStyleRadio)
            {
                if (auto_hilite && auto_arm) hilite = armed;
            }
            else
                hilite = false;
        }
        SetState(false, kRyButtonStateArmed);
    }
    else if (inside)
        hilite = style == kRyButtonStyleCheckbox ? !hilite : true;
    if (!SetHiliteForCard(0, hilite)) RyErrorReset();
    if (hilite) UnhiliteFamily(0);
    RedrawAll();
}

bool RyButton::MouseUp(uint32_t button, bool released_outside)
{
    uint32_t tool = GetEffectiveTool();
    if (tool != kRyToolBrowse && tool != kRyToolHelp)
        return RyControl::MouseUp(button, released_outside);
    if (HasState(kRyButtonStateMenuOpen) &&
        (m_menu_mouse_button == 0 || m_menu_mouse_button == button))
        return MenuMouseUp(button);
    if (m_combo_pressed)
    {
        m_combo_pressed = false;
        if (m_combo_field != nullptr) m_combo_field->EndSelection();
    }
    if (!HasState(kRyControlStatePressed))
    {
        if ((GetFlags() & kRyButtonFlagAutoHilite) != 0 && !IsRadioStyle() &&
            (GetFlags() & kRyButtonStyleMask) != kRyButtonStyleCheckbox &&
            !SetHiliteForCard(0, false))
            RyErrorReset();
        return false;
    }
    SetState(false, kRyControlStatePressed);
    if (tool == kRyToolHelp) return true;
    bool inside = !released_outside && Inside(GetRect(), GetLastMouseX(), GetLastMouseY());
    if (IsTabbed())
    {
        ReleaseTab();
        (void)RyObjectSendWithText(*this, inside ? "mouseUp" : "mouseRelease", NumberText(button));
        return true;
    }
    if (button == 1 && ((GetFlags() & kRyButtonFlagAutoHilite) != 0 || m_family != 0))
        ApplyReleaseHilite(inside);
    if (inside) SetState(true, kRyButtonStateVisited);
    (void)RyObjectSendWithText(*this, inside ? "mouseUp" : "mouseRelease", NumberText(button));
    return true;
}

void RyButton::Activate(uint32_t key)
{
    if ((GetFlags() & kRyObjectFlagDisabled) != 0 || ActivateMenu(key)) return;
    if ((GetFlags() & kRyButtonFlagAutoHilite) != 0)
    {
        uint32_t style = GetFlags() & kRyButtonStyleMask;
        if (style == kRyButtonStyleRadio)
        {
            if (!SetHilite(0, true)) RyErrorReset();
        }
        else if (style == kRyButtonStyleCheckbox)
        {
            if (!SetHilite(0, !GetHiliteForCard(0))) RyErrorReset();
        }
        else
        {
            // Other buttons spring back: shown pressed for a moment, then as they were.
            bool was = GetHiliteForCard(0);
            if (!SetHiliteForCard(0, !was)) RyErrorReset();
            (void)RyScreenContextGet().Wait(kActivationFlash, false, false);
            if (!SetHiliteForCard(0, was)) RyErrorReset();
        }
        SetState(true, kRyButtonStateVisited);
        RedrawAll();
    }
    (void)RyObjectSendWithText(*this, "mouseUp", "1");
    // A button activated from inside an open menu (a menu stack's own button) ends that menu.
    if (RyDispatcher != nullptr) RyDispatcher->CloseMenuButtonMenu();
}

// The menu of a combo box, and of an option button in the Windows 95 look: one list field in a
// menu stack of the button's width, as many lines high as the text has up to menuLines, with a
// scrollbar beyond. The button hilites the line under the pointer or moved to by the keys, and
// the line released on or chosen with Return is the pick.
#include <algorithm>
#include <vector>

#include "controls/button/button.h"
#include "controls/field/field.h"
#include "foundation/strings/strings.h"
#include "foundation/values/error.h"
#include "objects/dispatch/dispatch.h"
#include "objects/modes/variant_factories.h"
#include "stack/card/card.h"
#include "stack/core/stack.h"
#include "stack/group/group.h"
#include "stack/window/engine_view.h"

namespace
{

uint32_t LineCount(RyStringRef text)
{
    uint32_t lines = 1, length = RyStringGetLength(text);
    for (uint32_t i = 0; i < length; i++)
        if (RyStringGetCharAtIndex(text, i) == u'\n') lines++;
    return lines;
}

} // namespace

bool RyButton::UsesListMenu() const
{
    return m_menu_mode == kRyMenuModeComboBox ||
           (m_menu_mode == kRyMenuModeOption && RyLookAndFeel == kRyLookWindows95);
}

void RyButton::BuildListMenu(RyStringRef text)
{
    uint32_t lines = LineCount(text);
    uint16_t line_height = GetEffectiveTextHeight();
    bool scrolls = m_menu_lines < lines;
    uint32_t shown = std::max<uint32_t>(scrolls ? m_menu_lines : lines, 1);
    auto height = uint16_t(std::min<uint64_t>(uint64_t(shown) * line_height + 4, UINT16_MAX));
    uint16_t width = GetRect().width;
    auto *field = new (std::nothrow) RyField;
    RyStack *stack = nullptr;
    if (field == nullptr || !RyModeCreateStack(stack))
    {
        delete field;
        RyErrorReset();
        return;
    }
    field->InitAsMenuList(text, line_height, scrolls);
    stack->SetOwner(GetControlStack() != nullptr ? GetControlStack()->GetOwner() : nullptr);
    // The list draws in the button's font, which the menu stack would not inherit.
    RyNameRef face = nullptr;
    uint16_t size = 0, text_style = 0;
    (void)GetEffectiveFontAttrs(face, size, text_style);
    stack->SetFontAttributes(kRyObjectFontName | kRyObjectFontStyle | kRyObjectFontSize, face, size,
                             text_style);
    RyControl *controls[] = {field};
    if (!stack->BuildMenu(controls, 1, width, height))
    {
        RyErrorReset();
        delete field;
        delete stack;
        return;
    }
    int16_t inset = RyLookAndFeel == kRyLookMotif ? 2 : 1;
    field->SetRect({inset, inset, uint16_t(std::max(0, width - 2 * inset)),
                    uint16_t(std::max(0, height - 2 * inset))});
    if (RyDispatcher != nullptr) RyDispatcher->AppendButtonMenuStack(stack);
    RyObjectHandle::AssignFromObject(m_menu_stack, stack);
    if (!stack->AddMenuButton(this)) RyErrorReset();
}

RyField *RyButton::GetListField() const
{
    RyStack *menu = GetMenuStack();
    RyCard *card = menu != nullptr ? menu->GetCurrentCard() : nullptr;
    RyCardControlRef *first = card != nullptr ? card->GetControls() : nullptr;
    return first != nullptr ? dynamic_cast<RyField *>(first->GetControl()) : nullptr;
}

bool RyButton::ListMenuPressesScrollbar() const
{
    RyField *list = GetListField();
    if (list == nullptr || list->GetVScrollbar() == nullptr) return false;
    int32_t right = GetRect().x + int32_t(GetRect().width);
    return GetLastMouseX() >= right - int32_t(RyDefaultScrollbarWidth) && GetLastMouseX() < right;
}

void RyButton::ListMenuMouseMove(RyField &list, RyPoint point)
{
    RyOwned<RyString> line;
    uint16_t number = 0;
    if (list.GetMenuListLine(&point, line.out(), number))
    {
        uint32_t shown = number;
        std::vector<uint32_t> hilited = list.GetHilitedLines();
        if (hilited.size() != 1 || hilited[0] != shown) list.SetHilitedLines(&shown, 1);
        return;
    }
    // Held below or above the list, the press scrolls it a line at a time.
    if (!HasState(kRyControlStatePressed) || list.GetVScrollbar() == nullptr) return;
    const RyRectangle &rect = list.GetRect();
    if (point.x >= rect.x && point.y >= rect.y && point.x < rect.x + int32_t(rect.width) &&
        point.y < rect.y + int32_t(rect.height))
        return;
    int32_t step = list.GetFixedLineHeight() != 0 ? list.GetFixedLineHeight() : 1;
    bool up = GetLastMouseY() < GetRect().y + int32_t(GetRect().height);
    (void)list.ScrollVerticallyBy(up ? -step : step, true);
    list.UpdateScrollbars(true);
}

void RyButton::ListMenuMoveHilite(RyField &list, bool forward)
{
    RyOwned<RyString> line;
    uint16_t number = 0;
    bool hilited = list.GetMenuListLine(nullptr, line.out(), number);
    uint32_t lines = LineCount(GetText());
    uint32_t next = !hilited ? (forward ? 1 : lines)
                             : std::clamp<uint32_t>(forward ? number + 1u : number - 1u, 1, lines);
    list.HiliteMenuListLine(next);
}

// The chosen line of a button's menu: choosing it from a script (menuHistory), which reports
// the pick as a menu choice would, and describing it for the selection functions: the line
// menuHistory names, its character range and its line number, with the button's number on
// its card.
#include "controls/button/button.h"
#include "controls/button/menu_path_finder.h"
#include "foundation/collections/proper_list.h"
#include "foundation/strings/format.h"
#include "foundation/strings/strings.h"
#include "foundation/values/error.h"
#include "foundation/values/name.h"
#include "platform/interface/screen_context.h"
#include "script/property_slots.h"
#include "stack/core/object_messages.h"
#include "stack/core/stack.h"

namespace
{

// The lines of a text; a final line end starts no line of its own.
uint32_t CountLines(RyStringRef text)
{
    uint32_t length = RyStringGetLength(text);
    if (length == 0) return 0;
    uint32_t lines = 1;
    for (uint32_t i = 0; i + 1 < length; i++)
        if (RyStringGetCharAtIndex(text, i) == u'\n') lines++;
    return lines;
}

// Line n (1-based) of the text without its line end; empty when there is no such line.
RyOwned<RyString> LineOf(RyStringRef text, uint32_t n)
{
    uint32_t length = RyStringGetLength(text);
    uint32_t start = 0;
    for (uint32_t line = 1; line < n && start <= length; line++)
    {
        while (start < length && RyStringGetCharAtIndex(text, start) != u'\n')
            start++;
        start++;
    }
    RyOwned<RyString> copy;
    if (start > length) start = length;
    uint32_t end = start;
    while (end < length && RyStringGetCharAtIndex(text, end) != u'\n')
        end++;
    if (!RyStringCopySubstring(text, {start, end - start}, copy.out()))
    {
        RyErrorReset();
        copy.reset(RyValueRetain(kRyEmptyString));
    }
    return copy;
}

} // namespace

void RyButton::SetMenuHistoryQuietly(uint16_t history)
{
    if (history == m_menu_history) return;
    m_menu_history = history;
    NoteEdited(kRyPropertyMenuHistory);
}

void RyButton::DeliverPick(RyStringRef pick, bool mouse_up_when_unhandled)
{
    if (m_pick_handler != nullptr && m_pick_handler->Handle(*this, pick, nullptr)) return;
    RyExecStatus status = RyObjectSendWithValues(*this, "menuPick", {RyValueOf(pick)});
    if (mouse_up_when_unhandled &&
        (status == kRyExecStatusPass || status == kRyExecStatusNotHandled))
        (void)RyObjectSendWithIntegers(*this, "mouseUp", {m_menu_mouse_button});
}

void RyButton::SendMenuPick(RyStringRef pick)
{
    if (m_menu_mode != kRyMenuModeCascade || !RyNameIsEmpty(GetMenuName()) ||
        !RyStringIsEmpty(GetText()))
    {
        DeliverPick(pick, true);
        return;
    }
    // An item of a submenu: the path climbs through the cascades to the button whose menu
    // holds them all, which hears the whole path once the events of this choice are done.
    RyOwned<RyString> path(RyValueRetain(pick));
    RyButton *current = this;
    while (current->m_menu_mode == kRyMenuModeCascade)
    {
        RyStack *holder = current->GetControlStack();
        auto *parent =
            holder != nullptr ? dynamic_cast<RyButton *>(holder->GetMenuButton()) : nullptr;
        if (parent == nullptr) break;
        RyOwned<RyString> own, joined;
        current->GetPick(own.out());
        if (!RyStringFormat(joined.out(), "%@|%@", own.get(), path.get()))
        {
            RyErrorReset();
            return;
        }
        path = std::move(joined);
        parent->m_suppress_pick = true;
        current = parent;
    }
    if (current == this)
    {
        DeliverPick(pick, true);
        return;
    }
    if (current->m_pick_handler != nullptr &&
        current->m_pick_handler->Handle(*current, path, nullptr))
        return;
    RyOwned<RyName> name;
    RyValueRef element = RyValueOf(path.get());
    RyOwned<RyProperList> parameters;
    if (!RyNameCreateWithNativeChars("menuPick", 8, name.out()) ||
        !RyProperListCreate(&element, 1, parameters.out()) ||
        !RyScreenContextGet().PostMessageNow(current->GetHandle(), name,
                                             RyValueOf(parameters.get())))
        RyErrorReset();
}

void RyButton::SendMenuPickWithPrevious(RyStringRef pick, RyStringRef previous)
{
    if (m_pick_handler != nullptr && m_pick_handler->Handle(*this, pick, previous)) return;
    // Without a previous pick the message has one parameter.
    if (previous == nullptr)
        (void)RyObjectSendWithValues(*this, "menuPick", {RyValueOf(pick)});
    else
        (void)RyObjectSendWithValues(*this, "menuPick", {RyValueOf(pick), RyValueOf(previous)});
}

void RyButton::SetMenuHistory(uint32_t n)
{
    RyStringRef text = GetText();
    if (RyStringIsEmpty(text)) return;
    if (m_menu_mode == kRyMenuModePulldown || m_menu_mode == kRyMenuModePopup ||
        m_menu_mode == kRyMenuModeCascade)
    {
        // The pick names the line by its path through the submenus, as a choice in them would.
        RyButtonMenuPathFinder finder(n);
        RyOwned<RyString> path;
        if (!RyParseMenuString(text, finder, m_menu_mode) || !finder.GetPath(path.out()))
        {
            RyErrorReset();
            return;
        }
        SetMenuHistoryQuietly(uint16_t(finder.GetLineCount()));
        if (m_pick_handler == nullptr || !m_pick_handler->Handle(*this, path, nullptr))
            (void)RyObjectSendWithValues(*this, "menuPick", {RyValueOf(path.get())});
        (void)UpdateLabelFromHistory();
        return;
    }
    uint32_t lines = CountLines(text);
    uint32_t chosen = n < 1 ? 1 : n > lines ? lines : n;
    uint32_t previous = m_menu_history;
    if (chosen == previous || lines == 0) return;
    SetMenuHistoryQuietly(uint16_t(chosen));
    if (RyNameIsEmpty(GetMenuName()) && !HasState(kRyControlStatePressed))
        SendMenuPickWithPrevious(LineOf(text, chosen), LineOf(text, previous));
    // The handler may have changed the text or the history: the label follows what is there.
    (void)UpdateLabelFromHistory();
    RedrawAll();
}

void RyButton::ChooseLine(uint32_t line)
{
    RyStringRef text = GetText();
    uint32_t previous = m_menu_history;
    SetMenuHistoryQuietly(uint16_t(line));
    RedrawAll();
    SendMenuPickWithPrevious(LineOf(text, line), LineOf(text, previous));
}

bool RyButton::UpdateLabelFromHistory()
{
    if (m_menu_mode != kRyMenuModeOption && m_menu_mode != kRyMenuModeComboBox) return false;
    if (RyStringIsEmpty(GetText()))
    {
        // No lines, no label: the name shows again.
        bool had_label = !RyStringIsEmpty(GetLabel());
        SetLabel(kRyEmptyString);
        return had_label;
    }
    RyOwned<RyString> line = LineOf(GetText(), m_menu_history);
    if (RyStringIsEmpty(line)) SetMenuHistoryQuietly(1);
    bool changed = !RyStringIsEqualTo(line, GetLabel(), kRyStringOptionExact);
    SetLabel(line);
    // An empty label still counts as one: the button shows no name in its place.
    SetFlag(true, kRyButtonFlagLabel);
    return changed;
}

RyRange RyButton::GetHistoryLineRange() const
{
    RyStringRef text = GetText();
    uint32_t length = RyStringGetLength(text);
    uint32_t start = 0;
    for (uint32_t line = 1; line < m_menu_history; line++)
    {
        while (start < length && RyStringGetCharAtIndex(text, start) != u'\n')
            start++;
        if (start == length) return {0, 0};
        start++;
    }
    if (m_menu_history == 0 || start >= length) return {0, 0};
    uint32_t end = start;
    while (end < length && RyStringGetCharAtIndex(text, end) != u'\n')
        end++;
    return {start, end - start};
}

void RyButton::GetSelectedText(RyStringRef &r_text)
{
    // A combo box, and a button whose menu is a stack, show the chosen item as the label.
    if (m_menu_mode == kRyMenuModeComboBox || !RyNameIsEmpty(GetMenuName()))
    {
        r_text = RyValueRetain(GetLabel());
        return;
    }
    RyRange line = GetHistoryLineRange();
    if (line.length == 0 || !RyStringCopySubstring(GetText(), line, r_text))
        r_text = RyValueRetain(kRyEmptyString);
}

void RyButton::DescribeSelectedChunk(RyExecContext &context, RyStringRef &r_text)
{
    uint32_t number = 0;
    GetNumber(context, 0, number);
    RyRange line = GetHistoryLineRange();
    if (!RyStringFormat(r_text, "char %u to %u of button %u", line.offset + 1,
                        line.offset + line.length, number))
        r_text = RyValueRetain(kRyEmptyString);
}

void RyButton::DescribeSelectedLine(RyExecContext &context, RyStringRef &r_text)
{
    uint32_t number = 0;
    GetNumber(context, 0, number);
    if (!RyStringFormat(r_text, "line %u of button %u", uint32_t(m_menu_history), number))
        r_text = RyValueRetain(kRyEmptyString);
}

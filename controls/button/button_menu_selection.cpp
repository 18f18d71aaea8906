// The chosen line of a button's menu, described for the selection functions: the line
// menuHistory names, its character range and its line number, with the button's number on
// its card.
#include "controls/button/button.h"
#include "foundation/strings/format.h"
#include "foundation/strings/strings.h"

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

// Menu items of a chunk of a button's text turned on or off, disabled or enabled, by editing
// the marks at the start of each line the chunk touches: "(" disables a line; after it, "!c"
// and "!n" are a checked and an unchecked item, "!r" and "!u" a chosen and an unchosen radio
// item.
#include <algorithm>
#include <string>

#include "controls/button/button.h"
#include "foundation/strings/strings.h"

namespace
{

// The marks of one line as the edit leaves them; false when it leaves them as they are.
bool EditPrefix(RyStringRef text, uint32_t start, uint32_t end, RyButtonMenuItemEdit edit,
                std::u16string &r_line)
{
    for (uint32_t i = start; i < end; i++)
        r_line.push_back(RyStringGetCharAtIndex(text, i));
    bool disabled = !r_line.empty() && r_line[0] == u'(';
    switch (edit)
    {
    case kRyButtonMenuItemDisable:
        if (disabled) return false;
        r_line.insert(r_line.begin(), u'(');
        return true;
    case kRyButtonMenuItemEnable:
        if (!disabled) return false;
        r_line.erase(r_line.begin());
        return true;
    case kRyButtonMenuItemHilite:
    case kRyButtonMenuItemUnhilite:
    {
        size_t mark = disabled ? 1 : 0;
        if (r_line.size() < mark + 2 || r_line[mark] != u'!') return false;
        char16_t &kind = r_line[mark + 1];
        bool on = edit == kRyButtonMenuItemHilite;
        char16_t from_check = on ? u'n' : u'c', to_check = on ? u'c' : u'n';
        char16_t from_radio = on ? u'u' : u'r', to_radio = on ? u'r' : u'u';
        if (kind == from_check || kind == char16_t(from_check - 0x20))
            kind = to_check;
        else if (kind == from_radio || kind == char16_t(from_radio - 0x20))
            kind = to_radio;
        else
            return false;
        return true;
    }
    }
    return false;
}

} // namespace

bool RyButton::EditMenuItems(uint32_t start, uint32_t end, RyButtonMenuItemEdit edit)
{
    RyStringRef text = GetText();
    uint32_t length = RyStringGetLength(text);
    start = std::min(start, length);
    end = std::max(std::min(end, length), start);
    std::u16string edited;
    bool changed = false;
    for (uint32_t line = 0; line <= length;)
    {
        uint32_t line_end = line;
        while (line_end < length && RyStringGetCharAtIndex(text, line_end) != u'\n')
            line_end++;
        // A line is touched when the chunk overlaps it, or is empty and sits on it.
        bool touched =
            start == end ? line <= start && start <= line_end : line < end && line_end > start;
        std::u16string piece;
        if (touched && EditPrefix(text, line, line_end, edit, piece))
            changed = true;
        else
        {
            piece.clear();
            for (uint32_t i = line; i < line_end; i++)
                piece.push_back(RyStringGetCharAtIndex(text, i));
        }
        edited += piece;
        if (line_end >= length) break;
        edited.push_back(u'\n');
        line = line_end + 1;
    }
    if (!changed) return true;
    RyOwned<RyString> made;
    if (!RyStringCreateWithChars(edited.data(), uint32_t(edited.size()), made.out())) return false;
    SetText(made);
    return true;
}

// The fields that serve a button's menu. The list of a combo box or of an option menu in the
// Windows 95 look is shown alone in a menu stack: a locked list of one line per item whose
// lines the menu's button hilites under the pointer or from the keyboard and reports as picks.
// A combo box's entry field is the typed part of the button itself, under its name.
#include <algorithm>

#include "controls/field/field.h"
#include "controls/field/paragraph.h"
#include "foundation/values/error.h"
#include "objects/appearance/font_cache.h"
#include "stack/window/engine_view.h"

void RyField::InitAsMenuList(RyStringRef text, uint16_t text_height, bool with_scrollbar)
{
    SetFlags(kRyFieldFlagListBehavior | kRyFieldFlagSharedText | kRyFieldFlagLockText |
             kRyFieldFlagFixedLineHeight | kRyFieldFlagDontWrap | kRyObjectFlagTraversalOn |
             kRyObjectFlagVisible | kRyObjectFlagThreeD | kRyObjectFlagOpaque |
             kRyObjectFlagShowBorder);
    if (with_scrollbar && !SetScrollbarShown(false, true)) RyErrorReset();
    SetTextHeight(text_height);
    SetMargin(2, 6);
    SetMargin(3, 6);
    SetBorderWidth(0);
    if (!SetText(0, text, false)) RyErrorReset();
}

bool RyField::GetMenuListLine(const RyPoint *point, RyStringRef &r_text, uint16_t &r_line)
{
    r_text = nullptr;
    RyParagraph *first = Paragraphs(0);
    if (first == nullptr) return false;
    RyParagraph *wanted = nullptr;
    if (point != nullptr)
    {
        const RyRectangle &rect = GetTextArea();
        if (point->x < rect.x || point->y < rect.y || point->x >= rect.x + int32_t(rect.width) ||
            point->y >= rect.y + int32_t(rect.height))
            return false;
        PointInText at = LocatePoint(*point);
        if (at.paragraph == nullptr || !at.within) return false;
        wanted = at.paragraph;
    }
    uint64_t start = 0;
    uint32_t number = 1;
    RyParagraph *paragraph = first;
    while (wanted != nullptr ? paragraph != wanted : !paragraph->IsHilited())
    {
        start += uint64_t(paragraph->GetLength()) + 1;
        number++;
        paragraph = paragraph->GetNext();
        if (paragraph == first || number > UINT16_MAX) return false;
    }
    uint64_t end = start + paragraph->GetLength();
    if (end > UINT32_MAX) return false;
    CopyRange(0, uint32_t(start), uint32_t(end), r_text);
    r_line = uint16_t(number);
    return true;
}

void RyField::HiliteMenuListLine(uint32_t line)
{
    SetHilitedLines(&line, 1);
    // The hilited line is scrolled into the list's view.
    uint16_t height = m_line_height != 0 ? m_line_height : uint16_t(GetEffectiveTextHeight());
    if (line == 0 || height == 0) return;
    int64_t top = int64_t(line - 1) * height;
    // The text starts 6 pixels above the top margin, as the field draws it, and ends as far
    // below the bottom one.
    int64_t shown = int64_t(GetTextArea().height) - std::max(0, GetMargins()[2] - 6) -
                    std::max(0, GetMargins()[3] - 6);
    int64_t scroll = m_v_scroll;
    if (top < scroll)
        scroll = top;
    else if (top + height > scroll + shown)
        scroll = top + height - std::max<int64_t>(shown, height);
    if (scroll != m_v_scroll) (void)SetVScroll(int32_t(std::clamp<int64_t>(scroll, 0, INT32_MAX)));
}

void RyField::InitAsComboEntry(RyControl &button, RyStringRef text)
{
    SetOwner(button.GetOwner());
    SetId(button.GetId());
    SetName(button.GetName());
    SetBorderWidth(0);
    if (RyLookAndFeel == kRyLookWindows95)
    {
        RyFont *font = button.GetFont();
        float ascent = font != nullptr ? RyFontGetAscent(font) : 0;
        if (font != nullptr) RyFontRelease(font);
        SetMargin(2, ascent < 11 ? 9 : 5);
        SetMargin(0, 4);
    }
    else
        SetMargin(2, 6);
    SetFlags(kRyFieldFlagSharedText | kRyFieldFlagFixedLineHeight | kRyFieldFlagDontWrap |
             kRyFieldFlagAutoTab | kRyObjectFlagTraversalOn | kRyObjectFlagVisible |
             kRyObjectFlagThreeD | kRyObjectFlagOpaque | kRyObjectFlagShowBorder);
    if (!SetText(0, text, false)) RyErrorReset();
}

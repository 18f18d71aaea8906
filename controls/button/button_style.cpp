// The style property over the style word and the flags each style brings, and the settings
// that change what kind of menu a button keeps: the menu mode and the number of list lines.
#include "controls/button/button.h"

namespace
{

constexpr uint32_t kShadow = 0x80;
constexpr uint32_t kAlignment = 0x600;
constexpr uint32_t kCentred = 0x200;
constexpr uint32_t kOpaque = kRyObjectFlagOpaque;
constexpr uint32_t kFramed = kRyObjectFlagShowBorder | kOpaque | kCentred;
constexpr uint32_t kArmBorder = kRyButtonFlagArmBorder;
constexpr uint32_t kHiliteFill = kRyButtonFlagHiliteFill;
constexpr uint32_t kHiliteBoth = kHiliteFill | kRyButtonFlagHiliteBorder;

struct StyleFlags
{
    uint32_t style;
    uint32_t word;
    uint32_t flags;
};

constexpr StyleFlags kStyles[] = {
    {kRyButtonStyleStandard, 0, kFramed | kArmBorder | kHiliteBoth},
    {kRyButtonStyleRoundRect, 1, kFramed | kHiliteFill},
    {kRyButtonStyleCheckbox, kRyButtonStyleCheckbox, 0},
    {kRyButtonStyleRadio, kRyButtonStyleRadio, 0},
    {kRyButtonStyleMenu, kRyButtonStyleMenu, kFramed | kArmBorder},
    {kRyButtonStylePopup, kRyButtonStyleMenu, kFramed | kArmBorder},
    {kRyButtonStyleOval, kRyButtonStyleOval, kHiliteFill},
    {kRyButtonStyleRectangle, kRyButtonStyleRectangle, kFramed | kArmBorder | kHiliteBoth},
    {kRyButtonStyleTransparent, 0, kCentred},
    {kRyButtonStyleShadow, 0, kFramed | kShadow | kArmBorder | kHiliteBoth},
    {kRyButtonStyleOpaque, 0, kOpaque | kCentred | kHiliteFill | kArmBorder},
};

} // namespace

uint32_t RyButton::GetStyle() const
{
    uint32_t flags = GetFlags();
    uint32_t word = flags & kRyButtonStyleMask;
    if (word == kRyButtonStyleMenu)
    {
        const RyObject *stack = const_cast<RyButton *>(this)->GetStack();
        return stack != nullptr && stack->UsesHyperCardAddressing() ? kRyButtonStylePopup
                                                                    : kRyButtonStyleMenu;
    }
    if (word != 0) return word;
    if ((flags & kRyObjectFlagOpaque) == 0) return kRyButtonStyleTransparent;
    if ((flags & kShadow) != 0) return kRyButtonStyleShadow;
    if ((flags & kRyObjectFlagShowBorder) == 0) return kRyButtonStyleOpaque;
    return kRyButtonStyleStandard;
}

void RyButton::SetStyle(uint32_t style)
{
    for (const StyleFlags &row : kStyles)
    {
        if (row.style != style) continue;
        uint32_t cleared = kRyObjectFlagShowBorder | kOpaque | kShadow | kAlignment;
        cleared |= kRyButtonStyleMask;
        uint32_t flags = (GetFlags() & ~cleared) | row.word | row.flags;
        // Radio buttons keep a hilite per card, which is what lets them make one choice there.
        if (style == kRyButtonStyleRadio) flags &= ~uint32_t(kRyButtonFlagSharedHilite);
        SetFlags(flags);
        if ((flags & kRyButtonStyleMask) == kRyButtonStyleMenu)
            CreateComboField();
        else
            DestroyComboField();
        RedrawAll();
        return;
    }
}

void RyButton::SetMenuMode(uint8_t mode)
{
    if (mode == m_menu_mode) return;
    // The menu of the old mode is built for it: the next need builds the new mode's.
    DetachMenu(true);
    DestroyComboField();
    m_menu_mode = mode;
    CreateComboField();
    RedrawAll();
}

void RyButton::SetMenuLines(const uint16_t *lines)
{
    uint16_t menu_lines = lines != nullptr ? *lines : kRyButtonDefaultMenuLines;
    if (menu_lines != m_menu_lines) DetachMenu(true);
    m_menu_lines = menu_lines;
    SetFlag(lines != nullptr, kRyButtonFlagMenuLines);
}

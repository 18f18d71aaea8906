// The six icon ids of a button. The record exists only while one of them is set, and showIcon
// follows it, so a button whose icons are all taken away draws its name again and saves no ids.
#include <new>

#include "controls/button/button.h"

uint32_t &RyButtonIcons::At(uint32_t index)
{
    uint32_t *const ids[kRyButtonIconCount] = {&armed, &disabled, &hilite, &icon, &visited, &hover};
    return *ids[index < kRyButtonIconCount ? index : kRyButtonIconPlain];
}

uint32_t RyButton::GetIconId(uint32_t index) const
{
    return m_icons != nullptr ? m_icons->At(index) : 0;
}

bool RyButton::SetIcon(uint32_t index, uint32_t id)
{
    if (index >= kRyButtonIconCount) return true;
    if (m_icons == nullptr)
    {
        if (id == 0) return true;
        m_icons.reset(new (std::nothrow) RyButtonIcons);
        if (m_icons == nullptr) return false;
    }
    m_icons->At(index) = id;
    bool any = m_icons->AnySet();
    if (!any) m_icons.reset();
    SetFlag(any, kRyButtonFlagIcons | kRyButtonFlagShowIcon);
    RedrawAll();
    return true;
}

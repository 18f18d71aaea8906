// A field's built-in scrollbars: attaching one made elsewhere and laying them out inside the
// field's border.
#include "controls/field/field.h"
#include "stack/control/scrollbar_control.h"

namespace
{

uint16_t Shrink(uint16_t size, uint32_t by)
{
    return size > by ? uint16_t(size - by) : 0;
}

} // namespace

void RyField::AttachVScrollbar(RyScrollbarControl *bar)
{
    delete m_v_scrollbar;
    m_v_scrollbar = bar;
    SetFlag(bar != nullptr, kRyFieldFlagVScrollbar);
    if (bar != nullptr)
    {
        bar->SetOwner(this);
        bar->SetFlag((GetFlags() & kRyObjectFlagDisabled) != 0, kRyObjectFlagDisabled);
        bar->SetEmbedded(true);
    }
    LayoutScrollbars();
}

void RyField::LayoutScrollbars()
{
    RyRectangle inner = GetRect();
    if ((GetFlags() & kRyObjectFlagShowBorder) != 0)
    {
        uint8_t border = GetBorderWidth();
        inner = {int16_t(inner.x + border), int16_t(inner.y + border),
                 Shrink(inner.width, 2u * border), Shrink(inner.height, 2u * border)};
    }
    uint16_t width = m_scrollbar_width;
    if (m_v_scrollbar != nullptr)
    {
        RyRectangle bar = {int16_t(inner.x + Shrink(inner.width, width)), inner.y,
                           inner.width < width ? inner.width : width, inner.height};
        if (m_h_scrollbar != nullptr) bar.height = Shrink(bar.height, width);
        m_v_scrollbar->SetRect(bar);
    }
    if (m_h_scrollbar != nullptr)
    {
        RyRectangle bar = {inner.x, int16_t(inner.y + Shrink(inner.height, width)), inner.width,
                           inner.height < width ? inner.height : width};
        if (m_v_scrollbar != nullptr) bar.width = Shrink(bar.width, width);
        m_h_scrollbar->SetRect(bar);
    }
}

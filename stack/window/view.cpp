// The stack's transforms: a card point is a stack point plus the vertical scroll; the view
// transform takes stack points to the window's logical pixels, and the pixel scale those to
// device pixels.
#include "stack/window/view.h"

#include <algorithm>
#include <cmath>

#include "objects/appearance/rectangle_conversions.h"
#include "stack/card/card.h"
#include "stack/core/stack.h"

RyGAffineTransform RyStack::GetScrollTransform() const
{
    // A scroll of 30 takes card y 50 to stack y 20.
    return RyGAffineTransformMakeTranslation(0, -float(m_scroll));
}

RyGAffineTransform RyStack::GetViewTransform() const
{
    // The right-hand transform applies first, so the scroll is taken off in card units before the
    // view maps the result.
    return RyGAffineTransformConcat(m_view_transform, GetScrollTransform());
}

RyGAffineTransform RyStack::GetDeviceTransform() const
{
    return RyGAffineTransformConcat(RyGAffineTransformMakeScale(m_pixel_scale, m_pixel_scale),
                                    GetViewTransform());
}

float RyStack::GetDeviceScale() const
{
    RyGAffineTransform device = GetDeviceTransform();
    // Takes the larger axis scale without its sign: factors of -2 and 1 give 2.
    return std::max(std::fabs(device.a), std::fabs(device.d));
}

RyGAffineTransform RyStack::GetWindowOriginTransform() const
{
    return RyGAffineTransformMakeTranslation(float(m_window_rect.x), float(m_window_rect.y));
}

RyGAffineTransform RyStack::GetGlobalTransform() const
{
    // The pixel scale is left out, so the result is in logical pixels like the window's origin.
    return RyGAffineTransformConcat(GetWindowOriginTransform(), GetViewTransform());
}

RyRectangle RyStack::GetCardRect() const
{
    int32_t height = int32_t(GetRect().height) + m_scroll;
    // Clamped before narrowing: a height of 65000 scrolled by 1000 would otherwise wrap to 464.
    return {0, 0, GetRect().width, uint16_t(height < 0 ? 0 : height > 65535 ? 65535 : height)};
}

void RyStack::UpdateCardRect()
{
    if (m_current_card != nullptr) m_current_card->SetRect(GetCardRect());
}

void RyStack::SetScroll(int32_t scroll)
{
    if (scroll == m_scroll) return;
    // Stored first, since the card's new height and the redraw's mapping both read it.
    m_scroll = scroll;
    UpdateCardRect();
    DirtyAll();
}

RyRectangle RyStack::StackRectToWindow(const RyRectangle &rect) const
{
    RyGRectangle mapped = RyGRectangleApplyAffineTransform(
        {float(rect.x), float(rect.y), float(rect.width), float(rect.height)}, GetViewTransform());
    // Rounds inwards: at a view scale of 1.5, a width of 5 from 0 maps to 7.5 and gives 7.
    return RyRectangleFromGRectangleInterior(mapped);
}

RyRectangle RyStack::WindowRectToStack(const RyRectangle &rect) const
{
    RyGRectangle mapped = RyGRectangleApplyAffineTransform(
        {float(rect.x), float(rect.y), float(rect.width), float(rect.height)},
        RyGAffineTransformInvert(GetViewTransform()));
    // Rounds outwards, so partly covered units count: at that scale a window width of 7 maps back
    // to about 4.67 and gives 5.
    return RyRectangleFromGRectangleExterior(mapped);
}

RyRectangle RyStackRectToWindow(const RyStack *stack, const RyRectangle &rect)
{
    // Without a stack there is no view to map through, and the rectangle comes back unchanged.
    return stack != nullptr ? stack->StackRectToWindow(rect) : rect;
}

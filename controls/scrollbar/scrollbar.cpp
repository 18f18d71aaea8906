#include "controls/scrollbar/scrollbar.h"

#include <new>

#include "stack/control/kinds.h"
#include "stack/core/stack.h"

RyScrollbar::RyScrollbar() = default;

RyScrollbar::RyScrollbar(const RyScrollbar &source)
    : RyScrollbarControl(source), m_thumb_pos(source.m_thumb_pos),
      m_thumb_size(source.m_thumb_size), m_line_increment(source.m_line_increment),
      m_page_increment(source.m_page_increment), m_start_value(source.m_start_value),
      m_end_value(source.m_end_value), m_start_label(RyValueRetain(source.m_start_label.get())),
      m_end_label(RyValueRetain(source.m_end_label.get()))
{
}

void RyScrollbar::Redraw()
{
    if (GetOpenCount() == 0) return;
    // An embedded scrollbar lies inside its owner's area, so the same dirty rectangle serves.
    RyStack *stack = GetControlStack();
    if (stack != nullptr) stack->DirtyRect(GetRect());
}

void RyScrollbar::SetThumbPos(double position)
{
    if (position == m_thumb_pos) return;
    m_thumb_pos = position;
    Redraw();
}

void RyScrollbar::Configure(double position, double thumb_size, double line_increment, double end)
{
    m_start_value = 0;
    m_end_value = end;
    m_thumb_pos = position;
    m_thumb_size = thumb_size;
    m_page_increment = thumb_size;
    m_line_increment = line_increment;
    Redraw();
}

void RyScrollbar::SetLabels(RyStringRef start, RyStringRef end)
{
    m_start_label.reset(RyValueRetain(start));
    m_end_label.reset(RyValueRetain(end));
}

void RyScrollbar::Draw(RyContext &context, const RyRectangle &, bool, bool)
{
    const RyRectangle &track = GetRect();
    context.SetForeground(GetDrawingColor(kRyColorBack, false));
    context.FillRect(track, false);
    double range = m_end_value - m_start_value;
    if (range <= 0) return;
    bool vertical = track.height > track.width;
    double extent = vertical ? track.height : track.width;
    double from = (m_thumb_pos - m_start_value) / range * extent;
    double size = m_thumb_size / range * extent;
    if (from < 0) from = 0;
    if (from + size > extent) size = extent - from;
    RyRectangle thumb = track;
    if (vertical)
    {
        thumb.y = int16_t(track.y + int32_t(from));
        thumb.height = uint16_t(size > 0 ? size : 0);
    }
    else
    {
        thumb.x = int16_t(track.x + int32_t(from));
        thumb.width = uint16_t(size > 0 ? size : 0);
    }
    context.SetForeground(GetDrawingColor(kRyColorFore, false));
    context.FillRect(thumb, false);
}

RyControl *RyScrollbar::Clone(bool attach, uint32_t placement, bool invisible)
{
    RyScrollbar *copy = new (std::nothrow) RyScrollbar(*this);
    if (copy != nullptr && attach) copy->Place(placement, invisible);
    return copy;
}

void RyScrollbarRegisterKind()
{
    RyControlKindRegister(kRyKindScrollbar,
                          []() -> RyControl * { return new (std::nothrow) RyScrollbar; });
}

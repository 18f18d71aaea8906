// Resizing a control with the pointer: the handles around a selected control, the edges a hit
// handle starts dragging, and each step of the drag. The grab offsets keep the distance between
// the mouse and the edge it took, so that the edge does not jump to the pointer.
#include <cmath>

#include "objects/appearance/geometry.h"
#include "platform/interface/screen_context.h"
#include "stack/control/control.h"
#include "stack/core/object_messages.h"
#include "stack/core/stack.h"
#include "stack/group/group.h"
#include "stack/window/engine_view.h"

namespace
{

enum : uint16_t
{
    kShift = 1,
    kAlt = 4,
};

int16_t Snapped(int32_t coordinate)
{
    auto value = int16_t(coordinate);
    RySnapToGrid(value);
    return value;
}

// Where an edge goes along one axis: the near edge (left or top) is limited to the far one;
// the far edge makes a size of 0 when it lies before the near one.
void MoveEdges(bool near, bool far, int32_t mouse, int16_t grab, int16_t &x_start, int32_t &x_size)
{
    if (near)
    {
        int32_t end = x_start + x_size;
        int32_t start = Snapped(mouse - grab);
        if (start > end) start = end;
        x_start = int16_t(start);
        x_size = end - start;
    }
    else if (far)
    {
        int32_t end = Snapped(mouse + grab);
        x_size = end < x_start ? 0 : end - x_start;
    }
}

} // namespace

void RyControl::GetHandleRects(const RyRectangle &rect, RyRectangle r_handles[8])
{
    uint16_t d = RySelectionHandleSize;
    int16_t half = int16_t(d >> 1);
    const int16_t columns[3] = {int16_t(rect.x - half),
                                int16_t(rect.x + ((int32_t(rect.width) - d) >> 1)),
                                int16_t(rect.x + rect.width - half)};
    const int16_t rows[3] = {int16_t(rect.y - half),
                             int16_t(rect.y + ((int32_t(rect.height) - d) >> 1)),
                             int16_t(rect.y + rect.height - half)};
    int n = 0;
    for (int row = 0; row < 3; row++)
        for (int column = 0; column < 3; column++)
            if (row != 1 || column != 1) r_handles[n++] = {columns[column], rows[row], d, d};
}

uint16_t RyControl::HitSelectionHandle(int16_t x, int16_t y)
{
    if (!IsMovable()) return 0;
    RyRectangle handles[8];
    GetHandleRects(GetRect(), handles);
    int hit = -1;
    for (int i = 7; i >= 0 && hit < 0; i--)
        if (RyRectangleContainsPoint(RyRectangleInset(handles[i], -1), x, y)) hit = i;
    if (hit < 0) return 0;
    const RyRectangle &rect = GetRect();
    uint16_t edges = 0;
    if (hit <= 2)
    {
        RyGrabOffsetY = int16_t(y - rect.y);
        edges = kRyControlStateResizeTop;
    }
    else if (hit >= 5)
    {
        RyGrabOffsetY = int16_t(rect.y + rect.height - y);
        edges = kRyControlStateResizeBottom;
    }
    if (hit == 0 || hit == 3 || hit == 5)
    {
        RyGrabOffsetX = int16_t(x - rect.x);
        edges |= kRyControlStateResizeLeft;
    }
    else if (hit == 2 || hit == 4 || hit == 7)
    {
        RyGrabOffsetX = int16_t(rect.x + rect.width - x);
        edges |= kRyControlStateResizeRight;
    }
    return edges;
}

void RyControl::Resize(int16_t mx, int16_t my)
{
    const RyRectangle old = GetRect();
    int16_t left = old.x, top = old.y;
    int32_t width = old.width, height = old.height;
    MoveEdges(HasState(kRyControlStateResizeLeft), HasState(kRyControlStateResizeRight), mx,
              RyGrabOffsetX, left, width);
    MoveEdges(HasState(kRyControlStateResizeTop), HasState(kRyControlStateResizeBottom), my,
              RyGrabOffsetY, top, height);

    uint16_t modifiers = RyScreenContextGet().GetModifierState();
    bool by_left = HasState(kRyControlStateResizeLeft);
    bool by_top = HasState(kRyControlStateResizeTop);
    if ((modifiers & kShift) != 0)
    {
        // A ratio taken from a control of no width (or none at all) keeps nothing.
        double q = RyResizeRatio;
        double now = double(height) / double(width != 0 ? width : 1);
        if (std::isfinite(q) && q >= 0)
        {
            if (q < now)
            {
                auto kept = int32_t(std::trunc(double(width) * q));
                if (by_top) top = int16_t(top + (height - kept));
                height = kept;
            }
            else if (q > 0)
            {
                auto kept = int32_t(std::trunc(double(height) / q));
                if (by_left) left = int16_t(left + (width - kept));
                width = kept;
            }
        }
    }
    else if ((modifiers & kAlt) != 0)
    {
        if (width > height)
        {
            if (by_left) left = int16_t(left + (width - height));
            width = height;
        }
        else if (height > width)
        {
            if (by_top) top = int16_t(top + (height - width));
            height = width;
        }
    }
    m_mouse_x = mx;
    m_mouse_y = my;

    // An edge dragged past the opposite one turns the control over and becomes that edge.
    if (HasState(kRyControlStateResizeRight) && mx < left)
    {
        ChangeState(false, kRyControlStateResizeRight);
        ChangeState(true, kRyControlStateResizeLeft);
        FlipHorizontally();
    }
    else if (HasState(kRyControlStateResizeLeft) && mx > left + width)
    {
        ChangeState(false, kRyControlStateResizeLeft);
        ChangeState(true, kRyControlStateResizeRight);
        FlipHorizontally();
    }
    if (HasState(kRyControlStateResizeBottom) && my < top)
    {
        ChangeState(false, kRyControlStateResizeBottom);
        ChangeState(true, kRyControlStateResizeTop);
        FlipVertically();
    }
    else if (HasState(kRyControlStateResizeTop) && my > top + height)
    {
        ChangeState(false, kRyControlStateResizeTop);
        ChangeState(true, kRyControlStateResizeBottom);
        FlipVertically();
    }

    if (RyCentered)
    {
        // The change of one edge is made on the other as well, so the middle stays.
        if (left == old.x) left = int16_t(old.x + int32_t(old.width) - width);
        width = width + old.x - left;
        if (top == old.y) top = int16_t(old.y + int32_t(old.height) - height);
        height = height + old.y - top;
        if (width < 0) width = 0;
        if (height < 0) height = 0;
    }
    SetRectAndRedraw({left, top, uint16_t(width), uint16_t(height)}, true);
    (void)ResizeParentGroup();
}

bool RyControl::ResizeParentGroup()
{
    RyGroup *group = RyObjectAsGroup(GetOwner());
    if (group == nullptr || (group->GetGroupFlags() & kRyGroupLockUpdates) != 0) return false;
    if (!group->ComputeRect(HasState(kRyControlStateDraggingSelection | kRyControlStateResizing)))
        return false;
    group->NoteEdited(0);
    if (RyStack *stack = GetControlStack()) stack->NoteEdited(0);
    return true;
}

void RyControl::MouseUpAfterDrag(uint32_t button)
{
    ChangeState(false, kRyControlStateGrabbed);
    RedrawAll();
    RyObjectSendWithText(*this, "mouseUp", button == 2 ? "2" : button == 3 ? "3" : "1");
}

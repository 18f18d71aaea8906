// What a selected control shows: the marquee round its rectangle, black dashes with white in
// their gaps, and its eight round handles in the selection handle colour, stippled when its
// location is locked, as it cannot be moved or resized then.
#include "stack/control/control.h"
#include "stack/drawing/context.h"
#include "stack/window/engine_view.h"

bool RyControl::IsMovable() const
{
    return (GetFlags() & kRyObjectFlagLockLocation) == 0;
}

void RyControl::DrawSelectionHandles(RyContext &context)
{
    if (!HasState(kRyControlStateSelected) || RyHideSelectionHandles) return;
    context.SetOpacity(255);
    context.SetQuality(1);
    context.SetInk(kRyInkSrcCopy);
    DrawDashedRect(context, GetRect());
    bool locked = !IsMovable();
    if (locked) context.SetFillStyle(kRyFillStippled, nullptr, 0, 0);
    context.SetForeground(RySelectionHandleColor);
    RyRectangle handles[8];
    GetHandleRects(GetRect(), handles);
    for (const RyRectangle &handle : handles)
        context.FillSegment(handle, 0, 360, false);
    if (locked) context.SetFillStyle(kRyFillSolid, nullptr, 0, 0);
    context.SetQuality(0);
}

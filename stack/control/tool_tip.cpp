// A control's tool tip: the text it keeps and its hand-over to the engine's tip stack.
#include "stack/window/tool_tip.h"
#include "foundation/strings/string_compare.h"
#include "stack/control/control.h"
#include "stack/window/engine_view.h"

void RyControl::SetToolTip(RyStringRef text)
{
    if (RyStringIsEqualTo(GetTooltip(), text, kRyStringOptionExact)) return;
    SetTooltip(text);
    if (RyObjectHandle::Get(RyMouseControl) != this) return;
    if (RyToolTip *tip = RyToolTipGet()) tip->SetText(text);
}

void RyControl::TrackToolTip()
{
    if (GetEffectiveTool() != kRyToolBrowse) return;
    if (RyToolTip *tip = RyToolTipGet()) tip->TrackMouse(m_mouse_x, m_mouse_y, this);
}

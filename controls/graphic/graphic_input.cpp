// The graphic under the mouse, and the entry of a new polygon, curve or line point by point
// with the graphic tool: a curve gains a point per move, a line or polygon moves its last
// point (in 22.5-degree steps with Shift), a polygon gains a point per click and ends on its
// first point or a double click.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "controls/graphic/graphic.h"
#include "objects/appearance/geometry.h"
#include "platform/interface/screen_context.h"
#include "script/property_ids.h"
#include "stack/core/object_messages.h"
#include "stack/core/stack.h"
#include "stack/window/engine_view.h"

namespace
{

constexpr uint16_t kModifierShift = 1;

const char *ButtonText(uint32_t button)
{
    static const char *const kTexts[] = {"0", "1", "2", "3", "4", "5"};
    return kTexts[std::min<uint32_t>(button, 5)];
}

} // namespace

void RyGraphic::StartPoints()
{
    // A screen without a window answers 1, and a line or polygon starts with two: a smaller
    // buffer would have no room for its own first points.
    m_capacity = std::max<uint32_t>(RyScreenContextGet().GetMaxPoints(), 2);
    int16_t x = GetRect().x, y = GetRect().y;
    RySnapToGrid(x);
    RySnapToGrid(y);
    m_anchor = {x, y};
    m_points.clear();
    m_snapshot.clear();
    if (GetStyle() != kRyGraphicCurve) m_points = {m_anchor, m_anchor};
    if (GetStyle() == kRyGraphicPolygon)
        if (auto *stack = dynamic_cast<RyStack *>(GetStack()))
            if (const RyPlatformWindow *window = stack->GetWindow())
                RyScreenContextGet().GrabPointer(*window);
    m_adding_points = true;
}

void RyGraphic::MovePoint(int16_t x, int16_t y)
{
    if (GetStyle() == kRyGraphicCurve)
    {
        if (m_points.size() < m_capacity) m_points.push_back({x, y});
        return;
    }
    RySnapToGrid(x);
    RySnapToGrid(y);
    SetLastMouse(x, y);
    if ((RyScreenContextGet().GetModifierState() & kModifierShift) != 0)
    {
        double dx = x - m_anchor.x, dy = y - m_anchor.y;
        double r = std::sqrt(dx * dx + dy * dy);
        double step = 2 * std::numbers::pi / 16;
        double snapped = std::floor((std::atan2(dy, dx) + step / 2) / step) * step;
        x = int16_t(m_anchor.x + int32_t(std::cos(snapped) * r));
        y = int16_t(m_anchor.y + int32_t(std::sin(snapped) * r));
    }
    if (!m_points.empty()) m_points.back() = {x, y};
}

bool RyGraphic::MouseMove(int16_t x, int16_t y)
{
    if ((GetFlags() & kRyObjectFlagVisible) == 0 && !GetShowInvisibles()) return false;
    if ((GetFlags() & kRyObjectFlagDisabled) != 0 && GetEffectiveTool() == kRyToolBrowse)
        return false;
    if (HasState(kRyControlStateResizing)) ClearVertexCache();
    if (HasState(kRyControlStateCreating) && m_points.empty() && IsPointStyle(GetStyle()))
        StartPoints();
    if (!m_adding_points)
    {
        if (m_edit_tool != nullptr && m_edit_tool->MouseMove(x, y))
        {
            SetLastMouse(x, y);
            return true;
        }
        return RyControl::MouseMove(x, y);
    }
    RyRectangle old = GetRect();
    MovePoint(x, y);
    ComputeRectFromPoints();
    Changed(old);
    (void)RyObjectSendWithText(*this, "mouseMove",
                               (std::to_string(x) + "," + std::to_string(y)).c_str());
    NoteEdited(kRyPropertyPoints);
    return true;
}

void RyGraphic::EndPolygon()
{
    RyScreenContextGet().UngrabPointer();
    m_adding_points = false;
    PointerMouseUp(false, false);
}

bool RyGraphic::MouseDown(uint32_t button)
{
    if (m_adding_points && GetStyle() == kRyGraphicPolygon)
    {
        const RyPoint &first = m_points.front(), &last = m_points.back();
        if (m_points.size() > 1 && first.x == last.x && first.y == last.y)
            EndPolygon();
        else if (m_points.size() < m_capacity)
            m_points.push_back(m_points.back());
        m_anchor = {GetLastMouseX(), GetLastMouseY()};
        NoteEdited(kRyPropertyPoints);
        return true;
    }
    if (HasState(kRyControlStatePressed)) return false;
    ChangeState(true, kRyControlStatePressed);
    if (button != 1)
    {
        (void)RyObjectSendWithText(*this, "mouseDown", ButtonText(button));
        return true;
    }
    switch (GetEffectiveTool())
    {
    case kRyToolBrowse:
        // A script that handles the press keeps the tool from starting a drag.
        if (RyObjectSendWithText(*this, "mouseDown", "1") != kRyExecStatusNormal &&
            m_edit_tool != nullptr)
            (void)m_edit_tool->MouseDown(GetLastMouseX(), GetLastMouseY(), 1);
        return true;
    case kRyToolGraphic:
    case kRyToolPointer:
        if (m_edit_tool == nullptr || !m_edit_tool->MouseDown(GetLastMouseX(), GetLastMouseY(), 1))
            PointerMouseDown(true);
        return true;
    case kRyToolHelp:
        return true;
    default:
        return false;
    }
}

bool RyGraphic::MouseUp(uint32_t button, bool released_outside)
{
    if (m_adding_points && GetStyle() == kRyGraphicPolygon) return true;
    if (!HasState(kRyControlStatePressed)) return false;
    ChangeState(false, kRyControlStatePressed);
    m_adding_points = false;
    uint32_t tool = GetEffectiveTool();
    bool outside =
        released_outside || !RyRectangleContainsPoint(GetRect(), GetLastMouseX(), GetLastMouseY());
    if (button == 1 && (tool == kRyToolGraphic || tool == kRyToolPointer))
    {
        if (m_edit_tool != nullptr) (void)m_edit_tool->MouseUp(GetLastMouseX(), GetLastMouseY(), 1);
        PointerMouseUp(false, released_outside);
        return true;
    }
    if (button == 1 && tool == kRyToolHelp)
    {
        (void)RyObjectSend(*this, "help");
        return true;
    }
    if (button == 1 && tool != kRyToolBrowse) return false;
    if (button == 1 && m_edit_tool != nullptr)
        (void)m_edit_tool->MouseUp(GetLastMouseX(), GetLastMouseY(), 1);
    (void)RyObjectSendWithText(*this, outside ? "mouseRelease" : "mouseUp", ButtonText(button));
    return true;
}

bool RyGraphic::MouseDoubleUp(uint32_t button)
{
    if (!(m_adding_points && GetStyle() == kRyGraphicPolygon))
        return RyControl::MouseDoubleUp(button);
    ChangeState(false, kRyControlStatePressed);
    // The double click's first press added a point the polygon does not end with.
    if (m_points.size() > 2) m_points.pop_back();
    RyRectangle old = GetRect();
    ComputeRectFromPoints();
    Changed(old);
    EndPolygon();
    return true;
}

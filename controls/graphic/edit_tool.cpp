// The gradient and point edit tools. A drag keeps the offset between the press and the handle's
// centre, so the handle does not jump to the mouse; each move redraws the handles where they
// were and where they now are.
#include "controls/graphic/edit_tool.h"

#include "controls/graphic/graphic.h"
#include "foundation/values/owned.h"
#include "objects/appearance/geometry.h"
#include "platform/interface/screen_context.h"
#include "stack/card/card.h"
#include "stack/core/lock_state.h"
#include "stack/drawing/context.h"
#include "stack/window/engine_view.h"

namespace
{

// Both tools keep a drag as a handle index and an offset: MouseDown finds the handle and stores
// them, MouseMove places the handle from them, and MouseUp sets the index back to -1, which means
// idle. While idle, MouseMove only answers whether a handle is under the mouse. The gradient tool
// asks for redraws and sends mouseMove itself, while the point tool hands each change to the
// graphic's SetPoint. Coordinates are worked out in wider integers and cut back to 16 bits when
// stored.
constexpr uint16_t kShiftKey = 1;
// The selection handles' colour while the engine's setting is out of this floor's reach.
constexpr RyColor kHandleColor = {0, 0, 0};

// A point with both coordinates at -32768 is a break between two runs of points. It has no handle,
// and hit tests, drawing and bounds all skip it.
bool IsSeparator(const RyPoint &point)
{
    return point.x == -32768 && point.y == -32768;
}

// Does nothing while the graphic has no card.
void RedrawArea(RyGraphic &graphic, const RyRectangle &area)
{
    if (RyCard *card = graphic.GetCard()) card->RedrawSelectionArea(area);
}

// The drawing state every handle set starts from.
void BeginHandles(RyContext &context, const RyGraphic &graphic)
{
    // The caller still sets the foreground colour, and puts the quality back to 0 when done, as
    // this may have raised it to 1.
    context.SetOpacity(255);
    context.SetInk(kRyInkSrcCopy);
    context.SetFillStyle(kRyFillSolid, nullptr, 0, 0);
    context.SetLineAttributes(1, kRyLineSolid, kRyCapButt, kRyJoinBevel);
    context.SetQuality((graphic.GetFlags() & kRyGraphicFlagAntialiased) != 0 ? 1 : 0);
}

// Carries the mouse's position, not the handle's. The name is owned by a temporary that lasts
// until the call returns, and the message's result is ignored.
void SendMove(RyGraphic &graphic, int16_t x, int16_t y)
{
    (void)graphic.MessageWithTwoIntegers(RyOwned<RyName>(RyNAME("mouseMove")).get(), x, y);
}

} // namespace

RyRectangle RyEditTool::HandleAt(RyPoint point)
{
    // Halving rounds down: with a size of 8, a point at 100 gets a square starting at 96.
    int32_t size = RySelectionHandleSize;
    return {int16_t(point.x - size / 2), int16_t(point.y - size / 2), uint16_t(size),
            uint16_t(size)};
}

RyGraphicGradient *RyGradientEditTool::Gradient() const
{
    // Any mode but the fill one means the stroke gradient. The result may be null, so each caller
    // tests it first.
    return m_mode == kRyGraphicEditFillGradient ? m_graphic.GetFillGradient()
                                                : m_graphic.GetStrokeGradient();
}

RyPoint RyGradientEditTool::TurnVia(RyPoint from, RyPoint old_to, RyPoint old_via, RyPoint new_to)
{
    // Treats the offsets from the origin as complex numbers: via is multiplied by new to over old
    // to, where a / w and c / w are the real and imaginary parts of that quotient. With from (0,
    // 0), old to (100, 0), old via (0, 50) and new to (0, 200), w is 10000, a is 0 and c is 20000,
    // so via goes to (-100, 0): a quarter turn and twice the length.
    int64_t ux = old_to.x - from.x, uy = old_to.y - from.y;
    int64_t w = ux * ux + uy * uy;
    // With the old to on top of from there is no direction or length to turn by, and w would
    // divide by zero.
    if (w <= 0) return old_via;
    int64_t nx = new_to.x - from.x, ny = new_to.y - from.y;
    int64_t vx = old_via.x - from.x, vy = old_via.y - from.y;
    int64_t a = nx * ux + ny * uy;
    int64_t c = ny * ux - uy * nx;
    return {int16_t(from.x + (a * vx - c * vy) / w), int16_t(from.y + (a * vy + c * vx) / w)};
}

int32_t RyGradientEditTool::HitHandle(int16_t x, int16_t y)
{
    RyGraphicGradient *gradient = Gradient();
    if (gradient == nullptr) return -1;
    // Via is tested first, so that it wins where it covers another handle.
    for (RyGraphicGradient::Handle handle :
         {RyGraphicGradient::kVia, RyGraphicGradient::kTo, RyGraphicGradient::kFrom})
        if (RyRectangleContainsPoint(HandleAt(gradient->GetPoint(handle)), x, y))
            return int32_t(handle);
    return -1;
}

bool RyGradientEditTool::MouseDown(int16_t x, int16_t y, uint32_t)
{
    RyGraphicGradient *gradient = Gradient();
    if (gradient == nullptr) return false;
    int32_t handle = HitHandle(x, y);
    if (handle < 0) return false;
    // The positions at the press are kept so that each move turns via from them. Turning it from
    // the previous move's result would add up rounding errors.
    if (handle == RyGraphicGradient::kTo)
    {
        gradient->ReleaseCapture();
        m_old_to = gradient->GetPoint(RyGraphicGradient::kTo);
        m_old_via = gradient->GetPoint(RyGraphicGradient::kVia);
    }
    RyPoint point = gradient->GetPoint(RyGraphicGradient::Handle(handle));
    m_dragged = handle;
    // A handle at (100, 100) pressed at (103, 98) stores (3, -2); moving the mouse to (153, 98)
    // then puts it at (150, 100).
    m_offset_x = x - point.x;
    m_offset_y = y - point.y;
    return true;
}

bool RyGradientEditTool::MouseMove(int16_t x, int16_t y)
{
    RyGraphicGradient *gradient = Gradient();
    if (gradient == nullptr) return false;
    if (m_dragged < 0) return HitHandle(x, y) >= 0;
    // The bounds come from the gradient's current points, so the old area must be redrawn before
    // any point changes; the second call below covers the new one.
    RedrawArea(m_graphic, GetBounds());
    bool shift = (RyScreenContextGet().GetModifierState() & kShiftKey) != 0;
    RyPoint to_point = {int16_t(x - m_offset_x), int16_t(y - m_offset_y)};
    switch (m_dragged)
    {
    case RyGraphicGradient::kFrom:
    {
        // Copied before the origin is overwritten, because the other two points move by the
        // difference.
        RyPoint from = gradient->GetPoint(RyGraphicGradient::kFrom);
        gradient->SetPoint(RyGraphicGradient::kFrom, to_point);
        // Without Shift the whole gradient follows its origin.
        if (!shift)
            for (RyGraphicGradient::Handle other :
                 {RyGraphicGradient::kTo, RyGraphicGradient::kVia})
            {
                RyPoint p = gradient->GetPoint(other);
                gradient->SetPoint(other, {int16_t(p.x + to_point.x - from.x),
                                           int16_t(p.y + to_point.y - from.y)});
            }
        break;
    }
    case RyGraphicGradient::kTo:
        gradient->SetPoint(RyGraphicGradient::kTo, to_point);
        // With Shift down via stays put, and the remembered pair is renewed at every move. If
        // Shift is let go in mid-drag, via turns on from where it is instead of jumping to where
        // the press would have put it.
        if (shift)
        {
            m_old_to = to_point;
            m_old_via = gradient->GetPoint(RyGraphicGradient::kVia);
        }
        else
            gradient->SetPoint(RyGraphicGradient::kVia,
                               TurnVia(gradient->GetPoint(RyGraphicGradient::kFrom), m_old_to,
                                       m_old_via, to_point));
        break;
    default:
        gradient->SetPoint(RyGraphicGradient::kVia, to_point);
        break;
    }
    gradient->ReleaseCapture();
    RedrawArea(m_graphic, GetBounds());
    // The whole graphic is redrawn because its gradient has changed; the handles need their own
    // redraw as they can lie outside it.
    m_graphic.RedrawAll();
    // Sent last, when the points are already in place; nothing of the tool is used after it.
    SendMove(m_graphic, x, y);
    return true;
}

// The position is not used: the handle stays where the last move put it.
bool RyGradientEditTool::MouseUp(int16_t, int16_t, uint32_t)
{
    if (m_dragged < 0) return false;
    m_dragged = -1;
    return true;
}

void RyGradientEditTool::Draw(RyContext &context)
{
    RyGraphicGradient *gradient = Gradient();
    // No handles are shown while a scripted drag is on, or when the gradient is gone.
    if (RyScriptedDrag || gradient == nullptr) return;
    BeginHandles(context, m_graphic);
    context.SetForeground(RyContext::GetBlack());
    RyPoint from = gradient->GetPoint(RyGraphicGradient::kFrom);
    // The lines go first, so that the handles drawn afterwards cover their ends.
    for (RyGraphicGradient::Handle end : {RyGraphicGradient::kTo, RyGraphicGradient::kVia})
    {
        RyPoint p = gradient->GetPoint(end);
        context.DrawLine(from.x, from.y, p.x, p.y);
    }
    context.SetOpacity(255);
    context.SetForeground(kHandleColor);
    for (RyGraphicGradient::Handle handle :
         {RyGraphicGradient::kFrom, RyGraphicGradient::kTo, RyGraphicGradient::kVia})
        context.FillSegment(HandleAt(gradient->GetPoint(handle)), 0, 360, false);
    // Undoes the quality BeginHandles may have set for an antialiased graphic.
    context.SetQuality(0);
}

RyRectangle RyGradientEditTool::GetBounds()
{
    RyGraphicGradient *gradient = Gradient();
    // Without a gradient the area is empty. Otherwise it spans all three squares, and so takes in
    // the lines between their centres too.
    RyRectangle bounds = {0, 0, 0, 0};
    if (gradient == nullptr) return bounds;
    for (RyGraphicGradient::Handle handle :
         {RyGraphicGradient::kFrom, RyGraphicGradient::kTo, RyGraphicGradient::kVia})
        bounds = RyRectangleUnion(bounds, HandleAt(gradient->GetPoint(handle)));
    return bounds;
}

int32_t RyPointEditTool::HitHandle(int16_t x, int16_t y)
{
    const std::vector<RyPoint> &points = m_graphic.GetPoints();
    // The lowest index wins where handles overlap. For a closed run that is its first point, not
    // the equal last one, and MouseDown counts on this when it looks for the partner.
    for (size_t i = 0; i < points.size(); i++)
        if (!IsSeparator(points[i]) && RyRectangleContainsPoint(HandleAt(points[i]), x, y))
            return int32_t(i);
    return -1;
}

bool RyPointEditTool::MouseDown(int16_t x, int16_t y, uint32_t)
{
    // Cleared before the hit test, so that a partner from an earlier drag cannot survive a press
    // that misses.
    m_partner = -1;
    int32_t index = HitHandle(x, y);
    if (index < 0) return false;
    const std::vector<RyPoint> &points = m_graphic.GetPoints();
    m_dragged = index;
    m_offset_x = x - points[size_t(index)].x;
    m_offset_y = y - points[size_t(index)].y;
    // The first point of a closed run is its last one too: both move together.
    if (index == 0 || IsSeparator(points[size_t(index) - 1]))
    {
        // Walks to the end of the run, which is the point before the next separator or the last of
        // all.
        size_t last = size_t(index);
        while (last + 1 < points.size() && !IsSeparator(points[last + 1]))
            last++;
        const RyPoint &first = points[size_t(index)], &end = points[last];
        // A run of one point is its own end and has no partner. For (0, 0), (10, 0), (10, 10), (0,
        // 0) a press on point 0 finds the end at 3, so 3 is dragged with 0 as partner. The offset
        // holds for both, as they share one place.
        if (last != size_t(index) && first.x == end.x && first.y == end.y)
        {
            m_dragged = int32_t(last);
            m_partner = index;
        }
    }
    return true;
}

bool RyPointEditTool::MouseMove(int16_t x, int16_t y)
{
    if (m_dragged < 0) return !m_graphic.GetPoints().empty() && HitHandle(x, y) >= 0;
    int16_t px = int16_t(x - m_offset_x), py = int16_t(y - m_offset_y);
    // The last argument is true only on the final SetPoint of a move: at once for a lone point,
    // and on the partner's call for a closed run, when both ends agree again.
    m_graphic.SetPoint(uint32_t(m_dragged), px, py, m_partner < 0);
    if (m_partner >= 0) m_graphic.SetPoint(uint32_t(m_partner), px, py, true);
    return true;
}

bool RyPointEditTool::MouseUp(int16_t, int16_t, uint32_t)
{
    if (m_dragged < 0) return false;
    m_dragged = -1;
    m_partner = -1;
    return true;
}

void RyPointEditTool::Draw(RyContext &context)
{
    const std::vector<RyPoint> &points = m_graphic.GetPoints();
    if (points.empty()) return;
    BeginHandles(context, m_graphic);
    context.SetForeground(kHandleColor);
    // A closed run's shared point is drawn twice at the same place.
    for (const RyPoint &point : points)
        if (!IsSeparator(point)) context.FillSegment(HandleAt(point), 0, 360, false);
    context.SetQuality(0);
}

RyRectangle RyPointEditTool::GetBounds()
{
    RyRectangle bounds = {0, 0, 0, 0};
    // A separator taken as a point would stretch the area to the far corner of the coordinate
    // space. With no points the area is empty.
    for (const RyPoint &point : m_graphic.GetPoints())
        if (!IsSeparator(point)) bounds = RyRectangleUnion(bounds, HandleAt(point));
    return bounds;
}

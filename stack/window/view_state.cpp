// The stack's view: where the stack sits, how large its window is on the screen and how stack
// points reach window pixels, all derived from the rectangle a script last asked for, the
// scale factor and the full-screen mode.
#include <algorithm>
#include <cmath>

#include "objects/appearance/geometry.h"
#include "objects/appearance/rectangle_conversions.h"
#include "platform/interface/screen_context.h"
#include "stack/card/card.h"
#include "stack/core/stack.h"
#include "stack/window/redraw.h"

namespace
{

// Halves go away from zero on both sides: 2.5 gives 3 and -2.5 gives -3.
int32_t RoundHalfAway(float value)
{
    return int32_t(value >= 0 ? std::floor(value + 0.5f) : std::ceil(value - 0.5f));
}

int32_t Clamp(int32_t value, int32_t low, int32_t high)
{
    return value < low ? low : value > high ? high : value;
}

// Each edge to the nearest whole pixel, so that geometry taken back from screen units does not
// drift by a pixel each time.
RyRectangle RoundedToNearest(const RyGRectangle &rect)
{
    // The far edges are rounded themselves, not the size: x 0.4 with width 10.2 gives edges 0 and
    // 11, so width 11, where rounding the width alone would give 10.
    int32_t left = RoundHalfAway(rect.x), top = RoundHalfAway(rect.y);
    int32_t right = RoundHalfAway(rect.x + rect.width);
    int32_t bottom = RoundHalfAway(rect.y + rect.height);
    // Limited to what the rectangle's 16-bit fields hold, since a plain cast would wrap; a
    // negative size becomes 0.
    return {int16_t(Clamp(left, -32768, 32767)), int16_t(Clamp(top, -32768, 32767)),
            uint16_t(Clamp(right - left, 0, 65535)), uint16_t(Clamp(bottom - top, 0, 65535))};
}

RyGRectangle ToFloat(const RyRectangle &rect)
{
    return {float(rect.x), float(rect.y), float(rect.width), float(rect.height)};
}

bool SameRect(const RyRectangle &a, const RyRectangle &b)
{
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

// Compared exactly, so even the smallest change of scale or offset makes UpdateView store the
// transform and redraw.
bool SameTransform(const RyGAffineTransform &a, const RyGAffineTransform &b)
{
    return a.a == b.a && a.b == b.b && a.c == b.c && a.d == b.d && a.tx == b.tx && a.ty == b.ty;
}

// The shared area in square pixels, in 64 bits because 65535 by 65535 does not fit in 32.
int64_t Overlap(const RyRectangle &a, const RyRectangle &b)
{
    RyRectangle common = RyRectangleIntersect(a, b);
    return int64_t(common.width) * common.height;
}

// Works on doubled coordinates so that a centre on a half pixel stays whole. The result is four
// times the squared distance, good only for comparing.
int64_t CentreDistance(const RyRectangle &a, const RyRectangle &b)
{
    int64_t dx = (2 * int64_t(a.x) + a.width) - (2 * int64_t(b.x) + b.width);
    int64_t dy = (2 * int64_t(a.y) + a.height) - (2 * int64_t(b.y) + b.height);
    return dx * dx + dy * dy;
}

// The transform that fits content of c's size into the full-screen window w.
RyGAffineTransform FitTransform(uint32_t mode, const RyRectangle &c, const RyRectangle &w)
{
    // Empty content would divide by zero below; ComputeView's default case gets here with a 0 by 0
    // rectangle.
    if (c.width == 0 || c.height == 0) return RyGAffineTransformMakeIdentity();
    // For 800 by 600 content on a 1920 by 1080 window, sx is 2.4 and sy 1.8: exact fit stretches
    // by both, no-border takes 2.4 and cuts content off, the other two take 1.8 and leave borders.
    float sx = float(w.width) / c.width, sy = float(w.height) / c.height;
    switch (mode)
    {
    case kRyFullscreenExactFit:
        return RyGAffineTransformMakeScale(sx, sy);
    case kRyFullscreenLetterbox:
    case kRyFullscreenShowAll:
    case kRyFullscreenNoBorder:
    {
        float s = mode == kRyFullscreenNoBorder ? std::max(sx, sy) : std::min(sx, sy);
        // The content's centre is moved to the origin, scaled there, then moved to the window's
        // middle. At 1.8, content 800 wide becomes 1440 and starts at 960 - 720 = 240 in a window
        // 1920 wide.
        RyGAffineTransform t = RyGAffineTransformMakeTranslation(w.width / 2.0f, w.height / 2.0f);
        t = RyGAffineTransformConcat(t, RyGAffineTransformMakeScale(s, s));
        return RyGAffineTransformConcat(
            t, RyGAffineTransformMakeTranslation(-c.width / 2.0f, -c.height / 2.0f));
    }
    case kRyFullscreenNoScale:
    {
        // The window's own origin is taken off again, because the transform leads to window
        // coordinates, not screen ones.
        RyRectangle centred = RyRectangleCenter(w, c.width, c.height);
        return RyGAffineTransformMakeTranslation(float(centred.x - w.x), float(centred.y - w.y));
    }
    default:
        return RyGAffineTransformMakeIdentity();
    }
}

// Down to the nearest whole value, or up with ceiling: a value a float's rounding left a hair
// from a whole one counts as that one, so that a border pixel is not lost to the inverse.
double Snapped(double value)
{
    double whole = std::round(value);
    return std::fabs(value - whole) < 1e-3 ? whole : value;
}

// The window's client area taken back into the stack, inwards, the inverse worked in doubles.
RyRectangle VisibleStackRect(const RyRectangle &window, const RyGAffineTransform &t)
{
    // Only scales and translations reach here, so each axis inverts on its own.
    if (t.a == 0 || t.d == 0) return {0, 0, 0, 0};
    // Solves window = t.a * stack + t.tx for each window edge. With scale 1.8 and offset 240, a
    // window 1920 wide reaches from about -133.3 to 933.3 in the stack.
    double left = Snapped((0 - double(t.tx)) / t.a);
    double right = Snapped((double(window.width) - t.tx) / t.a);
    double top = Snapped((0 - double(t.ty)) / t.d);
    double bottom = Snapped((double(window.height) - t.ty) / t.d);
    // The smaller edge and the absolute difference keep the rectangle upright should a negative
    // scale swap the edges.
    RyGRectangle mapped = {float(std::min(left, right)), float(std::min(top, bottom)),
                           float(std::fabs(right - left)), float(std::fabs(bottom - top))};
    return RyRectangleFromGRectangleInterior(mapped);
}

// Fractions are dropped towards zero, so 2.9 gives 2 and -2.9 gives -2.
RyPoint MapPoint(RyPoint point, const RyGAffineTransform &transform)
{
    RyGPoint mapped = RyGPointApplyAffineTransform({float(point.x), float(point.y)}, transform);
    auto towards_zero = [](float value) {
        // The range is tested before the cast, since converting a float too large for the integer
        // type is undefined.
        return int16_t(value < -32768.0f ? -32768 : value > 32767.0f ? 32767 : int32_t(value));
    };
    return {towards_zero(mapped.x), towards_zero(mapped.y)};
}

} // namespace

// Picks the display that shares the largest area with the rectangle or, when none shares any, the
// one whose centre is nearest.
RyRectangle RyStack::FindDisplayRect(const RyRectangle &rect)
{
    RyScreenContext &screen = RyScreenContextGet();
    // The list stays the screen's.
    RyDisplayInfo *displays = nullptr;
    uint32_t count = 0;
    // Without a display list the whole screen, taken from 0,0, stands in.
    if (!screen.ListDisplays(false, displays, count) || displays == nullptr || count == 0)
        return {0, 0, screen.GetWidth(), screen.GetHeight()};
    const RyDisplayInfo *best = nullptr;
    int64_t best_overlap = 0;
    for (uint32_t i = 0; i < count; i++)
    {
        int64_t overlap = Overlap(displays[i].viewport, rect);
        // Strictly greater, so on a tie the display listed first wins, and one with no shared area
        // is not picked here.
        if (overlap > best_overlap) best = &displays[i], best_overlap = overlap;
    }
    if (best == nullptr)
    {
        best = &displays[0];
        for (uint32_t i = 1; i < count; i++)
            if (CentreDistance(displays[i].viewport, rect) < CentreDistance(best->viewport, rect))
                best = &displays[i];
    }
    return screen.GetDisplayViewport(*best);
}

// Caps the size of a resizable stack only; the position stays, and the minimum limits play no part
// here.
RyRectangle RyStack::ConstrainToMaximumSize(const RyRectangle &rect) const
{
    if ((GetFlags() & kRyStackFlagResizable) == 0) return rect;
    RyRectangle limited = rect;
    if (limited.width > m_max_width) limited.width = m_max_width;
    if (limited.height > m_max_height) limited.height = m_max_height;
    return limited;
}

// Works in scaled units: the request is limited and multiplied by the scale factor, the window is
// derived from that, and the stack's rectangle is the same content divided by the scale again. It
// changes no member, so UpdateView decides what to store.
void RyStack::ComputeView(const RyRectangle &requested, RyRectangle &r_stack, RyRectangle &r_window,
                          RyGAffineTransform &r_transform) const
{
    const float s = m_scale_factor;
    RyGAffineTransform scale = RyGAffineTransformMakeScale(s, s);
    RyGRectangle content =
        RyGRectangleApplyAffineTransform(ToFloat(ConstrainToMaximumSize(requested)), scale);
    RyGAffineTransform fit = RyGAffineTransformMakeIdentity();
    if (m_full_screen)
    {
        const RyRectangle &display = m_fullscreen_display;
        switch (m_fullscreen_mode)
        {
        case kRyFullscreenFit:
            // The request is dropped and the stack takes the display's size: 1920 by 1080 at scale
            // 2 gives a stack of 960 by 540.
            content = ToFloat(display);
            break;
        case kRyFullscreenNoScale:
            content.x = display.x + display.width / 2.0f - content.width / 2.0f;
            content.y = display.y + display.height / 2.0f - content.height / 2.0f;
            break;
        case kRyFullscreenExactFit:
        case kRyFullscreenLetterbox:
        case kRyFullscreenNoBorder:
        case kRyFullscreenShowAll:
            break;
        default:
            content = {0, 0, 0, 0};
            break;
        }
        // In full screen the window covers the display in every mode; only the transform places
        // the content within it.
        r_window = display;
        fit = FitTransform(m_fullscreen_mode, RyRectangleFromGRectangleInterior(content), display);
    }
    else
        r_window = RyRectangleFromGRectangleExterior(content);
    // Only the scale is undone, not the fit, so a letterboxed stack keeps the size asked for. The
    // scale must not be zero, which SetScaleFactorSetting ensures for the values it takes.
    r_stack = RoundedToNearest(
        RyGRectangleApplyAffineTransform(content, RyGAffineTransformInvert(scale)));
    // The scale acts on a stack point first and the fit after it, because the fit was worked out
    // for content already scaled.
    r_transform = RyGAffineTransformConcat(fit, scale);
}

// Brings the derived state in line with m_requested_rect, the scale and the full-screen mode, so
// it must run after any of them changes. It does not set the stack's own rectangle; callers pass
// m_view_stack_rect to TakeViewRect for that.
void RyStack::UpdateView(bool keep_on_screen)
{
    RyRectangle window;
    RyGAffineTransform transform;
    ComputeView(m_requested_rect, m_view_stack_rect, window, transform);
    RyRectangle visible = VisibleStackRect(window, transform);
    // These two modes show nothing of the card beyond the stack's edges: a visible range of -133
    // to 933 is cut to 0 to 800. The other modes keep the extra area.
    if (m_full_screen &&
        (m_fullscreen_mode == kRyFullscreenLetterbox || m_fullscreen_mode == kRyFullscreenNoScale))
        visible = RyRectangleIntersect(visible,
                                       {0, 0, m_view_stack_rect.width, m_view_stack_rect.height});
    if (!SameRect(visible, m_visible_rect) || !SameTransform(transform, m_view_transform))
    {
        m_visible_rect = visible;
        m_view_transform = transform;
        if (GetOpenCount() > 0 && (GetFlags() & kRyObjectFlagVisible) != 0 &&
            m_current_card != nullptr)
            DirtyRect(GetVisibleCardRect());
    }
    if (keep_on_screen)
    {
        // Moves the window alone; m_view_stack_rect keeps the place worked out above.
        RyRectangle area = FindDisplayRect(window);
        window = RyRectangleMoveInside(window, area.x, area.y, area.width, area.height);
    }
    SetWindowRect(window);
}

// Returns the rectangle the stack really gets, which may differ from the request: a resizable
// stack with a maximum width of 500 asked for 800 gets 500.
RyRectangle RyStack::SetRequestedRect(const RyRectangle &rect)
{
    m_requested_rect = rect;
    UpdateView(false);
    return m_view_stack_rect;
}

void RyStack::SetWindowRect(const RyRectangle &rect)
{
    if (SameRect(rect, m_window_rect)) return;
    // Recorded even when the window itself moves later, so the tile cache below already works with
    // the new size.
    m_window_rect = rect;
    const RyRectangle whole = {0, 0, rect.width, rect.height};
    if (HasWindow())
    {
        // A locked screen shows nothing new: the window moves with the next update.
        if (RyRedrawIsScreenLocked() && GetOpenCount() > 0 &&
            (GetFlags() & kRyObjectFlagVisible) != 0)
        {
            // While this is set under the lock, Reconfigure ignores the window's old geometry
            // instead of taking it back over the new one.
            m_geometry_pending = true;
            // What the window reported earlier under this lock is overruled.
            m_geometry_to_take = false;
            RyRedrawSetScreenDirty();
        }
        else
        {
            DirtyWindowRect(whole);
            SetWindowGeometry();
        }
    }
    UpdateTileCacheViewport();
    if (m_full_screen) DirtyWindowRect(whole);
}

RyRectangle RyStack::GetVisibleCardRect() const
{
    RyRectangle card = m_visible_rect;
    // Added in 32 bits and then limited, as the sum with the scroll can leave the 16-bit range.
    int32_t y = int32_t(card.y) + m_scroll;
    card.y = int16_t(Clamp(y, -32768, 32767));
    return card;
}

void RyStack::SetFullscreenMode(uint32_t mode)
{
    if (mode == m_fullscreen_mode) return;
    // Read before the mode changes, to be compared with the answer afterwards; fonts are
    // recomputed only if it differs.
    bool printer = UsesPrinterMetrics();
    m_fullscreen_mode = mode;
    UpdateView(false);
    TakeViewRect(m_view_stack_rect);
    // A held stack has its fonts though it reads closed.
    if (printer != UsesPrinterMetrics() && (GetOpenCount() > 0 || IsHeldOpen())) RecomputeFonts();
}

void RyStack::SetScaleFactorSetting(float scale)
{
    // Written as a negated test so that NaN is refused along with zero and negative values, none
    // of which ComputeView could invert.
    if (!(scale > 0) || scale == m_scale_factor) return;
    m_scale_factor = scale;
    UpdateView(true);
    UpdateWindowShape();
    // A stack that fills its display changes size with the scale.
    TakeViewRect(m_view_stack_rect);
}

void RyStack::SetPixelScale(float scale)
{
    // Unlike the scale factor, an unusable value here falls back to 1 rather than being ignored.
    if (!(scale > 0)) scale = 1.0f;
    if (scale == m_pixel_scale) return;
    m_pixel_scale = scale;
    // The old tiles go first, then the viewport is updated, and only then is a frame rendered at
    // the new scale.
    FlushTileCache();
    UpdateTileCacheViewport();
    RenderTileCacheFrame();
    UpdateWindowShape();
}

void RyStack::UpdateWindowShape()
{
    // The shape image's mask is made at the window's scale by the image layer, which cannot make
    // masks yet: the window keeps its rectangle.
}

RyPoint RyStack::StackToWindowLoc(RyPoint point) const
{
    return MapPoint(point, GetViewTransform());
}

// Not an exact inverse of StackToWindowLoc, since both drop fractions: at scale 1.5, stack 1
// becomes window 1, which comes back as 0.
RyPoint RyStack::WindowToStackLoc(RyPoint point) const
{
    return MapPoint(point, RyGAffineTransformInvert(GetViewTransform()));
}

RyPoint RyStack::StackToGlobalLoc(RyPoint point) const
{
    return MapPoint(point, GetGlobalTransform());
}

RyPoint RyStack::GlobalToStackLoc(RyPoint point) const
{
    return MapPoint(point, RyGAffineTransformInvert(GetGlobalTransform()));
}

// Goes through global coordinates, the space both stacks share, and overwrites the arguments with
// the result.
void RyStack::TranslateLocToStack(const RyStack &other, int16_t &x_x, int16_t &x_y) const
{
    RyPoint mapped = other.GlobalToStackLoc(StackToGlobalLoc({x_x, x_y}));
    x_x = mapped.x;
    x_y = mapped.y;
}

void RyStack::SetFullScreen(bool on, const RyRectangle &screen)
{
    // Repeating the current state does nothing, even with another display; otherwise a second
    // switch on would overwrite the saved rectangle with the full-screen one.
    if (on == m_full_screen) return;
    bool printer = UsesPrinterMetrics();
    if (on)
    {
        m_saved_rect = GetRect();
        m_requested_rect = m_saved_rect;
        m_fullscreen_display = screen;
    }
    else
        m_requested_rect = m_saved_rect;
    m_full_screen = on;
    // Only marked here: RecreateWindow recomputes the fonts once the old window is released and
    // the view updated.
    if (printer != UsesPrinterMetrics() && (GetOpenCount() > 0 || IsHeldOpen()))
        m_fonts_stale = true;
    UpdateView(false);
    // Must come before RecreateWindow: on leaving full screen, EnsureWindow takes the request from
    // GetRect, which has to hold the restored rectangle by then.
    TakeViewRect(m_view_stack_rect);
    RecreateWindow();
}

// The scrollbar drawn in the engine's own looks (Windows 95, Motif, Appearance Manager and the
// Macintosh emulation) or through the native theme: trough, arrows, thumb, slider, ticks,
// progress chunks, the value text and the border.
#include <algorithm>
#include <cmath>
#include <iterator>

#include "controls/scrollbar/scrollbar.h"
#include "foundation/values/error.h"
#include "objects/appearance/font_cache.h"
#include "objects/appearance/geometry.h"
#include "stack/window/engine_view.h"

namespace
{

constexpr RyColor kMacLightGray = {0xE8E8, 0xE8E8, 0xE8E8};
constexpr RyColor kMacDarkGray = {0x7070, 0x7070, 0x7070};
// The Macintosh blue-grays, lightest first.
constexpr RyColor kMacShades[5] = {{0xCCCC, 0xCCCC, 0xFFFF},
                                   {0x9999, 0x9999, 0xFFFF},
                                   {0x6666, 0x6666, 0xCCCC},
                                   {0x3333, 0x3333, 0x9999},
                                   {0, 0, 0x5555}};
// The progress colour when the bar has none of its own.
constexpr RyColor kSystemHighlight = {0, 0, 0x8080};

// The slots are handed to SetDrawingColor and the two border values to Draw3DBorder.
enum : uint32_t
{
    kSlotFore = 0,
    kSlotBack = 1,
    kSlotTop = 4,
    kSlotBottom = 5,
    kSlotShadow = 6,
    kRaisedBorder = 1,
    kSunkenBorder = 2,
};

// True for the Macintosh look when no theme is emulated. It selects fixed shades and pixel offsets
// throughout this drawing, and a border one pixel wide whatever the bar's own border width is.
bool MacEmulation()
{
    return RyLookAndFeel == kRyLookMacintosh && RyThemeEmulatedLook == 0;
}

// A negative size becomes 0 here; cast directly, -3 would turn into a width of 65533. The trough
// and the progress chunks count on this when a bar is too short for its parts.
RyRectangle Rect(int32_t x, int32_t y, int32_t w, int32_t h)
{
    return {int16_t(x), int16_t(y), uint16_t(w > 0 ? w : 0), uint16_t(h > 0 ? h : 0)};
}

RyPoint Pt(int32_t x, int32_t y)
{
    return {int16_t(x), int16_t(y)};
}

// Sets the fill style along with the colour, so that a stipple from earlier drawing does not carry
// into the next fill.
void Solid(RyContext &context, const RyColor &color)
{
    context.SetForeground(color);
    context.SetFillStyle(kRyFillSolid, nullptr, 0, 0);
}

void Line(RyContext &context, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    context.DrawLine(int16_t(x1), int16_t(y1), int16_t(x2), int16_t(y2));
}

// The point count comes from the braced list itself, so adding or removing a point needs no other
// change.
template <size_t N> void Polyline(RyContext &context, const RyPoint (&points)[N], bool closed)
{
    context.DrawLines(points, uint16_t(N), closed);
}

} // namespace

// Prepares the context, lets the theme try first and falls back to the engine's own look if it
// declines. An isolated draw uses the context just as the caller set it up, so Begin and End are
// both left out.
void RyScrollbar::Draw(RyContext &context, const RyRectangle &, bool isolated, bool sprite)
{
    const RyRectangle &rect = GetRect();
    SetFlag(false, kRyScrollbarFlagOrientationMask);
    // The orientation is worked out from the shape at each draw. A square bar counts as vertical
    // here, although a new 20 × 20 bar starts out marked horizontal.
    SetFlag(rect.height < rect.width, kRyScrollbarFlagHorizontal);
    if (!isolated)
    {
        if (!sprite) context.SetInk(GetInk());
        if (const RyBitmapEffects *effects = GetBitmapEffects())
            (void)context.BeginWithEffects(*effects, rect);
        else
            (void)context.Begin(false);
    }
    // The theme's state is gathered only when a theme draws.
    bool themed = false;
    if (RyThemeEmulatedLook != 0)
    {
        RyThemeDrawInfo info;
        GetThemeState(info);
        // A false result means the theme drew nothing usable, and the whole bar is then drawn in
        // the own look.
        themed = context.DrawTheme(GetThemeWidgetType(), info);
    }
    if (themed)
    {
        // The value is added on top of the themed bar, placed by the same thumb rectangle the own
        // look uses.
        if (ShowsValue()) DrawValueText(context, GetThumbRect(m_thumb_pos));
    }
    else
        DrawOwnLook(context);
    if (!isolated) context.End();
}

// Paints from back to front: trough, arrows, then the progress fill or thumb, and the border last,
// so the frame lies over whatever touches the edge. The first matching trough case wins, and a bar
// that matches none keeps what is behind it.
void RyScrollbar::DrawOwnLook(RyContext &context)
{
    bool mac = MacEmulation();
    bool motif = RyLookAndFeel == kRyLookMotif;
    bool windows = RyLookAndFeel == kRyLookWindows95;
    bool horizontal = IsHorizontal();
    bool inactive = IsInactive();
    bool opaque = (GetFlags() & kRyObjectFlagOpaque) != 0;
    RyRectangle bar = GetBarRect();
    int16_t b = int16_t(mac ? 1 : GetBorderWidth());
    RyRectangle inner = RyRectangleInset(bar, b);
    context.SetLineAttributes(0, kRyLineSolid, kRyCapButt, kRyJoinMiter);

    // The trough.
    if (mac && inactive && !IsScale())
    {
        Solid(context, kMacLightGray);
        context.FillRect(inner, false);
    }
    else if (windows && IsPlain())
    {
        // This case does not look at the opaque flag or at whether the bar is inactive, so a plain
        // Windows bar always gets its stippled trough. The fill style goes back to solid
        // afterwards for the drawing that follows.
        context.SetForeground(RyContext::GetGray());
        context.SetBackground(RyContext::GetWhite());
        context.SetFillStyle(kRyFillOpaqueStippled, nullptr, 0, 0);
        context.FillRect(inner, false);
        context.SetFillStyle(kRyFillSolid, nullptr, 0, 0);
    }
    else if (!inactive && opaque && (motif || IsProgress() || !horizontal || (mac && IsPlain())))
    {
        // A horizontal scale outside Motif does not get here; DrawSlider draws its groove instead.
        SetDrawingColor(context, kSlotShadow, false, true, false);
        context.FillRect(inner, false);
        if (mac && IsPlain())
        {
            Solid(context, RyContext::GetBlack());
            if (horizontal)
            {
                // Each arrow is a square as wide as the bar is high, and a black line parts it
                // from the trough. With inner at x 1, 198 wide and 18 high, the lines stand at 19
                // and 180 and the sunken trough fills 20 to 179 between them.
                Line(context, inner.x + inner.height, inner.y, inner.x + inner.height,
                     inner.y + inner.height);
                int32_t x = inner.x + inner.width - inner.height - 1;
                Line(context, x, inner.y, x, inner.y + inner.height);
                RyObject::Draw3DBorder(context,
                                       Rect(inner.x + inner.height + 1, inner.y,
                                            inner.width - 2 * inner.height - 2, inner.height),
                                       kSunkenBorder, 1);
            }
            else
            {
                // The same layout turned upright, with the bar's width as the side of the arrow
                // squares.
                Line(context, inner.x, inner.y + inner.width, inner.x + inner.width,
                     inner.y + inner.width);
                int32_t y = inner.y + inner.height - inner.width - 1;
                Line(context, inner.x, y, inner.x + inner.width, y);
                RyObject::Draw3DBorder(context,
                                       Rect(inner.x, inner.y + inner.width + 1, inner.width,
                                            inner.height - 2 * inner.width - 2),
                                       kSunkenBorder, 1);
            }
        }
    }

    // The arrows of a plain scrollbar.
    if (IsPlain())
    {
        // The held part is shared by all bars, so an arrow is drawn pushed in only if this bar is
        // the pressed one.
        bool pressed = HasState(kRyControlStatePressed);
        bool first = pressed && RyScrollbarPart == kRyScrollPartLineDec;
        bool second = pressed && RyScrollbarPart == kRyScrollPartLineInc;
        // Inactive arrows in the Macintosh emulation have no box; the gray lines drawn further
        // down part them from the trough instead.
        bool box = !(mac && inactive);
        if (horizontal)
        {
            DrawArrow(context, inner.x, inner.y, inner.height, kRyArrowLeft, box, first);
            DrawArrow(context, int16_t(inner.x + inner.width - inner.height), inner.y, inner.height,
                      kRyArrowRight, box, second);
        }
        else
        {
            DrawArrow(context, inner.x, inner.y, inner.width, kRyArrowUp, box, first);
            DrawArrow(context, inner.x, int16_t(inner.y + inner.height - inner.width), inner.width,
                      kRyArrowDown, box, second);
        }
        if (mac && inactive)
        {
            Solid(context, RyContext::GetGray());
            if (horizontal)
                for (int32_t x : {inner.x + inner.height, inner.x + inner.width - inner.height})
                    Line(context, x, inner.y, x, inner.y + inner.height);
            else
                for (int32_t y : {inner.y + inner.width, inner.y + inner.height - inner.width})
                    Line(context, inner.x, y, inner.x + inner.width, y);
        }
    }

    if (IsProgress())
    {
        // Leaves one pixel between the fill and the inside of the border; DrawMacProgress widens
        // its own part again to cover that gap.
        RyRectangle fill = RyRectangleInset(inner, 1);
        // An empty range has no fraction to fill.
        double range = m_end_value - m_start_value;
        if (range != 0)
        {
            // Works for a backward range too: from 100 to 0, position 25 gives -75 / -100, which
            // is 0.75. The position may lie outside the range, as SetThumbPos does not clamp, so
            // the fraction is not sure to stay between 0 and 1.
            double fraction = (m_thumb_pos - m_start_value) / range;
            // The Macintosh drawing takes the x coordinate where the fill ends, while the chunks
            // take a length.
            if (mac && horizontal)
                DrawMacProgress(context, fill, fill.x + int32_t(fraction * fill.width));
            else
                DrawProgressChunks(context, fill,
                                   int32_t(fraction * (horizontal ? fill.width : fill.height)));
        }
    }
    else
    {
        RyRectangle thumb = GetThumbRect(m_thumb_pos);
        // DrawSlider places its own value text or ticks. Vertical scales and Motif scales go
        // through DrawThumb instead, and their text is added here.
        if (IsScale() && !motif && horizontal)
            DrawSlider(context, inner, thumb);
        else
        {
            // An inactive bar shows no thumb, which covers both a disabled bar and a plain one
            // whose thumb fills the range.
            if (!inactive && thumb.width != 0 && thumb.height != 0) DrawThumb(context, thumb);
            if (ShowsValue()) DrawValueText(context, RyRectangleInset(thumb, 2));
        }
    }

    // The border.
    if ((GetFlags() & kRyObjectFlagShowBorder) == 0) return;
    if (mac)
    {
        if (IsProgress())
        {
            int32_t x = bar.x, y = bar.y, w = bar.width, h = bar.height;
            if (inactive)
            {
                // An inactive progress bar gets two plain rings, one inside the other, and none of
                // the shading of the active frame.
                SetDrawingColor(context, kSlotTop, false, true, false);
                Polyline(context,
                         {Pt(x, y), Pt(x, y + h - 1), Pt(x + w - 1, y + h - 1), Pt(x + w - 1, y)},
                         true);
                SetDrawingColor(context, kSlotFore, false, true, false);
                Polyline(context,
                         {Pt(x + 1, y + 1), Pt(x + 1, y + h - 2), Pt(x + w - 2, y + h - 2),
                          Pt(x + w - 2, y + 1)},
                         true);
                return;
            }
            // The outer ring is dark along the top and left and in the top colour along the bottom
            // and right, which makes the bar look sunken; the black ring inside it closes the
            // frame.
            Solid(context, kMacDarkGray);
            Polyline(context, {Pt(x, y + h), Pt(x, y), Pt(x + w - 1, y)}, false);
            SetDrawingColor(context, kSlotTop, false, true, false);
            Polyline(context, {Pt(x, y + h - 1), Pt(x + w - 1, y + h - 1), Pt(x + w - 1, y)},
                     false);
            Solid(context, RyContext::GetBlack());
            Polyline(context,
                     {Pt(x + 1, y + 1), Pt(x + 1, y + h - 2), Pt(x + w - 2, y + h - 2),
                      Pt(x + w - 2, y + 1)},
                     true);
        }
        else if (!(IsScale() && horizontal))
            RyObject::DrawBorder(context, bar, 1);
        return;
    }
    // A horizontal scale has no frame here or in the Macintosh emulation; the groove from
    // DrawSlider is its only outline.
    if (windows && IsScale() && horizontal) return;
    if ((GetFlags() & kRyObjectFlagThreeD) != 0)
        RyObject::Draw3DBorder(context, bar, kSunkenBorder, GetBorderWidth());
    else
        RyObject::DrawBorder(context, bar, GetBorderWidth());
}

// Fills the thumb, then adds edges and grip, then the middle line of a scale. The fill and the
// middle line are drawn at every depth; the edges and the grip need more than one bit.
void RyScrollbar::DrawThumb(RyContext &context, RyRectangle thumb)
{
    bool mac = MacEmulation();
    bool motif = RyLookAndFeel == kRyLookMotif;
    bool transparent = (GetFlags() & kRyObjectFlagOpaque) == 0;
    // While dragged, the thumb takes the next darker shade, and its edge and grip shades below
    // move one step darker with it. An opaque thumb built into a field is filled with the back
    // colour of the field's owner, except in Motif and the Macintosh emulation.
    if (mac)
        Solid(context, m_dragging ? kMacShades[2] : kMacShades[1]);
    else if (!motif && !transparent && m_embedded && GetOwner() != nullptr &&
             GetOwner()->GetType() == kRyTypeField && GetOwner()->GetOwner() != nullptr)
        GetOwner()->GetOwner()->SetDrawingColor(context, kSlotBack, false, true, false);
    else
        SetDrawingColor(context, kSlotBack, false, true, false);
    context.FillRect(thumb, false);
    if (context.GetDepth() > 1)
    {
        if (mac && IsPlain())
        {
            int32_t x = thumb.x, y = thumb.y, w = thumb.width, h = thumb.height;
            int32_t right = x + w - 1, bottom = y + h - 1;
            const RyColor &light = m_dragging ? kMacShades[1] : kMacShades[0];
            const RyColor &middle = m_dragging ? kMacShades[3] : kMacShades[2];
            const RyColor &dark = m_dragging ? kMacShades[4] : kMacShades[3];
            if (IsHorizontal() && h > 6)
            {
                // The grip is n - 1 pairs of a light and a dark line around the middle. A thumb 40
                // wide gives g 10 and n 5, so four pairs run from x + 16 to x + 23. At 9 wide n is
                // 1 and there is no grip.
                int32_t g = std::min(w - 6, 10), n = g / 2;
                for (int32_t i = 0; i < n - 1; i++)
                {
                    int32_t gx = x + (w - g) / 2 + 1 + 2 * i;
                    Solid(context, light);
                    Line(context, gx, y + h / 4, gx, bottom - h / 4 - 1);
                    Solid(context, dark);
                    // One pixel to the right of the light line and one lower, so each pair reads
                    // as a raised ridge.
                    Line(context, gx + 1, y + h / 4 + 1, gx + 1, bottom - h / 4);
                }
                // Black closes only the two ends of the thumb; along its sides the light and
                // middle lines form the edge.
                Solid(context, RyContext::GetBlack());
                Line(context, x, y, x, bottom);
                Line(context, right, y, right, bottom);
                Solid(context, light);
                Polyline(context, {Pt(x + 1, bottom), Pt(x + 1, y), Pt(right - 1, y)}, false);
                Solid(context, middle);
                Polyline(context, {Pt(x + 2, bottom), Pt(right - 1, bottom), Pt(right - 1, y + 1)},
                         false);
            }
            else if (!IsHorizontal() && h > 4)
            {
                // The same grip lying down: a thumb 30 high has its first light line at y + 11.
                int32_t g = std::min(h - 4, 10), n = g / 2;
                for (int32_t i = 0; i < n - 1; i++)
                {
                    int32_t gy = y + (h - g) / 2 + 1 + 2 * i;
                    Solid(context, light);
                    Line(context, x + w / 4, gy, right - w / 4 - 1, gy);
                    Solid(context, dark);
                    Line(context, x + w / 4 + 1, gy + 1, right - w / 4, gy + 1);
                }
                // Here the black lines close the top and bottom, and the light and middle lines
                // move inside them.
                Solid(context, RyContext::GetBlack());
                Line(context, x, y, right, y);
                Line(context, x, bottom, right, bottom);
                Solid(context, light);
                Polyline(context, {Pt(x, bottom - 1), Pt(x, y + 1), Pt(right, y + 1)}, false);
                Solid(context, middle);
                Polyline(context, {Pt(x + 1, bottom - 1), Pt(right, bottom - 1), Pt(right, y + 2)},
                         false);
            }
        }
        else if ((GetFlags() & kRyObjectFlagThreeD) != 0)
            RyObject::Draw3DBorder(context, thumb, kRaisedBorder, 2);
        else
            RyObject::DrawBorder(context, thumb, 2);
    }
    // Insetting both sides equally keeps the middle where it was: a thumb at 10 and 20 wide gives
    // a notch at 12 and 16 wide, and both have their middle at 20.
    RyRectangle notch = RyRectangleInset(thumb, 2);
    if (IsScale() && (motif || !IsHorizontal()))
    {
        // A line through the middle, reaching a pixel past the thumb, its shadow just before.
        if (IsHorizontal())
        {
            int32_t m = notch.x + notch.width / 2;
            SetDrawingColor(context, kSlotTop, false, true, false);
            Line(context, m, thumb.y - 1, m, thumb.y + thumb.height);
            SetDrawingColor(context, kSlotBottom, false, true, false);
            Line(context, m - 1, thumb.y - 1, m - 1, thumb.y + thumb.height);
        }
        else
        {
            int32_t m = notch.y + notch.height / 2;
            SetDrawingColor(context, kSlotTop, false, true, false);
            Line(context, thumb.x - 1, m, thumb.x + thumb.width, m);
            SetDrawingColor(context, kSlotBottom, false, true, false);
            Line(context, thumb.x - 1, m - 1, thumb.x + thumb.width, m - 1);
        }
    }
}

// Fills whole chunks two thirds as long as the bar is thick, with gaps of two pixels. The last
// chunk is not cut at the extent, so the shown length rounds up: with a thickness of 15 and an
// extent of 30, chunks of 10 start at 0, 12 and 24, and the last reaches 34.
void RyScrollbar::DrawProgressChunks(RyContext &context, const RyRectangle &fill, int32_t extent)
{
    RyColor own;
    RyStringRef name = nullptr;
    Solid(context, GetColor(2, own, name) ? own : kSystemHighlight);
    // The chunks go to the context a batch at a time, one fill for each batch: a fill costs
    // the context far more than a rectangle in it.
    RyRectangle batch[64];
    uint32_t count = 0;
    // Sends the batch as soon as it is full, so there is always room for the next chunk; whatever
    // remains is sent at the end of the method.
    auto add = [&](const RyRectangle &chunk)
    {
        batch[count++] = chunk;
        if (count == std::size(batch)) context.FillRects(batch, count), count = 0;
    };
    // Chunks are cut to the fill rectangle, so that a last chunk never covers the border; a
    // vertical bar fills from the bottom up.
    if (IsHorizontal())
    {
        int32_t chunk = fill.height * 2 / 3, right = fill.x + fill.width;
        // A fill one pixel thick or less would give chunks of no length, so nothing is drawn.
        if (chunk <= 0) return;
        // An extent past the end does no harm: once x is beyond the right edge the length is
        // negative and Rect makes it 0.
        for (int32_t x = fill.x; x < fill.x + extent; x += chunk + 2)
            add(Rect(x, fill.y, std::min(chunk, right - x), fill.height));
    }
    else
    {
        int32_t chunk = fill.width * 2 / 3, bottom = fill.y + fill.height;
        if (chunk <= 0) return;
        // Each chunk is measured up from its lower edge y. In a full bar 40 high and 15 wide, the
        // lower edges are 40, 28, 16 and 4 pixels from the top, and the last chunk is cut to a
        // height of 4.
        for (int32_t y = bottom; y > bottom - extent; y -= chunk + 2)
        {
            int32_t top = std::max<int32_t>(y - chunk, fill.y);
            add(Rect(fill.x, top, fill.width, y - top));
        }
    }
    if (count != 0) context.FillRects(batch, count);
}

// Here e is the x coordinate where the filled part ends, not a length. The filled part is drawn as
// a shaded tube, and the empty part only gets shadow lines beside the edge and along its top,
// bottom and right.
void RyScrollbar::DrawMacProgress(RyContext &context, const RyRectangle &fill, int32_t e)
{
    // Reaches one pixel out to the left, top and bottom, over the gap left by the caller, and
    // stops just before e. With fill.x at 2 and e at 52 it covers 1 to 51, and the edge line
    // stands at 52.
    RyRectangle p = Rect(fill.x - 1, fill.y - 1, e - fill.x + 1, fill.height + 2);
    int32_t bottom = p.y + p.height;
    // A progress bar is inactive only when disabled; it then gets one flat shade and an edge line.
    if (IsInactive())
    {
        Solid(context, kMacShades[1]);
        context.FillRect(p, false);
        SetDrawingColor(context, kSlotFore, false, true, false);
        Line(context, e, p.y, e, bottom);
        return;
    }
    Solid(context, RyContext::GetBlack());
    Line(context, e, p.y, e, bottom);
    // At the start of the range the part is one pixel wide, so only the black edge line is drawn.
    if (p.width < 2) return;
    Solid(context, kMacDarkGray);
    Line(context, e + 1, p.y, e + 1, bottom);
    Solid(context, RyContext::GetGray());
    Polyline(context, {Pt(e + 2, bottom), Pt(e + 2, p.y + 1), Pt(fill.x + fill.width, p.y + 1)},
             false);
    SetDrawingColor(context, kSlotTop, false, true, false);
    Polyline(context,
             {Pt(e + 3, bottom - 2), Pt(fill.x + fill.width - 1, bottom - 2),
              Pt(fill.x + fill.width - 1, p.y + 1)},
             false);
    // Bands from the darkest outside to lighter inside; a part too low for two bands is one
    // band of the darkest.
    int32_t E = p.height / 2 - 1;
    RyRectangle band = p;
    for (int32_t i = 0; band.width != 0 && band.height != 0; i++)
    {
        // For a height of 14, E is 6 and the bands take the shades 5, 5, 4, 3, 2, 1 and 1 going
        // inward. The lower limit of 1 keeps the index into kMacShades valid, and testing E first
        // avoids a division by zero.
        int32_t shade = E > 0 ? std::max(5 - 5 * i / E, 1) : 5;
        Solid(context, kMacShades[shade - 1]);
        context.DrawRect(band, true);
        if (E <= 0) break;
        band = RyRectangleInset(band, 1);
    }
    // The highlights grow with the height, one pixel for each full 8; a part lower than 8 pixels
    // has none.
    int32_t n = p.height / 8;
    Solid(context, kMacShades[2]);
    for (int32_t i = 0; i < n; i++)
        Line(context, p.x + 1 + i, p.y, p.x + 1 + i, bottom);
    // The second group of columns is lighter and shorter than the first, which makes the left end
    // look rounded.
    Solid(context, kMacShades[1]);
    for (int32_t i = 0; i < n; i++)
        Line(context, p.x + n + 1 + i, p.y + E / 3, p.x + n + 1 + i, bottom - E / 2);
    // The highlight runs from E inside one end to E inside the other. As E is less than half the
    // height, a part at least as wide as it is high leaves it two pixels or more; a narrower one
    // could make its ends cross.
    if (p.width < p.height) return;
    SetDrawingColor(context, kSlotTop, false, true, false);
    for (int32_t i = 0; i < n; i++)
        Line(context, p.x + E, p.y + E + 1 + i, p.x + p.width - E, p.y + E + 1 + i);
    for (int32_t i = 0; i < n; i++)
        Line(context, p.x + E - i, p.y + E + n + 1, p.x + E - i, p.y + E);
}

// Draws a horizontal scale's groove first and its pointer over it, then either the value or the
// ticks. The Macintosh pointer has a fixed size placed from the groove, while the other looks
// shape theirs from the thumb rectangle.
void RyScrollbar::DrawSlider(RyContext &context, const RyRectangle &inner, const RyRectangle &thumb)
{
    const RyRectangle &rect = GetRect();
    bool inactive = IsInactive();
    if (MacEmulation())
    {
        // The groove is always 3 pixels high and 4 below the inner top; the offsets of the pointer
        // are counted from its top, so moving ty moves the whole slider.
        RyRectangle t = Rect(inner.x + 2, inner.y + 4, inner.width - 2, 3);
        int32_t tx = t.x, ty = t.y, tw = t.width;
        SetDrawingColor(context, kSlotShadow, false, true, false);
        context.FillRect(t, false);
        Solid(context, inactive ? RyContext::GetGray() : RyContext::GetBlack());
        Polyline(context,
                 {Pt(tx + 1, ty), Pt(tx + 1, ty + 2), Pt(tx + 2, ty + 3), Pt(tx + tw - 2, ty + 3),
                  Pt(tx + tw - 1, ty + 2), Pt(tx + tw - 1, ty), Pt(tx + tw - 2, ty - 1),
                  Pt(tx + 2, ty - 1)},
                 true);
        if (!inactive)
        {
            SetDrawingColor(context, kSlotTop, false, true, false);
            // The top colour runs below and to the right of the groove and the gray above and to
            // the left, so it looks cut into the surface.
            Polyline(context,
                     {Pt(tx + 1, ty + 3), Pt(tx + 2, ty + 4), Pt(tx + tw - 1, ty + 4),
                      Pt(tx + tw - 1, ty + 3), Pt(tx + tw, ty + 3), Pt(tx + tw, ty),
                      Pt(tx + tw - 1, ty - 1)},
                     false);
            Solid(context, RyContext::GetGray());
            Polyline(context,
                     {Pt(tx + tw - 2, ty - 2), Pt(rect.x + 5, ty - 2), Pt(rect.x + 4, ty - 2),
                      Pt(rect.x + 4, ty - 1), Pt(rect.x + 3, ty - 1), Pt(rect.x + 3, ty + 2)},
                     false);
        }
        int32_t x = thumb.x;
        // The outline of a pointer 15 pixels wide with its tip at the bottom. The fill and the
        // closed outline share these points, so a change of shape has to be made only here; the
        // edge lines and the grip below have their own offsets from x and ty.
        const RyPoint pointer[] = {Pt(x, ty - 2),      Pt(x, ty - 4),      Pt(x + 1, ty - 5),
                                   Pt(x + 13, ty - 5), Pt(x + 14, ty - 4), Pt(x + 14, ty + 4),
                                   Pt(x + 8, ty + 10), Pt(x + 6, ty + 10), Pt(x + 1, ty + 5),
                                   Pt(x, ty + 4)};
        if (inactive)
            SetDrawingColor(context, kSlotBack, false, true, false);
        else
            Solid(context, m_dragging ? kMacShades[2] : kMacShades[1]);
        context.FillPolygon(pointer, uint16_t(std::size(pointer)));
        Solid(context, inactive ? RyContext::GetGray() : RyContext::GetBlack());
        Polyline(context, pointer, true);
        if (!inactive)
        {
            Solid(context, kMacShades[0]);
            Polyline(context, {Pt(x + 1, ty + 4), Pt(x + 1, ty - 4), Pt(x + 13, ty - 4)}, false);
            Solid(context, kMacShades[2]);
            Line(context, x + 13, ty - 4, x + 13, ty + 4);
            Polyline(context,
                     {Pt(x + 13, ty + 4), Pt(x + 8, ty + 9), Pt(x + 6, ty + 9), Pt(x + 2, ty + 5)},
                     false);
            // Three ridges of a light and a dark line, from x + 4 to x + 9.
            for (int32_t i = 0; i < 3; i++)
            {
                Solid(context, m_dragging ? kMacShades[1] : kMacShades[0]);
                Line(context, x + 4 + 2 * i, ty - 2, x + 4 + 2 * i, ty + 3);
                Solid(context, m_dragging ? kMacShades[4] : kMacShades[3]);
                Line(context, x + 5 + 2 * i, ty - 1, x + 5 + 2 * i, ty + 4);
            }
        }
    }
    else
    {
        // Scales the depth of the groove down for low bars and caps it at 8. For a control 20 high
        // with an inner height of 16, factor is about 0.615, bevel is 3 and g is 4; at 40 high and
        // 36 inside, bevel is 10 and g is 8.
        double factor = inner.height > 25 ? 1 : inner.height / 26.0;
        int32_t bevel = int32_t(rect.height * 0.25 * factor);
        int32_t g = bevel < 7 ? bevel + 1 : 8;
        int32_t left = rect.x, right = rect.x + rect.width;
        Solid(context, RyContext::GetGray());
        Line(context, left, rect.y + g, right, rect.y + g);
        Solid(context, RyContext::GetBlack());
        Line(context, left, rect.y + g + 1, right, rect.y + g + 1);
        SetDrawingColor(context, kSlotTop, false, true, false);
        Line(context, left, rect.y + g + 2, right, rect.y + g + 2);
        Line(context, left, rect.y + g + 3, right, rect.y + g + 3);
        int32_t x = thumb.x, y = thumb.y, w = thumb.width, h = thumb.height;
        // The sides run straight down to v, about half a width above the tip, and then slant in to
        // the middle m. A thumb at y 0, 20 high and 10 wide has v at 14.
        int32_t v = y + h - w / 2 - 1, m = x + w / 2;
        const RyPoint body[] = {Pt(x + 2, y + 2), Pt(x + w - 2, y + 2), Pt(x + w - 2, v),
                                Pt(m, y + h - 2), Pt(x + 2, v)};
        SetDrawingColor(context, inactive ? kSlotBack : kSlotShadow, false, true, false);
        context.FillPolygon(body, uint16_t(std::size(body)));
        // The edges go from the inside out: the back and gray lines lie one pixel within the black
        // and top colour lines drawn after them, which cover them wherever they meet.
        SetDrawingColor(context, kSlotBack, false, true, false);
        Polyline(context,
                 {Pt(x + w - 2, y + 1), Pt(x + 1, y + 1), Pt(x + 1, v), Pt(m - 1, y + h - 3)},
                 false);
        Solid(context, RyContext::GetGray());
        Polyline(context, {Pt(x + w - 2, y + 1), Pt(x + w - 2, v), Pt(m, y + h - 2)}, false);
        Solid(context, RyContext::GetBlack());
        Polyline(context, {Pt(x + w - 1, y), Pt(x + w - 1, v), Pt(m, y + h - 1)}, false);
        SetDrawingColor(context, kSlotTop, false, true, false);
        Polyline(context, {Pt(x + w - 2, y), Pt(x, y), Pt(x, v), Pt(m - 1, y + h - 2)}, false);
    }
    // Value and ticks both belong to the space under the pointer, so only one of them is shown.
    if (ShowsValue())
        DrawValueText(context, thumb);
    else
        DrawTicks(context, thumb);
}

// Puts a tick under the middle of the thumb at each end of its travel and shorter ones between
// them, two pixels below the thumb.
void RyScrollbar::DrawTicks(RyContext &context, const RyRectangle &thumb)
{
    const RyRectangle &rect = GetRect();
    Solid(context, RyContext::GetBlack());
    context.SetLineAttributes(0, kRyLineSolid, kRyCapButt, kRyJoinMiter);
    bool mac = MacEmulation();
    // The Macintosh emulation spaces its ticks by a fixed width instead of the width of the thumb
    // rectangle.
    int32_t thumb_width = mac ? 27 : thumb.width;
    int32_t a = mac ? rect.x + 1 : rect.x;
    int32_t h = thumb_width / 2;
    int32_t l = thumb.y + thumb.height + 2;
    // The ticks go to the context in batches, each stroked as one shape. A tick within a pixel
    // of one already in the batch starts a new batch, so that every pixel is painted as often as
    // one line at a time would paint it.
    RyPoint batch[64];
    uint16_t count = 0;
    int32_t low = 0, high = 0;
    auto tick = [&](int32_t x, int32_t length)
    {
        // Each tick takes two points, so a batch holds 32. After a tick at 10, one at 11 starts a
        // new batch and one at 12 does not. A tick anywhere between the lowest and highest also
        // starts one, even if its nearest neighbour is further off.
        if (count != 0 && (count == std::size(batch) / 2 || (x > low - 2 && x < high + 2)))
        {
            context.DrawCentredSegments(batch, count);
            count = 0;
        }
        if (count == 0) low = high = x;
        low = std::min(low, x);
        high = std::max(high, x);
        batch[2 * count] = Pt(x, l);
        batch[2 * count + 1] = Pt(x, l + length);
        count++;
    };
    double step = std::fabs(m_page_increment - m_line_increment);
    if (step != 0)
    {
        // With the default values the step is 8192 - 512 = 7680, which goes 8 times into 65535, so
        // ticks is 9 and the loop draws 8 inner ticks. When page and line are equal there is no
        // step, and only the end ticks are drawn.
        int32_t ticks = int32_t(std::fabs(m_end_value - m_start_value) / step) + 1;
        for (int32_t i = 1; i < ticks; i++)
            tick(a + h + (rect.width - thumb_width + 1) * i / ticks, 3);
    }
    tick(a + h, 4);
    tick(a + rect.width - h, 4);
    // The batch cannot be empty here, as each call of tick leaves at least its own tick in it.
    context.DrawCentredSegments(batch, count);
}

// Draws the formatted position beside the thumb, or nothing when no font is open, the room is too
// small or the number cannot be formatted.
void RyScrollbar::DrawValueText(RyContext &context, const RyRectangle &thumb)
{
    RyFont *font = GetOpenFont();
    if (font == nullptr) return;
    const RyRectangle &rect = GetRect();
    int32_t t = int32_t(RyFontGetAscent(font));
    // The ascent has to be smaller than the height the thumb leaves free: with a control 40 high
    // and a thumb of 20, an ascent of 19 is drawn and one of 20 is not.
    if (t >= int32_t(rect.height) - int32_t(thumb.height)) return;
    RyOwned<RyString> text;
    // The value is only decoration, so a failure is cleared here and does not reach the caller of
    // the drawing.
    if (!FormatPosition(text.out())) return RyErrorReset();
    int32_t w = RyFontMeasureTextRounded(font, text, context.GetDeviceTransform());
    int32_t x, y;
    if (IsHorizontal())
    {
        x = thumb.x + (thumb.width - w) / 2;
        // Keeps the text inside the control. For a control at 0, 100 wide, a text of 30 centred on
        // a thumb from 90 to 100 would start at 80 and is moved to 70. The left limit is applied
        // last, so a text wider than the control starts at its left edge.
        x = std::max<int32_t>(rect.x, std::min<int32_t>(x, rect.x + rect.width - w));
        // This is the baseline: Motif puts the text at the top of the control, the other looks at
        // the bottom with room for the descent.
        y = RyLookAndFeel == kRyLookMotif ? rect.y + t
                                          : rect.y + rect.height - int32_t(RyFontGetDescent(font));
    }
    else
    {
        x = thumb.x + thumb.width + (rect.width - thumb.width - w) / 2;
        // Centres the ascent on the thumb: at y 50, 20 high and with an ascent of 12, the baseline
        // is 66 and the letters reach up to 54, around the middle at 60.
        y = thumb.y + (t + thumb.height) / 2;
    }
    SetDrawingColor(context, kSlotFore, false, true, false);
    context.DrawText(float(x), int16_t(y), text, font, false, false, false, false);
}

// Each effect's frame as rectangles of the two images copied, squeezed or blended into the
// device rectangle. Positions are worked out in unsigned 32-bit integers and truncated as the
// effects have always moved, some of them to 16 bits; f is t / D. Nothing outside the device
// rectangle is touched, even where an image is pushed past its edge.
#include "stack/core/effect_renderers.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "graphics/raster_copy.h"
#include "stack/core/visual_effects.h"
#include "stack/window/stack_surface.h"

namespace
{

// Codes compared with the effect's direction. What a renderer does with a code it has no case for
// differs: BarnDoor and Iris play it as open, Offset centers it, while Push, Reveal and Wipe list
// no pieces.
enum : uint32_t
{
    kClose = 3,
    kOpen = 4,
    kOut = 6,
    kDown = 7,
    kLeft = 8,
    kRight = 9,
    kUp = 10,
    kBottom = 11,
    kCenter = 12,
    kTop = 13,
};

// Codes that RyVisualEffectListPieces switches on. RyVisualEffectDuration also tests kDissolve, to
// double its time.
enum : uint32_t
{
    kBarnDoor = 14,
    kCheckerboard = 16,
    kDissolve = 17,
    kIris = 18,
    kPush = 20,
    kReveal = 21,
    kScroll = 22,
    kShrink = 23,
    kStretch = 24,
    kVenetianBlinds = 25,
    kWipe = 27,
    kZoom = 28,
};

// The squares of the checkerboard and the bands of the blinds, in device pixels.
constexpr uint32_t kSquare = 64;
constexpr uint32_t kBand = 64;

// Works out the pieces of a frame and hands each to the sink, in drawing order.
class Painter
{
  public:
    // A zero duration gives f = 1. RyVisualEffectListPieces refuses such a frame before building a
    // Painter, but ListStart does not look at the duration, and 0 / 0 would leave f as NaN.
    Painter(const RyVisualEffectFrame &frame, RyVisualEffectPieceSink sink, void *sink_context)
        : m_sink(sink), m_sink_context(sink_context), start(frame.start), end(frame.end),
          x(frame.device_rect.x), y(frame.device_rect.y), w(frame.device_rect.width),
          h(frame.device_rect.height), t(frame.t), d(frame.duration),
          f(frame.duration != 0 ? float(frame.t) / float(frame.duration) : 1.0f)
    {
    }
    // Source coordinates count from the image's own corner, while destinations are device
    // positions and so include x and y. Empty pieces are dropped here, so renderers can pass the
    // zero-sized strips of a first or last frame without testing for them.
    void Draw(RyGImageRef image, float sx, float sy, float sw, float sh, float dx, float dy,
              float dw, float dh, float opacity = 1, RyGBlendMode mode = kRyGBlendModeCopy)
    {
        // A piece with nothing to draw is left out.
        if (image == nullptr || sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0) return;
        m_sink(m_sink_context, {image, {sx, sy, sw, sh}, {dx, dy, dw, dh}, opacity, mode});
    }
    // The image's rectangle to the same size at the device position.
    void Copy(RyGImageRef image, float sx, float sy, float sw, float sh, float dx, float dy)
    {
        Draw(image, sx, sy, sw, sh, dx, dy, sw, sh);
    }
    void Whole(RyGImageRef image, float dx, float dy)
    {
        Draw(image, 0, 0, float(w), float(h), dx, dy, float(w), float(h));
    }
    void Whole(RyGImageRef image) { Whole(image, float(x), float(y)); }

    RyVisualEffectPieceSink m_sink;
    void *m_sink_context;
    // Borrowed from the frame: nothing here retains or releases them, so the caller must keep both
    // images alive until the sink has had its last piece.
    RyGImageRef start, end;
    int32_t x, y;
    // Unsigned, so the renderers' products and quotients truncate downwards; a position that may
    // go below zero is converted to int32_t first.
    uint32_t w, h, t, d;
    float f;
};

// Neither image moves: a centered strip of one narrows or widens over the other. With w = 100, t =
// 25 and d = 100, closing leaves the start image in columns 12 to 87 (g = 12, b = 75), while
// opening shows the end image in columns 37 to 62 (g = 37, b = 25).
void BarnDoor(Painter &p, uint32_t direction)
{
    if (direction == kClose)
    {
        p.Whole(p.end);
        uint32_t g = (p.w / 2) * p.t / p.d, b = (p.d - p.t) * p.w / p.d;
        p.Copy(p.start, float(g), 0, float(b), float(p.h), float(p.x + int32_t(g)), float(p.y));
        return;
    }
    p.Whole(p.start);
    uint32_t g = (p.w / 2) * (p.d - p.t) / p.d, b = p.t * p.w / p.d;
    p.Copy(p.end, float(g), 0, float(b), float(p.h), float(p.x + int32_t(g)), float(p.y));
}

void Checkerboard(Painter &p)
{
    // Grows from 0 to 128 rows, twice a square. At half time m is 64 and the end image shows as a
    // full checkerboard; the second half lets each square run down over the gap below it, until no
    // start image is left.
    uint32_t m = 2 * kSquare * p.t / p.d;
    p.Whole(p.start);
    uint32_t k = 0;
    // Odd columns begin one square above the top, so their first piece slides into view only in
    // the second half. Its source row is then -64 too, but the clipping in CopyExactly moves
    // source and destination together, so the rows really read begin at 0. The height is cast to
    // signed because u can be negative.
    for (uint32_t c = 0; c < p.w; c += kSquare, k++)
        for (int32_t u = (k & 1) != 0 ? -int32_t(kSquare) : 0; u < int32_t(p.h);
             u += int32_t(2 * kSquare))
            p.Copy(p.end, float(c), float(u), float(kSquare), float(m), float(p.x + int32_t(c)),
                   float(p.y + u));
}

// The end image is laid over the opaque start image at opacity f, so f = 0.25 gives a quarter of
// the new picture. This needs source-over: in the copy mode the second piece would replace the
// first instead of mixing with it. Neither piece qualifies for CopyExactly, so both go through the
// context.
void Dissolve(Painter &p)
{
    float w = float(p.w), h = float(p.h), x = float(p.x), y = float(p.y);
    p.Draw(p.start, 0, 0, w, h, x, y, w, h, 1, kRyGBlendModeSourceOver);
    p.Draw(p.end, 0, 0, w, h, x, y, w, h, p.f, kRyGBlendModeSourceOver);
}

// A centered window grows or shrinks and shows its image unscaled, since the source offset equals
// the destination offset. Opening on 200 by 100 at f = 0.25 gives l = 50, k = 25, m = 75 and o =
// 37.
void Iris(Painter &p, uint32_t direction)
{
    bool closing = direction == kClose;
    float g = closing ? 1 - p.f : p.f;
    uint32_t l = uint32_t(float(p.w) * g), k = uint32_t(float(p.h) * g);
    uint32_t m = uint32_t(float(p.w / 2) * (1 - g)), o = uint32_t(float(p.h / 2) * (1 - g));
    p.Whole(closing ? p.end : p.start);
    p.Copy(closing ? p.start : p.end, float(m), float(o), float(l), float(k),
           float(p.x + int32_t(m)), float(p.y + int32_t(o)));
}

// How far push, reveal and wipe have moved along their direction.
uint32_t Travel(const Painter &p, uint32_t direction)
{
    // Runs from 0 to the full width for left and right, and to the full height for any other
    // direction: 300 pixels wide with t = 50 and d = 200 gives 75. Callers cut the result to 16
    // bits themselves.
    bool across = direction == kLeft || direction == kRight;
    return (across ? p.w : p.h) * p.t / p.d;
}

void Push(Painter &p, uint32_t direction)
{
    // Both images move together, the end image joined to the trailing edge of the start image.
    // Going left with w = 300 and e = 75, the start image sits at -75 and the end image at 225.
    // The distance is cut to 16 bits first and then held signed, so that -e and e - w can be
    // negative.
    int32_t e = uint16_t(Travel(p, direction)), w = int32_t(p.w), h = int32_t(p.h);
    int32_t dx = 0, dy = 0, ex = 0, ey = 0;
    switch (direction)
    {
    case kDown:
        dy = e, ey = e - h;
        break;
    case kLeft:
        dx = -e, ex = w - e;
        break;
    case kRight:
        dx = e, ex = e - w;
        break;
    case kUp:
        dy = -e, ey = h - e;
        break;
    default:
        return;
    }
    p.Whole(p.start, float(p.x + dx), float(p.y + dy));
    p.Whole(p.end, float(p.x + ex), float(p.y + ey));
}

// Only the start image moves. The end image lies still beneath it, so each strip is taken from the
// same place in the image as it takes in the rectangle: going up with h = 300 and e = 75, rows 225
// to 300.
void Reveal(Painter &p, uint32_t direction)
{
    float e = float(uint16_t(Travel(p, direction))), w = float(p.w), h = float(p.h);
    float x = float(p.x), y = float(p.y);
    switch (direction)
    {
    case kDown:
        p.Whole(p.start, x, y + e);
        p.Copy(p.end, 0, 0, w, e, x, y);
        return;
    case kUp:
        p.Whole(p.start, x, y - e);
        p.Copy(p.end, 0, h - e, w, e, x, y + h - e);
        return;
    case kRight:
        p.Whole(p.start, x + e, y);
        p.Copy(p.end, 0, 0, e, h, x, y);
        return;
    case kLeft:
        p.Whole(p.start, x - e, y);
        p.Copy(p.end, w - e, 0, e, h, x + w - e, y);
        return;
    default:
        return;
    }
}

// The reverse of Reveal: the start image stays and the end image slides in over it. Going up with
// h = 300 at f = 0.5, its top is at row 150, and what hangs below the rectangle is cut off when
// drawn.
void Scroll(Painter &p, uint32_t direction)
{
    p.Whole(p.start);
    int32_t w = int32_t(p.w), h = int32_t(p.h);
    int32_t across = int32_t(float(p.w) * p.f), down = int32_t(float(p.h) * p.f);
    switch (direction)
    {
    case kDown:
        return p.Whole(p.end, float(p.x), float(p.y + down - h));
    case kUp:
        return p.Whole(p.end, float(p.x), float(p.y + h - down));
    case kRight:
        return p.Whole(p.end, float(p.x + across - w), float(p.y));
    case kLeft:
        return p.Whole(p.end, float(p.x + w - across), float(p.y));
    default:
        return;
    }
}

// Where a squeezed image of height n sits in the rectangle: a direction other than top,
// center or bottom plays as center.
uint32_t Offset(uint32_t direction, uint32_t h, uint32_t n)
{
    // n must not exceed h, or the unsigned subtraction wraps. With h = 100 and n = 40 the offset
    // is 60 for bottom, 0 for top and 30 otherwise.
    if (direction == kBottom) return h - n;
    if (direction == kTop) return 0;
    return (h - n) / 2;
}

// The start image is squeezed to n rows, and the end image fills the rows above and below it
// unscaled and in place. Centered with h = 100, t = 25 and d = 100: n = 75 and v = 12, so the end
// image shows in rows 0 to 12 and 87 to 100.
void Shrink(Painter &p, uint32_t direction)
{
    uint32_t o = p.t * p.h / p.d;
    uint32_t n = uint16_t(p.h - o);
    uint32_t v = Offset(direction, p.h, n);
    float w = float(p.w), x = float(p.x), y = float(p.y);
    p.Draw(p.start, 0, 0, w, float(p.h), x, y + float(v), w, float(n));
    if (v != 0) p.Copy(p.end, 0, 0, w, float(v), x, y);
    uint32_t b = v + n;
    if (b < p.h) p.Copy(p.end, 0, float(b), w, float(p.h - b), x, y + float(b));
}

// The end image, squeezed to g rows, grows over the still start image. For heights below 65536 the
// last frame has g equal to the height, so source and destination sizes match and the piece is no
// longer smoothed.
void Stretch(Painter &p, uint32_t direction)
{
    uint32_t g = uint16_t(p.t * p.h / p.d);
    uint32_t v = Offset(direction, p.h, g);
    p.Whole(p.start);
    p.Draw(p.end, 0, 0, float(p.w), float(p.h), float(p.x), float(p.y) + float(v), float(p.w),
           float(g));
}

void VenetianBlinds(Painter &p)
{
    // The rows uncovered from the top of each band, the same in all of them: 16 of 64 at a quarter
    // of the time. A band reaching below the rectangle is cut when drawn.
    uint32_t o = uint16_t(p.t * kBand / p.d);
    p.Whole(p.start);
    for (uint32_t s = 0; s <= p.h; s += kBand)
        p.Copy(p.end, 0, float(s), float(p.w), float(o), float(p.x), float(p.y + int32_t(s)));
}

// Both images stay in place and only the border between them moves. The two strips meet at l
// without overlapping, so no whole image is laid down first: going right with w = 300 and l = 75,
// the end image has columns 0 to 75 and the start image 75 to 300.
void Wipe(Painter &p, uint32_t direction)
{
    float l = float(int16_t(Travel(p, direction))), w = float(p.w), h = float(p.h);
    float x = float(p.x), y = float(p.y);
    switch (direction)
    {
    case kDown:
        p.Copy(p.start, 0, l, w, h - l, x, y + l);
        p.Copy(p.end, 0, 0, w, l, x, y);
        return;
    case kUp:
        p.Copy(p.start, 0, 0, w, h - l, x, y);
        p.Copy(p.end, 0, h - l, w, l, x, y + h - l);
        return;
    case kRight:
        p.Copy(p.start, l, 0, w - l, h, x + l, y);
        p.Copy(p.end, 0, 0, l, h, x, y);
        return;
    case kLeft:
        p.Copy(p.start, 0, 0, w - l, h, x, y);
        p.Copy(p.end, w - l, 0, l, h, x + w - l, y);
        return;
    default:
        return;
    }
}

// Unlike Iris, this scales the whole image into the centered rectangle. Opening on 200 by 100 at f
// = 0.25 draws the end image 50 by 25 at offset 75, 37. Any direction but open or out shrinks the
// start image over the end image.
void Zoom(Painter &p, uint32_t direction)
{
    bool opening = direction == kOpen || direction == kOut;
    float g = opening ? p.f : 1 - p.f;
    uint32_t l = uint32_t(float(p.w) * g), k = uint32_t(float(p.h) * g);
    p.Whole(opening ? p.start : p.end);
    p.Draw(opening ? p.end : p.start, 0, 0, float(p.w), float(p.h),
           float(p.x + int32_t((p.w - l) / 2)), float(p.y + int32_t((p.h - k) / 2)), float(l),
           float(k));
}

} // namespace

uint32_t RyVisualEffectDuration(const RyVisualEffect &effect, uint32_t effect_rate)
{
    // "very" with nothing after it would divide by zero.
    uint32_t speed = effect.speed <= 29 ? kRyEffectSpeedVerySlow : effect.speed;
    // At a rate of 2000, a speed of 31 gives 2000 / 2 = 1000 ms, or 2000 ms for dissolve.
    uint32_t duration = effect_rate / (speed - 29);
    // A rate smaller than the divisor comes to 0, which RyVisualEffectListPieces refuses and by
    // which the playing loop would divide.
    if (duration == 0) duration = 1;
    return effect.type == kDissolve ? 2 * duration : duration;
}

bool RyVisualEffectListPieces(const RyVisualEffectFrame &frame, RyVisualEffectPieceSink sink,
                              void *sink_context)
{
    // The renderers divide integers by the duration, so zero has to be stopped here.
    if (frame.effect == nullptr || frame.duration == 0) return false;
    Painter p(frame, sink, sink_context);
    uint32_t direction = frame.effect->direction;
    // True means that the type has a renderer, not that any piece reached the sink.
    switch (frame.effect->type)
    {
    case kBarnDoor:
        BarnDoor(p, direction);
        return true;
    case kCheckerboard:
        Checkerboard(p);
        return true;
    case kDissolve:
        Dissolve(p);
        return true;
    case kIris:
        Iris(p, direction);
        return true;
    case kPush:
        Push(p, direction);
        return true;
    case kReveal:
        Reveal(p, direction);
        return true;
    case kScroll:
        Scroll(p, direction);
        return true;
    case kShrink:
        Shrink(p, direction);
        return true;
    case kStretch:
        Stretch(p, direction);
        return true;
    case kVenetianBlinds:
        VenetianBlinds(p);
        return true;
    case kWipe:
        Wipe(p, direction);
        return true;
    case kZoom:
        Zoom(p, direction);
        return true;
    default:
        return false;
    }
}

namespace
{

// The pieces of one frame drawn through one context over the device rectangle: the surface is
// locked once a frame, not once a piece.
struct FrameCanvas
{
    // Both are filled in by LockGraphics and are good only until DrawPieces hands them back to
    // UnlockGraphics.
    RyGContextRef context = nullptr;
    RyStackSurfacePixels pixels = {};

    static void Draw(void *self, const RyVisualEffectPiece &piece)
    {
        auto &canvas = *static_cast<FrameCanvas *>(self);
        if (canvas.CopyExactly(piece)) return;
        RyGContextRef context = canvas.context;
        // Set for each piece, because the context keeps whatever the piece before it left, such as
        // the partial opacity of a dissolve.
        RyGContextSetBlendMode(context, piece.mode);
        RyGContextSetOpacity(context, piece.opacity);
        // Moved pixels stay exact; squeezed or stretched ones are smoothed.
        bool scaled = piece.source.width != piece.destination.width ||
                      piece.source.height != piece.destination.height;
        RyGContextDrawRectOfImage(context, piece.image, piece.source, piece.destination,
                                  scaled ? kRyGImageFilterLow : kRyGImageFilterNone);
    }

    // Most pieces move pixels one to one in the copy mode: their rows go straight from the
    // image into the locked pixels, the part outside the locked rectangle left out, as the
    // context would draw them. False, drawing nothing, for every other piece, and for one whose
    // pixels would come from outside the image.
    bool CopyExactly(const RyVisualEffectPiece &piece) const
    {
        const RyGRectangle &s = piece.source, &d = piece.destination;
        if (piece.mode != kRyGBlendModeCopy || piece.opacity != 1 || s.width != d.width ||
            s.height != d.height || !IsWhole(s.x) || !IsWhole(s.y) || !IsWhole(s.width) ||
            !IsWhole(s.height) || !IsWhole(d.x) || !IsWhole(d.y))
            return false;
        RyGRaster image;
        if (!RyGImageGetRaster(piece.image, image)) return false;
        // The destination within the locked pixels, and the source rectangle it takes.
        const RyGIntegerRectangle &locked = pixels.rect;
        // The overlap of destination and locked rectangle, in 64 bits so that position plus size
        // cannot overflow.
        int64_t left = std::max<int64_t>(int64_t(d.x), locked.x);
        int64_t top = std::max<int64_t>(int64_t(d.y), locked.y);
        int64_t right =
            std::min<int64_t>(int64_t(d.x) + int64_t(d.width), int64_t(locked.x) + locked.width);
        int64_t bottom =
            std::min<int64_t>(int64_t(d.y) + int64_t(d.height), int64_t(locked.y) + locked.height);
        // Wholly outside the locked pixels: nothing to draw, so the piece counts as done and the
        // context is not asked.
        if (left >= right || top >= bottom) return true;
        // The source moves by as much as was cut from the destination. A pushed image at -75 in a
        // rectangle at 0 has left = 0, so it is read from column 75.
        int64_t sx = int64_t(s.x) + left - int64_t(d.x), sy = int64_t(s.y) + top - int64_t(d.y);
        if (sx < INT32_MIN || sy < INT32_MIN || sx > INT32_MAX || sy > INT32_MAX) return false;
        RyGRaster target = pixels.raster;
        return RyRasterCopyRect(
            target, int32_t(left - locked.x), int32_t(top - locked.y), image,
            {int32_t(sx), int32_t(sy), int32_t(right - left), int32_t(bottom - top)});
    }

    // The bound keeps the conversions to int64_t in range and turns away infinity, which equals
    // its own floor; NaN fails the first comparison.
    static bool IsWhole(float v) { return v == std::floor(v) && std::fabs(v) < 1e9f; }
};

bool DrawPieces(RyStackSurface &surface, const RyVisualEffectFrame &frame,
                bool (*list)(const RyVisualEffectFrame &, RyVisualEffectPieceSink, void *))
{
    const RyRectangle &r = frame.device_rect;
    FrameCanvas canvas;
    // With an empty rectangle or a failed lock the list still runs, into a sink that drops
    // everything, so the result still tells whether the type has a renderer. There is nothing to
    // unlock on this path.
    if (r.width == 0 || r.height == 0 ||
        !surface.LockGraphics({r.x, r.y, int32_t(r.width), int32_t(r.height)}, canvas.context,
                              canvas.pixels))
        return list(
            frame, [](void *, const RyVisualEffectPiece &) {}, nullptr);
    bool drawn = list(frame, FrameCanvas::Draw, &canvas);
    surface.UnlockGraphics(canvas.context, canvas.pixels);
    return drawn;
}

// Shaped like RyVisualEffectListPieces so that DrawPieces can take either. It does not look at the
// effect, so the start image also appears for types without a renderer.
bool ListStart(const RyVisualEffectFrame &frame, RyVisualEffectPieceSink sink, void *sink_context)
{
    Painter(frame, sink, sink_context).Whole(frame.start);
    return true;
}

} // namespace

bool RyVisualEffectDrawStart(RyStackSurface &surface, const RyVisualEffectFrame &frame)
{
    return DrawPieces(surface, frame, ListStart);
}

bool RyVisualEffectDrawFrame(RyStackSurface &surface, const RyVisualEffectFrame &frame)
{
    return DrawPieces(surface, frame, RyVisualEffectListPieces);
}

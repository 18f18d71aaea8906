// The bar layouts. Lengths run along the bar (down a vertical one, right along a horizontal
// one) and are computed in 64-bit integers and doubles, so rectangles up to the largest an object
// can have neither wrap nor lose the thumb; every piece stays inside the bar's rectangle.
#include "platform/linux/theme_layout.h"

#include <algorithm>
#include <cmath>

namespace
{

bool IsVertical(const RyWidgetInfo &info)
{
    return (info.attributes & kRyWidgetAttributeVertical) != 0;
}

// A piece from offset to offset + length along the bar, across its whole thickness.
RyRectangle Piece(const RyRectangle &bar, bool vertical, int64_t offset, int64_t length)
{
    // Callers keep offset and offset + length between 0 and the bar's own length, so the length
    // fits its 16 bits.
    if (vertical) return {bar.x, int16_t(bar.y + offset), bar.width, uint16_t(length)};
    return {int16_t(bar.x + offset), bar.y, uint16_t(length), bar.height};
}

// The left and top edges belong to the rectangle, the right and bottom ones do not, so a point on
// the border of two adjoining pieces hits one of them. The sums are made in 32 bits, where an edge
// past 32767 does not wrap.
bool Contains(const RyRectangle &r, int32_t x, int32_t y)
{
    return r.width != 0 && r.height != 0 && x >= r.x && y >= r.y && x < r.x + int32_t(r.width) &&
           y < r.y + int32_t(r.height);
}

} // namespace

// On false r_range is left as it was. A reversed range or one of zero length still passes, so
// callers must test the span before dividing by it.
bool RyWidgetGetRange(const RyWidgetInfo &info, RyWidgetRange &r_range)
{
    if (info.data_kind != kRyWidgetDataRange || info.data == nullptr) return false;
    const RyWidgetRange &range = *static_cast<const RyWidgetRange *>(info.data);
    if (!std::isfinite(range.start) || !std::isfinite(range.value) || !std::isfinite(range.end) ||
        !std::isfinite(range.thumb_size))
        return false;
    r_range = range;
    return true;
}

void RyScrollbarLayOut(const RyWidgetInfo &info, const RyRectangle &rect,
                       const RyScrollbarMetrics &metrics, RyScrollbarLayout &r_layout)
{
    RyScrollbarLayout layout = {};
    bool vertical = IsVertical(info);
    layout.vertical = vertical;
    int64_t length = vertical ? rect.height : rect.width;
    int64_t thickness = vertical ? rect.width : rect.height;
    // Too short for two square arrows with a track between them, the bar is split in halves, the
    // odd unit going to the end arrow: length 31 and thickness 16 give 15 and 16. Equality is
    // taken here too, so the track below is at least 1 long.
    if (length <= 2 * thickness)
    {
        layout.arrows_only = true;
        int64_t half = length / 2;
        layout.start_arrow = Piece(rect, vertical, 0, half);
        layout.end_arrow = Piece(rect, vertical, half, length - half);
        r_layout = layout;
        return;
    }
    int64_t track = length - 2 * thickness;
    layout.start_arrow = Piece(rect, vertical, 0, thickness);
    layout.end_arrow = Piece(rect, vertical, length - thickness, thickness);
    int64_t offset = 0, thumb = 0;
    RyWidgetRange range;
    double span = 0;
    bool enabled = (info.state & kRyWidgetStateDisabled) == 0;
    // Two finite ends can still lie so far apart that their difference overflows to infinity,
    // hence the second check on the span.
    if (enabled && RyWidgetGetRange(info, range) && (span = range.end - range.start) != 0 &&
        std::isfinite(span))
    {
        int64_t minimum = std::max<int64_t>(metrics.minimum_thumb, 0);
        // The thumb takes the share of the track that thumb_size has of the range, rounded up.
        // With a track of 100, a range of 0 to 200, thumb_size 50 and value 100, the thumb is 25
        // long at offset 50.
        double proportional = std::ceil(range.thumb_size * double(track) / span);
        double place;
        if (metrics.proportional && proportional >= double(minimum) && proportional <= track)
        {
            thumb = int64_t(proportional);
            place = std::floor((range.value - range.start) * double(track) / span);
        }
        else
        {
            // A thumb of fixed length moves over track - minimum while the value moves over the
            // range less thumb_size. With track 100, minimum 20, range 0 to 100 and thumb_size 20,
            // value 80 gives offset 80, the thumb touching the end arrow.
            thumb = minimum;
            // A reversed range counts the thumb the other way. When the thumb covers the whole
            // range there is nowhere to move it: it stays at the start.
            double free_range = span - (span < 0 ? -range.thumb_size : range.thumb_size);
            place = free_range == 0 ? 0
                                    : std::floor((range.value - range.start) *
                                                 double(track - minimum) / free_range);
        }
        // A minimum of 0, or one longer than the track, leaves the bar without a thumb.
        if (thumb > 0 && thumb <= track)
        {
            layout.has_thumb = true;
            // Finiteness is tested before the conversion, as turning an infinity or NaN into an
            // integer is undefined. The clamp holds values outside the range at the track's ends.
            offset =
                std::isfinite(place) ? int64_t(std::clamp(place, 0.0, double(track - thumb))) : 0;
        }
        else
            thumb = 0;
    }
    // Without a thumb the whole track becomes track_before and track_after is empty.
    if (!layout.has_thumb) offset = track;
    layout.track_before = Piece(rect, vertical, thickness, offset);
    layout.thumb = Piece(rect, vertical, thickness + offset, thumb);
    layout.track_after = Piece(rect, vertical, thickness + offset + thumb, track - offset - thumb);
    r_layout = layout;
}

uint32_t RyScrollbarHitTest(const RyScrollbarLayout &layout, int32_t x, int32_t y)
{
    if (Contains(layout.start_arrow, x, y))
        return layout.arrows_only ? kRyWidgetPartEndArrow : kRyWidgetPartStartArrow;
    if (Contains(layout.end_arrow, x, y))
        return layout.arrows_only ? kRyWidgetPartStartArrow : kRyWidgetPartEndArrow;
    if (layout.arrows_only) return kRyWidgetPartNone;
    if (layout.has_thumb && Contains(layout.thumb, x, y)) return kRyWidgetPartThumb;
    if (Contains(layout.track_before, x, y)) return kRyWidgetPartTrackBefore;
    if (Contains(layout.track_after, x, y)) return kRyWidgetPartTrackAfter;
    return kRyWidgetPartNone;
}

// False, with r_rect unchanged, also covers a piece that exists but is empty, such as track_before
// when the thumb stands at the start.
bool RyScrollbarPartRect(const RyScrollbarLayout &layout, uint32_t part, RyRectangle &r_rect)
{
    const RyRectangle *piece = nullptr;
    switch (part)
    {
    case kRyWidgetPartStartArrow:
        piece = &layout.start_arrow;
        break;
    case kRyWidgetPartEndArrow:
        piece = &layout.end_arrow;
        break;
    case kRyWidgetPartTrackBefore:
        piece = &layout.track_before;
        break;
    case kRyWidgetPartTrackAfter:
        piece = &layout.track_after;
        break;
    case kRyWidgetPartThumb:
        piece = layout.has_thumb ? &layout.thumb : nullptr;
        break;
    default:
        break;
    }
    if (piece == nullptr || piece->width == 0 || piece->height == 0) return false;
    r_rect = *piece;
    return true;
}

RyRectangle RyProgressFill(const RyWidgetInfo &info, const RyRectangle &content)
{
    RyWidgetRange range;
    bool vertical = IsVertical(info);
    RyRectangle fill = {content.x, content.y, 0, 0};
    double span;
    // With no usable range the fill is empty, placed where it would begin to grow: the bottom of a
    // vertical bar, the left of a horizontal one.
    if (!RyWidgetGetRange(info, range) || (span = range.end - range.start) == 0 ||
        !std::isfinite(span))
        return vertical ? RyRectangle{content.x, int16_t(content.y + content.height), 0, 0} : fill;
    // The signs cancel in a reversed range: from 100 to 0, value 25 gives -75 / -100, a share of
    // 0.75.
    double share = std::clamp((range.value - range.start) / span, 0.0, 1.0);
    if (vertical)
    {
        // A vertical fill grows upwards, so its top moves: share 0.75 of height 50 is 37 after
        // rounding down, starting 13 below the content's top.
        auto height = uint16_t(std::floor(share * content.height));
        return {content.x, int16_t(content.y + content.height - height), content.width, height};
    }
    return {content.x, content.y, uint16_t(std::floor(share * content.width)), content.height};
}

void RySliderLayOut(const RyWidgetInfo &info, const RyRectangle &rect, int32_t track_thickness,
                    int32_t thumb_length, int32_t thumb_thickness, RyRectangle &r_track,
                    RyRectangle &r_thumb)
{
    bool vertical = IsVertical(info);
    int64_t length = vertical ? rect.height : rect.width;
    int64_t across = vertical ? rect.width : rect.height;
    // Sizes larger than the rectangle are cut to it and negative ones become 0, which also keeps
    // the upper bounds of the later clamp from going below zero.
    int64_t track = std::clamp<int64_t>(track_thickness, 0, across);
    int64_t thumb = std::clamp<int64_t>(thumb_length, 0, length);
    int64_t thumb_across = std::clamp<int64_t>(thumb_thickness, 0, across);
    RyWidgetRange range;
    double span = 0, place = 0;
    // The value is spread over length - thumb, so that at the range's end the thumb's far edge
    // meets the rectangle's. Length 100, thumb 20 and value 5 of 0 to 10 give offset 40.
    if (RyWidgetGetRange(info, range) && (span = range.end - range.start) != 0 &&
        std::isfinite(span))
        place = std::floor((range.value - range.start) * double(length - thumb) / span);
    // Without a usable range place is still 0, so the slider keeps its thumb, at the start.
    int64_t offset =
        std::isfinite(place) ? int64_t(std::clamp(place, 0.0, double(length - thumb))) : 0;
    // Both pieces are centred across the slider, an odd unit going to the far side: a track of 4
    // in 21 has 8 before it and 9 after.
    int64_t track_at = (across - track) / 2, thumb_at = (across - thumb_across) / 2;
    if (vertical)
    {
        r_track = {int16_t(rect.x + track_at), rect.y, uint16_t(track), rect.height};
        r_thumb = {int16_t(rect.x + thumb_at), int16_t(rect.y + offset), uint16_t(thumb_across),
                   uint16_t(thumb)};
        return;
    }
    r_track = {rect.x, int16_t(rect.y + track_at), rect.width, uint16_t(track)};
    r_thumb = {int16_t(rect.x + offset), int16_t(rect.y + thumb_at), uint16_t(thumb),
               uint16_t(thumb_across)};
}

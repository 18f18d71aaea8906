// The scrollbar layout over any rectangle, range and look, checked against a model of what a
// bar must be: the pieces lie in order along the bar and tile its whole length, with no gap and
// no overlap, each across the bar's whole thickness; a thumb is never empty nor longer than the
// track; and the hit test names, at each piece's first pixel, the piece that lies there.
#include <cstdint>
#include <cstring>

#include "foundation/fuzz/fuzz_support.h"
#include "platform/linux/theme_layout.h"

namespace
{

double Double(RyFuzzInput &input)
{
    uint64_t bits = uint64_t(input.UInt32()) | uint64_t(input.UInt32()) << 32;
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

struct Span
{
    int64_t start, length;
};

Span Along(const RyRectangle &piece, bool vertical)
{
    return vertical ? Span{piece.y, piece.height} : Span{piece.x, piece.width};
}

void CheckAcross(const RyRectangle &piece, const RyRectangle &bar, bool vertical)
{
    if (vertical)
        RY_FUZZ_CHECK(piece.x == bar.x && piece.width == bar.width);
    else
        RY_FUZZ_CHECK(piece.y == bar.y && piece.height == bar.height);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    RyFuzzInput input(data, size);
    uint8_t flags = input.Byte();
    bool vertical = (flags & 1) != 0;
    RyRectangle bar = {0, 0, uint16_t(input.UInt16() & 0x7FFF), uint16_t(input.UInt16() & 0x7FFF)};
    RyScrollbarMetrics look = {int32_t(int16_t(input.UInt16())), (flags & 2) != 0};
    RyWidgetRange range = {Double(input), Double(input), Double(input), Double(input)};
    RyWidgetInfo info = {kRyWidgetScrollbar,
                         (flags & 4) != 0 ? uint32_t(kRyWidgetStateDisabled) : 0u,
                         vertical ? uint32_t(kRyWidgetAttributeVertical) : 0u,
                         0,
                         (flags & 8) != 0 ? 0u : uint32_t(kRyWidgetDataRange),
                         &range,
                         nullptr};
    RyScrollbarLayout layout;
    RyScrollbarLayOut(info, bar, look, layout);
    RY_FUZZ_CHECK(layout.vertical == vertical);
    int64_t length = vertical ? bar.height : bar.width;
    int64_t thickness = vertical ? bar.width : bar.height;
    RY_FUZZ_CHECK(layout.arrows_only == (length <= 2 * thickness));
    const RyRectangle *pieces[] = {&layout.start_arrow, &layout.track_before, &layout.thumb,
                                   &layout.track_after, &layout.end_arrow};
    const uint32_t codes[] = {kRyWidgetPartStartArrow, kRyWidgetPartTrackBefore, kRyWidgetPartThumb,
                              kRyWidgetPartTrackAfter, kRyWidgetPartEndArrow};
    int64_t at = 0;
    for (size_t i = 0; i < 5; i++)
    {
        bool track_piece = i >= 1 && i <= 3;
        if (layout.arrows_only && track_piece) continue;
        Span span = Along(*pieces[i], vertical);
        RY_FUZZ_CHECK(span.start == at);
        RY_FUZZ_CHECK(span.length >= 0);
        CheckAcross(*pieces[i], bar, vertical);
        at += span.length;
        if (span.length == 0 || thickness == 0) continue;
        int32_t x = vertical ? bar.x : int32_t(span.start);
        int32_t y = vertical ? int32_t(span.start) : bar.y;
        uint32_t code = codes[i];
        if (layout.arrows_only) code = i == 0 ? kRyWidgetPartEndArrow : kRyWidgetPartStartArrow;
        RY_FUZZ_CHECK(RyScrollbarHitTest(layout, x, y) == code);
    }
    RY_FUZZ_CHECK(at == length);
    if (!layout.arrows_only)
    {
        RY_FUZZ_CHECK(Along(layout.start_arrow, vertical).length == thickness);
        RY_FUZZ_CHECK(Along(layout.end_arrow, vertical).length == thickness);
        int64_t thumb = Along(layout.thumb, vertical).length;
        RY_FUZZ_CHECK(layout.has_thumb == (thumb > 0));
        RY_FUZZ_CHECK(thumb <= length - 2 * thickness);
        if ((flags & 4) != 0 || (flags & 8) != 0) RY_FUZZ_CHECK(!layout.has_thumb);
    }
    else
        RY_FUZZ_CHECK(!layout.has_thumb);
    return 0;
}

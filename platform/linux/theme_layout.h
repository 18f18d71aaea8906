// Where the pieces of a scrollbar, a progress bar and a slider lie, from the widget's range and
// the look's part sizes. The theme draws, measures and hit-tests through the same layout, so a
// click always lands on the piece that was drawn there.
#pragma once

#include <cstdint>

#include "platform/interface/native_theme.h"

// Pieces of a scrollbar, along its length from the start arrow; a piece of length 0 is absent.
struct RyScrollbarLayout
{
    bool vertical;
    // Only two arrows, each half the bar, with no track and no thumb.
    bool arrows_only;
    bool has_thumb;
    RyRectangle start_arrow;
    RyRectangle track_before;
    RyRectangle thumb;
    RyRectangle track_after;
    RyRectangle end_arrow;
};

// What the look says about a bar: the shortest thumb, and whether thumbs are proportional.
struct RyScrollbarMetrics
{
    int32_t minimum_thumb;
    bool proportional;
};

// The range of the info when it carries one, with every value finite; false otherwise.
bool RyWidgetGetRange(const RyWidgetInfo &info, RyWidgetRange &r_range);

// Lays out a scrollbar (or the bar of little arrows) over rect.
void RyScrollbarLayOut(const RyWidgetInfo &info, const RyRectangle &rect,
                       const RyScrollbarMetrics &metrics, RyScrollbarLayout &r_layout);

// The part under the point: a RyWidgetPart, the start and end arrows swapped in the two-arrow
// form.
uint32_t RyScrollbarHitTest(const RyScrollbarLayout &layout, int32_t x, int32_t y);

// The rectangle of a part of the layout; false for a part that is absent.
bool RyScrollbarPartRect(const RyScrollbarLayout &layout, uint32_t part, RyRectangle &r_rect);

// The filled part of a progress bar's content rectangle: from the left, or from the bottom when
// vertical; empty when the range is.
RyRectangle RyProgressFill(const RyWidgetInfo &info, const RyRectangle &content);

// A slider's track, of the given thickness centred across rect, and its thumb of the given size
// placed along the track by value.
void RySliderLayOut(const RyWidgetInfo &info, const RyRectangle &rect, int32_t track_thickness,
                    int32_t thumb_length, int32_t thumb_thickness, RyRectangle &r_track,
                    RyRectangle &r_thumb);

// Replay: the renderer draws what it can itself; anything else is drawn into a raster over its
// bounds into which the items beneath it are replayed first, so that its ink and opacity blend
// with them, and the raster then goes onto the page. The item itself is drawn once, over what
// lies beneath: drawn alone first as well, a translucent item would come out twice as strong.
#include <cstdlib>

#include "graphics/context.h"
#include "graphics/image_limits.h"
#include "objects/appearance/geometry.h"
#include "platform/linux/recording_context.h"
#include "stack/control/control.h"
#include "stack/drawing/graphics_context.h"
#include "stack/drawing/path.h"

namespace
{

bool IsEmpty(const RyRectangle &rect)
{
    return rect.width == 0 || rect.height == 0;
}

// Sets every value of a record rather than only what differs from the item before, since Replay
// skips items whose clip is empty and their states never reach the target. A null record leaves
// the target's values alone: the item draws no line, or no fill.
void ApplyStates(RyContext &target, const RyDisplayItem &item)
{
    if (const RyDisplayStroke *stroke = item.stroke)
    {
        target.SetDashes(stroke->dash_offset, stroke->dashes, stroke->dash_count);
        target.SetLineAttributes(stroke->width, stroke->style, stroke->cap, stroke->join);
        target.SetMiterLimit(stroke->miter_limit);
    }
    if (const RyDisplayFill *fill = item.fill)
    {
        target.SetForeground(fill->color);
        target.SetFillStyle(fill->style, fill->pattern, fill->origin_x, fill->origin_y);
        // Passed on even when null, so that a gradient from an earlier item does not carry over
        // into a plain fill; the quality below goes back to 0 for the same reason.
        target.SetGradientFill(fill->gradient);
        target.SetQuality(fill->gradient != nullptr ? 1 : 0);
    }
}

// Expects Replay to have set the states and the clip. The kind alone decides the cast, so it must
// match the struct the item was made as. Groups are taken apart in Replay and do not come here.
void Draw(RyContext &target, const RyDisplayItem &item)
{
    switch (item.kind)
    {
    case kRyDisplayLine:
    {
        const auto &line = static_cast<const RyDisplayLine &>(item);
        target.DrawLine(line.x1, line.y1, line.x2, line.y2);
        break;
    }
    case kRyDisplayPolygon:
    {
        const auto &polygon = static_cast<const RyDisplayPolygon &>(item);
        if (item.filled)
            target.FillPolygon(polygon.points, polygon.count);
        else
            target.DrawLines(polygon.points, polygon.count, polygon.closed);
        break;
    }
    case kRyDisplayText:
    {
        const auto &text = static_cast<const RyDisplayText &>(item);
        // The one pointer serves twice: its colour becomes the background, and its presence is the
        // box argument below. Only the colour of that fill is used.
        if (text.background != nullptr) target.SetBackground(text.background->color);
        target.DrawText(text.x, text.y, text.string, text.font, text.background != nullptr,
                        text.segmented, text.right_to_left, text.opaque_box);
        break;
    }
    case kRyDisplayRectangle:
    {
        const auto &rect = static_cast<const RyDisplayRectangle &>(item);
        if (item.filled)
            target.FillRect(rect.rect, rect.inset);
        else
            target.DrawRect(rect.rect, rect.inset);
        break;
    }
    case kRyDisplayRoundRect:
    {
        const auto &rect = static_cast<const RyDisplayRoundRect &>(item);
        if (item.filled)
            target.FillRoundRect(rect.rect, rect.corner, rect.inset);
        else
            target.DrawRoundRect(rect.rect, rect.corner, rect.inset);
        break;
    }
    case kRyDisplayArc:
    {
        const auto &arc = static_cast<const RyDisplayArc &>(item);
        // Filled is tested first, so a filled arc goes to FillSegment whatever its segment flag
        // says.
        if (item.filled)
            target.FillSegment(arc.rect, arc.start, arc.angle, arc.inset);
        else if (arc.segment)
            target.DrawSegment(arc.rect, arc.start, arc.angle, arc.inset);
        else
            target.DrawArc(arc.rect, arc.start, arc.angle, arc.inset);
        break;
    }
    case kRyDisplayImage:
    {
        const auto &image = static_cast<const RyDisplayImage &>(item);
        target.DrawImage(image.image, image.source_x, image.source_y, image.width, image.height,
                         image.destination_x, image.destination_y);
        break;
    }
    case kRyDisplayPicture:
    {
        const auto &picture = static_cast<const RyDisplayPicture &>(item);
        target.DrawPicture(picture.data, picture.length, false, picture.destination,
                           picture.source);
        break;
    }
    case kRyDisplayTheme:
    {
        const auto &theme = static_cast<const RyDisplayTheme &>(item);
        RyThemeDrawInfo info{theme.state,
                             {theme.words[0], theme.words[1], theme.words[2]},
                             theme.control,
                             theme.range};
        (void)target.DrawTheme(theme.type, info);
        break;
    }
    case kRyDisplayPath:
    {
        const auto &path = static_cast<const RyDisplayPath &>(item);
        if (item.filled)
            target.FillPath(path.path, path.even_odd);
        else
            target.DrawPath(path.path);
        break;
    }
    default:
        // Links draw nothing.
        break;
    }
}

} // namespace

// Calls itself for the children of a group. The answer travels back up through the open groups, so
// that each loop stops drawing once `until` has been drawn.
bool RyRecordingContext::Replay(RyContext &target, const RyDisplayItem &item,
                                const RyRectangle &bounds, const RyDisplayItem *until)
{
    RyRectangle clip = RyRectangleIntersect(item.clip, bounds);
    // An item with nothing to show must still answer for itself, or the caller would go on past it
    // and draw what lies above.
    if (IsEmpty(clip)) return &item == until;
    if (item.kind != kRyDisplayGroup)
    {
        ApplyStates(target, item);
        target.Save();
        target.SetClipToDeviceRect(clip);
        Draw(target, item);
        target.Restore();
        return &item == until;
    }
    const auto &group = static_cast<const RyDisplayGroup &>(item);
    target.Save();
    target.SetClipToDeviceRect(clip);
    // Ink and opacity are set before the layer begins, so they act on the group as a whole. Inside
    // they go back to 255 and plain copy: at opacity 128, children would otherwise be faded once
    // each and again with the layer.
    target.SetInk(group.ink);
    target.SetOpacity(group.opacity);
    bool began = group.effects != nullptr ? target.BeginWithEffects(*group.effects, group.shape)
                                          : target.Begin(true);
    // A group that is the target is drawn whole; one that holds it stops after it.
    bool reached = false;
    // Without a layer the children are skipped and End is not called, but the Restore below still
    // has to match the Save above.
    if (began)
    {
        target.SetOpacity(255);
        target.SetInk(kRyInkSrcCopy);
        for (const RyDisplayItem *child = group.first; child != nullptr && !reached;
             child = child->next)
            reached = Replay(target, *child, bounds, until);
        target.End();
    }
    target.Restore();
    return reached || &item == until;
}

// Goes from the bottom item to the top, as later items cover earlier ones. Each item that needs a
// raster replays the list from its start, so many such items on a long list cost time.
void RyRecordingContext::Render()
{
    for (const RyDisplayItem *item = m_root.first; item != nullptr; item = item->next)
    {
        if (CanRenderDirectly(*item))
        {
            RenderItem(*item);
            continue;
        }
        RyRectangle bounds = item->kind == kRyDisplayGroup &&
                                     static_cast<const RyDisplayGroup *>(item)->effects != nullptr
                                 ? static_cast<const RyDisplayGroup *>(item)->area
                                 : item->clip;
        // Also keeps the width that the scale is divided by from being zero.
        if (IsEmpty(bounds)) continue;
        RyGRaster raster{};
        if (!BeginRaster(bounds, raster)) continue;
        RyGContextRef scaled = nullptr;
        if (!RyGContextCreateWithPixels(raster.width, raster.height, raster.stride, raster.pixels,
                                        true, scaled))
        {
            // Each raster that BeginRaster granted is ended, even when no context could be made
            // for its pixels.
            EndRaster(raster);
            continue;
        }
        // The renderer may give the bounds more pixels than the card has: the items are drawn
        // at that scale.
        const float scale = float(raster.width) / float(bounds.width);
        // Bounds 100 wide with a raster 400 wide give a scale of 4. The width's ratio serves both
        // axes, so a renderer must enlarge the height by the same factor.
        RyGContextScaleCTM(scaled, scale, scale);
        {
            // The inner block destroys this context before EndRaster takes the pixels. The
            // reference made above is released at once, leaving the context to hold its own.
            RyGraphicsContext context(scaled);
            RyGContextRelease(scaled);
            // Moves the corner of the bounds to the raster's corner: with bounds.x at 30, a point
            // at 30 on the card lands in column 0.
            context.SetOrigin(int16_t(-bounds.x), int16_t(-bounds.y));
            context.SetInk(kRyInkSrcCopy);
            context.SetOpacity(255);
            // Starts again at the first item, including those already on the page, and stops once
            // the item itself is drawn.
            for (const RyDisplayItem *beneath = m_root.first; beneath != nullptr;
                 beneath = beneath->next)
                if (Replay(context, *beneath, bounds, item)) break;
        }
        EndRaster(raster);
    }
}

// There is no step between 4 and 1. Bounds of 100 by 50 ask for 400 by 200 pixels; if the limits
// refuse the enlarged size, the scale falls straight to 1. Render does not call this but reads the
// scale from the raster it is given.
uint32_t RyRecordingContext::RasterScale(const RyRectangle &bounds)
{
    return RyImageSizeIsAllowed(uint32_t(bounds.width) * 4, uint32_t(bounds.height) * 4, 1) ? 4 : 1;
}

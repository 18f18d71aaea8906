// The printer of jobs to a destination, its device and its renderer.
#include "platform/linux/custom_printer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

#include "foundation/collections/data.h"
#include "foundation/strings/string_compare.h"
#include "foundation/strings/strings.h"
#include "graphics/image_limits.h"
#include "objects/appearance/font_cache.h"
#include "platform/linux/recording_context.h"
#include "platform/linux/windows_screen.h"
#include "stack/drawing/path.h"

namespace
{

// Right and bottom are exclusive edges: x = 10 with width = 70 gives left 10 and right 80.
RyCustomPrinterRect Edges(const RyRectangle &rect)
{
    return {double(rect.x), double(rect.y), double(rect.x) + rect.width,
            double(rect.y) + rect.height};
}

// No fill means black. The components are 16-bit, and only the high byte counts: 0xFFFF becomes
// 255 / 255 = 1.0, and 0x80FF becomes 128 / 255, about 0.502.
RyCustomPrinterPaint PaintOf(const RyDisplayFill *fill)
{
    RyColor color = fill != nullptr ? fill->color : RyColor{0, 0, 0};
    return {kRyCustomPaintSolid, (color.red >> 8) / 255.0, (color.green >> 8) / 255.0,
            (color.blue >> 8) / 255.0};
}

// A path in the printer's form: commands and points in pixels.
struct PrinterPath
{
    // The two arrays are walked together. Points are flat x, y pairs, and the command decides how
    // many doubles it owns: two for a move or line, four for a quadratic, six for a cubic, none
    // for a close.
    std::vector<uint32_t> commands;
    std::vector<double> points;

    // The caller must pass exactly the coordinates the command owns. Nothing checks it, and one
    // value too few would shift the points of the commands that follow.
    void Add(uint32_t command, std::initializer_list<double> at)
    {
        commands.push_back(command);
        points.insert(points.end(), at);
    }
    // Adds the engine's path, its 24.8 points in pixels; false for none.
    bool AddPath(const RyPath *path)
    {
        // The false travels through Shape and Draw to m_failed, so a missing path fails the card
        // instead of leaving a gap in it.
        if (path == nullptr) return false;
        const RyPathPoint *at = path->GetPoints();
        // Takes the command's points and moves the shared cursor past them, which keeps points in
        // step with commands. A stored 2688 becomes 2688 / 256 = 10.5 pixels.
        auto next = [&at, this](int count)
        {
            for (int k = 0; k < count; k++, at++)
                points.insert(points.end(), {at->x / 256.0, at->y / 256.0});
        };
        for (const uint8_t *command = path->GetCommands(); *command != kRyPathEnd; command++)
        {
            switch (*command)
            {
            case kRyPathMoveTo:
                commands.push_back(kRyCustomPathMove);
                next(1);
                break;
            case kRyPathLineTo:
                commands.push_back(kRyCustomPathLine);
                next(1);
                break;
            case kRyPathCubicTo:
                commands.push_back(kRyCustomPathCubic);
                next(3);
                break;
            case kRyPathQuadraticTo:
                commands.push_back(kRyCustomPathQuadratic);
                next(2);
                break;
            case kRyPathClose:
                commands.push_back(kRyCustomPathClose);
                break;
            default:
                break;
            }
        }
        return true;
    }
    // Call once, when the path is complete: it appends the end command, which the count includes,
    // and a second call would append another. The result borrows the vectors' memory, so this
    // object must outlive its use and stay unchanged meanwhile.
    RyCustomPrinterPath View()
    {
        commands.push_back(kRyCustomPathEnd);
        return {uint32_t(commands.size()), commands.data(), points.data()};
    }
};

// The engine's path for a shape item and the releasing of it afterwards.
struct EnginePath
{
    // Holds only paths that Shape creates itself. AddPath copies the points out, so the engine's
    // path may go as soon as Shape returns.
    RyPath *path = nullptr;
    ~EnginePath() { RyPath::Release(path); }
};

// Rectangles as the drawing context outlines them: a stroke runs through pixel centres for a
// hairline and lies inside the rectangle when it is an inset stroke; a fill shrinks to meet
// such a stroke.
void AddRectangle(PrinterPath &path, const RyRectangle &rect, double inset)
{
    // With x = 10, width = 70 and inset 0.5 the sides lie at 10.5 and 79.5. The max keeps a
    // rectangle narrower than its insets from turning inside out: width 0 gives both sides 10.5.
    double l = rect.x + inset, t = rect.y + inset;
    double r = rect.x + std::max(inset, rect.width - inset);
    double b = rect.y + std::max(inset, rect.height - inset);
    path.Add(kRyCustomPathMove, {l, t});
    path.Add(kRyCustomPathLine, {r, t});
    path.Add(kRyCustomPathLine, {r, b});
    path.Add(kRyCustomPathLine, {l, b});
    path.Add(kRyCustomPathClose, {});
}

// Engine inks of a group that blends normally: copying and blending over.
bool IsNormalInk(uint8_t ink)
{
    return ink == kRyInkSrcCopy || ink == 29;
}

// Replays the recorded items of one card as calls on the printer's operations. RenderInto sets the
// scale, offset and paper clip that the drawing methods read, so nothing may be drawn before it.
// The printer and its table of operations are borrowed and must outlive the context.
class RyCustomRecordingContext final : public RyRecordingContext
{
  public:
    RyCustomRecordingContext(const RyRectangle &clip, RyCustomPrinterObject *printer)
        : RyRecordingContext(clip), m_printer(printer), m_ops(*printer->operations)
    {
    }

    // Draws the card's items, the source mapped onto the destination and cut to the paper;
    // false when the printer failed or an item could not be drawn.
    bool RenderInto(const RyPrinterRect &source, const RyPrinterRect &destination,
                    const RyRectangle &paper)
    {
        double width = source.right - source.left, height = source.bottom - source.top;
        // An empty source has nothing to show and would divide by zero below. It counts as
        // success, so it does not fail the job.
        if (width <= 0 || height <= 0) return true;
        // Card to page is one scale and one offset per axis. A source from 0 to 400 put onto 72 to
        // 272 gives scale 0.5 and offset 72, so card x = 100 lands at 122. The axes are
        // independent, so the card may be stretched.
        m_x_scale = (destination.right - destination.left) / width;
        m_y_scale = (destination.bottom - destination.top) / height;
        m_x_offset = destination.left - m_x_scale * source.left;
        m_y_offset = destination.top - m_y_scale * source.top;
        m_page_clip = Edges(paper);
        Render();
        // Both are needed: m_failed records a refused operation or a raster that could not be
        // made, while status asks the printer for a failure of its own.
        return !m_failed && m_ops.status(m_printer) == 0;
    }

  protected:
    // Must agree with Draw: an item accepted here that Shape has no outline for would fail the
    // whole card. Accept a new kind only together with the code that draws it.
    bool CanRenderDirectly(const RyDisplayItem &item) override
    {
        switch (item.kind)
        {
        case kRyDisplayLine:
        case kRyDisplayPolygon:
        case kRyDisplayRectangle:
        case kRyDisplayRoundRect:
        case kRyDisplayArc:
        case kRyDisplayPath:
            return CanPaint(item.fill);
        // DrawText sends glyphs alone, so text with a background would lose it if it were drawn
        // directly.
        case kRyDisplayText:
            return CanPaint(item.fill) &&
                   static_cast<const RyDisplayText &>(item).background == nullptr;
        // A link puts down no ink, so there is no paint to ask about.
        case kRyDisplayLink:
            return true;
        case kRyDisplayGroup:
        {
            // DrawGroup knows only plain blending with an opacity. Effects, other inks or an
            // opacity the printer declines send the group to the raster.
            const auto &group = static_cast<const RyDisplayGroup &>(item);
            if (group.effects != nullptr || !IsNormalInk(group.ink) ||
                !m_ops.can_draw_group(m_printer, kRyCustomBlendNormal, group.opacity / 255.0))
                return false;
            // One child that cannot be drawn directly, at any depth, sends the whole group to the
            // raster, since DrawGroup has no raster path for a single child.
            for (const RyDisplayItem *child = group.first; child != nullptr; child = child->next)
                if (!CanRenderDirectly(*child)) return false;
            return true;
        }
        default:
            // Images, pictures and theme parts go through the raster.
            return false;
        }
    }

    // There is no result to return, so the first failure is kept in m_failed and the remaining
    // items are skipped. RenderInto reports it at the end.
    void RenderItem(const RyDisplayItem &item) override
    {
        if (m_failed) return;
        if (!Draw(item)) m_failed = true;
    }

    bool BeginRaster(const RyRectangle &bounds, RyGRaster &r_raster) override
    {
        // A raster past the image limits is refused: the card then fails cleanly rather than
        // asking for more memory than an image may take.
        if (m_failed || !RyImageSizeIsAllowed(bounds.width, bounds.height, 1))
        {
            m_failed = true;
            return false;
        }
        // The scale gives the raster more pixels than the card has: bounds 100 wide at scale 4
        // make 400 pixels across.
        const uint32_t scale = RasterScale(bounds);
        const uint32_t width = bounds.width * scale, height = bounds.height * scale;
        // Zeroed memory is fully transparent ARGB, so places no item touches let the page show
        // through. The size_t cast keeps the product of width and height out of 32-bit arithmetic.
        // EndRaster frees the block.
        void *pixels = std::calloc(size_t(width) * height, 4);
        if (pixels == nullptr)
        {
            m_failed = true;
            return false;
        }
        // EndRaster is given only the raster, so the place on the card has to be remembered here.
        m_raster_bounds = bounds;
        r_raster = {kRyGRasterFormatARGB, width, height, width * 4, pixels};
        return true;
    }

    void EndRaster(const RyGRaster &raster) override
    {
        RyCustomPrinterImage image{kRyCustomImageTranslucent,
                                   raster.width,
                                   raster.height,
                                   raster.stride,
                                   raster.pixels,
                                   uint64_t(raster.stride) * raster.height};
        // The raster's pixels cover the bounds however many there are of them.
        const double per_pixel = double(m_raster_bounds.width) / double(raster.width);
        RyCustomPrinterTransform transform{{m_x_scale * per_pixel, 0, 0, m_y_scale * per_pixel,
                                            m_x_offset + m_x_scale * m_raster_bounds.x,
                                            m_y_offset + m_y_scale * m_raster_bounds.y}};
        if (!m_failed && !m_ops.draw_image(m_printer, image, transform, PageClip(m_raster_bounds)))
            m_failed = true;
        // Freed whether or not the image was drawn, so draw_image must have finished with the
        // pixels when it returns.
        std::free(raster.pixels);
    }

  private:
    // No fill passes because PaintOf turns it into black. A gradient is looked at before the
    // style, and a tiled fill without a pattern falls through to the last test, which sends it to
    // the raster.
    bool CanPaint(const RyDisplayFill *fill) const
    {
        if (fill == nullptr) return true;
        if (fill->gradient != nullptr)
            return m_ops.can_draw_paint(m_printer, {kRyCustomPaintGradient, 0});
        if (fill->style == kRyFillTiled && fill->pattern != nullptr)
            return m_ops.can_draw_paint(m_printer, {kRyCustomPaintPattern, 3});
        return fill->style == kRyFillSolid;
    }

    // Paths and glyphs go to the printer in card coordinates along with this matrix, whereas clips
    // are already in page coordinates through PageClip. Mixing the two would map a clip twice or
    // not at all.
    RyCustomPrinterTransform CardTransform() const
    {
        return {{m_x_scale, 0, 0, m_y_scale, m_x_offset, m_y_offset}};
    }

    // The rectangle on the page, cut to the paper.
    RyCustomPrinterRect PageClip(const RyRectangle &rect) const
    {
        RyCustomPrinterRect edges = Edges(rect);
        RyCustomPrinterRect page{
            m_x_offset + m_x_scale * edges.left, m_y_offset + m_y_scale * edges.top,
            m_x_offset + m_x_scale * edges.right, m_y_offset + m_y_scale * edges.bottom};
        page.left = std::max(page.left, m_page_clip.left);
        page.top = std::max(page.top, m_page_clip.top);
        // Right is never less than left, so a rectangle off the paper becomes empty instead of
        // negative. With paper from 0 to 600, a rectangle from 650 to 700 ends as 650 to 650. The
        // left and top edges must be settled first.
        page.right = std::max(page.left, std::min(page.right, m_page_clip.right));
        page.bottom = std::max(page.top, std::min(page.bottom, m_page_clip.bottom));
        return page;
    }

    // The returned stroke points into r_dashes, so the caller owns that vector and must keep it
    // alive and unchanged until the stroke is drawn.
    RyCustomPrinterStroke StrokeOf(const RyDisplayStroke *stroke, std::vector<double> &r_dashes)
    {
        // An item without a stroke is outlined as a solid hairline with butt caps and bevel joins.
        RyDisplayStroke s =
            stroke != nullptr ? *stroke : RyDisplayStroke{0,       0, kRyCapButt, kRyJoinBevel,
                                                          nullptr, 0, 0,          10.0};
        uint32_t cap = s.cap == kRyCapButt    ? kRyCustomCapButt
                       : s.cap == kRyCapRound ? kRyCustomCapRound
                                              : kRyCustomCapSquare;
        uint32_t join = s.join == kRyJoinBevel   ? kRyCustomJoinBevel
                        : s.join == kRyJoinRound ? kRyCustomJoinRound
                                                 : kRyCustomJoinMiter;
        r_dashes.clear();
        // Style 0 is a solid line, whatever dashes are present. A zero length becomes 0.01, so a
        // pattern such as 0, 0 still has a length to advance by.
        if (s.style != 0)
            for (uint16_t i = 0; i < s.dash_count; i++)
                r_dashes.push_back(s.dashes[i] == 0 ? 0.01 : double(s.dashes[i]));
        // Width 0 means a hairline and is sent as one card pixel, with the miter limit fixed at 10
        // whatever the item says.
        return {s.width == 0 ? 1.0 : double(s.width),
                cap,
                join,
                s.width == 0 ? 10.0 : s.miter_limit,
                uint32_t(r_dashes.size()),
                double(s.dash_offset),
                r_dashes.data()};
    }

    // How far a rectangle's outline lies inside it, as the drawing context places it.
    static double Inset(const RyDisplayItem &item, bool inset)
    {
        uint16_t width = item.stroke != nullptr ? item.stroke->width : 0;
        // An unfilled hairline moves in by 0.5 with or without the inset flag. A 4-wide inset
        // stroke moves in by 2, so its outer side meets the rectangle, while one without the flag
        // straddles the edge.
        if (!item.filled) return width == 0 ? 0.5 : inset ? width / 2.0 : 0.0;
        if (!inset) return 0;
        // The fill stops at the middle of the inset stroke: 2 for a 4-wide one, 0.5 for a
        // hairline.
        return width == 0 ? 0.5 : width / 2.0;
    }

    // Builds the item's outline in card coordinates. False means either a kind that has no outline
    // or an engine path that could not be had, and Draw treats both as failure.
    bool Shape(const RyDisplayItem &item, PrinterPath &path)
    {
        // Set for strokes only and handed to the engine's path makers. Lines, polygons and
        // rectangles work out their own offsets here.
        const bool half = !item.filled;
        // Declared outside the switch so that it is still alive while AddPath copies from it, and
        // is released on whichever return follows.
        EnginePath engine;
        switch (item.kind)
        {
        case kRyDisplayLine:
        {
            const auto &line = static_cast<const RyDisplayLine &>(item);
            path.Add(kRyCustomPathMove, {line.x1 + 0.5, line.y1 + 0.5});
            path.Add(kRyCustomPathLine, {line.x2 + 0.5, line.y2 + 0.5});
            return true;
        }
        case kRyDisplayPolygon:
        {
            const auto &polygon = static_cast<const RyDisplayPolygon &>(item);
            // Fills put each vertex just inside its pixel, strokes on its centre.
            double offset = item.filled ? 0.25 : 0.5;
            for (uint16_t i = 0; i < polygon.count; i++)
                path.Add(i == 0 ? kRyCustomPathMove : kRyCustomPathLine,
                         {polygon.points[i].x + offset, polygon.points[i].y + offset});
            // A fill is closed even when the polygon is not marked closed; an open stroke keeps
            // its gap between last and first vertex.
            if (item.filled || polygon.closed) path.Add(kRyCustomPathClose, {});
            return true;
        }
        case kRyDisplayRectangle:
        {
            const auto &rect = static_cast<const RyDisplayRectangle &>(item);
            AddRectangle(path, rect.rect, Inset(item, rect.inset));
            return true;
        }
        case kRyDisplayRoundRect:
        {
            const auto &rect = static_cast<const RyDisplayRoundRect &>(item);
            // The corner is halved in whole numbers: 16 gives 8, and 15 gives 7.
            engine.path = RyPath::CreateRoundRect(rect.rect, uint16_t(rect.corner / 2), half);
            return path.AddPath(engine.path);
        }
        case kRyDisplayArc:
        {
            const auto &arc = static_cast<const RyDisplayArc &>(item);
            // A filled arc is built as a segment even if it is not marked as one. The bare arc is
            // kept for outlines.
            engine.path = arc.segment || item.filled
                              ? RyPath::CreateSegment(arc.rect, arc.start, arc.angle, half)
                              : RyPath::CreateArc(arc.rect, arc.start, arc.angle, half);
            return path.AddPath(engine.path);
        }
        case kRyDisplayPath:
            // This path belongs to the item, so it must not go into EnginePath, whose destructor
            // would release it.
            return path.AddPath(static_cast<const RyDisplayPath &>(item).path);
        default:
            return false;
        }
    }

    // Groups recurse through DrawGroup, and text and links have operations of their own. What
    // remains is turned into a path and then either filled or stroked, never both.
    bool Draw(const RyDisplayItem &item)
    {
        switch (item.kind)
        {
        case kRyDisplayText:
            return DrawText(static_cast<const RyDisplayText &>(item));
        case kRyDisplayLink:
        {
            const auto &link = static_cast<const RyDisplayLink &>(item);
            // A link's area is mapped to the page and cut to the paper here, since make_link takes
            // no matrix.
            return m_ops.make_link(m_printer, PageClip(link.area), link.target, kRyPrinterLinkNone);
        }
        case kRyDisplayGroup:
            return DrawGroup(static_cast<const RyDisplayGroup &>(item));
        default:
            break;
        }
        PrinterPath path;
        if (!Shape(item, path)) return false;
        RyCustomPrinterRect clip = PageClip(item.clip);
        RyCustomPrinterPaint paint = PaintOf(item.fill);
        if (item.filled)
        {
            // Only path items can ask for the even-odd rule; the flag is false for the other
            // shapes.
            bool even_odd =
                item.kind == kRyDisplayPath && static_cast<const RyDisplayPath &>(item).even_odd;
            return m_ops.fill(m_printer, path.View(), even_odd, paint, CardTransform(), clip);
        }
        std::vector<double> dashes;
        RyCustomPrinterStroke stroke = StrokeOf(item.stroke, dashes);
        return m_ops.stroke(m_printer, path.View(), stroke, paint, CardTransform(), clip);
    }

    // An opaque group needs no layer, so its children go straight to the page. Below 255 they are
    // drawn into one layer and blended together: opacity 128 gives about 0.502. A child that fails
    // leaves the layer open, which is acceptable because the failure makes Finish abandon the
    // document.
    bool DrawGroup(const RyDisplayGroup &group)
    {
        const bool layered = group.opacity < 255;
        if (layered && !m_ops.begin_group(m_printer, kRyCustomBlendNormal, group.opacity / 255.0,
                                          PageClip(group.clip)))
            return false;
        for (const RyDisplayItem *child = group.first; child != nullptr; child = child->next)
            if (!Draw(*child)) return false;
        return !layered || m_ops.end_group(m_printer);
    }

    // State carried through the shaping call to DrawRun. The clip is worked out once for the text,
    // and the glyph buffer is reused from run to run.
    struct TextRun
    {
        RyCustomRecordingContext *self;
        const RyDisplayText *item;
        RyCustomPrinterRect clip;
        std::vector<RyCustomPrinterGlyph> glyphs;
    };

    // Static because the shaper takes a plain function with a data pointer. Glyph positions are
    // relative to the run, so an origin of 20 and a glyph at 7.5 give 27.5 in card coordinates.
    static bool DrawRun(void *data, const RyGShapedRun &run, RyGPoint origin)
    {
        auto &t = *static_cast<TextRun *>(data);
        t.glyphs.resize(run.glyph_count);
        for (uint32_t i = 0; i < run.glyph_count; i++)
            t.glyphs[i] = {run.glyphs[i].index, double(origin.x) + run.glyphs[i].x,
                           double(origin.y) + run.glyphs[i].y};
        // The run only borrows its arrays, and the next run overwrites the glyphs, so the printer
        // must copy whatever it wants to keep.
        RyCustomPrinterGlyphRun glyph_run{run.glyph_count,
                                          t.glyphs.data(),
                                          run.text,
                                          run.text_length,
                                          run.clusters,
                                          double(run.size),
                                          run.face,
                                          t.self->CardTransform(),
                                          PaintOf(t.item->fill),
                                          t.clip};
        // The printer's answer is passed back to the shaper as the callback's result.
        return t.self->m_ops.draw_glyph_run(t.self->m_printer, glyph_run);
    }

    bool DrawText(const RyDisplayText &text)
    {
        // Lives on this stack frame, so it is valid for DrawRun only while the shaping call is
        // running.
        TextRun run{this, &text, PageClip(text.clip), {}};
        return RyFontShapeTextSubstring(text.font, text.string, {0, RyStringGetLength(text.string)},
                                        {text.x, float(text.y)}, text.right_to_left, text.segmented,
                                        DrawRun, &run);
    }

    RyCustomPrinterObject *m_printer;
    const RyCustomPrinterOperations &m_ops;
    double m_x_scale = 1;
    double m_y_scale = 1;
    double m_x_offset = 0;
    double m_y_offset = 0;
    RyCustomPrinterRect m_page_clip{};
    // Never cleared: once set, the card is given up and RenderInto answers false.
    bool m_failed = false;
    RyRectangle m_raster_bounds{};
};

// The device of a job: each answer 2 once cancelled, 3 once the printer reports a failure.
class RyCustomPrintingDevice final : public RyPrinterDevice
{
  public:
    // No page is begun here. StartPage does that at the first thing put on a page, so a document
    // can be open with no page under way.
    RyCustomPrintingDevice(RyCustomPrinterObject *printer, const RyCustomPrinterPage &page,
                           const RyRectangle &paper)
        : m_printer(printer), m_ops(*printer->operations), m_page(page), m_paper(paper)
    {
    }

    // There is no message to give; callers have only the status to go by.
    const char *GetError() const override { return nullptr; }

    // Aborts the document on the first call only. Finish relies on the flag set here to avoid
    // aborting it a second time.
    RyPrinterDeviceStatus Cancel() override
    {
        if (!m_cancelled) m_ops.abort_document(m_printer);
        m_cancelled = true;
        return kRyPrinterDeviceCancelled;
    }

    RyPrinterDeviceStatus Show() override
    {
        if (RyPrinterDeviceStatus status = Check(); status != kRyPrinterDeviceOk) return status;
        // Begins a page if nothing has been drawn since the last one, so that Show on its own
        // yields a blank page.
        if (!StartPage()) return kRyPrinterDeviceError;
        // Cleared before the result of end_page is known, so that Finish does not end the same
        // page again.
        m_page_started = false;
        return m_ops.end_page(m_printer) ? kRyPrinterDeviceOk : kRyPrinterDeviceError;
    }

    RyPrinterDeviceStatus Begin(const RyPrinterRect &source, const RyPrinterRect &destination,
                                RyContext *&r_context) override
    {
        if (RyPrinterDeviceStatus status = Check(); status != kRyPrinterDeviceOk) return status;
        if (!StartPage()) return kRyPrinterDeviceError;
        // The part of the card drawn, rounded outwards.
        auto clamp = [](double value) { return std::clamp(value, -32768.0, 32767.0); };
        // A source from 10.4 to 99.2 records as 10 to 100, width 90. The clamp fits the int16
        // origin, and its widest span, 65535, still fits the uint16 size.
        double left = clamp(std::floor(source.left)), top = clamp(std::floor(source.top));
        double right = clamp(std::ceil(source.right)), bottom = clamp(std::ceil(source.bottom));
        // An inverted source gives size 0; converting a negative double to an unsigned type would
        // be undefined.
        RyRectangle clip{int16_t(left), int16_t(top), uint16_t(std::max(0.0, right - left)),
                         uint16_t(std::max(0.0, bottom - top))};
        auto *context = new (std::nothrow) RyCustomRecordingContext(clip, m_printer);
        if (context == nullptr) return kRyPrinterDeviceError;
        // The exact rectangles are kept for End, since mapping from the rounded clip would shift
        // the card. There is room for one pair, so each Begin needs its End before the next Begin.
        m_source = source;
        m_destination = destination;
        r_context = context;
        return kRyPrinterDeviceOk;
    }

    // The card reaches the printer here, not while it is being drawn on the context. End also
    // takes the context back and deletes it, so the caller must not touch it afterwards.
    RyPrinterDeviceStatus End(RyContext *context) override
    {
        auto *recording = static_cast<RyCustomRecordingContext *>(context);
        // A card that lost an item for want of memory would print incomplete: the job fails.
        bool done = !recording->Failed() && recording->RenderInto(m_source, m_destination, m_paper);
        delete recording;
        if (m_cancelled) return kRyPrinterDeviceCancelled;
        // Sticky: one card that failed makes later calls answer an error and Finish abandon the
        // document, even if the cards after it could be drawn.
        m_failed = m_failed || !done;
        return done ? kRyPrinterDeviceOk : kRyPrinterDeviceError;
    }

    RyPrinterDeviceStatus Anchor(const char *name, double x, double y) override
    {
        if (RyPrinterDeviceStatus status = Check(); status != kRyPrinterDeviceOk) return status;
        // The order of the test matters: the page must be under way before an anchor can be put on
        // it.
        return StartPage() && m_ops.make_anchor(m_printer, {x, y}, name) ? kRyPrinterDeviceOk
                                                                         : kRyPrinterDeviceError;
    }

    RyPrinterDeviceStatus Link(const char *target, const RyPrinterRect &area,
                               RyPrinterLinkType type) override
    {
        if (RyPrinterDeviceStatus status = Check(); status != kRyPrinterDeviceOk) return status;
        // Already in page coordinates, unlike the links recorded on a card, so it is neither
        // mapped nor cut to the paper.
        RyCustomPrinterRect edges{area.left, area.top, area.right, area.bottom};
        return StartPage() && m_ops.make_link(m_printer, edges, target, uint32_t(type))
                   ? kRyPrinterDeviceOk
                   : kRyPrinterDeviceError;
    }

    RyPrinterDeviceStatus Bookmark(const char *title, double x, double y, int32_t depth,
                                   bool closed) override
    {
        if (RyPrinterDeviceStatus status = Check(); status != kRyPrinterDeviceOk) return status;
        // A negative depth becomes 0; cast directly, -1 would turn into 4294967295.
        return StartPage() && m_ops.make_bookmark(m_printer, {x, y}, title,
                                                  uint32_t(std::max(depth, 0)), closed)
                   ? kRyPrinterDeviceOk
                   : kRyPrinterDeviceError;
    }

    // Ends the page under way and the document; a document that failed or was cancelled is
    // abandoned, so that nothing incomplete takes the target's place.
    RyPrinterDeviceStatus Finish()
    {
        if (RyPrinterDeviceStatus status = Check(); status != kRyPrinterDeviceOk)
        {
            // Cancel has already aborted the document, so only a failure needs it here.
            if (!m_cancelled) m_ops.abort_document(m_printer);
            return status;
        }
        // A page is still open when something was put on it and no Show followed. It has to end
        // before the document does.
        if (m_page_started && !m_ops.end_page(m_printer))
        {
            m_ops.abort_document(m_printer);
            return kRyPrinterDeviceError;
        }
        m_page_started = false;
        return m_ops.end_document(m_printer) ? kRyPrinterDeviceOk : kRyPrinterDeviceError;
    }

  private:
    // Cancelling wins over failing, so a job that was both reports that it was cancelled.
    RyPrinterDeviceStatus Check() const
    {
        if (m_cancelled) return kRyPrinterDeviceCancelled;
        return m_failed || m_ops.status(m_printer) != 0 ? kRyPrinterDeviceError
                                                        : kRyPrinterDeviceOk;
    }
    // Can be called freely: it does nothing while a page is open. If begin_page fails the flag
    // stays false, and a later call tries again.
    bool StartPage()
    {
        if (m_page_started) return true;
        m_page_started = m_ops.begin_page(m_printer, m_page);
        return m_page_started;
    }

    RyCustomPrinterObject *m_printer;
    const RyCustomPrinterOperations &m_ops;
    // The same size and scale are used for each page of the job.
    RyCustomPrinterPage m_page;
    RyRectangle m_paper;
    bool m_cancelled = false;
    // A card could not be drawn whole.
    bool m_failed = false;
    bool m_page_started = false;
    RyPrinterRect m_source{};
    RyPrinterRect m_destination{};
};

} // namespace

RyCustomPrinter::~RyCustomPrinter()
{
    // The printer object is owned here and destroyed through its own table, so a device must not
    // be used after its RyCustomPrinter is gone.
    if (m_library != nullptr) m_library->operations->destroy(m_library);
}

// Makes a printer for the destination "pdf", in any letter case, with the page setup of the
// current printer. Null stands for another destination as well as for a failure, and the caller
// cannot tell which. The result belongs to the caller.
RyCustomPrinter *RyCustomPrinter::CreateForDestination(const char *destination, const char *file,
                                                       const RyPrinterOptions &options,
                                                       const RyPrinter &current)
{
    if (destination == nullptr || strcasecmp(destination, "pdf") != 0) return nullptr;
    RyCustomPrinterObject *library = RyCustomPrinterCreate();
    if (library == nullptr) return nullptr;
    auto *printer = new (std::nothrow) RyCustomPrinter(destination, library, options);
    if (printer == nullptr)
    {
        // No printer took ownership of the library object, so it is destroyed by hand. Further
        // down, deleting the printer does it.
        library->operations->destroy(library);
        return nullptr;
    }
    // Comes before the setters so that it cannot undo the output and page setup they put in place.
    printer->Reset();
    if (!printer->SetOutput(kRyPrinterOutputFile, file))
    {
        delete printer;
        return nullptr;
    }
    printer->SetPaperSize(current.GetPaperWidth(), current.GetPaperHeight());
    printer->SetOrientation(current.GetOrientation());
    RyPrinterMargins margins = current.GetMargins();
    printer->SetMargins(margins.left, margins.top, margins.right, margins.bottom);
    printer->SetPaperScale(current.GetPaperScale());
    printer->SetCardBorders(current.GetCardBorders());
    printer->SetGutters(current.GetVerticalGutter(), current.GetHorizontalGutter());
    printer->SetRowsFirst(current.GetRowsFirst());
    printer->SetCardScale(current.GetCardScale());
    // Read from the new printer once its paper is set up: the page covers the whole paper instead
    // of following the current printer's page rectangle.
    printer->SetPageRectangle(printer->GetPaperRectangle());
    return printer;
}

// The name is fixed, so setting it only succeeds for the name the printer already has, ignoring
// case.
bool RyCustomPrinter::DoSetName(RyStringRef name)
{
    return RyStringIsEqualToCString(name, m_name.c_str(), kRyStringOptionCaseless);
}

// There are no settings to restore, so only null or empty data is accepted. That includes what
// DoGetSettings hands out, so saving and restoring works.
bool RyCustomPrinter::DoSetSettings(RyDataRef settings)
{
    return settings == nullptr || RyDataGetLength(settings) == 0;
}

bool RyCustomPrinter::DoGetName(RyStringRef &r_name)
{
    return RyStringCreateWithCString(m_name.c_str(), r_name);
}

bool RyCustomPrinter::DoGetSettings(RyDataRef &r_settings)
{
    // Retained, so the caller holds a reference of its own to release.
    r_settings = RyValueRetain(kRyEmptyData);
    return true;
}

RyPrinterDeviceStatus RyCustomPrinter::DoBeginPrint(const char *title, RyPrinterDevice *&r_device)
{
    // Cleared first, so that the error returns below leave the caller with null.
    r_device = nullptr;
    int32_t width = GetPaperWidth(), height = GetPaperHeight();
    // The paper size is stored upright, so a sideways page swaps it: 595 × 842 becomes 842 × 595.
    if (GetOrientation() == kRyPrinterLandscape || GetOrientation() == kRyPrinterReverseLandscape)
        std::swap(width, height);
    auto *device = new (std::nothrow)
        RyCustomPrintingDevice(m_library, {width, height, GetPaperScale()}, GetPaperRectangle());
    if (device == nullptr) return kRyPrinterDeviceError;
    // Refused options stop the job before begin_document, so no output is started for it.
    if (m_options.refused)
    {
        delete device;
        return kRyPrinterDeviceError;
    }
    // Names and values pair up by index, so m_options must hold a value for each name. The
    // pointers lead into m_options and the arrays are local, so begin_document must copy what it
    // needs later.
    std::vector<const char *> names, values;
    for (size_t i = 0; i < m_options.names.size(); i++)
    {
        names.push_back(m_options.names[i].c_str());
        values.push_back(m_options.values[i].c_str());
    }
    RyCustomPrinterDocument document{title, GetOutputFile(), uint32_t(names.size()), names.data(),
                                     values.data()};
    if (!m_library->operations->begin_document(m_library, document))
    {
        // No document was begun, so the device is simply deleted; Finish would try to abort or end
        // one.
        delete device;
        return kRyPrinterDeviceError;
    }
    r_device = device;
    return kRyPrinterDeviceOk;
}

// Only for a device from DoBeginPrint, which it deletes whatever the outcome. The status is taken
// first because Finish needs the device alive.
RyPrinterDeviceStatus RyCustomPrinter::DoEndPrint(RyPrinterDevice *device)
{
    auto *custom = static_cast<RyCustomPrintingDevice *>(device);
    RyPrinterDeviceStatus status = custom->Finish();
    delete custom;
    return status;
}

RyPrinter *RyWindowsScreen::CreatePrinterForDestination(const char *destination, const char *file,
                                                        const RyPrinterOptions &options,
                                                        const RyPrinter &current)
{
    return RyCustomPrinter::CreateForDestination(destination, file, options, current);
}

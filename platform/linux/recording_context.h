// The drawing context a card is printed through: every operation is recorded as a display item
// instead of being drawn, and a renderer for the printing device replays the list onto a page.
// Items it can draw go to the device directly; the others, and groups with opacity, inks or
// effects, go through a raster over which what lies beneath is replayed too, so that inks blend
// with it. Items and the states they share live in an arena that lasts as long as the context.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "graphics/image.h"
#include "platform/interface/native_theme.h"
#include "stack/drawing/bitmap_effects.h"
#include "stack/drawing/context.h"
#include "stack/drawing/image_descriptor.h"

class RyControl;

enum RyDisplayItemKind : uint32_t
{
    kRyDisplayLine = 1,
    kRyDisplayPolygon = 2,
    kRyDisplayText = 3,
    kRyDisplayRectangle = 4,
    kRyDisplayRoundRect = 5,
    kRyDisplayArc = 6,
    kRyDisplayImage = 7,
    kRyDisplayPicture = 8,
    kRyDisplayTheme = 10,
    kRyDisplayGroup = 11,
    kRyDisplayLink = 12,
    kRyDisplayPath = 13,
};

// Shared by consecutive items until a value changes.
struct RyDisplayStroke
{
    uint16_t width;
    uint16_t style;
    uint16_t cap;
    uint16_t join;
    const uint8_t *dashes;
    uint16_t dash_count;
    uint16_t dash_offset;
    double miter_limit;
};

struct RyDisplayFill
{
    uint16_t style;
    RyColor color;
    RyPattern *pattern;
    int16_t origin_x;
    int16_t origin_y;
    const RyGradientFill *gradient;
    const RyDisplayFill *previous;
};

struct RyDisplayItem
{
    uint32_t kind;
    RyDisplayItem *next;
    RyDisplayItem *previous;
    // The context's clip when the item was made.
    RyRectangle clip;
    // Null for items that draw no line, or no fill.
    const RyDisplayStroke *stroke;
    const RyDisplayFill *fill;
    // Filled rather than stroked (polygons, rectangles, arcs, paths).
    bool filled;
};

struct RyDisplayLine : RyDisplayItem
{
    int16_t x1, y1, x2, y2;
};

struct RyDisplayPolygon : RyDisplayItem
{
    const RyPoint *points;
    uint16_t count;
    bool closed;
};

struct RyDisplayText : RyDisplayItem
{
    // The fill of the box behind the text; null when it has none.
    const RyDisplayFill *background;
    RyFont *font;
    float x;
    int16_t y;
    // A copy of the characters drawn, held by the context.
    RyStringRef string;
    bool segmented;
    bool right_to_left;
    bool opaque_box;
};

struct RyDisplayRectangle : RyDisplayItem
{
    RyRectangle rect;
    // The stroke lies within the rectangle, or the fill shrinks to meet such a stroke.
    bool inset;
};

struct RyDisplayRoundRect : RyDisplayRectangle
{
    uint16_t corner;
};

struct RyDisplayArc : RyDisplayRectangle
{
    uint16_t start;
    uint16_t angle;
    // Drawn with its two radii.
    bool segment;
};

struct RyDisplayImage : RyDisplayItem
{
    // The image is retained.
    RyImageDescriptor image;
    int16_t source_x, source_y;
    uint16_t width, height;
    int16_t destination_x, destination_y;
};

struct RyDisplayPicture : RyDisplayItem
{
    const uint8_t *data;
    uint32_t length;
    RyRectangle destination;
    RyRectangle source;
};

struct RyDisplayTheme : RyDisplayItem
{
    uint32_t type;
    uint32_t state;
    uint32_t words[3];
    RyControl *control;
    RyWidgetRange range;
};

struct RyDisplayGroup : RyDisplayItem
{
    uint8_t ink;
    uint8_t opacity;
    RyDisplayItem *first;
    RyDisplayItem *last;
    // Null without effects; the shape they are drawn around, and the area they need.
    const RyBitmapEffects *effects;
    RyRectangle shape;
    RyRectangle area;
};

struct RyDisplayLink : RyDisplayItem
{
    const char *target;
    RyRectangle area;
};

struct RyDisplayPath : RyDisplayItem
{
    // Retained.
    RyPath *path;
    bool even_odd;
};

class RyRecordingContext : public RyContext
{
  public:
    // Records within the clip it starts with.
    explicit RyRecordingContext(const RyRectangle &clip);
    ~RyRecordingContext() override;

    // Replays the list through the renderer's operations.
    void Render();
    // Whether an item could not be recorded for want of memory: the page would lack it.
    bool Failed() const { return m_failed; }
    const RyDisplayGroup &Root() const { return m_root; }
    // How many fill and stroke states the items share between them.
    uint32_t GetFillStateCount() const { return m_fill_states; }
    uint32_t GetStrokeStateCount() const { return m_stroke_states; }

    // Replays the item into the target within the bounds, a group with its children up to and
    // including `until` when given; answers whether `until` was reached.
    static bool Replay(RyContext &target, const RyDisplayItem &item, const RyRectangle &bounds,
                       const RyDisplayItem *until);

    bool Begin(bool force) override;
    bool BeginWithEffects(const RyBitmapEffects &effects, const RyRectangle &shape) override;
    void End() override;
    uint32_t GetType() const override { return kRyContextTypePrinting; }
    bool ChangeOpaque(bool opaque) override;

    void Save() override;
    void Restore() override;
    void ClipToRect(const RyRectangle &rect) override;
    void SetClipToDeviceRect(const RyRectangle &rect) override;
    RyRectangle GetClipBounds() const override { return m_clip; }
    void ClearClip() override;
    void SetOrigin(int16_t, int16_t) override {}
    void ClearOrigin() override {}
    void SetQuality(uint32_t) override {}

    void SetInk(uint8_t ink) override { m_ink = ink; }
    uint8_t GetInk() const override { return m_ink; }
    void SetOpacity(uint8_t opacity) override { m_opacity = opacity; }
    uint8_t GetOpacity() const override { return m_opacity; }
    void SetForeground(const RyColor &color) override;
    void SetBackground(const RyColor &color) override;
    void SetDashes(uint16_t offset, const uint8_t *lengths, uint16_t count) override;
    void SetFillStyle(uint16_t style, RyPattern *pattern, int16_t origin_x,
                      int16_t origin_y) override;
    void GetFillStyle(uint16_t &r_style, RyPattern *&r_pattern, int16_t &r_origin_x,
                      int16_t &r_origin_y) const override;
    void SetLineAttributes(uint16_t width, uint16_t style, uint16_t cap, uint16_t join) override;
    void GetLineAttributes(uint16_t &r_width, uint16_t &r_style, uint16_t &r_cap,
                           uint16_t &r_join) const override;
    void SetMiterLimit(double limit) override;
    double GetMiterLimit() const override { return m_stroke.miter_limit; }
    void SetGradientFill(const RyGradientFill *gradient) override;

    void DrawLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2) override;
    void DrawLines(const RyPoint *points, uint16_t count, bool closed) override;
    void DrawSegments(const RyPoint *points, uint16_t count) override;
    void DrawText(float x, int16_t y, RyStringRef string, RyFont *font, bool box, bool segmented,
                  bool right_to_left, bool opaque_box) override;
    void DrawTextSubstring(float x, int16_t y, RyStringRef string, RyRange range, RyFont *font,
                           bool box, bool segmented, bool right_to_left, bool opaque_box) override;
    void DrawRect(const RyRectangle &rect, bool inside) override;
    void FillRect(const RyRectangle &rect, bool adjust) override;
    void FillRects(const RyRectangle *rects, uint32_t count) override;
    void FillPolygon(const RyPoint *points, uint16_t count) override;
    void DrawRoundRect(const RyRectangle &rect, uint16_t corner, bool inside) override;
    void FillRoundRect(const RyRectangle &rect, uint16_t corner, bool adjust) override;
    void DrawArc(const RyRectangle &rect, uint16_t start, uint16_t angle, bool inside) override;
    void DrawSegment(const RyRectangle &rect, uint16_t start, uint16_t angle, bool inside) override;
    void FillSegment(const RyRectangle &rect, uint16_t start, uint16_t angle, bool adjust) override;
    void DrawPath(const RyPath *path) override;
    void FillPath(const RyPath *path, bool even_odd) override;
    void DrawPicture(const uint8_t *data, uint32_t length, bool copy,
                     const RyRectangle &destination, const RyRectangle &source) override;
    void DrawImage(const RyImageDescriptor &image, int16_t source_x, int16_t source_y,
                   uint16_t width, uint16_t height, int16_t destination_x,
                   int16_t destination_y) override;
    void DrawLink(RyStringRef link, const RyRectangle &rect) override;
    void ApplyWindowShape(const uint8_t *, uint32_t, uint32_t) override {}
    bool DrawTheme(uint32_t type, const RyThemeDrawInfo &info) override;
    bool LockGraphicsContext(RyGContext *&r_context) override;
    void UnlockGraphicsContext(RyGContext *context) override;
    RyGAffineTransform GetDeviceTransform() const override;
    uint32_t GetDepth() const override { return 32; }

  protected:
    // The renderer's part: whether the device draws the item itself, drawing it there, and a
    // raster over the bounds on the page that EndRaster puts onto it.
    virtual bool CanRenderDirectly(const RyDisplayItem &item) = 0;
    virtual void RenderItem(const RyDisplayItem &item) = 0;
    virtual bool BeginRaster(const RyRectangle &bounds, RyGRaster &r_raster) = 0;
    virtual void EndRaster(const RyGRaster &raster) = 0;

    // How many raster pixels a renderer gives each card pixel of the bounds on a side: four, so
    // that what goes through a raster keeps the page's finer grain, or one where four times the
    // bounds would pass the image limits.
    static uint32_t RasterScale(const RyRectangle &bounds);

  private:
    struct Block;
    // Zeroed room from the arena, aligned for any item; null (and the failure noted) without
    // memory.
    void *Allocate(size_t size);
    template <typename Item> Item *Make(uint32_t kind, bool stroked, bool filled);
    const RyDisplayStroke *CurrentStroke();
    const RyDisplayFill *CurrentFill();
    const RyDisplayFill *CurrentBackground();
    void Append(RyDisplayItem *item);
    void Rectangle(uint32_t kind, const RyRectangle &rect, bool inset, bool filled);
    void Arc(const RyRectangle &rect, uint16_t start, uint16_t angle, bool inset, bool segment,
             bool filled);
    void Polygon(const RyPoint *points, uint16_t count, bool closed, bool filled);
    void Path(const RyPath *path, bool filled, bool even_odd);
    void Text(float x, int16_t y, RyStringRef string, RyRange range, RyFont *font, bool box,
              bool segmented, bool right_to_left, bool opaque_box);

    std::unique_ptr<Block> m_blocks;
    bool m_failed = false;
    RyDisplayGroup m_root{};
    // The groups open, the root at the bottom, each with the layers that needed none.
    std::vector<std::pair<RyDisplayGroup *, uint32_t>> m_groups;
    RyRectangle m_clip;
    std::vector<RyRectangle> m_saved_clips;
    uint8_t m_ink = kRyInkSrcCopy;
    uint8_t m_opacity = 255;
    RyDisplayStroke m_stroke{0, 0, kRyCapButt, 2, nullptr, 0, 0, 10.0};
    RyDisplayFill m_fill{};
    RyColor m_background{};
    // The records made last, and whether a setter changed their values since.
    const RyDisplayStroke *m_stroke_state = nullptr;
    const RyDisplayFill *m_fill_state = nullptr;
    const RyDisplayFill *m_background_state = nullptr;
    bool m_stroke_changed = false;
    bool m_fill_changed = false;
    bool m_background_changed = false;
    uint32_t m_fill_states = 0;
    uint32_t m_stroke_states = 0;
    // What the items hold that must be let go with them.
    std::vector<RyGImageRef> m_images;
    std::vector<RyStringRef> m_strings;
    std::vector<RyPath *> m_paths;
    // The raster LockGraphicsContext hands out, its pixels and the clip it covers.
    RyGContext *m_locked = nullptr;
    void *m_locked_pixels = nullptr;
    RyRectangle m_locked_clip{};
};

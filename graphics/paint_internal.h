// The paint class tree and the records behind ramps and dashes.
#pragma once

#include <algorithm>

#include "graphics/cairo_backend.h"
#include "graphics/object_internal.h"
#include "graphics/paint.h"

// What a paint contributes to a draw: a colour, or a shader pattern that the draw takes over.
struct RyGPaintSource
{
    uint32_t colour = 0xFF000000;
    cairo_pattern_t *shader = nullptr;

    RyGPaintSource() = default;
    RyGPaintSource(const RyGPaintSource &) = delete;
    RyGPaintSource &operator=(const RyGPaintSource &) = delete;
    ~RyGPaintSource()
    {
        if (shader != nullptr) cairo_pattern_destroy(shader);
    }
};

struct RyGSolidPaint;

struct RyGPaint : RyGObject
{
    // Sets the colour or the shader of a draw on the given cairo context (whose transform is
    // the draw's); false when the back end cannot make the shader.
    virtual bool Apply(cairo_t *cr, RyGPaintSource &r_source) = 0;
    // The paint as a solid colour, or null for any other kind.
    virtual RyGSolidPaint *AsSolid() { return nullptr; }
};

struct RyGGradientRamp : RyGObject
{
    ~RyGGradientRamp() override;
    float *offsets = nullptr;
    uint32_t *colours = nullptr;
    uint32_t count = 0;
};

struct RyGSolidPaint : RyGPaint
{
    explicit RyGSolidPaint(uint32_t p_colour) : colour(p_colour) {}
    bool Apply(cairo_t *cr, RyGPaintSource &r_source) override;
    RyGSolidPaint *AsSolid() override { return this; }
    uint32_t colour;
};

// Gives a solid paint that nothing but its one holder has seen another colour, as a new paint
// of that colour would have it, and answers true for a solid paint of that colour already,
// shared or not; false for any other paint, which stays as it was.
bool RyGPaintRecolourUnshared(RyGPaintRef paint, float red, float green, float blue, float alpha);
// The same for a colour already packed as 0xAARRGGBB.
bool RyGPaintRecolourUnsharedPacked(RyGPaintRef paint, uint32_t colour);
// A solid paint of a colour packed as 0xAARRGGBB.
bool RyGPaintCreateWithPackedColour(uint32_t colour, RyGPaintRef &r_paint);
// A colour's components in 0..1 packed as 0xAARRGGBB, as the solid paints keep it.
uint32_t RyGPaintPackColour(float red, float green, float blue, float alpha);

struct RyGPatternPaint : RyGPaint
{
    RyGPatternPaint(RyGImageRef image, RyGAffineTransform transform, RyGImageFilter filter);
    ~RyGPatternPaint() override;
    bool Apply(cairo_t *cr, RyGPaintSource &r_source) override;
    RyGImageRef image;
    RyGAffineTransform transform;
    RyGImageFilter filter;
};

struct RyGGradientPaint : RyGPaint
{
    RyGGradientPaint(RyGGradientRampRef ramp, RyGGradientTileMode tile,
                     RyGAffineTransform transform);
    ~RyGGradientPaint() override;
    RyGGradientRampRef ramp;
    RyGGradientTileMode tile;
    RyGAffineTransform transform;

  protected:
    // Adds the ramp, the tile mode and the transform to a back-end gradient.
    bool Finish(cairo_pattern_t *pattern, RyGPaintSource &r_source) const;
};

struct RyGLinearGradientPaint : RyGGradientPaint
{
    RyGLinearGradientPaint(RyGPoint start, RyGPoint end, RyGGradientRampRef ramp,
                           RyGGradientTileMode tile, RyGAffineTransform transform)
        : RyGGradientPaint(ramp, tile, transform), start(start), end(end)
    {
    }
    bool Apply(cairo_t *cr, RyGPaintSource &r_source) override;
    RyGPoint start;
    RyGPoint end;
};

struct RyGRadialGradientPaint : RyGGradientPaint
{
    RyGRadialGradientPaint(RyGPoint centre, float radius, RyGGradientRampRef ramp,
                           RyGGradientTileMode tile, RyGAffineTransform transform)
        : RyGGradientPaint(ramp, tile, transform), centre(centre), radius(radius)
    {
    }
    bool Apply(cairo_t *cr, RyGPaintSource &r_source) override;
    RyGPoint centre;
    float radius;
};

struct RyGTwoPointGradientPaint : RyGGradientPaint
{
    RyGTwoPointGradientPaint(RyGPoint start, float start_radius, RyGPoint end, float end_radius,
                             RyGGradientRampRef ramp, RyGGradientTileMode tile,
                             RyGAffineTransform transform)
        : RyGGradientPaint(ramp, tile, transform), start(start), start_radius(start_radius),
          end(end), end_radius(end_radius)
    {
    }
    bool Apply(cairo_t *cr, RyGPaintSource &r_source) override;
    RyGPoint start;
    float start_radius;
    RyGPoint end;
    float end_radius;
};

struct RyGSweepGradientPaint : RyGGradientPaint
{
    RyGSweepGradientPaint(RyGPoint centre, RyGGradientRampRef ramp, RyGGradientTileMode tile,
                          RyGAffineTransform transform)
        : RyGGradientPaint(ramp, tile, transform), centre(centre)
    {
    }
    bool Apply(cairo_t *cr, RyGPaintSource &r_source) override;
    RyGPoint centre;
};

struct RyGGeneralizedGradientPaint : RyGGradientPaint
{
    RyGGeneralizedGradientPaint(RyGGradientFunction kind, RyGGradientRampRef ramp, bool mirror,
                                bool wrap, uint32_t repeats, RyGAffineTransform transform,
                                RyGImageFilter filter)
        : RyGGradientPaint(ramp, kRyGGradientTileModeClamp, transform), kind(kind),
          repeats(repeats), filter(filter), mirror(mirror), wrap(wrap)
    {
    }
    bool Apply(cairo_t *cr, RyGPaintSource &r_source) override;
    RyGGradientFunction kind;
    uint32_t repeats;
    RyGImageFilter filter;
    bool mirror;
    bool wrap;
};

struct RyGDashes : RyGObject
{
    ~RyGDashes() override;
    float phase = 0;
    float *lengths = nullptr;
    uint32_t count = 0;
};

// Sets the dash pattern of a stroke on the cairo context; false for a pattern the back end
// refuses (a negative, non-finite or all-zero length, or a non-finite phase). An empty pattern
// strokes solid.
bool RyGDashesApply(RyGDashesRef dashes, cairo_t *cr);

// Packs a colour component in 0..1 into a byte; inline, since every colour set packs four.
inline uint8_t RyGColorComponentToByte(float component)
{
    float value = std::max(std::min(component * 255.0f, 255.0f), 0.0f);
    return value >= 0 ? static_cast<uint8_t>(value) : 0;
}

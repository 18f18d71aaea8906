// Paints (solid colours, image patterns and gradients), gradient ramps, dash patterns and the
// library's blend-mode numbering. Paints, ramps and dashes carry plain reference counts.
#pragma once

#include "graphics/geometry.h"

// Callers hold these types by pointer and see no fields. The paint, ramp and dash records are laid
// out in paint_internal.h, so their layout can change without touching code that includes just
// this header.
struct RyGPaint;
struct RyGGradientRamp;
struct RyGDashes;
struct RyGImage;
typedef RyGPaint *RyGPaintRef;
typedef RyGGradientRamp *RyGGradientRampRef;
typedef RyGDashes *RyGDashesRef;
typedef RyGImage *RyGImageRef;

// The signed fixed type lets a negative value pass through, which RyGPaintCreateWithGradient takes
// as a request for no paint.
enum RyGGradientFunction : int32_t
{
    kRyGGradientFunctionLinear = 0,
    kRyGGradientFunctionRadial = 1,
    kRyGGradientFunctionConical = 2,
    kRyGGradientFunctionDiamond = 3,
    kRyGGradientFunctionSpiral = 4,
    kRyGGradientFunctionXY = 5,
    kRyGGradientFunctionSqrtXY = 6,
};

// The generalized gradient takes mirror and wrap flags instead of this mode and hands its base
// class Clamp.
enum RyGGradientTileMode : int32_t
{
    kRyGGradientTileModeClamp = 0,
    kRyGGradientTileModeMirror = 1,
    kRyGGradientTileModeRepeat = 2,
};

// Pattern and generalized gradient paints keep a filter; the linear, radial, two-point and sweep
// gradients take none.
enum RyGImageFilter : int32_t
{
    kRyGImageFilterNone = 0,
    kRyGImageFilterLow = 1,
    kRyGImageFilterMedium = 2,
    kRyGImageFilterHigh = 3,
};

// These numbers must be mapped, not cast, to cairo's operators. The first six agree, but cairo
// puts CAIRO_OPERATOR_DEST at 6, so DestinationOver is 6 here and 7 there.
enum RyGBlendMode : int32_t
{
    kRyGBlendModeClear = 0,
    kRyGBlendModeCopy = 1,
    kRyGBlendModeSourceOver = 2,
    kRyGBlendModeSourceIn = 3,
    kRyGBlendModeSourceOut = 4,
    kRyGBlendModeSourceAtop = 5,
    kRyGBlendModeDestinationOver = 6,
    kRyGBlendModeDestinationIn = 7,
    kRyGBlendModeDestinationOut = 8,
    kRyGBlendModeDestinationAtop = 9,
    kRyGBlendModeXor = 10,
    kRyGBlendModePlusDarker = 11,
    kRyGBlendModePlusLighter = 12,
    kRyGBlendModeMultiply = 13,
    kRyGBlendModeScreen = 14,
    kRyGBlendModeOverlay = 15,
    kRyGBlendModeDarken = 16,
    kRyGBlendModeLighten = 17,
    kRyGBlendModeColorDodge = 18,
    kRyGBlendModeColorBurn = 19,
    kRyGBlendModeSoftLight = 20,
    kRyGBlendModeHardLight = 21,
    kRyGBlendModeDifference = 22,
    kRyGBlendModeExclusion = 23,
    kRyGBlendModeHue = 24,
    kRyGBlendModeSaturation = 25,
    kRyGBlendModeColor = 26,
    kRyGBlendModeLuminosity = 27,
};

// Components in 0..1 become bytes; the colour packs alpha in the top byte.
RY_API [[nodiscard]] bool RyGPaintCreateWithSolidColor(float red, float green, float blue,
                                                       float alpha, RyGPaintRef &r_paint);
// The paint stores the image, transform and filter, and the shader is asked for when a draw calls
// Apply. That step can fail on its own, so a true answer here does not promise that the draw
// succeeds.
RY_API [[nodiscard]] bool RyGPaintCreateWithPattern(RyGImageRef image, RyGAffineTransform transform,
                                                    RyGImageFilter filter, RyGPaintRef &r_paint);
// A negative kind makes no paint: r_paint is none and the answer true.
RY_API [[nodiscard]] bool RyGPaintCreateWithGradient(RyGGradientFunction kind, const float *offsets,
                                                     const uint32_t *colours, uint32_t count,
                                                     bool mirror, bool wrap, uint32_t repeats,
                                                     RyGAffineTransform transform,
                                                     RyGImageFilter filter, RyGPaintRef &r_paint);
RY_API RyGPaintRef RyGPaintRetain(RyGPaintRef paint);
RY_API void RyGPaintRelease(RyGPaintRef paint);

// The points and the transform are stored apart; the transform is added to the back-end gradient
// along with the ramp and the tile mode when the paint is applied.
RY_API [[nodiscard]] bool RyGLinearGradientPaintCreate(RyGPoint start, RyGPoint end,
                                                       RyGGradientRampRef ramp,
                                                       RyGGradientTileMode tile,
                                                       RyGAffineTransform transform,
                                                       RyGPaintRef &r_paint);
RY_API [[nodiscard]] bool RyGRadialGradientPaintCreate(RyGPoint centre, float radius,
                                                       RyGGradientRampRef ramp,
                                                       RyGGradientTileMode tile,
                                                       RyGAffineTransform transform,
                                                       RyGPaintRef &r_paint);
// Start and end are circles here, each with its own radius, where the linear gradient has bare
// points.
RY_API [[nodiscard]] bool
RyGTwoPointGradientPaintCreate(RyGPoint start, float start_radius, RyGPoint end, float end_radius,
                               RyGGradientRampRef ramp, RyGGradientTileMode tile,
                               RyGAffineTransform transform, RyGPaintRef &r_paint);
RY_API [[nodiscard]] bool RyGSweepGradientPaintCreate(RyGPoint centre, RyGGradientRampRef ramp,
                                                      RyGGradientTileMode tile,
                                                      RyGAffineTransform transform,
                                                      RyGPaintRef &r_paint);
// There is no point or radius to give, so the transform is what places and sizes the gradient. It
// takes a finished ramp, where RyGPaintCreateWithGradient takes the raw offsets and colours.
RY_API [[nodiscard]] bool
RyGGeneralizedGradientPaintCreate(RyGGradientFunction kind, RyGGradientRampRef ramp, bool mirror,
                                  bool wrap, uint32_t repeats, RyGAffineTransform transform,
                                  RyGImageFilter filter, RyGPaintRef &r_paint);

// Both arrays hold count entries, one offset and one packed colour per stop. The variant below
// reads 4 * count floats for its colours, so 3 stops need 12.
RY_API [[nodiscard]] bool RyGGradientRampCreate(const float *offsets, const uint32_t *colours,
                                                uint32_t count, RyGGradientRampRef &r_ramp);
// Four floats per stop: red, green, blue, alpha.
RY_API [[nodiscard]] bool RyGGradientRampCreateWithComponents(const float *offsets,
                                                              const float *components,
                                                              uint32_t count,
                                                              RyGGradientRampRef &r_ramp);
// A ramp is counted apart from the paints made with it, so one ramp can serve several gradients.
RY_API RyGGradientRampRef RyGGradientRampRetain(RyGGradientRampRef ramp);
RY_API void RyGGradientRampRelease(RyGGradientRampRef ramp);

// A count of 0 is a usable pattern and strokes solid, whereas lengths that are all zero are
// refused when the pattern is applied.
RY_API [[nodiscard]] bool RyGDashesCreate(float phase, const float *lengths, uint32_t count,
                                          RyGDashesRef &r_dashes);
RY_API RyGDashesRef RyGDashesRetain(RyGDashesRef dashes);
RY_API void RyGDashesRelease(RyGDashesRef dashes);

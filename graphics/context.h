// Drawing contexts over 32-bit pixel buffers. A context keeps a stack of drawing states, a
// stack of layers and the path being built. It never reports errors through return codes:
// misuse or a failed allocation clears its valid flag for good, after which every operation
// does nothing, so callers test RyGContextIsValid when they need to know.
#pragma once

#include "graphics/image.h"
#include "graphics/paint.h"
#include "graphics/path.h"
#include "graphics/region.h"

struct RyGContext;
typedef RyGContext *RyGContextRef;

enum RyGFillRule : int32_t
{
    kRyGFillRuleNonZero = 0,
    kRyGFillRuleEvenOdd = 1,
};

enum RyGPaintStyle : int32_t
{
    kRyGPaintStyleSolid = 0,
    // Only every other pixel, in a checkerboard.
    kRyGPaintStyleStippled = 1,
};

enum RyGJoinStyle : int32_t
{
    kRyGJoinStyleBevel = 0,
    kRyGJoinStyleRound = 1,
    kRyGJoinStyleMiter = 2,
};

enum RyGCapStyle : int32_t
{
    kRyGCapStyleButt = 0,
    kRyGCapStyleRound = 1,
    kRyGCapStyleSquare = 2,
};

// A new transparent black bitmap, premultiplied when alpha is set and opaque otherwise.
RY_API [[nodiscard]] bool RyGContextCreate(uint32_t width, uint32_t height, bool alpha,
                                           RyGContextRef &r_context);
// Draws into the caller's 32-bit pixels, which must outlive the context.
RY_API [[nodiscard]] bool RyGContextCreateWithPixels(uint32_t width, uint32_t height,
                                                     uint32_t stride, void *pixels, bool alpha,
                                                     RyGContextRef &r_context);
// Draws into the raster's pixels, except that an unpremultiplied raster is copied first.
RY_API [[nodiscard]] bool RyGContextCreateWithRaster(const RyGRaster &raster,
                                                     RyGContextRef &r_context);
RY_API RyGContextRef RyGContextRetain(RyGContextRef context);
RY_API void RyGContextRelease(RyGContextRef context);

RY_API [[nodiscard]] bool RyGContextIsValid(RyGContextRef context);
RY_API void *RyGContextGetPixels(RyGContextRef context);
// Finishes what was drawn into the context's target: a window's drawing reaches its connection.
RY_API void RyGContextFlush(RyGContextRef context);
RY_API uint32_t RyGContextGetWidth(RyGContextRef context);
RY_API uint32_t RyGContextGetHeight(RyGContextRef context);
RY_API [[nodiscard]] bool RyGContextIsOpaque(RyGContextRef context);
RY_API RyGAffineTransform RyGContextGetDeviceTransform(RyGContextRef context);

RY_API void RyGContextSave(RyGContextRef context);
RY_API void RyGContextRestore(RyGContextRef context);

RY_API void RyGContextSetFlatness(RyGContextRef context, float flatness);
RY_API void RyGContextSetShouldAntialias(RyGContextRef context, bool antialias);
// Whether a shape drawn now is neither smoothed nor scaled, turned or moved by a fraction of a
// pixel: then each pixel is in or out by its centre alone.
RY_API bool RyGContextDrawsWholePixels(RyGContextRef context);
RY_API void RyGContextSetOpacity(RyGContextRef context, float opacity);
RY_API void RyGContextSetBlendMode(RyGContextRef context, RyGBlendMode mode);
RY_API void RyGContextSetFillRule(RyGContextRef context, RyGFillRule rule);
RY_API void RyGContextSetFillOpacity(RyGContextRef context, float opacity);
RY_API void RyGContextSetFillPaint(RyGContextRef context, RyGPaintRef paint);
RY_API void RyGContextSetFillNone(RyGContextRef context);
RY_API void RyGContextSetFillRGBAColor(RyGContextRef context, float red, float green, float blue,
                                       float alpha);
RY_API void RyGContextSetFillPattern(RyGContextRef context, RyGImageRef image,
                                     RyGAffineTransform transform, RyGImageFilter filter);
RY_API void RyGContextSetFillGradient(RyGContextRef context, RyGGradientFunction kind,
                                      const float *offsets, const uint32_t *colours, uint32_t count,
                                      bool mirror, bool wrap, uint32_t repeats,
                                      RyGAffineTransform transform, RyGImageFilter filter);
RY_API void RyGContextSetFillPaintStyle(RyGContextRef context, RyGPaintStyle style);
RY_API void RyGContextSetStrokeOpacity(RyGContextRef context, float opacity);
RY_API void RyGContextSetStrokePaint(RyGContextRef context, RyGPaintRef paint);
RY_API void RyGContextSetStrokeNone(RyGContextRef context);
RY_API void RyGContextSetStrokeRGBAColor(RyGContextRef context, float red, float green, float blue,
                                         float alpha);
// The fill and the stroke set to one colour, packed once: a foreground that both draw with.
RY_API void RyGContextSetFillAndStrokeRGBAColor(RyGContextRef context, float red, float green,
                                                float blue, float alpha);
RY_API void RyGContextSetStrokePattern(RyGContextRef context, RyGImageRef image,
                                       RyGAffineTransform transform, RyGImageFilter filter);
RY_API void RyGContextSetStrokeGradient(RyGContextRef context, RyGGradientFunction kind,
                                        const float *offsets, const uint32_t *colours,
                                        uint32_t count, bool mirror, bool wrap, uint32_t repeats,
                                        RyGAffineTransform transform, RyGImageFilter filter);
RY_API void RyGContextSetStrokeWidth(RyGContextRef context, float width);
RY_API void RyGContextSetStrokeMiterLimit(RyGContextRef context, float limit);
RY_API void RyGContextSetStrokeJoinStyle(RyGContextRef context, RyGJoinStyle style);
RY_API void RyGContextSetStrokeCapStyle(RyGContextRef context, RyGCapStyle style);
RY_API void RyGContextSetStrokeDashes(RyGContextRef context, float phase, const float *lengths,
                                      uint32_t count);
RY_API void RyGContextSetStrokeDashPhase(RyGContextRef context, float phase);
RY_API void RyGContextSetStrokeDashLengths(RyGContextRef context, const float *lengths,
                                           uint32_t count);
RY_API void RyGContextSetStrokePaintStyle(RyGContextRef context, RyGPaintStyle style);

// The user transform; the drawing transform is the state's base transform followed by it.
RY_API void RyGContextSetTransform(RyGContextRef context, RyGAffineTransform transform);
RY_API void RyGContextConcatCTM(RyGContextRef context, RyGAffineTransform transform);
RY_API void RyGContextRotateCTM(RyGContextRef context, float degrees);
RY_API void RyGContextTranslateCTM(RyGContextRef context, float dx, float dy);
RY_API void RyGContextScaleCTM(RyGContextRef context, float sx, float sy);
RY_API void RyGContextResetCTM(RyGContextRef context);

RY_API void RyGContextClipToRect(RyGContextRef context, RyGRectangle rect);
// Text drawn from now on, until the state is restored, shows only inside the rectangle; other
// drawing is not clipped by it. Text whose glyphs lie inside it is drawn without clipping, which
// costs far less than drawing under a clip. Under a transform that scales, turns or moves by a
// fraction of a pixel it is a clip of everything at once.
RY_API void RyGContextClipTextToRect(RyGContextRef context, RyGRectangle rect);
RY_API void RyGContextSetClipToRect(RyGContextRef context, RyGRectangle rect);
RY_API void RyGContextClipToPath(RyGContextRef context, RyGPathRef path);
RY_API void RyGContextClipToDeviceRegion(RyGContextRef context, RyGRegionRef region);
RY_API void RyGContextSetClipToDeviceRegion(RyGContextRef context, RyGRegionRef region);
RY_API void RyGContextClipToRegion(RyGContextRef context, RyGRegionRef region);
RY_API RyGRectangle RyGContextGetClipBounds(RyGContextRef context);
RY_API RyGIntegerRectangle RyGContextGetDeviceClipBounds(RyGContextRef context);

// The current path. A line or curve without a current path starts one at (0, 0).
RY_API void RyGContextBeginPath(RyGContextRef context);
RY_API [[nodiscard]] bool RyGContextCopyPath(RyGContextRef context, RyGPathRef &r_path);
RY_API void RyGContextAddRectangle(RyGContextRef context, RyGRectangle rect);
RY_API void RyGContextAddRectangles(RyGContextRef context, const RyGRectangle *rects,
                                    uint32_t count);
RY_API void RyGContextAddRoundedRectangle(RyGContextRef context, RyGRectangle rect, RyGSize radii);
RY_API void RyGContextAddEllipse(RyGContextRef context, RyGPoint centre, RyGSize radii,
                                 float rotation);
RY_API void RyGContextAddArc(RyGContextRef context, RyGPoint centre, RyGSize radii, float rotation,
                             float start, float end);
RY_API void RyGContextAddSector(RyGContextRef context, RyGPoint centre, RyGSize radii,
                                float rotation, float start, float end);
RY_API void RyGContextAddSegment(RyGContextRef context, RyGPoint centre, RyGSize radii,
                                 float rotation, float start, float end);
RY_API void RyGContextAddLine(RyGContextRef context, RyGPoint from, RyGPoint to);
RY_API void RyGContextAddPolygon(RyGContextRef context, const RyGPoint *points, uint32_t count);
RY_API void RyGContextAddPolyline(RyGContextRef context, const RyGPoint *points, uint32_t count);
// A single point is a quarter-pixel square.
RY_API void RyGContextAddPoint(RyGContextRef context, RyGPoint point);
RY_API void RyGContextAddPath(RyGContextRef context, RyGPathRef path);
RY_API void RyGContextMoveTo(RyGContextRef context, RyGPoint point);
RY_API void RyGContextLineTo(RyGContextRef context, RyGPoint point);
RY_API void RyGContextQuadraticTo(RyGContextRef context, RyGPoint control, RyGPoint end);
RY_API void RyGContextCubicTo(RyGContextRef context, RyGPoint control1, RyGPoint control2,
                              RyGPoint end);
RY_API void RyGContextCloseSubpath(RyGContextRef context);
RY_API void RyGContextArcTo(RyGContextRef context, RyGSize radii, float rotation, bool large_arc,
                            bool sweep, RyGPoint end);

// Draw with the current path and then discard it.
RY_API void RyGContextFill(RyGContextRef context);
RY_API void RyGContextStroke(RyGContextRef context);
RY_API void RyGContextFillAndStroke(RyGContextRef context);
RY_API void RyGContextClip(RyGContextRef context);
// Add a path to the current path, then fill or stroke and discard it.
RY_API void RyGContextAddPathAndFill(RyGContextRef context, RyGPathRef path);
RY_API void RyGContextAddPathAndStroke(RyGContextRef context, RyGPathRef path);

// Draw a path; filling or stroking without a paint draws nothing and succeeds.
RY_API [[nodiscard]] bool RyGContextFillPath(RyGContextRef context, RyGPathRef path);
RY_API [[nodiscard]] bool RyGContextStrokePath(RyGContextRef context, RyGPathRef path);

// Images are scaled from their whole, a source rectangle or nine slices into the destination.
RY_API void RyGContextDrawPixels(RyGContextRef context, const RyGRaster &raster,
                                 RyGRectangle destination, RyGImageFilter filter);
RY_API void RyGContextDrawImage(RyGContextRef context, RyGImageRef image, RyGRectangle destination,
                                RyGImageFilter filter);
RY_API [[nodiscard]] bool RyGContextDrawImageWithCenter(RyGContextRef context, RyGImageRef image,
                                                        RyGRectangle centre,
                                                        RyGRectangle destination,
                                                        RyGImageFilter filter);
RY_API void RyGContextDrawRectOfImage(RyGContextRef context, RyGImageRef image, RyGRectangle source,
                                      RyGRectangle destination, RyGImageFilter filter);
// An image over the current layer's pixels, which follows later drawing into the context.
RY_API [[nodiscard]] bool RyGContextCopyImage(RyGContextRef context, RyGImageRef &r_image);

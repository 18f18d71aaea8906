// The canvas: what compiled code draws on. A canvas wraps a graphics context and keeps a stack
// of property records (paint, fill rule, stroke settings and so on) beside the context's own
// state; a property reaches the context only when it has changed and an operation that uses it
// comes, so a run of changes costs one update. One module-wide slot holds the current canvas,
// set around painting. Unknown names for the properties set by name are ignored.
#pragma once

#include "foundation/api.h"
#include "graphics/context.h"

// Creation and the current canvas.
RY_API [[nodiscard]] bool RyCanvasCreate(RyGContextRef context, RyCustomValueRef &r_canvas);
// Makes a canvas over the context current and hands back the one that was.
RY_API [[nodiscard]] bool RyCanvasPushThisCanvas(RyGContextRef context,
                                                 RyCustomValueRef &r_previous);
RY_API void RyCanvasPopThisCanvas(RyCustomValueRef previous);
// Fails with "no current canvas" outside painting.
RY_API [[nodiscard]] bool RyCanvasThisCanvas(RyCustomValueRef &r_canvas);
RY_API [[nodiscard]] bool RyCanvasPretendToAssignToThisCanvas(RyCustomValueRef canvas);
// An off-screen canvas of the size, rounded up to whole pixels; sizes past 32767 a side or
// 2^28 pixels are refused with "could not create gcontext".
RY_API [[nodiscard]] bool RyCanvasNewCanvasWithSize(RyProperListRef size,
                                                    RyCustomValueRef &r_canvas);
// Width × height pixels, each as the bytes A, R, G, B.
RY_API [[nodiscard]] bool RyCanvasGetPixelDataOfCanvas(RyCustomValueRef canvas, RyDataRef &r_data);
RY_API [[nodiscard]] bool RyCanvasGetPixelWidthOfCanvas(RyCustomValueRef canvas, uint32_t &r_width);
RY_API [[nodiscard]] bool RyCanvasGetPixelHeightOfCanvas(RyCustomValueRef canvas,
                                                         uint32_t &r_height);
RY_API RyGContextRef RyCanvasGetGContext(RyCustomValueRef canvas);

// Properties: getters (canvas, value), setters (value, canvas).
RY_API [[nodiscard]] bool RyCanvasGetPaint(RyCustomValueRef canvas, RyCustomValueRef &r_paint);
RY_API [[nodiscard]] bool RyCanvasSetPaint(RyCustomValueRef paint, RyCustomValueRef canvas);
RY_API [[nodiscard]] bool RyCanvasGetFillRuleAsString(RyCustomValueRef canvas, RyStringRef &r_rule);
RY_API [[nodiscard]] bool RyCanvasSetFillRuleAsString(RyStringRef rule, RyCustomValueRef canvas);
RY_API [[nodiscard]] bool RyCanvasGetAntialias(RyCustomValueRef canvas, bool &r_antialias);
RY_API [[nodiscard]] bool RyCanvasSetAntialias(bool antialias, RyCustomValueRef canvas);
RY_API [[nodiscard]] bool RyCanvasGetOpacity(RyCustomValueRef canvas, float &r_opacity);
RY_API [[nodiscard]] bool RyCanvasSetOpacity(float opacity, RyCustomValueRef canvas);
RY_API [[nodiscard]] bool RyCanvasGetBlendModeAsString(RyCustomValueRef canvas,
                                                       RyStringRef &r_mode);
RY_API [[nodiscard]] bool RyCanvasSetBlendModeAsString(RyStringRef mode, RyCustomValueRef canvas);
RY_API [[nodiscard]] bool RyCanvasGetStippled(RyCustomValueRef canvas, bool &r_stippled);
RY_API [[nodiscard]] bool RyCanvasSetStippled(bool stippled, RyCustomValueRef canvas);
RY_API [[nodiscard]] bool RyCanvasGetImageResizeQualityAsString(RyCustomValueRef canvas,
                                                                RyStringRef &r_quality);
RY_API [[nodiscard]] bool RyCanvasSetImageResizeQualityAsString(RyStringRef quality,
                                                                RyCustomValueRef canvas);
RY_API [[nodiscard]] bool RyCanvasGetStrokeWidth(RyCustomValueRef canvas, float &r_width);
RY_API [[nodiscard]] bool RyCanvasSetStrokeWidth(float width, RyCustomValueRef canvas);
RY_API [[nodiscard]] bool RyCanvasGetJoinStyleAsString(RyCustomValueRef canvas,
                                                       RyStringRef &r_style);
RY_API [[nodiscard]] bool RyCanvasSetJoinStyleAsString(RyStringRef style, RyCustomValueRef canvas);
RY_API [[nodiscard]] bool RyCanvasGetCapStyleAsString(RyCustomValueRef canvas,
                                                      RyStringRef &r_style);
RY_API [[nodiscard]] bool RyCanvasSetCapStyleAsString(RyStringRef style, RyCustomValueRef canvas);
RY_API [[nodiscard]] bool RyCanvasGetMiterLimit(RyCustomValueRef canvas, float &r_limit);
RY_API [[nodiscard]] bool RyCanvasSetMiterLimit(float limit, RyCustomValueRef canvas);
RY_API [[nodiscard]] bool RyCanvasGetDashes(RyCustomValueRef canvas, RyProperListRef &r_dashes);
// A list holding anything but numbers is ignored.
RY_API [[nodiscard]] bool RyCanvasSetDashes(RyProperListRef dashes, RyCustomValueRef canvas);
RY_API [[nodiscard]] bool RyCanvasGetDashPhase(RyCustomValueRef canvas, float &r_phase);
RY_API [[nodiscard]] bool RyCanvasSetDashPhase(float phase, RyCustomValueRef canvas);
RY_API [[nodiscard]] bool RyCanvasGetClipBounds(RyCustomValueRef canvas,
                                                RyCustomValueRef &r_bounds);

// The context's user transform C becomes C ∘ T.
RY_API [[nodiscard]] bool RyCanvasTransform(RyCustomValueRef canvas, RyCustomValueRef transform);
RY_API [[nodiscard]] bool RyCanvasScale(RyCustomValueRef canvas, float x, float y);
RY_API [[nodiscard]] bool RyCanvasScaleWithList(RyCustomValueRef canvas, RyProperListRef list);
RY_API [[nodiscard]] bool RyCanvasRotate(RyCustomValueRef canvas, float rotation);
RY_API [[nodiscard]] bool RyCanvasTranslate(RyCustomValueRef canvas, float x, float y);
RY_API [[nodiscard]] bool RyCanvasTranslateWithList(RyCustomValueRef canvas, RyProperListRef list);

// State and layers; a restore or an end at the first record does nothing.
RY_API [[nodiscard]] bool RyCanvasSaveState(RyCustomValueRef canvas);
RY_API [[nodiscard]] bool RyCanvasRestoreState(RyCustomValueRef canvas);
RY_API [[nodiscard]] bool RyCanvasBeginLayer(RyCustomValueRef canvas);
RY_API [[nodiscard]] bool RyCanvasBeginLayerWithEffect(RyCustomValueRef effect,
                                                       RyCustomValueRef canvas);
RY_API [[nodiscard]] bool RyCanvasBeginEffectOnlyLayerWithEffect(RyCustomValueRef effect,
                                                                 RyCustomValueRef canvas);
RY_API [[nodiscard]] bool RyCanvasEndLayer(RyCustomValueRef canvas);

// The context's current path and clip.
RY_API [[nodiscard]] bool RyCanvasAddPath(RyCustomValueRef path, RyCustomValueRef canvas);
RY_API [[nodiscard]] bool RyCanvasMoveTo(RyCustomValueRef point, RyCustomValueRef canvas);
RY_API [[nodiscard]] bool RyCanvasLineTo(RyCustomValueRef point, RyCustomValueRef canvas);
RY_API [[nodiscard]] bool RyCanvasCurveThroughPoint(RyCustomValueRef through, RyCustomValueRef to,
                                                    RyCustomValueRef canvas);
RY_API [[nodiscard]] bool RyCanvasCurveThroughPoints(RyCustomValueRef through_a,
                                                     RyCustomValueRef through_b,
                                                     RyCustomValueRef to, RyCustomValueRef canvas);
RY_API [[nodiscard]] bool RyCanvasClosePath(RyCustomValueRef canvas);
RY_API [[nodiscard]] bool RyCanvasClipToRect(RyCustomValueRef rect, RyCustomValueRef canvas);
RY_API [[nodiscard]] bool RyCanvasClipToPath(RyCustomValueRef path, RyCustomValueRef canvas);

// Drawing.
RY_API [[nodiscard]] bool RyCanvasFill(RyCustomValueRef canvas);
RY_API [[nodiscard]] bool RyCanvasStroke(RyCustomValueRef canvas);
RY_API [[nodiscard]] bool RyCanvasFillPath(RyCustomValueRef path, RyCustomValueRef canvas);
RY_API [[nodiscard]] bool RyCanvasStrokePath(RyCustomValueRef path, RyCustomValueRef canvas);
// ((vertical + 1) << 2) | (horizontal + 1), each of -1, 0 and 1.
RY_API [[nodiscard]] bool RyCanvasAlignmentEvaluate(int32_t horizontal, int32_t vertical,
                                                    uint32_t &r_alignment);

// The property groups not yet handed to the context, one bit each from paint (bit 0) to dashes
// (bit 9).
RY_API uint16_t RyCanvasGetDirtyFlags(RyCustomValueRef canvas);

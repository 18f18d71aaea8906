// The canvas module's colours and paints: colours of four floats, solid paints, patterns (an
// image under a transform) and gradients (a ramp of stops under a transform, with a type, a
// repeat count and mirror and wrap flags). Values are immutable and interned; setters put a new
// value in the variable's place and leave it as it was on failure.
#pragma once

#include "foundation/api.h"

// Colours. Components are kept as given; the 32-bit form clamps them.
RY_API [[nodiscard]] bool RyCanvasColorMakeRGBA(float red, float green, float blue, float alpha,
                                                RyCustomValueRef &r_color);
RY_API [[nodiscard]] bool RyCanvasColorMakeWithList(RyProperListRef list,
                                                    RyCustomValueRef &r_color);
// The component comes back through r_value and the return tells only whether the read succeeded,
// so test the return before using r_value. The component is not clamped on the way out: a red
// stored as 1.5 reads back as 1.5, although it packs to 255 in the 32-bit form.
RY_API [[nodiscard]] bool RyCanvasColorGetRed(RyCustomValueRef color, float &r_value);
RY_API [[nodiscard]] bool RyCanvasColorGetGreen(RyCustomValueRef color, float &r_value);
RY_API [[nodiscard]] bool RyCanvasColorGetBlue(RyCustomValueRef color, float &r_value);
RY_API [[nodiscard]] bool RyCanvasColorGetAlpha(RyCustomValueRef color, float &r_value);
// x_color is a reference because the handle itself is replaced; the colour it named is not
// altered. Another variable that held the same colour still reads the old red afterwards, which
// matters because interning lets unrelated holders share one object.
RY_API [[nodiscard]] bool RyCanvasColorSetRed(float value, RyCustomValueRef &x_color);
RY_API [[nodiscard]] bool RyCanvasColorSetGreen(float value, RyCustomValueRef &x_color);
RY_API [[nodiscard]] bool RyCanvasColorSetBlue(float value, RyCustomValueRef &x_color);
RY_API [[nodiscard]] bool RyCanvasColorSetAlpha(float value, RyCustomValueRef &x_color);
// A colour of (1, 0.5, 0, 1) packs to 0xFFFF7F00 in RyCanvasColorGetARGB: green is 127.5, cut to
// 127. Packing loses information, as reds of 1 and 1.5 both give 255, so two colours with equal
// 32-bit forms need not be equal.
RY_API [[nodiscard]] bool RyCanvasColorCreateWithRGBA(float red, float green, float blue,
                                                      float alpha, RyCustomValueRef &r_color);
// alpha << 24 | red << 16 | green << 8 | blue, each component times 255, held to 0..255 and cut
// toward zero.
RY_API uint32_t RyCanvasColorGetARGB(RyCustomValueRef color);

// Solid paints.
RY_API [[nodiscard]] bool RyCanvasSolidPaintMakeWithColor(RyCustomValueRef color,
                                                          RyCustomValueRef &r_paint);
RY_API [[nodiscard]] bool RyCanvasSolidPaintGetColor(RyCustomValueRef paint,
                                                     RyCustomValueRef &r_color);
// The new colour comes first and the paint to change last. Both have the type RyCustomValueRef, so
// the compiler accepts two swapped variables without complaint.
RY_API [[nodiscard]] bool RyCanvasSolidPaintSetColor(RyCustomValueRef color,
                                                     RyCustomValueRef &x_paint);
RY_API [[nodiscard]] bool RyCanvasSolidPaintCreateWithColor(RyCustomValueRef color,
                                                            RyCustomValueRef &r_paint);

// Patterns: the transform maps the image's logical units into the canvas's user space.
RY_API [[nodiscard]] bool RyCanvasPatternMakeWithImage(RyCustomValueRef image,
                                                       RyCustomValueRef &r_pattern);
// With a transform that scales by (2, 3), image point (10, 10) lands at user point (20, 30). Code
// that starts from a canvas point and looks up the image needs the inverse.
RY_API [[nodiscard]] bool RyCanvasPatternMakeWithTransformedImage(RyCustomValueRef image,
                                                                  RyCustomValueRef transform,
                                                                  RyCustomValueRef &r_pattern);
RY_API [[nodiscard]] bool RyCanvasPatternMakeWithScaledImage(RyCustomValueRef image, float x,
                                                             float y, RyCustomValueRef &r_pattern);
RY_API [[nodiscard]] bool RyCanvasPatternMakeWithImageScaledWithList(RyCustomValueRef image,
                                                                     RyProperListRef list,
                                                                     RyCustomValueRef &r_pattern);
RY_API [[nodiscard]] bool RyCanvasPatternMakeWithRotatedImage(RyCustomValueRef image,
                                                              float rotation,
                                                              RyCustomValueRef &r_pattern);
RY_API [[nodiscard]] bool RyCanvasPatternMakeWithTranslatedImage(RyCustomValueRef image, float x,
                                                                 float y,
                                                                 RyCustomValueRef &r_pattern);
RY_API [[nodiscard]] bool
RyCanvasPatternMakeWithImageTranslatedWithList(RyCustomValueRef image, RyProperListRef list,
                                               RyCustomValueRef &r_pattern);
RY_API [[nodiscard]] bool RyCanvasPatternGetImage(RyCustomValueRef pattern,
                                                  RyCustomValueRef &r_image);
RY_API [[nodiscard]] bool RyCanvasPatternSetImage(RyCustomValueRef image,
                                                  RyCustomValueRef &x_pattern);
RY_API [[nodiscard]] bool RyCanvasPatternGetTransform(RyCustomValueRef pattern,
                                                      RyCustomValueRef &r_transform);
// Replaces the whole transform, where RyCanvasPatternTransform builds on the one already there.
// The argument order differs too: here the pattern comes last, there it comes first.
RY_API [[nodiscard]] bool RyCanvasPatternSetTransform(RyCustomValueRef transform,
                                                      RyCustomValueRef &x_pattern);
// The pattern's transform P becomes P ∘ M.
RY_API [[nodiscard]] bool RyCanvasPatternTransform(RyCustomValueRef &x_pattern,
                                                   RyCustomValueRef transform);
// In P ∘ M the new step M acts on image coordinates before P does. If P moves by (10, 0) and M
// scales by 2, image point (3, 0) goes to (6, 0) and then to (16, 0), not to (26, 0); the earlier
// offset is not scaled.
RY_API [[nodiscard]] bool RyCanvasPatternScale(RyCustomValueRef &x_pattern, float x, float y);
RY_API [[nodiscard]] bool RyCanvasPatternScaleWithList(RyCustomValueRef &x_pattern,
                                                       RyProperListRef list);
RY_API [[nodiscard]] bool RyCanvasPatternRotate(RyCustomValueRef &x_pattern, float rotation);
// A translation composed this way is measured in image units, not user space units. If P scales by
// 2 and M moves by (10, 0), image point (3, 0) goes to (13, 0) and then to (26, 0), so the picture
// shifts by 20 on the canvas.
RY_API [[nodiscard]] bool RyCanvasPatternTranslate(RyCustomValueRef &x_pattern, float x, float y);
RY_API [[nodiscard]] bool RyCanvasPatternTranslateWithList(RyCustomValueRef &x_pattern,
                                                           RyProperListRef list);
RY_API [[nodiscard]] bool RyCanvasPatternCreateWithImage(RyCustomValueRef image,
                                                         RyCustomValueRef transform,
                                                         RyCustomValueRef &r_pattern);

// Gradient stops; their offsets are checked when they join a ramp.
RY_API [[nodiscard]] bool RyCanvasGradientStopMake(float offset, RyCustomValueRef color,
                                                   RyCustomValueRef &r_stop);
RY_API [[nodiscard]] bool RyCanvasGradientStopGetOffset(RyCustomValueRef stop, float &r_offset);
// Success here does not mean that a ramp will accept the offset, so callers must still handle
// failure when the stop is put into a gradient. A gradient that already holds the old stop does
// not change: to move a stop there, read the ramp, build a new list and pass it to
// RyCanvasGradientSetRamp.
RY_API [[nodiscard]] bool RyCanvasGradientStopSetOffset(float offset, RyCustomValueRef &x_stop);
RY_API [[nodiscard]] bool RyCanvasGradientStopGetColor(RyCustomValueRef stop,
                                                       RyCustomValueRef &r_color);
RY_API [[nodiscard]] bool RyCanvasGradientStopSetColor(RyCustomValueRef color,
                                                       RyCustomValueRef &x_stop);
RY_API [[nodiscard]] bool RyCanvasGradientStopCreate(float offset, RyCustomValueRef color,
                                                     RyCustomValueRef &r_stop);

// Gradients. Types by number: 0 linear, 1 radial, 2 conical, 3 diamond, 4 spiral, 5 xy,
// 6 sqrtxy. A ramp holding anything but stops fails with "invalid gradient ramp".
RY_API [[nodiscard]] bool RyCanvasGradientEvaluateType(uint32_t type, uint32_t &r_type);
// One element that is not a stop fails the whole call, so a ramp is taken entirely or not at all.
RY_API [[nodiscard]] bool RyCanvasGradientMakeWithRamp(uint32_t type, RyProperListRef ramp,
                                                       RyCustomValueRef &r_gradient);
RY_API [[nodiscard]] bool RyCanvasGradientGetRamp(RyCustomValueRef gradient,
                                                  RyProperListRef &r_ramp);
RY_API [[nodiscard]] bool RyCanvasGradientSetRamp(RyProperListRef ramp,
                                                  RyCustomValueRef &x_gradient);
RY_API [[nodiscard]] bool RyCanvasGradientGetTypeAsString(RyCustomValueRef gradient,
                                                          RyStringRef &r_name);
// The type is named by a string here, while RyCanvasGradientMakeWithRamp takes it as a number.
RY_API [[nodiscard]] bool RyCanvasGradientSetTypeAsString(RyStringRef name,
                                                          RyCustomValueRef &x_gradient);
RY_API [[nodiscard]] bool RyCanvasGradientGetRepeat(RyCustomValueRef gradient, uint32_t &r_count);
// The count is unsigned, so a negative argument does not arrive as negative: -1 converts to
// 4294967295.
RY_API [[nodiscard]] bool RyCanvasGradientSetRepeat(uint32_t count, RyCustomValueRef &x_gradient);
// Two booleans are in play: the return is success and r_flag is the setting. Using the call itself
// as the condition tests whether the read worked, not whether wrap is on.
RY_API [[nodiscard]] bool RyCanvasGradientGetWrap(RyCustomValueRef gradient, bool &r_flag);
RY_API [[nodiscard]] bool RyCanvasGradientSetWrap(bool flag, RyCustomValueRef &x_gradient);
RY_API [[nodiscard]] bool RyCanvasGradientGetMirror(RyCustomValueRef gradient, bool &r_flag);
RY_API [[nodiscard]] bool RyCanvasGradientSetMirror(bool flag, RyCustomValueRef &x_gradient);
// The images of (0, 0), (1, 0) and (0, 1) under the gradient's transform.
RY_API [[nodiscard]] bool RyCanvasGradientGetFrom(RyCustomValueRef gradient,
                                                  RyCustomValueRef &r_point);
// The three points are views of the transform, not separate state. If it scales by 100 and then
// moves by (20, 30), from is (20, 30), to is (120, 30) and via is (20, 130).
RY_API [[nodiscard]] bool RyCanvasGradientGetTo(RyCustomValueRef gradient,
                                                RyCustomValueRef &r_point);
RY_API [[nodiscard]] bool RyCanvasGradientGetVia(RyCustomValueRef gradient,
                                                 RyCustomValueRef &r_point);
RY_API [[nodiscard]] bool RyCanvasGradientSetFrom(RyCustomValueRef point,
                                                  RyCustomValueRef &x_gradient);
RY_API [[nodiscard]] bool RyCanvasGradientSetTo(RyCustomValueRef point,
                                                RyCustomValueRef &x_gradient);
RY_API [[nodiscard]] bool RyCanvasGradientSetVia(RyCustomValueRef point,
                                                 RyCustomValueRef &x_gradient);
RY_API [[nodiscard]] bool RyCanvasGradientGetTransform(RyCustomValueRef gradient,
                                                       RyCustomValueRef &r_transform);
// Since from, to and via are derived from the transform, replacing it changes what all three
// getters report.
RY_API [[nodiscard]] bool RyCanvasGradientSetTransform(RyCustomValueRef transform,
                                                       RyCustomValueRef &x_gradient);
// After any stops of the same offset.
RY_API [[nodiscard]] bool RyCanvasGradientAddStop(RyCustomValueRef stop,
                                                  RyCustomValueRef &x_gradient);
// The gradient's transform G becomes G ∘ M.
RY_API [[nodiscard]] bool RyCanvasGradientTransform(RyCustomValueRef &x_gradient,
                                                    RyCustomValueRef transform);
// With G ∘ M, a scale M leaves (0, 0) in place, so from stays put while to and via move. With from
// at (20, 30) and to at (120, 30), an M scaling x by 2 puts to at (220, 30).
RY_API [[nodiscard]] bool RyCanvasGradientScale(RyCustomValueRef &x_gradient, float x, float y);
RY_API [[nodiscard]] bool RyCanvasGradientScaleWithList(RyCustomValueRef &x_gradient,
                                                        RyProperListRef list);
// A rotation M about the origin likewise keeps from fixed and swings to and via around it.
RY_API [[nodiscard]] bool RyCanvasGradientRotate(RyCustomValueRef &x_gradient, float rotation);
// As M, an offset counts in the gradient's own units, not canvas units. With from at (20, 30) and
// to at (120, 30), moving by (1, 0) puts from at (120, 30), a shift of 100 on the canvas.
RY_API [[nodiscard]] bool RyCanvasGradientTranslate(RyCustomValueRef &x_gradient, float x, float y);
RY_API [[nodiscard]] bool RyCanvasGradientTranslateWithList(RyCustomValueRef &x_gradient,
                                                            RyProperListRef list);

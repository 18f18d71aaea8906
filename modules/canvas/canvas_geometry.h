// The canvas module's geometry values: rectangles {x, y, width, height}, points and affine
// transforms, each an immutable interned value of 32-bit floats. Setters take the variable in
// and out and put a new value in its place; on failure the variable keeps its value and an error
// is pending. Angles are in degrees; T ∘ M applies M first.
#pragma once

#include "foundation/api.h"
#include "graphics/geometry.h"

// Rectangles. Widths and heights are kept as given, negative ones too.
RY_API [[nodiscard]] bool RyCanvasRectangleMakeWithLTRB(float left, float top, float right,
                                                        float bottom, RyCustomValueRef &r_rect);
// Takes exactly four numbers, the edges left, top, right, bottom, and not a width and height.
RY_API [[nodiscard]] bool RyCanvasRectangleMakeWithList(RyProperListRef list,
                                                        RyCustomValueRef &r_rect);
RY_API [[nodiscard]] bool RyCanvasRectangleGetLeft(RyCustomValueRef rect, float &r_value);
RY_API [[nodiscard]] bool RyCanvasRectangleGetTop(RyCustomValueRef rect, float &r_value);
// Left plus width, worked out on each call in 32-bit floats, so it can differ in the last digits
// from the edge given.
RY_API [[nodiscard]] bool RyCanvasRectangleGetRight(RyCustomValueRef rect, float &r_value);
RY_API [[nodiscard]] bool RyCanvasRectangleGetBottom(RyCustomValueRef rect, float &r_value);
// The stored width, negative if the right edge was put before the left.
RY_API [[nodiscard]] bool RyCanvasRectangleGetWidth(RyCustomValueRef rect, float &r_value);
RY_API [[nodiscard]] bool RyCanvasRectangleGetHeight(RyCustomValueRef rect, float &r_value);
// Left and top move the rectangle; right and bottom move only that edge.
RY_API [[nodiscard]] bool RyCanvasRectangleSetLeft(float value, RyCustomValueRef &x_rect);
RY_API [[nodiscard]] bool RyCanvasRectangleSetTop(float value, RyCustomValueRef &x_rect);
// A value left of the left edge is accepted and makes the width negative; the edges are not
// swapped.
RY_API [[nodiscard]] bool RyCanvasRectangleSetRight(float value, RyCustomValueRef &x_rect);
RY_API [[nodiscard]] bool RyCanvasRectangleSetBottom(float value, RyCustomValueRef &x_rect);
// Keeps the left edge, so the right one moves.
RY_API [[nodiscard]] bool RyCanvasRectangleSetWidth(float value, RyCustomValueRef &x_rect);
// Keeps the top edge, so the bottom one moves.
RY_API [[nodiscard]] bool RyCanvasRectangleSetHeight(float value, RyCustomValueRef &x_rect);

// Points.
RY_API [[nodiscard]] bool RyCanvasPointMake(float x, float y, RyCustomValueRef &r_point);
// Takes exactly two numbers, x then y.
RY_API [[nodiscard]] bool RyCanvasPointMakeWithList(RyProperListRef list,
                                                    RyCustomValueRef &r_point);
RY_API [[nodiscard]] bool RyCanvasPointGetX(RyCustomValueRef point, float &r_value);
RY_API [[nodiscard]] bool RyCanvasPointGetY(RyCustomValueRef point, float &r_value);
// Makes a new point with the old y; other holders of the previous point see no change.
RY_API [[nodiscard]] bool RyCanvasPointSetX(float value, RyCustomValueRef &x_point);
RY_API [[nodiscard]] bool RyCanvasPointSetY(float value, RyCustomValueRef &x_point);

// Transforms, made.
RY_API [[nodiscard]] bool RyCanvasTransformMakeIdentity(RyCustomValueRef &r_transform);
// Negative factors mirror. A factor of 0 is accepted, but the transform then has no inverse and no
// parts.
RY_API [[nodiscard]] bool RyCanvasTransformMakeScale(float x, float y,
                                                     RyCustomValueRef &r_transform);
RY_API [[nodiscard]] bool RyCanvasTransformMakeScaleWithList(RyProperListRef list,
                                                             RyCustomValueRef &r_transform);
// The matrix is stored, not the angle, so reading the rotation back gives its equivalent between
// -180 and 180.
RY_API [[nodiscard]] bool RyCanvasTransformMakeRotation(float rotation,
                                                        RyCustomValueRef &r_transform);
RY_API [[nodiscard]] bool RyCanvasTransformMakeTranslation(float x, float y,
                                                           RyCustomValueRef &r_transform);
// Takes exactly two numbers, x then y.
RY_API [[nodiscard]] bool RyCanvasTransformMakeTranslationWithList(RyProperListRef list,
                                                                   RyCustomValueRef &r_transform);
// x and y are factors, not angles: x is how far a point shifts sideways for each unit of its y.
RY_API [[nodiscard]] bool RyCanvasTransformMakeSkew(float x, float y,
                                                    RyCustomValueRef &r_transform);
RY_API [[nodiscard]] bool RyCanvasTransformMakeSkewWithList(RyProperListRef list,
                                                            RyCustomValueRef &r_transform);
// Entries in the order a, b, c, d, tx, ty, where x' = a * x + c * y + tx and y' = b * x + d * y +
// ty. Singular matrices are accepted.
RY_API [[nodiscard]] bool RyCanvasTransformMakeWithMatrixValues(float a, float b, float c, float d,
                                                                float tx, float ty,
                                                                RyCustomValueRef &r_transform);
// Takes exactly six numbers in that same order.
RY_API [[nodiscard]] bool RyCanvasTransformMakeWithMatrixAsList(RyProperListRef list,
                                                                RyCustomValueRef &r_transform);

// Transforms, read and written as their parts. The parts come from decomposing the matrix, which
// fails for a matrix whose rotation-free form has a zero on its diagonal.
RY_API [[nodiscard]] bool RyCanvasTransformGetMatrixAsList(RyCustomValueRef transform,
                                                           RyProperListRef &r_list);
// Replaces all six entries, so it works even when the old matrix cannot be decomposed.
RY_API [[nodiscard]] bool RyCanvasTransformSetMatrixAsList(RyProperListRef list,
                                                           RyCustomValueRef &x_transform);
// Fails with "transform is not invertible" for a singular matrix.
RY_API [[nodiscard]] bool RyCanvasTransformGetInverse(RyCustomValueRef transform,
                                                      RyCustomValueRef &r_inverse);
// The x factor comes from the length of the transformed x axis, so mirroring appears as a negative
// y factor.
RY_API [[nodiscard]] bool RyCanvasTransformGetScaleAsList(RyCustomValueRef transform,
                                                          RyProperListRef &r_list);
// Keeps rotation, skew and translation. An undecomposable transform is reported before a malformed
// list.
RY_API [[nodiscard]] bool RyCanvasTransformSetScaleAsList(RyProperListRef list,
                                                          RyCustomValueRef &x_transform);
// Between -180 and 180: a rotation made as 270 reads as -90.
RY_API [[nodiscard]] bool RyCanvasTransformGetRotation(RyCustomValueRef transform,
                                                       float &r_rotation);
// Sets the angle outright, whatever it was; RyCanvasTransformRotate is the one that adds to it.
RY_API [[nodiscard]] bool RyCanvasTransformSetRotation(float rotation,
                                                       RyCustomValueRef &x_transform);
// The x factor, then the y factor. The y factor comes out as 0 but for rounding, because a y skew
// is counted as rotation.
RY_API [[nodiscard]] bool RyCanvasTransformGetSkewAsList(RyCustomValueRef transform,
                                                         RyProperListRef &r_list);
// Takes two factors. Setting a y skew other than 0 therefore changes the rotation, scale and skew
// that are read back afterwards.
RY_API [[nodiscard]] bool RyCanvasTransformSetSkewAsList(RyProperListRef list,
                                                         RyCustomValueRef &x_transform);
// Fails along with the other parts when the matrix cannot be decomposed;
// RyCanvasTransformGetMatrixAsList still gives tx and ty then.
RY_API [[nodiscard]] bool RyCanvasTransformGetTranslationAsList(RyCustomValueRef transform,
                                                                RyProperListRef &r_list);
// Replaces the offset; it does not add to the old one.
RY_API [[nodiscard]] bool RyCanvasTransformSetTranslationAsList(RyProperListRef list,
                                                                RyCustomValueRef &x_transform);

// Transforms, changed: each variable T becomes T ∘ M.
RY_API [[nodiscard]] bool RyCanvasTransformConcat(RyCustomValueRef &x_transform,
                                                  RyCustomValueRef other);
// Acts before what T already does, so T's own translation is not scaled.
RY_API [[nodiscard]] bool RyCanvasTransformScale(RyCustomValueRef &x_transform, float x, float y);
RY_API [[nodiscard]] bool RyCanvasTransformScaleWithList(RyCustomValueRef &x_transform,
                                                         RyProperListRef list);
// Turns about the point that T maps its origin to, not about the canvas origin.
RY_API [[nodiscard]] bool RyCanvasTransformRotate(RyCustomValueRef &x_transform, float rotation);
// The offset passes through T: under a scale of 2, moving by (5, 0) shifts the result by 10.
RY_API [[nodiscard]] bool RyCanvasTransformTranslate(RyCustomValueRef &x_transform, float x,
                                                     float y);
// A malformed list is reported before x_transform is touched.
RY_API [[nodiscard]] bool RyCanvasTransformTranslateWithList(RyCustomValueRef &x_transform,
                                                             RyProperListRef list);
RY_API [[nodiscard]] bool RyCanvasTransformSkew(RyCustomValueRef &x_transform, float x, float y);
RY_API [[nodiscard]] bool RyCanvasTransformSkewWithList(RyCustomValueRef &x_transform,
                                                        RyProperListRef list);
// A new value A ∘ B.
RY_API [[nodiscard]] bool RyCanvasTransformMultiply(RyCustomValueRef left, RyCustomValueRef right,
                                                    RyCustomValueRef &r_transform);

// For other engine code: values from graphics records and back.
RY_API [[nodiscard]] bool RyCanvasRectangleCreateWithGRectangle(RyGRectangle rect,
                                                                RyCustomValueRef &r_rect);
RY_API [[nodiscard]] bool RyCanvasPointCreateWithGPoint(RyGPoint point, RyCustomValueRef &r_point);
// Takes any six floats, singular or not; r_transform receives a reference that the caller owns.
RY_API [[nodiscard]] bool RyCanvasTransformCreateWithGTransform(RyGAffineTransform transform,
                                                                RyCustomValueRef &r_transform);
// These three copy the record out. They take no reference and report no error, so the value passed
// has to be of the matching type.
RY_API RyGRectangle RyCanvasRectangleGetGRectangle(RyCustomValueRef rect);
RY_API RyGPoint RyCanvasPointGetGPoint(RyCustomValueRef point);
RY_API RyGAffineTransform RyCanvasTransformGetGTransform(RyCustomValueRef transform);

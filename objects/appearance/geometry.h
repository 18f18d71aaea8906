// The geometry every control lays itself out, redraws and hit-tests with: 16-bit rectangles,
// arrays of 16-bit points and the outlines of ovals, arcs and rounded rectangles. Rectangle
// arithmetic is 16-bit and wraps, as the fields it is stored in do.
#pragma once

#include <cstdint>

#include "platform/interface/screen_types.h"

// A point with this x splits a point list into separate polylines.
constexpr int16_t kRyPointSeparator = -32768;

// "grid" and "gridsize": whether new positions snap, and to what step.
extern bool RyGrid;
extern uint16_t RyGridSize;

void RyRectangleSet(RyRectangle &r_rect, int16_t x, int16_t y, uint16_t width, uint16_t height);
// The right and bottom edges lie outside.
bool RyRectangleContainsPoint(const RyRectangle &rect, int32_t x, int32_t y);
// Edges included.
bool RyRectangleContainsRect(const RyRectangle &inner, const RyRectangle &outer);
// Whether the box touches the rectangle; a box of no width or height counts as one pixel.
bool RyRectangleMeetsBox(const RyRectangle &rect, const RyRectangle &box);
// The rectangle whose corner pixels are the two points.
RyRectangle RyRectangleFromPoints(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
RyRectangle RyRectangleCenter(const RyRectangle &rect, uint16_t width, uint16_t height);
// The same size, moved to lie within the bounds as far as it can.
RyRectangle RyRectangleMoveInside(const RyRectangle &rect, int16_t bx, int16_t by, uint16_t bw,
                                  uint16_t bh);
RyRectangle RyRectangleClip(const RyRectangle &rect, int16_t bx, int16_t by, uint16_t bw,
                            uint16_t bh);
RyRectangle RyRectangleIntersect(const RyRectangle &a, const RyRectangle &b);
// An empty operand gives the other one, wherever the empty one lies.
RyRectangle RyRectangleUnion(const RyRectangle &a, const RyRectangle &b);
RyRectangle RyRectangleInset(const RyRectangle &rect, int16_t n);
// A negative n divides every field by −n, otherwise each is multiplied by n.
RyRectangle RyRectangleScale(const RyRectangle &rect, int16_t n);
RyRectangle RyRectangleOffset(const RyRectangle &rect, int16_t dx, int16_t dy);
// The low zero bits of a colour mask and the run of one bits above them.
void RyMaskToShiftAndWidth(uint32_t mask, uint32_t &r_shift, uint32_t &r_width);
// To the nearest multiple of "gridsize" while "grid" is on.
void RySnapToGrid(int16_t &x_coordinate);

// Moves every point but the separators.
void RyOffsetPoints(RyPoint *points, uint32_t count, int16_t dx, int16_t dy);
// Even-odd containment of the open point list (the last point is not joined to the first).
bool RyPolygonContainsPoint(const RyPoint *points, uint32_t count, int16_t x, int16_t y);
// Whether the point lies within about half the line width of a segment.
bool RyPolylineHitTest(const RyPoint *points, uint32_t count, int16_t x, int16_t y,
                       uint16_t line_width);

// Closes an arc through the centre of its oval.
constexpr uint32_t kRyArcFlagClosed = 0x40;
// The outline of a rounded rectangle (start and arc 0, radius the corner's) or of an oval or arc
// (radius half the larger side), one point per whole degree counter-clockwise from east, without
// repeats. The points (room for 361) are the caller's to free with RyMemoryDeleteArray. False, with
// the out-of-memory error pending, when they cannot be had.
[[nodiscard]] bool RyComputeArcPoints(RyPoint *&r_points, uint16_t &r_count,
                                      const RyRectangle &rect, uint16_t radius, int32_t start,
                                      int32_t arc, uint32_t flags);

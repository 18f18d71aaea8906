// A counted shape path in 24.8 fixed point, built from the engine's 16-bit geometry: the graphic
// control fills its polygons with it, printing draws through it, and the drawing context turns
// it into a library path. The commands and the points live in one block behind the header.
#pragma once

#include <cstdint>

#include "platform/interface/screen_types.h"

enum RyPathCommand : uint8_t
{
    kRyPathEnd = 0,
    kRyPathMoveTo = 1,
    kRyPathLineTo = 2,
    kRyPathCubicTo = 3,
    kRyPathQuadraticTo = 4,
    kRyPathClose = 5,
};

// Units of 1/256 pixel.
struct RyPathPoint
{
    int32_t x;
    int32_t y;
};

class RyPath
{
  public:
    RyPath(const RyPath &) = delete;
    RyPath &operator=(const RyPath &) = delete;

    // Null is allowed and answered.
    static RyPath *Retain(RyPath *path);
    // The last release frees the block; null is ignored.
    static void Release(RyPath *path);
    // The shared path of only the end byte; a new reference.
    static RyPath *CreateEmpty();
    // A move to the first point and lines to the others; with closed, a close after them. With
    // half, every point lies on its pixel's centre. No points give the empty path; null without
    // memory.
    static RyPath *CreatePolyline(const RyPoint *points, uint16_t count, bool half);
    static RyPath *CreatePolygon(const RyPoint *points, uint16_t count, bool half);
    // A polygon of several parts: a point whose x is -32768 is a gap, not stored, after which
    // the next point moves; one close at the end.
    static RyPath *CreatePolygonWithGaps(const RyPoint *points, uint16_t count, bool half);
    // The shapes drawn at once share one block per kind, reused while nobody else holds it: the
    // caller releases the answer after drawing. With half, corners move onto pixel centres.
    static RyPath *CreateLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2, bool half);
    // The empty path for an empty rectangle.
    static RyPath *CreateRectangle(const RyRectangle &rect, bool half);
    // Null without memory.
    static RyPath *CreateRoundRect(const RyRectangle &rect, uint16_t radius, bool half);
    // The elliptical arc inscribed in the rectangle, angles in whole degrees counter-clockwise
    // from three o'clock, one cubic to each piece between multiples of 90 degrees; closed from
    // an extent of 360. Null without memory.
    static RyPath *CreateArc(const RyRectangle &rect, int32_t start, uint32_t extent, bool half);
    // The arc, a line to the centre and a close.
    static RyPath *CreateSegment(const RyRectangle &rect, int32_t start, uint32_t extent,
                                 bool half);
    // A copy of n command bytes, the end byte among them, and their points. Null when no end
    // byte lies within n, a byte is no command, or the commands need another number of points
    // than count.
    static RyPath *CreateFromArrays(const uint8_t *commands, uint32_t n, const RyPathPoint *points,
                                    uint32_t count);
    // Command bytes with the end byte, and the points they use.
    static void Count(const RyPath *path, uint32_t &r_commands, uint32_t &r_points);

    // The commands up to and with the end byte.
    const uint8_t *GetCommands() const { return reinterpret_cast<const uint8_t *>(this + 1); }
    const RyPathPoint *GetPoints() const;

  private:
    RyPath() = default;
    ~RyPath() = default;
    static RyPath *Allocate(uint32_t commands, uint32_t points);
    static RyPath *CreatePoints(const RyPoint *points, uint16_t count, bool half, bool closed);
    // The kind's shared block when nobody else holds it, else a new one that becomes shared;
    // with a reference for the caller.
    static RyPath *Shared(RyPath *&x_cache, uint32_t commands, uint32_t points);
    static RyPath *CreateArcOrSegment(RyPath *&x_cache, const RyRectangle &rect, int32_t start,
                                      uint32_t extent, bool half, bool segment);
    uint8_t *Commands() { return reinterpret_cast<uint8_t *>(this + 1); }
    RyPathPoint *Points();

    uint32_t m_references = 1;
    uint32_t m_command_room = 0;
};

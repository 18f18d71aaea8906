// The path store: commands and points kept by the library itself, so that iteration, bounds
// and subpaths do not depend on the rasterising back end.
#pragma once

#include "graphics/object_internal.h"
#include "graphics/path.h"

struct RyGPath : RyGObject
{
    ~RyGPath() override;
    uint8_t *commands = nullptr;
    uint32_t command_count = 0;
    uint32_t command_capacity = 0;
    RyGPoint *points = nullptr;
    uint32_t point_count = 0;
    uint32_t point_capacity = 0;
    // Index of the last move's point; after a close it is stored complemented, which asks the
    // next line or curve to start a new subpath at that point.
    int32_t last_move_index = -1;
    bool valid = true;
    bool is_mutable = true;
};

// Leaves a mutable, valid path without commands or points, keeping the room it had.
void RyGPathEmpty(RyGPathRef path);

// Whether a building step may change the path; an immutable path becomes invalid instead.
bool RyGPathBeginChange(RyGPathRef path);

// The current point: the last point, or (0, 0) for a path without points.
RyGPoint RyGPathGetCurrentPoint(RyGPathRef path);

// The control-point distance of a quarter-turn cubic arc of unit radius: (4/3)·tan(π/8).
extern const float kRyGQuarterArcKappa;

// A closed axis-aligned oval of the rectangle centre ± radii, clockwise from its right end.
void RyGPathAppendOval(RyGPathRef path, RyGPoint centre, RyGSize radii);

// An arc of the unrotated oval centre ± radii (degrees), joined by a move when force_move is
// set or the path is empty and by a line otherwise. Sweeps are limited to one turn.
void RyGPathAppendOvalArc(RyGPathRef path, RyGPoint centre, RyGSize radii, float start, float sweep,
                          bool force_move);

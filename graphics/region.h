// Regions: sets of integer device pixels made of rectangles, with a single owner. Every
// operation accepts a missing region and then fails or answers empty.
#pragma once

#include "graphics/geometry.h"

struct RyGRegion;
typedef RyGRegion *RyGRegionRef;

// Answering false stops the iteration.
typedef bool (*RyGRegionIterateCallback)(void *context, const RyGIntegerRectangle &rect);

RY_API [[nodiscard]] bool RyGRegionCreate(RyGRegionRef &r_region);
RY_API void RyGRegionDestroy(RyGRegionRef region);
RY_API [[nodiscard]] bool RyGRegionIsEmpty(RyGRegionRef region);
RY_API RyGIntegerRectangle RyGRegionGetBounds(RyGRegionRef region);
RY_API [[nodiscard]] bool RyGRegionSetEmpty(RyGRegionRef region);
RY_API [[nodiscard]] bool RyGRegionSetRect(RyGRegionRef region, RyGIntegerRectangle rect);
RY_API [[nodiscard]] bool RyGRegionSetRegion(RyGRegionRef region, RyGRegionRef other);
RY_API [[nodiscard]] bool RyGRegionAddRect(RyGRegionRef region, RyGIntegerRectangle rect);
RY_API [[nodiscard]] bool RyGRegionAddRegion(RyGRegionRef region, RyGRegionRef other);
RY_API [[nodiscard]] bool RyGRegionIntersectRect(RyGRegionRef region, RyGIntegerRectangle rect);
RY_API [[nodiscard]] bool RyGRegionIntersectRegion(RyGRegionRef region, RyGRegionRef other);
RY_API [[nodiscard]] bool RyGRegionOffset(RyGRegionRef region, int32_t dx, int32_t dy);
// Bands top to bottom, left to right within a band; answers the last callback's answer.
RY_API [[nodiscard]] bool RyGRegionIterate(RyGRegionRef region, RyGRegionIterateCallback callback,
                                           void *context);
RY_API [[nodiscard]] bool RyGRegionCopy(RyGRegionRef region, RyGRegionRef &r_copy);
RY_API [[nodiscard]] bool
RyGRegionCopyWithTransform(RyGRegionRef region, RyGAffineTransform transform, RyGRegionRef &r_copy);

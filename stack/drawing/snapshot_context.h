// The context an object is drawn into for a snapshot: a graphics context that says so, so that
// what draws differently off screen (players, for one) can tell.
#pragma once

#include "stack/drawing/graphics_context.h"

class RySnapshotContext : public RyGraphicsContext
{
  public:
    using RyGraphicsContext::RyGraphicsContext;
    uint32_t GetType() const override { return kRyContextTypeSnapshot; }
};

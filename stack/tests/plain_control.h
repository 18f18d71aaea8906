// A control with no look or behaviour of its own, for tests, benchmarks and fuzz targets that
// need controls on a card but nothing a real control kind would add.
#pragma once

#include "stack/control/control.h"

class PlainControl : public RyControl
{
  public:
    uint32_t GetType() const override { return kRyTypeButton; }
    const char *GetTypeName() const override { return "button"; }
    void Draw(RyContext &, const RyRectangle &, bool, bool) override {}
};

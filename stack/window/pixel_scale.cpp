// The engine-wide pixel scale over the screen's settings: the screen keeps whether scaling is in
// use and the scale, and sets them up when it opens.
#include "stack/window/pixel_scale.h"

#include "foundation/values/memory.h"
#include "platform/interface/screen_context.h"

namespace
{

// The scale the platform's own logical pixels have: every display here maps one logical pixel
// to one device pixel.
constexpr double kLogicalScale = 1.0;

} // namespace

void RyPixelScaleInitialize()
{
    RyScreenContextGet().SetupPixelScaling();
    if (!RyUsePixelScaling) RyPixelScale = 1.0;
}

bool RyPixelScaleIsEnabled()
{
    return RyUsePixelScaling;
}

double RyPixelScaleGet()
{
    return RyUsePixelScaling ? RyPixelScale : 1.0;
}

void RyPixelScaleSet(float scale)
{
    if (RyUsePixelScaling && scale > 0) RyPixelScale = scale;
}

void RyPixelScaleSetEnabled(bool) {}

bool RyPixelScaleCanChange()
{
    return false;
}

bool RyPixelScaleCanBeSet()
{
    return false;
}

double RyPixelScaleGetRelative()
{
    return RyPixelScaleGet() / kLogicalScale;
}

bool RyPixelScaleGetScreenScales(bool all, uint32_t &r_count, double *&r_scales)
{
    // The list stays the screen's.
    RyDisplayInfo *displays = nullptr;
    uint32_t count = 0;
    if (!RyScreenContextGet().ListDisplays(false, displays, count) || displays == nullptr)
        count = 0;
    uint32_t wanted = count == 0 ? 1 : all ? count : 1;
    void *block = nullptr;
    if (!RyMemoryNewArray(wanted, sizeof(double), block)) return false;
    auto *scales = static_cast<double *>(block);
    for (uint32_t i = 0; i < wanted; i++)
        scales[i] = count == 0 ? 1.0 : double(displays[i].pixel_scale);
    r_count = wanted;
    r_scales = scales;
    return true;
}

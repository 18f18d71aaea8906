// The global pixel-scale settings scripts read and set. On this platform scaling is fixed when
// the engine starts, so the setters only tell the script why nothing changed.
#include "stack/window/pixel_scale.h"
#include "exec/interface/interface.h"
#include "foundation/values/error.h"
#include "foundation/values/memory.h"
#include "script/exec_context.h"

namespace
{

constexpr uint16_t kExecErrorBadPixelScale = 801;
constexpr uint16_t kExecErrorPixelScaleFixed = 803;
constexpr uint16_t kExecErrorPixelScalingFixed = 804;

// The scales of every display, or of the first; a failure leaves the script an error status.
bool ScreenScales(RyExecContext &context, bool all, uint32_t &r_count, double *&r_scales)
{
    if (RyPixelScaleGetScreenScales(all, r_count, r_scales)) return true;
    RyErrorReset();
    context.SetStatus(kRyExecStatusError);
    return false;
}

} // namespace

void RyExecInterface::GetPixelScale(RyExecContext &, double &r_value)
{
    r_value = RyPixelScaleGet();
}

void RyExecInterface::SetPixelScale(RyExecContext &context, double value)
{
    // Not NaN either: it is no scale.
    if (!(value > 0))
    {
        context.Throw(kExecErrorBadPixelScale);
        return;
    }
    if (!RyPixelScaleCanBeSet())
    {
        context.Throw(kExecErrorPixelScaleFixed);
        return;
    }
    RyPixelScaleSet(float(value));
}

void RyExecInterface::GetUsePixelScaling(RyExecContext &, bool &r_value)
{
    r_value = RyPixelScaleIsEnabled();
}

void RyExecInterface::SetUsePixelScaling(RyExecContext &context, bool value)
{
    if (!RyPixelScaleCanChange())
    {
        context.Throw(kExecErrorPixelScalingFixed);
        return;
    }
    RyPixelScaleSetEnabled(value);
}

void RyExecInterface::GetSystemPixelScale(RyExecContext &context, double &r_value)
{
    uint32_t count = 0;
    double *scales = nullptr;
    if (!ScreenScales(context, true, count, scales)) return;
    double largest = scales[0];
    for (uint32_t i = 1; i < count; i++)
        if (scales[i] > largest) largest = scales[i];
    RyMemoryDeleteArray(scales);
    r_value = largest;
}

void RyExecInterface::GetScreenPixelScale(RyExecContext &context, double &r_value)
{
    uint32_t count = 0;
    double *scales = nullptr;
    if (!ScreenScales(context, false, count, scales)) return;
    r_value = scales[0];
    RyMemoryDeleteArray(scales);
}

void RyExecInterface::GetScreenPixelScales(RyExecContext &context, uint32_t &r_count,
                                           double *&r_scales)
{
    (void)ScreenScales(context, true, r_count, r_scales);
}

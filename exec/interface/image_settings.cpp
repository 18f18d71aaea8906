// The settings of the image code as global properties: how painted pixels are stored, the JPEG
// quality and screen gamma, the decoded-image cache's budget and usage, and the appearance and
// process kind the system answers.
#include "controls/image/image_rep_cache.h"
#include "controls/image/interface_settings.h"
#include "exec/interface/interface.h"
#include "platform/interface/screen_context.h"

#include <algorithm>

void RyExecInterface::GetPaintCompression(RyExecContext &, uint32_t &r_value)
{
    r_value = RyInterfaceGetPaintCompression();
}

void RyExecInterface::SetPaintCompression(RyExecContext &, uint32_t value)
{
    RyInterfaceSetPaintCompression(RyPaintCompression(value));
}

void RyExecInterface::GetJpegQuality(RyExecContext &, uint16_t &r_value)
{
    r_value = RyInterfaceGetJPEGQuality();
}

void RyExecInterface::SetJpegQuality(RyExecContext &, uint16_t value)
{
    RyInterfaceSetJPEGQuality(value);
}

void RyExecInterface::GetScreenGamma(RyExecContext &, double &r_value)
{
    r_value = RyInterfaceGetScreenGamma();
}

void RyExecInterface::SetScreenGamma(RyExecContext &, double value)
{
    RyInterfaceSetScreenGamma(value);
}

// The cache counts in 64 bits; the row answers at most what 32 bits hold.
void RyExecInterface::GetImageCacheLimit(RyExecContext &, uint32_t &r_value)
{
    r_value = uint32_t(std::min<uint64_t>(RyImageRepCacheGetBudget(), UINT32_MAX));
}

void RyExecInterface::SetImageCacheLimit(RyExecContext &, uint32_t value)
{
    RyImageRepCacheSetBudget(value);
}

void RyExecInterface::GetImageCacheUsage(RyExecContext &, uint32_t &r_value)
{
    r_value = uint32_t(std::min<uint64_t>(RyImageRepCacheGetUsage(), UINT32_MAX));
}

void RyExecInterface::GetSystemAppearance(RyExecContext &, uint32_t &r_value)
{
    RyScreenContextGet().GetSystemAppearance(r_value);
}

// No system service here tells a process to run in the background or foreground: the engine
// is a foreground process and says that it cannot be changed.
void RyExecInterface::GetProcessType(RyExecContext &context, uint32_t &r_value)
{
    context.SetTheResultToStaticCString("not supported");
    r_value = 1;
}

void RyExecInterface::SetProcessType(RyExecContext &context, uint32_t)
{
    context.SetTheResultToStaticCString("not supported");
}

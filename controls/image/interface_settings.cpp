// The interface settings and their start-up values.
#include "controls/image/interface_settings.h"

namespace
{

RyPaintCompression s_paint_compression = kRyPaintCompressionRLE;
uint16_t s_jpeg_quality = 100;
double s_screen_gamma = 2.2;

} // namespace

RyPaintCompression RyInterfaceGetPaintCompression()
{
    return s_paint_compression;
}

void RyInterfaceSetPaintCompression(RyPaintCompression compression)
{
    s_paint_compression = compression;
}

uint16_t RyInterfaceGetJPEGQuality()
{
    return s_jpeg_quality;
}

void RyInterfaceSetJPEGQuality(uint32_t quality)
{
    s_jpeg_quality = uint16_t(quality < 100 ? quality : 100);
}

double RyInterfaceGetScreenGamma()
{
    return s_screen_gamma;
}

void RyInterfaceSetScreenGamma(double gamma)
{
    s_screen_gamma = gamma;
}

void RyInterfaceSettingsReset()
{
    s_paint_compression = kRyPaintCompressionRLE;
    s_jpeg_quality = 100;
    s_screen_gamma = 2.2;
}

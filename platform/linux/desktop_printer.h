// The desktop's system printer: its jobs to a "file:" output write a PDF document, or a
// PostScript one for a name ending in ".ps", through the document device. There is no printing
// system to send "device" jobs to and no viewer for "preview" ones here, so those jobs fail.
#pragma once

#include "platform/interface/printer.h"

class RyDesktopPrinter final : public RyPrinter
{
  protected:
    RyPrinterDeviceStatus DoBeginPrint(const char *title, RyPrinterDevice *&r_device) override;
    RyPrinterDeviceStatus DoEndPrint(RyPrinterDevice *device) override;
};

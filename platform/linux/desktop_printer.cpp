// The desktop printer's jobs.
#include "platform/linux/desktop_printer.h"

#include <new>
#include <utility>

#include "platform/linux/printing_device.h"
#include "platform/linux/windows_screen.h"

RyPrinterDeviceStatus RyDesktopPrinter::DoBeginPrint(const char *title, RyPrinterDevice *&r_device)
{
    r_device = nullptr;
    if (GetOutputKind() != kRyPrinterOutputFile || GetOutputFile() == nullptr)
        return kRyPrinterDeviceError;
    double width = GetPaperWidth(), height = GetPaperHeight();
    if (GetOrientation() == kRyPrinterLandscape || GetOrientation() == kRyPrinterReverseLandscape)
        std::swap(width, height);
    r_device = RyDocumentDevice::Create(GetOutputFile(), width, height, title);
    return r_device != nullptr ? kRyPrinterDeviceOk : kRyPrinterDeviceError;
}

RyPrinterDeviceStatus RyDesktopPrinter::DoEndPrint(RyPrinterDevice *device)
{
    auto *document = static_cast<RyDocumentDevice *>(device);
    bool done = document->Finish();
    delete document;
    return done ? kRyPrinterDeviceOk : kRyPrinterDeviceError;
}

RyPrinter *RyWindowsScreen::CreatePrinter()
{
    return new (std::nothrow) RyDesktopPrinter;
}

// The printer of a job to a destination ("pdf"): it owns one printer of the PDF printer's
// interface, its device drives that printer's document and page calls, and its renderer turns
// each card's display items into the printer's path, glyph run, image and group calls. Items the
// printer cannot draw as they are go through a raster.
#pragma once

#include <string>

#include "platform/interface/printer.h"
#include "platform/linux/pdf_printer.h"

class RyCustomPrinter final : public RyPrinter
{
  public:
    ~RyCustomPrinter() override;

    // The printer for the destination writing to the file, its settings taken from the
    // current printer; null for any destination but "pdf" (caseless) or without memory.
    static RyCustomPrinter *CreateForDestination(const char *destination, const char *file,
                                                 const RyPrinterOptions &options,
                                                 const RyPrinter &current);

  protected:
    void DoReset() override {}
    void DoFinalize() override {}
    bool DoSetName(RyStringRef name) override;
    bool DoSetSettings(RyDataRef settings) override;
    bool DoGetName(RyStringRef &r_name) override;
    bool DoGetSettings(RyDataRef &r_settings) override;
    void DoSync() override {}
    RyPrinterDeviceStatus DoBeginPrint(const char *title, RyPrinterDevice *&r_device) override;
    RyPrinterDeviceStatus DoEndPrint(RyPrinterDevice *device) override;

  private:
    RyCustomPrinter(const char *name, RyCustomPrinterObject *library,
                    const RyPrinterOptions &options)
        : m_name(name), m_library(library), m_options(options)
    {
    }

    std::string m_name;
    RyCustomPrinterObject *m_library;
    RyPrinterOptions m_options;
};

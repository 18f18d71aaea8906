// The printing device that writes a document file: each page a page of a PDF (or PostScript)
// document, each card recorded as display items and replayed onto the page at its place. The
// document is written into a new file beside the target and renamed over it only when it ended
// well, so that a cancelled or failed job leaves the target as it was.
#pragma once

#include <cstdint>
#include <string>

#include "graphics/document.h"
#include "platform/interface/printer.h"
#include "platform/linux/document_outline.h"

class RyDocumentDevice final : public RyPrinterDevice
{
  public:
    ~RyDocumentDevice() override;

    // A device writing to the path (UTF-8) pages of the size in points, PostScript when the
    // name ends in ".ps" in any case, PDF otherwise; null when the file cannot be made.
    static RyDocumentDevice *Create(const char *path, double page_width, double page_height,
                                    const char *title);
    // Ends the document and puts it in the target's place; false (the target untouched) when
    // the job was cancelled or anything failed.
    bool Finish();

    const char *GetError() const override { return m_error; }
    RyPrinterDeviceStatus Cancel() override;
    RyPrinterDeviceStatus Show() override;
    RyPrinterDeviceStatus Begin(const RyPrinterRect &source, const RyPrinterRect &destination,
                                RyContext *&r_context) override;
    RyPrinterDeviceStatus End(RyContext *context) override;
    RyPrinterDeviceStatus Anchor(const char *name, double x, double y) override;
    RyPrinterDeviceStatus Link(const char *target, const RyPrinterRect &area,
                               RyPrinterLinkType type) override;
    RyPrinterDeviceStatus Bookmark(const char *title, double x, double y, int32_t depth,
                                   bool closed) override;

  private:
    RyDocumentDevice() = default;
    // The page under way, begun when something first goes on it.
    bool EnsurePage();
    RyPrinterDeviceStatus Fail(const char *error);

    RyGDocumentRef m_document = nullptr;
    RyGContextRef m_page = nullptr;
    std::string m_target;
    std::string m_temporary;
    double m_width = 0;
    double m_height = 0;
    bool m_ended = false;
    const char *m_error = nullptr;
    RyDocumentOutline m_outline;
    // The card under way: where it goes and the part of it drawn.
    RyPrinterRect m_source{};
    RyPrinterRect m_destination{};
};

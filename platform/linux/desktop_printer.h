// The desktop's system printer: a CUPS queue. Selecting it by name takes one of the server's
// queues (empty: its default); paper, copies, collate and duplex go to the job as options. A
// "device" job writes a PDF document and sends it to the queue when it ended well; a "file:"
// job writes PDF, or PostScript for a name ending in ".ps", needing no server. There is no
// viewer for "preview" jobs here, so those fail.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/interface/printer.h"

class RyDesktopPrinter final : public RyPrinter
{
  protected:
    void DoReset() override;
    void DoFinalize() override;
    bool DoSetName(RyStringRef name) override;
    bool DoSetSettings(RyDataRef settings) override;
    bool DoGetName(RyStringRef &r_name) override;
    bool DoGetSettings(RyDataRef &r_settings) override;
    RyPrinterDeviceStatus DoBeginPrint(const char *title, RyPrinterDevice *&r_device) override;
    RyPrinterDeviceStatus DoEndPrint(RyPrinterDevice *device) override;

  private:
    // Selects the queue (empty: the default); false when the server has no such queue.
    bool SelectQueue(const std::string &name);
    // The default queue a reset asked for, looked up when first needed rather than at start-up;
    // found, it takes a reset printer's output.
    void ResolveDefault();
    // The job's options from the settings, then those kept from settings data.
    std::vector<std::pair<std::string, std::string>> JobOptions() const;

    std::string m_queue;
    bool m_default_pending = false;
    // Options of the settings data that no setting carries, passed on to jobs.
    std::vector<std::pair<std::string, std::string>> m_extra_options;
    std::string m_device_block;
    // The document a device job writes before it is sent, and the job's title.
    std::string m_spool;
    std::string m_title;
};

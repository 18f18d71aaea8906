// The CUPS calls behind printing.
#include "platform/host/host_printing.h"

#include <cups/cups.h>

namespace
{

// The server named by CUPS_SERVER as it is now, else the system's: CUPS would keep the first
// one it found for the life of the process.
void FindServer()
{
    cupsSetServer(nullptr);
}

} // namespace

bool HostPrinterListQueues(HostPrinterQueues &r_queues)
{
    r_queues = {};
    FindServer();
    cups_dest_t *dests = nullptr;
    int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
    if (count <= 0)
    {
        cupsFreeDests(count, dests);
        return cupsLastError() <= IPP_STATUS_OK_EVENTS_COMPLETE;
    }
    for (int i = 0; i < count; i++)
    {
        // Instances of a queue are the user's option sets, not queues of their own.
        if (dests[i].instance != nullptr) continue;
        r_queues.names.emplace_back(dests[i].name);
        if (dests[i].is_default) r_queues.default_name = dests[i].name;
    }
    cupsFreeDests(count, dests);
    return true;
}

bool HostPrinterSubmitFile(const char *queue, const char *path, const char *title,
                           const HostPrinterOptions &options)
{
    if (queue == nullptr || *queue == '\0' || path == nullptr) return false;
    FindServer();
    cups_option_t *list = nullptr;
    int count = 0;
    for (const auto &[name, value] : options)
        count = cupsAddOption(name.c_str(), value.c_str(), count, &list);
    count = cupsAddOption("document-format", "application/pdf", count, &list);
    int job =
        cupsPrintFile2(CUPS_HTTP_DEFAULT, queue, path, title != nullptr ? title : "", count, list);
    cupsFreeOptions(count, list);
    return job > 0;
}

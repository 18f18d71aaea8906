// The CUPS calls behind printing. The library and the many it loads (its TLS, Kerberos and
// service-discovery stacks among them) are opened at the first printing request, not at every
// start: a script that never prints never loads them.
#include "platform/host/host_printing.h"

#include <cups/cups.h>

#include "platform/host/host_library.h"

namespace
{

#define RY_HOST_CUPS_FUNCTIONS(X)                                                                  \
    X(cupsSetServer)                                                                               \
    X(cupsGetDests2)                                                                               \
    X(cupsFreeDests)                                                                               \
    X(cupsLastError)                                                                               \
    X(cupsAddOption)                                                                               \
    X(cupsPrintFile2)                                                                              \
    X(cupsFreeOptions)

struct CupsLibrary
{
#define RY_HOST_CUPS_FIELD(name) decltype(&::name) name = nullptr;
    RY_HOST_CUPS_FUNCTIONS(RY_HOST_CUPS_FIELD)
#undef RY_HOST_CUPS_FIELD
};

// Bound once; null when the library cannot be opened or lacks a function, which prints as a
// system without a server.
const CupsLibrary *Cups()
{
    static bool s_tried = false;
    static CupsLibrary s_cups;
    static bool s_bound = false;
    if (s_tried) return s_bound ? &s_cups : nullptr;
    s_tried = true;
    void *library = HostLibraryOpen("libcups.so.2");
    if (library == nullptr) return nullptr;
    CupsLibrary table;
#define RY_HOST_CUPS_LOOKUP(name)                                                                  \
    table.name = reinterpret_cast<decltype(&::name)>(HostLibraryLookup(library, #name));           \
    if (table.name == nullptr)                                                                     \
    {                                                                                              \
        HostLibraryClose(library);                                                                 \
        return nullptr;                                                                            \
    }
    RY_HOST_CUPS_FUNCTIONS(RY_HOST_CUPS_LOOKUP)
#undef RY_HOST_CUPS_LOOKUP
    // The library stays loaded: CUPS keeps its settings for the life of the process.
    s_cups = table;
    s_bound = true;
    return &s_cups;
}

#undef RY_HOST_CUPS_FUNCTIONS

// The server named by CUPS_SERVER as it is now, else the system's: CUPS would keep the first
// one it found for the life of the process.
void FindServer(const CupsLibrary &cups)
{
    cups.cupsSetServer(nullptr);
}

} // namespace

bool HostPrinterListQueues(HostPrinterQueues &r_queues)
{
    r_queues = {};
    const CupsLibrary *cups = Cups();
    if (cups == nullptr) return false;
    FindServer(*cups);
    cups_dest_t *dests = nullptr;
    int count = cups->cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
    if (count <= 0)
    {
        cups->cupsFreeDests(count, dests);
        return cups->cupsLastError() <= IPP_STATUS_OK_EVENTS_COMPLETE;
    }
    for (int i = 0; i < count; i++)
    {
        // Instances of a queue are the user's option sets, not queues of their own.
        if (dests[i].instance != nullptr) continue;
        r_queues.names.emplace_back(dests[i].name);
        if (dests[i].is_default) r_queues.default_name = dests[i].name;
    }
    cups->cupsFreeDests(count, dests);
    return true;
}

bool HostPrinterSubmitFile(const char *queue, const char *path, const char *title,
                           const HostPrinterOptions &options)
{
    if (queue == nullptr || *queue == '\0' || path == nullptr) return false;
    const CupsLibrary *cups = Cups();
    if (cups == nullptr) return false;
    FindServer(*cups);
    cups_option_t *list = nullptr;
    int count = 0;
    for (const auto &[name, value] : options)
        count = cups->cupsAddOption(name.c_str(), value.c_str(), count, &list);
    count = cups->cupsAddOption("document-format", "application/pdf", count, &list);
    int job = cups->cupsPrintFile2(CUPS_HTTP_DEFAULT, queue, path, title != nullptr ? title : "",
                                   count, list);
    cups->cupsFreeOptions(count, list);
    return job > 0;
}

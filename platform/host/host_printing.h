// The printing system (CUPS): its queues and the default one, and jobs sent to a queue. The
// server is the one CUPS_SERVER names, else the system's; without a server there are no queues
// and no job can be sent.
#pragma once

#include <string>
#include <utility>
#include <vector>

// The queues by name, and the default one (empty when there is none).
struct HostPrinterQueues
{
    std::vector<std::string> names;
    std::string default_name;
};

// Options of a job, as CUPS names them ("copies", "sides", "collate", ...).
typedef std::vector<std::pair<std::string, std::string>> HostPrinterOptions;

// False when no server answers.
[[nodiscard]] bool HostPrinterListQueues(HostPrinterQueues &r_queues);
// Sends the file (a PDF document) to the queue as one job with the title and the options;
// false when the server refused it or none answers.
[[nodiscard]] bool HostPrinterSubmitFile(const char *queue, const char *path, const char *title,
                                         const HostPrinterOptions &options);

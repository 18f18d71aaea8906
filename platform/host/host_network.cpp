// Interface addresses through getifaddrs: IPv4 first, then IPv6, each in the order the system
// gives.
#include "platform/host/host_network.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstdint>
#include <ifaddrs.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include "platform/host/host_errors.h"

namespace
{

// Walks the whole list for one family, so two calls over the same list put IPv4 before IPv6 while
// each family keeps the system's order. An entry without an address, or one that cannot be turned
// into text, is skipped and does not fail the listing.
void AppendFamily(const ifaddrs *list, int family, std::string &x_lines)
{
    for (const ifaddrs *entry = list; entry != nullptr; entry = entry->ifa_next)
    {
        if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != family) continue;
        char text[INET6_ADDRSTRLEN];
        const void *address =
            family == AF_INET
                ? static_cast<const void *>(
                      &reinterpret_cast<const sockaddr_in *>(entry->ifa_addr)->sin_addr)
                : static_cast<const void *>(
                      &reinterpret_cast<const sockaddr_in6 *>(entry->ifa_addr)->sin6_addr);
        if (inet_ntop(family, address, text, sizeof text) == nullptr) continue;
        // The separator goes before a line, judged by the text gathered so far, so the second
        // family joins the first without a line feed at the end.
        if (!x_lines.empty()) x_lines += '\n';
        x_lines += text;
    }
}

} // namespace

bool HostNetworkListAddresses(std::string &r_lines)
{
    ifaddrs *list = nullptr;
    if (getifaddrs(&list) != 0)
    {
        HostErrorSetLast(uint32_t(errno));
        return false;
    }
    std::string lines;
    AppendFamily(list, AF_INET, lines);
    AppendFamily(list, AF_INET6, lines);
    freeifaddrs(list);
    // Set only on success; a failed listing leaves the caller's text as it was.
    r_lines = std::move(lines);
    return true;
}

// Interface addresses through getifaddrs, keeping the IPv4 ones in the order the system gives.
#include "platform/host/host_network.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstdint>
#include <ifaddrs.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include "platform/host/host_errors.h"

bool HostNetworkListIPv4Addresses(std::string &r_lines)
{
    ifaddrs *list = nullptr;
    if (getifaddrs(&list) != 0)
    {
        HostErrorSetLast(uint32_t(errno));
        return false;
    }
    std::string lines;
    for (ifaddrs *entry = list; entry != nullptr; entry = entry->ifa_next)
    {
        if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_INET) continue;
        char text[INET_ADDRSTRLEN];
        const auto *address = reinterpret_cast<const sockaddr_in *>(entry->ifa_addr);
        if (inet_ntop(AF_INET, &address->sin_addr, text, sizeof text) == nullptr) continue;
        if (!lines.empty()) lines += '\n';
        lines += text;
    }
    freeifaddrs(list);
    r_lines = std::move(lines);
    return true;
}

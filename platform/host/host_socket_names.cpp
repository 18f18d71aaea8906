// Name lookups in the system resolver (both families) and the machine's own first IPv4 address.
#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include "platform/host/host_errors.h"
#include "platform/host/host_sockets.h"

// Translates between names and addresses through the system resolver, reads address literals, and
// finds an address among the machine's own interfaces. Lists the system hands out are copied into
// values of this layer and then freed, so none of that memory reaches the caller. Both resolver
// lookups set the last error from the resolver's code: EAI_SYSTEM passes errno on and any other
// code becomes ENOENT. Output parameters are written only on success.
bool HostResolveHostName(const char *host, bool datagram,
                         std::vector<HostSocketAddress> &r_addresses)
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    // Naming one socket type keeps the resolver from listing the same address once for each type.
    hints.ai_socktype = datagram ? SOCK_DGRAM : SOCK_STREAM;
    addrinfo *list = nullptr;
    int code = getaddrinfo(host, nullptr, &hints, &list);
    if (code != 0)
    {
        HostErrorSetLast(code == EAI_SYSTEM ? uint32_t(errno) : uint32_t(ENOENT));
        return false;
    }
    std::vector<HostSocketAddress> addresses;
    for (addrinfo *entry = list; entry != nullptr; entry = entry->ai_next)
        if (entry->ai_family == AF_INET && entry->ai_addrlen >= sizeof(sockaddr_in))
        {
            const auto *address = reinterpret_cast<const sockaddr_in *>(entry->ai_addr);
            addresses.push_back(
                HostSocketAddressIPv4(address->sin_addr.s_addr, ntohs(address->sin_port)));
        }
        else if (entry->ai_family == AF_INET6 && entry->ai_addrlen >= sizeof(sockaddr_in6))
        {
            const auto *address = reinterpret_cast<const sockaddr_in6 *>(entry->ai_addr);
            addresses.push_back(
                HostSocketAddressIPv6(address->sin6_addr.s6_addr, ntohs(address->sin6_port)));
        }
    freeaddrinfo(list);
    // A list with neither IPv4 nor IPv6 entries counts as not resolved, and r_addresses keeps what
    // it had.
    if (addresses.empty()) return false;
    r_addresses.swap(addresses);
    return true;
}

bool HostIpLiteralToBytes(const std::string &text, std::string &r_bytes)
{
    // The text is read as a C string: an inner zero byte would cut it short.
    if (text.find('\0') != std::string::npos) return false;
    // Sized for the longer family; an IPv4 literal fills only the first 4 of the 16 bytes, and the
    // length assigned below tells the families apart.
    unsigned char bytes[sizeof(in6_addr)] = {};
    if (inet_pton(AF_INET, text.c_str(), bytes) == 1)
    {
        r_bytes.assign(reinterpret_cast<const char *>(bytes), sizeof(in_addr));
        return true;
    }
    // The order of the two attempts does not matter, since an IPv6 literal needs colons and an
    // IPv4 one has none. An IPv6 literal with a dotted tail therefore gives 16 bytes.
    if (inet_pton(AF_INET6, text.c_str(), bytes) == 1)
    {
        r_bytes.assign(reinterpret_cast<const char *>(bytes), sizeof(in6_addr));
        return true;
    }
    return false;
}

bool HostResolveAddressName(const HostSocketAddress &address, std::string &r_name)
{
    sockaddr_storage storage{};
    socklen_t length = sizeof(sockaddr_in);
    if (address.ipv6)
    {
        auto *system = reinterpret_cast<sockaddr_in6 *>(&storage);
        system->sin6_family = AF_INET6;
        std::memcpy(system->sin6_addr.s6_addr, address.address6, sizeof address.address6);
        system->sin6_port = htons(address.port);
        length = sizeof(sockaddr_in6);
    }
    else
    {
        auto *system = reinterpret_cast<sockaddr_in *>(&storage);
        system->sin_family = AF_INET;
        // Already in network byte order, so only the port is converted.
        system->sin_addr.s_addr = address.address;
        system->sin_port = htons(address.port);
    }
    char name[NI_MAXHOST] = "";
    // With no flags set, an address without a name yields its numeric text and still succeeds. The
    // null buffer means that no service name is asked for.
    int code = getnameinfo(reinterpret_cast<sockaddr *>(&storage), length, name, sizeof name,
                           nullptr, 0, 0);
    if (code != 0)
    {
        HostErrorSetLast(code == EAI_SYSTEM ? uint32_t(errno) : uint32_t(ENOENT));
        return false;
    }
    r_name = name;
    return true;
}

std::string HostGetFirstInterfaceAddress()
{
    ifaddrs *list = nullptr;
    if (getifaddrs(&list) != 0) return std::string();
    std::string text;
    for (ifaddrs *entry = list; entry != nullptr && text.empty(); entry = entry->ifa_next)
    {
        // An interface may have no address at all, so the pointer is tested before the family is
        // read.
        if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_INET) continue;
        if ((entry->ifa_flags & IFF_UP) == 0 || (entry->ifa_flags & IFF_LOOPBACK) != 0) continue;
        const auto *address = reinterpret_cast<const sockaddr_in *>(entry->ifa_addr);
        // A non-empty text ends the loop, which is what makes the first match win.
        text = HostSocketAddressToText(HostSocketAddressIPv4(address->sin_addr.s_addr, 0));
    }
    // Can go now, because text holds its own copy.
    freeifaddrs(list);
    return text;
}

// The machine's network interfaces as the system lists them.
#pragma once

#include <string>

// Every address of every interface, one a line (no line feed after the last): the IPv4 ones
// first, then the IPv6 ones, each interface by interface in the system's order; false when the
// system cannot list them.
[[nodiscard]] bool HostNetworkListAddresses(std::string &r_lines);

// The machine's network interfaces as the system lists them.
#pragma once

#include <string>

// Every IPv4 address of every interface that has one, interface by interface in the system's
// order, one a line (no line feed after the last); false when the system cannot list them.
[[nodiscard]] bool HostNetworkListIPv4Addresses(std::string &r_lines);

// Serial ports set from a control string of the form "baud=9600 parity=N data=8 stop=1": words
// of key=value separated by spaces, keys caseless. Besides baud, parity (N, E, O, M, S), data
// (5 to 8) and stop (1, 1.5 or 2), the flow-control keys xon, octs and rts (on or off, and rts
// hs) are read. A port is set to pass bytes untouched, and its reads return at once with what
// has arrived.
#pragma once

#include <cstdint>

#include "platform/host/host_files.h"

struct HostSerialSettings
{
    uint32_t baud = 9600;
    // 'N', 'E', 'O', 'M' or 'S'.
    char parity = 'N';
    uint32_t data_bits = 8;
    // In halves: 2 for one stop bit, 3 for one and a half, 4 for two.
    uint32_t stop_halves = 2;
    bool software_flow = false;
    bool hardware_flow = false;
};

// The settings of the string over the given ones; false (invalid input) for a word that is not
// key=value, an unknown key or a value out of range.
[[nodiscard]] bool HostSerialParseControl(const char *text, HostSerialSettings &x_settings);
// Whether the file is a terminal device.
bool HostSerialIsPort(HostFile *file);
// Applies the settings to the port: raw bytes, reads that return at once.
[[nodiscard]] bool HostSerialConfigure(HostFile *file, const HostSerialSettings &settings);

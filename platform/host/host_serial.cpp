// Serial ports over termios. The control string comes from scripts, so every word is checked
// against the keys and values known here before anything is set; a baud rate the system has no
// speed for is refused rather than rounded.
#include "platform/host/host_serial.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace
{

// Turns a key=value control string into port settings and writes such settings to an open port
// through termios. Parsing splits the text into words, lowers each one and hands its two halves to
// a check for that key, all on a copy that replaces the caller's settings only after the last word
// has passed. Configuring starts from the port's current state, makes it raw, then adds framing,
// flow control and speed. Both directions share one table of speeds, so a baud rate that parses
// also has a termios constant when the port is set.
struct Speed
{
    uint32_t baud;
    speed_t speed;
};

constexpr Speed kSpeeds[] = {
    {110, B110},       {300, B300},       {600, B600},       {1200, B1200},     {2400, B2400},
    {4800, B4800},     {9600, B9600},     {19200, B19200},   {38400, B38400},   {57600, B57600},
    {115200, B115200}, {230400, B230400}, {460800, B460800}, {921600, B921600},
};

std::string Lower(std::string text)
{
    for (char &c : text)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return text;
}

// Nine digits at most, so the largest result is 999999999 and the uint32_t cannot overflow. A
// sign, a blank or an empty text is refused, and r_number is then left alone.
bool ParseNumber(const std::string &text, uint32_t &r_number)
{
    if (text.empty() || text.size() > 9) return false;
    uint32_t number = 0;
    for (char c : text)
    {
        if (c < '0' || c > '9') return false;
        number = number * 10 + uint32_t(c - '0');
    }
    r_number = number;
    return true;
}

bool ParseSwitch(const std::string &value, bool &r_on)
{
    if (value == "on")
        r_on = true;
    else if (value == "off")
        r_on = false;
    else
        return false;
    return true;
}

// Expects key and value already in lower case, and leaves the settings as they were when it
// refuses.
bool Apply(const std::string &key, const std::string &value, HostSerialSettings &x_settings)
{
    uint32_t number;
    if (key == "baud")
    {
        if (!ParseNumber(value, number)) return false;
        for (const Speed &speed : kSpeeds)
            if (speed.baud == number)
            {
                x_settings.baud = number;
                return true;
            }
        return false;
    }
    if (key == "parity")
    {
        // The length is tested first because strchr also finds the terminating zero, which would
        // let an empty value through.
        if (value.size() != 1 || strchr("neoms", value[0]) == nullptr) return false;
        x_settings.parity = char(value[0] - 'a' + 'A');
        return true;
    }
    if (key == "data")
    {
        // HostSerialConfigure indexes a table with data_bits - 5, so this range keeps that index
        // within 0 to 3.
        if (!ParseNumber(value, number) || number < 5 || number > 8) return false;
        x_settings.data_bits = number;
        return true;
    }
    if (key == "stop")
    {
        if (value == "1")
            x_settings.stop_halves = 2;
        else if (value == "1.5")
            x_settings.stop_halves = 3;
        else if (value == "2")
            x_settings.stop_halves = 4;
        else
            return false;
        return true;
    }
    if (key == "xon") return ParseSwitch(value, x_settings.software_flow);
    if (key == "octs") return ParseSwitch(value, x_settings.hardware_flow);
    if (key == "rts")
    {
        if (value == "hs")
        {
            x_settings.hardware_flow = true;
            return true;
        }
        bool on;
        // On and off are accepted but store nothing; only hs changes the settings.
        return ParseSwitch(value, on);
    }
    return false;
}

} // namespace

bool HostSerialParseControl(const char *text, HostSerialSettings &x_settings)
{
    // Keys the text does not name keep the caller's values, and of a key given twice the last one
    // wins.
    HostSerialSettings settings = x_settings;
    const char *at = text;
    while (*at != '\0')
    {
        while (*at == ' ' || *at == '\t')
            at++;
        const char *end = at;
        while (*end != '\0' && *end != ' ' && *end != '\t')
            end++;
        // Reached after trailing blanks or with an empty text, which therefore succeeds and
        // changes nothing.
        if (end == at) break;
        std::string word = Lower(std::string(at, end));
        at = end;
        // The first equals sign splits the word. Blanks around it are not allowed: "baud = 9600"
        // fails at the word "baud".
        size_t equals = word.find('=');
        if (equals == std::string::npos ||
            !Apply(word.substr(0, equals), word.substr(equals + 1), settings))
        {
            errno = EINVAL;
            return false;
        }
    }
    x_settings = settings;
    return true;
}

bool HostSerialIsPort(HostFile *file)
{
    return isatty(HostFileGetDescriptor(file)) == 1;
}

bool HostSerialConfigure(HostFile *file, const HostSerialSettings &settings)
{
    int descriptor = HostFileGetDescriptor(file);
    termios state;
    if (tcgetattr(descriptor, &state) != 0) return false;
    // Has to come before the flags below, since it clears IXON and sets eight data bits, which
    // would undo the chosen values.
    cfmakeraw(&state);
    state.c_cflag |= CREAD | CLOCAL;
    // The steps that follow only add bits, so framing left by an earlier user of the port must be
    // cleared first.
    state.c_cflag &= ~tcflag_t(CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS | CMSPAR);
    constexpr tcflag_t kSizes[] = {CS5, CS6, CS7, CS8};
    // Eight data bits give index 3, CS8. A value outside 5 to 8 would read beyond the table, so
    // hand-made settings must keep the range the parser enforces.
    state.c_cflag |= kSizes[settings.data_bits - 5];
    switch (settings.parity)
    {
    case 'E':
        state.c_cflag |= PARENB;
        break;
    case 'O':
        state.c_cflag |= PARENB | PARODD;
        break;
    // CMSPAR makes the parity bit constant: 1 with PARODD (mark), 0 without it (space).
    case 'M':
        state.c_cflag |= PARENB | PARODD | CMSPAR;
        break;
    case 'S':
        state.c_cflag |= PARENB | CMSPAR;
        break;
    default:
        break;
    }
    // One and a half stop bits exist only with five data bits, where two select them.
    if (settings.stop_halves > 2) state.c_cflag |= CSTOPB;
    if (settings.hardware_flow) state.c_cflag |= CRTSCTS;
    if (settings.software_flow) state.c_iflag |= IXON | IXOFF;
    // With both at zero a read never waits, and answers 0 bytes when nothing has arrived.
    state.c_cc[VMIN] = 0;
    state.c_cc[VTIME] = 0;
    // Stays in force for a baud rate missing from the table, which only settings not made by the
    // parser can hold.
    speed_t speed = B9600;
    for (const Speed &entry : kSpeeds)
        if (entry.baud == settings.baud) speed = entry.speed;
    if (cfsetispeed(&state, speed) != 0 || cfsetospeed(&state, speed) != 0) return false;
    return tcsetattr(descriptor, TCSANOW, &state) == 0;
}

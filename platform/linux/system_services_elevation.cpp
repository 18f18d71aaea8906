// The engine's side of the elevated launch: the launch stream of the command line and the
// environment, in UTF-16 as the launcher reads them, handed to the host's launch over its
// private channel. The launcher is this executable unless a setting names another, and a
// wrapper command, off unless set, may run it as another user.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/values/owned.h"
#include "platform/host/host_elevation.h"
#include "platform/host/host_environment_block.h"
#include "platform/linux/system_services_windows.h"

namespace
{

std::string s_launcher = "/proc/self/exe";
std::vector<std::string> s_wrapper;

void PutLength(std::string &x_stream, size_t length)
{
    for (int i = 0; i < 4; i++)
        x_stream += char(uint32_t(length) >> (8 * i));
}

void PutUnits(std::string &x_stream, const std::u16string &units)
{
    for (char16_t unit : units)
    {
        x_stream += char(unit & 0xFF);
        x_stream += char(unit >> 8);
    }
    x_stream.append(2, '\0');
}

bool UnitsOf(const char *text, std::u16string &r_units)
{
    RyOwned<RyString> string;
    if (!RyHostTextToString(text, strlen(text), string.out())) return false;
    r_units.assign(RyStringGetLength(string), u'\0');
    RyStringGetChars(string, RyRange{0, uint32_t(r_units.size())}, r_units.data());
    return true;
}

} // namespace

void RyWindowsSetElevationCommands(const char *launcher, const char *wrapper)
{
    s_launcher = launcher != nullptr ? launcher : "/proc/self/exe";
    s_wrapper.clear();
    if (wrapper == nullptr) return;
    for (const char *at = wrapper; *at != '\0';)
    {
        while (*at == ' ')
            at++;
        const char *end = at;
        while (*end != '\0' && *end != ' ')
            end++;
        if (end != at) s_wrapper.emplace_back(at, end);
        at = end;
    }
}

bool RyWindowsMakeLaunchStream(const std::u16string &command_line, std::string &r_stream)
{
    std::string stream, environment;
    for (const char *const *entry = HostEnvironmentGetBlock();
         entry != nullptr && *entry != nullptr; entry++)
    {
        std::u16string units;
        if (!UnitsOf(*entry, units)) return false;
        PutUnits(environment, units);
    }
    environment.append(2, '\0');
    size_t line_size = (command_line.size() + 1) * 2;
    if (line_size > kHostElevationLargestCommandLine ||
        environment.size() > kHostElevationLargestEnvironment)
        return false;
    PutLength(stream, line_size);
    PutUnits(stream, command_line);
    PutLength(stream, environment.size());
    stream += environment;
    r_stream = std::move(stream);
    return true;
}

bool RyElevatedLaunch(const std::u16string &command_line, HostChild *&r_child,
                      bool &r_access_denied)
{
    r_access_denied = false;
    std::string stream;
    if (!RyWindowsMakeLaunchStream(command_line, stream)) return false;
    std::vector<const char *> wrapper;
    for (const std::string &word : s_wrapper)
        wrapper.push_back(word.c_str());
    wrapper.push_back(nullptr);
    HostElevationOutcome outcome =
        HostElevatedStart(s_wrapper.empty() ? nullptr : wrapper.data(), s_launcher.c_str(),
                          stream.data(), stream.size(), r_child);
    r_access_denied = outcome == kHostElevationRefused;
    return outcome == kHostElevationStarted;
}

// The double's answers over the host layer: the clock, the sleep, the process id and the
// environment, the same as the desktop's, and the alarm, which is only recorded: nothing here
// waits for it to fall due.
#include "testing/test_services.h"

#include <new>
#include <string>

#include "foundation/strings/string_encoding.h"
#include "foundation/values/error.h"
#include "foundation/values/memory.h"
#include "platform/host/host_environment.h"
#include "platform/host/host_process.h"
#include "platform/host/host_time.h"

namespace
{

// The text as UTF-8; false for a null string, one that cannot be converted or one holding a NUL,
// which no environment name or value can.
bool ReadUtf8(RyStringRef string, std::string &r_text)
{
    char *bytes = nullptr;
    uint32_t count = 0;
    if (string == nullptr || !RyStringConvertToUTF8(string, bytes, count))
    {
        RyErrorReset();
        return false;
    }
    r_text.assign(bytes, count);
    RyMemoryDeallocate(bytes);
    return r_text.find('\0') == std::string::npos;
}

} // namespace

bool RyTestServicesInstall()
{
    if (RySystemServicesInstance == nullptr)
        RySystemServicesInstance = new (std::nothrow) RyTestServices;
    return RySystemServicesInstance != nullptr;
}

void *RyTestServices::GetInterface(uint32_t)
{
    return nullptr;
}

bool RyTestServices::Initialize()
{
    return true;
}

void RyTestServices::Finalize()
{
    m_alarm_period = 0;
}

double RyTestServices::GetCurrentTime()
{
    return HostTimeGetWallClock();
}

uint32_t RyTestServices::GetProcessId()
{
    return HostGetProcessId();
}

void RyTestServices::Alarm(double seconds)
{
    // As the desktop's: 0 stops the alarm, and one already running keeps its period.
    if (seconds == 0 || m_alarm_period == 0) m_alarm_period = seconds;
}

void RyTestServices::Sleep(double seconds)
{
    HostTimeSleep(seconds);
}

bool RyTestServices::SetEnv(RyStringRef name, RyStringRef value)
{
    std::string key, text;
    if (!ReadUtf8(name, key)) return false;
    if (value == nullptr) return HostEnvironmentUnset(key.c_str());
    return ReadUtf8(value, text) && HostEnvironmentSet(key.c_str(), text);
}

bool RyTestServices::GetEnv(RyStringRef name, RyStringRef &r_value)
{
    std::string key, value;
    if (!ReadUtf8(name, key) || !HostEnvironmentGet(key.c_str(), value)) return false;
    if (!RyStringCreateWithBytes(value.data(), uint32_t(value.size()), kRyStringEncodingUTF8, false,
                                 r_value))
    {
        RyErrorReset();
        return false;
    }
    return true;
}

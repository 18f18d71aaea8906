// The facade's plain forwards: the services instance and its start-up, environment, time,
// processes, the optional interfaces and their "not supported" answers, and the numeric tests.
#include <cmath>
#include <cstring>
#include <limits>

#include "foundation/strings/string_encoding.h"
#include "foundation/system/system.h"
#include "foundation/values/error.h"
#include "foundation/values/memory.h"
#include "foundation/values/owned.h"
#include "objects/system/facade.h"
#include "script/exec_context.h"

bool RySystemMemoryMapping = true;
double RyInfinity = 0;

namespace
{

RySystemPlatformExtension *PlatformInterface()
{
    return static_cast<RySystemPlatformExtension *>(
        RySystemServicesGet()->GetInterface(kRySystemInterfacePlatform));
}

bool NotSupported(RyStringRef &r_text)
{
    if (!RyStringCreateWithCString("not supported", r_text))
    {
        RyErrorReset();
        return false;
    }
    return true;
}

void ResultNotSupported(RyExecContext &context)
{
    context.SetTheResultToStaticCString("not supported");
}

bool Recode(const void *bytes, uint32_t size, RyStringEncoding from, RyStringEncoding to,
            void *&r_bytes, uint32_t &r_size)
{
    RyOwned<RyString> text;
    return RyStringCreateWithBytes(bytes, size, from, false, text.out()) &&
           RyStringConvertToBytes(text, to, false, r_bytes, r_size);
}

} // namespace

RySystemServices *RySystemServicesGet()
{
    return RySystemServicesInstance;
}

bool RySystemServicesInitialize()
{
    if (RySystemServicesInstance == nullptr) return false;
    if (!RySystemServicesInstance->Initialize()) return false;
    RySystemServicesInstance->SetErrno(0);
    RyInfinity = std::numeric_limits<double>::infinity();
    return true;
}

void RySystemServicesFinalize()
{
    if (RySystemServicesInstance != nullptr) RySystemServicesInstance->Finalize();
}

double RySystemGetCurrentTime()
{
    return RySystemServicesGet()->GetCurrentTime();
}

void RySystemSleep(double seconds)
{
    RySystemServicesGet()->Sleep(seconds);
}

void RySystemAlarm(double seconds)
{
    RySystemServicesGet()->Alarm(seconds);
}

void RySystemResetTimeBase()
{
    if (RySystemPlatformExtension *platform = PlatformInterface()) platform->ResetTime();
}

bool RySystemGetVersion(RyStringRef &r_text)
{
    return RySystemServicesGet()->GetVersion(r_text);
}

bool RySystemGetMachine(RyStringRef &r_text)
{
    return RySystemServicesGet()->GetMachine(r_text);
}

bool RySystemGetAddress(RyStringRef &r_text)
{
    return RySystemServicesGet()->GetAddress(r_text);
}

uint32_t RySystemGetProcessId()
{
    return RySystemServicesGet()->GetProcessId();
}

bool RySystemGetArchitecture(RyStringRef &r_text)
{
    return RySInfoGetArchitecture(r_text);
}

int32_t RySystemGetErrno()
{
    return RySystemServicesGet()->GetErrno();
}

void RySystemSetErrno(int32_t value)
{
    RySystemServicesGet()->SetErrno(value);
}

uint32_t RySystemGetLastSystemError()
{
    return RySystemServicesGet()->GetSystemError();
}

bool RySystemStartProcess(RyStringRef name, RyStringRef document, uint32_t mode, bool elevated)
{
    return RySystemServicesGet()->StartProcess(name, document, mode, elevated);
}

void RySystemCheckProcesses()
{
    RySystemServicesGet()->CheckProcesses();
}

void RySystemCloseProcess(uint32_t index)
{
    RySystemServicesGet()->CloseProcess(index);
}

void RySystemKillProcess(uint32_t process_id, int32_t signal)
{
    RySystemServicesGet()->KillProcess(process_id, signal);
}

void RySystemKillAllProcesses()
{
    RySystemServicesGet()->KillAllProcesses();
}

void RySystemLaunchDocument(RyStringRef path)
{
    RySystemServicesGet()->LaunchDocument(path);
}

void RySystemLaunchUrl(RyStringRef url)
{
    RySystemServicesGet()->LaunchUrl(url);
}

bool RySystemPoll(double seconds, int32_t descriptor)
{
    return RySystemServicesGet()->Poll(seconds, descriptor);
}

bool RySystemIsConsole(int32_t descriptor)
{
    return RySystemServicesGet()->IsConsole(descriptor);
}

void RySystemDoAlternateLanguage(RyStringRef script, RyStringRef language)
{
    RySystemServicesGet()->DoAlternateLanguage(script, language);
}

bool RySystemGetAlternateLanguages(RyValueRef &r_list)
{
    return RySystemServicesGet()->GetAlternateLanguages(r_list);
}

bool RySystemGetDnsServers(RyValueRef &r_list)
{
    return RySystemServicesGet()->GetDnsServers(r_list);
}

bool RySystemTextToUnicode(uint32_t code_page, const void *input, uint32_t size, void *r_output,
                           uint32_t capacity, uint32_t &r_written)
{
    return RySystemServicesGet()->TextToUnicode(code_page, input, size, r_output, capacity,
                                                r_written);
}

bool RySystemMciSendString(RyStringRef command, RyStringRef &r_result, bool &r_error)
{
    if (RySystemPlatformExtension *platform = PlatformInterface())
        return platform->MciSendString(command, r_result, r_error);
    return NotSupported(r_result);
}

bool RySystemQueryRegistry(RyStringRef key, RyValueRef &r_value, RyStringRef &r_type,
                           RyStringRef &r_error)
{
    if (RySystemPlatformExtension *platform = PlatformInterface())
        return platform->QueryRegistry(key, r_value, r_type, r_error);
    return NotSupported(r_error);
}

bool RySystemSetRegistry(RyStringRef key, RyValueRef value, RyStringRef type, RyStringRef &r_error)
{
    if (RySystemPlatformExtension *platform = PlatformInterface())
        return platform->SetRegistry(key, value, type, r_error);
    return NotSupported(r_error);
}

bool RySystemDeleteRegistry(RyStringRef key, RyStringRef &r_error)
{
    if (RySystemPlatformExtension *platform = PlatformInterface())
        return platform->DeleteRegistry(key, r_error);
    return NotSupported(r_error);
}

bool RySystemListRegistry(RyStringRef key, RyStringRef &r_list, RyStringRef &r_error)
{
    if (RySystemPlatformExtension *platform = PlatformInterface())
        return platform->ListRegistry(key, r_list, r_error);
    return NotSupported(r_error);
}

bool RySystemSetResource(RyStringRef, RyStringRef, RyStringRef, RyStringRef, RyStringRef, RyDataRef,
                         RyStringRef &r_error)
{
    return NotSupported(r_error);
}

bool RySystemGetResource(RyStringRef, RyStringRef, RyStringRef, RyDataRef &, RyStringRef &r_error)
{
    return NotSupported(r_error);
}

bool RySystemGetResources(RyStringRef, RyStringRef, RyStringRef &, RyStringRef &r_error)
{
    return NotSupported(r_error);
}

bool RySystemCopyResource(RyStringRef, RyStringRef, RyStringRef, RyStringRef, RyStringRef &r_error)
{
    return NotSupported(r_error);
}

bool RySystemDeleteResource(RyStringRef, RyStringRef, RyStringRef, RyStringRef &r_error)
{
    return NotSupported(r_error);
}

void RySystemCopyResourceFork(RyStringRef, RyStringRef) {}

void RyUrlGetResourceFork(RyExecContext &context, RyStringRef, RyDataRef &)
{
    ResultNotSupported(context);
}

void RyUrlPutResourceFork(RyExecContext &context, RyStringRef, RyDataRef)
{
    ResultNotSupported(context);
}

void RySystemSendProgramMessage(RyExecContext &context, RyStringRef, RyStringRef, RyStringRef,
                                RyStringRef, bool)
{
    ResultNotSupported(context);
}

void RySystemReply(RyExecContext &context, RyStringRef, RyStringRef, bool)
{
    ResultNotSupported(context);
}

void RySystemRequestEventParameter(RyExecContext &context, RyStringRef, uint32_t, RyStringRef &)
{
    ResultNotSupported(context);
}

bool RySystemRequestFromProgram(RyExecContext &context, RyStringRef, RyStringRef, RyStringRef &)
{
    ResultNotSupported(context);
    return true;
}

bool RySystemGetProcessType(RyExecContext &context, RyStringRef &)
{
    ResultNotSupported(context);
    return true;
}

bool RySystemSetProcessType(RyExecContext &context, RyStringRef)
{
    ResultNotSupported(context);
    return true;
}

bool RyDoubleIsNan(double x)
{
    return std::isnan(x);
}

bool RyDoubleIsFinite(double x)
{
    return std::isfinite(x);
}

bool RyConvertNativeToUTF16(const void *bytes, uint32_t size, void *&r_bytes, uint32_t &r_size)
{
    return Recode(bytes, size, kRyStringEncodingNative, kRyStringEncodingUTF16, r_bytes, r_size);
}

bool RyConvertUTF16ToNative(const void *bytes, uint32_t size, void *&r_bytes, uint32_t &r_size)
{
    return Recode(bytes, size, kRyStringEncodingUTF16, kRyStringEncodingNative, r_bytes, r_size);
}

bool RyConvertNativeToUTF8(const void *bytes, uint32_t size, void *&r_bytes, uint32_t &r_size)
{
    return Recode(bytes, size, kRyStringEncodingNative, kRyStringEncodingUTF8, r_bytes, r_size);
}

bool RyConvertUTF8ToNative(const void *bytes, uint32_t size, void *&r_bytes, uint32_t &r_size)
{
    return Recode(bytes, size, kRyStringEncodingUTF8, kRyStringEncodingNative, r_bytes, r_size);
}

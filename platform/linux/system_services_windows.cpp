// The platform's system services over the host layer: time, environment, folders, paths,
// the shell, processes and character sets. The open files are in system_services_files.cpp.
#include "platform/linux/system_services_windows.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "foundation/collections/data.h"
#include "foundation/strings/string_encoding.h"
#include "foundation/system/system.h"
#include "foundation/values/error.h"
#include "foundation/values/memory.h"
#include "foundation/values/owned.h"
#include "objects/io/handle.h"
#include "objects/network/network_settings.h"
#include "objects/system/wait_channels.h"
#include "objects/utilities/c_string.h"
#include "platform/host/host_environment.h"
#include "platform/host/host_errors.h"
#include "platform/host/host_files.h"
#include "platform/host/host_folders.h"
#include "platform/host/host_library.h"
#include "platform/host/host_process.h"
#include "platform/host/host_time.h"
#include "platform/interface/screen_context.h"
#include "platform/linux/system_services_relaunch.h"
#include "script/exec_context.h"

namespace
{

// The engine's charsets that this platform converts itself.
constexpr uint32_t kCharsetNative = 0;
// Units are copied as they lie in memory, so this means UTF-16 in the host's own byte order.
constexpr uint32_t kCharsetUTF16 = 17;
constexpr uint32_t kCharsetUTF8 = 18;

bool MakeString(const std::string &text, RyStringRef &r_string)
{
    return RyHostTextToString(text.data(), text.size(), r_string);
}

// The units of the input in a charset, into the output (when there is one) as UTF-16; answers
// the units.
bool ToUnits(const void *input, uint32_t size, uint32_t charset, std::u16string &r_units)
{
    const auto *bytes = static_cast<const uint8_t *>(input);
    switch (charset)
    {
    case kCharsetNative:
        r_units.resize(size);
        // Each native byte becomes exactly one unit, so the sizes match.
        for (uint32_t i = 0; i < size; i++)
            r_units[i] = RyNativeCharMapToUnicode(char(bytes[i]));
        return true;
    case kCharsetUTF16:
        // An odd last byte is dropped: 5 bytes give 2 units.
        r_units.resize(size / 2);
        if (size >= 2) memcpy(r_units.data(), bytes, size / 2 * 2);
        return true;
    case kCharsetUTF8:
        // The first call has no output and only measures, in bytes; half of that is the number of
        // units. The second call fills the buffer.
        r_units.resize(RyUTF8ToUTF16(bytes, size, nullptr, 0) / 2);
        if (!r_units.empty()) RyUTF8ToUTF16(bytes, size, r_units.data(), r_units.size() * 2);
        return true;
    default:
        return false;
    }
}

// The state behind ComputeTime. ResetTime sets the base, and each later reading is the base plus
// the monotonic time passed since.
struct TimeBase
{
    // False before the first reset, and for the moment in which ResetTime takes a new base.
    bool has_base = false;
    // The wall clock at the reset, and the monotonic clock then.
    double seconds = 0;
    double monotonic = 0;
    // The last reading made with a base in place, kept for GetLastTime.
    double last_time = 0;
};
TimeBase s_time_base;

struct AlarmState
{
    // 0 when no alarm runs.
    double period = 0;
    // A time on the monotonic clock, so setting the system clock does not move the alarm.
    double deadline = 0;
};
AlarmState s_alarm;

// The kind of what the path names. One trailing separator is dropped first, so that "folder/"
// asks about the folder and "file/" about the file; the root keeps its only "/".
bool GetKindOf(RyStringRef native, HostFileKind &r_kind)
{
    RyHostText path;
    if (!path.Read(native)) return false;
    // The cut is made in this call's own copy of the path. The test for more than one character is
    // what keeps "/" whole, and since one separator goes, "a//" becomes "a/".
    size_t length = strlen(path.text);
    if (length > 1 && path.text[length - 1] == '/') path.text[length - 1] = '\0';
    return HostFileGetKind(path.text, true, r_kind);
}

} // namespace

// The buffer lives as long as the object, so text must not be kept beyond it.
RyHostText::~RyHostText()
{
    RyMemoryDeallocate(text);
}

// Gives the string as UTF-8 with a closing NUL, for host calls that take C strings. It answers
// false for null, for text that cannot be converted and for text with a NUL inside. No engine
// error stays pending after a failure, so callers need only the answer. Use one object for each
// string.
bool RyHostText::Read(RyStringRef string)
{
    uint32_t count;
    if (string == nullptr || !RyStringConvertToUTF8(string, text, count))
    {
        RyErrorReset();
        return false;
    }
    // A host call would stop at an inner NUL and act on a shorter name: "a", NUL, "b" would reach
    // it as "a".
    return memchr(text, 0, count) == nullptr;
}

bool RyHostTextToString(const char *text, size_t length, RyStringRef &r_string)
{
    // Engine strings take a 32-bit length, so a longer text is refused before the cast could cut
    // it.
    if (length > UINT32_MAX) return RyErrorThrowOutOfMemory();
    return RyStringCreateWithBytes(text, uint32_t(length), kRyStringEncodingUTF8, false, r_string);
}

// May be called again: an existing instance is kept. It only makes the object; the clock and
// standard input are set up in Initialize.
bool RySystemServicesCreate()
{
    if (RySystemServicesInstance != nullptr) return true;
    RySystemServicesInstance = new (std::nothrow) RyWindowsSystemServices;
    return RySystemServicesInstance != nullptr;
}

// The pointer leads into this object, so the caller must not free it or use it after the services
// are gone. The cast comes before the change to void pointer, so the caller must cast back to
// RySystemPlatformExtension and no other type.
void *RyWindowsSystemServices::GetInterface(uint32_t kind)
{
    // The resource interface is never here.
    return kind == kRySystemInterfacePlatform
               ? static_cast<RySystemPlatformExtension *>(&m_extension)
               : nullptr;
}

namespace
{

// Set by Initialize and cleared by Finalize. ReadProxySetting does nothing while it is null.
RyWindowsSystemExtension *s_proxy_source = nullptr;

// The system's HTTP proxy, when its settings turn one on, becomes the engine's. Read on the
// first ask of the setting, not at start-up.
void ReadProxySetting()
{
    if (s_proxy_source == nullptr) return;
    RyWindowsSystemExtension &registry = *s_proxy_source;
    // Start-up only reads the store, and never makes one.
    if (!RyWindowsRegistryStoreExists()) return;
    // Ends in "\" so that a value name can be appended directly.
    static const char kSettings[] =
        "HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings\\";
    RyOwned<RyString> key, type, error;
    RyOwned<RyValue> enabled, server;
    std::string path = std::string(kSettings) + "ProxyEnable";
    // A missing value is no failure here: the query then answers true with an empty string, and
    // the number test below decides. On every early way out the error is reset, so that asking for
    // the setting raises nothing in the script.
    if (!RyStringCreateWithCString(path.c_str(), key.out()) ||
        !registry.QueryRegistry(key.get(), enabled.out(), type.out(), error.out()))
        return RyErrorReset();
    // A DWORD comes back as its four bytes, least significant first; text as a number.
    RyExecContext context;
    bool converted = false;
    double number = 0;
    if (enabled != nullptr && RyValueGetTypeCode(enabled.get()) == kRyValueTypeCodeData)
    {
        RyDataRef bytes = RyValueAs<RyData>(enabled.get());
        const uint8_t *at = RyDataGetBytePtr(bytes);
        // Data of another length is not taken for a number, and its bytes are not read.
        converted = RyDataGetLength(bytes) == 4;
        // The bytes 1, 0, 0, 0 give 1. The top byte is widened to unsigned before its shift,
        // because as an int a value from 128 up would run into the sign bit.
        if (converted) number = double(at[0] | at[1] << 8 | at[2] << 16 | uint32_t(at[3]) << 24);
    }
    else if (enabled == nullptr || !context.TryToConvertToReal(enabled.get(), converted, number))
        return RyErrorReset();
    // Only exactly 1 turns the proxy on.
    if (!converted || number != 1) return RyErrorReset();
    path = std::string(kSettings) + "ProxyServer";
    type.reset();
    error.reset();
    if (!RyStringCreateWithCString(path.c_str(), key.out()) ||
        !registry.QueryRegistry(key.get(), server.out(), type.out(), error.out()))
        return RyErrorReset();
    if (server == nullptr || RyValueGetTypeCode(server.get()) != kRyValueTypeCodeString)
        return RyErrorReset();
    // An empty server name leaves the engine's setting as it was.
    if (!RyStringIsEmpty(RyValueAs<RyString>(server.get())))
        RyNetworkSettingsSetHttpProxy(server.get());
}

} // namespace

// Starts the clock, sets up the deferred proxy read and opens standard input. The proxy source is
// set before the callback is handed over, so the callback finds it whenever it is asked. The
// answer is false only when there is no standard input.
bool RyWindowsSystemServices::Initialize()
{
    ResetTime();
    s_proxy_source = &m_extension;
    RyNetworkSettingsDeferSystemProxy(ReadProxySetting);
    // A handle that is already there is kept.
    if (RyIOStandardInput == nullptr)
        RyIOStandardInput = OpenStandardStream(kRySystemStandardInput);
    return RyIOStandardInput != nullptr;
}

// The proxy callback is taken back before its source is cleared. Standard input is closed last and
// set to null, so a later Initialize opens it afresh.
void RyWindowsSystemServices::Finalize()
{
    RyNetworkSettingsDeferSystemProxy(nullptr);
    s_proxy_source = nullptr;
    RyRelaunchFinalize();
    KillAllProcesses();
    RyIOHandleClose(RyIOStandardInput);
    RyIOStandardInput = nullptr;
}

// Writes to standard error without adding a line end. Text that RyHostText cannot read is dropped
// silently.
void RyWindowsSystemServices::Debug(RyStringRef text)
{
    RyHostText utf8;
    if (!utf8.Read(text)) return;
    HostFile *error = HostFileGetStandard(kHostStandardError);
    (void)HostFileWrite(error, utf8.text, strlen(utf8.text));
}

double RyWindowsSystemServices::GetCurrentTime()
{
    return ComputeTime();
}

double RyWindowsSystemServices::ComputeTime()
{
    // The wall clock at the last reset, advanced by the monotonic clock, so that the time never
    // jumps back when the system clock is set.
    if (s_time_base.has_base)
    {
        // With 1000 seconds on the wall clock and 50 on the monotonic clock at the reset, a
        // monotonic reading of 53.5 gives 1003.5.
        s_time_base.last_time =
            s_time_base.seconds + (HostTimeGetMonotonicSeconds() - s_time_base.monotonic);
        return s_time_base.last_time;
    }
    // With no base the wall clock is read and stored as the new base's seconds. ResetTime relies
    // on this side effect.
    s_time_base.seconds = HostTimeGetWallClock();
    return s_time_base.seconds;
}

// The order matters. With the flag cleared, ComputeTime reads the wall clock anew; then the
// monotonic clock is read, and only then is the base declared valid. If the flag stayed set, the
// old seconds would be paired with a new monotonic start and the time would fall back.
void RyWindowsSystemServices::ResetTime()
{
    s_time_base.has_base = false;
    (void)ComputeTime();
    s_time_base.monotonic = HostTimeGetMonotonicSeconds();
    s_time_base.has_base = true;
}

// Reads no clock: it repeats the latest reading that ComputeTime made on a base, or 0 before the
// first one.
double RyWindowsSystemServices::GetLastTime()
{
    return s_time_base.last_time;
}

// Tells whether the alarm is due and, if so, starts the next period, so a due alarm is reported
// once.
bool RyWindowsSystemServices::TakeAlarm()
{
    if (s_alarm.period == 0) return false;
    double now = HostTimeGetMonotonicSeconds();
    if (now < s_alarm.deadline) return false;
    // Counted from now and not from the missed deadline, so a late check gives one tick and not a
    // burst. With a period of 1 and a deadline of 10, a check at 13.2 answers true and sets 14.2.
    s_alarm.deadline = now + s_alarm.period;
    return true;
}

bool RyWindowsSystemServices::GetVersion(RyStringRef &r_text)
{
    std::string version, machine;
    return HostGetSystemVersion(version, machine) && MakeString(version, r_text);
}

bool RyWindowsSystemServices::GetMachine(RyStringRef &r_text)
{
    std::string version, machine;
    return HostGetSystemVersion(version, machine) && MakeString(machine, r_text);
}

// Answers the host's name, a colon and the path of the library or program that holds the engine,
// found by the address of one of its functions.
bool RyWindowsSystemServices::GetAddress(RyStringRef &r_text)
{
    std::string host;
    if (!HostGetHostName(host)) return false;
    void *engine = HostLibraryOpenContaining(reinterpret_cast<void *>(&RySystemServicesCreate));
    // The path is copied while the library handle is still open. If it cannot be found, the
    // address is the host's name and the colon alone.
    char *path = engine != nullptr ? HostLibraryCopyPath(engine) : nullptr;
    if (engine != nullptr) HostLibraryClose(engine);
    std::string address = host + ":" + (path != nullptr ? path : "");
    std::free(path);
    return MakeString(address, r_text);
}

uint32_t RyWindowsSystemServices::GetProcessId()
{
    return HostGetProcessId();
}

void RyWindowsSystemServices::Alarm(double seconds)
{
    // A deadline instead of a timer thread: the abort check asks TakeAlarm whether it is due.
    if (seconds == 0)
    {
        // Zero stops the alarm; TakeAlarm then answers false until a new one is set.
        s_alarm.period = 0;
        return;
    }
    // A running alarm keeps its period and deadline. To change it, stop it with 0 first.
    if (s_alarm.period != 0) return;
    // Whole milliseconds, as a timer period would be; NaN and anything below 1 ms tick at once.
    double period = seconds >= 0.001 ? double(uint64_t(seconds * 1000)) / 1000 : 0.001;
    // 0.0025 seconds are cut to 2 ms, so the period is 0.002.
    s_alarm.period = period;
    s_alarm.deadline = HostTimeGetMonotonicSeconds() + period;
}

void RyWindowsSystemServices::Sleep(double seconds)
{
    HostTimeSleep(seconds);
}

bool RyWindowsSystemServices::SetEnv(RyStringRef name, RyStringRef value)
{
    RyHostText key;
    if (!key.Read(name)) return false;
    // Null removes the variable, while an empty string sets it to empty text.
    if (value == nullptr) return HostEnvironmentUnset(key.text);
    RyHostText text;
    return text.Read(value) && HostEnvironmentSet(key.text, text.text);
}

// False covers a variable that is not set, a name that cannot be read and a value that cannot
// become a string. In the last case the engine error is reset, so the three look alike to the
// caller.
bool RyWindowsSystemServices::GetEnv(RyStringRef name, RyStringRef &r_value)
{
    RyHostText key;
    std::string value;
    if (!key.Read(name) || !HostEnvironmentGet(key.text, value)) return false;
    if (!MakeString(value, r_value))
    {
        RyErrorReset();
        return false;
    }
    return true;
}

bool RyWindowsSystemServices::CreateFolder(RyStringRef native)
{
    RyHostText path;
    return path.Read(native) && HostDirectoryCreate(path.text);
}

bool RyWindowsSystemServices::DeleteFolder(RyStringRef native)
{
    RyHostText path;
    return path.Read(native) && HostDirectoryDelete(path.text);
}

bool RyWindowsSystemServices::DeleteFile(RyStringRef native)
{
    RyHostText path;
    return path.Read(native) && HostFileDelete(path.text);
}

bool RyWindowsSystemServices::RenameFile(RyStringRef from, RyStringRef to)
{
    RyHostText source, target;
    return source.Read(from) && target.Read(to) && HostFileMove(source.text, target.text);
}

// A backup is a rename and not a copy: afterwards nothing is left under the old name until
// UnbackupFile moves the file back.
bool RyWindowsSystemServices::BackupFile(RyStringRef from, RyStringRef to)
{
    return RenameFile(from, to);
}

bool RyWindowsSystemServices::UnbackupFile(RyStringRef from, RyStringRef to)
{
    return RenameFile(from, to);
}

bool RyWindowsSystemServices::GetCurrentFolder(RyStringRef &r_native)
{
    char *folder = HostGetCurrentDirectory();
    if (folder == nullptr) return false;
    bool made = RyHostTextToString(folder, strlen(folder), r_native);
    // The host's buffer is the caller's to free, and that happens whether or not the string could
    // be made.
    std::free(folder);
    return made;
}

bool RyWindowsSystemServices::SetCurrentFolder(RyStringRef native)
{
    RyHostText path;
    return path.Read(native) && HostSetCurrentDirectory(path.text);
}

bool RyWindowsSystemServices::GetStandardFolder(RyStringRef name, RyStringRef &r_native)
{
    RyHostText text;
    HostFolder folder;
    char *path;
    if (!text.Read(name)) return false;
    // A name that is no folder answers empty, as a folder that cannot be located does.
    if (!HostFolderFind(text.text, folder) || !HostFolderGetPath(folder, path))
    {
        r_native = RyValueRetain(kRyEmptyString);
        return true;
    }
    bool made = RyHostTextToString(path, strlen(path), r_native);
    std::free(path);
    return made;
}

// Measures the file system of the current folder, so SetCurrentFolder can change the answer. A
// failed query gives 0, the same as a full disk.
double RyWindowsSystemServices::GetFreeDiskSpace()
{
    uint64_t bytes;
    return HostGetFreeSpace(".", bytes) ? double(bytes) : 0;
}

bool RyWindowsSystemServices::GetDriverNames(RyStringRef &r_text)
{
    r_text = RyValueRetain(kRyEmptyString);
    return true;
}

bool RyWindowsSystemServices::GetDrives(RyStringRef &r_text)
{
    // One root for the whole file system.
    return RyStringCreateWithCString("/", r_text);
}

// Everything that exists and is not a folder counts as a file. A final separator is dropped first,
// so "notes/" finds the file "notes".
bool RyWindowsSystemServices::FileExists(RyStringRef native)
{
    HostFileKind kind;
    return GetKindOf(native, kind) && kind != kHostFileKindDirectory;
}

bool RyWindowsSystemServices::FolderExists(RyStringRef native)
{
    HostFileKind kind;
    return GetKindOf(native, kind) && kind == kHostFileKindDirectory;
}

// A folder is reported as read-only whatever its permissions, and a name that cannot be read as
// not read-only.
bool RyWindowsSystemServices::FileIsReadOnly(RyStringRef native)
{
    RyHostText path;
    if (!path.Read(native)) return false;
    HostFileKind kind;
    if (HostFileGetKind(path.text, true, kind) && kind == kHostFileKindDirectory) return true;
    return !HostFileIsWritable(path.text);
}

bool RyWindowsSystemServices::ChangePermissions(RyStringRef native, uint16_t mode)
{
    RyHostText path;
    return path.Read(native) && HostFileSetPermissions(path.text, mode);
}

uint16_t RyWindowsSystemServices::Umask(uint16_t mask)
{
    return uint16_t(HostFileSetCreationMask(mask));
}

bool RyWindowsSystemServices::GetTemporaryFileName(RyStringRef &r_path)
{
    char *path;
    if (!HostFileCreateTemporaryName(path)) return false;
    bool made = RyHostTextToString(path, strlen(path), r_path);
    std::free(path);
    return made;
}

// Engine paths and native paths have the same form here. The same string is returned with one more
// reference, which the caller releases as it would a new string.
bool RyWindowsSystemServices::PathToNative(RyStringRef path, RyStringRef &r_native)
{
    r_native = RyValueRetain(path);
    return true;
}

bool RyWindowsSystemServices::PathFromNative(RyStringRef native, RyStringRef &r_path)
{
    r_path = RyValueRetain(native);
    return true;
}

bool RyWindowsSystemServices::ResolvePath(RyStringRef native, RyStringRef &r_native)
{
    return ResolveNativePath(native, r_native);
}

// Long and short names do not differ here, so both calls, like ResolvePath, only make the path
// absolute.
bool RyWindowsSystemServices::LongFilePath(RyStringRef native, RyStringRef &r_native)
{
    return ResolveNativePath(native, r_native);
}

bool RyWindowsSystemServices::ShortFilePath(RyStringRef native, RyStringRef &r_native)
{
    return ResolveNativePath(native, r_native);
}

// Works on the text alone: links are not followed, and "." and ".." stay. In "/home", "b.txt"
// becomes "/home/b.txt" and "../x" becomes "/home/../x". An empty path gives the current folder.
bool RyWindowsSystemServices::ResolveNativePath(RyStringRef native, RyStringRef &r_native)
{
    RyHostText path;
    if (!path.Read(native)) return false;
    if (path.text[0] == '/') return RyHostTextToString(path.text, strlen(path.text), r_native);
    char *folder = HostGetCurrentDirectory();
    if (folder == nullptr) return false;
    std::string absolute = folder;
    std::free(folder);
    if (path.text[0] != '\0')
    {
        // In the root folder the text already ends in "/", so "b.txt" becomes "/b.txt" and not
        // "//b.txt".
        if (absolute.empty() || absolute.back() != '/') absolute += '/';
        absolute += path.text;
    }
    return MakeString(absolute, r_native);
}

// The output comes back as raw bytes, with no charset conversion. The command's exit status goes
// to r_exit_status and does not decide the answer; both results are set only when the answer is
// true.
bool RyWindowsSystemServices::Shell(RyStringRef command, RyDataRef &r_output,
                                    int32_t &r_exit_status)
{
    RyHostText text;
    std::string output;
    int status;
    bool aborted = false;
    // The abort key calls the command off; it is left pending so that the caller can tell an
    // abort from a command that could not run.
    auto abort_pressed = [](void *) { return RyScreenContext::AbortKeyPressed(); };
    if (!text.Read(command) ||
        !HostShellRunUntil(text.text, abort_pressed, nullptr, output, status, aborted))
    {
        if (aborted) RyScreenContext::SetAbortKeyPressed();
        return false;
    }
    // A data value's length has 32 bits, so larger output is refused and not cut.
    if (output.size() > UINT32_MAX) return false;
    if (!RyDataCreateWithBytes(output.data(), uint32_t(output.size()), r_output)) return false;
    r_exit_status = status;
    return true;
}

// Converts by way of UTF-16. With a null output it answers the bytes that the result needs;
// otherwise it writes at most capacity bytes and answers how many it wrote. A charset that is none
// of the three, on either side, answers 0.
uint32_t RyWindowsSystemServices::TextConvert(const void *input, uint32_t size, void *r_output,
                                              uint32_t capacity, uint32_t from_charset,
                                              uint32_t to_charset)
{
    std::u16string units;
    if (!ToUnits(input, size, from_charset, units)) return 0;
    switch (to_charset)
    {
    case kCharsetNative:
    {
        // One byte for each unit, so a character held as a surrogate pair takes two bytes.
        uint32_t count = uint32_t(units.size());
        if (r_output == nullptr) return count;
        if (count > capacity) count = capacity;
        auto *out = static_cast<char *>(r_output);
        for (uint32_t i = 0; i < count; i++)
            out[i] = RyUnicodeCharToNativeOrQuestion(units[i]);
        return count;
    }
    case kCharsetUTF16:
    {
        uint32_t bytes = uint32_t(units.size() * 2);
        if (r_output == nullptr) return bytes;
        // Only whole units are written: a capacity of 7 bytes takes 6.
        if (bytes > capacity) bytes = capacity & ~1u;
        if (bytes != 0) memcpy(r_output, units.data(), bytes);
        return bytes;
    }
    case kCharsetUTF8:
    {
        size_t needed = RyUTF16ToUTF8(units.data(), units.size() * 2, nullptr, 0);
        if (r_output == nullptr) return uint32_t(needed);
        if (capacity == 0) return 0;
        return uint32_t(RyUTF16ToUTF8(units.data(), units.size() * 2,
                                      static_cast<uint8_t *>(r_output), capacity));
    }
    default:
        return 0;
    }
}

// Converts text of a code page to UTF-16, with r_written in bytes. It answers false for a code
// page it cannot convert, for a result beyond 32 bits and for an output that is too small.
bool RyWindowsSystemServices::TextToUnicode(uint32_t code_page, const void *input, uint32_t size,
                                            void *r_output, uint32_t capacity, uint32_t &r_written)
{
    // Engine codes below 1024 are no code page; 1024 up are the Mac code pages from 10000; from
    // 65536 the code page plus 65536.
    constexpr uint32_t kFirstMacCode = 1024, kMacCodePageOffset = 8976, kCodePageBase = 65536;
    constexpr uint32_t kWesternEuropean = 1252, kLatin1 = 28591, kUTF16 = 1200, kUTF8 = 65001;
    r_written = 0;
    // These cases succeed with nothing written, and r_output is not touched.
    if (size == 0 || code_page < kFirstMacCode) return true;
    // 1024 becomes page 10000, 66788 becomes 1252 and 130537 becomes 65001.
    uint32_t page =
        code_page < kCodePageBase ? code_page + kMacCodePageOffset : code_page - kCodePageBase;
    std::u16string units;
    const auto *bytes = static_cast<const uint8_t *>(input);
    switch (page)
    {
    // Western European text goes through the same table as the engine's native charset.
    case kWesternEuropean:
        (void)ToUnits(input, size, kCharsetNative, units);
        break;
    case kLatin1:
        // Latin-1 bytes equal the first 256 Unicode code points, so widening each byte is the
        // whole conversion.
        units.assign(bytes, bytes + size);
        break;
    case kUTF16:
        (void)ToUnits(input, size, kCharsetUTF16, units);
        break;
    case kUTF8:
        (void)ToUnits(input, size, kCharsetUTF8, units);
        break;
    default:
        // Code pages that this platform has no table for.
        return false;
    }
    uint64_t needed = uint64_t(units.size()) * 2;
    if (needed > UINT32_MAX) return false;
    // Set before the capacity is checked, so that after a false answer the caller can still learn
    // the size it needs.
    r_written = uint32_t(needed);
    // Compared in whole units: a capacity of 5 bytes holds 2 units, so 3 units are refused and
    // nothing is copied.
    if (capacity / 2 < units.size()) return false;
    if (needed != 0) memcpy(r_output, units.data(), needed);
    return true;
}

uint32_t RyWindowsSystemServices::GetSystemError()
{
    return HostErrorGetLast();
}

// True for either outcome of the wait, so true alone does not say that the descriptor is ready.
bool RyWindowsSystemServices::Poll(double seconds, int32_t descriptor)
{
    bool ready = false;
    bool served = RyWaitPoll(seconds, descriptor, ready);
    return served || ready;
}

bool RyWindowsSystemServices::IsConsole(int32_t descriptor)
{
    return HostIsTerminal(descriptor);
}

// No window is opened: the title and then the message go to standard error, with nothing added
// between them.
void RyWindowsSystemServices::ShowMessageDialog(RyStringRef title, RyStringRef message)
{
    Debug(title);
    Debug(message);
}

// The command line and the environment: outside input, so any bytes, any count and any names.
// A switch compares exactly and a bad one ends start-up with its message; every other argument
// is a numbered "$" global, and every environment name that could be a variable name is a "$"
// global too.
#include <cstring>
#include <string>

#include "foundation/strings/format.h"
#include "foundation/strings/string_compare.h"
#include "foundation/strings/string_encoding.h"
#include "foundation/values/error.h"
#include "foundation/values/memory.h"
#include "foundation/values/name.h"
#include "foundation/values/owned.h"
#include "foundation/values/value.h"
#include "objects/engine/startup.h"
#include "objects/object/object.h"
#include "platform/host/host_files.h"
#include "script/secure_mode_mask.h"
#include "script/token_scanner.h"
#include "script/variable.h"

namespace
{

// "%s: bad display name\n" and its kin, with the executable's path, on standard error.
bool BadSwitch(const char *what)
{
    // A path that is missing or cannot be converted is left out, so the message still appears, as
    // ": bad geometry" for example.
    char *path = nullptr;
    if (RyExecutablePath == nullptr || !RyStringConvertToUTF8String(RyExecutablePath, path))
        path = nullptr;
    std::string line = std::string(path != nullptr ? path : "") + ": " + what + "\n";
    RyMemoryDeallocate(path);
    HostFile *error = HostFileGetStandard(kHostStandardError);
    if (error != nullptr)
    {
        (void)HostFileWrite(error, line.data(), line.size());
        (void)HostFileClose(error);
    }
    // The constant false lets the switch loop report the error and end start-up in one return
    // statement.
    return false;
}

bool Is(RyStringRef argument, const char *a, const char *b = nullptr)
{
    return RyStringIsEqualToCString(argument, a, kRyStringOptionExact) ||
           (b != nullptr && RyStringIsEqualToCString(argument, b, kRyStringOptionExact));
}

// Tells a switch from a value: "-display -ui" is refused instead of taking "-ui" as the display
// name. An empty argument does not count as a switch.
bool StartsWithDash(RyStringRef argument)
{
    return RyStringGetLength(argument) > 0 && RyStringGetCharAtIndex(argument, 0) == '-';
}

// An unsigned decimal number that fits 32 bits.
bool ReadUnsigned(RyStringRef text, uint32_t &r_number)
{
    // Signs, spaces and an empty text are refused, and r_number is written only on success.
    uint32_t length = RyStringGetLength(text);
    if (length == 0) return false;
    uint64_t number = 0;
    for (uint32_t i = 0; i < length; i++)
    {
        char16_t unit = RyStringGetCharAtIndex(text, i);
        if (unit < '0' || unit > '9') return false;
        number = number * 10 + uint32_t(unit - '0');
        // Testing after each digit keeps the number within 32 bits before the next multiplication,
        // so the 64-bit sum cannot overflow however long the text is. "4294967295" passes;
        // "4294967296" fails at its last digit.
        if (number > 0xFFFFFFFFu) return false;
    }
    r_number = uint32_t(number);
    return true;
}

// Whether "$" and the name can stand in a script as a variable: an identifier that starts with
// neither a digit nor "#".
bool IsVariableName(RyStringRef name)
{
    uint32_t length = RyStringGetLength(name);
    if (length == 0) return false;
    for (uint32_t i = 0; i < length; i++)
    {
        char16_t unit = RyStringGetCharAtIndex(name, i);
        if (!RyTokenScanner::IsIdentifierChar(unit, i == 0)) return false;
    }
    char16_t first = RyStringGetCharAtIndex(name, 0);
    // Without this test, environment entries named "1" or "#" could land on "$1" and "$#", which
    // belong to the command line.
    return first != '#' && (first < '0' || first > '9');
}

bool SetGlobal(RyStringRef name, RyStringRef value)
{
    RyOwned<RyName> key;
    RyVariable *variable;
    return RyNameCreate(name, key.out()) && RyVariableEnsureGlobal(key, variable) &&
           variable->SetValue(RyValueOf(value));
}

} // namespace

bool RyEngineAddArgumentGlobal(RyStringRef argument)
{
    // The count doubles as the next number: at 1, the argument becomes "$1" and the count 2. It is
    // raised at the very end, so a failure on the way does not use up the number.
    uint32_t number = RyNumberedGlobalCount;
    RyOwned<RyString> name;
    if (!RyStringFormat(name.out(), "$%u", number) || !SetGlobal(name, argument)) return false;
    void *grown = RyStartupArguments;
    // The resize works on local copies of the pointer and the count; the globals change once it
    // has succeeded.
    size_t count = RyStartupArgumentCount;
    if (!RyMemoryResizeArray(count + 1, sizeof(RyStringRef), grown, count)) return false;
    RyStartupArguments = static_cast<RyStringRef *>(grown);
    RyStartupArguments[RyStartupArgumentCount++] = RyValueRetain(argument);
    RyNumberedGlobalCount = number + 1;
    return true;
}

bool RyEngineReadCommandLine(int32_t argc, RyStringRef *argv)
{
    // The walk starts at 1, so argv[0] is not handled here.
    for (int32_t i = 1; i < argc; i++)
    {
        RyStringRef argument = argv[i];
        // Each read of argv[i + 1] below depends on this test coming first.
        bool has_next = i + 1 < argc;
        if (Is(argument, "-d", "-display"))
        {
            if (!has_next || StartsWithDash(argv[i + 1])) return BadSwitch("bad display name");
            // The earlier name is released, so a repeated switch is allowed and the last one
            // holds.
            if (RyDisplayName != nullptr) RyValueRelease(RyDisplayName);
            RyDisplayName = RyValueRetain(argv[++i]);
        }
        else if (Is(argument, "-f", "-files"))
        {
            RySecureFlag = true;
            RySecureModeMask = kRySecureModeAll;
        }
        else if (Is(argument, "-g", "-geometry"))
        {
            // The value is stepped over without being kept. It may begin with a dash, unlike a
            // display name, so "-0+0" is accepted.
            if (!has_next) return BadSwitch("bad geometry");
            i++;
        }
        else if (Is(argument, "-m", "-mmap"))
            RyMemoryMappedFiles = false;
        else if (Is(argument, "-n", "-nopixmaps"))
            RyScreenNoPixmaps = true;
        else if (Is(argument, "-x", "-xftoff"))
            RyAntialiasedFonts = false;
        else if (Is(argument, "-s", "-sharedoff"))
            RySharedMemoryOff = true;
        else if (Is(argument, "+s", "+sharedon"))
            RySharedMemoryOn = true;
        else if (Is(argument, "-u", "-ui"))
            RyNoUI = true;
        else if (Is(argument, "-v", "-visualid"))
        {
            uint32_t id = 0;
            // The id goes through a local, so RyVisualId changes only after the whole text has
            // been read as decimal; "0x21" is refused.
            if (!has_next || StartsWithDash(argv[i + 1]) || !ReadUnsigned(argv[i + 1], id))
                return BadSwitch("bad visual id");
            RyVisualId = id;
            i++;
        }
        // "-h" would print the usage only before "$0" exists, which it always does first here:
        // it is an ordinary argument like "-i", "-p" and "-w".
        else if (!RyEngineAddArgumentGlobal(argument))
            return false;
    }
    RyOwned<RyName> count_name;
    RyVariable *count;
    if (!RyNameCreateWithNativeChars("$#", 2, count_name.out()) ||
        !RyVariableEnsureGlobal(count_name, count))
        return false;
    // Set after the loop, so it covers every argument numbered there as well as those numbered
    // before this call. With "$0" already made and the arguments "a" and "b", it is 3.
    count->SetNumber(double(RyNumberedGlobalCount));
    return true;
}

bool RyEngineStoreEnvironmentEntry(RyArrayRef array, RyStringRef name, RyStringRef value,
                                   bool make_global)
{
    RyOwned<RyName> key;
    if (!RyNameCreate(name, key.out())) return false;
    RyValueRef existing;
    // The first entry for a name wins: a later one counts as success but changes neither the array
    // nor the global.
    if (RyArrayFetchValue(array, false, key, existing)) return true;
    if (!RyArrayStoreValue(array, false, key, RyValueOf(value))) return false;
    // A name such as "1X" stays in the array and simply gets no global; that is not a failure.
    if (!make_global || !IsVariableName(name)) return true;
    RyOwned<RyString> global;
    return RyStringFormat(global.out(), "$%@", name) && SetGlobal(global, value);
}

bool RyEngineBuildEnvironment(RyStringRef *envp)
{
    // With no environment given, RyEnvironment keeps its present value.
    if (envp == nullptr) return true;
    RyOwned<RyArray> array;
    if (!RyArrayCreateMutable(array.out())) return false;
    // The entries without "=" wait until every definition is in.
    RyOwned<RyArray> bare;
    if (!RyArrayCreateMutable(bare.out())) return false;
    int32_t bare_count = 0;
    for (uint32_t i = 0; envp[i] != nullptr; i++)
    {
        uint32_t equals;
        if (!RyStringFirstIndexOfChar(envp[i], '=', 0, kRyStringOptionExact, equals))
        {
            // The count is raised before the store, so the indexes run from 1 to bare_count, as
            // the loop further down expects.
            if (!RyArrayStoreValueAtIndex(bare, ++bare_count, RyValueOf(envp[i]))) return false;
            continue;
        }
        RyOwned<RyString> name, value;
        uint32_t length = RyStringGetLength(envp[i]);
        // The split is at the first "=", so a value may hold more of them. For "PATH=/bin", with
        // length 9 and equals 4, the ranges are {0, 4} and {5, 4}.
        if (!RyStringCopySubstring(envp[i], {0, equals}, name.out()) ||
            !RyStringCopySubstring(envp[i], {equals + 1, length - equals - 1}, value.out()) ||
            !RyEngineStoreEnvironmentEntry(array, name, value, true))
            return false;
    }
    // As the store keeps the first entry for a name, a bare "X" handled this late cannot displace
    // "X=1", wherever the two stood. A bare name without a definition gets an empty value.
    for (int32_t i = 1; i <= bare_count; i++)
    {
        RyValueRef name;
        if (!RyArrayFetchValueAtIndex(bare, i, name) ||
            !RyEngineStoreEnvironmentEntry(array, RyValueAs<RyString>(name), kRyEmptyString, true))
            return false;
    }
    RyArrayRef copy;
    // The old environment is released only once the copy exists, so a failure leaves RyEnvironment
    // usable. Globals set by then stay set.
    if (!RyArrayCopy(array, copy)) return false;
    RyValueRelease(RyEnvironment);
    RyEnvironment = copy;
    return true;
}

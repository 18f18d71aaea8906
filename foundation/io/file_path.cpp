// The engine's path form and the native one. On this host both put "/" between components, so
// making a path native only checks it: no control characters, no backslash, and no device
// name, whose files the engine never reads or writes on any system.
#include "foundation/io/file_internal.h"

#include "foundation/strings/string_compare.h"
#include "foundation/strings/string_encoding.h"
#include "foundation/values/memory.h"
#include "foundation/values/owned.h"

namespace
{

const char *const kReservedNames[] = {
    "CON",  "PRN",  "AUX",  "NUL",  "COM1", "COM2", "COM3", "COM4", "COM5", "COM6", "COM7",
    "COM8", "COM9", "LPT1", "LPT2", "LPT3", "LPT4", "LPT5", "LPT6", "LPT7", "LPT8", "LPT9",
};

bool IsSeparator(char16_t unit)
{
    return unit == '/' || unit == '\\';
}

} // namespace

bool RySFileIsReservedName(RyStringRef native)
{
    uint32_t length = RyStringGetLength(native);
    if (length >= 2 && IsSeparator(RyStringGetCharAtIndex(native, 0)) &&
        IsSeparator(RyStringGetCharAtIndex(native, 1)))
        return false;
    uint32_t start = length;
    while (start > 0 && !IsSeparator(RyStringGetCharAtIndex(native, start - 1)))
        start--;
    uint32_t end = start;
    while (end < length && RyStringGetCharAtIndex(native, end) != '.')
        end++;
    if (end == start) return false;
    RyOwned<RyString> component;
    if (!RyStringCopySubstring(native, RyRange{start, end - start}, component.out())) return false;
    for (const char *name : kReservedNames)
    {
        RyStringRef reserved_name = RySTR(name);
        if (reserved_name != nullptr &&
            RyStringIsEqualTo(component, reserved_name, kRyStringOptionFolded))
            return true;
    }
    return false;
}

bool RySFilePathToNative(RyStringRef path, RyStringRef &r_native)
{
    uint32_t length = RyStringGetLength(path);
    if (length == 0) return RySFileThrowInvalidPath(path);
    for (uint32_t i = 0; i < length; i++)
    {
        char16_t unit = RyStringGetCharAtIndex(path, i);
        if (unit < 0x20 || unit == '\\') return RySFileThrowInvalidPath(path);
    }
    if (RySFileIsReservedName(path)) return RySFileThrowInvalidPath(path);
    return RyStringCopy(path, r_native);
}

bool RySFilePathFromNative(RyStringRef native, RyStringRef &r_path)
{
    char16_t *units;
    uint32_t count;
    if (!RyStringConvertToUnicode(native, units, count)) return false;
    // The path ends at its first NUL; what the device-name test sees is what the path becomes.
    uint32_t length = 0;
    while (length < count && units[length] != 0)
    {
        if (units[length] == '\\') units[length] = '/';
        length++;
    }
    RyOwned<RyString> path;
    bool ok = RyStringCreateWithChars(units, length, path.out());
    RyMemoryDeallocate(units);
    if (!ok) return false;
    if (RySFileIsReservedName(path)) return RySFileThrowInvalidPath(native);
    r_path = path.take();
    return true;
}

bool RySFilePathIsAbsolute(RyStringRef path)
{
    uint32_t length = RyStringGetLength(path);
    if (length >= 1 && IsSeparator(RyStringGetCharAtIndex(path, 0))) return true;
    if (length < 3) return false;
    char16_t drive = RyStringGetCharAtIndex(path, 0);
    bool letter = (drive >= 'A' && drive <= 'Z') || (drive >= 'a' && drive <= 'z');
    return letter && RyStringGetCharAtIndex(path, 1) == ':' &&
           IsSeparator(RyStringGetCharAtIndex(path, 2));
}

// Console text: a string in the code set console output is read in.
#include "foundation/strings/string_encoding.h"
#include "foundation/text/unicode.h"
#include "foundation/values/error.h"
#include "foundation/values/memory.h"
#include "platform/host/host_console.h"

namespace
{

// The text up to its first NUL unit in composed form, so that a base letter and its
// combining mark find the one character a legacy code set has for them.
bool ComposedText(RyStringRef string, char16_t *&r_units, uint32_t &r_count)
{
    char16_t *units;
    uint32_t count;
    if (!RyStringConvertToUnicode(string, units, count)) return false;
    uint32_t end = 0;
    while (end < count && units[end] != 0)
        end++;
    bool composed = RyUnicodeNormaliseNFC(units, end, r_units, r_count);
    RyMemoryDeallocate(units);
    return composed;
}

} // namespace

bool RyStringConvertToSysString(RyStringRef string, char *&r_bytes, uint32_t &r_byte_count)
{
    char16_t *units;
    uint32_t count;
    if (!ComposedText(string, units, count)) return false;
    const char *codeset = HostConsoleOutputCodeSet();
    uint32_t needed;
    char *bytes = nullptr;
    // The second conversion can still fail (the converter is opened anew), and then the buffer
    // holds no text: that is a failure, not a success with garbage.
    bool converted = HostWideCharToMultiByte(codeset, units, count, nullptr, 0, needed) &&
                     RyMemoryAllocateUnits(size_t(needed) + 1, bytes) &&
                     HostWideCharToMultiByte(codeset, units, count, bytes, needed, needed);
    if (converted)
    {
        bytes[needed] = 0;
        r_bytes = bytes;
        r_byte_count = needed;
    }
    else
    {
        RyMemoryDeallocate(bytes);
        if (!RyErrorIsPending())
            RyErrorThrowGeneric(RySTR("the console's code set has no converter"));
    }
    RyMemoryDeallocate(units);
    return converted;
}

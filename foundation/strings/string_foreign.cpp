// Strings made from OLE strings and from data read as Latin-1.
#include "foundation/collections/data.h"
#include "foundation/strings/string_internal.h"
#include "foundation/values/memory.h"
#include "platform/host/host_ole.h"

// Makes strings from text held in foreign forms: an OLE string that carries its own length, and a
// data value whose bytes are widened one by one to UTF-16 units.
bool RyStringCreateWithBSTR(const char16_t *bstr, RyStringRef &r_string)
{
    // The length comes from the OLE string itself, not from a search for a terminator, so embedded
    // zeros count as text.
    return RyStringCreateWithChars(bstr, HostSysStringLen(bstr), r_string);
}

bool RyStringCreateWithDataAsLatin1(RyDataRef data, RyStringRef &r_string)
{
    uint32_t count = RyDataGetLength(data);
    if (count == 0) return RyStringCreateWithChars(nullptr, 0, r_string);
    const uint8_t *bytes = RyDataGetBytePtr(data);
    char16_t *units;
    // The extra unit is for the terminator; widening to size_t first keeps the largest count from
    // wrapping to 0.
    if (!RyMemoryAllocateUnits(size_t(count) + 1, units)) return false;
    // Latin-1 byte values equal their code points, so widening is the whole conversion. The native
    // set differs here: 0x80 becomes U+0080, not U+20AC.
    for (uint32_t i = 0; i < count; i++)
        units[i] = bytes[i];
    units[count] = 0;
    if (!RyStringCreateWithBuffer(kRyStringFlagUnicode, units, count, 0, r_string))
    {
        // The buffer still belongs to this function when the string could not be made.
        RyMemoryDeallocate(units);
        return false;
    }
    return true;
}

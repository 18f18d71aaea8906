// Byte forms of text for scripts that talk to other programs: UTF-16 as the host lays it out,
// and the Mac OS Roman character set of old stacks and files. The Mac tables are the stack
// readers' own, so a text converted here reads as a Mac stack's text would.
#include <cstring>

#include "exec/text/filters.h"
#include "foundation/values/error.h"
#include "foundation/values/memory.h"
#include "objects/io/primitives.h"

namespace
{

void Failed(RyExecContext &context)
{
    RyErrorReset();
    context.SetStatus(kRyExecStatusError);
}

// A copy of the bytes passed through the translation.
void Translate(RyExecContext &context, RyDataRef data, void (*translate)(char *, uint32_t),
               RyDataRef &r_data)
{
    uint32_t count = RyDataGetLength(data);
    if (count == 0)
    {
        r_data = RyValueRetain(kRyEmptyData);
        return;
    }
    void *buffer = nullptr;
    if (!RyMemoryAllocate(count, buffer)) return Failed(context);
    std::memcpy(buffer, RyDataGetBytePtr(data), count);
    translate(static_cast<char *>(buffer), count);
    if (!RyDataCreateWithBytesAndRelease(buffer, count, r_data))
    {
        RyMemoryDeallocate(buffer);
        Failed(context);
    }
}

} // namespace

void RyExecFilters::EvalUniEncode(RyExecContext &context, RyStringRef text, RyDataRef &r_bytes)
{
    if (!RyStringEncode(text, kRyStringEncodingUTF16, false, r_bytes)) Failed(context);
}

void RyExecFilters::EvalUniDecode(RyExecContext &context, RyDataRef bytes, RyStringRef &r_text)
{
    uint32_t count = RyDataGetLength(bytes) & ~1u;
    if (!RyStringCreateWithBytes(RyDataGetBytePtr(bytes), count, kRyStringEncodingUTF16, false,
                                 r_text))
        Failed(context);
}

void RyExecFilters::EvalIsoToMac(RyExecContext &context, RyDataRef data, RyDataRef &r_data)
{
    Translate(context, data, RyIOTranslateNativeToMac, r_data);
}

void RyExecFilters::EvalMacToIso(RyExecContext &context, RyDataRef data, RyDataRef &r_data)
{
    Translate(context, data, RyIOTranslateMacToNative, r_data);
}

// Environment names and values cross as UTF-8. Text holding a NUL would be cut short by the
// C library, so it is refused before it gets there.
#include "objects/system_environment.h"

#include <memory>
#include <string>

#include "foundation/strings/string_encoding.h"
#include "foundation/values/error.h"
#include "foundation/values/memory.h"
#include "platform/host/host_environment.h"

namespace
{

struct Utf8Text
{
    char *bytes = nullptr;
    uint32_t count = 0;
    ~Utf8Text() { RyMemoryDeallocate(bytes); }
    // False for text that cannot cross: a NUL inside, or a failed conversion.
    bool Read(RyStringRef string)
    {
        if (!RyStringConvertToUTF8(string, bytes, count))
        {
            RyErrorReset();
            return false;
        }
        return std::char_traits<char>::find(bytes, count, '\0') == nullptr;
    }
};

} // namespace

bool RySystemGetEnv(RyStringRef name, RyStringRef &r_value)
{
    Utf8Text text;
    if (!text.Read(name)) return false;
    std::string value;
    if (!HostEnvironmentGet(text.bytes, value)) return false;
    if (!RyStringCreateWithBytes(value.data(), uint32_t(value.size()), kRyStringEncodingUTF8, false,
                                 r_value))
    {
        RyErrorReset();
        return false;
    }
    return true;
}

bool RySystemSetEnv(RyStringRef name, RyStringRef text)
{
    Utf8Text key, value;
    if (!key.Read(name) || !value.Read(text)) return false;
    return HostEnvironmentSet(key.bytes, std::string(value.bytes, value.count));
}

bool RySystemUnsetEnv(RyStringRef name)
{
    Utf8Text key;
    if (!key.Read(name)) return false;
    return HostEnvironmentUnset(key.bytes);
}

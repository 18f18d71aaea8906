// The command-line splitter over any bytes. Its arguments never hold a quote, so quoting each
// one and joining them with spaces must split back into the same arguments.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/host/host_process.h"

namespace
{

bool SplitInto(const std::string &text, std::vector<std::string> &r_arguments)
{
    char **arguments = nullptr;
    size_t count = 0;
    if (!HostCommandLineSplit(text.data(), text.size(), arguments, count)) return false;
    if (arguments[count] != nullptr) std::abort();
    for (size_t i = 0; i < count; i++)
        r_arguments.push_back(arguments[i]);
    std::free(arguments);
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > 4096) return 0;
    std::string text(reinterpret_cast<const char *>(data), size);
    std::vector<std::string> arguments;
    if (!SplitInto(text, arguments))
    {
        if (text.find('\0') == std::string::npos) std::abort();
        return 0;
    }
    std::string joined;
    for (const std::string &argument : arguments)
    {
        if (argument.find('"') != std::string::npos) std::abort();
        joined += " \"" + argument + "\"";
    }
    std::vector<std::string> again;
    if (!SplitInto(joined, again) || again != arguments) std::abort();
    return 0;
}

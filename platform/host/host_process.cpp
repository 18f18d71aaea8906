// The command line the program entry captured, and the splitter that turns a command line text
// into the argument vector a child is started from.
#include "platform/host/host_process.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace
{

int s_argc = 0;
const char *const *s_argv = nullptr;

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// Walks the text once; with a block, copies each argument into it as well.
size_t Split(const char *text, size_t length, char **r_pointers, char *r_texts)
{
    size_t count = 0;
    size_t at = 0;
    size_t out = 0;
    while (at < length)
    {
        while (at < length && IsSpace(text[at]))
            at++;
        if (at == length) break;
        if (r_pointers != nullptr) r_pointers[count] = r_texts + out;
        bool quoted = false;
        for (; at < length && (quoted || !IsSpace(text[at])); at++)
        {
            if (text[at] == '"')
                quoted = !quoted;
            else if (r_texts != nullptr)
                r_texts[out++] = text[at];
        }
        if (r_texts != nullptr) r_texts[out++] = '\0';
        count++;
    }
    return count;
}

} // namespace

void HostSetCommandLine(int argc, const char *const *argv)
{
    s_argc = argc;
    s_argv = argv;
}

bool HostGetCommandLine(int &r_argc, const char *const *&r_argv)
{
    if (s_argv == nullptr) return false;
    r_argc = s_argc;
    r_argv = s_argv;
    return true;
}

bool HostCommandLineSplit(const char *text, size_t length, char **&r_arguments, size_t &r_count)
{
    if (std::memchr(text, '\0', length) != nullptr)
    {
        errno = EINVAL;
        return false;
    }
    size_t count = Split(text, length, nullptr, nullptr);
    // Each argument's text is at most its share of the line plus its terminator.
    size_t pointers = (count + 1) * sizeof(char *);
    auto *block = static_cast<char *>(std::malloc(pointers + length + count + 1));
    if (block == nullptr)
    {
        errno = ENOMEM;
        return false;
    }
    auto **arguments = reinterpret_cast<char **>(block);
    Split(text, length, arguments, block + pointers);
    arguments[count] = nullptr;
    r_arguments = arguments;
    r_count = count;
    return true;
}

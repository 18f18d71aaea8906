// Matching certificate names against host names.
#include "exec/network/tls_names.h"

#include "platform/host/host_sockets.h"

namespace
{

char Lower(char c)
{
    // Only A to Z change, whatever the locale; bytes outside ASCII must match exactly.
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

bool EqualCaseless(const std::string &a, size_t a_start, const std::string &b, size_t b_start)
{
    // Equal remaining lengths keep the index into b in range below. Each start must be at most its
    // string's size, or the unsigned subtraction wraps.
    if (a.size() - a_start != b.size() - b_start) return false;
    for (size_t i = 0; a_start + i < a.size(); i++)
        if (Lower(a[a_start + i]) != Lower(b[b_start + i])) return false;
    return true;
}

// What a wildcard stands beside: two or more labels, none empty and none holding a star, so
// that "*.com" or "*.*.example" cover nothing.
bool IsWildcardBase(const std::string &name, size_t start)
{
    if (start >= name.size() || name.find('*', start) != std::string::npos) return false;
    if (name[start] == '.' || name.back() == '.') return false;
    if (name.find("..", start) != std::string::npos) return false;
    // With "*." skipped, "example.com" passes and "com" fails for want of a dot.
    return name.find('.', start) != std::string::npos;
}

} // namespace

bool RyTlsHostIsIpLiteral(const std::string &host)
{
    std::string bytes;
    return HostIpLiteralToBytes(host, bytes);
}

bool RyTlsMatchHostName(const std::string &pattern, const std::string &host)
{
    if (pattern.find('\0') != std::string::npos || host.find('\0') != std::string::npos)
        return false;
    if (host.empty() || RyTlsHostIsIpLiteral(host)) return false;
    if (pattern.size() > 2 && pattern[0] == '*' && pattern[1] == '.')
    {
        if (!IsWildcardBase(pattern, 2)) return false;
        size_t dot = host.find('.');
        return dot != std::string::npos && dot > 0 && EqualCaseless(pattern, 2, host, dot + 1);
    }
    // Stars in other places end here, such as "w*.example.com", a bare "*" or "*.".
    if (pattern.find('*') != std::string::npos) return false;
    return EqualCaseless(pattern, 0, host, 0);
}

bool RyTlsMatchIpAddress(const std::string &entry, const std::string &host)
{
    std::string bytes;
    // Comparing whole byte strings also keeps a 4-byte entry from matching a 16-byte address.
    return HostIpLiteralToBytes(host, bytes) && bytes == entry;
}

// Matching certificate names against host names.
#include "exec/network/tls_names.h"

#include <vector>

namespace
{

std::vector<std::string> Labels(const std::string &name)
{
    std::vector<std::string> labels;
    size_t start = 0;
    for (;;)
    {
        size_t dot = name.find('.', start);
        labels.push_back(name.substr(start, dot == std::string::npos ? dot : dot - start));
        if (dot == std::string::npos) return labels;
        start = dot + 1;
    }
}

// Within one label: "*" matches any run of characters, none included. On a mismatch only the
// latest star takes one more character: whatever an earlier star took, the latest one can take
// as well, so trying the earlier ones again cannot help. A name full of stars from the peer
// then costs at most the product of the two lengths, where trying every split would not end.
bool MatchWildcard(const char *pattern, const char *text)
{
    const char *star = nullptr, *resume = nullptr;
    while (*text != '\0')
    {
        if (*pattern == '*')
        {
            star = pattern++;
            resume = text;
        }
        else if (*pattern == *text)
        {
            pattern++;
            text++;
        }
        else if (star == nullptr)
            return false;
        else
        {
            pattern = star + 1;
            text = ++resume;
        }
    }
    while (*pattern == '*')
        pattern++;
    return *pattern == '\0';
}

} // namespace

bool RyTlsMatchHostName(const std::string &pattern, const std::string &host)
{
    // The labels are compared as C strings, which end at a zero byte: a name holding one would
    // match on what comes before it alone, so such a name covers no host and no host is covered.
    if (pattern.find('\0') != std::string::npos || host.find('\0') != std::string::npos)
        return false;
    std::vector<std::string> patterns = Labels(pattern), hosts = Labels(host);
    if (patterns.size() != hosts.size()) return false;
    for (size_t i = 0; i < patterns.size(); i++)
        if (!MatchWildcard(patterns[i].c_str(), hosts[i].c_str())) return false;
    return true;
}

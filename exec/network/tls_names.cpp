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

// Within one label: "*" matches any run of characters, none included.
bool MatchWildcard(const char *pattern, const char *text)
{
    if (*pattern == '\0') return *text == '\0';
    if (*pattern == '*')
    {
        for (const char *rest = text;; rest++)
        {
            if (MatchWildcard(pattern + 1, rest)) return true;
            if (*rest == '\0') return false;
        }
    }
    return *pattern == *text && MatchWildcard(pattern + 1, text + 1);
}

} // namespace

bool RyTlsMatchHostName(const std::string &pattern, const std::string &host)
{
    std::vector<std::string> patterns = Labels(pattern), hosts = Labels(host);
    if (patterns.size() != hosts.size()) return false;
    for (size_t i = 0; i < patterns.size(); i++)
        if (!MatchWildcard(patterns[i].c_str(), hosts[i].c_str())) return false;
    return true;
}

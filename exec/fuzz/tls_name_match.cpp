// Certificate names come from the peer: the matcher against a plain label-by-label model of
// the rule (labels compared ASCII caselessly; a "*" only as the whole left-most label, standing
// for one non-empty label, with two or more non-empty, star-free labels after it; no name covers
// an address literal; a name holding a zero byte matches nothing). The input is the
// certificate's name, a zero byte and the host. The name cannot hold a zero byte in that form, so
// the host is also checked as a name against itself, which reaches names that hold one.
#include <string>
#include <vector>

#include "exec/network/tls_names.h"
#include "foundation/fuzz/fuzz_support.h"

namespace
{

std::vector<std::string> Split(const std::string &name)
{
    std::vector<std::string> labels(1);
    for (char c : name)
        if (c == '.')
            labels.emplace_back();
        else
            labels.back() += c >= 'A' && c <= 'Z' ? char(c + 32) : c;
    return labels;
}

bool Model(const std::string &pattern, const std::string &host)
{
    if (pattern.find('\0') != std::string::npos || host.find('\0') != std::string::npos)
        return false;
    if (host.empty() || RyTlsHostIsIpLiteral(host)) return false;
    std::vector<std::string> patterns = Split(pattern), hosts = Split(host);
    if (patterns.size() != hosts.size()) return false;
    bool wildcard = patterns[0] == "*";
    if (wildcard)
    {
        if (patterns.size() < 3 || hosts[0].empty()) return false;
        for (size_t i = 1; i < patterns.size(); i++)
            if (patterns[i].empty() || patterns[i].find('*') != std::string::npos) return false;
    }
    for (size_t i = wildcard ? 1 : 0; i < patterns.size(); i++)
        if (patterns[i].find('*') != std::string::npos || patterns[i] != hosts[i]) return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > 256) return 0;
    std::string input(reinterpret_cast<const char *>(data), size);
    size_t zero = input.find('\0');
    if (zero == std::string::npos) return 0;
    std::string pattern = input.substr(0, zero), host = input.substr(zero + 1);
    RY_FUZZ_CHECK(RyTlsMatchHostName(pattern, host) == Model(pattern, host));
    RY_FUZZ_CHECK(RyTlsMatchHostName(host, host) == Model(host, host));
    return 0;
}

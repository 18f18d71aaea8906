// Certificate names come from the peer: the label-by-label matcher against a plain
// dynamic-programming model of the same rule (the same number of dot-separated labels, each
// label matched with "*" standing for any run of characters). The input is the certificate's
// name, a zero byte and the host.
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
            labels.back() += c;
    return labels;
}

bool LabelMatches(const std::string &pattern, const std::string &text)
{
    // matched[i][j]: the first i pattern characters cover the first j text characters.
    std::vector<std::vector<bool>> matched(pattern.size() + 1,
                                           std::vector<bool>(text.size() + 1, false));
    matched[0][0] = true;
    for (size_t i = 1; i <= pattern.size(); i++)
        for (size_t j = 0; j <= text.size(); j++)
            if (pattern[i - 1] == '*')
                matched[i][j] = matched[i - 1][j] || (j > 0 && matched[i][j - 1]);
            else
                matched[i][j] = j > 0 && matched[i - 1][j - 1] && pattern[i - 1] == text[j - 1];
    return matched[pattern.size()][text.size()];
}

bool Model(const std::string &pattern, const std::string &host)
{
    std::vector<std::string> patterns = Split(pattern), hosts = Split(host);
    if (patterns.size() != hosts.size()) return false;
    for (size_t i = 0; i < patterns.size(); i++)
        if (!LabelMatches(patterns[i], hosts[i])) return false;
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
    return 0;
}

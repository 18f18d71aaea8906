// The native wildcard matcher over any chunk and pattern (the first byte says where the pattern
// starts), checked against the matcher's first, recursive definition: at each star, retry the
// rest from every position whose character could start it. Both are kept short so the
// recursive one stays quick; the matcher under test backtracks to its last star only.
#include <string>

#include "exec/text/pattern_matcher.h"
#include "foundation/fuzz/fuzz_support.h"

namespace
{

bool Recursive(const std::string &chunk, size_t s, const std::string &pattern, size_t p)
{
    for (;;)
    {
        if (s == chunk.size())
        {
            while (p < pattern.size() && pattern[p] == '*')
                p++;
            return p == pattern.size();
        }
        if (p == pattern.size()) return false;
        if (pattern[p] == '*')
        {
            while (p < pattern.size() && pattern[p] == '*')
                p++;
            if (p == pattern.size()) return true;
            char x = pattern[p];
            for (size_t i = s; i < chunk.size(); i++)
                if ((x == '?' || x == '[' || chunk[i] == x) && Recursive(chunk, i, pattern, p))
                    return true;
            return false;
        }
        if (pattern[p] == '[')
        {
            size_t q = p + 1;
            bool negated = q < pattern.size() && pattern[q] == '!';
            if (negated) q++;
            bool member = false, first = true, closed = false;
            unsigned char c = static_cast<unsigned char>(chunk[s]);
            while (q < pattern.size())
            {
                if (pattern[q] == ']' && !first)
                {
                    closed = true;
                    q++;
                    break;
                }
                first = false;
                unsigned char m = static_cast<unsigned char>(pattern[q]);
                if (q + 2 < pattern.size() && pattern[q + 1] == '-' && pattern[q + 2] != ']')
                {
                    member = member || (m <= c && c <= static_cast<unsigned char>(pattern[q + 2]));
                    q += 3;
                }
                else
                {
                    member = member || m == c;
                    q++;
                }
            }
            if (!closed || member == negated) return false;
            p = q;
        }
        else if (pattern[p] != '?' && pattern[p] != chunk[s])
            return false;
        else
            p++;
        s++;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0 || size > 25) return 0;
    size_t split = 1 + data[0] % size;
    std::string chunk(reinterpret_cast<const char *>(data + 1), split - 1);
    std::string pattern(reinterpret_cast<const char *>(data + split), size - split);
    bool fast = RyWildcardMatcher::MatchNative(chunk.data(), uint32_t(chunk.size()), pattern.data(),
                                               uint32_t(pattern.size()), false);
    RY_FUZZ_CHECK(fast == Recursive(chunk, 0, pattern, 0));
    return 0;
}

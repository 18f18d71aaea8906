// The pattern compiler and matcher over any bytes: the first byte chooses caseless matching, the
// bytes up to the first zero byte are the pattern (one code unit each), the rest the text (two
// bytes to a code unit). The layer's answer is checked against the library's interpreter, run
// without the JIT on its own compile of the same pattern: both must agree on whether it compiles
// and, unless a limit stopped either, on whether and where it matches.
#define PCRE2_CODE_UNIT_WIDTH 16
#include <pcre2.h>

#include <cstring>
#include <vector>

#include "exec/text/regex.h"
#include "foundation/fuzz/fuzz_support.h"
#include "foundation/values/error.h"
#include "foundation/values/owned.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    return RyFoundationStartup() ? 0 : 1;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1 || size > 2048) return 0;
    bool caseless = (data[0] & 1) != 0;
    const uint8_t *rest = data + 1;
    size_t left = size - 1;
    const void *zero = std::memchr(rest, 0, left);
    size_t pattern_length = zero ? size_t(static_cast<const uint8_t *>(zero) - rest) : left;
    std::vector<char16_t> pattern(rest, rest + pattern_length);
    std::vector<char16_t> text;
    for (size_t i = pattern_length + 1; i + 1 < left; i += 2)
        text.push_back(char16_t(rest[i] | rest[i + 1] << 8));

    RyOwned<RyString> pattern_text;
    RY_FUZZ_CHECK(
        RyStringCreateWithChars(pattern.data(), uint32_t(pattern.size()), pattern_text.out()));
    int error;
    PCRE2_SIZE offset;
    pcre2_code *plain = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(),
                                      caseless ? PCRE2_CASELESS : 0, &error, &offset, nullptr);
    RyRegexMatchState *state = nullptr;
    bool compiled = RyRegexCompile(pattern_text, !caseless, state);
    RyErrorReset();
    RY_FUZZ_CHECK(compiled == (plain != nullptr));
    if (!compiled) return 0;

    bool matched = false;
    bool ran = RyRegexExecuteUnits(*state, text.data(), uint32_t(text.size()), matched);
    RyErrorReset();
    pcre2_match_context *context = pcre2_match_context_create(nullptr);
    pcre2_set_match_limit(context, 100000);
    pcre2_match_data *match = pcre2_match_data_create(kRyRegexRangeCount, nullptr);
    static const char16_t kEmpty[1] = {0};
    int result =
        pcre2_match(plain, reinterpret_cast<PCRE2_SPTR>(text.empty() ? kEmpty : text.data()),
                    text.size(), 0, PCRE2_NO_JIT, match, context);
    if (ran && (result >= 0 || result == PCRE2_ERROR_NOMATCH))
    {
        RY_FUZZ_CHECK(matched == (result >= 0));
        const PCRE2_SIZE *vector = pcre2_get_ovector_pointer(match);
        uint32_t groups = result == 0 ? kRyRegexRangeCount : result > 0 ? uint32_t(result) : 0;
        for (uint32_t i = 0; matched && i < groups; i++)
        {
            bool set = vector[2 * i] != PCRE2_UNSET;
            RY_FUZZ_CHECK(state->ranges[i][0] == (set ? int32_t(vector[2 * i]) : -1));
            RY_FUZZ_CHECK(state->ranges[i][1] == (set ? int32_t(vector[2 * i + 1]) : -1));
            RY_FUZZ_CHECK(state->ranges[i][1] <= int32_t(text.size()));
        }
    }
    pcre2_match_data_free(match);
    pcre2_match_context_free(context);
    pcre2_code_free(plain);
    RyRegexMatchStateRelease(state);
    return 0;
}

// Script text of any bytes run through the script host: every run ends (a time limit bounds
// scripts that never do, the heap limit those that exhaust it), and what comes back is
// well-formed text, as is what a host function is handed and what a script function answers.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "foundation/fuzz/fuzz_support.h"
#include "foundation/strings/string_encoding.h"
#include "platform/linux/script_environment_duktape.h"

namespace
{

bool IsWellFormedUTF16(const std::u16string &units)
{
    for (size_t i = 0; i < units.size(); i++)
    {
        char16_t unit = units[i];
        if (unit >= 0xDC00 && unit <= 0xDFFF) return false;
        if (unit >= 0xD800 && unit <= 0xDBFF)
        {
            if (i + 1 == units.size() || units[i + 1] < 0xDC00 || units[i + 1] > 0xDFFF)
                return false;
            i++;
        }
    }
    return true;
}

// Whether the bytes are UTF-8 with no surrogate, no overlong form and nothing past U+10FFFF,
// checked the plain way: each character's bytes against the ranges of the standard's table.
bool IsWellFormedUTF8(const char *text)
{
    const auto *s = reinterpret_cast<const unsigned char *>(text);
    size_t n = strlen(text), i = 0;
    auto in = [&](size_t k, unsigned lo, unsigned hi)
    { return i + k < n && s[i + k] >= lo && s[i + k] <= hi; };
    while (i < n)
    {
        unsigned c = s[i];
        if (c < 0x80)
            i += 1;
        else if (c >= 0xC2 && c <= 0xDF && in(1, 0x80, 0xBF))
            i += 2;
        else if (c == 0xE0 && in(1, 0xA0, 0xBF) && in(2, 0x80, 0xBF))
            i += 3;
        else if (((c >= 0xE1 && c <= 0xEC) || c == 0xEE || c == 0xEF) && in(1, 0x80, 0xBF) &&
                 in(2, 0x80, 0xBF))
            i += 3;
        else if (c == 0xED && in(1, 0x80, 0x9F) && in(2, 0x80, 0xBF))
            i += 3;
        else if (c == 0xF0 && in(1, 0x90, 0xBF) && in(2, 0x80, 0xBF) && in(3, 0x80, 0xBF))
            i += 4;
        else if (c >= 0xF1 && c <= 0xF3 && in(1, 0x80, 0xBF) && in(2, 0x80, 0xBF) &&
                 in(3, 0x80, 0xBF))
            i += 4;
        else if (c == 0xF4 && in(1, 0x80, 0x8F) && in(2, 0x80, 0xBF) && in(3, 0x80, 0xBF))
            i += 4;
        else
            return false;
    }
    return true;
}

char *Echo(const char *const *arguments, uint32_t count)
{
    std::string joined;
    for (uint32_t i = 0; i < count; i++)
    {
        RY_FUZZ_CHECK(IsWellFormedUTF8(arguments[i]));
        joined += arguments[i];
    }
    return strdup(joined.c_str());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > 4096) return 0;
    RyFuzzStartFoundation();
    RyOwned<RyString> language;
    RY_FUZZ_CHECK(
        RyStringCreateWithBytes("JavaScript", 10, kRyStringEncodingUTF8, false, language.out()));
    RyScriptEnvironment *environment = RyDuktapeScriptEnvironmentCreate(language.get());
    RY_FUZZ_CHECK(environment != nullptr);
    environment->SetTimeLimit(0.05);
    RY_FUZZ_CHECK(environment->DefineFunction("echo", Echo));
    RyOwned<RyString> script;
    if (RyStringCreateWithBytes(data, uint32_t(size), kRyStringEncodingUTF8, false, script.out()))
    {
        RyOwned<RyString> answer;
        RY_FUZZ_CHECK(environment->Run(script.get(), answer.out()));
        RY_FUZZ_CHECK(IsWellFormedUTF16(RyFuzzUnits(answer.get())));
        const char *arguments[] = {"\xF0\x9F\x98\x80", "x"};
        char *called = environment->Call("f", arguments, 2);
        if (called != nullptr) RY_FUZZ_CHECK(IsWellFormedUTF8(called));
        free(called);
    }
    RyFuzzDropError();
    environment->Release();
    return 0;
}

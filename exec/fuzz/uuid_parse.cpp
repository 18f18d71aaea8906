// The identifier parser against a plain model of the text form: exactly 36 characters, hyphens
// at 8, 13, 18 and 23 and hexadecimal digits elsewhere. Whatever parses must format back as the
// input in lower case.
#include <cctype>
#include <string>

#include "exec/security/uuid.h"
#include "foundation/fuzz/fuzz_support.h"

namespace
{

bool IsTextForm(const std::string &text)
{
    if (text.size() != 36) return false;
    for (size_t i = 0; i < text.size(); i++)
    {
        bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? text[i] != '-' : !std::isxdigit(static_cast<unsigned char>(text[i])))
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > 64) return 0;
    std::string text(reinterpret_cast<const char *>(data), size);
    // The parser reads a zero-terminated text, so a zero byte ends it.
    text.resize(std::char_traits<char>::length(text.c_str()));
    RyUuid uuid;
    bool parsed = RyUuidParse(text.c_str(), uuid);
    RY_FUZZ_CHECK(parsed == IsTextForm(text));
    if (!parsed) return 0;
    char formatted[37];
    RyUuidFormat(uuid, formatted);
    for (char &c : text)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    RY_FUZZ_CHECK(text == formatted);
    return 0;
}

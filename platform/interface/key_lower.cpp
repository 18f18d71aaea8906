// Native-character codes carry a tag byte above their character; only that character is lowered.
#include "platform/interface/key_lower.h"

namespace
{

bool IsUpperLetter(uint32_t code)
{
    return code >= 'A' && code <= 'Z';
}

} // namespace

uint32_t RyKeyCodeToLower(uint32_t code)
{
    if ((code >> 24) == 1)
    {
        uint32_t low = code & 0xFF;
        return 0x1000000 | (IsUpperLetter(low) ? low + 32 : low);
    }
    if (code < 128 && IsUpperLetter(code)) return code + 32;
    return code;
}

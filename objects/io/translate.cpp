// The Mac OS Roman and Windows-1252 tables. Stacks written on a Mac carry their text in Mac
// OS Roman; the flag from the body's first byte says so, and the translated string readers
// pass every byte through the Mac-to-native table while it is set. Codes that have no
// counterpart in the other set map onto control codes.
#include <array>

#include "objects/io/primitives.h"

namespace
{

bool s_mac_characters = false;

constexpr std::array<uint8_t, 256> kMacToNative = []
{
    std::array<uint8_t, 256> table{};
    constexpr uint8_t rows[] = {
        // Row 0 and row 1: the control codes that stand in for what has no counterpart.
        0, 138, 154, 166, 173, 178, 179, 185, 8, 9, 10, 188, 189, 13, 190, 208, //
        215, 221, 222, 240, 253, 254, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31,   //
        // Rows 8 to 15: the letters, symbols and punctuation of the upper half.
        196, 197, 199, 201, 209, 214, 220, 225, 224, 226, 228, 227, 229, 231, 233, 232, //
        234, 235, 237, 236, 238, 239, 241, 243, 242, 244, 246, 245, 250, 249, 251, 252, //
        134, 176, 162, 163, 167, 149, 182, 223, 174, 169, 153, 180, 168, 14, 198, 216,  //
        15, 177, 16, 17, 165, 181, 18, 19, 20, 21, 22, 170, 186, 23, 230, 248,          //
        191, 161, 172, 24, 131, 25, 27, 171, 187, 133, 160, 192, 195, 213, 140, 156,    //
        150, 151, 147, 148, 145, 146, 247, 28, 255, 159, 29, 164, 139, 155, 30, 31,     //
        135, 183, 130, 132, 137, 194, 202, 193, 203, 200, 205, 206, 207, 204, 211, 212, //
        128, 210, 218, 219, 217, 129, 136, 152, 175, 141, 142, 143, 184, 144, 157, 158, //
    };
    for (size_t i = 0; i < 256; i++)
        table[i] = uint8_t(i);
    for (size_t i = 0; i < 32; i++)
        table[i] = rows[i];
    for (size_t i = 128; i < 256; i++)
        table[i] = rows[32 + i - 128];
    return table;
}();

// For each native code the Mac code that maps to it; where two do, the one above 127, and
// where none does, the code itself.
constexpr std::array<uint8_t, 256> kNativeToMac = []
{
    std::array<uint8_t, 256> table{};
    std::array<bool, 256> found{};
    for (size_t i = 0; i < 256; i++)
        table[i] = uint8_t(i);
    for (size_t mac = 0; mac < 256; mac++)
    {
        uint8_t native = kMacToNative[mac];
        if (!found[native] || mac > 127) table[native] = uint8_t(mac);
        found[native] = true;
    }
    return table;
}();

} // namespace

bool RyIOGetMacCharacters()
{
    return s_mac_characters;
}

void RyIOSetMacCharacters(bool mac)
{
    s_mac_characters = mac;
}

uint8_t RyIOMacToNativeByte(uint8_t mac)
{
    return kMacToNative[mac];
}

void RyIOTranslateMacToNative(char *bytes, uint32_t count)
{
    for (uint32_t i = 0; i < count; i++)
        bytes[i] = char(kMacToNative[uint8_t(bytes[i])]);
}

void RyIOTranslateNativeToMac(char *bytes, uint32_t count)
{
    for (uint32_t i = 0; i < count; i++)
        bytes[i] = char(kNativeToMac[uint8_t(bytes[i])]);
}

RyStringEncoding RyIOTextEncodingToStringEncoding(uint32_t text_encoding)
{
    switch (text_encoding)
    {
    case 2:
        return kRyStringEncodingUTF8;
    case 3:
        return kRyStringEncodingUTF16;
    case 4:
        return kRyStringEncodingUTF16LE;
    case 5:
        return kRyStringEncodingUTF16BE;
    case 6:
        return kRyStringEncodingUTF32;
    case 7:
        return kRyStringEncodingUTF32LE;
    case 8:
        return kRyStringEncodingUTF32BE;
    default:
        return kRyStringEncodingNative;
    }
}

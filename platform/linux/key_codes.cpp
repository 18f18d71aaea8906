// The virtual-key table, plain and shifted, and the AltGr tracking. The shifted digits and
// punctuation are those of a US layout; other layouts give their characters through the
// translated character message, not through the key code.
#include "platform/linux/key_codes.h"

#include <array>
#include <unordered_map>

#include "platform/host/host_messages.h"
#include "platform/linux/windows_screen.h"

namespace
{

constexpr uint32_t kLargestTableKey = 222;
constexpr uint32_t kVirtualReturn = 0x0D;
constexpr int64_t kExtendedKeyBit = int64_t(1) << 24;
constexpr uint16_t kShift = 1, kControl = 2, kAlt = 4, kCapsLock = 0x80;

struct KeyTable
{
    std::array<uint32_t, kLargestTableKey + 1> plain{};
    std::array<uint32_t, kLargestTableKey + 1> shifted{};

    void Both(uint32_t key, uint32_t code) { plain[key] = shifted[key] = code; }
    void Pair(uint32_t key, uint32_t code, uint32_t shifted_code)
    {
        plain[key] = code;
        shifted[key] = shifted_code;
    }

    KeyTable()
    {
        Both(0x08, 0xFF08);
        Both(0x09, 0xFF09);
        Pair(0x0C, 0xFFBD, 0xFFB5);
        Both(0x0D, 0xFF0D);
        Both(0x10, 0xFFE1);
        Both(0x11, 0xFFE3);
        Both(0x12, 0xFFE9);
        Pair(0x13, 0xFF13, 0xFF6B);
        Both(0x14, 0xFFE5);
        Both(0x1B, 0xFF1B);
        Both(0x20, 0x20);
        const uint32_t navigation[] = {0xFF55, 0xFF56, 0xFF57, 0xFF50, 0xFF51,
                                       0xFF52, 0xFF53, 0xFF54, 0xFF60, 0xFF61,
                                       0xFF62, 0xFF61, 0xFF63, 0xFFFF, 0xFF6A};
        for (uint32_t i = 0; i < 15; i++)
            Both(0x21 + i, navigation[i]);
        const char shifted_digits[] = ")!@#$%^&*(";
        for (uint32_t i = 0; i < 10; i++)
            Pair(0x30 + i, '0' + i, uint32_t(shifted_digits[i]));
        for (uint32_t i = 0; i < 26; i++)
            Pair(0x41 + i, 'a' + i, 'A' + i);
        Both(0x5B, 0xFF6C);
        Both(0x5C, 0xFF6D);
        Both(0x5D, 0xFF67);
        const uint32_t keypad_shifted[] = {0xFF9E, 0xFF9C, 0xFF99, 0xFF9B, 0xFF96,
                                           0xFF9D, 0xFF98, 0xFF95, 0xFF97, 0xFF9A};
        for (uint32_t i = 0; i < 10; i++)
            Pair(0x60 + i, 0xFFB0 + i, keypad_shifted[i]);
        for (uint32_t i = 0; i < 6; i++)
            Both(0x6A + i, 0xFFAA + i);
        for (uint32_t i = 0; i < 24; i++)
            Both(0x70 + i, 0xFFBE + i);
        Both(0x90, 0xFF7F);
        Pair(0x91, 0xFF14, 0xFF20);
        const char punctuation[] = ";=,-./`", shifted_punctuation[] = ":+<_>?~";
        for (uint32_t i = 0; i < 7; i++)
            Pair(0xBA + i, uint32_t(punctuation[i]), uint32_t(shifted_punctuation[i]));
        const char brackets[] = "[\\]'", shifted_brackets[] = "{|}\"";
        for (uint32_t i = 0; i < 4; i++)
            Pair(0xDB + i, uint32_t(brackets[i]), uint32_t(shifted_brackets[i]));
    }
};

const KeyTable kTable;

// Keysyms of the keys whose virtual key is read backwards from the table, and the ones the
// table does not tell apart from others.
struct KeysymTable
{
    std::unordered_map<uint32_t, uint32_t> keys;

    KeysymTable()
    {
        for (uint32_t key = kLargestTableKey + 1; key-- > 0;)
        {
            // The plain half wins over the shifted one, and a lower key over a higher.
            if (kTable.shifted[key] != 0) keys[kTable.shifted[key]] = key;
            if (kTable.plain[key] != 0) keys[kTable.plain[key]] = key;
        }
        keys[0xFF8D] = kVirtualReturn;
        // Keys whose X name differs from their code: Clear, the Windows keys (Super).
        keys[0xFF0B] = 0x0C;
        keys[0xFFEB] = 0x5B;
        keys[0xFFEC] = 0x5C;
        keys[0xFFE2] = kHostKeyShift;
        keys[0xFFE4] = kHostKeyControl;
        keys[0xFFEA] = kHostKeyAlt;
        keys[0xFE03] = kHostKeyAlt;
    }
};

bool IsExtendedKeysym(uint32_t keysym)
{
    // Keypad Enter, right Control, right Alt (and AltGr), and the navigation block.
    return keysym == 0xFF8D || keysym == 0xFFE4 || keysym == 0xFFEA || keysym == 0xFE03 ||
           (keysym >= 0xFF50 && keysym <= 0xFF57) || keysym == 0xFF63 || keysym == 0xFFFF;
}

// 0 idle, 1 after a left Control, 2 after an extended Alt that followed it, 3 while AltGr is
// held.
uint32_t s_altgr_state = 0;

uint32_t NextAltGrState(uint32_t key, bool extended)
{
    if (s_altgr_state == 0 && key == kHostKeyControl && !extended) return 1;
    if (s_altgr_state == 1 && key == kHostKeyAlt && extended) return 2;
    if (s_altgr_state >= 2) return 3;
    return 0;
}

} // namespace

uint32_t RyKeyCode(RyWindowsScreen &screen, uint32_t virtual_key, int64_t lparam)
{
    bool extended = (lparam & kExtendedKeyBit) != 0;
    s_altgr_state = NextAltGrState(virtual_key, extended);
    if (RyCurrentPumpState->fresh != 0) RyModifierSnapshot = screen.ReadModifierKeys(true);
    if (s_altgr_state == 3)
    {
        if ((RyModifierSnapshot & (kControl | kAlt)) == (kControl | kAlt))
            RyModifierSnapshot &= uint16_t(~(kControl | kAlt));
        else
            s_altgr_state = 0;
    }
    if (virtual_key > kLargestTableKey) return virtual_key;
    bool shifted = (RyModifierSnapshot & (kShift | kCapsLock)) != 0;
    uint32_t code = shifted ? kTable.shifted[virtual_key] : kTable.plain[virtual_key];
    if (virtual_key == kVirtualReturn && extended) return 0xFF8D;
    return code;
}

uint32_t RyVirtualKeyFromKeysym(uint32_t keysym, bool &r_extended)
{
    static const KeysymTable table;
    r_extended = IsExtendedKeysym(keysym);
    auto found = table.keys.find(keysym);
    return found != table.keys.end() ? found->second : 0;
}

bool RyKeyCodeAltGrHeld()
{
    return s_altgr_state == 3;
}

uint32_t RyKeyCodeOfHeldKey(uint32_t virtual_key, uint16_t modifiers)
{
    if (virtual_key > kLargestTableKey) return virtual_key;
    bool shifted = (modifiers & (kShift | kCapsLock)) != 0;
    return shifted ? kTable.shifted[virtual_key] : kTable.plain[virtual_key];
}

void RyKeyCodeReset()
{
    s_altgr_state = 0;
}

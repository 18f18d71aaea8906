// Key messages of any fields through the key translation: each record is a virtual key, an
// lParam and the modifiers the message was typed with (replayed, so they are its snapshot). The
// code answered is held to the rules the table follows, the AltGr tracking to a plain model of
// its four states, and the keysym lookup and the lowering for accelerators to their own rules.
#include <cstdint>
#include <cstring>

#include "foundation/fuzz/fuzz_support.h"
#include "platform/interface/input_state.h"
#include "platform/linux/key_codes.h"
#include "platform/linux/windows_screen.h"

namespace
{

constexpr uint16_t kShift = 1, kControl = 2, kAlt = 4, kCapsLock = 0x80;
constexpr int64_t kExtended = int64_t(1) << 24;

template <typename T> T Take(const uint8_t *&data, size_t &size)
{
    T value{};
    size_t n = size < sizeof value ? size : sizeof value;
    memcpy(&value, data, n);
    data += n;
    size -= n;
    return value;
}

// The AltGr states: a left Control, then an extended Alt, then any key while both are held.
uint32_t NextAltGr(uint32_t state, uint32_t key, bool extended)
{
    if (state == 0 && key == 0x11 && !extended) return 1;
    if (state == 1 && key == 0x12 && extended) return 2;
    if (state >= 2) return 3;
    return 0;
}

uint32_t Lowered(uint32_t code)
{
    if ((code >> 24) == 1)
    {
        uint32_t low = code & 0xFF;
        return 0x1000000 | (low >= 'A' && low <= 'Z' ? low + 32 : low);
    }
    return code < 128 && code >= 'A' && code <= 'Z' ? code + 32 : code;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static RyWindowsScreen screen;
    RyPumpState state = {1, 0, 0, 0, 0, 2, 0};
    RyPumpState *saved = RyCurrentPumpState;
    RyCurrentPumpState = &state;
    RyKeyCodeReset();
    uint32_t model = 0;
    while (size > 0)
    {
        uint32_t key = Take<uint32_t>(data, size);
        // Mostly keys of the table, now and then any number at all.
        if ((key & 0x80000000u) == 0) key &= 0xFF;
        int64_t lparam = Take<int64_t>(data, size);
        uint16_t modifiers = Take<uint16_t>(data, size);
        bool extended = (lparam & kExtended) != 0;
        RyModifierSnapshot = modifiers;
        uint32_t code = RyKeyCode(screen, key, lparam);
        model = NextAltGr(model, key, extended);
        uint16_t snapshot = modifiers;
        if (model == 3)
        {
            if ((snapshot & (kControl | kAlt)) == (kControl | kAlt))
                snapshot &= uint16_t(~(kControl | kAlt));
            else
                model = 0;
        }
        RY_FUZZ_CHECK(RyKeyCodeAltGrHeld() == (model == 3));
        RY_FUZZ_CHECK(RyModifierSnapshot == snapshot);
        bool shifted = (snapshot & (kShift | kCapsLock)) != 0;
        if (key == 0x0D && extended)
            RY_FUZZ_CHECK(code == 0xFF8D);
        else
            RY_FUZZ_CHECK(code == RyKeyCodeOfHeldKey(key, snapshot));
        if (key > 222) RY_FUZZ_CHECK(code == key);
        if (key >= 0x41 && key <= 0x5A) RY_FUZZ_CHECK(code == (shifted ? key : key + 32));
        if (key >= 0x30 && key <= 0x39 && !shifted) RY_FUZZ_CHECK(code == key);
        RY_FUZZ_CHECK(RyKeyCodeToLower(code) == Lowered(code));
        RY_FUZZ_CHECK(RyKeyCodeToLower(RyKeyCodeToLower(code)) == RyKeyCodeToLower(code));
        // The keysym read backwards names a key whose code it is, plain or shifted, or one of
        // the keys X names apart (Clear, the Super keys, the right-hand modifiers, AltGr).
        uint32_t keysym = Take<uint16_t>(data, size);
        bool keysym_extended = false;
        uint32_t back = RyVirtualKeyFromKeysym(keysym, keysym_extended);
        bool aliased = keysym == 0xFF0B || keysym == 0xFFEB || keysym == 0xFFEC ||
                       keysym == 0xFFE2 || keysym == 0xFFE4 || keysym == 0xFFEA ||
                       keysym == 0xFE03 || keysym == 0xFF8D;
        RY_FUZZ_CHECK(back <= 222);
        if (back != 0 && !aliased)
            RY_FUZZ_CHECK(RyKeyCodeOfHeldKey(back, 0) == keysym ||
                          RyKeyCodeOfHeldKey(back, kShift) == keysym);
    }
    RyCurrentPumpState = saved;
    RyKeyCodeReset();
    return 0;
}

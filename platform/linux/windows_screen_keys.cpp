// The keys held down, as the keysDown lists them.
#include <string>

#include "foundation/strings/strings.h"
#include "platform/host/host_messages.h"
#include "platform/interface/input_state.h"
#include "platform/linux/key_codes.h"
#include "platform/linux/windows_screen.h"

// Walks key numbers 0 to 255, so the codes come out in key order, not the order pressed.
// RyModifierSnapshot is refreshed first because each code depends on it; with nothing held the
// list is an empty string.
bool RyWindowsScreen::GetKeysDown(RyStringRef &r_list)
{
    RyModifierSnapshot = GetModifierState();
    std::string list;
    for (uint32_t key = 0; key < 256; key++)
    {
        if (!HostMessagesIsKeyDown(key)) continue;
        uint32_t code = RyKeyCodeOfHeldKey(key, RyModifierSnapshot);
        if (code == 0) continue;
        if (!list.empty()) list += ',';
        list += std::to_string(code);
    }
    return RyStringCreateWithCString(list.c_str(), r_list);
}

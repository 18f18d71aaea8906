// X keys as key messages. A key carries the virtual key of its unshifted keysym and is followed
// by the character messages of the text the window's input context gives it. Repeats of a held
// key are presses with the previous-state bit, as the server repeats only presses once
// detectable repeat is on. AltGr (the third-level shift) is sent as a left Control followed by
// an extended Alt, which the key codes read as AltGr. A dead key or the Compose key that the
// input method takes is a dead character; the method hands the composed text back as a press
// of no key, which gives the characters alone.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include "platform/host/host_messages.h"
#include "platform/host/host_x11_internal.h"

namespace
{

constexpr int64_t kExtendedKeyBit = int64_t(1) << 24;
constexpr int64_t kPreviousStateBit = int64_t(1) << 30;
constexpr int64_t kKeyUpBits = int64_t(3) << 30;
// Keysyms that name no key of the table are their own engine codes; the platform's key codes
// read any virtual key above this as itself.
constexpr uint32_t kLargestTableKey = 222;

void Post(Window window, uint32_t message, uint64_t wparam, int64_t lparam)
{
    (void)HostMessagesPost(reinterpret_cast<void *>(uintptr_t(window)), message, wparam, lparam);
}

uint32_t VirtualKey(uint32_t keysym, bool &r_extended)
{
    r_extended = false;
    uint32_t key = g_host_x11.key_mapper != nullptr ? g_host_x11.key_mapper(keysym, r_extended) : 0;
    if (key == 0 && keysym > kLargestTableKey) key = keysym;
    return key;
}

// The key's own symbol, whatever the modifiers, names the virtual key, as a key on the keyboard
// has one virtual key whatever it types.
uint32_t KeyOf(XKeyEvent &event, bool &r_extended)
{
    return VirtualKey(uint32_t(g_x11.XLookupKeysym(&event, 0)), r_extended);
}

bool IsDeadOrCompose(KeySym symbol)
{
    return (symbol >= XK_dead_grave && symbol <= 0xFE8F) || symbol == XK_Multi_key;
}

// Each UTF-16 unit of the UTF-8 text is a character message, as the window system of the key
// messages sends them; a sequence cut short ends the text.
void PostCharacters(Window window, const char *text, int length, int64_t lparam,
                    uint32_t message = kHostMessageChar)
{
    for (int i = 0; i < length;)
    {
        auto byte = uint8_t(text[i]);
        uint32_t code = byte;
        int extra = byte >= 0xF0 ? 3 : byte >= 0xE0 ? 2 : byte >= 0xC0 ? 1 : 0;
        if (extra > 0) code = byte & (0x3F >> extra);
        if (i + extra >= length) break;
        for (int k = 1; k <= extra; k++)
            code = code << 6 | (uint8_t(text[i + k]) & 0x3F);
        i += extra + 1;
        if (code >= 0x10000)
        {
            code -= 0x10000;
            Post(window, message, 0xD800 + (code >> 10), lparam);
            Post(window, message, 0xDC00 + (code & 0x3FF), lparam);
        }
        else
            Post(window, message, code, lparam);
    }
}

// The text the press types, through the window's input context when it has one.
int LookUpText(XKeyEvent &event, char (&r_text)[64])
{
    if (XIC context = HostX11ContextOf(event.window))
    {
        KeySym typed = NoSymbol;
        Status status = 0;
        int length = g_x11.Xutf8LookupString(context, &event, r_text, int(sizeof r_text) - 1,
                                             &typed, &status);
        return status == XLookupChars || status == XLookupBoth ? length : 0;
    }
    return g_x11.XLookupString(&event, r_text, int(sizeof r_text) - 1, nullptr, nullptr);
}

} // namespace

void HostX11PostKey(XKeyEvent &event, bool press)
{
    HostX11State &x = g_host_x11;
    // The input method's own press: the text it composed, from no key.
    if (event.keycode == 0)
    {
        char text[64];
        int length = press ? LookUpText(event, text) : 0;
        // A character of no key is the input method's.
        if (length > 0 && !HostX11CommitText(event.window, text, length))
            PostCharacters(event.window, text, length, 1, kHostMessageImeChar);
        return;
    }
    bool repeat = false;
    if (press)
        repeat = !x.held_keys.insert(event.keycode).second;
    else
        x.held_keys.erase(event.keycode);
    int64_t bits = press ? (repeat ? kPreviousStateBit : 0) : kKeyUpBits;
    uint32_t message = press ? kHostMessageKeyDown : kHostMessageKeyUp;
    if (g_x11.XLookupKeysym(&event, 0) == XK_ISO_Level3_Shift)
    {
        Post(event.window, message, kHostKeyControl, 1 | bits);
        Post(event.window, message, kHostKeyAlt, 1 | bits | kExtendedKeyBit);
        return;
    }
    bool extended = false;
    uint32_t key = KeyOf(event, extended);
    int64_t lparam = 1 | (extended ? kExtendedKeyBit : 0) | bits;
    if (key != 0) Post(event.window, message, key, lparam);
    if (!press) return;
    char text[64];
    PostCharacters(event.window, text, LookUpText(event, text), 1 | bits);
}

void HostX11KeyFiltered(XKeyEvent &event)
{
    // The keys the input method takes in the middle of a sequence, or for its own composition,
    // make no message: their characters come when the method gives them.
    KeySym symbol = g_x11.XLookupKeysym(&event, 0);
    if (event.keycode == 0 || !IsDeadOrCompose(symbol)) return;
    bool extended = false;
    uint32_t key = KeyOf(event, extended);
    bool repeat = !g_host_x11.held_keys.insert(event.keycode).second;
    int64_t lparam = 1 | (extended ? kExtendedKeyBit : 0) | (repeat ? kPreviousStateBit : 0);
    Post(event.window, kHostMessageKeyDown, key, lparam);
    Post(event.window, kHostMessageDeadChar, 0, lparam);
}

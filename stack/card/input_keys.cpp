// The key messages of an object that handles a key itself, in their fixed order: the raw key,
// the function keys, the key's own message or the typed text, then the accelerators of the open
// stacks and the editing keys of Control. The first message a handler takes consumes the key; a
// handler that passes, or no handler at all, lets it go on.
#include <cstring>
#include <new>
#include <string>

#include "foundation/strings/string_encoding.h"
#include "foundation/values/error.h"
#include "foundation/values/name.h"
#include "foundation/values/owned.h"
#include "objects/engine/event_queue.h"
#include "platform/interface/input_state.h"
#include "script/parameter.h"
#include "stack/card/card.h"
#include "stack/core/engine_lists.h"
#include "stack/core/object_messages.h"
#include "stack/core/stack.h"

namespace
{

constexpr uint16_t kShift = 1, kControl = 2, kOption = 4;

constexpr uint32_t kBackSpace = 0xFF08, kTab = 0xFF09, kInsert = 0xFF63, kDelete = 0xFFFF;
constexpr uint32_t kFirstFunctionKey = 0xFFBE, kLastFunctionKey = 0xFFE0;
constexpr uint32_t kFirstKeypadKey = 0xFF80, kLastKeypadKey = 0xFFBD;
constexpr uint32_t kLeft = 0xFF51, kDown = 0xFF54;
// Keys past this carry a character code in their low bits rather than name a key.
constexpr uint32_t kCharacterKeys = 0x1000000;

// The key's text is UTF-8, so that any character reaches the handler whole.
RyExecStatus SendWithUTF8(RyObject &object, const char *message, const char *text)
{
    uint32_t length = uint32_t(strlen(text));
    char16_t *units = new (std::nothrow) char16_t[length + 1];
    RyOwned<RyName> name;
    RyOwned<RyString> value;
    RyParameter parameter;
    bool made = units != nullptr &&
                RyNameCreateWithNativeChars(message, uint32_t(strlen(message)), name.out()) &&
                RyStringCreateWithChars(units, RyUTF8ToUnicodeChars(text, length, units, length),
                                        value.out()) &&
                parameter.SetValue(RyValueOf(value.get()));
    delete[] units;
    if (!made)
    {
        RyErrorReset();
        return kRyExecStatusNotHandled;
    }
    return object.Message(name, &parameter);
}

bool Taken(RyExecStatus status)
{
    return status != kRyExecStatusPass && status != kRyExecStatusNotHandled;
}

bool Send(RyObject &object, const char *message, const char *parameter = nullptr)
{
    return Taken(parameter != nullptr ? RyObjectSendWithText(object, message, parameter)
                                      : RyObjectSend(object, message));
}

struct NamedKey
{
    uint32_t key;
    const char *message;
    const char *parameter;
};

// Keys whose message does not depend on the modifiers. Tab, BackSpace, Insert and Delete are
// told apart below.
constexpr NamedKey kNamedKeys[] = {
    {0xFF0D, "returnKey", nullptr},   {0xFF1B, "escapeKey", nullptr},
    {0xFF51, "arrowKey", "left"},     {0xFF52, "arrowKey", "up"},
    {0xFF53, "arrowKey", "right"},    {0xFF54, "arrowKey", "down"},
    {0xFF8D, "enterKey", nullptr},    {0x1004FF02, "copyKey", nullptr},
    {0x1004FF03, "cutKey", nullptr},  {0x1004FF04, "pasteKey", nullptr},
    {0x1004FF65, "undoKey", nullptr}, {0x1004FF6A, "help", nullptr},
};

// Shift, Control, the locks and the level shifts, and the wheel's steps: no key the user types,
// so scripts hear them as raw keys alone.
bool IsModifierOrWheel(uint32_t key)
{
    return (key >= 0xFFE1 && key <= 0xFFEE) || (key >= 0xFE01 && key <= 0xFE13) ||
           (key >= 0xFF1C && key <= 0xFF1F);
}

// The message of a key that names no message of its own: "commandKeyDown" with Control,
// "optionKeyDown" with Option, else "keyDown" when there is text. A key past the characters
// that types nothing and is no keypad key goes as its number; with Control any other key goes
// as the character of its low byte.
bool SendTyped(RyObject &object, const char *text, uint32_t key, uint16_t modifiers)
{
    std::string typed = text != nullptr ? text : "";
    bool keypad = key >= kFirstKeypadKey && key <= kLastKeypadKey;
    if (key >= 256 && key < kCharacterKeys && !keypad && typed.empty())
    {
        if (IsModifierOrWheel(key)) return false;
        typed = std::to_string(key);
    }
    else if ((modifiers & kControl) != 0)
    {
        unsigned char low = key & 0xFF;
        typed = low < 0x80 ? std::string(1, char(low))
                           : std::string{char(0xC0 | (low >> 6)), char(0x80 | (low & 0x3F))};
    }
    if ((modifiers & kControl) != 0)
        return Taken(SendWithUTF8(object, "commandKeyDown", typed.c_str()));
    if ((modifiers & kOption) != 0)
        return Taken(SendWithUTF8(object, "optionKeyDown", typed.c_str()));
    return !typed.empty() && Taken(SendWithUTF8(object, "keyDown", typed.c_str()));
}

// A Tab no handler took moves the keyboard focus on the current card of the object's stack,
// backwards with Shift.
bool MoveFocus(RyObject &object, bool forward)
{
    RyObject *stack = object.GetStack();
    if (stack == nullptr || stack->GetType() != kRyTypeStack) return false;
    auto *owner = static_cast<RyStack *>(stack);
    (void)(forward ? owner->CanFocusForward(false) : owner->CanFocusBackward(false));
    return true;
}

// The key's own message, or the typed text's: whether a handler took it.
bool SendKeyMessage(RyObject &object, const char *text, uint32_t key, uint16_t modifiers)
{
    switch (key)
    {
    case kBackSpace:
        return Send(object, (modifiers & kOption) != 0 ? "undoKey" : "backspaceKey");
    case kTab:
        return Send(object, "tabKey") || MoveFocus(object, (modifiers & kShift) == 0);
    case kInsert:
        if ((modifiers & kControl) != 0) return Send(object, "copyKey");
        if ((modifiers & kShift) != 0) return Send(object, "pasteKey");
        return false;
    case kDelete:
        return Send(object, (modifiers & kShift) != 0 ? "cutKey" : "deleteKey");
    default:
        break;
    }
    for (const NamedKey &named : kNamedKeys)
        if (named.key == key) return Send(object, named.message, named.parameter);
    return SendTyped(object, text, key, modifiers);
}

// Control with C, V, X or Z is copy, paste, cut and undo unless the emacs bindings are on.
bool SendEditingKey(RyObject &object, uint32_t key, uint16_t modifiers)
{
    if ((modifiers & kControl) == 0 || RyEmacsKeyBindings) return false;
    switch (key)
    {
    case 'c':
    case 'C':
        return Send(object, "copyKey");
    case 'v':
    case 'V':
        return Send(object, "pasteKey");
    case 'x':
    case 'X':
        return Send(object, "cutKey");
    case 'z':
    case 'Z':
        return Send(object, "undoKey");
    default:
        return false;
    }
}

} // namespace

bool RyObjectSendKeyDown(RyObject &object, const char *text, uint32_t key)
{
    uint16_t modifiers = RyInputState.modifiers;
    if (Taken(RyObjectSendWithIntegers(object, "rawKeyDown", {int32_t(key)}))) return true;
    if (key >= kFirstFunctionKey && key <= kLastFunctionKey)
    {
        if (Taken(RyObjectSendWithIntegers(object, "functionKey",
                                           {int32_t(key - kFirstFunctionKey + 1)})))
            return true;
        if (key == kFirstFunctionKey &&
            Taken(SendWithUTF8(object, "help", text != nullptr ? text : "")))
            return true;
    }
    else if (SendKeyMessage(object, text, key, modifiers))
        return true;
    if ((key >= 256 || (modifiers & (kControl | kOption)) != 0) && RyOpenStacks != nullptr &&
        RyOpenStacks->HandleAccelerator(key))
        return true;
    return SendEditingKey(object, key, modifiers);
}

bool RyObjectSendKeyUp(RyObject &object, const char *text, uint32_t key)
{
    if (Taken(RyObjectSendWithIntegers(object, "rawKeyUp", {int32_t(key)}))) return true;
    if (text == nullptr || *text == '\0') return false;
    unsigned char first = static_cast<unsigned char>(*text);
    if (first < 32 || first == 127 || (key >= kLeft && key <= kDown)) return false;
    return Taken(SendWithUTF8(object, "keyUp", text));
}

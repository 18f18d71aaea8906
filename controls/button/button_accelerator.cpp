// The accelerator as scripts set it: the key as a character or a key name, the modifiers with
// command and option folded into control and alt, and the entry of an open button in the
// accelerator table kept in step with both.
#include <iterator>

#include "controls/button/button.h"
#include "controls/button/key_names.h"
#include "controls/button/menu_string.h"
#include "foundation/strings/string_compare.h"
#include "foundation/strings/strings.h"
#include "foundation/values/error.h"
#include "stack/core/engine_lists.h"

namespace
{

// The members of the acceleratorModifiers set, by bit.
enum : uint32_t
{
    kSetShift = 1u << 0,
    kSetControl = 1u << 1,
    kSetAlt = 1u << 2,
    kSetCommand = 1u << 4,
    kSetOption = 1u << 5,
};

} // namespace

RyStringRef RyButton::GetAcceleratorText() const
{
    return m_accelerator_text != nullptr ? m_accelerator_text.get() : kRyEmptyString;
}

void RyButton::SetAcceleratorText(RyStringRef text)
{
    if (RyStringIsEqualTo(text, GetAcceleratorText(), kRyStringOptionExact)) return;
    m_accelerator_text.reset(RyValueRetain(text));
    RedrawAll();
}

bool RyButton::GetAcceleratorKeyText(RyStringRef &r_text) const
{
    r_text = nullptr;
    if (m_accelerator_key == 0) return true;
    if (m_accelerator_key < 256)
    {
        char16_t unit = char16_t(m_accelerator_key);
        return RyStringCreateWithChars(&unit, 1, r_text);
    }
    const char *name = RyKeyNameForCode(m_accelerator_key);
    return name == nullptr || RyStringCreateWithCString(name, r_text);
}

void RyButton::SetAcceleratorKeyText(RyStringRef text)
{
    uint32_t length = text != nullptr ? RyStringGetLength(text) : 0;
    uint32_t key = 0;
    if (length != 0)
    {
        key = RyStringGetCharAtIndex(text, 0);
        if (length > 1)
        {
            char16_t buffer[32];
            // No key name is longer than the buffer, so a longer text is the character alone.
            if (length <= std::size(buffer))
            {
                RyStringGetChars(text, {0, length}, buffer);
                if (uint32_t code = RyKeyCodeForName({buffer, length})) key = code;
            }
        }
    }
    // The stored key is 16 bits wide, as in stack files; every named key but help fits.
    m_accelerator_key = uint16_t(key);
    if (GetOpenCount() != 0 && RyOpenStacks != nullptr &&
        !RyOpenStacks->ChangeAccelerator(this, m_accelerator_key, m_accelerator_modifiers))
        RyErrorReset();
}

void RyButton::SetAcceleratorModifierSet(uint32_t set)
{
    uint8_t modifiers = 0;
    if ((set & kSetShift) != 0) modifiers |= kRyMenuModifierShift;
    if ((set & (kSetControl | kSetCommand)) != 0) modifiers |= kRyMenuModifierControl;
    if ((set & (kSetAlt | kSetOption)) != 0) modifiers |= kRyMenuModifierAlt;
    m_accelerator_modifiers = modifiers;
    if (GetOpenCount() != 0 && RyOpenStacks != nullptr &&
        !RyOpenStacks->ChangeAccelerator(this, m_accelerator_key, m_accelerator_modifiers))
        RyErrorReset();
}

// A button's mnemonic in the open stacks' tables while it is open: the character of its label
// at the mnemonic's place, lower-cased, and, for a button with a menu, the entry Alt and the key
// open that menu by from another open menu. Items of menus are found by their menu stack.
#include "controls/button/button.h"
#include "foundation/strings/strings.h"
#include "foundation/values/error.h"
#include "stack/core/engine_lists.h"

namespace
{

uint32_t Lowered(uint32_t character)
{
    return character >= 'A' && character <= 'Z' ? character + ('a' - 'A') : character;
}

} // namespace

void RyButton::SetMnemonic(uint8_t mnemonic)
{
    UnregisterMnemonic();
    m_mnemonic = mnemonic;
    RegisterMnemonic();
}

void RyButton::RegisterMnemonic()
{
    if (GetOpenCount() == 0 || m_mnemonic == 0 || m_item_kind != kRyButtonItemKindNone ||
        RyOpenStacks == nullptr || (GetFlags() & kRyObjectFlagDisabled) != 0)
        return;
    RyStringRef label = GetDisplayLabel();
    if (RyStringGetLength(label) < m_mnemonic) return;
    uint32_t character = Lowered(RyStringGetCharAtIndex(label, m_mnemonic - 1u));
    if (!RyOpenStacks->AddMnemonic(this, character)) RyErrorReset();
    if ((!RyStringIsEmpty(GetText()) || !RyNameIsEmpty(GetMenuName())) &&
        !RyOpenStacks->AddMenuMnemonic(this, character))
        RyErrorReset();
}

void RyButton::UnregisterMnemonic()
{
    if (RyOpenStacks == nullptr) return;
    RyOpenStacks->RemoveMnemonic(this);
    RyOpenStacks->RemoveMenuMnemonic(this);
}

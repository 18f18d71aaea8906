// A button's mnemonic while it is open: the character of its label at the mnemonic's place,
// lower-cased, in its own stack's table (by which an open menu finds its items) and, for a
// button that is no menu item, in the open stacks' table; for a button with a menu, also the
// entry Alt and the key open that menu by from another open menu.
#include "controls/button/button.h"
#include "foundation/strings/strings.h"
#include "foundation/values/error.h"
#include "stack/core/engine_lists.h"
#include "stack/core/stack.h"

void RyButton::SetMnemonic(uint8_t mnemonic)
{
    UnregisterMnemonic();
    m_mnemonic = mnemonic;
    RegisterMnemonic();
}

void RyButton::RegisterMnemonic()
{
    uint32_t character = GetOpenCount() != 0 ? GetMnemonicCharacter() : 0;
    if (character == 0) return;
    // An open menu finds its items by key in its own stack's table.
    if (RyStack *stack = GetControlStack();
        stack != nullptr && !stack->AddMnemonic(this, character))
        RyErrorReset();
    if (m_item_kind != kRyButtonItemKindNone || RyOpenStacks == nullptr ||
        (GetFlags() & kRyObjectFlagDisabled) != 0)
        return;
    if (!RyOpenStacks->AddMnemonic(this, character)) RyErrorReset();
    if ((!RyStringIsEmpty(GetText()) || !RyNameIsEmpty(GetMenuName())) &&
        !RyOpenStacks->AddMenuMnemonic(this, character))
        RyErrorReset();
}

void RyButton::UnregisterMnemonic()
{
    if (RyStack *stack = GetControlStack()) stack->RemoveMnemonic(this);
    if (RyOpenStacks == nullptr) return;
    RyOpenStacks->RemoveMnemonic(this);
    RyOpenStacks->RemoveMenuMnemonic(this);
}

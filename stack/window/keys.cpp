// The keys a stack takes itself when its card did not: editing keys run on the selected objects
// and the undo list, the arrows move through the cards (left and right in their order, up and
// down through the recent cards), return activates the card's default button, and any other key
// may be the mnemonic of a button in the stack's own table.
#include "foundation/values/error.h"
#include "objects/engine/event_queue.h"
#include "objects/object/owned_handle.h"
#include "platform/interface/key_lower.h"
#include "script/diagnostic_list.h"
#include "stack/card/card.h"
#include "stack/control/button_control.h"
#include "stack/core/engine_lists.h"
#include "stack/core/stack.h"
#include "stack/pickle/stack_paste.h"
#include "stack/window/engine_view.h"

bool RyNavigationArrows = true;
void (*RyStackPasteHook)() = nullptr;

namespace
{

enum : uint32_t
{
    kKeyBackspace = 0xFF08,
    kKeyReturn = 0xFF0D,
    kKeyLeft = 0xFF51,
    kKeyUp = 0xFF52,
    kKeyRight = 0xFF53,
    kKeyDown = 0xFF54,
    kKeyInsert = 0xFF63,
    kKeyEnter = 0xFF8D,
    kKeyDelete = 0xFFFF,
    kKeyCopy = 0x1004FF02,
    kKeyCut = 0x1004FF03,
    kKeyPaste = 0x1004FF04,
    kKeyUndo = 0x1004FF65,
};

constexpr uint16_t kShift = 1, kControl = 2, kAlt = 4;

// The selection's own errors are not a script's.
void Selection(bool (RySelectionList::*operation)())
{
    if (RySelection == nullptr) return;
    RyErrorLock++;
    (void)(RySelection->*operation)();
    RyErrorLock--;
}

// The objects go to the top stack: it becomes the default stack first.
void Paste()
{
    if (RyObject *top = RyObjectHandle::Get(RyTopStack))
        RyObjectHandle::AssignFromObject(RyDefaultStack, top);
    if (RyStackPasteHook != nullptr) RyStackPasteHook();
}

void Undo()
{
    if (RyUndo != nullptr) (void)RyUndo->Undo();
}

// The stack shows the card: the old one closes and the new one opens in its place.
void GoTo(RyStack &stack, RyCard *card)
{
    RyCard *current = stack.GetCurrentCard();
    if (card == nullptr || card == current) return;
    if (current != nullptr) current->Close();
    stack.SetCurrentCard(card);
    card->Open();
    bool document =
        stack.GetMode() == kRyStackModeEditable || stack.GetMode() == kRyStackModeTopLevel;
    if (document && RyRecentCards != nullptr && !RyRecentCards->Add(card)) RyErrorReset();
}

bool Navigate(RyStack &stack, uint32_t key, bool control)
{
    if (stack.GetMode() >= 7 || !RyNavigationArrows) return false;
    RyCard *current = stack.GetCurrentCard();
    RyCard *first = stack.GetCards();
    if (current == nullptr || first == nullptr) return false;
    switch (key)
    {
    case kKeyLeft:
        GoTo(stack, control ? first : static_cast<RyCard *>(current->Prev()));
        return true;
    case kKeyRight:
        GoTo(stack, control ? static_cast<RyCard *>(first->Prev())
                            : static_cast<RyCard *>(current->Next()));
        return true;
    case kKeyUp:
    case kKeyDown:
        if (RyRecentCards == nullptr) return true;
        if (control)
            RyRecentCards->GoToEnd(key == kKeyUp);
        else
            RyRecentCards->GoRelative(key == kKeyUp ? -1 : 1);
        return true;
    default:
        return false;
    }
}

uint32_t Lowered(uint32_t key)
{
    return key >= 'A' && key <= 'Z' ? key + ('a' - 'A') : key;
}

bool Activatable(const RyObject &button)
{
    return button.IsVisible(false) && (button.GetFlags() & kRyObjectFlagDisabled) == 0;
}

} // namespace

bool RyStack::TakeMnemonic(uint32_t key)
{
    key = RyKeyCodeToLower(key);
    RyObject *found = m_mnemonics.Find(key, Activatable);
    if (found == nullptr) return false;
    // The button may go while it runs: it is held until it is done.
    RyOwnedHandle held = RyOwnedHandle::Retaining(found->GetHandle());
    // As by its accelerator: a button may take the key itself, anything else acts as clicked.
    RyButtonControl *taker = RyButtonControlOf(found);
    if (taker == nullptr || !taker->ActivateForKey(key))
        RyStackActivateButton(found, RyInputState.modifiers);
    return true;
}

bool RyStack::TakeKey(uint32_t key)
{
    uint16_t modifiers = RyInputState.modifiers;
    bool shift = (modifiers & kShift) != 0, control = (modifiers & kControl) != 0,
         alt = (modifiers & kAlt) != 0;
    switch (key)
    {
    case kKeyBackspace:
        if (alt)
            Undo();
        else
            Selection(&RySelectionList::Delete);
        return true;
    case kKeyUndo:
        Undo();
        return true;
    case kKeyReturn:
    case kKeyEnter:
        if (!control && !alt)
            if (RyCard *card = GetCurrentCard())
                if (RyObject *button = card->GetDefaultButton())
                {
                    RyStackActivateButton(button, modifiers);
                    return true;
                }
        break;
    case kKeyLeft:
    case kKeyRight:
    case kKeyUp:
    case kKeyDown:
        return Navigate(*this, key, control);
    case kKeyInsert:
        if (shift)
            Paste();
        else
            Selection(&RySelectionList::Copy);
        return true;
    case kKeyDelete:
        if (alt)
            Undo();
        else
            Selection(shift ? &RySelectionList::Cut : &RySelectionList::Delete);
        return true;
    case kKeyCopy:
        Selection(&RySelectionList::Copy);
        return true;
    case kKeyCut:
        Selection(&RySelectionList::Cut);
        return true;
    case kKeyPaste:
        Paste();
        return true;
    default:
        break;
    }
    if (control && RyLookAndFeel != 2) switch (Lowered(key))
        {
        case 'c':
            Selection(&RySelectionList::Copy);
            return true;
        case 'x':
            Selection(&RySelectionList::Cut);
            return true;
        case 'v':
            Paste();
            return true;
        case 'z':
            Undo();
            return true;
        default:
            break;
        }
    return TakeMnemonic(key);
}

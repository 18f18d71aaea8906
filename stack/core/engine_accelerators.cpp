// The open-stacks list's key bindings and its font refresh. A binding names its button (and, for
// an accelerator, the stack it was made for) through handles: a button that is deleted while
// bound leaves a dead entry, which the next lookup drops, so no lookup ever reaches it.
#include <algorithm>
#include <iterator>
#include <new>

#include "foundation/values/number.h"
#include "foundation/values/owned.h"
#include "objects/engine/event_queue.h"
#include "objects/engine/predefined_names.h"
#include "objects/object/object.h"
#include "objects/object/owned_handle.h"
#include "stack/control/button_control.h"
#include "stack/core/engine_lists.h"
#include "stack/core/stack.h"

namespace
{

// Bits of RyInputState.modifiers. HandleAccelerator compares the low three only and, for some
// characters, leaves out the shift bit as well.
constexpr uint32_t kModifierShift = 1;
constexpr uint32_t kAllModifiers = 7;
// A key code that carries a character in its low 21 bits.
constexpr uint32_t kCharacterTag = 0x01000000;

// The character a key stands for, 0 for none.
uint32_t CharacterOfKey(uint32_t key)
{
    // Plain and tagged codes come to the same character: 0x41 and 0x01000041 both give 0x41. Codes
    // from 127 up without the tag give 0 and are matched as keys, not characters.
    if (key <= 126) return key;
    if ((key & 0xFF000000) == kCharacterTag) return key & 0x1FFFFF;
    return 0;
}

} // namespace

void RyStackActivateButton(RyObject *button, uint32_t modifiers)
{
    // Set before the messages go out, so that handlers reading the input state see the modifiers
    // of this key press. They are not put back afterwards.
    RyInputState.modifiers = uint16_t(modifiers);
    RyOwned<RyNumber> first;
    if (!RyNumberCreateWithInteger(1, first.out())) return;
    // Only an error ends the click here; after any other status, mouseUp can still follow.
    if (button->MessageWithValue(kRyMouseDownName, RyValueOf(first.get())) == kRyExecStatusError)
        return;
    if (RyObjectHandle::IsValid(button->GetHandle()))
        button->MessageWithValue(kRyMouseUpName, RyValueOf(first.get()));
}

void RyStackList::EraseAccelerator(std::map<uint64_t, Accelerator>::iterator entry)
{
    // Several bindings can share a key, so the index entry is found by its number within the key's
    // range. This comes before the map entry is erased, because both key and number are read from
    // it.
    auto [first, last] = m_accelerator_keys.equal_range(entry->second.key);
    for (auto at = first; at != last; ++at)
        if (at->second == entry->first)
        {
            m_accelerator_keys.erase(at);
            break;
        }
    // Gives back what AddAccelerator retained. The iterator passed in is invalid after the erase,
    // so callers step past it first or stop using it.
    RyObjectHandle::Release(entry->second.button);
    RyObjectHandle::Release(entry->second.stack);
    m_accelerators.erase(entry);
}

void RyStackList::ReleaseBindings()
{
    // Handles are released one by one, but the key index is simply cleared, since no entry
    // survives that it would have to match.
    for (auto &[number, entry] : m_accelerators)
    {
        RyObjectHandle::Release(entry.button);
        RyObjectHandle::Release(entry.stack);
    }
    m_accelerators.clear();
    m_accelerator_keys.clear();
    for (std::vector<Mnemonic> *table : {&m_mnemonics, &m_menu_mnemonics})
    {
        for (Mnemonic &entry : *table)
            RyObjectHandle::Release(entry.button);
        table->clear();
    }
}

void RyStackList::PurgeBindings()
{
    for (auto entry = m_accelerators.begin(); entry != m_accelerators.end();)
    {
        // Taken before the erase, which invalidates only the iterator of the entry removed.
        auto next = std::next(entry);
        // Only a dead button removes an accelerator. One whose stack has gone stays, and
        // HandleAccelerator passes over it.
        if (!RyObjectHandle::IsValid(entry->second.button)) EraseAccelerator(entry);
        entry = next;
    }
    for (std::vector<Mnemonic> *table : {&m_mnemonics, &m_menu_mnemonics})
        std::erase_if(*table,
                      [](Mnemonic &entry)
                      {
                          // The predicate runs once for each element, so releasing the handle
                          // inside it happens exactly once for each entry removed.
                          if (RyObjectHandle::IsValid(entry.button)) return false;
                          RyObjectHandle::Release(entry.button);
                          return true;
                      });
}

bool RyStackList::AddAccelerator(RyObject *button, RyStack *stack, uint32_t key, uint8_t modifiers)
{
    if (button == nullptr) return false;
    try
    {
        // Numbers only grow, so they record the order in which bindings were made;
        // HandleAccelerator sorts by them. A failed add uses its number up.
        uint64_t number = m_next_accelerator++;
        // The index entry goes in first and is taken out again if the map entry cannot be made, so
        // the index is not left naming a binding that does not exist. The rethrow then reaches the
        // outer catch, which reports false.
        m_accelerator_keys.emplace(key, number);
        try
        {
            m_accelerators.emplace(
                number,
                Accelerator{RyObjectHandle::Retain(button->GetHandle()),
                            stack != nullptr ? RyObjectHandle::Retain(stack->GetHandle()) : nullptr,
                            key, modifiers});
        }
        catch (const std::bad_alloc &)
        {
            auto [first, last] = m_accelerator_keys.equal_range(key);
            for (auto at = first; at != last; ++at)
                if (at->second == number)
                {
                    m_accelerator_keys.erase(at);
                    break;
                }
            throw;
        }
        return true;
    }
    catch (const std::bad_alloc &)
    {
        return false;
    }
}

void RyStackList::RemoveAccelerators(RyObject *button, RyStack *stack)
{
    for (auto entry = m_accelerators.begin(); entry != m_accelerators.end();)
    {
        auto next = std::next(entry);
        bool matches = RyObjectHandle::Get(entry->second.button) == button &&
                       (stack == nullptr || RyObjectHandle::Get(entry->second.stack) == stack);
        if (matches)
        {
            EraseAccelerator(entry);
            // With a stack given, one call removes one binding, the oldest that matches. With none
            // given, the loop goes on and removes all the button's bindings.
            if (stack != nullptr) return;
        }
        entry = next;
    }
}

bool RyStackList::ChangeAccelerator(RyObject *button, uint32_t key, uint8_t modifiers)
{
    // The map is ordered by number, so a button with several bindings has its oldest one changed.
    for (auto &[number, entry] : m_accelerators)
        if (RyObjectHandle::Get(entry.button) == button)
        {
            // Skipped for an unchanged key, where the index is already right and only the
            // modifiers may differ.
            if (entry.key != key)
            {
                try
                {
                    // The new index entry is added before the old one is removed: if memory runs
                    // out, the binding still works under its old key with its old modifiers.
                    m_accelerator_keys.emplace(key, number);
                }
                catch (const std::bad_alloc &)
                {
                    return false;
                }
                auto [first, last] = m_accelerator_keys.equal_range(entry.key);
                for (auto at = first; at != last; ++at)
                    if (at->second == number)
                    {
                        m_accelerator_keys.erase(at);
                        break;
                    }
                entry.key = key;
            }
            entry.modifiers = modifiers;
            return true;
        }
    // No binding yet, so one is made for the stack that the button is on. A null button gets false
    // from AddAccelerator.
    RyObject *stack = button != nullptr ? button->GetStack() : nullptr;
    return AddAccelerator(button, static_cast<RyStack *>(stack), key, modifiers);
}

bool RyStackList::HandleAccelerator(uint32_t key)
{
    uint32_t character = CharacterOfKey(key);
    bool lower_case = character >= 'a' && character <= 'z';
    // Shift counts for lower-case letters and for keys without a character, and is ignored for
    // other characters. With modifier bits 3 held, 'A' compares as 2 and matches bindings stored
    // with 2 or 3, while 'a' matches only those with 3.
    uint32_t mask = lower_case || character == 0 ? kAllModifiers : kAllModifiers & ~kModifierShift;
    uint32_t state = RyInputState.modifiers & mask;
    uint32_t wanted = character != 0 ? character : key;
    // The stacks with a menu bar of their own have none in this build, so the open stacks'
    // buttons are all there is to look through.
    // Only the entries of the key are looked at, in the order they were made; a dead one met
    // on the way goes.
    std::vector<uint64_t> numbers;
    // The numbers are copied out first because EraseAccelerator, called in the loop below, removes
    // entries from the very range being walked.
    try
    {
        auto [first, last] = m_accelerator_keys.equal_range(wanted);
        for (auto at = first; at != last; ++at)
            numbers.push_back(at->second);
    }
    catch (const std::bad_alloc &)
    {
        return false;
    }
    // The index keeps equal keys in the order they were inserted, and ChangeAccelerator inserts an
    // old number anew, so index order alone would not be the order of making.
    std::sort(numbers.begin(), numbers.end());
    for (uint64_t number : numbers)
    {
        auto found = m_accelerators.find(number);
        if (found == m_accelerators.end()) continue;
        if (!RyObjectHandle::IsValid(found->second.button))
        {
            EraseAccelerator(found);
            continue;
        }
        const Accelerator &entry = found->second;
        if ((entry.modifiers & mask) != state) continue;
        RyStack *stack = static_cast<RyStack *>(RyObjectHandle::Get(entry.stack));
        // The stack must still be on this list; otherwise the search goes on to the next binding
        // of the key.
        if (stack == nullptr || Find(stack) == nullptr) continue;
        // The entry may go while the button runs: what it named is taken first.
        RyOwnedHandle button = RyOwnedHandle::Retaining(entry.button);
        // A button may take the key itself (a menu finds the item it chooses); anything else
        // acts as clicked.
        RyButtonControl *taker = RyButtonControlOf(RyObjectHandle::Get(button));
        // The button is given the masked state, so a shift bit ignored in matching is missing from
        // the modifiers it sees too. The first match ends the search, whatever its handlers do.
        if (taker == nullptr || !taker->ActivateForKey(wanted))
            RyStackActivateButton(RyObjectHandle::Get(button), state);
        return true;
    }
    return false;
}

bool RyStackList::AddMnemonic(RyObject *button, uint32_t character)
{
    if (button == nullptr) return false;
    try
    {
        // Duplicates are not looked for: a button added twice has two entries, and RemoveMnemonic
        // takes away one for each call.
        m_mnemonics.push_back({RyObjectHandle::Retain(button->GetHandle()), character});
        return true;
    }
    catch (const std::bad_alloc &)
    {
        return false;
    }
}

void RyStackList::RemoveMnemonic(RyObject *button)
{
    for (auto entry = m_mnemonics.begin(); entry != m_mnemonics.end(); ++entry)
        if (RyObjectHandle::Get(entry->button) == button)
        {
            RyObjectHandle::Release(entry->button);
            m_mnemonics.erase(entry);
            return;
        }
}

RyObject *RyStackList::FindMnemonic(uint32_t character)
{
    // Dead entries go first, which is why the button below can be used without a null test.
    PurgeBindings();
    // The order of the stacks decides before the order of binding: when two stacks have a button
    // for the same character, the stack earlier in the list wins.
    for (uint32_t index = 0; RyStack *stack = At(index); index++)
        for (const Mnemonic &entry : m_mnemonics)
        {
            RyObject *button = RyObjectHandle::Get(entry.button);
            if (entry.character == character && button->GetStack() == stack) return button;
        }
    return nullptr;
}

bool RyStackList::AddMenuMnemonic(RyObject *button, uint32_t character)
{
    if (button == nullptr) return false;
    try
    {
        m_menu_mnemonics.push_back({RyObjectHandle::Retain(button->GetHandle()), character});
        return true;
    }
    catch (const std::bad_alloc &)
    {
        return false;
    }
}

void RyStackList::RemoveMenuMnemonic(RyObject *button)
{
    for (auto entry = m_menu_mnemonics.begin(); entry != m_menu_mnemonics.end(); ++entry)
        if (RyObjectHandle::Get(entry->button) == button)
        {
            RyObjectHandle::Release(entry->button);
            m_menu_mnemonics.erase(entry);
            return;
        }
}

RyObject *RyStackList::FindMenuMnemonic(uint32_t character)
{
    PurgeBindings();
    for (const Mnemonic &entry : m_menu_mnemonics)
    {
        RyObject *button = RyObjectHandle::Get(entry.button);
        // Here the order of binding decides, and the button's stack only has to be on the list,
        // unlike in FindMnemonic.
        if (entry.character == character && Find(static_cast<RyStack *>(button->GetStack())))
            return button;
    }
    return nullptr;
}

uint32_t RyStackList::GetAcceleratorCount()
{
    // The count is of live bindings, so asking for it can shrink all three tables.
    PurgeBindings();
    return uint32_t(m_accelerators.size());
}

uint32_t RyStackList::GetMnemonicCount()
{
    PurgeBindings();
    return uint32_t(m_mnemonics.size());
}

void RyStackList::RecomputeFonts()
{
    for (uint32_t index = 0; RyStack *stack = At(index); index++)
        stack->RecomputeFonts();
}

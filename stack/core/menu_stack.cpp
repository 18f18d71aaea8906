// A stack shown as a button's menu: made from the controls a menu builder hands it, one card
// of the given size, and asked which of its items a typed accelerator chooses.
#include <algorithm>
#include <new>

#include "foundation/values/error.h"
#include "stack/card/card.h"
#include "stack/control/button_control.h"
#include "stack/core/stack.h"

RyMenuButtons::~RyMenuButtons()
{
    for (RyObjectHandle *handle : m_buttons)
        RyObjectHandle::Release(handle);
}

bool RyMenuButtons::Add(RyObject *button)
{
    try
    {
        m_buttons.push_back(RyObjectHandle::Retain(button->GetHandle()));
        return true;
    }
    catch (const std::bad_alloc &)
    {
        return RyErrorThrowOutOfMemory();
    }
}

void RyMenuButtons::Remove(RyObject *button)
{
    auto found =
        std::find_if(m_buttons.begin(), m_buttons.end(),
                     [&](RyObjectHandle *handle) { return RyObjectHandle::Get(handle) == button; });
    if (found == m_buttons.end()) return;
    RyObjectHandle::Release(*found);
    m_buttons.erase(found);
}

size_t RyMenuButtons::Count() const
{
    return size_t(std::count_if(m_buttons.begin(), m_buttons.end(),
                                [](RyObjectHandle *handle)
                                { return RyObjectHandle::IsValid(handle); }));
}

bool RyStack::SetUpAsMenu(RyControl *const *controls, uint32_t count, uint16_t width,
                          uint16_t height)
{
    auto *card = new (std::nothrow) RyCard;
    if (card == nullptr) return RyErrorThrowOutOfMemory();
    card->SetId(NextObjectId());
    AddCard(card);
    for (uint32_t i = 0; i < count; i++)
    {
        controls[i]->SetId(NextObjectId());
        card->AttachControl(controls[i], nullptr);
    }
    SetRect({0, 0, width, height});
    SetMenu(true);
    return true;
}

bool RyStack::FindAcceleratorItem(uint32_t key, uint16_t modifiers, RyStringRef &r_pick,
                                  bool &r_disabled)
{
    RyCard *card = GetCurrentCard();
    RyCardControlRef *first = card != nullptr ? card->GetControls() : nullptr;
    RyCardControlRef *ref = first;
    if (ref != nullptr) do
        {
            if (RyButtonControl *button = RyButtonControlOf(ref->GetControl()))
                if (button->FindAcceleratorItem(key, modifiers, r_pick, r_disabled)) return true;
            ref = ref->GetNext();
        } while (ref != first);
    return false;
}

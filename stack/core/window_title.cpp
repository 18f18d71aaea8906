// The window title: the label when there is one, else the stack's name with the number of the
// current card when there are several, marked with "*" while the stack is editable; while a
// background is edited the title says which.
#include "foundation/strings/format.h"
#include "foundation/strings/string_compare.h"
#include "foundation/values/error.h"
#include "foundation/values/owned.h"
#include "platform/interface/screen_context.h"
#include "script/property_ids.h"
#include "stack/card/card.h"
#include "stack/core/stack.h"
#include "stack/window/redraw.h"

namespace
{

// The 1-based place of the current card, and the count of cards.
void CountToCurrent(RyCard *cards, RyCard *current, uint32_t &r_number, uint32_t &r_count)
{
    r_number = 0;
    r_count = 0;
    RyCard *card = cards;
    if (card == nullptr) return;
    do
    {
        r_count++;
        if (card == current) r_number = r_count;
        card = static_cast<RyCard *>(card->Next());
    } while (card != cards);
}

} // namespace

void RyStack::InvalidateTitle()
{
    // The last title shown stays, so that the screen hears only of a changed one.
    SetState(true, kRyStackStateTitleStale);
    m_update_pending = true;
    RyRedrawSetScreenDirty();
}

void RyStack::BuildWindowTitle()
{
    if (GetOpenCount() == 0 || RyNameIsEmpty(GetName()) || !HasWindow()) return;
    RyStringRef label = GetTitle();
    bool labelled = !RyStringIsEmpty(label);
    RyStringRef base = labelled ? label : RyNameGetString(GetName());
    uint32_t number, count;
    CountToCurrent(m_cards, m_current_card, number, count);
    RyStringRef title = nullptr;
    bool made;
    if (m_editing_group != nullptr)
    {
        RyOwned<RyString> group;
        made = m_editing_group->FormatNameProperty(kRyPropertyShortName, 0, group.out()) &&
               RyStringFormat(title, "%@ (%s \"%@\")", base, "background", group.get());
    }
    else if (!labelled && m_mode == kRyStackModeEditable)
        made = count <= 1 ? RyStringFormat(title, "%@ *", base)
                          : RyStringFormat(title, "%@ (%u) *", base, number);
    else if (!labelled && m_mode == kRyStackModeTopLevel && count > 1)
        made = RyStringFormat(title, "%@ (%u)", base, number);
    else
        made = RyStringFormat(title, "%@", base);
    if (!made)
    {
        RyErrorReset();
        return;
    }
    RyOwned<RyString> built(title);
    SetState(false, kRyStackStateTitleStale);
    if (m_window_title != nullptr && RyStringIsEqualTo(m_window_title, built, kRyStringOptionExact))
        return;
    m_window_title.reset(built.take());
    RyScreenContextGet().SetWindowTitle(m_window, m_window_title.get());
}

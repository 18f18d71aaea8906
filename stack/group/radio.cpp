// Which child buttons of a group are hilited on a card, and the radio behaviour that keeps at
// most one radio button of a group hilited.
#include "stack/control/button_control.h"
#include "stack/group/group.h"

namespace
{

// The child buttons of a group in layer order, bottom first.
template <typename Visit> void ForEachButton(RyGroup &group, Visit visit)
{
    // The child list is a ring in which the last child's Next is the first again. The walk
    // therefore ends on coming back to its start, and an empty group has to be ruled out before
    // the do loop.
    RyControl *first = group.GetChildList();
    RyControl *child = first;
    if (child != nullptr) do
        {
            // Read before the visitor runs, so the step onward does not depend on the child just
            // visited.
            RyControl *next = static_cast<RyControl *>(child->Next());
            // Other controls are passed over, so they take no number in the counts below. A
            // visitor returning false ends the walk.
            if (RyButtonControl *button = RyButtonControlOf(child))
                if (!visit(*button)) return;
            child = next;
        } while (child != first);
}

// The right and bottom edges lie outside: with x 10 and width 20, points 10 to 29 are in.
bool Contains(const RyRectangle &rect, int32_t x, int32_t y)
{
    return x >= rect.x && y >= rect.y && x < rect.x + int32_t(rect.width) &&
           y < rect.y + int32_t(rect.height);
}

} // namespace

void RyGroup::UpdateRadioHilites(uint32_t part, RyControl *control)
{
    if ((GetFlags() & kRyGroupFlagRadioBehavior) == 0) return;
    RyButtonControl *chosen = RyButtonControlOf(control);
    if (chosen == nullptr || !chosen->IsRadioStyle()) return;
    // A button not yet hilited counts while the mouse is pressed on it.
    if (!chosen->GetHiliteForCard(part) &&
        !(chosen->HasState(kRyControlStatePressed) &&
          Contains(chosen->GetRect(), GetLastMouseX(), GetLastMouseY())))
        return;
    ForEachButton(*this,
                  [&](RyButtonControl &button)
                  {
                      // Only other radio buttons are cleared; the chosen one is not hilited here.
                      if (&button != chosen && button.IsRadioStyle())
                          (void)button.SetHiliteForCard(part, false);
                      return true;
                  });
}

RyButtonControl *RyGroup::GetHilitedButton(uint32_t part)
{
    // With no child pressed this stays null, which no visited button's address equals.
    RyControl *pressed = m_child_pressed != 0 ? GetMouseControl() : nullptr;
    RyButtonControl *found = nullptr;
    ForEachButton(*this,
                  [&](RyButtonControl &button)
                  {
                      if (&button != pressed && button.GetHiliteForCard(part)) found = &button;
                      return found == nullptr;
                  });
    return found;
}

uint32_t RyGroup::GetHilitedButtonNumber(uint32_t part)
{
    RyControl *pressed = m_child_pressed != 0 ? GetMouseControl() : nullptr;
    uint32_t number = 0, found = 0;
    ForEachButton(*this,
                  [&](RyButtonControl &button)
                  {
                      // Counted before the test, so a pressed button keeps its place though it is
                      // not reported. With buttons 2 and 3 hilited the result is 2, or 3 while
                      // button 2 is pressed; 0 means none.
                      number++;
                      if (&button != pressed && button.GetHiliteForCard(part)) found = number;
                      return found == 0;
                  });
    return found;
}

bool RyGroup::SetHilitedButtons(uint32_t part,
                                bool (*picks)(RyButtonControl &, uint32_t, const void *),
                                const void *data)
{
    uint32_t number = 0;
    bool stored = true;
    ForEachButton(*this,
                  [&](RyButtonControl &button)
                  {
                      number++;
                      // The first failed store ends the walk, leaving the buttons above as they
                      // were.
                      stored = button.SetHiliteForCard(part, picks(button, number, data));
                      return stored;
                  });
    return stored;
}

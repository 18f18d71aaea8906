// The card's default button: the one its Return key activates and that shows the default ring.
// A button with the default flag becomes it as it first opens, and the card remembers it as its
// own default when it opens. A push button with a border acts as the default while it has the
// focus; when the card has a default of its own, the ring moves to the focused button and goes
// back when the focus leaves it.
#include "controls/button/button.h"
#include "stack/card/card.h"
#include "stack/window/engine_view.h"

namespace
{

constexpr uint16_t kDefaultRingOutset = 4;
constexpr uint16_t kWindows95DefaultRingOutset = 1;
// The card's drawing index counts on no focus outset reaching further.
static_assert(kDefaultRingOutset <= kRyControlRingOutsetBound &&
              kWindows95DefaultRingOutset <= kRyControlRingOutsetBound);

bool TakesDefaultWithFocus(uint32_t flags)
{
    return (flags & kRyButtonStyleMask) == kRyButtonStyleStandard &&
           (flags & kRyObjectFlagShowBorder) != 0;
}

} // namespace

uint16_t RyButton::GetFocusOutset() const
{
    uint16_t outset = 0;
    if (HasState(kRyButtonStateDefault))
        outset =
            RyLookAndFeel == kRyLookWindows95 ? kWindows95DefaultRingOutset : kDefaultRingOutset;
    uint32_t flags = GetFlags();
    if (RyLookAndFeel == kRyLookMotif && HasState(kRyControlStateFocused) &&
        ((flags & kRyObjectFlagShowBorder) != 0 || (flags & kRyButtonFlagAutoArm) == 0) &&
        (GetExtraFlags() & kRyObjectExtraHideFocusBorder) == 0 && !IsTabbed())
        outset = uint16_t(outset + RyFocusBorderWidth);
    return outset;
}

void RyButton::SetDefaultState(bool on)
{
    if (HasState(kRyButtonStateDefault) == on) return;
    uint16_t before = GetFocusOutset();
    ChangeState(on, kRyButtonStateDefault);
    RedrawWithOutset(before);
}

void RyButton::SetDefault(bool on)
{
    if (!ChangeFlag(on, kRyButtonFlagDefault)) return;
    RyCard *card = GetCard();
    if (GetOpenCount() == 0 || card == nullptr || IsCurrentDefault() == on) return;
    if (on)
        card->SetActingDefaultButton(this);
    else
        card->ForgetButton(this);
    SetDefaultState(on);
}

void RyButton::TakeDefaultWithFocus()
{
    RyCard *card = GetCard();
    if (card == nullptr || !TakesDefaultWithFocus(GetFlags())) return;
    RyObject *previous = card->GetActingDefaultButton();
    card->SetActingDefaultButton(this);
    RyObject *designated = card->GetDesignatedDefaultButton();
    if (designated == nullptr) return;
    for (RyObject *other : {previous, designated})
        if (other != nullptr && other != this)
            if (RyButtonControl *button = RyButtonControlOf(other)) button->SetDefaultState(false);
    SetDefaultState(true);
}

void RyButton::ReturnDefaultWithFocus()
{
    RyCard *card = GetCard();
    if (card == nullptr || !TakesDefaultWithFocus(GetFlags())) return;
    if (card->GetActingDefaultButton() == this) card->SetActingDefaultButton(nullptr);
    if ((GetFlags() & kRyButtonFlagDefault) != 0) return;
    SetDefaultState(false);
    // The card's own default shows its ring again unless another button has taken it.
    RyObject *acting = card->GetActingDefaultButton();
    RyObject *designated = card->GetDesignatedDefaultButton();
    if (designated != nullptr && designated != this && (acting == nullptr || acting == designated))
        if (RyButtonControl *button = RyButtonControlOf(designated)) button->SetDefaultState(true);
}

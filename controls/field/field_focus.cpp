// The field's keyboard focus and caret blink. An editable field says "openField" as it takes
// the focus and "closeField" (after an edit) or "exitField" as it loses it; a locked field or a
// list says "focusIn" and "focusOut". While an editable field has the focus the caret shows
// and hides every "blinkrate" milliseconds, through a timed message the field posts itself.
#include "controls/field/field.h"
#include "foundation/values/error.h"
#include "foundation/values/name.h"
#include "objects/object/owned_handle.h"
#include "platform/interface/input_state.h"
#include "platform/interface/screen_context.h"
#include "stack/core/object_messages.h"

namespace
{

bool s_caret_shown = false;

RyOwned<RyName> BlinkName()
{
    RyOwned<RyName> name;
    if (!RyNameCreateWithNativeChars("internal", 8, name.out())) RyErrorReset();
    return name;
}

} // namespace

bool RyFieldIsCaretShown()
{
    return s_caret_shown;
}

void RyField::PostBlink()
{
    RyOwned<RyName> blink = BlinkName();
    if (blink == nullptr || !RyScreenContextGet().DelayMessage(GetHandle(), blink, RyBlinkRate))
        RyErrorReset();
}

void RyField::KeyFocusIn()
{
    if (GetOpenCount() == 0 || HasState(kRyControlStateFocused) ||
        (GetFlags() & kRyObjectFlagTraversalOn) == 0)
        return;
    ChangeState(true, kRyControlStateFocused);
    ChangeState(false, kRyFieldStateTextChanged);
    if (auto *other = dynamic_cast<RyField *>(RyFieldGetSelected());
        other != nullptr && other != this)
        other->ClearSelection();
    ClearFound();
    bool list = (GetFlags() & kRyFieldFlagListBehavior) != 0;
    bool locked = (GetFlags() & kRyFieldFlagLockText) != 0;
    if (!list)
    {
        PostBlink();
        // The keyboard bringing the focus to an autotab field takes its whole text; a click
        // puts the caret where it lands.
        bool from_press = RyMouseButtons != 0;
        if (!from_press && (GetFlags() & kRyFieldFlagAutoTab) != 0)
            SelectRange(0, 0, GetTextLength(0));
        else if (RyFieldGetSelected() != this)
            SelectRange(0, m_selection_start, m_selection_end);
        s_caret_shown = true;
        RedrawAll();
    }
    RyObjectSend(*this, !list && !locked ? "openField" : "focusIn");
}

void RyField::KeyFocusOut()
{
    // The input method's string goes with the focus, whatever the field thought it had.
    if (RyFieldGetSelected() == this) StopComposition(false, true);
    if (!HasState(kRyControlStateFocused)) return;
    ChangeState(false, kRyControlStateFocused);
    RyOwnedHandle self = RyOwnedHandle::Retaining(GetHandle());
    if ((GetFlags() & kRyFieldFlagListBehavior) != 0)
    {
        if (RyFieldGetSelected() == this) ClearSelection();
        RyObjectSend(*this, "focusOut");
        return;
    }
    if (RyOwned<RyName> blink = BlinkName(); blink != nullptr)
        RyScreenContextGet().CancelMessages(GetHandle(), blink);
    if (s_caret_shown)
    {
        s_caret_shown = false;
        RedrawAll();
    }
    bool edited = HasState(kRyFieldStateTextChanged);
    const char *message = (GetFlags() & kRyFieldFlagLockText) != 0 ? "focusOut"
                          : edited                                 ? "closeField"
                                                                   : "exitField";
    RyObjectSend(*this, message);
    // The handler may have deleted the field, or given it the focus back.
    if (!RyObjectHandle::IsValid(self) || HasState(kRyControlStateFocused)) return;
    if (edited) ChangeState(false, kRyFieldStateTextChanged);
    if (RyFieldGetSelected() == this && m_selection_end == m_selection_start)
        RyFieldSetSelected(nullptr);
}

void RyField::Timer(RyNameRef message, RyParameter *parameters)
{
    if (DragScrollStep(message)) return;
    RyOwned<RyName> blink = BlinkName();
    if (blink == nullptr || !RyNameIsEqualToCaseless(message, blink))
    {
        RyFieldControl::Timer(message, parameters);
        return;
    }
    // A blink that outlived the focus ends the chain.
    if (GetOpenCount() == 0 || !HasState(kRyControlStateFocused)) return;
    s_caret_shown = !s_caret_shown;
    RedrawAll();
    PostBlink();
}

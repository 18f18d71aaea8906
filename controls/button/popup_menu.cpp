// The menu at a point of the screen: the template button copied (so that what a script set on
// it shows here too), made a popup menu of the text, opened on the screen and waited for as a
// modal window is, the engine dispatching meanwhile; the button goes once the menu has closed.
#include "controls/button/popup_menu.h"

#include <memory>

#include "controls/button/button.h"
#include "foundation/values/error.h"
#include "foundation/values/owned.h"
#include "platform/interface/screen_context.h"
#include "platform/interface/wait_state.h"
#include "script/run_state.h"
#include "stack/core/lock_state.h"
#include "stack/core/templates.h"

namespace
{

// Each wait's limit, in seconds: any event ends it sooner.
constexpr double kWaitStep = 10.0;

// Keeps the pick instead of sending it.
class PickHolder final : public RyButtonPickHandler
{
  public:
    bool Handle(RyButton &, RyStringRef pick, RyStringRef) override
    {
        m_pick.reset(RyValueRetain(pick));
        return true;
    }
    RyOwned<RyString> m_pick;
};

std::unique_ptr<RyButton> NewMenuButton()
{
    RyObject *model = RyTemplateGet(kRyTemplateButton);
    if (auto *button = dynamic_cast<RyButton *>(model))
    {
        if (RyControl *copy = button->Clone(false, 0, false))
        {
            if (auto *made = dynamic_cast<RyButton *>(copy)) return std::unique_ptr<RyButton>(made);
            delete copy;
        }
        RyErrorReset();
    }
    // No template (a reset that could not make one): the class's defaults.
    return std::unique_ptr<RyButton>(new (std::nothrow) RyButton);
}

} // namespace

bool RyPopupMenuRun(RyStringRef text, RyPoint at, RyStringRef &r_pick)
{
    std::unique_ptr<RyButton> button = NewMenuButton();
    if (button == nullptr) return false;
    PickHolder holder;
    button->SetPickHandler(&holder);
    button->SetStyle(kRyButtonStyleMenu);
    button->SetMenuMode(kRyMenuModePopup);
    // Whichever button opened the menu, any button picks in it.
    button->SetMenuMouseButton(0);
    button->SetText(text);
    if (!button->OpenMenuOnScreen(at))
    {
        RyErrorReset();
        button->DetachMenu(true);
        return false;
    }
    RyScreenContext &screen = RyScreenContextGet();
    while (button->HasState(kRyButtonStateMenuOpen) && RyQuitFlag == 0)
    {
        RyResetLockState(false);
        if ((RyPendingActions & kRyPendingScreenUpdate) != 0)
            RyEngineDoPendingActions(kRyPendingScreenUpdate);
        screen.HandleSignals();
        if (screen.Wait(kWaitStep, true, true)) break;
    }
    if (button->HasState(kRyButtonStateMenuOpen)) button->CloseMenu(true, true);
    button->SetPickHandler(nullptr);
    button->DetachMenu(true);
    if (holder.m_pick == nullptr) return false;
    r_pick = holder.m_pick.take();
    return true;
}

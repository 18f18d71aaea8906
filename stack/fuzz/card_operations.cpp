// Card operations in any order on one card of one stack: each byte picks an operation (add,
// attach, detach, move, remove, relayer, delete, open or close, focus, the stack's window
// opened in a mode, closed, iconified or restored, its destroy flags, the stack's focus moved
// to a control, its window moved by the user, under a screen lock or not) and the next bytes
// its controls, layer or mode. After every step the card must keep its rules: every control
// referenced once, the focus and mouse pointers on its own entries, layers 1 to n in list order,
// and no handle held while it is closed. A plain model of the order (a vector of ids) must
// agree. The stack's window keeps its own: open exactly as often as the card, listed among the
// open stacks while open, neither opening nor closing between steps, no screen lock left, and
// once the screen is updated a window the user moved and the stack agree on where it is.
#include <algorithm>
#include <vector>

#include "foundation/fuzz/fuzz_support.h"
#include "objects/object/deletion_pool.h"
#include "platform/interface/screen_context.h"
#include "script/diagnostic_list.h"
#include "stack/card/card.h"
#include "stack/control/control.h"
#include "stack/core/engine_lists.h"
#include "stack/core/stack.h"
#include "stack/tests/plain_control.h"
#include "stack/window/engine_view.h"
#include "stack/window/redraw.h"

namespace
{

// A dialog's wait is aborted at once, so a modal opening ends within the step.
class AbortingScreen : public RyScreenContext
{
  public:
    bool Wait(double, bool, bool) override { return true; }
};

constexpr RyStackWindowMode kModes[] = {
    kRyStackModeEditable, kRyStackModeTopLevel,  kRyStackModeModeless,  kRyStackModePalette,
    kRyStackModeModal,    kRyStackModeSheet,     kRyStackModePulldown,  kRyStackModePopup,
    kRyStackModeOption,   RyStackWindowMode(10), RyStackWindowMode(11), kRyStackModeDrawer,
    kRyStackModeToolTip,  kRyStackModeCentred,   kRyStackModeCurrent,
};

enum Operation : uint8_t
{
    kAdd,
    kAttach,
    kDetach,
    kMove,
    kRemove,
    kRelayer,
    kDelete,
    kToggleOpen,
    kFocus,
    kOpenInMode,
    kCloseWindow,
    kIconify,
    kUniconify,
    kDestroyFlags,
    kFocusControl,
    kWindowMoved,
    kOperations,
};

constexpr size_t kMostControls = 24;

struct World
{
    RyStack *stack = new RyStack;
    RyCard *card = new RyCard;
    // The ids in layer order, bottom first, and the controls off the card.
    std::vector<uint32_t> order;
    std::vector<RyControl *> loose;

    World()
    {
        card->SetId(stack->NextObjectId());
        stack->AddCard(card);
    }
    ~World()
    {
        for (RyControl *control : loose)
            delete control;
        delete stack;
    }
    RyControl *OnCard(uint8_t pick)
    {
        if (order.empty()) return nullptr;
        return card->FindControlById(order[pick % order.size()], kRyTypeAnyControl, 0);
    }
    RyControl *TakeLoose(RyFuzzInput &input)
    {
        if (!loose.empty() && input.Flag())
        {
            RyControl *control = loose.back();
            loose.pop_back();
            return control;
        }
        RyControl *control = new PlainControl;
        control->SetId(stack->NextObjectId());
        return control;
    }
    size_t Index(uint32_t id) const
    {
        return size_t(std::find(order.begin(), order.end(), id) - order.begin());
    }
    void Check()
    {
        RY_FUZZ_CHECK(card->CheckInvariants());
        std::vector<uint32_t> listed;
        if (RyCardControlRef *entry = card->GetControls()) do
            {
                listed.push_back(entry->GetId());
                entry = entry->GetNext();
            } while (entry != card->GetControls());
        RY_FUZZ_CHECK(listed == order);
        for (size_t layer = 1; layer <= order.size(); layer++)
        {
            RyControl *control = card->FindControlByLayer(uint32_t(layer));
            RY_FUZZ_CHECK(control != nullptr && control->GetId() == order[layer - 1]);
            uint16_t counted;
            RY_FUZZ_CHECK(card->CountControls(kRyTypeAnyControl, 0, control, counted, false));
            RY_FUZZ_CHECK(counted == layer);
        }
        RY_FUZZ_CHECK(card->CheckInvariants());
        uint32_t openings = stack->GetWindowOpenings();
        RY_FUZZ_CHECK(card->GetOpenCount() == openings);
        RY_FUZZ_CHECK((RyOpenStacks->At(0) == stack) == (openings > 0));
        RY_FUZZ_CHECK((stack->GetMode() == kRyStackModeClosed) == (openings == 0));
        RY_FUZZ_CHECK((stack->GetState() & (kRyStackStateOpening | kRyStackStateClosing)) == 0);
        RY_FUZZ_CHECK(RyIconifiedStackCount == (stack->IsIconic() ? 1 : 0));
        RY_FUZZ_CHECK(RyLockScreenCount == 0);
    }
};

void Step(World &world, Operation operation, RyFuzzInput &input)
{
    RyCard *card = world.card;
    std::vector<uint32_t> &order = world.order;
    switch (operation)
    {
    case kAdd:
    case kAttach:
    {
        if (order.size() >= kMostControls) return;
        RyControl *before = operation == kAttach ? world.OnCard(input.Byte()) : nullptr;
        size_t at = before != nullptr ? world.Index(before->GetId()) : order.size();
        RyControl *control = world.TakeLoose(input);
        if (operation == kAdd)
        {
            world.stack->AppendControl(control);
            card->AddControlOnTop(control);
        }
        else
            card->AttachControl(control, before);
        order.insert(order.begin() + long(at), control->GetId());
        return;
    }
    case kDetach:
    case kRemove:
    {
        RyControl *control = world.OnCard(input.Byte());
        if (control == nullptr) return;
        if (operation == kDetach)
            card->DetachControl(control);
        else
        {
            // Without clearing, the pointers wait for a hand-over only relayering makes.
            RY_FUZZ_CHECK(card->RemoveControl(control, true));
            world.stack->RemoveControl(control);
        }
        world.stack->IdCacheRemove(control);
        control->SetOwner(nullptr);
        order.erase(order.begin() + long(world.Index(control->GetId())));
        world.loose.push_back(control);
        return;
    }
    case kMove:
    {
        RyControl *control = world.OnCard(input.Byte());
        RyControl *before = input.Flag() ? world.OnCard(input.Byte()) : nullptr;
        if (control == nullptr) return;
        card->MoveControl(control, before);
        if (control == before) return;
        uint32_t id = control->GetId();
        order.erase(order.begin() + long(world.Index(id)));
        size_t at = before != nullptr ? world.Index(before->GetId()) : order.size();
        order.insert(order.begin() + long(at), id);
        return;
    }
    case kRelayer:
    {
        RyControl *control = world.OnCard(input.Byte());
        uint16_t layer = uint16_t(input.Byte() % (kMostControls + 3));
        if (control == nullptr) return;
        bool moved = card->SetControlLayer(control, layer);
        RY_FUZZ_CHECK(moved == (card->GetOpenCount() > 0));
        if (!moved) return;
        uint32_t id = control->GetId();
        order.erase(order.begin() + long(world.Index(id)));
        size_t at = layer <= 1 ? 0 : std::min<size_t>(layer - 1, order.size());
        order.insert(order.begin() + long(at), id);
        return;
    }
    case kDelete:
    {
        RyControl *control = world.OnCard(input.Byte());
        if (control == nullptr) return;
        uint32_t id = control->GetId();
        RY_FUZZ_CHECK(control->Delete(false));
        order.erase(order.begin() + long(world.Index(id)));
        delete control;
        return;
    }
    case kToggleOpen:
        if (card->GetOpenCount() > 0)
            world.stack->CloseWindow();
        else
            world.stack->OpenWindow(kRyStackModeTopLevel);
        return;
    case kFocus:
    {
        RyControl *control = world.OnCard(input.Byte());
        if (input.Flag())
            card->SetFocusedControl(control);
        else
            card->SetMouseControl(control, input.Flag());
        return;
    }
    case kOpenInMode:
    {
        RyStackWindowMode mode = kModes[input.Byte() % (sizeof kModes / sizeof kModes[0])];
        (void)world.stack->OpenWindow(world.stack->GetRect(), mode, nullptr, 0, 0);
        return;
    }
    case kCloseWindow:
        world.stack->CloseWindow();
        world.stack->CheckDestroy();
        return;
    case kIconify:
        if (world.stack->GetWindowOpenings() > 0) world.stack->Iconify();
        return;
    case kUniconify:
        world.stack->Uniconify();
        return;
    case kDestroyFlags:
    {
        uint32_t flags = world.stack->GetFlags() &
                         ~uint32_t(kRyStackFlagDestroyStack | kRyStackFlagDestroyWindow);
        if (input.Flag()) flags |= kRyStackFlagDestroyStack;
        if (input.Flag()) flags |= kRyStackFlagDestroyWindow;
        world.stack->SetFlags(flags);
        return;
    }
    case kFocusControl:
        world.stack->FocusControl(world.OnCard(input.Byte()));
        return;
    case kWindowMoved:
    {
        const RyPlatformWindow *shown = world.stack->GetWindow();
        if (shown == nullptr) return;
        RyPlatformWindow window = *shown;
        bool locked = input.Flag();
        if (locked) RyRedrawLockScreen();
        RyRectangle at = world.stack->GetRect();
        RyRectangle moved = {int16_t(at.x + int8_t(input.Byte())),
                             int16_t(at.y + int8_t(input.Byte())), at.width, at.height};
        RyScreenContextGet().RyScreenContext::SetWindowGeometry(window, moved);
        world.stack->Reconfigure();
        if (locked && input.Flag())
            world.stack->SetRect(
                {int16_t(input.Byte()), int16_t(input.Byte()), at.width, at.height});
        if (locked) (void)RyRedrawUnlockScreen();
        RyRedrawUpdateScreen();
        RyRectangle now = {0, 0, 0, 0};
        RY_FUZZ_CHECK(RyScreenContextGet().GetWindowGeometry(window, now));
        const RyRectangle &rect = world.stack->GetRect();
        RY_FUZZ_CHECK(now.x == rect.x && now.y == rect.y);
        return;
    }
    case kOperations:
        return;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > 512) return 0;
    RyFuzzStartFoundation();
    RY_FUZZ_CHECK(RyDeletionPoolsInitialize());
    RY_FUZZ_CHECK(RyEngineListsCreate());
    RyStackGlobalsReset();
    AbortingScreen screen;
    RyScreenContextSet(&screen);
    RyExecErrors = new RyDiagnosticList;
    {
        World world;
        RyFuzzInput input(data, size);
        while (input.RestSize() > 0)
        {
            Step(world, Operation(input.Byte() % kOperations), input);
            world.Check();
        }
    }
    delete RyExecErrors;
    RyExecErrors = nullptr;
    RyScreenContextSet(nullptr);
    RyEngineListsFree();
    RyDeletionPoolsFinalize();
    RyStackGlobalsReset();
    RyFuzzDropError();
    return 0;
}

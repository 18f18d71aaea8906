// Input events on a card of nested groups. The first bytes build the card: groups (radio
// behaviour, tab groups, traversal) and buttons (radio-style or not) nested in them, each button
// told which message makes its handler delete itself, its group or a sibling. The rest are
// events: moves, presses and releases, clicks, keys (Tab, arrows, characters), focus walks, the
// focus given to a control or taken from the card, and the mouse leaving. After every event the
// focus, remembered and mouse pointers of the card and of every group name live children of
// their own, and a radio-style button that a click reached in a radio group, and that is still
// there, is the only radio-style button of its group hilited.
#include <vector>

#include "foundation/fuzz/fuzz_support.h"
#include "objects/engine/event_queue.h"
#include "objects/engine/predefined_names.h"
#include "objects/object/deletion_pool.h"
#include "objects/object/owned_handle.h"
#include "platform/interface/screen_context.h"
#include "script/diagnostic_list.h"
#include "script/parameter.h"
#include "stack/card/card.h"
#include "stack/control/button_control.h"
#include "stack/core/engine_lists.h"
#include "stack/core/stack.h"
#include "stack/group/group.h"
#include "stack/window/engine_view.h"
#include "stack/window/redraw.h"

namespace
{

// Where the messages end: nobody handles them.
class Root : public RyObject
{
};

// The upper four bits of a button's trigger byte, modulo kDooms, pick the value, so it varies
// independently of the trigger name, which takes the low three bits.
enum Doom : uint8_t
{
    kDoomSelf,
    kDoomGroup,
    kDoomSibling,
    kDooms,
};

// The closing nullptr counts as an entry, which makes eight: a button that draws it never deletes
// anything.
const char *const kTriggers[] = {"mouseEnter", "mouseDown", "mouseUp", "mouseLeave",
                                 "focusIn",    "focusOut",  "keyDown", nullptr};
constexpr uint32_t kTriggerCount = sizeof kTriggers / sizeof kTriggers[0];

// Whether the message's name is the trigger (the parameters are not looked at).
bool IsMessage(RyNameRef message, const char *name)
{
    // If the name cannot be made, the answer is no match, and the error is reset so that it does
    // not linger into the event being handled.
    RyOwned<RyName> wanted;
    if (!RyNameCreateWithNativeChars(name, uint32_t(strlen(name)), wanted.out()))
    {
        RyErrorReset();
        return false;
    }
    return RyNameIsEqualToCaseless(message, wanted);
}

// Deletes in two steps because the doomed control's own handler may still be running. Delete takes
// the control out of use, and ScheduleDeletion leaves freeing it to the next drain of the pool. A
// null control, or one that refuses deletion, is left alone and the error is reset.
void Doomed(RyControl *control)
{
    if (control == nullptr || !control->Delete(false)) return RyErrorReset();
    control->ScheduleDeletion(false);
}

class FuzzButton : public RyButtonControl
{
  public:
    const char *trigger = nullptr;
    Doom doom = kDoomSelf;
    bool hilite = false;
    // Set by any mouseUp and cleared by the click event just before its press, so CheckRadio can
    // tell whether that click got through to the button.
    bool heard_mouse_up = false;

    explicit FuzzButton(bool radio)
    {
        SetFlags((GetFlags() & ~kRyButtonStyleMask) |
                 (radio ? kRyButtonStyleRadio : kRyButtonStyleCheckbox) | kRyObjectFlagTraversalOn);
    }
    RyStringRef GetText() const override { return kRyEmptyString; }
    void SetText(RyStringRef) override {}
    bool GetHiliteForCard(uint32_t) const override { return hilite; }
    // The card id is ignored: the button has one hilite, whichever card asks.
    bool SetHiliteForCard(uint32_t, bool on) override
    {
        hilite = on;
        return true;
    }
    void Draw(RyContext &, const RyRectangle &, bool, bool) override {}
    // Passes every message on, even after a deletion, so it still travels up the owners towards
    // Root.
    RyExecStatus HandleMessage(RyHandlerKind, RyNameRef message, RyParameter *, RyObject *) override
    {
        // A radio button hilites itself when clicked, as the real one does.
        if (IsMessage(message, "mouseUp"))
        {
            heard_mouse_up = true;
            // Only this button's own hilite is set here. Clearing the other radio-style buttons is
            // left to the group, and that is what CheckRadio tests.
            if (IsRadioStyle()) hilite = true;
        }
        if (trigger != nullptr && IsMessage(message, trigger))
        {
            // Cleared before anything is deleted, so a message that arrives during the deletion
            // cannot start another one. Each button acts at most once.
            trigger = nullptr;
            RyGroup *group = RyObjectAsGroup(GetOwner());
            switch (doom)
            {
            case kDoomSelf:
                Doomed(this);
                break;
            case kDoomGroup:
                Doomed(group);
                break;
            default:
                // Siblings form a ring, so an only child is its own Next() and is spared here. The
                // sibling may be a group as well as a button.
                if (group != nullptr && Next() != this) Doomed(static_cast<RyControl *>(Next()));
                break;
            }
        }
        return kRyExecStatusPass;
    }
};

struct World
{
    Root root;
    RyStack *stack = new RyStack;
    RyCard *card = new RyCard;
    // Every control made, held through its handle so that deleted ones are told apart.
    std::vector<RyOwnedHandle> made;

    World()
    {
        stack->SetOwner(&root);
        card->SetId(stack->NextObjectId());
        stack->AddCard(card);
    }
    ~World()
    {
        // The window is closed while the stack and its controls still exist. The last drain frees
        // whatever handlers scheduled since the previous one. Root is a member, so it outlives
        // this body and the stack it owns.
        stack->CloseWindow();
        made.clear();
        delete stack;
        RyDeletionPoolDrainCurrent();
    }
    std::vector<RyGroup *> LiveGroups()
    {
        std::vector<RyGroup *> groups;
        for (const RyOwnedHandle &handle : made)
            if (RyGroup *group = RyObjectAsGroup(handle.Resolve())) groups.push_back(group);
        return groups;
    }
    // Counts only the controls still alive, so the same byte can name another control after a
    // deletion: byte 5 gives index 2 of three, but index 1 of two.
    RyControl *Pick(uint8_t byte)
    {
        std::vector<RyControl *> live;
        for (const RyOwnedHandle &handle : made)
            if (RyObject *object = handle.Resolve())
                live.push_back(static_cast<RyControl *>(object));
        return live.empty() ? nullptr : live[byte % live.size()];
    }
    void Build(RyFuzzInput &input)
    {
        uint32_t count = 1 + input.Below(16);
        for (uint32_t i = 0; i < count; i++)
        {
            // Gathered afresh each round, so a parent is a group made earlier and the nesting
            // cannot form a cycle.
            std::vector<RyGroup *> groups = LiveGroups();
            uint8_t where = input.Byte();
            // With two groups, a byte of 7 leaves 1 modulo 3, so the card is not chosen, and 7
            // modulo 2 picks the second group. A byte of 6 puts the control straight on the card.
            RyGroup *parent =
                groups.empty() || where % 3 == 0 ? nullptr : groups[where % groups.size()];
            // Modulo 3 chooses a group, a radio button or a checkbox. For a group the higher bits
            // set the behaviour, the traversal bit being inverted: 24 is a multiple of 3 with bits
            // 8 and 16 set and 32 clear, giving a radio tab group with traversal on.
            uint8_t kind = input.Byte();
            RyControl *control;
            if (kind % 3 == 0)
            {
                auto *group = new RyGroup;
                group->SetFlag((kind & 8) != 0, kRyGroupFlagRadioBehavior);
                group->SetFlag((kind & 16) != 0, kRyGroupFlagTabGroupBehavior);
                group->SetFlag((kind & 32) == 0, kRyObjectFlagTraversalOn);
                control = group;
            }
            else
            {
                auto *button = new FuzzButton(kind % 3 == 1);
                // For example 0x15 is 21: modulo 8 it gives entry 5, "focusOut", and shifted right
                // by four it gives 1, kDoomGroup.
                uint8_t trigger = input.Byte();
                button->trigger = kTriggers[trigger % kTriggerCount];
                button->doom = Doom((trigger >> 4) % kDooms);
                control = button;
            }
            control->SetId(stack->NextObjectId());
            // The braces fix the order in which the bytes are read. Adding 1 keeps each side
            // between 1 and 64, so no control is empty.
            control->SetRect({int16_t(input.Byte()), int16_t(input.Byte()),
                              uint16_t(1 + input.Below(64)), uint16_t(1 + input.Below(64))});
            made.push_back(RyOwnedHandle::Retaining(control->GetHandle()));
            if (parent != nullptr)
                parent->AppendControl(control);
            else
                card->AttachControl(control, nullptr);
        }
        stack->OpenWindow(kRyStackModeTopLevel);
    }
    // Looks at direct children only. The child is compared by address and never dereferenced, so a
    // pointer to a freed control can be passed in.
    static bool IsChild(RyGroup &group, RyControl *child)
    {
        RyControl *first = group.GetChildList();
        RyControl *at = first;
        if (at != nullptr) do
            {
                if (at == child) return true;
                at = static_cast<RyControl *>(at->Next());
            } while (at != first);
        return false;
    }
    // Also compares addresses only. Callers must rule out null first, because the handle of a
    // deleted control resolves to null and would match it.
    bool IsLive(RyControl *control)
    {
        for (const RyOwnedHandle &handle : made)
            if (handle.Resolve() == control) return true;
        return false;
    }
    void Check()
    {
        // The card's own rules; a press on the card itself holds the mouse with no entry,
        // which they do not allow for.
        RY_FUZZ_CHECK(card->IsMouseHeld() || card->CheckInvariants());
        for (RyControl *pointer : {card->GetFocusedControl(), card->GetMouseControl()})
            RY_FUZZ_CHECK(pointer == nullptr || IsLive(pointer));
        for (RyGroup *group : LiveGroups())
        {
            for (RyControl *pointer : {group->GetFocusedControl(), group->GetRememberedControl(),
                                       group->GetMouseControl()})
                RY_FUZZ_CHECK(pointer == nullptr || IsChild(*group, pointer));
        }
        RY_FUZZ_CHECK(RyLockScreenCount == 0);
    }
};

// Works from a handle because the click may have deleted the button, in which case there is
// nothing to check. Buttons in nested groups are not visited, since the walk covers one ring of
// children.
void CheckRadio(RyOwnedHandle &clicked)
{
    auto *button = dynamic_cast<FuzzButton *>(clicked.Resolve());
    if (button == nullptr || !button->heard_mouse_up || !button->IsRadioStyle()) return;
    RyGroup *group = RyObjectAsGroup(button->GetOwner());
    if (group == nullptr || (group->GetFlags() & kRyGroupFlagRadioBehavior) == 0 ||
        !World::IsChild(*group, button))
        return;
    RyControl *first = group->GetChildList();
    RyControl *at = first;
    do
    {
        auto *other = dynamic_cast<FuzzButton *>(at);
        if (other != nullptr && other != button && other->IsRadioStyle())
            RY_FUZZ_CHECK(!other->hilite);
        at = static_cast<RyControl *>(at->Next());
    } while (at != first);
}

void Event(World &world, RyFuzzInput &input)
{
    RyCard *card = world.card;
    switch (input.Below(10))
    {
    case 0:
        (void)card->MouseMove(int16_t(input.Byte()), int16_t(input.Byte()));
        break;
    case 1:
        (void)card->MouseDown(1 + input.Below(3));
        break;
    case 2:
        (void)card->MouseUp(1 + input.Below(3), input.Flag());
        break;
    case 3:
    {
        (void)card->MouseMove(int16_t(input.Byte()), int16_t(input.Byte()));
        RyControl *under = card->GetMouseControl();
        RyOwnedHandle clicked =
            RyOwnedHandle::Retaining(under != nullptr ? under->GetHandle() : nullptr);
        // Forgets any earlier mouseUp, so only this click can make CheckRadio look at the button.
        if (auto *button = dynamic_cast<FuzzButton *>(under)) button->heard_mouse_up = false;
        (void)card->MouseDown(1);
        // Frees what the press deleted before the release is sent, so the release meets a card
        // whose deleted controls are really gone.
        RyDeletionPoolDrainCurrent();
        // The release goes out only if the press left the mouse on the same control. By now under
        // may point to freed memory, so it is compared but not dereferenced.
        if (card->GetMouseControl() == under) (void)card->MouseUp(1, false);
        CheckRadio(clicked);
        break;
    }
    case 4:
    {
        static const uint32_t keys[] = {0xFF09, 0xFF51, 0xFF52, 0xFF53, 0xFF54, 'a', ' '};
        RyInputState.modifiers = input.Flag() ? 1 : 0;
        uint32_t key = keys[input.Below(sizeof keys / sizeof keys[0])];
        // Only codes below 0x80 carry text: 'a' gives "a", while 0xFF09 gives an empty string.
        char text[2] = {char(key < 0x80 ? key : 0), 0};
        (void)card->KeyDown(text, key);
        (void)card->KeyUp(text, key);
        // The modifiers are global and would otherwise colour the events that follow.
        RyInputState.modifiers = 0;
        break;
    }
    case 5:
        (void)(input.Flag() ? card->FocusNext(input.Flag()) : card->FocusPrevious(input.Flag()));
        break;
    case 6:
        card->FocusControl(world.Pick(input.Byte()));
        break;
    case 7:
        card->KeyFocusOut();
        break;
    case 8:
        card->KeyFocusIn();
        break;
    default:
        card->MouseLeave();
        break;
    }
    // Runs before the caller's Check, so a control deleted by this event no longer resolves and a
    // pointer still naming it fails there.
    RyDeletionPoolDrainCurrent();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > 512) return 0;
    RyFuzzStartFoundation();
    RY_FUZZ_CHECK(RyDeletionPoolsInitialize());
    RY_FUZZ_CHECK(RyPredefinedNamesInitialize());
    RY_FUZZ_CHECK(RyEngineListsCreate());
    // The fuzzer runs many inputs in one process, so the globals are reset here and again at the
    // end to start each input from the same state.
    RyStackGlobalsReset();
    RyExecErrors = new RyDiagnosticList;
    {
        // The inner block ends the world before the teardown below, because its destructor still
        // closes the window and drains the deletion pool.
        World world;
        RyFuzzInput input(data, size);
        world.Build(input);
        world.Check();
        while (input.RestSize() > 0)
        {
            Event(world, input);
            world.Check();
        }
    }
    delete RyExecErrors;
    RyExecErrors = nullptr;
    RyScreenContextGet().ClearTimedMessages();
    RyEngineListsFree();
    RyPredefinedNamesFinalize();
    RyDeletionPoolsFinalize();
    RyStackGlobalsReset();
    RyFuzzDropError();
    return 0;
}

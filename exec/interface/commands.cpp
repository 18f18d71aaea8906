// The interface routines of the core commands: choosing a tool, background editing, marking
// cards, taking a group off a card, editing a script, finding text, resolving an image
// reference, the classic menu items of "domenu" and the reset forms.
#include <cstring>
#include <string>

#include "exec/interface/interface.h"
#include "exec/interface/widget_hooks.h"
#include "foundation/strings/format.h"
#include "foundation/strings/string_compare.h"
#include "foundation/strings/string_encoding.h"
#include "foundation/values/error.h"
#include "foundation/values/memory.h"
#include "foundation/values/name.h"
#include "foundation/values/owned.h"
#include "objects/appearance/geometry.h"
#include "objects/engine/globals.h"
#include "objects/object/object.h"
#include "platform/interface/screen_context.h"
#include "script/error_numbers.h"
#include "stack/card/card.h"
#include "stack/control/control.h"
#include "stack/core/image_lookup.h"
#include "stack/core/lock_state.h"
#include "stack/core/stack.h"
#include "stack/core/templates.h"
#include "stack/group/group.h"

namespace
{

// Goes through the object handle on each call instead of keeping a pointer. The result can be
// null, and the routines below that use it allow for that.
RyStack *DefaultStack()
{
    return RyStackOf(RyObjectHandle::Get(RyDefaultStack));
}

// Calls the step with each card of the stack in order; a step answering false stops the walk.
template <typename Step> void ForEachCard(RyStack *stack, Step step)
{
    // A null stack and a stack without cards are treated alike: the step is not called.
    RyCard *first = stack != nullptr ? stack->GetCards() : nullptr;
    if (first == nullptr) return;
    RyCard *card = first;
    // The cards form a ring, so the walk ends on coming back to the first card. The test has to
    // come last, since at the start card already equals first; a stack with one card gets exactly
    // one call.
    do
    {
        // The next card is read before the step runs, so the walk does not depend on the state the
        // step leaves the current card in.
        RyCard *next = static_cast<RyCard *>(card->Next());
        if (!step(card)) return;
        card = next;
    } while (card != first);
}

void MarkAll(bool marked)
{
    ForEachCard(DefaultStack(),
                [marked](RyCard *card)
                {
                    card->SetMarked(marked);
                    // Answering true keeps the walk going, so every card is reached.
                    return true;
                });
}

// Each card in turn becomes the current card while the condition is evaluated there.
void MarkWhere(RyExecContext &context, RyExpression *where, bool marked)
{
    RyStack *stack = DefaultStack();
    if (stack == nullptr) return;
    // The walk moves the stack's current card, so the one in place beforehand is remembered here
    // and put back at the end.
    RyCard *current = stack->GetCurrentCard();
    ForEachCard(stack,
                [&](RyCard *card)
                {
                    stack->SetCurrentCard(card);
                    bool holds = false;
                    // A condition that fails to evaluate stops the walk, with the error left in
                    // the context. Cards handled before that keep the marks they were given.
                    if (!context.EvalExprAsBool(where, kRyExecErrorMark, holds)) return false;
                    // A card where the condition is false keeps the mark it had. With card 1
                    // already marked and a condition true only on card 2, marking leaves both 1
                    // and 2 marked.
                    if (holds) card->SetMarked(marked);
                    return true;
                });
    // Reached after a failed condition too, because the step ends the walk instead of leaving this
    // function.
    stack->SetCurrentCard(current);
}

// The classic menu items and the script each runs.
struct MenuItem
{
    // Matched against the whole item text without regard to case, so "New Card" finds "new card",
    // while "find" without its three dots does not find "find...".
    const char *item;
    // Run as ordinary script text by ExecDoMenu; a newline separates statements.
    const char *script;
};

const MenuItem kMenuItems[] = {
    {"new stack...", "create stack\nset the mainStack of the topStack to \"Home\"\n"
                     "modal \"Stack Properties\""},
    {"open stack...", "answer file \"Choose a stack to open...\"\nif it is not empty then\n"
                      "set the cursor to watch\ntopLevel it\nend if"},
    {"close stack", "close this stack"},
    {"compact stack", "compact stack"},
    {"print card", "print this card"},
    {"print stack...", "print this stack"},
    {"quit hypercard", "quit"},
    {"quit", "quit"},
    {"undo", "undo"},
    {"cut", "cut"},
    {"copy", "copy"},
    {"paste", "paste"},
    {"new card", "create card"},
    {"delete card", "delete this card"},
    {"cut card", "cut this card"},
    {"copy card", "copy this card"},
    {"background", "edit background"},
    {"back", "go back"},
    {"home", "go home"},
    {"help", "help"},
    {"recent", "go recent"},
    {"first", "go to first card"},
    {"prev", "go to prev card"},
    {"next", "go to next card"},
    {"last", "go to last card"},
    {"find...", "modeless \"Find\""},
    {"message", "modeless \"Message Box\""},
    {"bring closer", "set the layer of the selobj to the layer of the selobj+1"},
    {"send farther", "set the layer of the selobj to the layer of the selobj-1"},
    {"new button", "create button"},
    {"new field", "create field"},
    {"new background", "create background"},
};

bool SameText(RyStringRef text, const char *item)
{
    return RyStringIsEqualToNativeChars(text, item, uint32_t(strlen(item)),
                                        kRyStringOptionCaseless);
}

} // namespace

// The tool comes either as a name or as a number. Without a name, RyChooseTool gets an empty
// string beside the number; a name that cannot be converted sets the error status and leaves the
// tool unchanged.
void RyExecInterface::ExecChoose(RyExecContext &context, RyStringRef tool_name, uint32_t tool)
{
    std::string name;
    if (tool_name != nullptr)
    {
        char *native = nullptr;
        uint32_t count = 0;
        if (!RyStringConvertToNative(tool_name, native, count))
        {
            context.SetStatus(kRyExecStatusError);
            return;
        }
        // The text is copied so that the converted buffer, which this function must free, can be
        // released at once and not on each later path.
        name.assign(native, count);
        RyMemoryDeallocate(native);
    }
    RyChooseTool(context, name.c_str(), tool);
}

void RyExecInterface::ExecStartEditingGroup(RyExecContext &context, RyObject *group)
{
    RyStack *stack = RyStackOf(group);
    if (stack == nullptr) return;
    // A stack that may not be modified refuses before its editing group changes. The two routines
    // that stop editing make no such test, so editing can be ended whatever that setting says.
    if (stack->CantModify())
    {
        context.Throw(kRyExecErrorCantModify);
        return;
    }
    stack->SetEditingGroup(group);
}

void RyExecInterface::ExecStopEditingDefault(RyExecContext &)
{
    // Having no default stack is not an error; there is simply nothing to stop.
    if (RyStack *stack = DefaultStack()) stack->SetEditingGroup(nullptr);
}

void RyExecInterface::ExecStopEditingGroup(RyExecContext &, RyObject *group)
{
    if (RyStack *stack = RyStackOf(group)) stack->SetEditingGroup(nullptr);
}

// The object stays where its motion has brought it, and no "moveStopped" goes out: the script
// that stops a motion knows it stopped.
void RyExecInterface::ExecStopMoving(RyExecContext &, RyObject *object)
{
    if (object == nullptr) return;
    RyScreenContextGet().StopMove(object->GetHandle(), false);
}

// The group and the card must be non-null and of those types, as the casts are unchecked. The
// shared flag is set only when RemoveControl reports success, so a failed removal leaves the
// group's flags alone.
void RyExecInterface::ExecRemoveGroup(RyExecContext &context, RyObject *group, RyObject *card)
{
    RyObject *owner = group->GetOwner();
    // A group nested in another group is refused before anything changes, since its owner is that
    // group and not a card.
    if (owner != nullptr && owner->GetType() == kRyTypeGroup)
    {
        context.Throw(kRyExecErrorNotABackground);
        return;
    }
    // The group stays in the stack as a shared background, whichever cards still hold it.
    if (static_cast<RyCard *>(card)->RemoveControl(static_cast<RyControl *>(group), true))
        static_cast<RyGroup *>(group)->SetFlag(true, kRyGroupFlagSharedBehavior);
}

// Opens no editor itself: it sends "editScript" to the current card of the object's stack, with
// the object's long id and, when given, the position. A stack without a current card gets no
// message.
void RyExecInterface::ExecEditScript(RyExecContext &context, RyObject *object, RyStringRef position)
{
    RyStack *stack = RyStackOf(object);
    RyCard *card = stack != nullptr ? stack->GetCurrentCard() : nullptr;
    if (card == nullptr) return;
    RyOwned<RyString> id;
    RyOwned<RyName> message;
    if (!object->GetNameString(kRyPropertyLongId, id.out()) ||
        !RyNameCreateWithNativeChars("editScript", 10, message.out()))
    {
        context.SetStatus(kRyExecStatusError);
        return;
    }
    // Messages are unlocked for this one send, so that the request goes out even while a script
    // has them locked. The old value is restored straight afterwards, with no return in between,
    // so the caller's lock survives a failing handler.
    bool locked = RyLockMessages;
    RyLockMessages = false;
    // Without a position the message carries one parameter, not an empty second one, so a handler
    // can tell the two cases apart.
    RyExecStatus status =
        position != nullptr
            ? card->MessageWithTwoValues(message, RyValueOf(id.get()), RyValueOf(position))
            : card->MessageWithValue(message, RyValueOf(id.get()));
    RyLockMessages = locked;
    // Just the error status is passed on; any other answer, such as the message not being handled,
    // leaves the context as it was.
    if (status == kRyExecStatusError) context.SetStatus(kRyExecStatusError);
}

void RyExecInterface::ExecMarkCard(RyExecContext &, RyObject *card)
{
    static_cast<RyCard *>(card)->SetMarked(true);
}

void RyExecInterface::ExecUnmarkCard(RyExecContext &, RyObject *card)
{
    static_cast<RyCard *>(card)->SetMarked(false);
}

void RyExecInterface::ExecMarkAllCards(RyExecContext &)
{
    MarkAll(true);
}

void RyExecInterface::ExecUnmarkAllCards(RyExecContext &)
{
    MarkAll(false);
}

void RyExecInterface::ExecMarkCardsConditional(RyExecContext &context, RyExpression *where)
{
    MarkWhere(context, where, true);
}

void RyExecInterface::ExecUnmarkCardsConditional(RyExecContext &context, RyExpression *where)
{
    MarkWhere(context, where, false);
}

void RyExecInterface::ExecResetCursors(RyExecContext &)
{
    RyScreenContextGet().ResetCursors();
}

namespace
{

// Shared by both lookups. An image that is not found, or whose long id cannot be built, leaves
// "it" empty without raising an error, so a script learns of the failure by testing "it". The
// pending error is cleared so that it does not surface later.
void PutLongIdIntoIt(RyExecContext &context, RyObject *image)
{
    RyOwned<RyString> long_id;
    if (image == nullptr || !image->FormatNameProperty(kRyPropertyLongId, 0, long_id.out()))
    {
        RyErrorReset();
        context.SetItToEmpty();
        return;
    }
    context.SetItToValue(RyValueOf(long_id.get()));
}

} // namespace

void RyExecInterface::ExecResolveImageById(RyExecContext &context, RyObject *object, uint32_t id)
{
    // The null name makes this a lookup by id; the lookup by name below passes 0 as the id
    // instead.
    PutLongIdIntoIt(context, RyStackResolveImage(object, id, nullptr));
}

void RyExecInterface::ExecResolveImageByName(RyExecContext &context, RyObject *object,
                                             RyStringRef name)
{
    RyOwned<RyName> image_name;
    // Failing to make the name is an error, unlike an image that is not found, and "it" keeps its
    // former value.
    if (!RyNameCreate(name, image_name.out()))
    {
        RyErrorReset();
        context.SetStatus(kRyExecStatusError);
        return;
    }
    PutLongIdIntoIt(context, RyStackResolveImage(object, 0, image_name));
}

void RyExecInterface::ExecDoMenu(RyExecContext &context, RyStringRef item)
{
    // Counts down from the last entry. The test compares i before lowering it, so the body sees
    // the last index down to 0 and the unsigned counter is not used after it wraps.
    for (size_t i = std::size(kMenuItems); i-- > 0;)
    {
        if (!SameText(item, kMenuItems[i].item)) continue;
        // The script runs in the object that issued the command, so a context without an object
        // cannot run it and gets the error status.
        RyObject *object = context.GetObject();
        RyOwned<RyString> script;
        if (object == nullptr ||
            !RyStringCreateWithNativeChars(kMenuItems[i].script,
                                           uint32_t(strlen(kMenuItems[i].script)), script.out()))
        {
            context.SetStatus(kRyExecStatusError);
            return;
        }
        (void)object->ExecuteScript(script, nullptr, false);
        // The first match ends the search, and the outcome of its script is not passed on to the
        // context.
        return;
    }
    // An unknown item is not an error: the script goes on and finds a message in the result. For
    // the item Frob it reads: doMenu "Frob" not implemented.
    RyOwned<RyString> text;
    if (!RyStringFormat(text.out(), "doMenu \"%@\" not implemented", item))
    {
        context.SetStatus(kRyExecStatusError);
        return;
    }
    context.SetTheResultToValue(RyValueOf(text.get()));
}

// Starts with every hook null. Until send is filled in, the four widget commands below do nothing.
RyExecWidgetHooks RyExecWidgets = {};

namespace
{

// The widget's answer is ignored: these commands only hand the widget its request.
void SendToWidget(RyObject *widget, const char *handler, RyStringRef text)
{
    // A missing widget or an unset hook drops the request silently. The text may be null, as it is
    // for going back and forward, so whatever is installed as send must accept that.
    if (widget != nullptr && RyExecWidgets.send != nullptr)
    {
        RyOwned<RyName> name(RyNAME(handler));
        RyExecWidgets.send(*widget, name, text);
    }
}

} // namespace

void RyExecInterface::ExecDoInWidget(RyExecContext &, RyStringRef script, RyObject *widget)
{
    SendToWidget(widget, "OnDo", script);
}

void RyExecInterface::ExecLaunchUrlInWidget(RyExecContext &, RyStringRef url, RyObject *widget)
{
    SendToWidget(widget, "OnLaunchUrl", url);
}

void RyExecInterface::ExecGoBackInWidget(RyExecContext &, RyObject *widget)
{
    SendToWidget(widget, "OnGoBack", nullptr);
}

void RyExecInterface::ExecGoForwardInWidget(RyExecContext &, RyObject *widget)
{
    SendToWidget(widget, "OnGoForward", nullptr);
}

// A template that cannot be made again leaves its slot empty: creation then takes the class's
// defaults.
void RyResetTemplateObject(RyExecContext &, uint32_t which)
{
    // The error is cleared because the failure is tolerated; left pending, it could be taken for
    // the failure of a later call.
    if (!RyTemplateReset(which)) RyErrorReset();
}

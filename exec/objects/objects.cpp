// Making and copying objects: stacks, script-only stacks, cards and controls, and clones of
// them. Every new object gets its id from its stack, takes the name it was given and is
// reported through "it" by its long id. A new stack is the default stack while it is made and
// opened; afterwards the stack that was the default before is again. A new stack or control
// starts as a copy of its kind's template object, else from its class's defaults; a kind no
// control class has registered creates nothing; a widget is bound to its kind, and an imported
// one given its state. Copying and cutting to a destination is copy_to_destination.cpp.
#include <cstring>
#include <memory>

#include "exec/interface/interface.h"
#include "exec/interface/widget_hooks.h"
#include "foundation/collections/array.h"
#include "foundation/strings/format.h"
#include "foundation/values/error.h"
#include "objects/dispatch/dispatch.h"
#include "objects/modes/variant_factories.h"
#include "objects/object/owned_handle.h"
#include "script/chunk_level.h"
#include "script/error_numbers.h"
#include "stack/card/card.h"
#include "stack/control/control.h"
#include "stack/control/kinds.h"
#include "stack/core/object_messages.h"
#include "stack/core/stack.h"
#include "stack/core/templates.h"
#include "stack/group/group.h"

namespace
{

// The persistent flags of a button of the menu bar.
constexpr uint32_t kMenubarButtonFlags = 0x20142947;

RyStack *DefaultStack()
{
    RyObject *stack = RyObjectHandle::Get(RyDefaultStack);
    return stack != nullptr && stack->GetType() == kRyTypeStack ? static_cast<RyStack *>(stack)
                                                                : nullptr;
}

// "it" becomes the long id of the object.
void ReportNewObject(RyExecContext &context, RyObject &object)
{
    // Held once written: a holder filled through out() would first release the nothing it held,
    // a call on every create.
    RyStringRef text;
    if (!object.FormatLongId(text))
    {
        RyErrorReset();
        context.SetStatus(kRyExecStatusError);
        return;
    }
    RyOwned<RyString> id(text);
    context.SetItToValue(RyValueOf(id.get()));
}

// A name that cannot be set leaves the object made and the status at error.
void NameNewObject(RyExecContext &context, RyObject &object, RyNameRef name)
{
    if (name != nullptr) object.SetName(name);
    ReportNewObject(context, object);
}

// The kind byte of the control class for a type code, 0 for a type no class makes.
uint8_t KindOfType(uint32_t type)
{
    switch (type)
    {
    case kRyTypeButton:
    case kRyTypeMenu:
        return kRyKindButton;
    case kRyTypeScrollbar:
        return kRyKindScrollbar;
    case kRyTypePlayer:
        return kRyKindPlayer;
    case kRyTypeImage:
        return kRyKindImage;
    case kRyTypeGraphic:
        return kRyKindGraphic;
    case kRyTypeEps:
        return kRyKindEps;
    case kRyTypeField:
        return kRyKindField;
    case kRyTypeWidget:
        return kRyKindWidget;
    default:
        return 0;
    }
}

// The template a new control of the type is copied from; none for a widget.
uint32_t TemplateOfType(uint32_t type)
{
    switch (type)
    {
    case kRyTypeGroup:
    case kRyTypeBackground:
        return kRyTemplateGroup;
    case kRyTypeButton:
    case kRyTypeMenu:
        return kRyTemplateButton;
    case kRyTypeScrollbar:
        return kRyTemplateScrollbar;
    case kRyTypePlayer:
        return kRyTemplatePlayer;
    case kRyTypeImage:
        return kRyTemplateImage;
    case kRyTypeGraphic:
        return kRyTemplateGraphic;
    case kRyTypeEps:
        return kRyTemplateEps;
    case kRyTypeField:
        return kRyTemplateField;
    default:
        return 0;
    }
}

// A copy of the kind's template, so that what a script set on the template carries over; a
// kind whose template slot is empty (none made, or a reset that could not make one) gets the
// class's defaults.
RyControl *NewControlOfType(uint32_t type)
{
    RyObject *model = RyTemplateGet(TemplateOfType(type));
    if (model != nullptr && model->GetType() == (type == kRyTypeMenu         ? kRyTypeButton
                                                 : type == kRyTypeBackground ? kRyTypeGroup
                                                                             : type))
    {
        RyControl *copy = static_cast<RyControl *>(model)->Clone(false, 0, false);
        if (copy != nullptr) return copy;
        RyErrorReset();
    }
    if (type == kRyTypeGroup || type == kRyTypeBackground) return new (std::nothrow) RyGroup;
    uint8_t kind = KindOfType(type == kRyTypeMenu ? kRyTypeButton : type);
    return kind != 0 ? RyControlKindCreate(kind) : nullptr;
}

// A new main stack copied from the stack template, so that what a script set on the template
// carries over (a stack of the class's defaults stands in for an empty template slot), placed
// beside the default stack; it has heard "newStack" and has a first card. An invisible one is
// copied from the template hidden for the time of the copy, so that "newStack" sees it hidden.
RyStack *NewStackFromTemplate(bool invisible)
{
    if (RyDispatcher == nullptr) return nullptr;
    auto *model = dynamic_cast<RyStack *>(RyTemplateGet(kRyTemplateStack));
    std::unique_ptr<RyStack> defaults;
    if (model == nullptr)
    {
        RyStack *made = nullptr;
        if (!RyModeCreateStack(made)) return nullptr;
        defaults.reset(made);
        model = made;
    }
    uint32_t flags = model->GetFlags();
    if (invisible) model->SetFlags(flags & ~uint32_t(kRyObjectFlagVisible));
    RyStack *stack = model->CreateFromTemplate();
    model->SetFlags(flags);
    if (stack != nullptr && stack->EnsureCard() == nullptr)
    {
        RyDispatcher->RemoveStack(stack);
        delete stack;
        return nullptr;
    }
    return stack;
}

// A new stack's window, at the stack's own rectangle in the mode of its style; an invisible
// stack opens without showing it. Its opening handlers may take it away: false when it went.
bool OpenNewStack(RyStack &stack)
{
    RyOwnedHandle made = RyOwnedHandle::Retaining(stack.GetHandle());
    (void)stack.OpenWindow(stack.GetRect(), kRyStackModeCurrent, nullptr, 0, 0);
    return made.IsValid();
}

// A stack the dispatch root owns as a main stack.
void AdoptStack(RyStack &stack)
{
    RyStack *first = RyDispatcher->GetStacks();
    stack.SetOwner(first != nullptr ? static_cast<RyObject *>(first) : RyDispatcher);
    RyDispatcher->AppendStack(&stack);
}

// The default stack of the moment, put back when the command is done unless it went meanwhile.
class DefaultStackKeeper
{
  public:
    DefaultStackKeeper()
    {
        RyObjectHandle::AssignFromObject(m_saved, RyObjectHandle::Get(RyDefaultStack));
    }
    ~DefaultStackKeeper()
    {
        if (RyObject *saved = RyObjectHandle::Get(m_saved))
            RyObjectHandle::AssignFromObject(RyDefaultStack, saved);
        RyObjectHandle::AssignFromObject(m_saved, nullptr);
    }
    DefaultStackKeeper(const DefaultStackKeeper &) = delete;
    DefaultStackKeeper &operator=(const DefaultStackKeeper &) = delete;

  private:
    RyObjectHandle *m_saved = nullptr;
};

} // namespace

void RyExecInterface::ExecCreateStack(RyExecContext &context, RyObject *main_stack, RyNameRef name,
                                      bool invisible)
{
    RyStack *owner = main_stack != nullptr ? static_cast<RyStack *>(main_stack) : nullptr;
    // A substack belongs to a main stack; a substack given as the container is refused.
    if (owner != nullptr && !owner->IsMainStack())
    {
        context.Throw(kRyExecErrorBadContainer);
        return;
    }
    DefaultStackKeeper keeper;
    RyStack *stack = NewStackFromTemplate(invisible);
    if (stack == nullptr)
    {
        context.Throw(kRyExecErrorBadContainer);
        return;
    }
    RyObjectHandle::AssignFromObject(RyDefaultStack, stack);
    if (!OpenNewStack(*stack)) return;
    if (owner != nullptr)
    {
        // Naming its main stack makes the new stack a substack there; a stack that cannot be
        // put there is not left half made.
        stack->SetMainStackProperty(context, owner->GetName());
        if (context.HasError())
        {
            RyDispatcher->RemoveStack(stack);
            delete stack;
            context.Throw(kRyExecErrorBadContainer);
            return;
        }
    }
    NameNewObject(context, *stack, name);
}

void RyExecInterface::ExecCreateStackWithGroup(RyExecContext &context, RyObject *group,
                                               RyNameRef name, bool invisible)
{
    DefaultStackKeeper keeper;
    RyStack *stack = NewStackFromTemplate(invisible);
    if (stack == nullptr)
    {
        context.Throw(kRyExecErrorBadContainer);
        return;
    }
    RyObjectHandle::AssignFromObject(RyDefaultStack, stack);
    // Where the group's stack is, so that the window opens there.
    RyStack *source = RyStackOf(group);
    if (source != nullptr) stack->SetRect(source->GetRect());
    // The opening's handlers may delete the group, or the card it would go on.
    RyOwnedHandle source_group = RyOwnedHandle::Retaining(group->GetHandle());
    if (!OpenNewStack(*stack)) return;
    RyCard *card = stack->GetCurrentCard();
    if (!source_group.IsValid() || card == nullptr)
    {
        context.Throw(kRyExecErrorBadContainer);
        return;
    }
    // The copy is the new stack's, shared by its first card.
    RyGroup *copy = static_cast<RyGroup *>(group)->CopyGroup(false, 0, false, false);
    if (copy == nullptr || !copy->AttachAsNew(*card, *stack, false))
    {
        delete copy;
        context.Throw(kRyExecErrorBadContainer);
        return;
    }
    copy->AssignMissingIds();
    NameNewObject(context, *stack, name);
}

void RyExecInterface::ExecCreateScriptOnlyStack(RyExecContext &context, RyNameRef name)
{
    RyStack *stack = nullptr;
    if (RyDispatcher == nullptr || !RyModeCreateStack(stack))
    {
        context.SetStatus(kRyExecStatusError);
        return;
    }
    AdoptStack(*stack);
    (void)RyObjectSend(*stack, "newStack");
    stack->SetFlags(stack->GetFlags() & ~uint32_t(kRyObjectFlagVisible));
    stack->InitializeScriptOnly(kRyEmptyString);
    if (!OpenNewStack(*stack)) return;
    NameNewObject(context, *stack, name);
}

void RyExecInterface::ExecCreateCard(RyExecContext &context, RyNameRef name, RyObject *stack_object,
                                     bool)
{
    RyStack *stack =
        stack_object != nullptr ? static_cast<RyStack *>(stack_object) : DefaultStack();
    if (stack == nullptr || stack->CantModify())
    {
        context.Throw(kRyExecErrorNotModifiable);
        return;
    }
    stack->SetEditingGroup(nullptr);
    auto *card = new (std::nothrow) RyCard;
    uint32_t id = card != nullptr ? stack->NextObjectId() : 0;
    if (id == 0)
    {
        delete card;
        context.Throw(kRyExecErrorNotModifiable);
        return;
    }
    card->SetId(id);
    stack->AddCard(card);
    NameNewObject(context, *card, name);
}

namespace
{

// The array's value under the key, converted by the context; false when it has none or it does
// not convert.
template <typename T>
bool FetchAs(RyExecContext &context, RyArrayRef array, const char *key,
             bool (*convert)(RyExecContext &, RyValueRef, T &), T &r_value)
{
    RyOwned<RyName> name;
    RyValueRef value = nullptr;
    if (!RyNameCreateWithNativeChars(key, uint32_t(std::strlen(key)), name.out()) ||
        !RyArrayFetchValue(array, false, name, value))
    {
        RyErrorReset();
        return false;
    }
    bool converted = convert(context, value, r_value);
    RyErrorReset();
    return converted;
}

// A new control of the type on the card or in the group, attached and named; null when none
// was made (an error recorded when the stack refused it).
RyControl *CreateNamedControl(RyExecContext &context, RyNameRef name, uint32_t type,
                              RyObject *container, bool invisible, RyNameRef widget_kind,
                              RyValueRef widget_state = nullptr)
{
    RyStack *stack = container != nullptr ? RyStackOf(container) : DefaultStack();
    if (stack == nullptr || stack->CantModify())
    {
        context.Throw(kRyExecErrorNotModifiable);
        return nullptr;
    }
    RyObject *target = container != nullptr ? container : stack->GetCurrentCard();
    // A menu is a button of the stack's menu bar group; without one nothing is made.
    if (type == kRyTypeMenu)
        target = stack->FindMenubarGroup();
    else if (target == nullptr)
    {
        // A stack without a card (the script runner's own, say) has nowhere to put a control:
        // saying nothing would leave the script believing it made one.
        context.Throw(kRyExecErrorBadContainer);
        return nullptr;
    }
    RyControl *control = target != nullptr ? NewControlOfType(type) : nullptr;
    if (control == nullptr) return nullptr;
    if (!control->AttachAsNew(*target, *stack, invisible))
    {
        delete control;
        context.Throw(kRyExecErrorNotModifiable);
        return nullptr;
    }
    if (type == kRyTypeMenu) control->SetFlags(kMenubarButtonFlags);
    // A widget is bound to the module of its kind, and given its state, before it is named and
    // announced.
    if (widget_kind != nullptr && RyExecWidgets.bind != nullptr)
        RyExecWidgets.bind(*control, widget_kind, widget_state);
    NameNewObject(context, *control, name);
    return control;
}

} // namespace

void RyExecInterface::ExecCreateControl(RyExecContext &context, RyNameRef name, uint32_t type,
                                        RyObject *container, bool invisible)
{
    (void)CreateNamedControl(context, name, type, container, invisible, nullptr);
}

void RyExecInterface::ExecCreateWidget(RyExecContext &context, RyNameRef name, RyNameRef kind,
                                       RyObject *container, bool invisible)
{
    (void)CreateNamedControl(context, name, kRyTypeWidget, container, invisible, kind);
}

// The array is checked whole before anything is made: a usable kind name and a state array.
void RyExecInterface::ExecImportWidget(RyExecContext &context, RyArrayRef array,
                                       RyObject *container)
{
    RyStack *stack = container != nullptr ? RyStackOf(container) : DefaultStack();
    if (stack == nullptr || stack->CantModify()) return context.Throw(kRyExecErrorNotModifiable);
    RyOwned<RyName> kind;
    RyOwned<RyArray> state;
    bool usable =
        FetchAs<RyNameRef>(
            context, array, "$kind",
            [](RyExecContext &c, RyValueRef v, RyNameRef &r) { return c.ConvertToName(v, r); },
            kind.out()) &&
        !RyNameIsEmpty(kind) &&
        FetchAs<RyArrayRef>(
            context, array, "$state",
            [](RyExecContext &c, RyValueRef v, RyArrayRef &r)
            { return c.ConvertToArray(v, r, true); },
            state.out());
    if (!usable) return context.Throw(kRyExecErrorImportWidgetArray);
    (void)CreateNamedControl(context, nullptr, kRyTypeWidget, container, false, kind,
                             RyValueOf(state.get()));
}

void RyExecInterface::ExecClone(RyExecContext &context, RyObject *object, RyNameRef name,
                                bool invisible)
{
    DefaultStackKeeper keeper;
    RyObject *copy = nullptr;
    switch (object->GetType())
    {
    case kRyTypeStack:
    {
        auto *source = static_cast<RyStack *>(object);
        auto *stack = new (std::nothrow) RyStack(*source);
        if (stack == nullptr) break;
        if (invisible) stack->SetFlags(stack->GetFlags() & ~uint32_t(kRyObjectFlagVisible));
        AdoptStack(*stack);
        RyObjectHandle::AssignFromObject(RyDefaultStack, stack);
        if (name == nullptr)
        {
            RyOwned<RyString> text;
            RyOwned<RyName> copy_name;
            if (RyStringFormat(text.out(), "Copy of %@", RyNameGetString(source->GetName())) &&
                RyNameCreate(text, copy_name.out()))
                stack->SetName(copy_name);
            else
                RyErrorReset();
        }
        if (!OpenNewStack(*stack)) return;
        copy = stack;
        break;
    }
    case kRyTypeCard:
    {
        RyStack *stack = RyStackOf(object);
        RyStack *current = DefaultStack();
        if (current == nullptr || current->CantModify() || stack == nullptr)
        {
            context.Throw(kRyExecErrorCloneNotModifiable);
            break;
        }
        stack->SetEditingGroup(nullptr);
        // The copy joins its stack after the current card, with new ids for its controls.
        copy = static_cast<RyCard *>(object)->Clone(true, true, stack);
        break;
    }
    case kRyTypeGroup:
        if (RyStackOf(object) != nullptr && RyStackOf(object)->GetEditingGroup() == object)
        {
            context.Throw(kRyExecErrorCantClone);
            break;
        }
        [[fallthrough]];
    default:
    {
        if (object->GetType() < kRyTypeGroup || object->GetType() > kRyTypeField) break;
        RyStack *stack = RyStackOf(object);
        if (stack == nullptr || stack->CantModify())
        {
            context.Throw(kRyExecErrorCloneNotModifiable);
            break;
        }
        RyObject *owner = object->GetOwner();
        RyControl *control = static_cast<RyControl *>(object)->Clone(false, 0, invisible);
        if (control == nullptr) break;
        if (owner == nullptr || !control->AttachAsNew(*owner, *stack, invisible))
        {
            delete control;
            break;
        }
        copy = control;
        break;
    }
    }
    if (copy != nullptr) NameNewObject(context, *copy, name);
    if (copy == nullptr && !context.HasError()) context.Throw(kRyExecErrorCantClone);
}

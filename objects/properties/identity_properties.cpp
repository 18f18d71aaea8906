// The identity rows as scripts use them: a new id checked against the stack and announced, the
// layer and number among the card's controls, the script's status and the behaviour reference,
// whose chain is walked with a record of the objects met so that a loop a stack file holds
// cannot keep the walk going.
#include <memory>
#include <vector>

#include "foundation/strings/format.h"
#include "foundation/values/error.h"
#include "objects/engine/predefined_names.h"
#include "objects/object/object.h"
#include "objects/object/visitor.h"
#include "script/behavior_table.h"
#include "script/diagnostic_list.h"
#include "script/error_numbers.h"
#include "script/statement_node_hooks.h"
#include "script/syntax_node_factories.h"
#include "script/token_scanner.h"
#include "stack/card/card.h"
#include "stack/control/control.h"
#include "stack/core/stack.h"

namespace
{

// The card a part names: part 0 the stack's current card (or the card a control sits on),
// otherwise the card with that id.
RyCard *CardOfPart(RyObject *object, uint32_t part)
{
    RyStack *stack = RyStackOf(object);
    if (part != 0) return stack != nullptr ? stack->FindCardById(part) : nullptr;
    if (stack != nullptr && stack->GetCurrentCard() != nullptr) return stack->GetCurrentCard();
    if (object->GetType() > kRyTypeCard) return static_cast<RyControl *>(object)->GetCard();
    return nullptr;
}

// Gives every control's per-card record of the old card id the new one.
class CardDataRenamer : public RyObjectVisitor
{
  public:
    CardDataRenamer(uint32_t old_id, uint32_t new_id) : m_old(old_id), m_new(new_id) {}
    // Control classes without a hook of their own reach the object's.
    bool OnObject(RyObject *object) override
    {
        if (object->GetType() > kRyTypeCard)
            static_cast<RyControl *>(object)->ChangeCardDataId(m_old, m_new);
        return true;
    }

  private:
    uint32_t m_old, m_new;
};

RyObject *BehaviorObjectOf(const RyObject *object)
{
    RyBehaviorUse *use = object->GetBehavior();
    if (use == nullptr || use->GetKey() == nullptr) return nullptr;
    return use->GetKey()->GetObject();
}

bool IsRunningHandler(const RyObject *object)
{
    return object != nullptr && object->GetRunningCount() != 0;
}

} // namespace

void RyObject::SetIdProperty(RyExecContext &context, uint32_t new_id)
{
    uint32_t old_id = GetId();
    if (new_id == old_id || new_id == 0 || GetOwner() == nullptr) return;
    RyStack *stack = RyStackOf(this);
    if (stack == nullptr)
    {
        context.Throw(kRyExecErrorIdWithoutStack);
        return;
    }
    if (new_id > stack->GetId())
        stack->SetId(new_id);
    else if (stack->FindControlById(kRyTypeAnyControl, new_id, true) != nullptr ||
             stack->FindCardById(new_id) != nullptr)
    {
        context.ThrowWithNumber(kRyExecErrorIdInUse, new_id);
        return;
    }
    if (GetType() == kRyTypeCard)
    {
        // Every control of the stack, those inside groups included, may keep a record for
        // the card.
        CardDataRenamer renamer(old_id, new_id);
        RyControl *first = stack->GetControls();
        RyControl *control = first;
        if (control != nullptr) do
            {
                (void)control->Visit(kRyVisitChildren | kRyVisitChildrenFirst, 0, renamer);
                control = static_cast<RyControl *>(control->Next());
            } while (control != first);
    }
    else if (GetOwner()->GetType() == kRyTypeCard)
        static_cast<RyCard *>(GetOwner())->ReplaceControlId(old_id, new_id);
    stack->IdCacheRemove(this);
    SetId(new_id);
    if (kRyIdChangedName != nullptr)
        (void)MessageWithTwoIntegers(kRyIdChangedName, int32_t(old_id), int32_t(new_id));
}

void RyObject::GetLayer(RyExecContext &context, uint32_t part, uint32_t &r_layer)
{
    r_layer = 0;
    if (GetOwner() == nullptr) return;
    RyCard *card = CardOfPart(this, part);
    if (card == nullptr)
    {
        context.Throw(kRyExecErrorNoCard);
        return;
    }
    uint16_t count = 0;
    (void)card->CountControls(kRyTypeAnyControl, 0, this, count, false);
    r_layer = count;
}

void RyObject::SetLayer(RyExecContext &context, uint32_t part, uint32_t layer)
{
    RyCard *card =
        GetOwner() != nullptr && GetType() > kRyTypeCard ? CardOfPart(this, part) : nullptr;
    if (card == nullptr || !card->SetControlLayer(static_cast<RyControl *>(this),
                                                  uint16_t(layer > 0xFFFF ? 0xFFFF : layer)))
        context.Throw(kRyExecErrorLayerRefused);
}

void RyObject::GetNumber(RyExecContext &, uint32_t part, uint32_t &r_number)
{
    r_number = 0;
    RyCard *card = CardOfPart(this, part);
    if (card == nullptr) return;
    uint32_t filter = 0;
    if (UsesHyperCardAddressing() ||
        (GetStack() != nullptr && GetStack()->UsesHyperCardAddressing()))
        filter = GetOwner() != nullptr && GetOwner()->GetType() == kRyTypeCard ? kRyTypeCard
                                                                               : kRyTypeBackground;
    uint16_t count = 0;
    (void)card->CountControls(GetType(), filter, this, count, false);
    r_number = count;
}

uint32_t RyObject::GetScriptStatus() const
{
    if ((m_script_flags & kRyScriptFlagParseFailed) != 0) return 3;
    if (!m_compiled && !RyStringIsEmpty(GetScript())) return 1;
    return 0;
}

bool RyObject::GetBehaviorText(RyStringRef &r_text) const
{
    if (m_behavior == nullptr || m_behavior->GetKey() == nullptr) return false;
    const RyBehaviorRef *key = m_behavior->GetKey();
    RyNameRef stack = key->GetStackName() != nullptr ? key->GetStackName() : kRyEmptyName;
    if (key->GetId() != 0)
        return RyStringFormat(r_text, "button id %d of stack \"%@\"", int(key->GetId()),
                              RyNameGetString(stack));
    return RyStringFormat(r_text, "stack \"%@\"", RyNameGetString(stack));
}

void RyObject::SetBehaviorProperty(RyExecContext &context, RyStringRef text)
{
    if (RyStringIsEmpty(text))
    {
        SetBehaviorObject(context, nullptr);
        return;
    }
    // The text is read as an object reference and never run; its parse errors stay unrecorded.
    RyTokenScanner scanner;
    std::unique_ptr<RyExpression> parsed(RyNewChunk());
    RyObjectPart found;
    RyErrorLock++;
    if (parsed != nullptr && scanner.InitWithContext(this, nullptr, nullptr, text))
    {
        RyTokenClass token_class;
        if (parsed->Parse(scanner, false) == kRyParseStatusNormal &&
            scanner.NextAcrossLines(token_class) == kRyParseStatusEndOfScript &&
            !RyChunkNodeGetObjectPtr(*parsed, context, found))
            found = {};
        context.SetStatus(kRyExecStatusNormal);
    }
    else
        RyErrorReset();
    RyErrorLock--;
    if (found.object == nullptr)
    {
        context.Throw(kRyExecErrorBadBehavior);
        return;
    }
    SetBehaviorObject(context, found.object);
}

void RyObject::SetBehaviorObject(RyExecContext &context, RyObject *behavior)
{
    RyObject *current = BehaviorObjectOf(this);
    if (behavior == nullptr)
    {
        if (IsRunningHandler(current))
        {
            context.Throw(kRyExecErrorBehaviorRunning);
            return;
        }
        if (m_behavior != nullptr) m_behavior->Release();
        m_behavior = nullptr;
        return;
    }
    if (behavior == current && current != nullptr) return;
    if (IsRunningHandler(current))
    {
        context.Throw(kRyExecErrorBehaviorRunning);
        return;
    }
    if (behavior->GetType() != kRyTypeButton && behavior->GetType() != kRyTypeStack)
    {
        context.Throw(kRyExecErrorBadBehavior);
        return;
    }
    // A chain that comes back here, or that runs round a loop of its own without coming back
    // (a stack file can hold one), is refused alike.
    std::vector<const RyObject *> met;
    for (const RyObject *step = behavior; step != nullptr; step = BehaviorObjectOf(step))
    {
        bool seen = step == this;
        for (const RyObject *earlier : met)
            seen = seen || earlier == step;
        if (seen)
        {
            context.Throw(kRyExecErrorBehaviorLoop);
            return;
        }
        met.push_back(step);
    }
    RyObject *behavior_stack = behavior->GetStack();
    RyNameRef stack_name = behavior_stack != nullptr ? behavior_stack->GetName() : kRyEmptyName;
    RyBehaviorUse *use = nullptr;
    if (!RyBehaviorTableAcquire(this, behavior->GetType() == kRyTypeStack ? 0 : behavior->GetId(),
                                stack_name, use))
    {
        RyErrorReset();
        context.SetStatus(kRyExecStatusError);
        return;
    }
    use->GetKey()->Bind(behavior);
    use->GetKey()->SetResolved();
    bool rebuilt = use->RebuildParentChain();
    if (m_behavior != nullptr) m_behavior->Release();
    m_behavior = use;
    RyBehaviorRef *own_key = nullptr;
    if (rebuilt && IsBehaviour() && RyBehaviorTableFindByObject(this, own_key))
        rebuilt = own_key->RebuildAllChains();
    if (!rebuilt)
    {
        RyErrorReset();
        context.SetStatus(kRyExecStatusError);
    }
}

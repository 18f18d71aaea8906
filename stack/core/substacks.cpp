// A main stack's substacks set by name, and a stack moved under another main stack or made a
// main stack of its own.
#include <vector>

#include "foundation/values/error.h"
#include "foundation/values/owned.h"
#include "objects/dispatch/dispatch.h"
#include "objects/system/facade.h"
#include "script/diagnostic_list.h"
#include "script/error_numbers.h"
#include "script/exec_context.h"
#include "stack/core/object_messages.h"
#include "stack/core/stack.h"
#include "stack/window/redraw.h"

namespace
{

// The lines of the text, without their line feeds; the empty text has none.
std::vector<RyOwned<RyName>> SplitNames(RyStringRef text)
{
    std::vector<RyOwned<RyName>> names;
    const char16_t *chars = RyStringGetCharPtr(text);
    uint32_t length = RyStringGetLength(text);
    // A blank line between others still yields an entry, while a single line feed at the end adds
    // none: "a\n" gives one name, since start then equals the length, 2. A line whose name cannot
    // be created yields a null entry, which SetSubstacks skips.
    for (uint32_t start = 0; start < length;)
    {
        uint32_t end = start;
        while (end < length && chars[end] != u'\n')
            end++;
        RyOwned<RyName> name;
        if (!RyNameCreateWithChars(chars + start, end - start, name.out())) RyErrorReset();
        names.push_back(std::move(name));
        start = end + 1;
    }
    return names;
}

void RecordMissing(RyNameRef name)
{
    if (RyExecErrors != nullptr)
        RyExecErrors->AddLine(kRyExecErrorSubstackNotFound, 0, 0, RyNameGetString(name));
}

} // namespace

// Each line claims a substack already here by name, or else brings in a copy of a stack the
// dispatcher finds. Null text counts as empty, so every present substack is put up for deletion.
// False means that some name was not found, yet the other lines have still taken effect.
bool RyStack::SetSubstacks(RyStringRef text, bool each_missing)
{
    // Read before any copy is appended: the hold at the end changes only when the list goes
    // between empty and not empty.
    bool had_substacks = m_substacks != nullptr;
    std::vector<RyStack *> old;
    for (RyStack *at = GetFirstSubstack(); at != nullptr; at = GetNextSubstack(at))
        old.push_back(at);
    std::vector<RyStack *> order;
    RyOwned<RyName> missing;
    for (RyOwned<RyName> &name : SplitNames(text != nullptr ? text : kRyEmptyString))
    {
        if (name == nullptr) continue;
        RyStack *taken = nullptr;
        RyNameRef previous = GetName();
        for (RyStack *&candidate : old)
            if (candidate != nullptr && candidate->HasName(name))
            {
                taken = candidate;
                // A claimed entry is nulled, so that the deletion pass skips it and a repeated
                // name cannot claim it twice.
                candidate = nullptr;
                break;
            }
        RyOwned<RyName> previous_name;
        if (taken == nullptr)
        {
            RyStack *found =
                RyDispatcher != nullptr ? RyDispatcher->FindStackByName(name) : nullptr;
            if (found == nullptr)
            {
                if (each_missing) RecordMissing(name);
                missing.reset(RyValueRetain(name.get()));
                continue;
            }
            // The copy comes from the found stack's main stack as far as its scripts know.
            RyObject *from = found->IsMainStack() ? found : found->GetOwner();
            previous_name.reset(RyValueRetain(from != nullptr ? from->GetName() : kRyEmptyName));
            previous = previous_name.get();
            taken = new RyStack(*found);
            AppendSubstack(taken);
        }
        order.push_back(taken);
        RyOwned<RyName> old_name(RyValueRetain(previous));
        (void)RyObjectSendWithValues(
            *taken, "mainStackChanged",
            {RyValueOf(RyNameGetString(old_name)), RyValueOf(RyNameGetString(GetName()))});
    }
    // The substacks no line named go; one that may not be deleted stays.
    for (RyStack *left : old)
        if (left != nullptr && left->Delete()) left->ScheduleDeletion(false);
    // Moving each named stack to the tail in turn leaves them in line order. With A, B, C present
    // and the lines C, A, a B that refuses deletion ends up first: B, C, A.
    for (RyStack *kept : order)
    {
        RyDListNode *head = m_substacks;
        RyDListNode::RemoveFrom(kept, head);
        RyDListNode::AppendTo(kept, head);
        m_substacks = static_cast<RyStack *>(head);
    }
    if (!had_substacks && m_substacks != nullptr)
        HoldOpen();
    else if (had_substacks && m_substacks == nullptr)
        ReleaseHold();
    RyRedrawDirtyAllStacks();
    if (missing == nullptr) return true;
    // Without each_missing just the last name not found is recorded, once for the whole call.
    if (!each_missing) RecordMissing(missing);
    return false;
}

// Naming the stack itself makes it a main stack; naming another main stack puts it under that one.
// The refusals all come before the first unlinking, so a throw leaves the lists as they were.
void RyStack::SetMainStackProperty(RyExecContext &context, RyNameRef name)
{
    RyStack *named = RyDispatcher != nullptr ? RyDispatcher->FindStackByName(name) : nullptr;
    if (named == nullptr)
    {
        context.Throw(kRyExecErrorMainStackNotFound);
        return;
    }
    if (named != this && !RyDispatcher->IsMainStack(named))
    {
        context.Throw(kRyExecErrorNotAMainStack);
        return;
    }
    RyObject *owner = GetOwner();
    bool listed = RyDispatcher->IsMainStack(this);
    // The first stack in the dispatcher's list cannot move, and a stack with substacks cannot go
    // under another, which would nest them two deep.
    if (owner == nullptr || RyDispatcher->GetStacks() == this ||
        (m_substacks != nullptr && named != this))
    {
        context.Throw(kRyExecErrorMainStackUnchangeable);
        return;
    }
    RyOwned<RyName> previous;
    if (listed)
    {
        previous.reset(RyValueRetain(GetName()));
        RyDispatcher->RemoveStack(this);
    }
    else
    {
        auto *main = static_cast<RyStack *>(owner);
        previous.reset(RyValueRetain(main->GetName()));
        RyDListNode *head = main->m_substacks;
        RyDListNode::RemoveFrom(this, head);
        main->m_substacks = static_cast<RyStack *>(head);
        if (main->m_substacks == nullptr) main->ReleaseHold();
    }
    if (named == this)
    {
        SetOwner(RyDispatcher->GetStacks());
        RyDispatcher->AppendStack(this);
    }
    else
    {
        // Tested before appending, as the list is not empty afterwards. It pairs with the
        // ReleaseHold made when a main stack loses its last substack.
        if (named->m_substacks == nullptr) named->HoldOpen();
        named->AppendSubstack(this);
    }
    DirtyAll();
    (void)RyObjectSendWithValues(
        *this, "mainStackChanged",
        {RyValueOf(RyNameGetString(previous)), RyValueOf(RyNameGetString(named->GetName()))});
}

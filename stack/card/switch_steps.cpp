// The card's part of a card switch: closing its own groups and the backgrounds the next card
// does not share, and opening the new card's backgrounds and groups. Each step sends through the
// scripts, which may delete groups or change the card's list, so a step first takes the groups
// it will visit as handles and skips any that is gone or no longer on the card when its turn
// comes.
#include <vector>

#include "foundation/values/error.h"
#include "objects/object/owned_handle.h"
#include "stack/card/card.h"
#include "stack/core/object_messages.h"
#include "stack/group/group.h"

namespace
{

// The card's groups of one kind (backgrounds or its own), bottom layer first, each held by its
// handle.
std::vector<RyOwnedHandle> GroupsOf(RyCardControlRef *head, bool backgrounds)
{
    std::vector<RyOwnedHandle> groups;
    if (head == nullptr) return groups;
    RyCardControlRef *entry = head;
    do
    {
        RyGroup *group = RyObjectAsGroup(entry->GetControl());
        if (group != nullptr && group->ActsAsBackground() == backgrounds)
            groups.push_back(RyOwnedHandle::Retaining(group->GetHandle()));
        entry = entry->GetNext();
    } while (entry != head);
    return groups;
}

// The group while it lives and the card still shows it.
RyGroup *StillOn(const RyCard &card, const RyOwnedHandle &handle)
{
    RyGroup *group = RyObjectAsGroup(handle.Resolve());
    return group != nullptr && card.HasControlId(group->GetId()) ? group : nullptr;
}

bool Failed(RyExecStatus status)
{
    return status == kRyExecStatusError;
}

// "preOpenControl" or "openControl" to the group, then to its nested groups, parents first.
bool OpenGroup(RyGroup &group, bool pre_open)
{
    RyOwned<RyName> message(RyNAME(pre_open ? "preOpenControl" : "openControl"));
    uint8_t flag = pre_open ? kRyScriptFlagPreOpenControl : kRyScriptFlagOpenControl;
    RyOwnedHandle held = RyOwnedHandle::Retaining(group.GetHandle());
    if (Failed(group.ConditionalMessage(flag, message))) return false;
    return !held.IsValid() || group.SendOpenControlMessages(pre_open);
}

} // namespace

bool RyCard::CloseBackgrounds(RyCard *next)
{
    // Made only for a card that has a background to close: most switches close none.
    RyOwned<RyName> message;
    for (const RyOwnedHandle &handle : GroupsOf(m_controls, true))
    {
        RyGroup *group = StillOn(*this, handle);
        if (group == nullptr || (next != nullptr && next->HasControlId(group->GetId()))) continue;
        uint32_t id = group->GetId();
        if (!group->SendCloseControlMessages()) return false;
        if (message == nullptr) message.reset(RyNAME("closeControl"));
        if ((group = RyObjectAsGroup(handle.Resolve())) != nullptr &&
            Failed(group->ConditionalMessage(kRyScriptFlagCloseControl, message)))
            return false;
        if (Failed(RyObjectSendWithIntegers(*this, "closeBackground", {int32_t(id)}))) return false;
    }
    return true;
}

bool RyCard::OpenBackgrounds(bool pre_open, RyCard *previous)
{
    const char *message = pre_open ? "preOpenBackground" : "openBackground";
    for (const RyOwnedHandle &handle : GroupsOf(m_controls, true))
    {
        RyGroup *group = StillOn(*this, handle);
        if (group == nullptr || (previous != nullptr && previous->HasControlId(group->GetId())))
            continue;
        if (Failed(RyObjectSendWithIntegers(*this, message, {int32_t(group->GetId())})))
            return false;
        if ((group = StillOn(*this, handle)) != nullptr && !OpenGroup(*group, pre_open))
            return false;
    }
    return true;
}

bool RyCard::OpenCardGroups(bool pre_open)
{
    for (const RyOwnedHandle &handle : GroupsOf(m_controls, false))
        if (RyGroup *group = StillOn(*this, handle);
            group != nullptr && !OpenGroup(*group, pre_open))
            return false;
    return true;
}

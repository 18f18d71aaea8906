// The timed messages: a binary heap on (fire time, order of adding), so a wait looks only at its
// top, adding and firing cost a logarithm of the count, and messages due together keep the order
// they were queued in. Removals walk the whole array and rebuild the heap; entries of dead
// objects are dropped whenever a removal walks it and when they come due. The screen base adds
// a message on its own floor (platform/interface/screen_timed_entries.cpp); what holds handles
// and delivers along the message path is here.
#include <algorithm>
#include <memory>
#include <new>

#include "foundation/collections/list.h"
#include "foundation/collections/proper_list.h"
#include "foundation/strings/format.h"
#include "foundation/strings/string_compare.h"
#include "foundation/values/error.h"
#include "foundation/values/number.h"
#include "foundation/values/owned.h"
#include "foundation/values/value.h"
#include "objects/engine/open_tables.h"
#include "objects/engine/timed_delivery.h"
#include "objects/object/object.h"
#include "platform/interface/screen_context.h"
#include "platform/interface/wait_state.h"
#include "script/exec_context.h"
#include "script/parameter.h"
#include "script/result_variable.h"
#include "script/variable.h"

namespace
{

// More pending script messages than this and a script's post is refused.
constexpr uint32_t kMaxPendingMessages = 65534;

void ReleaseEntry(RyPendingMessage &entry)
{
    RyObjectHandle::Release(entry.target);
    RyValueRelease(entry.message);
    if (entry.parameters != nullptr) RyValueRelease(entry.parameters);
}

// The first parameter's value: the list's head, or the value itself when it is not a list.
RyValueRef FirstParameter(RyValueRef parameters)
{
    if (parameters == nullptr) return nullptr;
    if (RyValueGetTypeCode(parameters) != kRyValueTypeCodeProperList) return parameters;
    RyProperListRef list = RyValueAs<RyProperList>(parameters);
    return RyProperListIsEmpty(list) ? nullptr : RyProperListFetchHead(list);
}

// Hands the message to the object's timer with one parameter per list element. A message that
// cannot be given its parameters is not sent: the object would see arguments it was never sent.
void Deliver(RyObject *target, RyNameRef message, RyValueRef parameters)
{
    uint32_t count = 0;
    RyProperListRef list = nullptr;
    if (parameters != nullptr && RyValueGetTypeCode(parameters) == kRyValueTypeCodeProperList)
    {
        list = RyValueAs<RyProperList>(parameters);
        count = RyProperListGetLength(list);
    }
    else if (parameters != nullptr)
        count = 1;
    std::unique_ptr<RyParameter[]> chain(new (std::nothrow) RyParameter[count == 0 ? 1 : count]);
    if (chain == nullptr) return;
    for (uint32_t i = 0; i < count; i++)
    {
        RyValueRef value = list != nullptr ? RyProperListFetchElementAtIndex(list, i) : parameters;
        if (!chain[i].SetValue(value))
        {
            RyErrorReset();
            return;
        }
        if (i + 1 < count) chain[i].SetNext(&chain[i + 1]);
    }
    target->Timer(message, count != 0 ? &chain[0] : nullptr);
    // The records are the array's; the chain must not free them one by one.
    for (uint32_t i = 0; i < count; i++)
        chain[i].SetNext(nullptr);
}

} // namespace

RyTimedDeliveryHooks RyTimedDeliveryLayer;
bool RyTimedMessageMayRunAsCommand = false;

bool RyScreenContext::AddPendingMessage(RyObjectHandle *target, RyNameRef message, double fire_time,
                                        uint32_t id, RyValueRef parameters)
{
    try
    {
        m_timed.push_back({target, message, parameters, fire_time, id, m_sequence++});
    }
    catch (const std::bad_alloc &)
    {
        return RyErrorThrowOutOfMemory();
    }
    std::push_heap(m_timed.begin(), m_timed.end(), RyPendingMessageDueLater);
    RyObjectHandle::Retain(target);
    (void)RyValueRetain(message);
    if (parameters != nullptr) (void)RyValueRetain(parameters);
    return true;
}

template <typename Picks> void RyScreenContext::RemoveMessagesIf(Picks picks)
{
    auto end = std::remove_if(m_timed.begin(), m_timed.end(),
                              [&](RyPendingMessage &entry)
                              {
                                  if (!picks(entry)) return false;
                                  ReleaseEntry(entry);
                                  return true;
                              });
    if (end == m_timed.end()) return;
    m_timed.erase(end, m_timed.end());
    std::make_heap(m_timed.begin(), m_timed.end(), RyPendingMessageDueLater);
}

bool RyScreenContext::PostScriptMessage(RyObjectHandle *target, RyNameRef message, double fire_time,
                                        RyValueRef parameters, bool holds_data_lines)
{
    if (m_timed.size() > kMaxPendingMessages) return false;
    uint32_t id;
    if (parameters != nullptr) (void)RyValueRetain(parameters);
    if (!AddTimedMessage(RyObjectHandle::Retain(target), RyValueRetain(message), fire_time,
                         parameters, id))
        return false;
    // Rare, so the mark is set by a walk rather than carried through every way of adding.
    if (holds_data_lines)
        for (RyPendingMessage &entry : m_timed)
            if (entry.id == id) entry.holds_data_lines = true;
    RyOwned<RyString> text;
    if (RyTheResult != nullptr && RyStringFormat(text.out(), "%u", id))
        (void)RyTheResult->SetValue(RyValueOf(text.get()));
    RyErrorReset();
    return true;
}

bool RyScreenContext::DelayMessage(RyObjectHandle *target, RyNameRef message, double delay_ms)
{
    RemoveMessagesIf(
        [&](const RyPendingMessage &entry)
        {
            return !RyObjectHandle::IsValid(entry.target) ||
                   (entry.target == target &&
                    (message == nullptr || RyNameIsEqualToCaseless(entry.message, message)));
        });
    return AddPendingMessage(target, message, RyScreenGetCurrentTime() + delay_ms / 1000, 0,
                             nullptr);
}

bool RyScreenContext::DelayMessageWithParameter(RyObjectHandle *target, RyValueRef value,
                                                RyNameRef message, double delay_ms)
{
    CancelMessages(target, message, value);
    RyOwned<RyProperList> parameters;
    if (!RyProperListCreate(&value, 1, parameters.out())) return false;
    return AddPendingMessage(target, message, RyScreenGetCurrentTime() + delay_ms / 1000, 0,
                             RyValueOf(parameters.get()));
}

bool RyScreenContext::PostMessageNow(RyObjectHandle *target, RyNameRef message,
                                     RyValueRef parameters)
{
    if (!RyObjectHandle::IsValid(target)) return true;
    return AddPendingMessage(target, message, RyScreenGetCurrentTime(), 0, parameters);
}

void RyScreenContext::CancelMessages(RyObjectHandle *target, RyNameRef message, RyValueRef value)
{
    RemoveMessagesIf(
        [&](const RyPendingMessage &entry)
        {
            return !RyObjectHandle::IsValid(entry.target) ||
                   (entry.target == target &&
                    (message == nullptr || RyNameIsEqualToCaseless(entry.message, message)) &&
                    (value == nullptr || FirstParameter(entry.parameters) == value));
        });
}

void RyScreenContext::CancelMessageById(uint32_t id)
{
    // Ids other than 0 are given once, so the first with the id is the only one.
    bool found = false;
    RemoveMessagesIf(
        [&](const RyPendingMessage &entry)
        {
            if (found || entry.id != id) return false;
            found = true;
            return true;
        });
}

bool RyScreenContext::ListPendingMessages(RyExecContext &context, RyStringRef &r_text)
{
    std::vector<const RyPendingMessage *> ordered;
    try
    {
        for (const RyPendingMessage &entry : m_timed)
            if (entry.id != 0 && RyObjectHandle::IsValid(entry.target)) ordered.push_back(&entry);
    }
    catch (const std::bad_alloc &)
    {
        return RyErrorThrowOutOfMemory();
    }
    std::sort(ordered.begin(), ordered.end(),
              [](const RyPendingMessage *a, const RyPendingMessage *b)
              { return RyPendingMessageDueLater(*b, *a); });
    RyOwned<RyList> lines;
    if (!RyListCreateMutable('\n', lines.out())) return false;
    for (const RyPendingMessage *entry : ordered)
    {
        RyOwned<RyNumber> time;
        RyOwned<RyString> time_text;
        if (!RyNumberCreateWithReal(entry->fire_time, time.out()) ||
            !context.ConvertToString(RyValueOf(time.get()), time_text.out()) ||
            !RyListAppendFormat(lines, "%u,%@,%@,%@", entry->id, time_text.get(),
                                RyNameGetString(entry->message),
                                RyObjectHandle::Get(entry->target)->GetLongName()))
            return false;
    }
    return RyListCopyAsString(lines, r_text);
}

void RyScreenContext::RemoveMessageAt(size_t index)
{
    std::swap(m_timed[index], m_timed.back());
    m_timed.pop_back();
    std::make_heap(m_timed.begin(), m_timed.end(), RyPendingMessageDueLater);
}

void RyScreenContext::FireMessage(size_t index)
{
    RyPendingMessage entry = m_timed[index];
    if (index == 0)
    {
        std::pop_heap(m_timed.begin(), m_timed.end(), RyPendingMessageDueLater);
        m_timed.pop_back();
    }
    else
        RemoveMessageAt(index);
    if (RyObject *target = RyObjectHandle::Get(entry.target))
    {
        void *saved =
            RyTimedDeliveryLayer.enter != nullptr ? RyTimedDeliveryLayer.enter() : nullptr;
        bool may_run = RyTimedMessageMayRunAsCommand;
        RyTimedMessageMayRunAsCommand = entry.id != 0 && !entry.holds_data_lines;
        Deliver(target, entry.message, entry.parameters);
        RyTimedMessageMayRunAsCommand = may_run;
        if (RyTimedDeliveryLayer.leave != nullptr) RyTimedDeliveryLayer.leave(saved);
    }
    ReleaseEntry(entry);
}

// The index of the message the walk fires: with dispatch the top when it is due; without, the
// first due message of the engine's own in time order, putting off the due "idle" messages met
// before it by the idle rate. SIZE_MAX when none.
size_t RyScreenContext::FindMessageToFire(double now, bool dispatch)
{
    if (m_timed.empty() || m_timed.front().fire_time > now) return SIZE_MAX;
    if (dispatch) return 0;
    std::vector<size_t> due;
    try
    {
        for (size_t i = 0; i < m_timed.size(); i++)
            if (m_timed[i].fire_time <= now) due.push_back(i);
    }
    catch (const std::bad_alloc &)
    {
        return SIZE_MAX;
    }
    std::sort(due.begin(), due.end(),
              [&](size_t a, size_t b) { return RyPendingMessageDueLater(m_timed[b], m_timed[a]); });
    size_t chosen = SIZE_MAX;
    bool postponed = false;
    for (size_t index : due)
    {
        RyPendingMessage &entry = m_timed[index];
        if (entry.id != 0) continue;
        if (!RyStringIsEqualToCString(RyNameGetString(entry.message), "idle",
                                      kRyStringOptionCaseless))
        {
            chosen = index;
            break;
        }
        // Goes after every entry of its new time, as if added again.
        entry.fire_time = now + RyIdleRate / 1000.0;
        entry.sequence = m_sequence++;
        postponed = true;
    }
    if (!postponed) return chosen;
    // Rebuilding the heap moves entries: find the chosen one again by its sequence.
    uint64_t sequence = chosen != SIZE_MAX ? m_timed[chosen].sequence : 0;
    std::make_heap(m_timed.begin(), m_timed.end(), RyPendingMessageDueLater);
    if (chosen == SIZE_MAX) return SIZE_MAX;
    for (size_t i = 0; i < m_timed.size(); i++)
        if (m_timed[i].sequence == sequence) return i;
    return SIZE_MAX;
}

bool RyScreenContext::HandlePendingMessages(double &x_now, double &x_next, bool dispatch)
{
    size_t index = FindMessageToFire(x_now, dispatch);
    bool fired = index != SIZE_MAX;
    if (fired)
    {
        FireMessage(index);
        x_now = RyScreenGetCurrentTime();
    }
    if (HasMoves()) HandleMoves(x_now, x_next);
    // A socket's time-out is due like a timed message: the wait must not sleep past it.
    x_next = std::min(x_next, RyCheckSocketTimeouts(x_now));
    if (!m_timed.empty() && (dispatch || m_timed.front().id == 0))
        x_next = std::min(x_next, m_timed.front().fire_time);
    return fired;
}

void RyScreenContext::ClearTimedMessages()
{
    for (RyPendingMessage &entry : m_timed)
        ReleaseEntry(entry);
    m_timed.clear();
}

// The timed-message list: a growable array kept sorted by fire time, so a wait looks only at its
// front, and a new entry goes after every entry of equal time, so messages due together keep the
// order they were queued in. Entries of dead objects are dropped whenever a removal walks the
// array and when they come due.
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
#include "objects/engine_globals.h"
#include "objects/object.h"
#include "platform/windows/screen_context.h"
#include "platform/windows/wait_state.h"
#include "script/exec_context.h"
#include "script/nodes/parameter.h"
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

// Sends the message with one parameter per list element. A message that cannot be given its
// parameters is not sent: the object would see arguments it was never sent.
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
    target->Message(message, count != 0 ? &chain[0] : nullptr);
    // The records are the array's; the chain must not free them one by one.
    for (uint32_t i = 0; i < count; i++)
        chain[i].SetNext(nullptr);
}

} // namespace

uint32_t RyScreenContext::NextMessageId()
{
    // Id 0 marks the engine's own messages; a wrapped counter must not hand it to a script.
    if (++m_message_id == 0) m_message_id = 1;
    return m_message_id;
}

bool RyScreenContext::AddPendingMessage(RyObjectHandle *target, RyNameRef message, double fire_time,
                                        uint32_t id, RyValueRef parameters)
{
    RyPendingMessage entry = {target, message, parameters, fire_time, id};
    auto place = std::upper_bound(m_timed.begin(), m_timed.end(), fire_time,
                                  [](double time, const RyPendingMessage &other)
                                  { return time < other.fire_time; });
    try
    {
        m_timed.insert(place, entry);
    }
    catch (const std::bad_alloc &)
    {
        return RyErrorThrowOutOfMemory();
    }
    RyObjectHandle::Retain(target);
    (void)RyValueRetain(message);
    if (parameters != nullptr) (void)RyValueRetain(parameters);
    return true;
}

bool RyScreenContext::AddTimedMessage(RyObjectHandle *target, RyNameRef message, double fire_time,
                                      RyValueRef parameters, uint32_t &r_id)
{
    uint32_t id = NextMessageId();
    bool added = AddPendingMessage(target, message, fire_time, id, parameters);
    RyObjectHandle::Release(target);
    RyValueRelease(message);
    if (parameters != nullptr) RyValueRelease(parameters);
    if (added) r_id = id;
    return added;
}

bool RyScreenContext::QueueMessage(RyObjectHandle *target, RyNameRef message, RyValueRef first,
                                   RyValueRef second)
{
    RyValueRef values[2] = {first, second};
    uint32_t count = first == nullptr ? 0 : second == nullptr ? 1 : 2;
    RyProperListRef parameters = nullptr;
    if (count != 0 && !RyProperListCreate(values, count, parameters)) return false;
    uint32_t id;
    return AddTimedMessage(RyObjectHandle::Retain(target), RyValueRetain(message),
                           RyScreenGetCurrentTime(), RyValueOf(parameters), id);
}

bool RyScreenContext::PostScriptMessage(RyObjectHandle *target, RyNameRef message, double fire_time,
                                        RyValueRef parameters)
{
    if (m_timed.size() > kMaxPendingMessages) return false;
    uint32_t id;
    if (parameters != nullptr) (void)RyValueRetain(parameters);
    if (!AddTimedMessage(RyObjectHandle::Retain(target), RyValueRetain(message), fire_time,
                         parameters, id))
        return false;
    RyOwned<RyString> text;
    if (RyTheResult != nullptr && RyStringFormat(text.out(), "%u", id))
        (void)RyTheResult->SetValue(RyValueOf(text.get()));
    RyErrorReset();
    return true;
}

bool RyScreenContext::DelayMessage(RyObjectHandle *target, RyNameRef message, double delay_ms)
{
    for (size_t i = m_timed.size(); i-- > 0;)
    {
        RyPendingMessage &entry = m_timed[i];
        if (!RyObjectHandle::IsValid(entry.target) ||
            (entry.target == target &&
             (message == nullptr || RyNameIsEqualToCaseless(entry.message, message))))
            RemoveMessageAt(i);
    }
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
    for (size_t i = m_timed.size(); i-- > 0;)
    {
        RyPendingMessage &entry = m_timed[i];
        bool cancelled = !RyObjectHandle::IsValid(entry.target) ||
                         (entry.target == target &&
                          (message == nullptr || RyNameIsEqualToCaseless(entry.message, message)) &&
                          (value == nullptr || FirstParameter(entry.parameters) == value));
        if (cancelled) RemoveMessageAt(i);
    }
}

void RyScreenContext::CancelMessageById(uint32_t id)
{
    for (size_t i = 0; i < m_timed.size(); i++)
        if (m_timed[i].id == id)
        {
            RemoveMessageAt(i);
            return;
        }
}

bool RyScreenContext::ListPendingMessages(RyExecContext &context, RyStringRef &r_text)
{
    RyOwned<RyList> lines;
    if (!RyListCreateMutable('\n', lines.out())) return false;
    for (const RyPendingMessage &entry : m_timed)
    {
        RyObject *target = RyObjectHandle::Get(entry.target);
        if (entry.id == 0 || target == nullptr) continue;
        RyOwned<RyNumber> time;
        RyOwned<RyString> time_text;
        if (!RyNumberCreateWithReal(entry.fire_time, time.out()) ||
            !context.ConvertToString(RyValueOf(time.get()), time_text.out()) ||
            !RyListAppendFormat(lines, "%u,%@,%@,%@", entry.id, time_text.get(),
                                RyNameGetString(entry.message), target->GetLongName()))
            return false;
    }
    return RyListCopyAsString(lines, r_text);
}

void RyScreenContext::RemoveMessageAt(size_t index)
{
    ReleaseEntry(m_timed[index]);
    m_timed.erase(m_timed.begin() + ptrdiff_t(index));
}

void RyScreenContext::FireMessage(size_t index)
{
    RyPendingMessage entry = m_timed[index];
    m_timed.erase(m_timed.begin() + ptrdiff_t(index));
    if (RyObject *target = RyObjectHandle::Get(entry.target))
        Deliver(target, entry.message, entry.parameters);
    ReleaseEntry(entry);
}

bool RyScreenContext::HandlePendingMessages(double &x_now, double &x_next, bool dispatch)
{
    bool fired = false;
    // Every due entry is looked at once: an idle message put off by an idle rate of 0 is due
    // again at once and must not keep the walk going.
    size_t looked_at = 0, due = m_timed.size();
    for (size_t i = 0; i < m_timed.size() && looked_at < due; looked_at++)
    {
        RyPendingMessage &entry = m_timed[i];
        if (entry.fire_time > x_now) break;
        if (!dispatch && entry.id != 0)
        {
            i++;
            continue;
        }
        if (!dispatch && RyStringIsEqualToCString(RyNameGetString(entry.message), "idle",
                                                  kRyStringOptionCaseless))
        {
            RyPendingMessage idle = entry;
            m_timed.erase(m_timed.begin() + ptrdiff_t(i));
            // Lost only when the list cannot hold it again, which it just did.
            if (!AddPendingMessage(idle.target, idle.message, x_now + RyIdleRate / 1000.0, 0,
                                   idle.parameters))
                RyErrorReset();
            ReleaseEntry(idle);
            continue;
        }
        FireMessage(i);
        x_now = RyScreenGetCurrentTime();
        fired = true;
        break;
    }
    if (HasMoves()) HandleMoves(x_now, x_next);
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

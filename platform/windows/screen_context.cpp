// The screen's answers to the script language that need no window yet, and the timed-message
// list, kept sorted by due time so that a wait looks only at its front.
#include "platform/windows/screen_context.h"

#include <algorithm>
#include <new>

#include "foundation/values/error.h"
#include "foundation/values/value.h"

namespace
{

// Holds a process-wide abort flag, which reading lowers, and each screen's sorted vector of timed
// messages. DelayMessage inserts an entry owning one reference each to its handle, its name and
// any parameters. The entry type has no destructor, so CancelMessages and ClearTimedMessages must
// call Release on an entry before dropping it.
bool s_abort_key = false;

void Release(RyTimedMessage &entry)
{
    RyObjectHandle::Release(entry.target);
    RyValueRelease(entry.message);
    if (entry.parameters != nullptr) RyValueRelease(entry.parameters);
}

} // namespace

bool RyScreenContext::AbortKeyPressed()
{
    bool pressed = s_abort_key;
    s_abort_key = false;
    return pressed;
}

void RyScreenContext::SetAbortKeyPressed()
{
    s_abort_key = true;
}

bool RyScreenContext::DelayMessage(RyObjectHandle *target, RyNameRef message, RyValueRef parameters,
                                   double delay, uint32_t &r_id)
{
    // A dead target counts as success, yet r_id is left unwritten.
    if (!RyObjectHandle::IsValid(target)) return true;
    RyTimedMessage entry = {RyObjectHandle::Retain(target), message, parameters, delay,
                            m_last_id + 1};
    // upper_bound lands past equal due times: a delay of 100 put into 0, 100, 500 goes just before
    // 500.
    auto place =
        std::upper_bound(m_timed.begin(), m_timed.end(), delay,
                         [](double due, const RyTimedMessage &other) { return due < other.due; });
    try
    {
        m_timed.insert(place, entry);
    }
    catch (const std::bad_alloc &)
    {
        // Only the handle has been retained by now; the name and parameters wait until the insert
        // has succeeded.
        RyObjectHandle::Release(entry.target);
        return RyErrorThrowOutOfMemory();
    }
    (void)RyValueRetain(message);
    if (parameters != nullptr) (void)RyValueRetain(parameters);
    r_id = ++m_last_id;
    return true;
}

void RyScreenContext::CancelMessages(RyObjectHandle *target, RyNameRef message)
{
    auto end = std::remove_if(m_timed.begin(), m_timed.end(),
                              [&](RyTimedMessage &entry)
                              {
                                  bool cancelled =
                                      entry.target == target &&
                                      (message == nullptr ||
                                       RyNameIsEqualToCaseless(entry.message, message));
                                  // The predicate runs once per entry, so references drop once.
                                  // The tail erased below must not be released: its references
                                  // were moved forward or are already gone.
                                  if (cancelled) Release(entry);
                                  return cancelled;
                              });
    m_timed.erase(end, m_timed.end());
}

void RyScreenContext::ClearTimedMessages()
{
    for (RyTimedMessage &entry : m_timed)
        Release(entry);
    m_timed.clear();
}

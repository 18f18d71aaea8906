// How a timed message joins the list: the ids and the entry points every screen builds on.
// Delivering, cancelling and listing timed messages is the object model's
// (objects/system/screen_timed_messages.cpp); the handles they hold are counted through the
// engine's hooks, since only the object model knows a handle's count.
#include <algorithm>
#include <new>

#include "foundation/collections/proper_list.h"
#include "foundation/values/error.h"
#include "foundation/values/value.h"
#include "platform/interface/screen_context.h"
#include "platform/interface/screen_engine.h"

uint32_t RyScreenContext::NextMessageId()
{
    // Id 0 marks the engine's own messages; a wrapped counter must not hand it to a script.
    if (++m_message_id == 0) m_message_id = 1;
    return m_message_id;
}

bool RyScreenContext::AddTimedMessage(RyObjectHandle *target, RyNameRef message, double fire_time,
                                      RyValueRef parameters, uint32_t &r_id)
{
    uint32_t id = NextMessageId();
    try
    {
        // The entry takes over the caller's references.
        m_timed.push_back({target, message, parameters, fire_time, id, m_sequence++});
    }
    catch (const std::bad_alloc &)
    {
        if (RyScreenEngineLayer.release_handle != nullptr)
            RyScreenEngineLayer.release_handle(target);
        RyValueRelease(message);
        if (parameters != nullptr) RyValueRelease(parameters);
        return RyErrorThrowOutOfMemory();
    }
    std::push_heap(m_timed.begin(), m_timed.end(), RyPendingMessageDueLater);
    r_id = id;
    return true;
}

bool RyScreenContext::QueueMessage(RyObjectHandle *target, RyNameRef message, RyValueRef first,
                                   RyValueRef second)
{
    RyValueRef values[2] = {first, second};
    uint32_t count = first == nullptr ? 0 : second == nullptr ? 1 : 2;
    RyProperListRef parameters = nullptr;
    if (count != 0 && !RyProperListCreate(values, count, parameters)) return false;
    if (RyScreenEngineLayer.retain_handle != nullptr) RyScreenEngineLayer.retain_handle(target);
    uint32_t id;
    return AddTimedMessage(target, RyValueRetain(message), RyScreenGetCurrentTime(),
                           RyValueOf(parameters), id);
}

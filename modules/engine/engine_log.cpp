// The log of compiled code: descriptions gather in one buffer, a line each, and one queued
// event hands them all to the default stack's current card as "logChanged". Without a default
// stack the lines are dropped.
#include <cstring>
#include <new>

#include "foundation/collections/proper_list.h"
#include "foundation/strings/mutable_strings.h"
#include "foundation/strings/strings.h"
#include "foundation/values/error.h"
#include "foundation/values/owned.h"
#include "modules/engine/engine_module.h"
#include "objects/engine/event_queue.h"
#include "objects/object/handle.h"
#include "objects/object/object.h"
#include "stack/core/object_messages.h"

namespace
{

// Null until the log is initialised and again after it is finalised; the functions below take null
// to mean that the log is not running.
RyStringRef s_buffer = nullptr;
// True from a successful post until that event is dispatched, so many log calls in between share
// one flush.
bool s_pending = false;

// The event carries no text. It takes whatever the buffer holds at dispatch, so lines logged after
// it was queued go out with it.
class Flush : public RyEventQueueCustomEvent
{
  public:
    void Dispatch() override
    {
        // Cleared before anything else, so that the early returns and a "logChanged" handler that
        // logs again both leave the way open for another flush.
        s_pending = false;
        RyStringRef fresh = nullptr;
        // The log may have been finalised while the event was still queued.
        if (s_buffer == nullptr) return;
        // Without a new buffer the lines wait for the next flush.
        if (!RyStringCreateMutable(0, fresh))
        {
            RyErrorReset();
            return;
        }
        // The old buffer moves to a local owner and the fresh one takes its place before the send.
        // Lines logged by the handler therefore never change the text it is being given.
        RyOwned<RyString> text(s_buffer);
        s_buffer = fresh;
        RyObject *card = RyObjectHandle::IsValid(RyDefaultStack) &&
                                 RyEventQueueCurrentCardOfDefaultStack != nullptr
                             ? RyEventQueueCurrentCardOfDefaultStack()
                             : nullptr;
        if (card != nullptr) RyObjectSendWithValues(*card, "logChanged", {RyValueOf(text.get())});
    }
};

// Queues the flush unless one is queued already.
bool QueueFlush()
{
    if (s_pending) return true;
    Flush *flush = new (std::nothrow) Flush;
    if (flush == nullptr) return RyErrorThrowOutOfMemory();
    // The flag is set only after the post succeeds; otherwise a failed post would keep every later
    // call from queueing a flush.
    if (!RyEventQueuePostCustom(flush)) return RyErrorThrowOutOfMemory();
    s_pending = true;
    return true;
}

// With a replacement text, a value that cannot be described is no failure: its error is dropped
// and the replacement is appended. With null the failure goes to the caller.
bool AppendDescription(RyStringRef string, RyValueRef value, const char *otherwise)
{
    RyOwned<RyString> description;
    if (RyValueCopyDescription(value, description.out()))
        return RyStringAppend(string, description);
    if (otherwise == nullptr) return false;
    RyErrorReset();
    return RyStringAppendNativeChars(string, otherwise, uint32_t(strlen(otherwise)));
}

} // namespace

bool RyEngineLogInitialize()
{
    // A flag left over from a flush that never ran would stop new ones from being queued.
    s_pending = false;
    return RyStringCreateMutable(0, s_buffer);
}

void RyEngineLogFinalize()
{
    // Lines not yet flushed are dropped here.
    RyValueRelease(s_buffer);
    s_buffer = nullptr;
}

bool RyEngineExecLog(RyValueRef message)
{
    if (s_buffer == nullptr) return RyErrorThrowGeneric(RySTR("engine module not started"));
    RyOwned<RyString> description;
    // Described before the buffer is touched, so a failure here adds neither a separator nor part
    // of a line. A null message is logged as the null value.
    if (!RyValueCopyDescription(message != nullptr ? message : kRyNull, description.out()))
        return false;
    // The separator goes before a line, not after it: "a" and then "b" give "a", a newline and
    // "b", with none at the end.
    if (!RyStringIsEmpty(s_buffer) && !RyStringAppendChar(s_buffer, u'\n')) return false;
    return RyStringAppend(s_buffer, description) && QueueFlush();
}

// Each "%@" takes the next value. Values left over are ignored, and a placeholder without one
// becomes "<overflow>": "%@-%@" with a single value ends in "-<overflow>".
bool RyEngineExecLogWithValues(RyStringRef format, RyProperListRef values)
{
    RyOwned<RyString> text;
    if (!RyStringCreateMutable(0, text.out())) return false;
    uint32_t length = RyStringGetLength(format);
    uint32_t next = 0;
    uint32_t count = RyProperListGetLength(values);
    for (uint32_t i = 0; i < length; i++)
    {
        char16_t unit = RyStringGetCharAtIndex(format, i);
        // A "%" at the very end or before another character is copied as it is. In "%%@" the first
        // is copied and the second starts a placeholder, so doubling does not escape it.
        if (unit == u'%' && i + 1 < length && RyStringGetCharAtIndex(format, i + 1) == u'@')
        {
            // Steps over the "@"; the loop's own increment then moves past the placeholder.
            i++;
            bool appended =
                next < count
                    ? AppendDescription(text, RyProperListFetchElementAtIndex(values, next++),
                                        "<unknown>")
                    : RyStringAppendNativeChars(text, "<overflow>", 10);
            if (!appended) return false;
            continue;
        }
        if (!RyStringAppendChar(text, unit)) return false;
    }
    // The buffer is reached only with the whole text built, so a failure halfway logs nothing.
    return RyEngineExecLog(RyValueOf(text.get()));
}

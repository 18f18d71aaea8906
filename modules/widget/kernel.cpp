// The widget value, its two kinds of node, binding to a module and the rules of every call into
// it. A call with a host swaps the engine's target to the host and makes the host's stack the
// default stack for its length, putting both back afterwards unless the handler chose another
// default stack; everything else is called with script access blocked.
#include "modules/widget/kernel.h"

#include <cstring>

#include "foundation/collections/array.h"
#include "foundation/collections/proper_list.h"
#include "foundation/strings/format.h"
#include "foundation/strings/strings.h"
#include "foundation/types/typeinfo.h"
#include "foundation/values/custom.h"
#include "foundation/values/error.h"
#include "foundation/values/hash.h"
#include "foundation/values/name.h"
#include "foundation/values/owned.h"
#include "modules/engine/engine_module.h"
#include "modules/widget/host_control.h"
#include "modules/widget/module.h"
#include "objects/object/handle.h"

// Null until MakeType has run and again after DropType. MakeValue refuses to create a widget while
// it is null, and IsWidget then answers false for every value.
RyTypeInfoRef RyWidgetRef::s_type = nullptr;

namespace
{

// In the order of RyWidgetEvent; made with the type.
const char *const kEventHandlerNames[kRyWidgetEventCount] = {
    "OnMouseEnter", "OnMouseLeave", "OnMouseMove",   "OnMouseDown",
    "OnMouseUp",    "OnClick",      "OnMouseCancel", "OnMouseScroll",
    "OnTouchStart", "OnTouchMove",  "OnTouchFinish", "OnTouchCancel",
};
// Filled by MakeType and indexed by RyWidgetEvent, so sending an event creates no name. An entry
// that is still null makes LookUpEventHandler answer null without caching anything.
RyNameRef s_event_names[kRyWidgetEventCount] = {};

} // namespace

// This releases none of the raw references in the node (instance, children, annotations). Whatever
// has to be done with them must happen before DestroyValue deletes the node.
RyWidgetBase::~RyWidgetBase() = default;

// A root's m_root_node is itself, so root and child take the same single step to the handle. The
// cast holds because m_host_handle is set in the RyWidgetRoot constructor alone, from a RyWidget.
// The answer can turn null during any handler that deletes the host, so ask again after a call.
RyWidget *RyWidgetBase::GetHost() const
{
    return m_root_node != nullptr
               ? static_cast<RyWidget *>(RyObjectHandle::Get(m_root_node->m_host_handle))
               : nullptr;
}

namespace
{

class RyWidgetRoot : public RyWidgetBase
{
  public:
    explicit RyWidgetRoot(RyWidget &host) : RyWidgetBase(true)
    {
        m_root_node = this;
        m_host_handle = RyObjectHandle::Retain(host.GetHandle());
    }
    ~RyWidgetRoot() override { RyObjectHandle::Release(m_host_handle); }
    RyCustomValueRef GetParent() const override { return nullptr; }
    RyWidgetFrame GetFrame() const override
    {
        RyWidget *host = GetHost();
        // A root can outlive its control. Its frame is then empty rather than the last one known,
        // and IsDisabled and GetFont likewise answer false.
        if (host == nullptr) return {0, 0, 0, 0};
        const RyRectangle &rect = host->GetRect();
        return {float(rect.x), float(rect.y), float(rect.width), float(rect.height)};
    }
    bool IsDisabled() const override
    {
        RyWidget *host = GetHost();
        return host != nullptr && (host->GetFlags() & kRyObjectFlagDisabled) != 0;
    }
    bool GetFont(RyFont *&r_font) const override
    {
        RyWidget *host = GetHost();
        r_font = host != nullptr ? host->GetFont() : nullptr;
        return r_font != nullptr;
    }
};

class RyWidgetChild : public RyWidgetBase
{
  public:
    RyWidgetChild() : RyWidgetBase(false) {}
    RyCustomValueRef GetParent() const override { return parent; }
    RyWidgetFrame GetFrame() const override { return frame; }
    bool IsDisabled() const override { return disabled; }
    bool GetFont(RyFont *&) const override { return false; }
    // The parent is kept without a retain, so it must be cleared before the parent's value goes.
    // If A, which contains B, is placed in root R, A takes R's node as its root and TakeRoot
    // passes it on to B. Storing a null parent clears the root in both.
    void StoreParent(RyCustomValueRef widget) override
    {
        parent = widget;
        RyWidgetBase *up = widget != nullptr ? RyWidgetRef::Node(widget) : nullptr;
        TakeRoot(up != nullptr ? up->GetRootNode() : nullptr);
    }
    void StoreFrame(const RyWidgetFrame &value) override { frame = value; }
    void StoreDisabled(bool value) override { disabled = value; }

    RyWidgetFrame frame = {0, 0, 0, 0};
    RyCustomValueRef parent = nullptr;
    bool disabled = false;

  private:
    // The root's destruction unplaces its children, clearing it.
    void TakeRoot(RyWidgetBase *value)
    {
        m_root_node = value;
        // The cast is unchecked, so a children list may hold RyWidgetChild nodes only; a root must
        // not get into one. Stopping at the direct children would leave deeper widgets with a
        // stale root and, through GetHost, the wrong host or a deleted node.
        for (uint32_t i = 0; children != nullptr && i < RyProperListGetLength(children); i++)
            static_cast<RyWidgetChild *>(RyWidgetRef::Node(reinterpret_cast<RyCustomValueRef>(
                                             RyProperListFetchElementAtIndex(children, i))))
                ->TakeRoot(value);
    }
};

// Gives the pointer slot inside the value, not a copy of it, so that MakeValue and DestroyValue
// can assign through it. The slot has room for one pointer, the size MakeValue asks for.
RyWidgetBase *&PayloadOf(RyValueRef value)
{
    return *static_cast<RyWidgetBase **>(
        RyCustomValueGetPayload(reinterpret_cast<RyCustomValueRef>(value)));
}

void DestroyValue(RyValueRef value)
{
    auto widget = reinterpret_cast<RyCustomValueRef>(value);
    // Destroy comes first because it is handed the widget value, whose node must still be
    // reachable through the payload. The delete goes through the virtual destructor, which for a
    // root releases the host handle.
    RyWidgetRef::Destroy(widget);
    delete PayloadOf(value);
    PayloadOf(value) = nullptr;
}

// Widgets are shared, never copied.
bool CopyValue(RyValueRef value, bool release, RyValueRef &r_copy)
{
    // With release set, the caller's reference itself moves into r_copy and the count stays as it
    // was; otherwise the retain adds one for the copy.
    r_copy = release ? value : RyValueRetain(value);
    return true;
}

bool EqualValues(RyValueRef left, RyValueRef right)
{
    return left == right;
}

uint32_t HashValue(RyValueRef value)
{
    // Must agree with EqualValues: equality is identity, so hashing the pointer gives equal values
    // equal hashes.
    return RyHashPointer(value);
}

bool DescribeValue(RyValueRef, RyStringRef &r_description)
{
    return RyStringCreateWithCString("<widget>", r_description);
}

const RyValueCustomCallbacks kCallbacks = {0,         DestroyValue,  CopyValue, EqualValues,
                                           HashValue, DescribeValue, nullptr,   nullptr};

// Takes over the node whatever the outcome: on success the value owns it, on failure it is deleted
// here. A null node means that the caller's nothrow allocation failed, which becomes the
// out-of-memory error, so callers can pass the result of new directly.
bool MakeValue(RyWidgetBase *node, RyCustomValueRef &r_widget)
{
    if (node == nullptr) return RyErrorThrowOutOfMemory();
    RyCustomValueRef value = nullptr;
    if (RyWidgetRef::s_type == nullptr)
    {
        delete node;
        return RyErrorThrowGeneric(RySTR("widget module not started"));
    }
    if (!RyValueCreateCustom(RyWidgetRef::s_type, sizeof(RyWidgetBase *), value))
    {
        delete node;
        return false;
    }
    PayloadOf(RyValueOf(value)) = node;
    r_widget = value;
    return true;
}

// The instance of the kind's module for the widget, then "OnCreate" with script access
// blocked; a failure leaves its error pending and the node without an instance.
bool Bind(RyCustomValueRef widget, RyNameRef kind)
{
    RyScriptModuleRef module = nullptr;
    if (!RyScriptLookupModule(kind, module))
        return RyErrorThrowGenericWithMessage(RySTR("unknown module '%{module}'"), "module",
                                              RyValueOf(kind), nullptr);
    if (!RyScriptEnsureModuleIsUsable(module)) return false;
    // A library's one shared instance must never be taken over by a widget.
    if (!RyScriptIsWidgetModule(module))
        return RyErrorThrowGenericWithMessage(RySTR("'%{module}' is not a widget module"), "module",
                                              RyValueOf(kind), nullptr);
    // Every call into the widget's code makes it the current widget.
    RyScriptSetWidgetHooks(RyWidgetRef::EnterHook, RyWidgetRef::LeaveHook);
    RyScriptInstanceRef instance = nullptr;
    if (!RyScriptCreateInstanceOfModule(module, instance)) return false;
    RyWidgetBase *node = RyWidgetRef::Node(widget);
    // The node and the instance are linked both ways before "OnCreate" runs, so that the handler
    // already works on a complete widget. The instance gets a plain pointer to the widget, not a
    // reference, which is why the failure path below has to clear it.
    node->instance = instance;
    RyScriptSetInstanceHostPtr(instance, widget);
    RyEngineModule::BlockScriptAccess();
    RyOwned<RyName> handler(RyNAME("OnCreate"));
    bool created = RyScriptCallHandlerOfInstanceIfFound(instance, handler, nullptr, 0, nullptr);
    RyEngineModule::UnblockScriptAccess();
    if (created) return true;
    // The back pointer is cleared before the release, because the instance may have other holders
    // while the widget is about to be destroyed by its creator. Clearing node->instance afterwards
    // keeps that destruction from meeting a released instance.
    RyScriptSetInstanceHostPtr(instance, nullptr);
    RyScriptReleaseInstance(instance);
    node->instance = nullptr;
    return false;
}

// Hands a call's result to the caller (the null value when the call returned none), or lets
// it go when the caller wants none.
void GiveResult(RyValueRef result, RyValueRef *r_result)
{
    // The null value is retained because the caller receives a reference of its own and releases
    // it like any other result.
    if (result == nullptr) result = RyValueRetain(kRyNull);
    if (r_result != nullptr)
        *r_result = result;
    else
        RyValueRelease(result);
}

// The call itself: a module without the handler answers the null value.
bool CallHandler(RyWidgetBase *node, RyNameRef name, RyValueRef *arguments, uint32_t count,
                 RyValueRef *r_result)
{
    // A node without an instance counts as a module without the handler: the call succeeds with
    // the null value. On failure r_result is left unwritten, so callers must not read or release
    // it then.
    RyValueRef result = nullptr;
    if (node->instance != nullptr &&
        !RyScriptCallHandlerOfInstanceIfFound(node->instance, name, arguments, count, &result))
        return false;
    GiveResult(result, r_result);
    return true;
}

// The host's stack as the default stack for the length of a call, unless it is already (the
// usual case, where nothing is put back after); put back afterwards unless the handler chose
// another default stack meanwhile.
class DefaultStackForCall
{
  public:
    explicit DefaultStackForCall(RyObject *host_stack)
    {
        if (RyObjectHandle::Get(RyDefaultStack) == host_stack) return;
        m_switched = true;
        // Both stacks are remembered by handle, not by pointer, since the handler may delete
        // either before the destructor looks at them.
        m_remembered = RyObjectHandle::Retain(RyDefaultStack);
        RyObjectHandle::AssignFromObject(RyDefaultStack, host_stack);
        m_stack = RyObjectHandle::Retain(host_stack != nullptr ? host_stack->GetHandle() : nullptr);
    }
    ~DefaultStackForCall()
    {
        if (!m_switched) return;
        RyObject *stack = RyObjectHandle::Get(m_stack);
        RyObject *previous = RyObjectHandle::Get(m_remembered);
        // Say the default stack is A and the host is on B, so B is the default during the call. If
        // it is still B afterwards, A comes back. If the handler chose C, C stays. If A was
        // deleted meanwhile, previous is null and B stays.
        if (stack != nullptr && RyObjectHandle::Get(RyDefaultStack) == stack &&
            previous != nullptr && previous != stack)
            RyObjectHandle::AssignFromObject(RyDefaultStack, previous);
        RyObjectHandle::Release(m_stack);
        RyObjectHandle::Release(m_remembered);
    }
    DefaultStackForCall(const DefaultStackForCall &) = delete;
    DefaultStackForCall &operator=(const DefaultStackForCall &) = delete;

  private:
    bool m_switched = false;
    RyObjectHandle *m_remembered = nullptr, *m_stack = nullptr;
};

// A failed call's error, reported through the host while it lives (in the context outside the
// call), else dropped.
void ReportCallFailure(RyObjectHandle *host_handle)
{
    // Takes a handle because the handler that failed may have deleted the host, which a plain
    // pointer would not show.
    auto *host = static_cast<RyWidget *>(RyObjectHandle::Get(host_handle));
    if (host != nullptr)
        host->ReportHandlerError();
    else
        RyErrorReset();
}

// A call in the host's context: the host is the target and its stack the default stack for the
// length of the call, and a failure is reported through the host. Without a host the call runs
// with script access blocked and a failure stays pending. Within a run on the same host the
// target is the host's already and stays so between the calls. The widget may lose its last
// other reference while its handler runs: the call holds it unless its caller does.
template <bool kCallerHolds = false, typename Call>
bool CallInHostContext(RyCustomValueRef widget, Call call)
{
    // The node is fetched once and used after the handler has returned, which is sound only while
    // the widget value is held, by keep or by the caller. Passing kCallerHolds as true without
    // holding the widget would let a handler that drops the last reference free the node in
    // mid-call.
    RyWidgetBase *node = RyWidgetRef::Node(widget);
    RyOwned<RyCustomValue> keep(kCallerHolds ? nullptr : RyValueRetain(widget));
    RyWidget *host = node->GetHost();
    if (host == nullptr)
    {
        RyEngineModule::BlockScriptAccess();
        bool ok = call(node);
        RyEngineModule::UnblockScriptAccess();
        return ok;
    }
    // The shortcut for calls of one event. A call made from inside a handler finds m_calling set,
    // so Takes refuses it and it goes through the full swap below, which gives the outer handler
    // its target back.
    if (RyWidgetHostRun *run = RyWidgetHostRun::Current(); run != nullptr && run->Takes(host))
    {
        run->BeginCall();
        bool ok;
        {
            // The inner scope ends before the failure is reported, so the default stack has been
            // dealt with by the time the host's error handling runs.
            DefaultStackForCall stack(run->HostStack());
            ok = call(node);
        }
        run->EndCall();
        if (!ok) run->ReportFailure();
        return ok;
    }
    // Retained before the call because the host pointer may dangle once the handler has run;
    // ReportCallFailure goes through this handle.
    RyObjectHandle *host_handle = RyObjectHandle::Retain(host->GetHandle());
    RyObjectPartHandle target(host, 0);
    // After this swap the local handle holds the caller's target and RyTarget the host. The second
    // swap, after the call, exchanges them again, which also discards any target the handler set.
    target.Swap(RyTarget);
    bool ok;
    {
        DefaultStackForCall stack(host->GetStack());
        ok = call(node);
        target.Swap(RyTarget);
    }
    if (!ok) ReportCallFailure(host_handle);
    RyObjectHandle::Release(host_handle);
    return ok;
}

} // namespace

// The innermost run. Runs form a chain through m_outer, so they must end in the reverse order of
// their beginning, as local variables do.
RyWidgetHostRun *RyWidgetHostRun::s_current = nullptr;

// Nothing is swapped yet: a run in which no handler is called leaves the target alone. A run with
// a null host still becomes the current one and hides the outer run, so calls inside it take the
// usual path, since Takes matches no host.
RyWidgetHostRun::RyWidgetHostRun(RyWidget *host) : m_outer(s_current)
{
    if (host != nullptr)
    {
        m_host = RyObjectHandle::Retain(host->GetHandle());
        m_host_widget = host;
        m_stack = host->GetStack();
    }
    s_current = this;
}

RyWidgetHostRun::~RyWidgetHostRun()
{
    // Without a first call m_outside was never filled, and swapping it in would lose the real
    // target.
    if (m_targeted) m_outside.Swap(RyTarget);
    RyObjectHandle::Release(m_host);
    s_current = m_outer;
}

void RyWidgetHostRun::BeginCall()
{
    m_calling = true;
    RyObject *host = RyObjectHandle::Get(m_host);
    // Two swaps on the first call: the first puts the host into RyTarget and the outside target
    // into the local handle, the second moves that into m_outside, where it stays for the whole
    // run.
    if (!m_targeted)
    {
        RyObjectPartHandle target(host, 0);
        target.Swap(RyTarget);
        m_outside.Swap(target);
        m_targeted = true;
        return;
    }
    uint32_t part = 0;
    // The usual case from the second call on: the target is still the host itself. Otherwise a
    // handler has moved it, and the swap below puts the host back; the handler's target goes away
    // with the local handle and m_outside is not touched.
    if (RyTarget.Resolve(part) == host && part == 0) return;
    RyObjectPartHandle target(host, 0);
    target.Swap(RyTarget);
}

void RyWidgetHostRun::ReportFailure()
{
    // Swapping the same pair twice shows the outside target to the error report and then brings
    // the host's back for the next call of the run.
    m_outside.Swap(RyTarget);
    ReportCallFailure(m_host);
    m_outside.Swap(RyTarget);
}

bool RyWidgetRef::MakeType()
{
    // Names that already exist are skipped, so a call after a partial failure carries on where the
    // earlier one stopped. A failure leaves the names made so far in place until DropType.
    for (uint32_t i = 0; i < kRyWidgetEventCount; i++)
        if (s_event_names[i] == nullptr &&
            !RyNameCreateWithNativeChars(kEventHandlerNames[i],
                                         uint32_t(std::strlen(kEventHandlerNames[i])),
                                         s_event_names[i]))
            return false;
    RyOwned<RyName> name;
    return RyNameCreate(RySTR("com.vantrel.widget.Widget"), name.out()) &&
           RyNamedCustomTypeInfoCreate(name, kRyNullTypeInfo, &kCallbacks, s_type);
}

void RyWidgetRef::DropType()
{
    RyValueRelease(s_type);
    s_type = nullptr;
    for (RyNameRef &name : s_event_names)
    {
        RyValueRelease(name);
        name = nullptr;
    }
}

bool RyWidgetRef::IsWidget(RyValueRef value)
{
    return value != nullptr && s_type != nullptr && RyValueGetTypeInfo(value) == s_type;
}

bool RyWidgetRef::CreateRoot(RyWidget &host, RyNameRef kind, RyCustomValueRef &r_widget)
{
    RyOwned<RyCustomValue> widget;
    // If Bind fails, the owned value is released on return, which destroys the node through
    // DestroyValue. r_widget is written only on success.
    if (!MakeValue(new (std::nothrow) RyWidgetRoot(host), widget.out()) || !Bind(widget, kind))
        return false;
    r_widget = widget.take();
    return true;
}

bool RyWidgetRef::CreateChild(RyNameRef kind, RyCustomValueRef &r_widget)
{
    RyOwned<RyCustomValue> widget;
    if (!MakeValue(new (std::nothrow) RyWidgetChild, widget.out()) || !Bind(widget, kind))
        return false;
    r_widget = widget.take();
    return true;
}

void *RyWidgetRef::EnterHook(RyScriptInstanceRef, void *widget, RyValueRef *, uint32_t)
{
    auto value = static_cast<RyCustomValueRef>(widget);
    // The cookie is the widget that was current before, which LeaveHook restores, so nested calls
    // from one widget into another unwind correctly. The current widget is stored without a
    // retain; whoever makes the call has to keep it alive.
    void *cookie = RyWidgetModule::s_current;
    if (value != nullptr)
    {
        if (RyObject *host = Node(value)->GetHostObject()) host->RaiseRunningCount();
    }
    RyWidgetModule::s_current = value;
    return cookie;
}

void RyWidgetRef::LeaveHook(RyScriptInstanceRef, void *widget, void *cookie)
{
    RyWidgetModule::s_current = static_cast<RyCustomValueRef>(cookie);
    auto value = static_cast<RyCustomValueRef>(widget);
    if (value != nullptr)
    {
        if (RyObject *host = Node(value)->GetHostObject()) host->LowerRunningCount();
    }
}

bool RyWidgetRef::SendHandler(RyCustomValueRef widget, const char *name, RyValueRef *arguments,
                              uint32_t count, RyValueRef *r_result)
{
    RyOwned<RyName> handler(RyNAME(name));
    return SendNamedHandler(widget, handler, arguments, count, r_result);
}

bool RyWidgetRef::SendNamedHandler(RyCustomValueRef widget, RyNameRef name, RyValueRef *arguments,
                                   uint32_t count, RyValueRef *r_result)
{
    return CallInHostContext(widget, [&](RyWidgetBase *node)
                             { return CallHandler(node, name, arguments, count, r_result); });
}

bool RyWidgetRef::CallIsolated(RyCustomValueRef widget, const char *name, RyValueRef *arguments,
                               uint32_t count, RyValueRef *r_result)
{
    RyOwned<RyName> handler(RyNAME(name));
    return CallNamedIsolated(widget, handler, arguments, count, r_result);
}

bool RyWidgetRef::CallNamedIsolated(RyCustomValueRef widget, RyNameRef name, RyValueRef *arguments,
                                    uint32_t count, RyValueRef *r_result)
{
    // Held because node is used again after the handler returns, to find the host.
    RyOwned<RyCustomValue> keep(RyValueRetain(widget));
    RyWidgetBase *node = Node(widget);
    RyEngineModule::BlockScriptAccess();
    bool ok = CallHandler(node, name, arguments, count, r_result);
    RyEngineModule::UnblockScriptAccess();
    if (ok) return true;
    // The host is looked up after the call, as the handler may have outlived it, and after
    // unblocking, so that the report runs with script access restored.
    if (RyWidget *host = node->GetHost())
        host->ReportHandlerError();
    else
        RyErrorReset();
    return false;
}

bool RyWidgetRef::DispatchToTree(RyCustomValueRef widget, const char *name, RyValueRef *arguments,
                                 uint32_t count)
{
    bool ok = SendHandler(widget, name, arguments, count, nullptr);
    // With a host the failure was reported already; without one it is still pending and has to be
    // dropped, or the calls to the children would start with an error set.
    if (!ok) RyErrorReset();
    // A copy, so that a handler placing or unplacing children cannot pull the list away.
    RyOwned<RyProperList> children;
    if (!GetChildren(widget, children.out()))
    {
        RyErrorReset();
        return false;
    }
    for (uint32_t i = 0; i < RyProperListGetLength(children); i++)
    {
        auto child =
            reinterpret_cast<RyCustomValueRef>(RyProperListFetchElementAtIndex(children, i));
        // The recursive call stands first so that it is made even when ok is already false; the
        // other way round, one failure would skip the remaining children.
        ok = DispatchToTree(child, name, arguments, count) && ok;
    }
    return ok;
}

bool RyWidgetRef::HandlesTouches(RyCustomValueRef widget)
{
    // Asks through the handler cache and runs no module code, so it is cheap to repeat.
    for (RyWidgetEvent event : {kRyWidgetEventTouchStart, kRyWidgetEventTouchMove,
                                kRyWidgetEventTouchFinish, kRyWidgetEventTouchCancel})
        if (EventHandler(widget, event) != nullptr) return true;
    return false;
}

RyScriptDefinition *RyWidgetRef::LookUpEventHandler(RyWidgetBase *node, RyWidgetEvent event)
{
    if (node->instance == nullptr || s_event_names[event] == nullptr) return nullptr;
    node->event_handlers[event] = RyScriptFindHandlerOfModule(
        RyScriptGetModuleOfInstance(node->instance), s_event_names[event]);
    // The bit is set even when no handler was found, so a missing one is remembered too. For
    // kRyWidgetEventClick, number 5, the bit is 0x20; later EventHandler calls see it and return
    // the stored pointer, null included. The mask has 32 bits, which bounds the number of events.
    node->events_looked_up |= 1u << event;
    return node->event_handlers[event];
}

bool RyWidgetRef::SendEvent(RyCustomValueRef widget, RyWidgetEvent event, RyValueRef *arguments,
                            uint32_t count, bool &r_bubble)
{
    RyScriptDefinition *handler = EventHandler(widget, event);
    if (handler == nullptr)
    {
        r_bubble = true;
        return true;
    }
    // The handler was found for the widget's instance, so there is one.
    RyValueRef result = nullptr;
    bool ok = CallInHostContext<true>(widget,
                                      [&](RyWidgetBase *node)
                                      {
                                          return RyScriptCallHandlerOfInstanceDirect(
                                              node->instance, handler, arguments, count, &result);
                                      });
    // Only the true value itself passes the event on. A handler that returns nothing leaves result
    // null and so stops the event, unlike a missing handler, which lets it through. A failed
    // handler stops it as well.
    r_bubble = ok && result == RyValueOf(kRyTrue);
    RyValueRelease(result);
    return ok;
}

bool RyWidgetRef::SendEvent(RyCustomValueRef widget, RyWidgetEvent event)
{
    RyScriptDefinition *handler = EventHandler(widget, event);
    if (handler == nullptr) return true;
    return CallInHostContext<true>(widget,
                                   [&](RyWidgetBase *node) {
                                       return RyScriptCallHandlerOfInstanceDirect(
                                           node->instance, handler, nullptr, 0, nullptr);
                                   });
}

bool RyWidgetRef::SendHandlerWithList(RyCustomValueRef widget, RyNameRef name, RyProperListRef list)
{
    uint32_t count = list != nullptr ? RyProperListGetLength(list) : 0;
    RyValueRef *arguments = nullptr;
    if (count != 0)
    {
        arguments = new (std::nothrow) RyValueRef[count];
        if (arguments == nullptr) return RyErrorThrowOutOfMemory();
        // Each slot has a reference of its own, since a handler can replace an argument, as
        // "OnSave" does in Save. The loop after the call therefore releases whatever the slots
        // hold by then, not the list's elements.
        for (uint32_t i = 0; i < count; i++)
            arguments[i] = RyValueRetain(RyProperListFetchElementAtIndex(list, i));
    }
    bool ok = SendNamedHandler(widget, name, arguments, count, nullptr);
    for (uint32_t i = 0; i < count; i++)
        RyValueRelease(arguments[i]);
    delete[] arguments;
    return ok;
}

bool RyWidgetRef::Load(RyCustomValueRef widget, RyValueRef state)
{
    // Retained for the same reason as in SendHandlerWithList: the slot's final content is
    // released, and the caller's own reference to state is left untouched.
    RyValueRef arguments[1] = {RyValueRetain(state)};
    bool ok = CallIsolated(widget, "OnLoad", arguments, 1, nullptr);
    RyValueRelease(arguments[0]);
    return ok;
}

bool RyWidgetRef::Save(RyCustomValueRef widget, RyValueRef &r_state)
{
    // The slot starts empty and the handler's answer is read from it, not from its return value.
    // On success the reference moves to the caller; on failure anything already stored is released
    // and r_state is left unwritten.
    RyValueRef arguments[1] = {nullptr};
    if (!CallIsolated(widget, "OnSave", arguments, 1, nullptr))
    {
        RyValueRelease(arguments[0]);
        return false;
    }
    r_state = arguments[0] != nullptr ? arguments[0] : RyValueRetain(kRyNull);
    return true;
}

RyNameRef RyWidgetRef::GetKind(RyCustomValueRef widget)
{
    RyWidgetBase *node = Node(widget);
    return node->instance != nullptr
               ? RyScriptGetNameOfModule(RyScriptGetModuleOfInstance(node->instance))
               : kRyEmptyName;
}

bool RyWidgetRef::QueryProperty(RyCustomValueRef widget, RyNameRef name, RyTypeInfoRef &r_getter,
                                RyTypeInfoRef &r_setter)
{
    RyWidgetBase *node = Node(widget);
    return node->instance != nullptr &&
           RyScriptQueryPropertyOfModule(RyScriptGetModuleOfInstance(node->instance), name,
                                         r_getter, r_setter);
}

bool RyWidgetRef::HasProperty(RyCustomValueRef widget, RyNameRef name)
{
    RyTypeInfoRef getter = nullptr, setter = nullptr;
    return QueryProperty(widget, name, getter, setter);
}

// Unlike the handler calls, this and SetProperty go straight to the instance: neither the target
// nor the default stack is changed, script access is not blocked here, and an error stays pending
// for the caller.
bool RyWidgetRef::GetProperty(RyCustomValueRef widget, RyNameRef name, RyValueRef &r_value)
{
    RyWidgetBase *node = Node(widget);
    if (node->instance == nullptr) return RyErrorThrowGeneric(RySTR("widget has no instance"));
    return RyScriptGetPropertyOfInstance(node->instance, name, r_value);
}

bool RyWidgetRef::SetProperty(RyCustomValueRef widget, RyNameRef name, RyValueRef value)
{
    RyWidgetBase *node = Node(widget);
    if (node->instance == nullptr) return RyErrorThrowGeneric(RySTR("widget has no instance"));
    return RyScriptSetPropertyOfInstance(node->instance, name, value);
}

namespace
{

bool AccessorName(RyNameRef property, bool is_get, RyNameRef &r_name)
{
    RyOwned<RyString> text;
    // The property name goes in unchanged: "Color" gives "GetColorOfElement" for reading and
    // "SetColorOfElement" for writing.
    return RyStringFormat(text.out(), "%s%@Of%@", is_get ? "Get" : "Set", RyNameGetString(property),
                          RySTR("Element")) &&
           RyNameCreate(text, r_name);
}

} // namespace

bool RyWidgetRef::QueryElementAccessor(RyCustomValueRef widget, RyNameRef property, bool is_get,
                                       RyTypeInfoRef &r_type)
{
    RyWidgetBase *node = Node(widget);
    RyOwned<RyName> name;
    // This is a question, not an operation, so a missing instance or a name that could not be made
    // answers false with no error left pending.
    if (node->instance == nullptr || !AccessorName(property, is_get, name.out()))
    {
        RyErrorReset();
        return false;
    }
    RyTypeInfoRef signature = nullptr;
    if (!RyScriptQueryHandlerSignatureOfModule(RyScriptGetModuleOfInstance(node->instance), name,
                                               signature))
        return false;
    uint32_t count = RyHandlerTypeInfoGetParameterCount(signature);
    // A getter must take exactly the key, and its return type is the property's type. A setter
    // must take the key and the value, and the type is that of parameter 1, the second. A handler
    // of the right name with another parameter count does not count as an accessor.
    if (is_get && count == 1)
        r_type = RyHandlerTypeInfoGetReturnType(signature);
    else if (!is_get && count == 2)
        r_type = RyHandlerTypeInfoGetParameterType(signature, 1);
    else
        return false;
    return true;
}

bool RyWidgetRef::GetElement(RyCustomValueRef widget, RyNameRef property, RyValueRef key,
                             RyValueRef &r_value)
{
    RyOwned<RyName> name;
    if (!AccessorName(property, true, name.out())) return false;
    RyValueRef arguments[1] = {key};
    return CallNamedIsolated(widget, name, arguments, 1, &r_value);
}

bool RyWidgetRef::SetElement(RyCustomValueRef widget, RyNameRef property, RyValueRef key,
                             RyValueRef value)
{
    RyOwned<RyName> name;
    if (!AccessorName(property, false, name.out())) return false;
    RyValueRef arguments[2] = {key, value};
    return CallNamedIsolated(widget, name, arguments, 2, nullptr);
}

RyValueRef RyWidgetRef::GetAnnotation(RyCustomValueRef widget, RyNameRef name)
{
    RyWidgetBase *node = Node(widget);
    RyValueRef value = nullptr;
    // The null answer is handed out without a retain, unlike the one from Save, so callers must
    // not release what they get here.
    if (node->annotations == nullptr || !RyArrayFetchValue(node->annotations, true, name, value))
        return RyValueOf(kRyNull);
    return value;
}

bool RyWidgetRef::SetAnnotation(RyCustomValueRef widget, RyNameRef name, RyValueRef value)
{
    RyWidgetBase *node = Node(widget);
    // The array is made with the first annotation, so a null array simply means that none has been
    // set, which is how GetAnnotation reads it.
    if (node->annotations == nullptr && !RyArrayCreateMutable(node->annotations)) return false;
    return RyArrayStoreValue(node->annotations, true, name, value);
}

// The engine side of one widget: a shared value of type "com.vantrel.widget.Widget" holding the
// node, whose module instance runs the widget's code, the children placed inside it (bottom-most
// first), its annotations and its timer flags. A root is shown by a widget host control and takes
// its rectangle from it; a child is made by widget code and has a frame of its own in its
// parent's coordinates. Every call into the module goes through the rules here: a call with a
// host runs with the host as the target and its stack as the default stack, and reports a failure
// through the host's error dialog; an isolated call (painting, loading, saving) and any call
// without a host blocks script access, so such code cannot reach scripts.
#pragma once

#include <vector>

#include "foundation/values/custom.h"
#include "foundation/values/value.h"
#include "graphics/context.h"
#include "objects/object/handle.h"
#include "vm/script.h"

class RyWidget;
class RyFont;

// The node's timer flags.
enum : uint8_t
{
    kRyWidgetTimerPending = 0x1,
    kRyWidgetTimerDeferred = 0x2,
};

// The property id under which a widget's host announces that the widget changed.
constexpr uint32_t kRyWidgetTriggerProperty = 361;

// The input events the router sends; each is a handler that a widget's kind may lack.
enum RyWidgetEvent : uint8_t
{
    kRyWidgetEventMouseEnter,
    kRyWidgetEventMouseLeave,
    kRyWidgetEventMouseMove,
    kRyWidgetEventMouseDown,
    kRyWidgetEventMouseUp,
    kRyWidgetEventClick,
    kRyWidgetEventMouseCancel,
    kRyWidgetEventMouseScroll,
    kRyWidgetEventTouchStart,
    kRyWidgetEventTouchMove,
    kRyWidgetEventTouchFinish,
    kRyWidgetEventTouchCancel,
    kRyWidgetEventCount,
};

struct RyWidgetFrame
{
    float x, y, width, height;
};

struct RyWidgetPoint
{
    float x, y;
};

class RyWidgetBase
{
  public:
    explicit RyWidgetBase(bool root) : m_root(root) {}
    virtual ~RyWidgetBase();
    // Kept as a field, so that a walk up the parents makes no call per level.
    bool IsRoot() const { return m_root; }
    // The host control while it lives, else null (for a child: its root's, null while not under
    // a root). Asked several times by every call into a widget, so it walks nothing.
    RyWidget *GetHost() const;
    // The same as an object, for what only needs the object.
    RyObject *GetHostObject() const
    {
        return m_root_node != nullptr ? RyObjectHandle::Get(m_root_node->m_host_handle) : nullptr;
    }
    RyWidgetBase *GetRootNode() const { return m_root_node; }
    // The parent's widget value, borrowed; null for a root and an unplaced child.
    virtual RyCustomValueRef GetParent() const = 0;
    // In the parent's coordinates; in card coordinates for a root.
    virtual RyWidgetFrame GetFrame() const = 0;
    virtual bool IsDisabled() const = 0;
    // A new reference to the widget's own font; false for none.
    virtual bool GetFont(RyFont *&r_font) const = 0;
    // A child's own fields; a root has none and ignores them.
    virtual void StoreParent(RyCustomValueRef) {}
    virtual void StoreFrame(const RyWidgetFrame &) {}
    virtual void StoreDisabled(bool) {}

    RyScriptInstanceRef instance = nullptr;
    RyProperListRef children = nullptr;
    RyArrayRef annotations = nullptr;
    uint8_t flags = 0;

    // What a hit test walks: each child's frame beside its value (borrowed from the list),
    // bottom-most first, made again once the children or one of their frames changed, so that
    // a move over many children reads their frames in one array.
    struct HitEntry
    {
        // The frame's edges: the left and top inside, the right and bottom outside.
        float left, top, right, bottom;
        RyCustomValueRef child;
    };
    std::vector<HitEntry> hit_entries;
    bool hit_entries_stale = true;
    // Made with the entries. A point outside the children's joint bounds hits none of them
    // (unbounded while a frame holds a NaN). Moves are local: the child hit last is hit again
    // while the point stays inside it and outside every child above it whose frame meets its
    // own, so that only those are tested.
    HitEntry hit_bounds = {0, 0, 0, 0, nullptr};
    bool hit_bounded = false;
    uint32_t last_hit = UINT32_MAX;
    std::vector<uint32_t> last_hit_covers;

    // Each event's handler in the module, looked up the first time the event reaches the
    // widget (the instance keeps its module, so the definitions stay).
    RyScriptDefinition *event_handlers[kRyWidgetEventCount] = {};
    uint32_t events_looked_up = 0;

  protected:
    // The root's node for a tree under a root (the node itself for a root), else null, kept for
    // a child's whole subtree whenever a parent changes; the root's host, by handle.
    RyWidgetBase *m_root_node = nullptr;
    RyObjectHandle *m_host_handle = nullptr;

  private:
    bool m_root;
};

// A widget value's operations; every widget argument is a value of kRyWidgetTypeInfo.
struct RyWidgetRef
{
    // The named type, made by the widget module's start-up; null before.
    static RyTypeInfoRef s_type;
    [[nodiscard]] static bool MakeType();
    static void DropType();

    static RyWidgetBase *Node(RyCustomValueRef widget)
    {
        return *static_cast<RyWidgetBase **>(RyCustomValueGetPayload(widget));
    }
    static bool IsWidget(RyValueRef value);

    // A new root for the host, bound to the module of the kind ("OnCreate" run).
    [[nodiscard]] static bool CreateRoot(RyWidget &host, RyNameRef kind,
                                         RyCustomValueRef &r_widget);
    // A new unplaced child of the kind: zero frame, enabled.
    [[nodiscard]] static bool CreateChild(RyNameRef kind, RyCustomValueRef &r_widget);

    // The VM's hooks around every call into a widget module: the widget becomes the current
    // one and its host counts as running a script.
    static void *EnterHook(RyScriptInstanceRef instance, void *widget, RyValueRef *arguments,
                           uint32_t count);
    static void LeaveHook(RyScriptInstanceRef instance, void *widget, void *cookie);

    // A call in the host's context; a module without the handler answers null. r_result may be
    // null. Without a host a failure stays pending.
    [[nodiscard]] static bool SendHandler(RyCustomValueRef widget, const char *name,
                                          RyValueRef *arguments, uint32_t count,
                                          RyValueRef *r_result);
    [[nodiscard]] static bool SendNamedHandler(RyCustomValueRef widget, RyNameRef name,
                                               RyValueRef *arguments, uint32_t count,
                                               RyValueRef *r_result);
    // A call with script access blocked; a failure is reported (with a host) or dropped.
    [[nodiscard]] static bool CallIsolated(RyCustomValueRef widget, const char *name,
                                           RyValueRef *arguments, uint32_t count,
                                           RyValueRef *r_result);
    [[nodiscard]] static bool CallNamedIsolated(RyCustomValueRef widget, RyNameRef name,
                                                RyValueRef *arguments, uint32_t count,
                                                RyValueRef *r_result);
    // The widget, then its children bottom-most first, each call made whatever the others did.
    static bool DispatchToTree(RyCustomValueRef widget, const char *name, RyValueRef *arguments,
                               uint32_t count);
    // An event: a module without the handler passes it on (bubble true) without a call into
    // the module; a handler passes it on by answering true. The caller holds the widget for the
    // length of the call.
    [[nodiscard]] static bool SendEvent(RyCustomValueRef widget, RyWidgetEvent event,
                                        RyValueRef *arguments, uint32_t count, bool &r_bubble);
    // The same for a caller that passes the event on whatever the handler answers: the answer is
    // not asked for.
    [[nodiscard]] static bool SendEvent(RyCustomValueRef widget, RyWidgetEvent event);
    // The event's handler in the widget's module, or null.
    static RyScriptDefinition *EventHandler(RyCustomValueRef widget, RyWidgetEvent event)
    {
        RyWidgetBase *node = Node(widget);
        if ((node->events_looked_up & (1u << event)) != 0) return node->event_handlers[event];
        return LookUpEventHandler(node, event);
    }
    static RyScriptDefinition *LookUpEventHandler(RyWidgetBase *node, RyWidgetEvent event);
    // The list's elements as the arguments.
    [[nodiscard]] static bool SendHandlerWithList(RyCustomValueRef widget, RyNameRef name,
                                                  RyProperListRef list);
    // Whether the widget's module declares one of the touch handlers.
    static bool HandlesTouches(RyCustomValueRef widget);

    // Lifecycle.
    static bool Open(RyCustomValueRef widget);
    static bool Attach(RyCustomValueRef widget);
    static bool Close(RyCustomValueRef widget);
    // Run when the value's last reference goes.
    static void Destroy(RyCustomValueRef widget);
    static bool GeometryChanged(RyCustomValueRef widget);
    static bool LayerChanged(RyCustomValueRef widget);
    static bool ParentPropertyChanged(RyCustomValueRef widget);
    static bool VisibilityChanged(RyCustomValueRef widget, bool visible);
    static bool ToolChanged(RyCustomValueRef widget, uint32_t tool);

    // One timer per widget, kept as the host's pending message "internal" with the widget as
    // its parameter, due after the delay in seconds of the screen's clock.
    static void ScheduleTimer(RyCustomValueRef widget, double seconds);
    static void CancelTimer(RyCustomValueRef widget);
    static bool DeliverTimer(RyCustomValueRef widget);

    // Drawing and geometry.
    static bool Paint(RyCustomValueRef widget, RyGContextRef context);
    // The top-most widget under the point (in the parent's coordinates), or none; false when a
    // child's test failed, the search going on.
    static bool HitTest(RyCustomValueRef widget, RyWidgetPoint point, RyCustomValueRef &r_hit);
    static RyWidgetPoint MapPointToGlobal(RyCustomValueRef widget, RyWidgetPoint point);
    static RyWidgetPoint MapPointFromGlobal(RyCustomValueRef widget, RyWidgetPoint point);
    static void RedrawAll(RyCustomValueRef widget);
    static void RedrawRect(RyCustomValueRef widget, const RyWidgetFrame *rect);
    static void TriggerAll(RyCustomValueRef widget);
    // Children only; an equal frame or flag changes nothing and sends nothing.
    static bool SetFrame(RyCustomValueRef widget, const RyWidgetFrame &frame);
    static bool SetDisabled(RyCustomValueRef widget, bool disabled);

    // The tree.
    [[nodiscard]] static bool PlaceChild(RyCustomValueRef widget, RyCustomValueRef child,
                                         RyCustomValueRef relative, bool below);
    [[nodiscard]] static bool UnplaceChild(RyCustomValueRef widget, RyCustomValueRef child);
    [[nodiscard]] static bool GetChildren(RyCustomValueRef widget, RyProperListRef &r_list);
    // The widget is the other one or one of its ancestors.
    static bool IsAncestorOf(RyCustomValueRef widget, RyCustomValueRef other);

    // Properties and state.
    static RyNameRef GetKind(RyCustomValueRef widget);
    static bool HasProperty(RyCustomValueRef widget, RyNameRef name);
    static bool QueryProperty(RyCustomValueRef widget, RyNameRef name, RyTypeInfoRef &r_getter,
                              RyTypeInfoRef &r_setter);
    [[nodiscard]] static bool GetProperty(RyCustomValueRef widget, RyNameRef name,
                                          RyValueRef &r_value);
    [[nodiscard]] static bool SetProperty(RyCustomValueRef widget, RyNameRef name,
                                          RyValueRef value);
    static bool QueryElementAccessor(RyCustomValueRef widget, RyNameRef property, bool is_get,
                                     RyTypeInfoRef &r_type);
    [[nodiscard]] static bool GetElement(RyCustomValueRef widget, RyNameRef property,
                                         RyValueRef key, RyValueRef &r_value);
    [[nodiscard]] static bool SetElement(RyCustomValueRef widget, RyNameRef property,
                                         RyValueRef key, RyValueRef value);
    // Null when there is none; always succeeds.
    static RyValueRef GetAnnotation(RyCustomValueRef widget, RyNameRef name);
    [[nodiscard]] static bool SetAnnotation(RyCustomValueRef widget, RyNameRef name,
                                            RyValueRef value);
    [[nodiscard]] static bool Load(RyCustomValueRef widget, RyValueRef state);
    // What "OnSave" left in its argument; null when nothing.
    [[nodiscard]] static bool Save(RyCustomValueRef widget, RyValueRef &r_state);
};

// The calls of one event into the widgets of one host: the router makes a run around each
// dispatch, so that the host is made the target once for the event rather than once for each
// call. The target from outside is put back when the run ends (and while a failure is
// reported); a handler that leaves another target has the host's again for the next call. Runs
// nest; a call on another host, or once the host has gone, takes the usual path.
class RyWidgetHostRun
{
  public:
    // A null host makes a run that holds nothing.
    explicit RyWidgetHostRun(RyWidget *host);
    ~RyWidgetHostRun();
    RyWidgetHostRun(const RyWidgetHostRun &) = delete;
    RyWidgetHostRun &operator=(const RyWidgetHostRun &) = delete;

    static RyWidgetHostRun *Current() { return s_current; }
    // The host is this run's and lives, and no call of the run is in progress (a call made
    // from within one takes the usual path, putting back what its caller had).
    bool Takes(const RyWidget *host) const
    {
        return !m_calling && host == m_host_widget && RyObjectHandle::IsValid(m_host);
    }
    RyObject *HostStack() const { return m_stack; }
    // Around each call.
    void BeginCall();
    void EndCall() { m_calling = false; }
    void ReportFailure();

  private:
    static RyWidgetHostRun *s_current;
    RyWidgetHostRun *m_outer;
    RyObjectHandle *m_host = nullptr;
    // What the host was when the run began; it is this run's host only while the handle lives.
    const RyWidget *m_host_widget = nullptr;
    RyObject *m_stack = nullptr;
    // The target from outside, once the first call has taken the host's place for it.
    RyObjectPartHandle m_outside;
    bool m_targeted = false;
    bool m_calling = false;
};

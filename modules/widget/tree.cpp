// A widget's life in its tree: opening down the tree and closing back up it, its one timer,
// painting itself and its children through the current canvas, hit tests and coordinate
// mapping, redraw requests that end at the host, and the placing and unplacing of children.
#include <algorithm>
#include <cmath>
#include <new>

#include "foundation/collections/proper_list.h"
#include "foundation/strings/strings.h"
#include "foundation/values/error.h"
#include "foundation/values/name.h"
#include "foundation/values/owned.h"
#include "modules/canvas/canvas_draw.h"
#include "modules/engine/engine_module.h"
#include "modules/widget/event_router.h"
#include "modules/widget/host_control.h"
#include "modules/widget/kernel.h"
#include "platform/interface/native_view.h"
#include "platform/interface/screen_context.h"
#include "stack/window/engine_view.h"

namespace
{

RyCustomValueRef ChildAt(RyProperListRef list, uint32_t index)
{
    return reinterpret_cast<RyCustomValueRef>(RyProperListFetchElementAtIndex(list, index));
}

// The children as they stand, so that a handler changing the tree cannot pull the list away
// from a walk over it.
RyProperListRef ChildrenSnapshot(RyCustomValueRef widget)
{
    RyProperListRef list = nullptr;
    if (!RyWidgetRef::GetChildren(widget, list))
    {
        RyErrorReset();
        return nullptr;
    }
    return list;
}

RyWidget *OpenHost(RyCustomValueRef widget)
{
    RyWidget *host = RyWidgetRef::Node(widget)->GetHost();
    return host != nullptr && host->IsOpenHost() ? host : nullptr;
}

// The timer message's name, one reference for the caller.
RyNameRef TimerName()
{
    return RyNAME("internal");
}

// Posts the widget's timer message, replacing any it has.
void PostTimer(RyCustomValueRef widget, RyWidget &host, double seconds)
{
    RyScreenContext &screen = RyScreenContextGet();
    screen.CancelMessages(host.GetHandle(), RyOwned<RyName>(TimerName()), RyValueOf(widget));
    RyOwned<RyProperList> parameters;
    RyValueRef element = RyValueOf(widget);
    if (!RyProperListCreate(&element, 1, parameters.out()) ||
        !screen.AddPendingMessage(host.GetHandle(), RyOwned<RyName>(TimerName()),
                                  RyScreenGetCurrentTime() + seconds, 0,
                                  RyValueOf(parameters.get())))
        RyErrorReset();
}

int16_t Clamp16(double value)
{
    if (value < -32768) return -32768;
    if (value > 32767) return 32767;
    return int16_t(value);
}

RyRectangle EngineRect(const RyWidgetFrame &frame)
{
    double left = std::floor(frame.x), top = std::floor(frame.y);
    double right = std::ceil(double(frame.x) + frame.width);
    double bottom = std::ceil(double(frame.y) + frame.height);
    auto size = [](double extent) -> uint16_t {
        return extent < 0 ? 0 : extent > 65535 ? 65535 : uint16_t(extent);
    };
    return {Clamp16(left), Clamp16(top), size(right - left), size(bottom - top)};
}

} // namespace

bool RyWidgetRef::Open(RyCustomValueRef widget)
{
    if (!DispatchToTree(widget, "OnOpen", nullptr, 0)) return false;
    return Attach(widget);
}

bool RyWidgetRef::Attach(RyCustomValueRef widget)
{
    // A native view of the host opens and closes with the control itself.
    return SendHandler(widget, "OnAttach", nullptr, 0, nullptr);
}

bool RyWidgetRef::Close(RyCustomValueRef widget)
{
    RyOwned<RyCustomValue> keep(RyValueRetain(widget));
    if (!SendHandler(widget, "OnDetach", nullptr, 0, nullptr)) return false;
    bool ok = true;
    RyOwned<RyProperList> children(ChildrenSnapshot(widget));
    for (uint32_t i = children ? RyProperListGetLength(children) : 0; i-- > 0;)
        ok = Close(ChildAt(children, i)) && ok;
    ok = SendHandler(widget, "OnClose", nullptr, 0, nullptr) && ok;
    RyWidgetBase *node = Node(widget);
    if ((node->flags & kRyWidgetTimerPending) != 0)
    {
        CancelTimer(widget);
        node->flags = 0;
    }
    return ok;
}

void RyWidgetRef::Destroy(RyCustomValueRef widget)
{
    RyWidgetBase *node = Node(widget);
    if (node == nullptr || node->instance == nullptr) return;
    if ((node->flags & kRyWidgetTimerPending) != 0)
    {
        if (RyWidget *host = OpenHost(widget))
            RyScreenContextGet().CancelMessages(host->GetHandle(), RyOwned<RyName>(TimerName()),
                                                RyValueOf(widget));
        node->flags = 0;
    }
    if (node->children != nullptr)
    {
        for (uint32_t i = 0; i < RyProperListGetLength(node->children); i++)
            Node(ChildAt(node->children, i))->StoreParent(nullptr);
        RyValueRelease(node->children);
        node->children = nullptr;
        node->hit_entries.clear();
        node->hit_entries_stale = true;
    }
    // The value is going: nothing the handler does may take a new reference to it, so the
    // handler runs with no current widget.
    RyScriptSetInstanceHostPtr(node->instance, nullptr);
    RyEngineModule::BlockScriptAccess();
    RyOwned<RyName> handler(RyNAME("OnDestroy"));
    if (!RyScriptCallHandlerOfInstanceIfFound(node->instance, handler, nullptr, 0, nullptr))
        RyErrorReset();
    RyEngineModule::UnblockScriptAccess();
    RyScriptReleaseInstance(node->instance);
    node->instance = nullptr;
    RyValueRelease(node->annotations);
    node->annotations = nullptr;
}

bool RyWidgetRef::GeometryChanged(RyCustomValueRef widget)
{
    return SendHandler(widget, "OnGeometryChanged", nullptr, 0, nullptr);
}

bool RyWidgetRef::LayerChanged(RyCustomValueRef widget)
{
    return SendHandler(widget, "OnLayerChanged", nullptr, 0, nullptr);
}

bool RyWidgetRef::ParentPropertyChanged(RyCustomValueRef widget)
{
    return DispatchToTree(widget, "OnParentPropertyChanged", nullptr, 0);
}

bool RyWidgetRef::VisibilityChanged(RyCustomValueRef widget, bool visible)
{
    RyValueRef arguments[1] = {RyValueOf(visible ? kRyTrue : kRyFalse)};
    return SendHandler(widget, "OnVisibilityChanged", arguments, 1, nullptr);
}

bool RyWidgetRef::ToolChanged(RyCustomValueRef widget, uint32_t tool)
{
    if (tool != kRyToolBrowse) return DispatchToTree(widget, "OnStartEditing", nullptr, 0);
    RyWidgetBase *node = Node(widget);
    if ((node->flags & kRyWidgetTimerDeferred) != 0)
    {
        node->flags &= uint8_t(~kRyWidgetTimerDeferred);
        ScheduleTimer(widget, 0);
    }
    bool ok = true;
    RyOwned<RyProperList> children(ChildrenSnapshot(widget));
    for (uint32_t i = 0; children && i < RyProperListGetLength(children); i++)
        ok = ToolChanged(ChildAt(children, i), tool) && ok;
    return ok;
}

void RyWidgetRef::ScheduleTimer(RyCustomValueRef widget, double seconds)
{
    RyWidget *host = OpenHost(widget);
    if (host == nullptr) return;
    // The delay stays in the clock's seconds: the message falls due that long from now.
    PostTimer(widget, *host, seconds > 0 ? seconds : 0);
    RyWidgetBase *node = Node(widget);
    node->flags = uint8_t((node->flags | kRyWidgetTimerPending) & ~kRyWidgetTimerDeferred);
}

void RyWidgetRef::CancelTimer(RyCustomValueRef widget)
{
    RyWidgetBase *node = Node(widget);
    RyWidget *host = OpenHost(widget);
    if (host == nullptr || (node->flags & kRyWidgetTimerPending) == 0) return;
    RyScreenContextGet().CancelMessages(host->GetHandle(), RyOwned<RyName>(TimerName()),
                                        RyValueOf(widget));
    node->flags = 0;
}

bool RyWidgetRef::DeliverTimer(RyCustomValueRef widget)
{
    RyWidgetBase *node = Node(widget);
    node->flags &= uint8_t(~kRyWidgetTimerPending);
    RyWidget *host = node->GetHost();
    if (host != nullptr && host->GetEffectiveTool() == kRyToolBrowse)
        return SendHandler(widget, "OnTimer", nullptr, 0, nullptr);
    node->flags |= kRyWidgetTimerDeferred;
    return true;
}

bool RyWidgetRef::Paint(RyCustomValueRef widget, RyGContextRef context)
{
    RyOwned<RyCustomValue> keep(RyValueRetain(widget));
    RyCustomValueRef previous = nullptr;
    if (!RyCanvasPushThisCanvas(context, previous))
    {
        RyErrorReset();
        return false;
    }
    RyWidgetBase *node = Node(widget);
    RyWidgetFrame frame = node->GetFrame();
    RyGContextSave(context);
    RyGContextClipToRect(context, {frame.x, frame.y, frame.width, frame.height});
    RyGContextTranslateCTM(context, frame.x, frame.y);
    bool ok = true;
    RyWidget *host = node->GetHost();
    uint32_t tool = host != nullptr ? host->GetEffectiveTool() : kRyToolBrowse;
    RyNativeView *view = node->IsRoot() && host != nullptr ? host->GetNativeView() : nullptr;
    // A native view shows itself, live, under the browse and help tools; under the editing
    // tools it draws its last pixels here when it can, else the widget paints in its place.
    if (view == nullptr)
        ok = CallIsolated(widget, "OnPaint", nullptr, 0, nullptr);
    else if (tool != kRyToolBrowse && tool != kRyToolHelp &&
             !(view->GetCanRenderToContext() && view->Paint(context)))
        ok = CallIsolated(widget, "OnPaint", nullptr, 0, nullptr);
    RyOwned<RyProperList> children(ChildrenSnapshot(widget));
    for (uint32_t i = 0; children && i < RyProperListGetLength(children); i++)
        ok = Paint(ChildAt(children, i), context) && ok;
    RyGContextRestore(context);
    RyCanvasPopThisCanvas(previous);
    return ok;
}

namespace
{

using HitEntry = RyWidgetBase::HitEntry;

// The frame's own test: the left and top edges inside, the right and bottom outside. Each edge
// is tested whatever the others gave, without a branch each.
bool Inside(const HitEntry &entry, RyWidgetPoint point)
{
    return !((point.x < entry.left) | (point.y < entry.top) | (point.x >= entry.right) |
             (point.y >= entry.bottom));
}

// Whether no point lies in both frames: shown by an axis on which one ends where or before the
// other begins. A frame holding a NaN is disjoint only by its other axis.
bool Disjoint(const HitEntry &a, const HitEntry &b)
{
    return a.right <= b.left || b.right <= a.left || a.bottom <= b.top || b.bottom <= a.top;
}

bool HasNaN(const HitEntry &entry)
{
    return std::isnan(entry.left) || std::isnan(entry.top) || std::isnan(entry.right) ||
           std::isnan(entry.bottom);
}

// False when memory runs out: the hit test then reads the list itself.
bool FreshHitEntries(RyWidgetBase &node)
{
    if (!node.hit_entries_stale) return true;
    uint32_t count = RyProperListGetLength(node.children);
    node.last_hit = UINT32_MAX;
    try
    {
        node.hit_entries.clear();
        node.hit_entries.reserve(count);
    }
    catch (const std::bad_alloc &)
    {
        return false;
    }
    // No children: bounds no point lies in.
    HitEntry &bounds = node.hit_bounds;
    bounds = {0, 0, 0, 0, nullptr};
    node.hit_bounded = true;
    for (uint32_t i = 0; i < count; i++)
    {
        RyCustomValueRef child = ChildAt(node.children, i);
        RyWidgetFrame frame = RyWidgetRef::Node(child)->GetFrame();
        HitEntry entry = {frame.x, frame.y, frame.x + frame.width, frame.y + frame.height, child};
        node.hit_entries.push_back(entry);
        node.hit_bounded = node.hit_bounded && !HasNaN(entry);
        bounds = i == 0
                     ? entry
                     : HitEntry{std::min(bounds.left, entry.left), std::min(bounds.top, entry.top),
                                std::max(bounds.right, entry.right),
                                std::max(bounds.bottom, entry.bottom), nullptr};
    }
    node.hit_entries_stale = false;
    return true;
}

// Keeps the child as the last hit with the children above it that its frame meets; without
// room for them nothing is kept.
void RememberHit(RyWidgetBase &node, uint32_t index)
{
    node.last_hit = UINT32_MAX;
    const HitEntry &hit = node.hit_entries[index];
    node.last_hit_covers.clear();
    try
    {
        for (uint32_t i = index + 1; i < node.hit_entries.size(); i++)
            if (!Disjoint(node.hit_entries[i], hit)) node.last_hit_covers.push_back(i);
    }
    catch (const std::bad_alloc &)
    {
        return;
    }
    node.last_hit = index;
}

// The child hit last, when the point is still in it and in none of the children above it
// that meet it; else none. A NaN point is inside every frame it is tested against, which
// the frames' disjointness says nothing about, so it always takes the full walk.
const HitEntry *RepeatedHit(const RyWidgetBase &node, RyWidgetPoint point)
{
    if (node.last_hit == UINT32_MAX || std::isnan(point.x) || std::isnan(point.y)) return nullptr;
    const HitEntry &last = node.hit_entries[node.last_hit];
    if (!Inside(last, point)) return nullptr;
    for (uint32_t i : node.last_hit_covers)
        if (Inside(node.hit_entries[i], point)) return nullptr;
    return &last;
}

bool Outside(const RyWidgetFrame &frame, RyWidgetPoint point)
{
    return point.x < frame.x || point.y < frame.y || point.x >= frame.x + frame.width ||
           point.y >= frame.y + frame.height;
}

} // namespace

bool RyWidgetRef::HitTest(RyCustomValueRef widget, RyWidgetPoint point, RyCustomValueRef &r_hit)
{
    r_hit = nullptr;
    // Down the path a level at a time: a child whose fresh entry holds the point is hit (its
    // frame is the entry's), so only the walk of a list without entries, for want of memory,
    // asks each child in a call of its own.
    for (;;)
    {
        RyWidgetBase *node = Node(widget);
        RyWidgetFrame frame = node->GetFrame();
        if (Outside(frame, point)) return true;
        RyWidgetPoint inner = {point.x - frame.x, point.y - frame.y};
        RyCustomValueRef next = nullptr;
        if (node->children != nullptr && FreshHitEntries(*node))
        {
            if (const HitEntry *again = RepeatedHit(*node, inner))
                next = again->child;
            else if (!node->hit_bounded || Inside(node->hit_bounds, inner))
            {
                // Most children miss: their frames are tested here, without a call each.
                for (size_t i = node->hit_entries.size(); i-- > 0;)
                    if (Inside(node->hit_entries[i], inner))
                    {
                        RememberHit(*node, uint32_t(i));
                        next = node->hit_entries[i].child;
                        break;
                    }
            }
        }
        else if (node->children != nullptr)
        {
            for (uint32_t i = RyProperListGetLength(node->children); i-- > 0;)
            {
                RyCustomValueRef hit = nullptr;
                (void)HitTest(ChildAt(node->children, i), inner, hit);
                if (hit != nullptr)
                {
                    r_hit = hit;
                    return true;
                }
            }
        }
        if (next == nullptr)
        {
            r_hit = widget;
            return true;
        }
        widget = next;
        point = inner;
    }
}

RyWidgetPoint RyWidgetRef::MapPointToGlobal(RyCustomValueRef widget, RyWidgetPoint point)
{
    for (RyCustomValueRef at = widget; at != nullptr; at = Node(at)->GetParent())
    {
        RyWidgetFrame frame = Node(at)->GetFrame();
        point.x += frame.x;
        point.y += frame.y;
    }
    return point;
}

RyWidgetPoint RyWidgetRef::MapPointFromGlobal(RyCustomValueRef widget, RyWidgetPoint point)
{
    for (RyCustomValueRef at = widget; at != nullptr; at = Node(at)->GetParent())
    {
        RyWidgetFrame frame = Node(at)->GetFrame();
        point.x -= frame.x;
        point.y -= frame.y;
    }
    return point;
}

void RyWidgetRef::RedrawAll(RyCustomValueRef widget)
{
    RyWidgetBase *node = Node(widget);
    if (node->IsRoot())
    {
        if (RyWidget *host = node->GetHost()) host->RedrawRect(EngineRect(node->GetFrame()));
    }
    else if (RyCustomValueRef parent = node->GetParent())
        RedrawRect(parent, nullptr);
}

void RyWidgetRef::RedrawRect(RyCustomValueRef widget, const RyWidgetFrame *rect)
{
    RyWidgetBase *node = Node(widget);
    if (!node->IsRoot())
    {
        if (RyCustomValueRef parent = node->GetParent()) RedrawRect(parent, rect);
        return;
    }
    RyWidget *host = node->GetHost();
    if (host == nullptr) return;
    RyWidgetFrame frame = node->GetFrame();
    if (rect != nullptr)
    {
        float left = std::max(frame.x, rect->x), top = std::max(frame.y, rect->y);
        float right = std::min(frame.x + frame.width, rect->x + rect->width);
        float bottom = std::min(frame.y + frame.height, rect->y + rect->height);
        if (right <= left || bottom <= top) return;
        frame = {left, top, right - left, bottom - top};
    }
    host->RedrawRect(EngineRect(frame));
}

void RyWidgetRef::TriggerAll(RyCustomValueRef widget)
{
    RyCustomValueRef at = widget;
    while (at != nullptr && !Node(at)->IsRoot())
        at = Node(at)->GetParent();
    if (at == nullptr) return;
    // The host announces a change of its widget like a property change.
    if (RyWidget *host = Node(at)->GetHost()) host->NoteEdited(kRyWidgetTriggerProperty);
}

bool RyWidgetRef::GetChildren(RyCustomValueRef widget, RyProperListRef &r_list)
{
    RyWidgetBase *node = Node(widget);
    if (node->children == nullptr) return RyProperListCreate(nullptr, 0, r_list);
    return RyProperListCopy(node->children, r_list);
}

bool RyWidgetRef::IsAncestorOf(RyCustomValueRef widget, RyCustomValueRef other)
{
    for (RyCustomValueRef at = other; at != nullptr; at = Node(at)->GetParent())
        if (at == widget) return true;
    return false;
}

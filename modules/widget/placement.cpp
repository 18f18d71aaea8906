// Placing children into a widget and taking them out, and the two fields of a child that its
// parent sets: the frame and the disabled flag. The list of children holds a reference to each;
// a child's parent is only remembered, so that a parent going away leaves its children alive
// and unplaced.
#include "foundation/collections/proper_list.h"
#include "foundation/strings/strings.h"
#include "foundation/values/error.h"
#include "modules/widget/event_router.h"
#include "modules/widget/host_control.h"
#include "modules/widget/kernel.h"

namespace
{

bool IndexOf(RyProperListRef list, RyCustomValueRef widget, uint32_t &r_index)
{
    if (list == nullptr) return false;
    for (uint32_t i = 0; i < RyProperListGetLength(list); i++)
        if (RyProperListFetchElementAtIndex(list, i) == RyValueOf(widget))
        {
            r_index = i;
            return true;
        }
    return false;
}

bool HostIsOpen(RyCustomValueRef widget)
{
    RyWidget *host = RyWidgetRef::Node(widget)->GetHost();
    return host != nullptr && host->IsOpenHost();
}

} // namespace

bool RyWidgetRef::PlaceChild(RyCustomValueRef widget, RyCustomValueRef child,
                             RyCustomValueRef relative, bool below)
{
    RyWidgetBase *node = Node(widget);
    RyWidgetBase *child_node = Node(child);
    if (child_node->IsRoot() || IsAncestorOf(child, widget))
        return RyErrorThrowGeneric(RySTR("Widget cannot be placed inside itself"));
    RyCustomValueRef parent = child_node->GetParent();
    if (parent != nullptr && parent != widget)
        return RyErrorThrowGeneric(RySTR("Widget is already placed inside another widget"));
    if (relative == child) return true;
    if (node->children == nullptr && !RyProperListCreateMutable(node->children)) return false;
    uint32_t target = 0;
    if (relative != nullptr)
    {
        if (!IndexOf(node->children, relative, target))
            return RyErrorThrowGeneric(RySTR("Relative widget is not a child of this widget"));
        if (!below) target++;
    }
    else
        target = below ? 0 : RyProperListGetLength(node->children);
    // The list's own reference while the child moves within it.
    RyOwned<RyCustomValue> keep(RyValueRetain(child));
    uint32_t old_index = 0;
    if (parent != nullptr && IndexOf(node->children, child, old_index))
    {
        if (!RyProperListRemoveElement(node->children, old_index)) return false;
        if (old_index < target) target--;
    }
    node->hit_entries_stale = true;
    if (!RyProperListInsertElement(node->children, RyValueOf(child), target)) return false;
    if (parent == nullptr) child_node->StoreParent(widget);
    if (parent == nullptr && HostIsOpen(widget)) (void)Open(child);
    if (RyWidgetRouter != nullptr) RyWidgetRouter->WidgetPlaced(child);
    RedrawAll(child);
    return true;
}

bool RyWidgetRef::UnplaceChild(RyCustomValueRef widget, RyCustomValueRef child)
{
    RyWidgetBase *node = Node(widget);
    uint32_t index = 0;
    if (Node(child)->GetParent() != widget || !IndexOf(node->children, child, index))
        return RyErrorThrowGeneric(RySTR("Widget is not a child of this widget"));
    RyOwned<RyCustomValue> keep(RyValueRetain(child));
    if (HostIsOpen(widget)) (void)Close(child);
    // A handler of the closing may have taken the child out already.
    if (!IndexOf(node->children, child, index)) return true;
    node->hit_entries_stale = true;
    if (!RyProperListRemoveElement(node->children, index)) return false;
    if (RyWidgetRouter != nullptr) RyWidgetRouter->WidgetUnplaced(child);
    RedrawAll(child);
    Node(child)->StoreParent(nullptr);
    return true;
}

bool RyWidgetRef::SetFrame(RyCustomValueRef widget, const RyWidgetFrame &frame)
{
    RyWidgetBase *node = Node(widget);
    if (node->IsRoot()) return true;
    RyWidgetFrame current = node->GetFrame();
    if (current.x == frame.x && current.y == frame.y && current.width == frame.width &&
        current.height == frame.height)
        return true;
    node->StoreFrame(frame);
    if (RyCustomValueRef parent = node->GetParent()) Node(parent)->hit_entries_stale = true;
    return SendHandler(widget, "OnGeometryChanged", nullptr, 0, nullptr);
}

bool RyWidgetRef::SetDisabled(RyCustomValueRef widget, bool disabled)
{
    RyWidgetBase *node = Node(widget);
    if (node->IsRoot() || node->IsDisabled() == disabled) return true;
    node->StoreDisabled(disabled);
    return DispatchToTree(widget, "OnParentPropertyChanged", nullptr, 0);
}

// The object's life: its handle, its pool, its opens and its deletion.
#include "objects/object/object.h"

#include <cstdint>
#include <new>

#include "foundation/values/error.h"
#include "objects/engine/breakpoints.h"
#include "objects/engine/open_tables.h"
#include "objects/engine/script_lists.h"
#include "objects/object/deletion_pool.h"
#include "objects/object/visitor.h"
#include "platform/interface/screen_context.h"
#include "script/behavior_table.h"
#include "script/diagnostic_list.h"
#include "script/error_numbers.h"
#include "script/run_state.h"
#include "stack/core/engine_lists.h"
#include "stack/window/engine_view.h"

RyObjectHandle *RyErrorObject = nullptr;
RyObjectHandle *RyMenuOwner = nullptr;

namespace
{

uint64_t s_geometry_generation = 0;

} // namespace

uint64_t RyObject::GetGeometryGeneration()
{
    return s_geometry_generation;
}

void RyObject::NoteGeometryChange()
{
    s_geometry_generation++;
}

// The handle copies the id as it stands now: a new object still has id 0, so Open and SetId write
// the id into the handle again later. When there is no memory the answer is null, and the object
// lives on without a handle, which is why m_handle is tested before use.
RyObjectHandle *RyObject::NewHandle()
{
    RyObjectHandle *handle = new (std::nothrow) RyObjectHandle;
    if (handle == nullptr) return nullptr;
    handle->object = this;
    handle->id = m_id;
    return handle;
}

RyObject::RyObject()
{
    m_handle = NewHandle();
    RyDeletionPoolTake(this);
}

// What the list leaves out starts from its default: id 0, no handlers, closed, no font, no change
// flags. Of the internal flags one bit survives: a source with 1, 2 and 8 set gives a copy with 1
// alone, so the copy is no behaviour target and is not yet marked as showing in long ids.
RyObject::RyObject(const RyObject &source)
    : RyDListNode(), m_name(RyValueRetain(source.m_name.get())), m_flags(source.m_flags),
      m_rect(source.m_rect), m_script(RyValueRetain(source.m_script.get())),
      m_font_flags(source.m_font_flags), m_text_font(RyValueRetain(source.m_text_font.get())),
      m_text_size(source.m_text_size), m_text_style(source.m_text_style),
      m_state(source.m_state & ~uint32_t(kRyObjectStateSelected)),
      m_text_height(source.m_text_height), m_color_pattern_mask(source.m_color_pattern_mask),
      m_color_count(source.m_color_count), m_pattern_count(source.m_pattern_count),
      m_theme(source.m_theme), m_theme_class(source.m_theme_class),
      m_tooltip(RyValueRetain(source.m_tooltip.get())), m_alt_id(source.m_alt_id),
      m_border_width(source.m_border_width), m_shadow_offset(source.m_shadow_offset),
      m_ink(source.m_ink), m_opacity(source.m_opacity), m_extra_flags(source.m_extra_flags),
      m_internal_flags(uint8_t(source.m_internal_flags & kScriptPropertyFlag))
{
    // The name slots are plain pointers and the destructor releases each one that is not null, so
    // the copy needs a reference of its own to each. Pattern objects are not copied; the first
    // Open acquires them.
    for (uint32_t i = 0; i < 8; i++)
    {
        m_colors[i] = source.m_colors[i];
        m_color_names[i] = source.m_color_names[i];
        if (m_color_names[i] != nullptr) RyValueRetain(m_color_names[i]);
        m_pattern_ids[i] = source.m_pattern_ids[i];
    }
    // A copy that cannot be given the custom properties or the behaviour goes without them
    // rather than failing the duplicate as a whole.
    if (!m_property_sets.CopyFrom(source.m_property_sets)) RyErrorReset();
    // The clone is made while this object has neither an owner nor a handle yet.
    if (source.m_behavior != nullptr && !source.m_behavior->Clone(this, m_behavior))
    {
        RyErrorReset();
        m_behavior = nullptr;
    }
    // The source's owner is read through a weak handle, so an owner that has died reads as null
    // and the default stack takes its place.
    RyObject *owner = source.GetOwner();
    SetOwner(owner != nullptr ? owner : RyObjectHandle::Get(RyDefaultStack));
    m_handle = NewHandle();
    RyDeletionPoolTake(this);
}

RyObject::~RyObject()
{
    // From this destructor the call reaches RyObject's own Close, since the derived part is
    // already gone. With three opens left, two calls only lower the count and the third gives up
    // the font, the patterns and the selection.
    while (m_open_count > 0)
        (void)Close();
    // A font resolved for a child while this object was closed.
    ReleaseFont();
    m_text_font.reset();
    m_font_flags &= uint8_t(~kFontAttributeBits);
    if (m_behavior != nullptr) m_behavior->Release();
    // Two cases: after RemoveReferences the handle is dead and reads as null, so the first test
    // drops it; an object destroyed without that step still has a live handle, which the second
    // test matches. Both must run before m_handle->object is cleared below.
    if (RyErrorObject != nullptr && RyObjectHandle::Get(RyErrorObject) == nullptr)
        RyObjectHandle::AssignFromObject(RyErrorObject, nullptr);
    if (RyObjectHandle::Get(RyErrorObject) == this)
        RyObjectHandle::AssignFromObject(RyErrorObject, nullptr);
    // Reached for an object that was selected without being open; the last Close clears the bit
    // otherwise.
    if ((m_state & kRyObjectStateSelected) != 0 && RySelection != nullptr)
        RySelection->Remove(this, false);
    if (RyUndo != nullptr) RyUndo->RemoveForObject(this);
    // Their messages would go to nobody.
    if (RyOpenSocketCount != 0) RyCloseSocketsForObject(this);
    if (RyDebugBreakpointCount != 0) RyDebugClearBreakpoints(this);
    m_handlers.Clear();
    for (RyStringRef &name : m_color_names)
        if (name != nullptr)
        {
            RyValueRelease(name);
            name = nullptr;
        }
    m_script.reset();
    m_property_sets.Clear();
    m_tooltip.reset();
    // No behaviour reference may go on resolving to a destroyed object.
    if (IsBehaviour()) RyBehaviorTableUnbindObject(this);
    // Null here when RemoveReferences ran before and no new handle was made. The pointer is
    // cleared before the release because other holders may keep the block and must read null from
    // it.
    if (m_handle != nullptr)
    {
        m_handle->object = nullptr;
        RyObjectHandle::Release(m_handle);
        m_handle = nullptr;
        // What it owned no longer finds it.
        NoteNamingChange();
    }
    RyDeletionPoolRelease(this);
    RyObjectHandle::Release(m_owner);
}

bool RyObject::VisitChildren(uint32_t, uint32_t, RyObjectVisitor &)
{
    return true;
}

bool RyObject::Accept(RyObjectVisitor &visitor)
{
    return visitor.OnObject(this);
}

// A false answer stops the walk at once: children first, a child that refuses keeps this object's
// hook from running. The order bit alone visits no children; that takes kRyVisitChildren as well.
bool RyObject::Visit(uint32_t options, uint32_t part, RyObjectVisitor &visitor)
{
    bool children_first = (options & kRyVisitChildrenFirst) != 0;
    if (!children_first && !Accept(visitor)) return false;
    if ((options & kRyVisitChildren) != 0 && !VisitChildren(options, part, visitor)) return false;
    return !children_first || Accept(visitor);
}

uint32_t RyObject::Open()
{
    if (++m_open_count == 1 && m_id == 0)
    {
        RyObject *owner = GetOwner();
        // GetStack answers the default stack for a parentless object, so the owner is tested
        // first; otherwise a template would use up one of that stack's ids.
        RyObject *stack = owner != nullptr ? GetStack() : nullptr;
        if (stack != nullptr) m_id = stack->NextObjectId();
        if (m_handle != nullptr) m_handle->id = m_id;
        if ((m_internal_flags & kIdInLongIds) != 0) NoteNamingChange();
        // Lookups that remember which ids their lists hold learn of the new one.
        RyDListNode::NoteChange();
    }
    // Only the step from 0 to 1 acquires these; a second Open just answers 2. Close gives them up
    // on the step back to 0, so opens and closes must pair.
    if (m_open_count == 1)
    {
        (void)ResolveFont(false);
        for (uint32_t n = 0; n < 8; n++)
            AcquirePattern(n);
    }
    return m_open_count;
}

uint32_t RyObject::Close()
{
    // A surplus Close is harmless to the count, which is unsigned and would otherwise wrap.
    if (m_open_count == 0) return 0;
    if (--m_open_count == 0)
    {
        if ((m_state & kRyObjectStateMenuMode) != 0) CloseMenu(false, true);
        for (uint32_t n = 0; n < 8; n++)
            ReleasePattern(n);
        ReleaseFont();
        if ((m_state & kRyObjectStateSelected) != 0 && RySelection != nullptr)
            RySelection->Remove(this, false);
        // Cleared even when there is no selection list to do it.
        m_state &= ~uint32_t(kRyObjectStateSelected);
        // A drag and drop cannot go on from or onto an object no longer shown.
        if (RyObjectHandle::Get(RyDragDestination) == this)
            RyObjectHandle::AssignFromObject(RyDragDestination, nullptr);
        if (RyObjectHandle::Get(RyDragSource) == this)
            RyObjectHandle::AssignFromObject(RyDragSource, nullptr);
        // Compiled again on the next message, unless one of its handlers still runs.
        if (m_running == 0)
        {
            m_handlers.Clear();
            m_compiled = false;
        }
    }
    return m_open_count;
}

// The new use is acquired before the old one is released, so a failure leaves the present
// behaviour in place. The reference is not resolved here; the flag asks for that later.
bool RyObject::SetBehaviorReference(uint32_t id, RyNameRef stack_name)
{
    RyBehaviorUse *use;
    if (!RyBehaviorTableAcquire(this, id, stack_name, use)) return false;
    if (m_behavior != nullptr) m_behavior->Release();
    m_behavior = use;
    RyBehaviorsNeedResolving = true;
    return true;
}

// A second call finds no handle and does nothing. The messages are cancelled first because they
// are looked up by the handle released below. m_id stays, so that RenewHandle can give the new
// handle the same id.
void RyObject::RemoveReferences()
{
    if (m_handle == nullptr) return;
    RyScreenContextGet().CancelMessages(m_handle, nullptr);
    RyScriptListsFlagRemoved(this);
    if (IsBehaviour())
    {
        RyBehaviorTableUnbindObject(this);
        SetIsBehaviorTarget(false);
    }
    m_handle->object = nullptr;
    RyObjectHandle::Release(m_handle);
    m_handle = nullptr;
    NoteNamingChangeIfShown();
}

// Handles taken before the deletion stay dead: the new one is a separate block, and only those who
// ask for it from now on find the object.
void RyObject::RenewHandle()
{
    if (m_handle != nullptr) return;
    m_handle = NewHandle();
    NoteNamingChangeIfShown();
}

void RyObject::ScheduleDeletion(bool keep)
{
    if (!keep) RyDeletionPoolMoveTo(this);
}

bool RyObject::CanDelete()
{
    // The object that owns the open menu must close it first.
    bool in_menu =
        (m_state & kRyObjectStateMenuMode) != 0 || RyObjectHandle::Get(RyMenuOwner) == this;
    // A dead owner counts as none and refuses the deletion too. The running count covers script
    // handlers and code that called RaiseRunningCount.
    if (GetOwner() != nullptr && m_running == 0 && !in_menu) return true;
    if (RyExecErrors != nullptr)
        RyExecErrors->AddLine(kRyExecErrorDeleteRefused, 0, 0, GetLongName());
    return false;
}

void RyObject::NativeViewVisibilityChanged()
{
    if (m_native_view != nullptr) m_native_view->SetVisible(IsVisible(true));
}

// The old view is gone whatever follows, so a failure leaves the object with none. View 0 answers
// true after that removal; any other view answers false when the object is no view owner or no
// maker is installed.
bool RyObject::SetNativeView(uint64_t view)
{
    // The old view lets go of its window before the new one takes it.
    m_native_view.reset();
    RyNativeViewOwner *owner = GetNativeViewOwner();
    if (view == 0 || owner == nullptr || RyNativeViewCreate == nullptr) return view == 0;
    m_native_view.reset(RyNativeViewCreate(owner, view));
    if (m_native_view == nullptr) return false;
    if (m_open_count != 0) m_native_view->Open();
    SyncNativeView(*m_native_view);
    return true;
}

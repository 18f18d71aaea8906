// The platform-neutral half of native views: a hidden view that can be drawn as a snapshot
// keeps its window where it was and only records later geometry, which it catches up with when
// it is shown or painted; every other view follows each change at once.
#include "platform/interface/native_view.h"

RyNativeView *(*RyNativeViewCreate)(RyNativeViewOwner *, uint64_t) = nullptr;

namespace
{

RyNativeView *s_views = nullptr;

} // namespace

RyNativeView::RyNativeView(RyNativeViewOwner *owner) : m_owner(owner), m_next(s_views)
{
    if (s_views != nullptr) s_views->m_previous = this;
    s_views = this;
}

RyNativeView::~RyNativeView()
{
    if (m_previous != nullptr)
        m_previous->m_next = m_next;
    else
        s_views = m_next;
    if (m_next != nullptr) m_next->m_previous = m_previous;
}

bool RyNativeViewsExist()
{
    return s_views != nullptr;
}

void RyNativeViewsToolChanged()
{
    for (RyNativeView *view = s_views; view != nullptr; view = view->m_next)
        if (view->m_owner != nullptr) view->SetTool(view->m_owner->GetNativeViewTool());
}

void RyNativeViewsDetachFrom(uint64_t window)
{
    for (RyNativeView *view = s_views; view != nullptr; view = view->m_next)
        if (view->m_open && view->DoIsHeldIn(window)) view->DoDetach();
}

void RyNativeViewsAttachTo(uint64_t window)
{
    for (RyNativeView *view = s_views; view != nullptr; view = view->m_next)
        if (view->m_open && view->m_owner != nullptr &&
            view->m_owner->GetNativeViewWindow() == window)
            view->DoAttach();
}

void RyNativeView::Open()
{
    m_open = true;
    DoAttach();
}

void RyNativeView::Close()
{
    m_open = false;
    DoDetach();
}

void RyNativeView::ApplyPending()
{
    DoSetContentRect(m_pending_content_rect);
    DoSetRect(m_pending_rect);
    m_content_rect = m_pending_content_rect;
    m_rect = m_pending_rect;
    m_deferred = false;
}

bool RyNativeView::Paint(RyGContext *context)
{
    if (m_can_render_to_context && m_deferred) ApplyPending();
    return DoPaint(context);
}

void RyNativeView::SetRect(const RyRectangle &rect)
{
    if (m_deferred)
    {
        m_pending_rect = rect;
        return;
    }
    DoSetRect(rect);
    m_rect = rect;
}

void RyNativeView::SyncRect()
{
    DoSetRect(m_rect);
}

void RyNativeView::SetContentRect(const RyRectangle &rect)
{
    if (m_deferred)
    {
        m_pending_content_rect = rect;
        return;
    }
    DoSetContentRect(rect);
    m_content_rect = rect;
}

void RyNativeView::SetVisible(bool visible)
{
    bool before = IsEffectivelyVisible();
    m_visible = visible;
    if (IsEffectivelyVisible() != before) Update();
}

void RyNativeView::SetTool(uint32_t tool)
{
    bool before = IsEffectivelyVisible();
    m_tool_shows = tool == 1 || tool == 10;
    if (IsEffectivelyVisible() != before) Update();
    if (m_open && m_owner != nullptr) m_owner->RedrawNativeViewOwner();
}

void RyNativeView::SyncLayer(RyNativeView *below)
{
    DoSyncLayer(below);
}

void RyNativeView::SetCanRenderToContext(bool can)
{
    if (m_can_render_to_context == can) return;
    m_can_render_to_context = can;
    Update();
}

void RyNativeView::Update()
{
    bool visible = IsEffectivelyVisible();
    if (visible || !m_can_render_to_context)
    {
        if (m_deferred) ApplyPending();
    }
    else if (!m_deferred)
    {
        m_pending_rect = m_rect;
        m_pending_content_rect = m_content_rect;
        m_deferred = true;
    }
    DoSetVisible(visible);
}

// Where a player's video shows: in its platform player's native view, a window laid over the
// video rectangle, or frame by frame in the card. The view comes with a prepared movie unless
// alwaysBuffer is set and goes when play stops; while the player is selected, buffered, in a
// sprite layer, under a visual effect or a tool other than browse the view hides and the card
// draws the frames, and snapshots and printing always draw the frames themselves.
#include "controls/player/player.h"
#include "foundation/values/error.h"
#include "platform/interface/native_view.h"
#include "stack/core/stack.h"
#include "stack/drawing/context.h"
#include "stack/window/engine_view.h"

bool RyPlayer::DrawsFramesFor(const RyContext *context)
{
    // A sprite layer of its own is drawn apart and moved by the compositor, which a window over
    // the card would not follow.
    if (HasState(kRyObjectStateSelected) || (GetFlags() & kRyPlayerFlagAlwaysBuffer) != 0 ||
        IsLayerSprite())
        return true;
    RyStack *stack = GetControlStack();
    if (stack != nullptr && (stack->GetState() & kRyStackStateEffectInProgress) != 0) return true;
    if (context != nullptr && context->GetType() != kRyContextTypeScreen) return true;
    return GetEffectiveTool() != kRyToolBrowse;
}

bool RyPlayer::ShowsNativeView()
{
    return IsVisible(true) && !DrawsFramesFor(nullptr);
}

void RyPlayer::SyncOffscreen(RyContext *context)
{
    RyNativeView *view = GetNativeView();
    // Without a view there is nowhere else for the frames to go.
    bool offscreen = view == nullptr || DrawsFramesFor(context);
    if (m_platform_player != nullptr)
        SendPlatform(kRyPlatformPlayerOffscreen, kRyPlatformPropertyTypeBool, offscreen);
    if (view != nullptr && context == nullptr)
    {
        // A border or the controller bar may have come or gone without a new rectangle.
        view->SetRect(GetVideoRect());
        view->SetVisible(ShowsNativeView());
    }
    if (offscreen == m_draws_frames) return;
    m_draws_frames = offscreen;
    RedrawIfVisible();
}

void RyPlayer::AttachNativeView()
{
    if (!IsPrepared() || m_platform_player == nullptr ||
        (GetFlags() & kRyPlayerFlagAlwaysBuffer) != 0 || GetNativeView() != nullptr)
        return;
    void *window = nullptr;
    if (!m_platform_player->GetNativeView(window) || window == nullptr) return;
    if (!SetNativeView(uint64_t(uintptr_t(window))))
    {
        RyErrorReset();
        return;
    }
    // The window's pixels are never read for a snapshot: the player draws its own frame there.
    GetNativeView()->SetCanRenderToContext(false);
    SyncOffscreen(nullptr);
}

void RyPlayer::DetachNativeView()
{
    if (GetNativeView() == nullptr) return;
    (void)SetNativeView(0);
    SyncOffscreen(nullptr);
}

void RyPlayer::AlwaysBufferChanged()
{
    if ((GetFlags() & kRyPlayerFlagAlwaysBuffer) != 0)
        DetachNativeView();
    else
        AttachNativeView();
}

void RyPlayer::SetRect(const RyRectangle &rect)
{
    RyControl::SetRect(rect);
    if (RyNativeView *view = GetNativeView()) view->SetRect(GetVideoRect());
}

void RyPlayer::Select()
{
    RyControl::Select();
    SyncOffscreen(nullptr);
}

void RyPlayer::Deselect()
{
    RyControl::Deselect();
    SyncOffscreen(nullptr);
}

void RyPlayer::NativeViewClipChanged()
{
    RyControl::NativeViewClipChanged();
    if (RyNativeView *view = GetNativeView()) view->SetRect(GetVideoRect());
}

void RyPlayer::NativeViewVisibilityChanged()
{
    if (RyNativeView *view = GetNativeView()) view->SetVisible(ShowsNativeView());
}

void RyPlayer::SyncNativeView(RyNativeView &view)
{
    view.SetContentRect(GetNativeViewContentRect());
    view.SetRect(GetVideoRect());
    view.SetTool(GetEffectiveTool());
    view.SetVisible(ShowsNativeView());
}

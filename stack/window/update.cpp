// A stack's pending updates. Redraw requests arrive in card coordinates and join the window's
// update region in window coordinates, mapped through the view and rounded inwards so that a
// pixel only partly covered is never reported; the next screen update pushes the region to the
// window at once. Window geometry changed under a screen lock waits here too, so that a script
// that locks the screen sees every move applied together when it unlocks.
#include <cmath>

#include "foundation/values/error.h"
#include "objects/appearance/geometry.h"
#include "objects/appearance/rectangle_conversions.h"
#include "objects/object/owned_handle.h"
#include "platform/interface/screen_context.h"
#include "stack/card/card.h"
#include "stack/compositing/tile_cache.h"
#include "stack/control/control.h"
#include "stack/core/stack.h"
#include "stack/drawing/region.h"
#include "stack/group/group.h"
#include "stack/window/redraw.h"

namespace
{

RyGRectangle ToFloat(const RyRectangle &rect)
{
    return {float(rect.x), float(rect.y), float(rect.width), float(rect.height)};
}

RyRectangle MapInward(const RyRectangle &rect, const RyGAffineTransform &transform)
{
    return RyRectangleFromGRectangleInterior(
        RyGRectangleApplyAffineTransform(ToFloat(rect), transform));
}

bool IsEmpty(const RyRectangle &rect)
{
    return rect.width == 0 || rect.height == 0;
}

// The control and, for a group, every control inside it.
void ResetLayers(RyControl *control)
{
    control->ResetLayerAttributes();
    if (control->GetType() != kRyTypeGroup) return;
    RyControl *first = static_cast<RyGroup *>(control)->GetControls();
    RyControl *child = first;
    if (child != nullptr) do
        {
            ResetLayers(child);
            child = static_cast<RyControl *>(child->Next());
        } while (child != first);
}

} // namespace

void RyStack::DirtyRect(const RyRectangle &rect)
{
    if (GetOpenCount() == 0 || (GetFlags() & kRyObjectFlagVisible) == 0 ||
        m_current_card == nullptr)
        return;
    RyRectangle area = RyRectangleIntersect(MapInward(rect, GetScrollTransform()), m_visible_rect);
    if (IsEmpty(area)) return;
    DirtyWindowRect(MapInward(area, m_view_transform));
}

void RyStack::DirtyWindowRect(const RyRectangle &rect)
{
    RyRectangle area = RyRectangleIntersect(rect, MapInward(m_visible_rect, m_view_transform));
    if (IsEmpty(area)) return;
    if (m_update_region == nullptr && !RyRegion::Create(m_update_region))
    {
        // Without a region the whole window is drawn at the next update instead.
        RyErrorReset();
        m_update_region = nullptr;
    }
    if (m_update_region != nullptr && !RyRegion::AddRect(m_update_region, area)) RyErrorReset();
    m_update_pending = true;
    RyRedrawSetScreenDirty();
}

void RyStack::DirtyAll()
{
    if (GetOpenCount() == 0 || (GetFlags() & kRyObjectFlagVisible) == 0 ||
        m_current_card == nullptr)
        return;
    FlushTileCache();
    RyCardControlRef *first = m_current_card->GetControls();
    RyCardControlRef *entry = first;
    if (entry != nullptr) do
        {
            if (RyControl *control = entry->GetControl()) ResetLayers(control);
            entry = entry->GetNext();
        } while (entry != first);
    DirtyRect(GetVisibleCardRect());
}

void RyStack::ApplyDeferredGeometry()
{
    if (m_geometry_pending && HasWindow()) SetWindowGeometry();
    m_geometry_pending = false;
}

void RyStack::SetWindowGeometry()
{
    bool already = (GetState() & kRyStackStateChangingGeometry) != 0;
    SetState(true, kRyStackStateChangingGeometry);
    RyScreenContextGet().SetWindowGeometry(m_window, m_window_rect);
    if (!already) SetState(false, kRyStackStateChangingGeometry);
}

void RyStack::ApplyUpdates()
{
    if (m_geometry_pending)
    {
        ApplyDeferredGeometry();
        m_update_pending = true;
    }
    if (!m_update_pending) return;
    m_update_pending = false;
    if (!HasWindow()) return;
    RenderTileCacheFrame();
    if (m_update_region == nullptr)
    {
        // The region could not be made: the whole window is damaged instead.
        RyGRegionRef whole = nullptr;
        if (RyRegion::Create(whole) &&
            RyRegion::SetRect(whole, {0, 0, m_window_rect.width, m_window_rect.height}))
            RyScreenContextGet().InvalidateWindow(m_window, whole);
        else
            RyErrorReset();
        RyRegion::Destroy(whole);
        return;
    }
    if (!RyRegion::IsEmpty(m_update_region))
        RyScreenContextGet().InvalidateWindow(m_window, m_update_region);
    if (m_update_region != nullptr && !RyRegion::SetEmpty(m_update_region)) RyErrorReset();
}

void RyStack::InvalidateStackRegion(RyGRegion *region)
{
    if (!HasWindow() || region == nullptr) return;
    RyGRegionRef mapped = nullptr;
    if (!RyRegion::CopyWithTransform(region, GetViewTransform(), mapped))
    {
        RyErrorReset();
        return;
    }
    RyScreenContextGet().InvalidateWindow(m_window, mapped);
    RyRegion::Destroy(mapped);
}

void RyStack::Update()
{
    // A visual effect's start image is only good until the window shows something new.
    ReleaseEffectSnapshot();
    // Opened again under a screen lock: it comes to the front now.
    if ((GetState() & kRyStackStateShowPending) != 0)
    {
        SetState(false, kRyStackStateShowPending);
        if (HasWindow()) RyScreenContextGet().RaiseWindow(m_window);
    }
    if (m_geometry_to_take)
    {
        // The window was moved or resized under the lock: the stack takes that now. Its
        // handlers may close or delete it.
        RyOwnedHandle self = RyOwnedHandle::Retaining(GetHandle());
        TakeWindowGeometry(true);
        if (!self.IsValid() || GetWindowOpenings() == 0) return;
    }
    if ((GetState() & kRyStackStateTitleStale) != 0) BuildWindowTitle();
    ApplyUpdates();
    uint8_t level = GetOpacity();
    if (HasWindow() && level != m_applied_blend)
    {
        m_applied_blend = level;
        RyScreenContextGet().SetWindowOpacity(m_window, uint8_t(uint32_t(level) * 255 / 100));
    }
}

RyRectangle RyStack::GetPendingUpdate() const
{
    if (!m_update_pending || m_update_region == nullptr || RyRegion::IsEmpty(m_update_region))
        return {0, 0, 0, 0};
    return RyRegion::GetBounds(m_update_region);
}

void RyStack::ClearPendingUpdate()
{
    m_update_pending = false;
    if (m_update_region != nullptr && !RyRegion::SetEmpty(m_update_region)) RyErrorReset();
}

void RyStack::DestroyView()
{
    RyRegion::Destroy(m_update_region);
    m_update_region = nullptr;
    RyTileCacheDestroy(m_tile_cache);
    m_tile_cache = nullptr;
    m_backdrop_layer_id = 0;
}

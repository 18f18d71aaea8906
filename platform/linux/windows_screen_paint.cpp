// Drawing stack windows on an X server: a damaged region of the window is drawn by the stack's
// renderer through a window surface straight into a bitmap of the window (memory shared with the
// server where it allows that); the region's rectangles of that bitmap are put on the window, and
// shapes go to the shape extension. The pixels travel as an image, so that no drawing library
// needs an X back end, which would bring the X libraries into every start.
#include <cmath>
#include <vector>

#include "foundation/values/error.h"
#include "graphics/region.h"
#include "objects/dispatch/dispatch.h"
#include "platform/host/host_x11.h"
#include "platform/interface/native_view.h"
#include "platform/linux/windows_screen.h"
#include "stack/core/lock_state.h"
#include "stack/core/stack.h"
#include "stack/window/window_shape.h"
#include "stack/window/window_surface.h"

namespace
{

uint64_t IdOf(const RyPlatformWindow &window)
{
    return window.kind == 0 ? uint64_t(reinterpret_cast<uintptr_t>(window.handle)) : 0;
}

struct Scaling
{
    RyGRegionRef device;
    double scale;
};

bool AddScaled(void *context, const RyGIntegerRectangle &rect)
{
    auto &scaling = *static_cast<Scaling *>(context);
    // Outward, so that a pixel the logical rectangle touches is drawn.
    double left = std::floor(rect.x * scaling.scale), top = std::floor(rect.y * scaling.scale);
    double right = std::ceil((double(rect.x) + rect.width) * scaling.scale);
    double bottom = std::ceil((double(rect.y) + rect.height) * scaling.scale);
    return RyGRegionAddRect(scaling.device, {int32_t(left), int32_t(top), int32_t(right - left),
                                             int32_t(bottom - top)});
}

bool PutRect(void *context, const RyGIntegerRectangle &rect)
{
    (void)HostX11PutPixels(*static_cast<uint64_t *>(context), rect.x, rect.y, uint32_t(rect.width),
                           uint32_t(rect.height));
    return true;
}

} // namespace

void RyWindowsScreen::InvalidateWindow(const RyPlatformWindow &window, RyGRegion *region)
{
    PaintWindow(window, region, nullptr, nullptr);
}

void RyWindowsScreen::UpdateWindowWithCallback(const RyPlatformWindow &window, RyGRegion *region,
                                               RyWindowPaintCallback paint, const void *context)
{
    PaintWindow(window, region, paint, context);
}

void RyWindowsScreen::PaintWindow(const RyPlatformWindow &window, RyGRegion *region,
                                  RyWindowPaintCallback paint, const void *context)
{
    uint64_t id = IdOf(window);
    if (!m_display_open || id == 0 || RyDispatcher == nullptr || RyGRegionIsEmpty(region)) return;
    RyStack *stack = RyDispatcher->FindStackByWindowId(window);
    uint32_t width = 0, height = 0;
    if (stack == nullptr || !HostX11GetWindowSize(id, width, height)) return;
    Scaling scaling = {nullptr, GetPixelScale()};
    auto soft = m_soft_shapes.find(id);
    RyGRaster mask = {kRyGRasterFormatA8, 0, 0, 0, nullptr};
    if (soft != m_soft_shapes.end())
        mask = {kRyGRasterFormatA8, soft->second.width, soft->second.height, soft->second.stride,
                soft->second.mask.data()};
    // Drawn in place into the window's bitmap, and only the region's pixels sent: what the
    // bitmap holds elsewhere never shows. A soft-edged window's pixels go under its shape's
    // alpha first.
    void *pixels = nullptr;
    if (RyGRegionCreate(scaling.device) && RyGRegionIterate(region, AddScaled, &scaling) &&
        RyGRegionIntersectRect(scaling.device, {0, 0, int32_t(width), int32_t(height)}) &&
        (pixels = HostX11PixelBuffer(width, height)) != nullptr)
    {
        RyGRaster bitmap = {kRyGRasterFormatXRGB, width, height, width * 4, pixels};
        RyWindowStackSurface surface(scaling.device, bitmap,
                                     mask.pixels != nullptr ? &mask : nullptr);
        if (surface.Lock())
        {
            // A visual effect's frame is drawn by its renderer in place of the stack.
            if (paint != nullptr)
                (void)paint(surface, context);
            else
                stack->Render(surface, scaling.device);
            surface.Unlock();
            (void)RyGRegionIterate(scaling.device, PutRect, &id);
        }
    }
    // A window that cannot be drawn now is drawn at its next exposure.
    RyErrorReset();
    RyGRegionDestroy(scaling.device);
    HostX11Flush();
}

uint64_t RyWindowsScreen::RecreateWindow(const RyPlatformWindow &window, bool alpha)
{
    uint64_t old = IdOf(window);
    RyStack *stack = RyDispatcher != nullptr ? RyDispatcher->FindStackByWindowId(window) : nullptr;
    uint64_t made = stack != nullptr ? HostX11CreateWindowLike(old, alpha, "Vantrel") : 0;
    if (made == 0) return 0;
    // The record is the stack's own: whoever holds it sees the new window.
    auto *record = const_cast<RyPlatformWindow *>(stack->GetWindow());
    RyNativeViewsDetachFrom(old);
    record->handle = reinterpret_cast<void *>(uintptr_t(made));
    if (stack->GetTitle() != nullptr) SetWindowTitle(*record, stack->GetTitle());
    ApplyWindowHints(*stack, made);
    bool focused = HostX11GetFocus() == old;
    HostX11ShowInPlaceOf(made, old);
    HostX11DestroyWindow(old);
    RyNativeViewsAttachTo(made);
    // The keys stay with the stack: a window manager that maps the new window later refuses
    // this, harmlessly, and gives the focus itself.
    if (focused) HostX11SetFocus(made);
    RyStackResetCursor(stack, true);
    return made;
}

void RyWindowsScreen::SetWindowShape(const RyPlatformWindow &window, const RyWindowShape *shape)
{
    uint64_t id = IdOf(window);
    if (!m_display_open || id == 0) return;
    bool soft = shape != nullptr && (shape->flags & kRyWindowShapeFlagRegion) == 0;
    m_soft_shapes.erase(id);
    if (soft != HostX11HasAlpha(id))
    {
        id = RecreateWindow(window, soft);
        if (id == 0) return;
    }
    if (soft)
    {
        // The shape's alpha gives the outline: no bounding shape, and everything drawn again
        // under the new mask.
        SoftShape &kept = m_soft_shapes[id];
        kept = {
            shape->width, shape->height, shape->stride,
            std::vector<uint8_t>(shape->mask, shape->mask + size_t{shape->stride} * shape->height)};
        HostX11SetShape(id, {}, true);
        int32_t x = 0, y = 0;
        uint32_t width = 0, height = 0;
        if (HostX11GetWindowRect(id, x, y, width, height))
            HostX11ClearArea(id, 0, 0, width, height);
        HostX11Flush();
        return;
    }
    if (shape == nullptr)
    {
        HostX11SetShape(id, {}, true);
        return;
    }
    std::vector<HostX11Rectangle> rectangles;
    rectangles.reserve(shape->rectangle_count);
    for (uint32_t i = 0; i < shape->rectangle_count; i++)
    {
        const RyRectangle &r = shape->rectangles[i];
        rectangles.push_back({r.x, r.y, r.width, r.height});
    }
    HostX11SetShape(id, rectangles, false);
}

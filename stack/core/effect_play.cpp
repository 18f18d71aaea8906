// Playing the visual effects over a change: the window's start image was taken before it, the
// screen stayed locked while it happened, and now each queued effect animates from its start
// image to its end image (the new card, or a plain colour) on the window surface, frame after
// frame by the clock, for the time its speed gives. While they play no script runs: messages
// are locked and the waits do not dispatch. The abort key finishes the running effect at once
// and leaves the later ones their first and last frames; during an effect's sound wait it drops
// the rest. Effects play silently: a named audio clip only becomes the current sound.
#include <cmath>

#include "foundation/values/error.h"

#include "objects/appearance/geometry.h"
#include "objects/appearance/rectangle_conversions.h"
#include "objects/object/owned_handle.h"
#include "platform/interface/screen_context.h"
#include "platform/interface/wait_state.h"
#include "stack/card/card.h"
#include "stack/core/current_sound.h"
#include "stack/core/effect_renderers.h"
#include "stack/core/stack.h"
#include "stack/core/visual_effects.h"
#include "stack/drawing/graphics_context.h"
#include "stack/window/redraw.h"

uint16_t RyEffectRate = 2000;

namespace
{

// Where the effects play: the window rectangle (window coordinates), the same in device pixels,
// and the clip of the end images (stack coordinates).
struct Geometry
{
    RyRectangle window;
    RyRectangle device;
    RyRectangle clip;
};

RyRectangle Interior(const RyGRectangle &rect)
{
    return RyRectangleFromGRectangleInterior(rect);
}

RyGRectangle ToG(const RyRectangle &rect)
{
    return {float(rect.x), float(rect.y), float(rect.width), float(rect.height)};
}

bool ComputeGeometry(RyStack &stack, const RyRectangle &area, Geometry &r_geometry)
{
    RyCard *card = stack.GetCurrentCard();
    if (card == nullptr) return false;
    RyRectangle shown = RyRectangleIntersect(card->GetRect(), area);
    // The window's own size: with a scale factor it is not the stack's.
    const RyRectangle &frame = stack.GetWindowRect();
    RyGRectangle window = RyGRectangleApplyAffineTransform(ToG(shown), stack.GetViewTransform());
    r_geometry.window = RyRectangleIntersect(Interior(window), {0, 0, frame.width, frame.height});
    float scale = stack.GetPixelScale();
    RyGRectangle device = ToG(r_geometry.window);
    r_geometry.device =
        Interior({device.x * scale, device.y * scale, device.width * scale, device.height * scale});
    r_geometry.clip = Interior(RyGRectangleApplyAffineTransform(
        ToG(r_geometry.device), RyGAffineTransformInvert(stack.GetDeviceTransform())));
    return r_geometry.device.width != 0 && r_geometry.device.height != 0;
}

bool DrawStart(RyStackSurface &surface, const void *frame)
{
    return RyVisualEffectDrawStart(surface, *static_cast<const RyVisualEffectFrame *>(frame));
}

bool DrawFrame(RyStackSurface &surface, const void *frame)
{
    return RyVisualEffectDrawFrame(surface, *static_cast<const RyVisualEffectFrame *>(frame));
}

void DestroyAll(RyVisualEffect *effect)
{
    while (effect != nullptr)
    {
        RyVisualEffect *next = effect->next;
        RyVisualEffectDestroy(effect);
        effect = next;
    }
}

// The effect's audio clip becomes the current sound and hears "internal" a little later.
void StartSound(RyStack &stack, const RyVisualEffect &effect)
{
    if (effect.sound == nullptr) return;
    RyOwned<RyName> name;
    RyObject *clip = nullptr;
    if (!RyNameCreate(effect.sound, name.out()) ||
        !stack.FindClipByName(kRyTypeAudioClip, name, clip))
    {
        // A sound file would be imported as a temporary clip; this build imports none.
        RyErrorReset();
        return;
    }
    if (clip == nullptr) return;
    RyOwnedHandle held = RyOwnedHandle::Retaining(clip->GetHandle());
    RyCurrentSoundStop();
    if (!held.IsValid()) return;
    RyCurrentSoundSet(clip, nullptr);
    RyOwned<RyName> internal;
    if (!RyNameCreateWithNativeChars("internal", 8, internal.out()) ||
        !RyScreenContextGet().DelayMessage(clip->GetHandle(), internal, 250))
        RyErrorReset();
}

} // namespace

void RyStack::ReleaseEffectSnapshot()
{
    m_has_effect_snapshot = false;
    RyGImageRelease(m_effect_image);
    m_effect_image = nullptr;
}

void RyStack::AdoptEffectImage(RyGImageRef image)
{
    // No longer the image of an area asked for, but what the effects left on the window.
    m_has_effect_snapshot = false;
    RyGImageRelease(m_effect_image);
    m_effect_image = image;
}

bool RyStack::GetEffectSnapshot(RyRectangle &r_area) const
{
    if (!m_has_effect_snapshot) return false;
    r_area = m_effect_snapshot;
    return true;
}

RyGImageRef RyStack::DrawEffectImage(const RyRectangle &device, const RyRectangle &clip,
                                     uint32_t target)
{
    RyGContextRef context;
    if (!RyGContextCreate(device.width, device.height, false, context)) return nullptr;
    RyGContextTranslateCTM(context, -float(device.x), -float(device.y));
    RyGContextConcatCTM(context, GetDeviceTransform());
    RyGContextClipToRect(context, ToG(clip));
    auto fill = [&](float level, RyGBlendMode mode)
    {
        RyGContextSetBlendMode(context, mode);
        RyGContextSetFillRGBAColor(context, level, level, level, 1);
        RyGContextAddRectangle(context, ToG(clip));
        RyGContextFill(context);
    };
    switch (target)
    {
    case kRyEffectImageBlack:
        fill(0, kRyGBlendModeCopy);
        break;
    case kRyEffectImageGray:
        fill(0.5f, kRyGBlendModeCopy);
        break;
    case kRyEffectImageWhite:
        fill(1, kRyGBlendModeCopy);
        break;
    default:
        if (m_current_card != nullptr)
        {
            RyGraphicsContext card_context(context);
            m_current_card->Draw(card_context, clip);
        }
        if (target == kRyEffectImageInverse) fill(1, kRyGBlendModeDifference);
        break;
    }
    RyGImageRef image = nullptr;
    if (!RyGContextCopyImage(context, image)) RyErrorReset();
    RyGContextRelease(context);
    return image;
}

void RyStack::SnapshotForEffect(const RyRectangle &area)
{
    ReleaseEffectSnapshot();
    m_effect_snapshot = area;
    m_has_effect_snapshot = true;
    Geometry geometry;
    if (GetWindowOpenings() == 0 || !HasWindow() || (GetFlags() & kRyObjectFlagVisible) == 0 ||
        !ComputeGeometry(*this, area, geometry))
        return;
    if (m_tile_cache != nullptr)
    {
        // The cache pictures its last frame, which must hold the changes waiting to be shown.
        if (IsUpdatePending()) RenderTileCacheFrame();
        RyRectangle shown = RyRectangleIntersect(GetVisibleCardRect(), area);
        if (SnapshotTileCache(shown, m_effect_image)) return;
        m_effect_image = nullptr;
    }
    // A stack without a cache, or whose compositor takes no snapshots, is drawn: the window
    // shows the same pixels.
    m_effect_image = DrawEffectImage(geometry.device, geometry.clip, kRyEffectImageCard);
}

void RyStack::TakeEffectSnapshot(RyStack &other)
{
    if (&other == this) return;
    ReleaseEffectSnapshot();
    m_effect_image = other.m_effect_image;
    m_effect_snapshot = other.m_effect_snapshot;
    m_has_effect_snapshot = other.m_has_effect_snapshot;
    other.m_effect_image = nullptr;
    other.m_has_effect_snapshot = false;
}

void RyRunVisualEffects(RyStack &stack, const RyRectangle &area, bool &r_interrupted)
{
    RyVisualEffect *queue = RyVisualEffectsTake();
    Geometry geometry;
    // Nothing to play from, or on: the effects go, and nothing was cut short.
    r_interrupted = false;
    if (stack.GetWindowOpenings() == 0 || !stack.HasWindow() || stack.GetEffectImage() == nullptr ||
        !ComputeGeometry(stack, area, geometry))
    {
        DestroyAll(queue);
        return;
    }
    RyOwnedHandle self = RyOwnedHandle::Retaining(stack.GetHandle());
    stack.SetState(true, kRyStackStateEffectInProgress);
    bool lock_messages = RyLockMessages;
    RyLockMessages = true;
    RyGRegionRef region = nullptr;
    if (!RyGRegionCreate(region) || !RyGRegionAddRect(region, {geometry.window.x, geometry.window.y,
                                                               int32_t(geometry.window.width),
                                                               int32_t(geometry.window.height)}))
        RyErrorReset();
    RyRedrawLockScreen();
    RyScreenContext &screen = RyScreenContextGet();
    const RyPlatformWindow window = *stack.GetWindow();
    RyGImageRef start = RyGImageRetain(stack.GetEffectImage());
    uint8_t blend = stack.GetOpacity();
    uint8_t shown = stack.GetAppliedBlendLevel();
    while (RyVisualEffect *effect = queue)
    {
        queue = effect->next;
        uint32_t duration = RyVisualEffectDuration(*effect, RyEffectRate);
        bool plain = effect->type == kRyEffectPlain;
        RyGImageRef end =
            plain ? nullptr : stack.DrawEffectImage(geometry.device, geometry.clip, effect->image);
        RyVisualEffectFrame frame = {start, end, effect, geometry.device, 0, duration};
        screen.UpdateWindowWithCallback(window, region, DrawStart, &frame);
        StartSound(stack, *effect);
        if (screen.Wait(RySyncRate / 1000.0, false, true))
        {
            // Dropped with the rest, the start image still on the window.
            r_interrupted = true;
            RyGImageRelease(end);
            RyVisualEffectDestroy(effect);
            DestroyAll(queue);
            queue = nullptr;
            break;
        }
        if (!plain || shown != blend)
        {
            double began = 0;
            for (bool first = true;; first = false)
            {
                screen.UpdateWindowWithCallback(window, region, DrawFrame, &frame);
                screen.Sync();
                if (shown != blend)
                    screen.SetWindowOpacity(
                        window, uint8_t((int32_t(shown) * 255 + (int32_t(blend) - shown) * 255 *
                                                                    int64_t(frame.t) / duration) /
                                        100));
                if (first) began = RyScreenGetCurrentTime();
                if (frame.t == duration) break;
                double elapsed = std::ceil((RyScreenGetCurrentTime() - began) * 1000);
                uint32_t e = elapsed > 0 ? uint32_t(elapsed) : 0;
                // Always forward by at least a millisecond, never past the end.
                uint32_t t = e <= frame.t ? frame.t + 1 : e;
                frame.t = t < duration ? t : duration;
                double wait = began + frame.t / 1000.0 - RyScreenGetCurrentTime();
                bool aborted = screen.Wait(wait > 0 ? wait : 0, false, false);
                if (aborted) r_interrupted = true;
                if (r_interrupted) frame.t = duration;
            }
        }
        RyGImageRelease(start);
        start = end;
        RyVisualEffectDestroy(effect);
    }
    RyGRegionDestroy(region);
    stack.AdoptEffectImage(start);
    (void)RyRedrawUnlockScreen();
    RyLockMessages = lock_messages;
    if (!self.IsValid()) return;
    stack.SetState(false, kRyStackStateEffectInProgress);
    stack.SetAppliedBlendLevel(blend);
    stack.DirtyRect(area);
}

// How far a control's effects reach beyond it: shadows are offset by their angle and distance
// and blurred by their size, glows spread by their size; the inner effects and the overlay stay
// inside the control.
#include <cmath>
#include <initializer_list>

#include "objects/appearance/geometry.h"
#include "stack/drawing/bitmap_effects.h"

namespace
{

bool Has(const RyBitmapEffects *effects, uint32_t kind)
{
    return effects != nullptr && (effects->mask & (1u << kind)) != 0;
}

int16_t SizeOf(const RyBitmapEffect &effect)
{
    return int16_t((effect.packed >> 7) & 0xFF);
}

// The shadow's offset: the angle in degrees (positive y downwards) and the distance, each
// component rounded half up.
void ShadowOffset(const RyBitmapEffect &effect, int16_t &r_dx, int16_t &r_dy)
{
    double angle = double((effect.packed >> 23) & 0x1FF) * M_PI / 180.0;
    double distance = double(effect.distance & 0x7FFF);
    r_dx = int16_t(std::floor(std::cos(angle) * distance + 0.5));
    r_dy = int16_t(std::floor(std::sin(angle) * distance + 0.5));
}

} // namespace

bool RyBitmapEffects::IsContained(const RyBitmapEffects *effects)
{
    return !Has(effects, kRyEffectDropShadow) && !Has(effects, kRyEffectOuterGlow);
}

RyRectangle RyBitmapEffects::InflateRect(const RyBitmapEffects *effects, const RyRectangle &rect)
{
    RyRectangle result = rect;
    if (Has(effects, kRyEffectDropShadow))
    {
        const RyBitmapEffect &shadow = effects->effects[kRyEffectDropShadow];
        int16_t dx, dy;
        ShadowOffset(shadow, dx, dy);
        RyRectangle moved = RyRectangleOffset(rect, dx, dy);
        result = RyRectangleUnion(result, RyRectangleInset(moved, int16_t(-SizeOf(shadow))));
    }
    if (Has(effects, kRyEffectOuterGlow))
    {
        const RyBitmapEffect &glow = effects->effects[kRyEffectOuterGlow];
        result = RyRectangleUnion(result, RyRectangleInset(rect, int16_t(-SizeOf(glow))));
    }
    return result;
}

RyRectangle RyBitmapEffects::GetSourceRect(const RyBitmapEffects *effects,
                                           const RyRectangle &bounds, const RyRectangle &clip)
{
    RyRectangle result = RyRectangleIntersect(clip, bounds);
    for (uint32_t kind : {kRyEffectDropShadow, kRyEffectInnerShadow})
    {
        if (!Has(effects, kind)) continue;
        const RyBitmapEffect &shadow = effects->effects[kind];
        int16_t dx, dy;
        ShadowOffset(shadow, dx, dy);
        RyRectangle source =
            RyRectangleIntersect(RyRectangleOffset(clip, int16_t(-dx), int16_t(-dy)), bounds);
        result = RyRectangleUnion(result, RyRectangleInset(source, int16_t(-SizeOf(shadow))));
    }
    for (uint32_t kind : {kRyEffectOuterGlow, kRyEffectInnerGlow})
    {
        if (!Has(effects, kind)) continue;
        RyRectangle source = RyRectangleIntersect(bounds, clip);
        result = RyRectangleUnion(
            result, RyRectangleInset(source, int16_t(-SizeOf(effects->effects[kind]))));
    }
    return RyRectangleIntersect(bounds, result);
}

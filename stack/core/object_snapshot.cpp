// Objects drawn off screen: the snapshot of a card or a control as an image, and the masks of
// what objects draw, compared to tell whether two of them overlap where they have pixels.
#include <algorithm>
#include <cmath>
#include <vector>

#include "graphics/context.h"
#include "graphics/image_limits.h"
#include "objects/appearance/geometry.h"
#include "objects/object/lookups.h"
#include "objects/object/object.h"
#include "stack/card/card.h"
#include "stack/control/control.h"
#include "stack/core/stack.h"
#include "stack/drawing/bitmap_effects.h"
#include "stack/drawing/snapshot_context.h"

namespace
{

bool IsControl(const RyObject &object)
{
    return object.GetType() > kRyTypeCard;
}

// An object that is not open is opened for as long as it is drawn: it and each owner up to the
// first open one (a stack, whose opening is its window's, is never opened here). One without
// an owner sits on the default stack's current card meanwhile.
class OpenedForDrawing
{
  public:
    explicit OpenedForDrawing(RyObject &object) : m_object(object)
    {
        if (IsControl(object) && object.GetOwner() == nullptr)
        {
            RyObject *stack = RyLookupDefaultStack();
            RyCard *card = stack != nullptr && stack->GetType() == kRyTypeStack
                               ? static_cast<RyStack *>(stack)->GetCurrentCard()
                               : nullptr;
            if (card != nullptr)
            {
                object.SetOwner(card);
                m_attached = true;
            }
        }
        for (RyObject *next = &object;
             next != nullptr && next->GetOpenCount() == 0 && next->GetType() != kRyTypeStack;
             next = next->GetOwner())
        {
            next->Open();
            m_opened.push_back(next);
        }
    }

    ~OpenedForDrawing()
    {
        for (auto opened = m_opened.rbegin(); opened != m_opened.rend(); ++opened)
            (*opened)->Close();
        if (m_attached) m_object.SetOwner(nullptr);
    }

    OpenedForDrawing(const OpenedForDrawing &) = delete;
    OpenedForDrawing &operator=(const OpenedForDrawing &) = delete;

  private:
    RyObject &m_object;
    std::vector<RyObject *> m_opened;
    bool m_attached = false;
};

// A card draws itself; a control draws into a layer of its own at its opacity, laid over what
// is there, with its bitmap effects when asked.
void DrawObject(RyObject &object, RyContext &context, const RyRectangle &area, bool with_effects)
{
    if (object.GetType() == kRyTypeCard)
    {
        static_cast<RyCard &>(object).Draw(context, area);
        return;
    }
    RyControl &control = static_cast<RyControl &>(object);
    context.SetOpacity(uint8_t(uint32_t(control.GetOpacity()) * 255 / 100));
    context.SetInk(kRyInkBlendSrcOver);
    const RyBitmapEffects *effects = with_effects ? control.GetBitmapEffects() : nullptr;
    bool layered = effects != nullptr ? context.BeginWithEffects(*effects, control.GetRect())
                                      : context.Begin(true);
    control.Draw(context, area, true, false);
    control.PaintNativeView(context);
    if (layered) context.End();
}

uint32_t ScaledSide(double side, double scale)
{
    return uint32_t(std::ceil(side * scale));
}

} // namespace

RyGImageRef RyObject::Snapshot(const RyRectangle *region, const RyPoint *size, float scale,
                               bool with_effects)
{
    if (GetType() != kRyTypeCard && !IsControl(*this)) return nullptr;
    RyRectangle area = GetRect();
    if (IsControl(*this))
    {
        RyControl &control = static_cast<RyControl &>(*this);
        area = with_effects ? control.GetEffectiveRect()
                            : RyRectangleInset(area, int16_t(-int32_t(control.GetFocusOutset())));
    }
    if (region != nullptr) area = RyRectangleIntersect(area, *region);
    if (area.width == 0 || area.height == 0 || !(scale > 0)) return nullptr;
    double width = size != nullptr ? size->x : area.width;
    double height = size != nullptr ? size->y : area.height;
    if (!(width > 0) || !(height > 0)) return nullptr;
    uint32_t pixels_wide = ScaledSide(width, scale), pixels_high = ScaledSide(height, scale);
    // A script may ask for any size: one past what an image may hold allocates nothing.
    if (!RyImageSizeIsAllowed(pixels_wide, pixels_high, 1)) return nullptr;
    RyGContextRef surface = nullptr;
    if (!RyGContextCreate(pixels_wide, pixels_high, true, surface)) return nullptr;
    RyGContextScaleCTM(surface, scale, scale);
    if (size != nullptr)
        RyGContextScaleCTM(surface, float(width / area.width), float(height / area.height));
    RyGContextTranslateCTM(surface, -float(area.x), -float(area.y));
    RyGImageRef image = nullptr;
    {
        RySnapshotContext context(surface);
        context.ClipToRect(area);
        OpenedForDrawing opened(*this);
        DrawObject(*this, context, area, with_effects);
        if (!RyGContextCopyImage(surface, image)) image = nullptr;
    }
    RyGContextRelease(surface);
    return image;
}

bool RyObject::MakeShapeMask(const RyObjectShape &shape, const RyRectangle &area, RyMask &r_mask)
{
    if (shape.kind == kRyObjectShapeImage)
    {
        r_mask.pixels = static_cast<const uint32_t *>(shape.raster.pixels);
        r_mask.width = shape.raster.width;
        r_mask.height = shape.raster.height;
        r_mask.stride = shape.raster.stride / 4;
        r_mask.scale = shape.scale > 0 ? shape.scale : 1;
        r_mask.origin_x = shape.origin_x;
        r_mask.origin_y = shape.origin_y;
        return r_mask.pixels != nullptr;
    }
    // Only the part of the shape inside the area is drawn: nothing else is compared.
    RyRectangle bounds = RyRectangleIntersect(GetShapeBounds(shape), area);
    if (bounds.width == 0 || bounds.height == 0 ||
        !RyImageSizeIsAllowed(bounds.width, bounds.height, 1) ||
        !r_mask.Allocate(bounds.width, bounds.height))
        return false;
    r_mask.scale = 1;
    r_mask.origin_x = bounds.x;
    r_mask.origin_y = bounds.y;
    if (shape.kind == kRyObjectShapeRectangle)
    {
        std::fill(r_mask.storage.begin(), r_mask.storage.end(), 0xFF000000u);
        return true;
    }
    RySnapshotContext context(bounds.width, bounds.height, true, r_mask.storage.data(),
                              bounds.width * 4);
    context.SetOrigin(int16_t(-bounds.x), int16_t(-bounds.y));
    context.ClipToRect(bounds);
    OpenedForDrawing opened(*this);
    DrawObject(*this, context, bounds, false);
    return true;
}

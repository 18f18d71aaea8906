// Whether two objects overlap: by their rectangles in the windows they show in, then, above
// threshold 0, by the pixels they draw, compared in the device pixels of their overlap.
#include <algorithm>
#include <cmath>
#include <vector>

#include "graphics/geometry.h"
#include "objects/appearance/geometry.h"
#include "objects/appearance/rectangle_conversions.h"
#include "objects/object/object.h"
#include "stack/core/stack.h"
#include "stack/window/view.h"

namespace
{

constexpr uint32_t kThresholdLimit = 256;

RyStack *StackOf(RyObject &object)
{
    RyObject *stack = object.GetStack();
    return stack != nullptr && stack->GetType() == kRyTypeStack ? static_cast<RyStack *>(stack)
                                                                : nullptr;
}

// How one object's card coordinates map to device pixels. Stacks scale and move their views
// but never turn them, so the map is a scale and an offset on each axis.
struct DeviceMap
{
    RyGAffineTransform transform = {1, 0, 0, 1, 0, 0};

    explicit DeviceMap(RyObject &object)
    {
        if (RyStack *stack = StackOf(object)) transform = stack->GetDeviceTransform();
        if (!(transform.a > 0)) transform.a = 1;
        if (!(transform.d > 0)) transform.d = 1;
    }

    RyRectangle ToDevice(const RyRectangle &rect) const
    {
        return RyRectangleFromGRectangleExterior(RyGRectangleApplyAffineTransform(
            {float(rect.x), float(rect.y), float(rect.width), float(rect.height)}, transform));
    }

    RyRectangle ToCard(const RyRectangle &device) const
    {
        RyGRectangle card = {(float(device.x) - transform.tx) / transform.a,
                             (float(device.y) - transform.ty) / transform.d,
                             float(device.width) / transform.a, float(device.height) / transform.d};
        return RyRectangleFromGRectangleExterior(card);
    }

    // Where the centre of device column x or row y falls in the mask's raster.
    double MaskX(const RyMask &mask, int32_t x) const
    {
        return ((x + 0.5 - transform.tx) / transform.a - mask.origin_x) * mask.scale;
    }
    double MaskY(const RyMask &mask, int32_t y) const
    {
        return ((y + 0.5 - transform.ty) / transform.d - mask.origin_y) * mask.scale;
    }
};

RyRectangle WindowRect(RyObject &object)
{
    return RyStackRectToWindow(StackOf(object), object.GetRect());
}

bool IsEmpty(const RyRectangle &rect)
{
    return rect.width == 0 || rect.height == 0;
}

// A shape description released however the comparison ends.
struct Description
{
    RyObject &object;
    RyObjectShape shape;

    explicit Description(RyObject &owner) : object(owner) { object.GetContentDescription(shape); }
    ~Description() { object.UpdateContent(shape); }
    Description(const Description &) = delete;
    Description &operator=(const Description &) = delete;
};

// Both masks sampled row by row over the device overlap, eight samples a byte.
bool MasksMeet(const RyMask &first, const DeviceMap &first_map, const RyMask &second,
               const DeviceMap &second_map, const RyRectangle &device, uint32_t threshold)
{
    uint32_t count = device.width;
    std::vector<uint8_t> first_bits((count + 7) / 8), second_bits((count + 7) / 8);
    double first_x = first_map.MaskX(first, device.x);
    double second_x = second_map.MaskX(second, device.x);
    double first_step = first.scale / first_map.transform.a;
    double second_step = second.scale / second_map.transform.a;
    for (int32_t y = device.y; y < int32_t(device.y) + device.height; y++)
    {
        first.BuildRowBits(threshold, int32_t(std::floor(first_map.MaskY(first, y))), first_x,
                           first_step, count, first_bits.data());
        second.BuildRowBits(threshold, int32_t(std::floor(second_map.MaskY(second, y))), second_x,
                            second_step, count, second_bits.data());
        for (size_t i = 0; i < first_bits.size(); i++)
            if ((first_bits[i] & second_bits[i]) != 0) return true;
    }
    return false;
}

} // namespace

bool RyObject::Intersects(RyObject &other, uint32_t threshold)
{
    if (threshold >= kThresholdLimit) return false;
    if (IsEmpty(RyRectangleIntersect(WindowRect(*this), WindowRect(other)))) return false;
    if (threshold == 0) return true;
    DeviceMap mine(*this), theirs(other);
    RyRectangle device =
        RyRectangleIntersect(mine.ToDevice(GetRect()), theirs.ToDevice(other.GetRect()));
    if (IsEmpty(device)) return false;
    Description first(*this), second(other);
    bool first_solid = first.shape.kind == kRyObjectShapeRectangle;
    bool second_solid = second.shape.kind == kRyObjectShapeRectangle;
    if (first.shape.kind == kRyObjectShapeNone || second.shape.kind == kRyObjectShapeNone)
        return false;
    if (first_solid && second_solid) return true;
    RyRectangle first_area = mine.ToCard(device), second_area = theirs.ToCard(device);
    if (first_solid || second_solid)
    {
        Description &masked = first_solid ? second : first;
        RyRectangle area = first_solid ? second_area : first_area;
        RyMask mask;
        return masked.object.MakeShapeMask(masked.shape, area, mask) &&
               RyRectangleIntersectsMask(area, mask, threshold);
    }
    RyMask first_mask, second_mask;
    if (!MakeShapeMask(first.shape, first_area, first_mask) ||
        !other.MakeShapeMask(second.shape, second_area, second_mask))
        return false;
    return MasksMeet(first_mask, mine, second_mask, theirs, device, threshold);
}

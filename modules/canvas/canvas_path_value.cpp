// The path value's callbacks: a path value holds one immutable graphics path, and two values are
// equal when their paths have the same elements and points.
#include "foundation/values/hash.h"
#include "modules/canvas/canvas_values_internal.h"

namespace
{

void Destroy(RyValueRef value)
{
    RyGPathRelease(RyCanvasPayload<RyCanvasPathPayload>(value).path);
}

bool Copy(RyValueRef value, bool release, RyValueRef &r_copy)
{
    r_copy = release ? value : RyValueRetain(value);
    return true;
}

bool Equal(RyValueRef left, RyValueRef right)
{
    return left == right || RyGPathIsEqual(RyCanvasPayload<RyCanvasPathPayload>(left).path,
                                           RyCanvasPayload<RyCanvasPathPayload>(right).path);
}

bool HashElement(void *context, RyGPathCommand command, const RyGPoint *points, uint32_t count)
{
    uint32_t &hash = *static_cast<uint32_t *>(context);
    hash ^= RyHashInteger(int32_t(command));
    for (uint32_t i = 0; i < count; i++)
        hash ^= RyHashDouble(points[i].x) ^ RyHashDouble(points[i].y);
    return true;
}

uint32_t Hash(RyValueRef value)
{
    uint32_t hash = 0;
    // A walk that stops early leaves the hash of what it saw, which equal paths share.
    (void)RyGPathIterate(RyCanvasPayload<RyCanvasPathPayload>(value).path, HashElement, &hash);
    return hash;
}

bool NoDescription(RyValueRef, RyStringRef &)
{
    return false;
}

} // namespace

const RyValueCustomCallbacks kRyCanvasPathCallbacks = {0,    Destroy,       Copy,    Equal,
                                                       Hash, NoDescription, nullptr, nullptr};

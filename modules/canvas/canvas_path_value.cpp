// The path value's callbacks: a path value holds one immutable graphics path, and two values are
// equal when their paths have the same elements and points; its hash is the path's, kept.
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

uint32_t Hash(RyValueRef value)
{
    return RyCanvasPayload<RyCanvasPathPayload>(value).hash;
}

bool NoDescription(RyValueRef, RyStringRef &)
{
    return false;
}

} // namespace

const RyValueCustomCallbacks kRyCanvasPathCallbacks = {0,    Destroy,       Copy,    Equal,
                                                       Hash, NoDescription, nullptr, nullptr};

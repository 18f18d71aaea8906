// The path value's callbacks: a path value holds one immutable graphics path, or a rectangle whose
// outline it stands for, and two values are equal when their paths have the same elements and
// points; its hash is the path's, kept.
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
    if (left == right) return true;
    RyCanvasPathOutline a(reinterpret_cast<RyCustomValueRef>(left));
    RyCanvasPathOutline b(reinterpret_cast<RyCustomValueRef>(right));
    return RyGPathIsEqual(a.Get(), b.Get());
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

RyCanvasPathOutline::RyCanvasPathOutline(RyCustomValueRef path)
{
    const RyCanvasPathPayload &payload = RyCanvasPayload<RyCanvasPathPayload>(RyValueOf(path));
    m_path = payload.path;
    if (m_path != nullptr) return;
    m_outline.emplace(payload.rect);
    m_path = m_outline->Get();
}

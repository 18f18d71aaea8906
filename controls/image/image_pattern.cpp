// What a pattern asks of its representation, answered by the representation's own frames:
// frame 0 at the density the device needs, drawable as the graphics library's image.
#include "controls/image/image_pattern.h"

#include "controls/image/image_rep.h"
#include "objects/appearance/patterns.h"

namespace
{

bool LockFrame(RyImageRep *rep, float density, RyPatternFrame &r_frame)
{
    RyGImageFrame frame{};
    if (!rep->LockGImageFrame(0, density, frame)) return false;
    r_frame = {frame.image, frame.x_scale, frame.y_scale};
    return true;
}

void UnlockFrame(RyImageRep *rep, RyPatternFrame &frame)
{
    RyGImageFrame locked = {frame.image, frame.x_scale, frame.y_scale};
    rep->UnlockGImageFrame(0, locked);
}

const RyPatternImageRepHooks kHooks = {
    RyImageRepRetain,
    RyImageRepRelease,
    [](RyImageRep *rep, uint32_t &r_width, uint32_t &r_height)
    { return rep->GetGeometry(r_width, r_height); },
    LockFrame,
    UnlockFrame,
};

} // namespace

void RyImageRepInstallPatternHooks()
{
    RyPatternSetImageRepHooks(&kHooks);
}

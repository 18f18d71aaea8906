// The thin public wrappers over representations, their metadata, and drawing one frame.
#include <algorithm>
#include <cmath>

#include "controls/image/image_rep_cache.h"
#include "foundation/collections/array.h"
#include "foundation/values/name.h"
#include "foundation/values/number.h"
#include "foundation/values/owned.h"
#include "graphics/drawing.h"

// Forwards calls on a representation to its virtual methods, reads its metadata and draws a frame.
// Retain and release accept null; the other calls dereference the pointer at once, so it must be
// valid. A successful lock is paired with an unlock by whoever took it: the outside caller for the
// lock wrappers, the drawing code for the frame it locks itself.
RyImageRep *RyImageRepRetain(RyImageRep *rep)
{
    return rep != nullptr ? rep->Retain() : nullptr;
}

void RyImageRepRelease(RyImageRep *rep)
{
    if (rep != nullptr) rep->Release();
}

bool RyImageRepGetGeometry(RyImageRep *rep, uint32_t &r_width, uint32_t &r_height)
{
    return rep->GetGeometry(r_width, r_height);
}

bool RyImageRepLockBitmapFrame(RyImageRep *rep, uint32_t index, float density, RyBitmap *&r_bitmap)
{
    return rep->LockBitmapFrame(index, density, r_bitmap);
}

void RyImageRepUnlockBitmapFrame(RyImageRep *rep, uint32_t index, RyBitmap *bitmap)
{
    rep->UnlockBitmapFrame(index, bitmap);
}

bool RyImageRepLockGImageFrame(RyImageRep *rep, uint32_t index, float density,
                               RyGImageFrame &r_frame)
{
    return rep->LockGImageFrame(index, density, r_frame);
}

void RyImageRepUnlockGImageFrame(RyImageRep *rep, uint32_t index, RyGImageFrame &frame)
{
    rep->UnlockGImageFrame(index, frame);
}

bool RyImageRepGetMetadataArray(RyImageRep *rep, RyArrayRef &r_array)
{
    RyImageMetadata metadata;
    if (!rep->GetMetadata(metadata)) return false;
    RyOwned<RyArray> array;
    if (!RyArrayCreateMutable(array.out())) return false;
    if ((metadata.flags & kRyImageMetadataHasDensity) != 0)
    {
        RyOwned<RyNumber> density;
        RyOwned<RyName> key(RyNAME("density"));
        if (!RyNumberCreateWithReal(metadata.density, density.out()) ||
            !RyArrayStoreValue(array, false, key, RyValueOf(density.get())))
            return false;
    }
    // The failures above return before r_array is touched, so a caller never sees a half-filled
    // array from them.
    return RyArrayCopy(array, r_array);
}

bool RyImageRepGetDensity(RyImageRep *rep, double &r_density)
{
    RyImageMetadata metadata;
    // The local metadata starts uninitialised, so its flags are read only after GetMetadata
    // succeeds. A failed read and a missing flag both give 72, and the call returns true either
    // way.
    bool known = rep->GetMetadata(metadata) && (metadata.flags & kRyImageMetadataHasDensity) != 0;
    r_density = known ? metadata.density : 72.0;
    return true;
}

void RyImageRepRender(RyImageRep *rep, RyGContextRef context, uint32_t index, RyGRectangle source,
                      RyGRectangle destination, RyGImageFilter quality, RyGPaintRef playback)
{
    // Vector data has no lockable frames, so it must leave here before the lock below. The type
    // value is also what justifies the static cast.
    if (rep->GetType() == kRyImageRepTypeVector)
    {
        auto *vector = static_cast<RyVectorImageRep *>(rep);
        RyGContextDrawDrawing(context, vector->GetBytes(), vector->GetLength(), source, destination,
                              playback);
        return;
    }
    RyGAffineTransform t = RyGContextGetDeviceTransform(context);
    // The larger of the two axis extents, so rotation counts too: a plain scale of 2 gives 2, and
    // a 45 degree turn at scale 1 gives about 0.71 + 0.71 = 1.41.
    float density = std::max(std::fabs(t.a) + std::fabs(t.c), std::fabs(t.b) + std::fabs(t.d));
    RyGImageFrame frame;
    if (!rep->LockGImageFrame(index, density, frame)) return;
    // A zero scale would collapse the source rectangle to nothing.
    float x_scale = frame.x_scale != 0 ? frame.x_scale : 1;
    float y_scale = frame.y_scale != 0 ? frame.y_scale : 1;
    // The source in image pixels; the destination keeps its logical size, so a frame of
    // density 2 draws its pixels at half size.
    RyGRectangle pixels = {source.x * x_scale, source.y * y_scale, source.width * x_scale,
                           source.height * y_scale};
    RyGContextDrawRectOfImage(context, frame.image, pixels, destination, quality);
    rep->UnlockGImageFrame(index, frame);
}

// Over black a pixel of coverage α and colour c shows α·c, over white α·c + (1 − α)·255: the red
// channels differ by (1 − α)·255, which gives α, and the pixel over black is already the
// premultiplied colour. Two contexts per call rather than one kept for the process, so a
// callback may itself render with alpha.
#include "platform/linux/render_alpha.h"

#include "foundation/values/error.h"
#include "foundation/values/owned_block.h"

namespace
{

struct OwnedContext
{
    RyGContextRef context = nullptr;
    ~OwnedContext() { RyGContextRelease(context); }
};

// An opaque context filled with the grey level and drawn into.
bool DrawOver(uint32_t width, uint32_t height, float grey, RyRenderWithAlphaCallback draw,
              void *data, OwnedContext &r_context)
{
    if (!RyGContextCreate(width, height, false, r_context.context)) return false;
    RyGContextSetFillRGBAColor(r_context.context, grey, grey, grey, 1);
    RyGContextAddRectangle(r_context.context, {0, 0, float(width), float(height)});
    RyGContextFill(r_context.context);
    RyGContextSave(r_context.context);
    draw(r_context.context, data);
    RyGContextRestore(r_context.context);
    return RyGContextIsValid(r_context.context);
}

const uint32_t *Row(RyGContextRef context, uint32_t width, uint32_t y)
{
    return static_cast<const uint32_t *>(RyGContextGetPixels(context)) + size_t{y} * width;
}

} // namespace

bool RyRenderWithAlpha(uint32_t width, uint32_t height, RyRenderWithAlphaCallback draw, void *data,
                       RyBitmap *&r_bitmap)
{
    OwnedContext black, white;
    RyOwnedBlock<RyBitmap, RyBitmapDestroy> bitmap;
    if (width == 0 || height == 0 || !RyBitmapCreate(width, height, bitmap.out()) ||
        !DrawOver(width, height, 0, draw, data, black) ||
        !DrawOver(width, height, 1, draw, data, white))
    {
        RyErrorReset();
        return false;
    }
    bool transparent = false, partial = false;
    for (uint32_t y = 0; y < height; y++)
    {
        const uint32_t *on_black = Row(black.context, width, y);
        const uint32_t *on_white = Row(white.context, width, y);
        uint32_t *target = RyBitmapRow(bitmap.get(), y);
        for (uint32_t x = 0; x < width; x++)
        {
            uint32_t a = (on_black[x] >> 16) & 0xFF, b = (on_white[x] >> 16) & 0xFF;
            uint32_t alpha = (a - b - 1) & 0xFF;
            transparent |= alpha != 255;
            partial |= alpha != 0 && alpha != 255;
            target[x] = alpha << 24 | (on_black[x] & 0x00FFFFFF);
        }
    }
    bitmap->has_transparency = transparent;
    bitmap->has_alpha = partial;
    r_bitmap = bitmap.take();
    return true;
}

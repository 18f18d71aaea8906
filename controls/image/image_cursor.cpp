// An image as a cursor: its first frame's pixels, premultiplied as the screen takes them, and
// its hot spot; a picture larger than the screen's cursors is scaled down to fit, keeping its
// proportions.
#include <algorithm>
#include <cmath>

#include "controls/image/bitmap.h"
#include "controls/image/bitmap_scale.h"
#include "controls/image/image.h"
#include "controls/image/image_rep.h"
#include "foundation/values/error.h"
#include "platform/interface/cursor.h"
#include "platform/interface/screen_context.h"
#include "stack/core/lock_state.h"

RyCursor *RyImage::CreateCursor()
{
    RyImageRep *rep = GetRep();
    RyBitmap *frame = nullptr, *copy = nullptr;
    if (rep == nullptr || !RyImageRepLockBitmapFrame(rep, 0, 1.0f, frame))
    {
        RyErrorReset();
        return nullptr;
    }
    RyCursor *cursor = nullptr;
    // The hot spot counts pixels from 1, the screen from 0; it scales with the picture.
    double scale = 1;
    if (frame->width > kRyCursorSize || frame->height > kRyCursorSize)
        scale =
            std::min(double(kRyCursorSize) / frame->width, double(kRyCursorSize) / frame->height);
    uint32_t width = std::max(1u, uint32_t(frame->width * scale + 0.5));
    uint32_t height = std::max(1u, uint32_t(frame->height * scale + 0.5));
    bool made = scale == 1 ? RyBitmapCopy(frame, copy)
                           : RyBitmapScale(frame, width, height, kRyImageResizeQualityGood, copy);
    if (made)
    {
        RyBitmapPremultiply(copy);
        cursor = RyScreenContextGet().CreateImageCursor(
            {copy->width, copy->height, copy->stride, copy->pixels},
            int16_t(std::lround((m_x_hot - 1) * scale)),
            int16_t(std::lround((m_y_hot - 1) * scale)));
        RyBitmapDestroy(copy);
    }
    RyErrorReset();
    RyImageRepUnlockBitmapFrame(rep, 0, frame);
    return cursor;
}

RyCursor *RyCursorSetFromImage(RyImage &image, RyCursorSlot which)
{
    RyCursor *cursor = image.CreateCursor();
    if (cursor == nullptr) return nullptr;
    bool script = which == kRyCursorSlotScript;
    RyCursor *&slot = script ? RyScriptImageCursor : RyDefaultImageCursor;
    RyCursor *old = slot;
    slot = cursor;
    (script ? RyScriptCursor : RyDefaultCursor) = image.GetId();
    // The windows show the new cursor before the old one goes, so none is left showing a
    // cursor the screen has freed.
    RyStackRefreshCursor();
    RyScreenContextGet().FreeCursor(old);
    return cursor;
}

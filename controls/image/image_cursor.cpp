// An image as a cursor: its first frame's pixels, premultiplied as the screen takes them, and
// its hot spot.
#include "controls/image/bitmap.h"
#include "controls/image/image.h"
#include "controls/image/image_rep.h"
#include "foundation/values/error.h"
#include "platform/interface/cursor.h"
#include "platform/interface/screen_context.h"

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
    if (RyBitmapCopy(frame, copy))
    {
        RyBitmapPremultiply(copy);
        // The hot spot counts pixels from 1, the screen from 0.
        cursor = RyScreenContextGet().CreateImageCursor(
            {copy->width, copy->height, copy->stride, copy->pixels}, int16_t(m_x_hot - 1),
            int16_t(m_y_hot - 1));
        RyBitmapDestroy(copy);
    }
    RyErrorReset();
    RyImageRepUnlockBitmapFrame(rep, 0, frame);
    return cursor;
}

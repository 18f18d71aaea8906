// An image as a cursor: its first frame's pixels, premultiplied as the screen takes them.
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
        cursor = RyScreenContextGet().CreateImageCursor(
            {copy->width, copy->height, copy->stride, copy->pixels}, 0, 0);
        RyBitmapDestroy(copy);
    }
    RyErrorReset();
    RyImageRepUnlockBitmapFrame(rep, 0, frame);
    return cursor;
}

// A picture read from a file or stream becomes the image's content: encoded GIF, PNG, JPEG and
// drawing data kept as they are, any other format decoded and stored in the paint compression;
// the image takes the picture's size, hot spot and, when it has none, a name.
#include "controls/image/bitmap.h"
#include "controls/image/compressed_bitmap.h"
#include "controls/image/image.h"
#include "controls/image/image_loader.h"
#include "controls/image/image_rep.h"
#include "foundation/strings/string_compare.h"
#include "foundation/strings/strings.h"
#include "foundation/values/name.h"
#include "foundation/values/owned.h"

namespace
{

// The part of the path after its last "/", the whole path when there is none.
bool LeafName(RyStringRef path, RyNameRef &r_name)
{
    uint32_t length = RyStringGetLength(path), slash = 0;
    uint32_t start =
        RyStringLastIndexOfChar(path, '/', length, kRyStringOptionExact, slash) ? slash + 1 : 0;
    RyOwned<RyString> leaf;
    return RyStringCopySubstring(path, {start, length - start}, leaf.out()) &&
           RyNameCreate(leaf, r_name);
}

} // namespace

RyIOStatus RyImage::ImportFromStream(RyStringRef path, RyIOHandle *stream, RyIOHandle *mask_stream)
{
    int16_t x_hot = 1, y_hot = 1;
    RyStringRef imported_name = nullptr;
    RyCompressedBitmap *record = nullptr;
    RyBitmap *bitmap = nullptr;
    bool taken =
        RyImageImportStream(stream, mask_stream, x_hot, y_hot, imported_name, record, bitmap);
    if (taken && record != nullptr) taken = SetRepFromCompressedBitmap(*record);
    if (taken && bitmap != nullptr) taken = SetBitmap(bitmap, false);
    RyCompressedBitmapDestroy(record);
    RyBitmapDestroy(bitmap);
    RyOwned<RyString> name(imported_name);
    uint32_t width = 0, height = 0;
    if (!taken || !GetGeometry(width, height)) return kRyIOStatusError;
    // The hot spot is kept as the file gave it, unclamped.
    m_x_hot = x_hot;
    m_y_hot = y_hot;
    if ((GetFlags() & kRyObjectFlagLockLocation) == 0)
    {
        RyRectangle rect = GetRect();
        rect.width = uint16_t(width);
        rect.height = uint16_t(height);
        SetRect(rect);
    }
    if (m_rep != nullptr && m_rep->GetFrameCount() > 1)
    {
        if ((GetFlags() & kRyImageFlagRepeatCount) == 0) m_repeat_count = -1;
        m_repeats_left = m_repeat_count;
        SetState(true, kRyImageStateAnimationStart);
    }
    if (RyNameIsEmpty(GetName()) && name != nullptr && !RyStringIsEmpty(name))
    {
        RyOwned<RyName> given;
        if (RyNameCreate(name, given.out())) SetName(given);
    }
    if (RyNameIsEmpty(GetName()) && path != nullptr)
    {
        RyOwned<RyName> leaf;
        if (LeafName(path, leaf.out())) SetName(leaf);
    }
    return kRyIOStatusNormal;
}

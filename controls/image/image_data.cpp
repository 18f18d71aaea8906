// The image's content as scripts read and write it in bytes: the stored encoded bytes (text),
// the rendered pixels (imagedata), their alpha or mask (alphadata, maskdata), the stored size
// and the representation's metadata. Setters that change pixels re-encode the image in the
// global paint compression; bytes that do not decode change nothing.
#include <cstdlib>
#include <cstring>

#include "controls/image/bitmap.h"
#include "controls/image/image.h"
#include "controls/image/image_export.h"
#include "controls/image/image_loader.h"
#include "controls/image/image_rep.h"
#include "foundation/collections/array.h"
#include "foundation/values/error.h"
#include "graphics/image.h"
#include "objects/io/handle.h"
#include "script/error_numbers.h"
#include "script/exec_context.h"

namespace
{

// The content bits an empty text clears.
constexpr uint32_t kTextContentBits = kRyImageFlagNoPalette | kRyImageFlagFileReferenced |
                                      kRyImageFlagCompressionMask | kRyImageFlagVector;

// The bytes a legacy record holds: its data block, else its first plane or all planes.
uint32_t LegacyBytes(const RyCompressedBitmap &record, bool all_planes, const uint8_t *&r_bytes)
{
    r_bytes = record.data;
    if (record.data_size != 0 || record.planes == nullptr) return record.data_size;
    r_bytes = record.planes[0];
    // A plane count outside 1 to 8 is taken as no planes, so the length is 0 although r_bytes is
    // already set; callers must go by the length.
    uint32_t planes = record.color_count >= 1 && record.color_count <= 8 ? record.color_count : 0;
    if (planes == 0) return 0;
    if (!all_planes) return record.plane_sizes[0];
    // The planes are reached through separate pointers, so this sum is a size to report and not a
    // length that can be read from r_bytes, which points at the first plane alone.
    uint32_t total = 0;
    for (uint32_t index = 0; index < planes; index++)
        total += record.plane_sizes[index];
    return total;
}

// Opaque drawable words (0xXXRRGGBB, the top byte undefined) as the words whose bytes in memory
// are alpha 255, red, green, blue; on four at a time as vectors, since a compiler left to
// itself swaps the bytes of one word after another.
template <typename Words> Words OpaqueBytes(Words words)
{
    // For example 0x00112233 gives 0x33000000, 0x00220000, 0x00001100 and 0xFF, together
    // 0x332211FF, which a little-endian machine stores as FF 11 22 33. The undefined top byte is
    // shifted or masked out of all the terms.
    return words << 24 | (words << 8 & 0xFF0000u) | (words >> 8 & 0xFF00u) | 0xFFu;
}

void CopyOpaqueRow(const uint32_t *source, uint32_t *out, uint32_t width)
{
    using Four = uint32_t __attribute__((vector_size(16)));
    // A width of 10 takes two vector steps for pixels 0 to 7 and leaves 8 and 9 to the single-word
    // loop, so nothing past the row's end is read or written.
    uint32_t x = 0;
    for (; x + 4 <= width; x += 4)
    {
        Four words;
        // Copied through memcpy because a row need not start on the 16-byte boundary that a direct
        // vector load would assume.
        std::memcpy(&words, source + x, sizeof words);
        words = OpaqueBytes(words);
        std::memcpy(out + x, &words, sizeof words);
    }
    for (; x < width; x++)
        out[x] = OpaqueBytes(source[x]);
}

} // namespace

bool RyImage::CheckNotBusy(RyExecContext &context) const
{
    // An image without a representation is never busy. Otherwise the error is thrown into the
    // context here, so a caller that gets false only has to return.
    if (m_rep == nullptr || !m_rep->IsBusy()) return true;
    context.Throw(kRyExecErrorImageBusy);
    return false;
}

uint32_t RyImage::GetDataSize() const
{
    if (m_rep == nullptr) return 0;
    const uint8_t *bytes = nullptr;
    uint32_t length = 0;
    // Encoded bytes take precedence over a legacy record; a representation that offers neither
    // counts as 0.
    if (RyImageRepGetStoredData(m_rep, bytes, length)) return length;
    const RyCompressedBitmap *record = nullptr;
    if (RyImageRepGetCompressedRecord(m_rep, record)) return LegacyBytes(*record, true, bytes);
    return 0;
}

bool RyImage::GetText(RyDataRef &r_data) const
{
    const uint8_t *bytes = nullptr;
    uint32_t length = 0;
    const RyCompressedBitmap *record = nullptr;
    // A referenced file, or no content, has no bytes of the image's own.
    bool stored = m_rep != nullptr && RyImageRepGetStoredData(m_rep, bytes, length);
    // Asks for the first plane alone, because the bytes are copied from one pointer. With neither
    // kind of content the length stays 0 and the result is empty data.
    if (!stored && m_rep != nullptr && RyImageRepGetCompressedRecord(m_rep, record))
        length = LegacyBytes(*record, false, bytes);
    return RyDataCreateWithBytes(bytes, length, r_data);
}

// Replaces the content by importing the bytes, or clears it when they are empty. Failures return
// before ContentChanged, so the rectangle and the animation state are not refitted to content that
// was never set.
void RyImage::SetText(RyExecContext &context, RyDataRef data)
{
    if (!CheckNotBusy(context)) return;
    uint32_t length = RyDataGetLength(data);
    if (length != 0)
    {
        RyIOHandle *stream = nullptr;
        if (!RyIOHandleCreateWithData(RyDataGetBytePtr(data), length, stream)) return;
        // The hot spot and name the import reports belong to a file's import, not to text.
        int16_t hot_x = GetXHot(), hot_y = GetYHot();
        RyStringRef name = nullptr;
        RyCompressedBitmap *record = nullptr;
        RyBitmap *bitmap = nullptr;
        // The import yields a record, whose encoding is kept, or a bitmap, which SetBitmap
        // compresses first. Whatever it hands out is released below whether or not it was shown.
        bool imported = RyImageImportStream(stream, nullptr, hot_x, hot_y, name, record, bitmap);
        RyIOHandleClose(stream);
        if (name != nullptr) RyValueRelease(name);
        bool shown = false;
        if (imported && record != nullptr) shown = SetRepFromCompressedBitmap(*record);
        // The size is not taken here: ContentChanged at the end fits the rectangle about its
        // centre, which SetBitmap would not do.
        if (imported && bitmap != nullptr) shown = SetBitmap(bitmap, false);
        if (record != nullptr) RyCompressedBitmapDestroy(record);
        if (bitmap != nullptr) RyBitmapDestroy(bitmap);
        // Bytes that do not decode are no script error, so whatever the import left pending is
        // cleared before returning.
        RyErrorReset();
        if (!shown) return;
    }
    else if ((GetFlags() & kRyImageFlagFileReferenced) == 0)
    {
        SetFlags(GetFlags() & ~kTextContentBits);
        SetRep(nullptr);
    }
    // Also reached when empty text is set on an image that refers to a file: its content and flags
    // stay as they are, and it is only refitted and redrawn.
    ContentChanged();
}

// Compresses the bitmap and shows the resulting record; the caller keeps the bitmap. When either
// step fails, the angle and rectangle are left alone. Notifying through ContentChanged is left to
// the caller.
bool RyImage::SetBitmap(const RyBitmap *bitmap, bool take_size)
{
    RyCompressedBitmap *record = nullptr;
    if (!RyImageCompressBitmap(bitmap, (GetFlags() & kRyImageFlagDontDither) == 0, record))
        return false;
    bool shown = SetRepFromCompressedBitmap(*record);
    RyCompressedBitmapDestroy(record);
    if (!shown) return false;
    // The old angle must not carry over to the new pixels: while it is not 0, LockBitmap goes
    // through a scaled copy and LockOpaqueFrame refuses.
    m_angle = 0;
    SetFlag(false, kRyImageFlagAngle);
    uint32_t width = 0, height = 0;
    // Keeps the top left corner and changes only the width and height, unlike FitRectToContent,
    // which keeps the centre. A locked location leaves the rectangle untouched.
    if (take_size && (GetFlags() & kRyObjectFlagLockLocation) == 0 && GetGeometry(width, height))
    {
        RyRectangle rect = GetRect();
        rect.width = uint16_t(width);
        rect.height = uint16_t(height);
        SetRect(rect);
    }
    return true;
}

// Gives the caller a bitmap of its own to destroy. The lent one may be the representation's own
// frame, so premultiplying is done on the copy and never on what was lent.
bool RyImage::CopyBitmap(bool premultiplied, RyBitmap *&r_bitmap)
{
    RyBitmap *lent = nullptr;
    if (!LockBitmap(lent)) return false;
    bool copied = RyBitmapCopy(lent, r_bitmap);
    UnlockBitmap(lent);
    if (copied && premultiplied) RyBitmapPremultiply(r_bitmap);
    return copied;
}

bool RyImage::LockOwnSize(RyBitmap *&r_bitmap, bool &r_was_locked)
{
    // Opening must not fit the rectangle to the content while it is read at its own size.
    r_was_locked = (GetFlags() & kRyObjectFlagLockLocation) != 0;
    // Set before OpenRep, since a first open calls FitRectToContent, which returns at once under
    // this flag. On failure both the flag and the open are undone here, so UnlockOwnSize is called
    // only after a true result.
    SetFlag(true, kRyObjectFlagLockLocation);
    OpenRep();
    if (LockBitmap(r_bitmap)) return true;
    SetFlag(r_was_locked, kRyObjectFlagLockLocation);
    CloseRep();
    return false;
}

void RyImage::UnlockOwnSize(RyBitmap *bitmap, bool was_locked)
{
    // The bitmap goes back while the representation is still open; the flag then returns to what
    // the caller was handed when locking.
    UnlockBitmap(bitmap);
    SetFlag(was_locked, kRyObjectFlagLockLocation);
    CloseRep();
}

// Lends the drawable's own pixels when they can stand for the rendered image unchanged, which
// spares GetImageData and GetAlphaOrMaskData a bitmap. False means that this shortcut does not
// apply, and everything is undone so that the caller can go on with LockOwnSize.
bool RyImage::LockOpaqueFrame(RyGImageFrame &r_frame, RyGRaster &r_raster, bool &r_was_locked)
{
    const RyRectangle &rect = GetRect();
    if (m_rep == nullptr || m_angle != 0 || m_flip_flags != 0 ||
        m_rep->GetType() == kRyImageRepTypeEditable || m_rep->GetType() == kRyImageRepTypeVector)
        return false;
    r_was_locked = (GetFlags() & kRyObjectFlagLockLocation) != 0;
    SetFlag(true, kRyObjectFlagLockLocation);
    OpenRep();
    auto frame = uint32_t(m_current_frame > 0 ? m_current_frame : 0);
    if (m_rep->LockGImageFrame(frame, 1.0f, r_frame))
    {
        // The format without alpha proves the frame opaque, and the equal size means that no
        // scaling is needed. Both callers rely on the size when they take one raster pixel for one
        // pixel of the rectangle.
        if (RyGImageGetRaster(r_frame.image, r_raster) && r_raster.format == kRyGRasterFormatXRGB &&
            r_raster.width == rect.width && r_raster.height == rect.height)
            return true;
        m_rep->UnlockGImageFrame(frame, r_frame);
    }
    // The refusal is no failure of the caller's, so an error left by the attempt must not outlive
    // it.
    RyErrorReset();
    SetFlag(r_was_locked, kRyObjectFlagLockLocation);
    CloseRep();
    return false;
}

void RyImage::UnlockOpaqueFrame(RyGImageFrame &frame, bool was_locked)
{
    // The frame number is worked out again rather than remembered, so neither m_current_frame nor
    // m_rep may change between the lock and this call.
    m_rep->UnlockGImageFrame(uint32_t(m_current_frame > 0 ? m_current_frame : 0), frame);
    SetFlag(was_locked, kRyObjectFlagLockLocation);
    CloseRep();
}

bool RyImage::GetImageData(RyDataRef &r_data)
{
    const RyRectangle &rect = GetRect();
    // Widened before multiplying, as two 16-bit sides can exceed a signed 32-bit product.
    uint64_t count = uint64_t(rect.width) * rect.height;
    // The length of the data is a 32-bit count of bytes: 32768 by 32768 pixels would need 2^32
    // bytes, one more than fits.
    if (count * 4 > UINT32_MAX) return false;
    RyGImageFrame frame = {};
    RyGRaster raster = {};
    bool was_locked = false;
    if (count != 0 && LockOpaqueFrame(frame, raster, was_locked))
    {
        // A failed allocation is reported only after the frame has been unlocked, so the lock and
        // the open are undone on both outcomes. The source advances by its stride, while the
        // output rows follow each other without padding.
        auto *bytes = static_cast<uint32_t *>(std::malloc(size_t(count) * 4));
        if (bytes != nullptr)
            for (uint32_t y = 0; y < rect.height; y++)
                CopyOpaqueRow(
                    reinterpret_cast<const uint32_t *>(static_cast<const uint8_t *>(raster.pixels) +
                                                       size_t{y} * raster.stride),
                    bytes + size_t{y} * rect.width, rect.width);
        UnlockOpaqueFrame(frame, was_locked);
        if (bytes == nullptr) return RyErrorThrowOutOfMemory();
        return RyDataCreateWithBytesAndRelease(bytes, uint32_t(count * 4), r_data);
    }
    RyBitmap *bitmap = nullptr;
    if (m_rep != nullptr && count != 0 && !LockOwnSize(bitmap, was_locked)) return false;
    // Every byte is written from the bitmap when there is one; only an empty image reads zeros.
    size_t size = count != 0 ? size_t(count) * 4 : 1;
    // At least one byte is asked for, because a zero-size allocation may answer null, which would
    // be taken for lack of memory below. An image of 3 by 2 without content reads as 24 zero
    // bytes.
    auto *bytes =
        static_cast<uint8_t *>(bitmap != nullptr ? std::malloc(size) : std::calloc(size, 1));
    if (bytes != nullptr && bitmap != nullptr)
    {
        uint8_t *out = bytes;
        for (uint32_t y = 0; y < rect.height; y++)
        {
            const uint32_t *row = RyBitmapRow(bitmap, y);
            for (uint32_t x = 0; x < rect.width; x++, out += 4)
            {
                // Alpha, red, green, blue: the word's bytes from the most significant.
                uint32_t word = __builtin_bswap32(row[x]);
                // The word 0x80112233 thus lands as 80 11 22 33 on a little-endian machine.
                std::memcpy(out, &word, 4);
            }
        }
    }
    if (bitmap != nullptr) UnlockOwnSize(bitmap, was_locked);
    if (bytes == nullptr) return RyErrorThrowOutOfMemory();
    return RyDataCreateWithBytesAndRelease(bytes, uint32_t(count * 4), r_data);
}

bool RyImage::GetAlphaOrMaskData(bool alpha, RyDataRef &r_data)
{
    const RyRectangle &rect = GetRect();
    // No limit check is needed at one byte per pixel: 65535 by 65535 is 4294836225, which still
    // fits in 32 bits.
    uint64_t count = uint64_t(rect.width) * rect.height;
    RyGImageFrame frame = {};
    RyGRaster raster = {};
    bool was_locked = false;
    // The lock serves only as a test of opacity; the pixels are not read, so it is given back at
    // once.
    if (count != 0 && LockOpaqueFrame(frame, raster, was_locked))
    {
        // Every pixel of an opaque frame is fully covered.
        UnlockOpaqueFrame(frame, was_locked);
        auto *bytes = static_cast<uint8_t *>(std::malloc(size_t(count)));
        if (bytes == nullptr) return RyErrorThrowOutOfMemory();
        std::memset(bytes, 255, size_t(count));
        return RyDataCreateWithBytesAndRelease(bytes, uint32_t(count), r_data);
    }
    RyBitmap *bitmap = nullptr;
    if (m_rep != nullptr && count != 0 && !LockOwnSize(bitmap, was_locked)) return false;
    // Zero-filled, so an image without content reads as fully transparent.
    auto *bytes = static_cast<uint8_t *>(std::calloc(count != 0 ? count : 1, 1));
    if (bytes != nullptr && bitmap != nullptr)
    {
        uint8_t *out = bytes;
        for (uint32_t y = 0; y < rect.height; y++)
        {
            const uint32_t *row = RyBitmapRow(bitmap, y);
            // Alpha is copied as it is, while the mask has two values: an alpha of 1 already gives
            // 255, and only 0 gives 0.
            if (alpha)
                for (uint32_t x = 0; x < rect.width; x++)
                    *out++ = uint8_t(row[x] >> 24);
            else
                for (uint32_t x = 0; x < rect.width; x++)
                    *out++ = row[x] >> 24 != 0 ? 255 : 0;
        }
    }
    if (bitmap != nullptr) UnlockOwnSize(bitmap, was_locked);
    if (bytes == nullptr) return RyErrorThrowOutOfMemory();
    return RyDataCreateWithBytesAndRelease(bytes, uint32_t(count), r_data);
}

// Supplies the pixels a setter writes over: a copy of what is shown now, so that whatever the data
// does not cover survives, or opaque black at the rectangle's size when there is no content. The
// caller owns the result.
bool RyImage::MakeWorkingBitmap(RyBitmap *&r_bitmap)
{
    if (m_rep != nullptr)
    {
        bool was_locked = (GetFlags() & kRyObjectFlagLockLocation) != 0;
        SetFlag(true, kRyObjectFlagLockLocation);
        OpenRep();
        bool copied = CopyBitmap(false, r_bitmap);
        SetFlag(was_locked, kRyObjectFlagLockLocation);
        CloseRep();
        return copied;
    }
    const RyRectangle &rect = GetRect();
    if (!RyBitmapCreate(rect.width, rect.height, r_bitmap)) return false;
    RyBitmapFill(r_bitmap, 0xFF000000);
    return true;
}

// Null tells the setters to stop, either with the busy error thrown or silently. A bitmap returned
// from here has at least one row and column, which SetImageData needs for its division by the
// height.
RyBitmap *RyImage::BitmapForData(RyExecContext &context, RyDataRef data)
{
    if (!CheckNotBusy(context)) return nullptr;
    const RyRectangle &rect = GetRect();
    // An image without rows or columns has no pixels to set.
    if (RyDataGetLength(data) == 0 || rect.width == 0 || rect.height == 0) return nullptr;
    RyBitmap *bitmap = nullptr;
    if (MakeWorkingBitmap(bitmap)) return bitmap;
    RyErrorReset();
    return nullptr;
}

// Destroys the bitmap whether or not it could be shown, so callers must not touch it afterwards.
// ContentChanged runs only for content that was really replaced.
bool RyImage::TakeDataBitmap(RyBitmap *bitmap)
{
    bool shown = SetBitmap(bitmap, false);
    RyBitmapDestroy(bitmap);
    RyErrorReset();
    if (shown) ContentChanged();
    return shown;
}

void RyImage::SetImageData(RyExecContext &context, RyDataRef data)
{
    RyBitmap *bitmap = BitmapForData(context, data);
    if (bitmap == nullptr) return;
    uint32_t length = RyDataGetLength(data);
    // The data is split evenly over the rows. For 10 by 4 pixels, 100 bytes give rows of 25, which
    // set 6 pixels each and leave the other 4 as they were; 400 bytes give 100, cut to 40, and
    // what follows the first 160 is ignored.
    uint32_t row_length = length / bitmap->height;
    if (row_length > 4 * bitmap->width) row_length = 4 * bitmap->width;
    const uint8_t *in = RyDataGetBytePtr(data);
    for (uint32_t y = 0; y < bitmap->height; y++, in += row_length)
    {
        uint32_t *row = RyBitmapRow(bitmap, y);
        for (uint32_t x = 0; x < row_length / 4; x++)
        {
            const uint8_t *group = in + 4 * x;
            // The first byte of a group is skipped and the pixel's own alpha kept, so setting
            // colours does not alter transparency.
            row[x] = (row[x] & 0xFF000000) | uint32_t(group[1]) << 16 | uint32_t(group[2]) << 8 |
                     group[3];
        }
    }
    (void)TakeDataBitmap(bitmap);
}

void RyImage::SetAlphaOrMaskData(RyExecContext &context, bool alpha, RyDataRef data)
{
    RyBitmap *bitmap = BitmapForData(context, data);
    if (bitmap == nullptr) return;
    RyBitmapSetAlphaFromBytes(bitmap, RyDataGetBytePtr(data), RyDataGetLength(data), !alpha);
    // ContentChanged has already redrawn an image that has an owner; new alpha on an open image
    // asks for one more redraw.
    if (TakeDataBitmap(bitmap) && alpha && GetOpenCount() != 0) RedrawIfOpen();
}

bool RyImage::GetMetadataProperty(RyNameRef key, RyValueRef &r_value) const
{
    RyArrayRef array = nullptr;
    // Missing metadata is not a failure: the caller gets an empty array, and the method answers
    // true on all its paths.
    if (m_rep == nullptr || !RyImageRepGetMetadataArray(m_rep, array))
    {
        r_value = RyValueRetain(RyValueOf(kRyEmptyArray));
        return true;
    }
    if (key == nullptr)
    {
        // Without a key the whole array is the answer, and the reference obtained above passes to
        // the caller instead of being released.
        r_value = RyValueOf(array);
        return true;
    }
    RyValueRef value = nullptr;
    bool found = RyArrayFetchValue(array, true, key, value);
    // The value is retained before the array is released, since the array may hold the only other
    // reference to it. An unknown key reads as the empty array.
    r_value = RyValueRetain(found ? value : RyValueOf(kRyEmptyArray));
    RyValueRelease(array);
    return true;
}

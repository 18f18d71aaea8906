// The loadable frame model. Frames come from LoadFrames as bitmaps; drawing wants drawable
// images, into which the bitmaps' pixel buffers are handed over rather than copied, and only
// drawable frames count against the cache. A bitmap lock pins the frames until its unlock, so
// no flush can free a bitmap a caller is writing into.
#include <cstdlib>
#include <cstring>

#include "controls/image/image_rep_cache.h"

namespace
{

// (stride × height + 40) bytes per frame, from the first frame's raster; saturating.
uint64_t FrameBytes(const RyGImageFrame *frames, uint32_t count)
{
    if (frames == nullptr || count == 0) return 0;
    RyGRaster raster;
    if (!RyGImageGetRaster(frames[0].image, raster)) return 0;
    uint64_t each = uint64_t{raster.stride} * raster.height + 40;
    return each > UINT64_MAX / count ? UINT64_MAX : each * count;
}

} // namespace

void RyBitmapFramesFree(RyBitmapFrame *frames, uint32_t count)
{
    if (frames == nullptr) return;
    for (uint32_t i = 0; i < count; i++)
        RyBitmapDestroy(frames[i].image);
    std::free(frames);
}

void RyGImageFramesFree(RyGImageFrame *frames, uint32_t count)
{
    if (frames == nullptr) return;
    for (uint32_t i = 0; i < count; i++)
        RyGImageRelease(frames[i].image);
    std::free(frames);
}

RyCachedImageRep::~RyCachedImageRep()
{
    RyImageRepCacheRemove(this);
}

RyLoadableImageRep::~RyLoadableImageRep()
{
    // Nothing can be locked once the last reference has gone.
    m_pin_count = 0;
    m_bitmap_locks = 0;
    FlushFrames();
    RyBitmapFramesFree(m_bitmap_frames, m_frame_count);
    std::free(m_durations);
}

bool RyLoadableImageRep::EnsureHeader()
{
    if (!m_header_loaded) m_header_loaded = LoadHeader(m_width, m_height, m_frame_count);
    return m_header_loaded;
}

bool RyLoadableImageRep::EnsureFrames()
{
    if (m_bitmap_frames != nullptr || m_gimage_frames != nullptr) return true;
    RyBitmapFrame *frames = nullptr;
    uint32_t count = 0;
    bool premultiplied = false;
    if (!LoadFrames(frames, count, premultiplied)) return false;
    m_bitmap_frames = frames;
    m_frame_count = count;
    m_premultiplied = premultiplied;
    if (premultiplied) return ConvertToGImageFrames(true);
    return true;
}

bool RyLoadableImageRep::EnsureDurations()
{
    if (m_durations_captured) return true;
    if (m_frame_count == 1)
    {
        m_durations_captured = true;
        return true;
    }
    if (!EnsureFrames()) return false;
    if (m_durations_captured) return true;
    if (m_bitmap_frames == nullptr) return false;
    if (m_frame_count > 1)
    {
        auto *durations = static_cast<uint32_t *>(std::malloc(m_frame_count * sizeof(uint32_t)));
        if (durations == nullptr) return false;
        for (uint32_t i = 0; i < m_frame_count; i++)
            durations[i] = m_bitmap_frames[i].duration;
        m_durations = durations;
    }
    m_durations_captured = true;
    return true;
}

// Bitmaps from the drawable frames: copied row by row, premultiplied ones unpremultiplied.
bool RyLoadableImageRep::RebuildBitmapFrames()
{
    auto *frames =
        static_cast<RyBitmapFrame *>(std::calloc(m_frame_count + 1, sizeof(RyBitmapFrame)));
    if (frames == nullptr) return false;
    for (uint32_t i = 0; i < m_frame_count; i++)
    {
        RyGRaster raster;
        RyBitmap *bitmap;
        if (!RyGImageGetRaster(m_gimage_frames[i].image, raster) ||
            !RyBitmapCreateWithPixels(raster.pixels, raster.stride, raster.width, raster.height,
                                      bitmap))
        {
            RyBitmapFramesFree(frames, m_frame_count);
            return false;
        }
        if (raster.format == kRyGRasterFormatARGB)
        {
            bitmap->has_transparency = true;
            bitmap->has_alpha = true;
            RyBitmapUnpremultiply(bitmap);
        }
        else
        {
            // An opaque surface leaves its alpha bytes undefined.
            for (uint32_t y = 0; y < bitmap->height; y++)
            {
                uint32_t *row = RyBitmapRow(bitmap, y);
                for (uint32_t x = 0; x < bitmap->width; x++)
                    row[x] |= 0xFF000000;
            }
        }
        frames[i] = {bitmap, m_durations != nullptr ? m_durations[i] : 0,
                     m_gimage_frames[i].x_scale, m_gimage_frames[i].y_scale};
    }
    m_bitmap_frames = frames;
    return true;
}

bool RyLoadableImageRep::EnsureBitmapFrames()
{
    if (m_bitmap_frames != nullptr) return true;
    if (!EnsureFrames()) return false;
    if (m_bitmap_frames != nullptr) return true;
    // Opaque drawable frames hold exactly the decoded pixels, so a copy of them saves decoding
    // again; translucent ones were premultiplied and would come back rounded.
    if (m_premultiplied || GImageFramesAreOpaque()) return RebuildBitmapFrames();
    RyBitmapFrame *frames = nullptr;
    uint32_t count = 0;
    bool premultiplied = false;
    if (!LoadFrames(frames, count, premultiplied)) return false;
    // The drawable frames already hold this many; a source that changed is not mixed in.
    if (count != m_frame_count)
    {
        RyBitmapFramesFree(frames, count);
        return false;
    }
    m_bitmap_frames = frames;
    m_premultiplied = premultiplied;
    return true;
}

bool RyLoadableImageRep::GImageFramesAreOpaque() const
{
    for (uint32_t i = 0; i < m_frame_count; i++)
    {
        RyGRaster raster;
        if (!RyGImageGetRaster(m_gimage_frames[i].image, raster) ||
            raster.format != kRyGRasterFormatXRGB)
            return false;
    }
    return true;
}

bool RyLoadableImageRep::EnsureGImageFrames()
{
    if (m_gimage_frames != nullptr) return true;
    if (!EnsureFrames()) return false;
    if (m_gimage_frames != nullptr) return true;
    return ConvertToGImageFrames(m_premultiplied);
}

void RyLoadableImageRep::DropFrames()
{
    RyBitmapFramesFree(m_bitmap_frames, m_frame_count);
    m_bitmap_frames = nullptr;
}

bool RyLoadableImageRep::ConvertToGImageFrames(bool premultiplied)
{
    uint32_t count = m_frame_count;
    auto *frames = static_cast<RyGImageFrame *>(std::calloc(count + 1, sizeof(RyGImageFrame)));
    uint32_t *durations = nullptr;
    bool want_durations = !m_durations_captured && count > 1;
    if (want_durations) durations = static_cast<uint32_t *>(std::calloc(count, sizeof(uint32_t)));
    if (frames == nullptr || (want_durations && durations == nullptr))
    {
        std::free(frames);
        std::free(durations);
        return false;
    }
    for (uint32_t i = 0; i < count; i++)
    {
        RyBitmapFrame &source = m_bitmap_frames[i];
        frames[i].x_scale = source.x_scale;
        frames[i].y_scale = source.y_scale;
        if (durations != nullptr) durations[i] = source.duration;
        if (!RyBitmapConvertToGImage(source.image, premultiplied, frames[i].image))
        {
            // Some buffers have been handed over already: drop everything, and the next lock
            // decodes again.
            RyGImageFramesFree(frames, i);
            std::free(durations);
            DropFrames();
            return false;
        }
    }
    std::free(m_bitmap_frames);
    m_bitmap_frames = nullptr;
    m_gimage_frames = frames;
    if (!m_durations_captured)
    {
        m_durations = durations;
        m_durations_captured = true;
    }
    m_counted_bytes = FrameBytes(m_gimage_frames, m_frame_count);
    RyImageRepCacheAddUsage(m_counted_bytes);
    if (RyImageRepCacheGetUsage() > RyImageRepCacheGetBudget())
    {
        // The pin keeps this representation's own new frames through its trim.
        m_pin_count++;
        RyImageRepCacheTrim();
        m_pin_count--;
    }
    return true;
}

uint32_t RyLoadableImageRep::GetFrameCount()
{
    return EnsureHeader() ? m_frame_count : 0;
}

bool RyLoadableImageRep::GetFrameDuration(uint32_t index, uint32_t &r_duration)
{
    if (!EnsureHeader() || !EnsureDurations() || index >= m_frame_count) return false;
    r_duration = m_durations != nullptr ? m_durations[index] : 0;
    return true;
}

bool RyLoadableImageRep::LockBitmapFrame(uint32_t index, float, RyBitmap *&r_bitmap)
{
    if (!EnsureHeader() || index >= m_frame_count) return false;
    if (!EnsureBitmapFrames() || index >= m_frame_count) return false;
    Retain();
    m_bitmap_locks++;
    r_bitmap = m_bitmap_frames[index].image;
    return true;
}

void RyLoadableImageRep::UnlockBitmapFrame(uint32_t index, RyBitmap *bitmap)
{
    if (bitmap == nullptr || index >= m_frame_count || m_bitmap_frames == nullptr ||
        m_bitmap_frames[index].image != bitmap || m_bitmap_locks == 0)
        return;
    // The bitmaps become the drawable frames, or are dropped, only when no lock holds them.
    if (--m_bitmap_locks == 0)
    {
        // A failed conversion drops the frames itself; the next lock decodes again.
        if (m_gimage_frames == nullptr) static_cast<void>(ConvertToGImageFrames(false));
        DropFrames();
    }
    RyImageRepCacheTouch(this);
    Release();
}

bool RyLoadableImageRep::LockGImageFrame(uint32_t index, float, RyGImageFrame &r_frame)
{
    if (!EnsureHeader() || index >= m_frame_count) return false;
    if (!EnsureGImageFrames() || index >= m_frame_count) return false;
    r_frame = m_gimage_frames[index];
    RyGImageRetain(r_frame.image);
    RyImageRepCacheTouch(this);
    return true;
}

void RyLoadableImageRep::UnlockGImageFrame(uint32_t, RyGImageFrame &frame)
{
    RyGImageRelease(frame.image);
}

bool RyLoadableImageRep::GetGeometry(uint32_t &r_width, uint32_t &r_height)
{
    if (!EnsureHeader()) return false;
    r_width = m_width;
    r_height = m_height;
    return true;
}

bool RyLoadableImageRep::GetMetadata(RyImageMetadata &r_metadata)
{
    if (!EnsureHeader()) return false;
    r_metadata = m_metadata;
    return true;
}

uint64_t RyLoadableImageRep::GetFrameByteCount()
{
    return FrameBytes(m_gimage_frames, m_frame_count);
}

void RyLoadableImageRep::FlushFrames()
{
    if (m_pin_count > 0 || m_bitmap_locks > 0 || m_gimage_frames == nullptr) return;
    RyImageRepCacheSubtractUsage(m_counted_bytes);
    m_counted_bytes = 0;
    RyGImageFramesFree(m_gimage_frames, m_frame_count);
    m_gimage_frames = nullptr;
    DropFrames();
}

// The loader base: the header-then-frames state machine every format shares.
#include "controls/image/image_codecs_internal.h"

#include <cstdlib>

RyImageLoader::~RyImageLoader()
{
    // After TakeFrames the array is null and the count 0, so frames that were handed out are not
    // freed here.
    RyBitmapFramesFree(m_frames, m_frame_count);
    if (m_name != nullptr) RyValueRelease(m_name);
}

bool RyImageLoader::GetFrameCount(uint32_t &r_count)
{
    if (!EnsureHeader()) return false;
    // This is the header's count until the frames load, then the number really decoded, and 0 once
    // they are taken.
    r_count = m_frame_count;
    return true;
}

bool RyImageLoader::EnsureHeader()
{
    if (m_header_loaded) return true;
    // A header that failed once is not read again: LoadHeader may have moved the stream.
    if (!m_usable) return false;
    RyStringRef name = nullptr;
    bool loaded =
        LoadHeader(m_width, m_height, m_hot_x, m_hot_y, name, m_frame_count, m_metadata_value);
    m_header_loaded = loaded;
    m_usable = loaded;
    if (loaded && name != nullptr && name != m_name)
    {
        if (m_name != nullptr) RyValueRelease(m_name);
        // The member takes its own reference and the one LoadHeader returned is released below,
        // also when the load failed.
        m_name = RyValueRetain(name);
    }
    if (name != nullptr) RyValueRelease(name);
    return loaded;
}

bool RyImageLoader::EnsureFrames()
{
    if (m_frames_loaded) return true;
    if (!EnsureHeader()) return false;
    RyBitmapFrame *frames = nullptr;
    uint32_t count = 0;
    // The results go to locals first, so a failed load leaves the members alone and
    // m_frames_loaded false, which lets a later call try again.
    if (!LoadFrames(frames, count)) return false;
    m_frames = frames;
    m_frame_count = count;
    m_frames_loaded = true;
    return true;
}

bool RyImageLoader::GetGeometry(uint32_t &r_width, uint32_t &r_height)
{
    if (!EnsureHeader()) return false;
    r_width = m_width;
    r_height = m_height;
    return true;
}

bool RyImageLoader::GetHotSpot(int32_t &r_x, int32_t &r_y)
{
    if (!EnsureHeader()) return false;
    r_x = m_hot_x;
    r_y = m_hot_y;
    return true;
}

bool RyImageLoader::GetName(RyStringRef &r_name)
{
    if (!EnsureHeader()) return false;
    // A picture without a name answers the empty string, so the caller has a reference to release
    // either way.
    r_name = RyValueRetain(m_name != nullptr ? m_name : kRyEmptyString);
    return true;
}

bool RyImageLoader::GetMetadata(RyImageMetadata &r_metadata)
{
    if (!EnsureHeader()) return false;
    r_metadata = m_metadata_value;
    return true;
}

bool RyImageLoader::GetFrames(RyBitmapFrame *&r_frames, uint32_t &r_count)
{
    if (!EnsureFrames()) return false;
    r_frames = m_frames;
    r_count = m_frames != nullptr ? m_frame_count : 0;
    return true;
}

bool RyImageLoader::TakeFrames(RyBitmapFrame *&r_frames, uint32_t &r_count)
{
    if (!GetFrames(r_frames, r_count)) return false;
    // m_frames_loaded stays true, so later requests succeed with no frames instead of decoding the
    // stream a second time.
    m_frames = nullptr;
    m_frame_count = 0;
    return true;
}

void RyImageLoaderDestroy(RyImageLoader *loader)
{
    delete loader;
}

bool RyBitmapFramesCreateSingle(RyBitmap *bitmap, RyBitmapFrame *&r_frames)
{
    // The zeroed block leaves every field but the image at 0. If the allocation fails, the bitmap
    // stays the caller's.
    auto *frames = static_cast<RyBitmapFrame *>(std::calloc(1, sizeof(RyBitmapFrame)));
    if (frames == nullptr) return false;
    frames[0].image = bitmap;
    r_frames = frames;
    return true;
}

bool RyBitmapFramesCreateWithSize(uint32_t width, uint32_t height, RyBitmapFrame *&r_frames)
{
    RyBitmap *bitmap;
    if (!RyBitmapCreate(width, height, bitmap)) return false;
    if (!RyBitmapFramesCreateSingle(bitmap, r_frames))
    {
        // The array did not take the bitmap over, so it has to be released here.
        RyBitmapDestroy(bitmap);
        return false;
    }
    return true;
}

// Ends a one-frame decode: read tells whether the pixels arrived. On failure the array and its
// bitmap are freed and the outputs stay untouched.
bool RyBitmapFramesFinishSingle(RyBitmapFrame *frames, bool read, RyBitmapFrame *&r_frames,
                                uint32_t &r_count)
{
    if (!read)
    {
        RyBitmapFramesFree(frames, 1);
        return false;
    }
    r_frames = frames;
    r_count = 1;
    return true;
}

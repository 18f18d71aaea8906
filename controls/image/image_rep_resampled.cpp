// A representation showing another at a fixed size, scaled once with the spline kernel and
// flipped as asked: an image drawn at the "best" quality draws it unscaled instead of
// filtering the picture again at every draw.
#include <algorithm>
#include <cstdlib>
#include <new>

#include "controls/image/bitmap_scale.h"
#include "controls/image/image_rep_cache.h"

namespace
{

// Wraps a source representation and produces its frames at one fixed size. The header needs only
// the source's frame count, while LoadFrames locks each source frame in turn, scales it into a
// bitmap of its own, unlocks it and flips the result. The source is retained for the wrapper's
// whole life, so frames can be made again whenever they are loaded. RyImageRepResampledMatches
// lets the holder of a wrapper test whether it still fits the size, flips and source now wanted
// before creating another.
class RyResampledImageRep : public RyLoadableImageRep
{
  public:
    // Calls Retain on the source at once, so it must not be null; RyImageRepCreateResampled checks
    // that beforehand.
    RyResampledImageRep(uint32_t width, uint32_t height, bool flip_horizontally,
                        bool flip_vertically, RyImageRep *source)
        : m_width(width), m_height(height), m_flip_horizontally(flip_horizontally),
          m_flip_vertically(flip_vertically), m_source(source->Retain())
    {
    }
    ~RyResampledImageRep() override { m_source->Release(); }
    uint32_t GetType() override { return kRyImageRepTypeResampled; }
    uint32_t GetCompression() override { return m_source->GetCompression(); }
    uint32_t GetFrameCount() override { return m_source->GetFrameCount(); }
    // The source is compared by identity: another representation of the same picture does not
    // match. Since the source is retained, its address cannot be reused by a new object while this
    // one lives.
    bool Matches(uint32_t width, uint32_t height, bool flip_horizontally, bool flip_vertically,
                 const RyImageRep *source) const
    {
        return width == m_width && height == m_height && flip_horizontally == m_flip_horizontally &&
               flip_vertically == m_flip_vertically && source == m_source;
    }

  protected:
    bool LoadHeader(uint32_t &r_width, uint32_t &r_height, uint32_t &r_count) override
    {
        r_count = m_source->GetFrameCount();
        // Zero frames counts as failure, before any size is reported.
        if (r_count == 0) return false;
        r_width = m_width;
        r_height = m_height;
        return true;
    }

    bool LoadFrames(RyBitmapFrame *&r_frames, uint32_t &r_count, bool &r_premultiplied) override
    {
        uint32_t source_width, source_height;
        // A zero side is refused because the density below divides by both.
        if (!m_source->GetGeometry(source_width, source_height) || source_width == 0 ||
            source_height == 0)
            return false;
        uint32_t count = m_source->GetFrameCount();
        if (count == 0) return false;
        auto *frames = static_cast<RyBitmapFrame *>(std::calloc(count, sizeof(RyBitmapFrame)));
        if (frames == nullptr) return false;
        // The source's own denser pixels are the better start when it has them.
        float density =
            std::max(float(m_width) / float(source_width), float(m_height) / float(source_height));
        for (uint32_t index = 0; index < count; index++)
        {
            RyBitmap *source = nullptr;
            // The larger of the two ratios is asked for, so neither direction starts with too few
            // pixels: a 100 × 50 source shown at 200 × 75 has ratios 2 and 1.5 and is locked at
            // density 2. If the duration cannot be read the lock is not attempted, so there is
            // nothing to unlock.
            bool made = m_source->GetFrameDuration(index, frames[index].duration) &&
                        m_source->LockBitmapFrame(index, density, source);
            if (made)
            {
                made = RyBitmapScale(source, m_width, m_height, kRyImageResizeQualityBest,
                                     frames[index].image);
                // Runs whether or not the scaling worked, as each successful lock needs its
                // unlock.
                m_source->UnlockBitmapFrame(index, source);
            }
            if (!made)
            {
                // One failed frame fails the whole load; the array is given up together with the
                // frames already scaled, and the outputs stay unwritten.
                RyBitmapFramesFree(frames, count);
                return false;
            }
            // Flipping comes after scaling and works on the new bitmap, so the source's locked
            // pixels are never changed.
            RyBitmapFlip(frames[index].image, m_flip_horizontally, m_flip_vertically);
        }
        r_frames = frames;
        r_count = count;
        r_premultiplied = false;
        return true;
    }

  private:
    uint32_t m_width, m_height;
    bool m_flip_horizontally, m_flip_vertically;
    RyImageRep *m_source;
};

} // namespace

bool RyImageRepCreateResampled(uint32_t width, uint32_t height, bool flip_horizontally,
                               bool flip_vertically, RyImageRep *source, RyImageRep *&r_rep)
{
    // Empty sizes are refused here, so the scaling code does not have to deal with a zero target
    // side.
    if (source == nullptr || width == 0 || height == 0) return false;
    auto *rep = new (std::nothrow)
        RyResampledImageRep(width, height, flip_horizontally, flip_vertically, source);
    if (rep == nullptr) return false;
    RyImageRepCacheAdd(rep);
    r_rep = rep->Retain();
    return true;
}

bool RyImageRepResampledMatches(RyImageRep *rep, uint32_t width, uint32_t height,
                                bool flip_horizontally, bool flip_vertically,
                                const RyImageRep *source)
{
    // The type is tested before the cast, which is valid only for this class. Null simply does not
    // match, so a holder can ask before it has any wrapper.
    return rep != nullptr && rep->GetType() == kRyImageRepTypeResampled &&
           static_cast<RyResampledImageRep *>(rep)->Matches(width, height, flip_horizontally,
                                                            flip_vertically, source);
}

// Image representations: what an image shows, independent of where it is drawn. A
// representation is reference-counted, has a size in logical pixels, one or more frames with
// durations, and a pixel density. Frames are made lazily, as bitmaps callers can read and as
// drawable images of the graphics library; drawable frames count against the decoded-frame
// cache's budget and may be dropped and decoded again at any time.
//
// Main thread only: counts, links and the cache's usage are plain integers.
#pragma once

#include "controls/image/compressed_bitmap.h"
#include "graphics/context.h"

enum RyImageRepType : uint32_t
{
    kRyImageRepTypeEditable = 1,
    kRyImageRepTypeReferenced = 2,
    kRyImageRepTypeResident = 3,
    kRyImageRepTypeVector = 4,
    kRyImageRepTypeCompressed = 5,
    kRyImageRepTypePixels = 6,
    kRyImageRepTypeResampled = 8,
};

// Which encoded form stands behind a representation.
enum RyImageCompression : uint32_t
{
    kRyImageCompressionNone = 0,
    kRyImageCompressionGIF = 0x20000,
    kRyImageCompressionJPEG = 0x40000,
    kRyImageCompressionPNG = 0x60000,
    kRyImageCompressionVector = 0x400000,
};

constexpr uint32_t kRyImageMetadataHasDensity = 1;

struct RyImageMetadata
{
    uint32_t flags;
    // Pixels per inch.
    double density;
};

struct RyBitmapFrame
{
    RyBitmap *image;
    uint32_t duration;
    // Image pixels per logical pixel; 0 is drawn as 1.
    float x_scale;
    float y_scale;
};

struct RyGImageFrame
{
    RyGImageRef image;
    float x_scale;
    float y_scale;
};

class RyImageRep
{
  public:
    RyImageRep() = default;
    virtual ~RyImageRep() = default;
    RyImageRep(const RyImageRep &) = delete;
    RyImageRep &operator=(const RyImageRep &) = delete;

    virtual uint32_t GetType() = 0;
    virtual uint32_t GetCompression() = 0;
    // 0 when the header cannot be read.
    virtual uint32_t GetFrameCount() = 0;
    [[nodiscard]] virtual bool GetFrameDuration(uint32_t index, uint32_t &r_duration) = 0;
    // The bitmap stays valid, and the representation alive, until UnlockBitmapFrame.
    [[nodiscard]] virtual bool LockBitmapFrame(uint32_t index, float density,
                                               RyBitmap *&r_bitmap) = 0;
    virtual void UnlockBitmapFrame(uint32_t index, RyBitmap *bitmap) = 0;
    // The density is the device scale the caller draws at.
    [[nodiscard]] virtual bool LockGImageFrame(uint32_t index, float density,
                                               RyGImageFrame &r_frame) = 0;
    virtual void UnlockGImageFrame(uint32_t index, RyGImageFrame &frame) = 0;
    [[nodiscard]] virtual bool GetGeometry(uint32_t &r_width, uint32_t &r_height) = 0;
    [[nodiscard]] virtual bool GetMetadata(RyImageMetadata &r_metadata) = 0;
    // Whether the representation is recording a change.
    virtual bool IsBusy() { return false; }

    RyImageRep *Retain()
    {
        m_references++;
        return this;
    }
    // Destroys the representation when the last reference goes.
    void Release()
    {
        if (--m_references == 0) delete this;
    }

  protected:
    RyImageMetadata m_metadata = {};

  private:
    uint32_t m_references = 0;
};

// A representation on the decoded-frame cache's recency list, from its factory to its end.
class RyCachedImageRep : public RyImageRep
{
  public:
    ~RyCachedImageRep() override;
    // The name under which lookups find it; none by default.
    virtual RyStringRef GetSearchKey() { return nullptr; }
    // Bytes of decoded drawable frames counted against the cache budget.
    virtual uint64_t GetFrameByteCount() = 0;
    virtual void FlushFrames() = 0;

    // Towards less and more recent use.
    RyCachedImageRep *m_next = nullptr;
    RyCachedImageRep *m_previous = nullptr;
};

// The frame model shared by every representation that decodes its frames from a source: the
// header is read once, frames on the first lock, and drawable frames are dropped by flushes.
class RyLoadableImageRep : public RyCachedImageRep
{
  public:
    ~RyLoadableImageRep() override;
    uint32_t GetFrameCount() override;
    bool GetFrameDuration(uint32_t index, uint32_t &r_duration) override;
    bool LockBitmapFrame(uint32_t index, float density, RyBitmap *&r_bitmap) override;
    void UnlockBitmapFrame(uint32_t index, RyBitmap *bitmap) override;
    bool LockGImageFrame(uint32_t index, float density, RyGImageFrame &r_frame) override;
    void UnlockGImageFrame(uint32_t index, RyGImageFrame &frame) override;
    bool GetGeometry(uint32_t &r_width, uint32_t &r_height) override;
    bool GetMetadata(RyImageMetadata &r_metadata) override;
    uint64_t GetFrameByteCount() override;
    void FlushFrames() override;

  protected:
    // The size and frame count of the source, without decoding pixels.
    [[nodiscard]] virtual bool LoadHeader(uint32_t &r_width, uint32_t &r_height,
                                          uint32_t &r_frame_count) = 0;
    // Every frame, in a malloc'ed array the representation takes over.
    [[nodiscard]] virtual bool LoadFrames(RyBitmapFrame *&r_frames, uint32_t &r_count,
                                          bool &r_premultiplied) = 0;
    [[nodiscard]] bool EnsureHeader();

  private:
    bool EnsureFrames();
    bool EnsureDurations();
    bool EnsureBitmapFrames();
    bool EnsureGImageFrames();
    bool RebuildBitmapFrames();
    bool GImageFramesAreOpaque() const;
    bool ConvertToGImageFrames(bool premultiplied);
    void DropFrames();

    bool m_header_loaded = false;
    bool m_durations_captured = false;
    uint32_t m_width = 0;
    uint32_t m_height = 0;
    uint32_t *m_durations = nullptr;
    // While above 0 the frames cannot be flushed: a conversion's own trim, and bitmap locks.
    uint32_t m_pin_count = 0;
    uint32_t m_bitmap_locks = 0;
    RyBitmapFrame *m_bitmap_frames = nullptr;
    RyGImageFrame *m_gimage_frames = nullptr;
    uint32_t m_frame_count = 0;
    bool m_premultiplied = false;
    // What the last conversion added to the cache's usage, given back by the flush.
    uint64_t m_counted_bytes = 0;
};

// Drawing data, drawn by playing it back: its frames can be neither locked nor counted.
class RyVectorImageRep : public RyLoadableImageRep
{
  public:
    // Takes over the malloc'ed bytes.
    RyVectorImageRep(uint8_t *bytes, uint32_t length);
    ~RyVectorImageRep() override;
    uint32_t GetType() override { return kRyImageRepTypeVector; }
    uint32_t GetCompression() override { return kRyImageCompressionVector; }
    uint32_t GetFrameCount() override { return 1; }
    const uint8_t *GetBytes() const { return m_bytes; }
    uint32_t GetLength() const { return m_length; }

  protected:
    bool LoadHeader(uint32_t &r_width, uint32_t &r_height, uint32_t &r_count) override;
    bool LoadFrames(RyBitmapFrame *&r_frames, uint32_t &r_count, bool &r_premultiplied) override;

  private:
    uint8_t *m_bytes;
    uint32_t m_length;
};

class RyImageLoader;
class RyIOHandle;

// Frames decoded by an image loader from a stream the subclass opens anew for each load.
class RyLoaderImageRep : public RyLoadableImageRep
{
  public:
    ~RyLoaderImageRep() override;
    uint32_t GetCompression() override;

  protected:
    [[nodiscard]] virtual bool OpenStream(RyIOHandle *&r_stream) = 0;
    bool LoadHeader(uint32_t &r_width, uint32_t &r_height, uint32_t &r_count) override;
    bool LoadFrames(RyBitmapFrame *&r_frames, uint32_t &r_count, bool &r_premultiplied) override;

  private:
    bool EnsureLoader();
    void DropLoader();

    bool m_compression_known = false;
    uint32_t m_compression = kRyImageCompressionNone;
    RyImageLoader *m_loader = nullptr;
    RyIOHandle *m_stream = nullptr;
};

// Frame arrays own what they hold.
RY_API void RyBitmapFramesFree(RyBitmapFrame *frames, uint32_t count);
RY_API void RyGImageFramesFree(RyGImageFrame *frames, uint32_t count);

// Factories: each representation starts with one reference for the caller, at the most
// recently used end of the cache.
RY_API [[nodiscard]] bool RyImageRepCreateVector(const void *bytes, uint32_t length,
                                                 RyImageRep *&r_rep);
RY_API [[nodiscard]] bool RyImageRepCreateCompressed(const RyCompressedBitmap *record,
                                                     RyImageRep *&r_rep);
// Word order 0: blue, green, red, alpha in memory; 1: red, green, blue, alpha; 2: alpha,
// blue, green, red; 3: alpha, red, green, blue.
RY_API [[nodiscard]] bool RyImageRepCreateWithPixels(RyDataRef data, uint32_t width,
                                                     uint32_t height, uint32_t word_order,
                                                     bool premultiplied, RyImageRep *&r_rep);
// Encoded image bytes (PNG, JPEG, GIF, BMP and the rest), copied.
RY_API [[nodiscard]] bool RyImageRepCreateResident(const void *bytes, uint32_t length,
                                                   RyImageRep *&r_rep);
// The same over a block the caller made with malloc, which the representation takes: x_bytes
// is null afterwards. On failure the block stays the caller's.
RY_API [[nodiscard]] bool RyImageRepCreateResidentTaking(uint8_t *&x_bytes, uint32_t length,
                                                         RyImageRep *&r_rep);
// A file or URL read on demand from the path, found in the recency list by the key; both
// retained.
RY_API [[nodiscard]] bool RyImageRepCreateReferenced(RyStringRef path, RyStringRef key,
                                                     RyImageRep *&r_rep);
// The source scaled to width × height with the spline kernel and flipped as asked, holding a
// reference to the source; frames are made on the first lock.
RY_API [[nodiscard]] bool RyImageRepCreateResampled(uint32_t width, uint32_t height,
                                                    bool flip_horizontally, bool flip_vertically,
                                                    RyImageRep *source, RyImageRep *&r_rep);
// Whether a resampled representation was made with these five (the source by identity).
RY_API bool RyImageRepResampledMatches(RyImageRep *rep, uint32_t width, uint32_t height,
                                       bool flip_horizontally, bool flip_vertically,
                                       const RyImageRep *source);
// The most recently used representation whose key is exactly the name, with one more
// reference; otherwise a new referenced one over the name.
RY_API [[nodiscard]] bool RyImageRepGetReferenced(RyStringRef name, RyImageRep *&r_rep);
// The bytes a representation keeps as they were given: a resident one's encoded data, a vector
// one's drawing data; borrowed while the representation lives. False for every other kind.
RY_API [[nodiscard]] bool RyImageRepGetStoredData(RyImageRep *rep, const uint8_t *&r_bytes,
                                                  uint32_t &r_length);
// The legacy record a compressed representation decodes, borrowed while it lives; false for
// every other kind.
RY_API [[nodiscard]] bool RyImageRepGetCompressedRecord(RyImageRep *rep,
                                                        const RyCompressedBitmap *&r_record);
// Drawing data (beginning "VND") makes a vector representation, any other data a resident one.
RY_API [[nodiscard]] bool RyImageRepCreateWithData(RyDataRef data, RyImageRep *&r_rep);

RY_API RyImageRep *RyImageRepRetain(RyImageRep *rep);
RY_API void RyImageRepRelease(RyImageRep *rep);

// Thin wrappers for the canvas module, patterns and controls.
RY_API [[nodiscard]] bool RyImageRepGetGeometry(RyImageRep *rep, uint32_t &r_width,
                                                uint32_t &r_height);
RY_API [[nodiscard]] bool RyImageRepLockBitmapFrame(RyImageRep *rep, uint32_t index, float density,
                                                    RyBitmap *&r_bitmap);
RY_API void RyImageRepUnlockBitmapFrame(RyImageRep *rep, uint32_t index, RyBitmap *bitmap);
RY_API [[nodiscard]] bool RyImageRepLockGImageFrame(RyImageRep *rep, uint32_t index, float density,
                                                    RyGImageFrame &r_frame);
RY_API void RyImageRepUnlockGImageFrame(RyImageRep *rep, uint32_t index, RyGImageFrame &frame);
// An array with the key "density" when the density is known, else empty.
RY_API [[nodiscard]] bool RyImageRepGetMetadataArray(RyImageRep *rep, RyArrayRef &r_array);
// The known density, or 72.
RY_API bool RyImageRepGetDensity(RyImageRep *rep, double &r_density);
// Draws one frame from a source rectangle in logical pixels into a destination; vector data
// is played back with the playback paint.
RY_API void RyImageRepRender(RyImageRep *rep, RyGContextRef context, uint32_t index,
                             RyGRectangle source, RyGRectangle destination, RyGImageFilter quality,
                             RyGPaintRef playback);

// The 12-byte header of vector drawing data: "VND", a zero byte, then width and height as
// little-endian floats; the pixel size is their ceiling.
RY_API [[nodiscard]] bool RyVectorDataReadHeader(const uint8_t *bytes, size_t length,
                                                 uint32_t &r_width, uint32_t &r_height);

// Representations whose frames come from an image loader: encoded bytes held in memory. Each
// header and each frame load opens the source again, so a flush costs a decode, never a copy.
#include <cstdlib>
#include <cstring>
#include <new>

#include "controls/image/image_codecs_internal.h"
#include "controls/image/image_rep_cache.h"

// Opens a source on demand, reads either the header or the frames through a loader, and closes
// everything again. OpenStream, supplied by the derived class, decides where the bytes come from;
// EnsureLoader puts a loader on that stream, and LoadHeader and LoadFrames both call DropLoader
// before they return, whether reading worked or not. The resident kind serves its stream from a
// block of memory it owns. As a side effect, opening a loader records the compression that
// GetCompression later reports.
bool RyLoaderImageRep::EnsureLoader()
{
    if (m_loader != nullptr) return true;
    RyIOHandle *stream;
    if (!OpenStream(stream)) return false;
    RyImageLoader *loader;
    if (!RyImageLoaderCreate(stream, loader))
    {
        // The members are not set yet, so DropLoader would not find this stream; it has to be
        // closed here.
        RyIOHandleClose(stream);
        return false;
    }
    m_stream = stream;
    m_loader = loader;
    RyImageCompression code;
    m_compression_known = RyImageCompressionForFormat(loader->GetFormat(), code);
    if (m_compression_known) m_compression = code;
    return true;
}

void RyLoaderImageRep::DropLoader()
{
    // The loader goes before the stream it was created on. Clearing both pointers makes the next
    // EnsureLoader open the source afresh.
    RyImageLoaderDestroy(m_loader);
    RyIOHandleClose(m_stream);
    m_loader = nullptr;
    m_stream = nullptr;
}

RyLoaderImageRep::~RyLoaderImageRep()
{
    // The derived part, including the bytes a resident stream reads, is already destroyed at this
    // point. A load method that kept its loader open past its return would leave a stream over
    // freed memory here.
    DropLoader();
}

uint32_t RyLoaderImageRep::GetCompression()
{
    // Without a recorded answer the format is detected on a short-lived stream, with no loader
    // built. That result does not set m_compression_known, so later calls detect again until a
    // loader has been opened; on failure the value held so far is returned.
    if (m_compression_known) return m_compression;
    RyIOHandle *stream;
    if (!OpenStream(stream)) return m_compression;
    RyImageFileFormat format;
    RyImageCompression code;
    if (RyImageDetectFormat(stream, format) && RyImageCompressionForFormat(format, code))
        m_compression = code;
    RyIOHandleClose(stream);
    return m_compression;
}

bool RyLoaderImageRep::LoadHeader(uint32_t &r_width, uint32_t &r_height, uint32_t &r_count)
{
    if (!EnsureLoader()) return false;
    // The reads stop at the first failure, so the outputs may be partly written and count only
    // when the result is true.
    bool loaded = m_loader->GetGeometry(r_width, r_height) && m_loader->GetFrameCount(r_count) &&
                  m_loader->GetMetadata(m_metadata);
    DropLoader();
    return loaded;
}

bool RyLoaderImageRep::LoadFrames(RyBitmapFrame *&r_frames, uint32_t &r_count,
                                  bool &r_premultiplied)
{
    if (!EnsureLoader()) return false;
    bool loaded = m_loader->TakeFrames(r_frames, r_count);
    DropLoader();
    if (!loaded) return false;
    // A lone frame is shown at its natural size, whatever scale the loader put in it; with several
    // frames their scales are kept.
    if (r_count == 1) r_frames[0].x_scale = r_frames[0].y_scale = 1.0f;
    r_premultiplied = false;
    return true;
}

namespace
{

class RyResidentImageRep final : public RyLoaderImageRep
{
  public:
    // Takes over the malloc'ed bytes.
    RyResidentImageRep(uint8_t *bytes, uint32_t length) : m_bytes(bytes), m_length(length) {}
    ~RyResidentImageRep() override { std::free(m_bytes); }
    uint32_t GetType() override { return kRyImageRepTypeResident; }

    const uint8_t *GetBytes() const { return m_bytes; }
    uint32_t GetLength() const { return m_length; }

  protected:
    bool OpenStream(RyIOHandle *&r_stream) override
    {
        return RyIOHandleCreateWithData(m_bytes, m_length, r_stream);
    }

  private:
    uint8_t *m_bytes;
    uint32_t m_length;
};

} // namespace

bool RyImageRepCreateResident(const void *bytes, uint32_t length, RyImageRep *&r_rep)
{
    // The extra byte keeps the request above zero for empty data, so a null result can only mean
    // failure. Widening first stops a length of 0xFFFFFFFF from wrapping to 0 where size_t has 64
    // bits.
    auto *copy = static_cast<uint8_t *>(std::malloc(size_t{length} + 1));
    if (copy == nullptr) return false;
    if (length != 0) std::memcpy(copy, bytes, length);
    auto *rep = new (std::nothrow) RyResidentImageRep(copy, length);
    if (rep == nullptr)
    {
        std::free(copy);
        return false;
    }
    RyImageRepCacheAdd(rep);
    r_rep = rep->Retain();
    return true;
}

// Takes over a malloc'ed block without copying. On success x_bytes is set to null; on failure the
// caller still owns the block and must free it. A null block makes an empty representation,
// whatever length says.
bool RyImageRepCreateResidentTaking(uint8_t *&x_bytes, uint32_t length, RyImageRep *&r_rep)
{
    if (x_bytes == nullptr) return RyImageRepCreateResident(nullptr, 0, r_rep);
    auto *rep = new (std::nothrow) RyResidentImageRep(x_bytes, length);
    if (rep == nullptr) return false;
    x_bytes = nullptr;
    RyImageRepCacheAdd(rep);
    r_rep = rep->Retain();
    return true;
}

// Lends the stored bytes of the two kinds that hold them in memory; the pointer must not be freed
// or used after the representation is gone. Other kinds return false with the outputs untouched.
bool RyImageRepGetStoredData(RyImageRep *rep, const uint8_t *&r_bytes, uint32_t &r_length)
{
    if (rep == nullptr) return false;
    switch (rep->GetType())
    {
    case kRyImageRepTypeResident:
        r_bytes = static_cast<RyResidentImageRep *>(rep)->GetBytes();
        r_length = static_cast<RyResidentImageRep *>(rep)->GetLength();
        return true;
    case kRyImageRepTypeVector:
        r_bytes = static_cast<RyVectorImageRep *>(rep)->GetBytes();
        r_length = static_cast<RyVectorImageRep *>(rep)->GetLength();
        return true;
    default:
        return false;
    }
}

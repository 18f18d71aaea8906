// The representations whose frames need no image loader: raw 32-bit pixel words, vector
// drawing data (drawn by playback, never decoded to frames) and the legacy compressed record.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>

#include "controls/image/image_rep_cache.h"

namespace
{

// Each creation function copies or retains the caller's data, wraps it in a representation and
// passes that to Register, which enters it in the cache and hands out a reference. Sizes come from
// stored fields or the data's header; pixels are made only in LoadFrames. The source data stays
// with the representation until its destructor, so LoadFrames can build the same frame again. Both
// paths that produce pixels end in SingleFrame, which takes over the bitmap and destroys it if the
// frame array cannot be allocated, so its callers have nothing to clean up.
bool SingleFrame(RyBitmap *bitmap, RyBitmapFrame *&r_frames, uint32_t &r_count)
{
    auto *frames = static_cast<RyBitmapFrame *>(std::calloc(1, sizeof(RyBitmapFrame)));
    if (frames == nullptr)
    {
        RyBitmapDestroy(bitmap);
        return false;
    }
    frames[0] = {bitmap, 0, 1.0f, 1.0f};
    r_frames = frames;
    r_count = 1;
    return true;
}

// Builds a word with alpha in the top byte, then red, green and blue. The bytes 10 20 30 FF (hex)
// give FF302010 for order 0, FF102030 for order 1, 10FF3020 for order 2 and 102030FF for order 3;
// an order above 3 gives 0.
uint32_t ConvertWord(const uint8_t *b, uint32_t order)
{
    // The parameters are already 32 bits wide, so the shift by 24 is done on an unsigned value and
    // cannot reach a sign bit.
    auto pack = [](uint32_t a, uint32_t r, uint32_t g, uint32_t bl)
    { return a << 24 | r << 16 | g << 8 | bl; };
    switch (order)
    {
    case 0:
        return pack(b[3], b[2], b[1], b[0]);
    case 1:
        return pack(b[3], b[0], b[1], b[2]);
    case 2:
        return pack(b[0], b[3], b[2], b[1]);
    case 3:
        return pack(b[0], b[1], b[2], b[3]);
    default:
        return 0;
    }
}

class RyPixelsImageRep : public RyLoadableImageRep
{
  public:
    // Holds a reference to the data instead of copying it; the destructor gives it back. Neither
    // the length nor the order is checked here, as LoadFrames copes with short data.
    RyPixelsImageRep(RyDataRef data, uint32_t width, uint32_t height, uint32_t order,
                     bool premultiplied)
        : m_data(RyValueRetain(data)), m_width(width), m_height(height), m_order(order),
          m_premultiplied(premultiplied)
    {
    }
    ~RyPixelsImageRep() override { RyValueRelease(m_data); }
    uint32_t GetType() override { return kRyImageRepTypePixels; }
    uint32_t GetCompression() override { return kRyImageCompressionNone; }
    uint32_t GetFrameCount() override { return 1; }

  protected:
    bool LoadHeader(uint32_t &r_width, uint32_t &r_height, uint32_t &r_count) override
    {
        r_width = m_width;
        r_height = m_height;
        r_count = 1;
        return true;
    }

    // Words the data does not hold are 0x01000000: alpha 1, black.
    bool LoadFrames(RyBitmapFrame *&r_frames, uint32_t &r_count, bool &r_premultiplied) override
    {
        RyBitmap *bitmap;
        if (!RyBitmapCreate(m_width, m_height, bitmap)) return false;
        // Only whole words count, and no more than the picture needs: 10 bytes for a 2 × 2 picture
        // make 2 words available, the last 2 bytes are ignored and the second row gets the filler.
        // The product is computed as size_t so that it is not cut to 32 bits.
        const uint8_t *bytes = RyDataGetBytePtr(m_data);
        size_t available =
            std::min<size_t>(RyDataGetLength(m_data) / 4, size_t{m_width} * m_height);
        // Runs on across rows, since the source words are packed without row padding, while each
        // destination row is located by RyBitmapRow.
        size_t word = 0;
        for (uint32_t y = 0; y < m_height; y++)
        {
            uint32_t *row = RyBitmapRow(bitmap, y);
            for (uint32_t x = 0; x < m_width; x++, word++)
                row[x] = word < available ? ConvertWord(bytes + 4 * word, m_order) : 0x01000000;
        }
        // Drawn as opaque otherwise, whatever the words' alpha.
        RyBitmapCheckTransparency(bitmap);
        r_premultiplied = m_premultiplied;
        return SingleFrame(bitmap, r_frames, r_count);
    }

  private:
    RyDataRef m_data;
    uint32_t m_width, m_height, m_order;
    bool m_premultiplied;
};

class RyCompressedImageRep : public RyLoadableImageRep
{
  public:
    // Takes over the record, which the destructor destroys; callers must pass a copy of their own.
    explicit RyCompressedImageRep(RyCompressedBitmap *record) : m_record(record) {}
    ~RyCompressedImageRep() override { RyCompressedBitmapDestroy(m_record); }
    uint32_t GetType() override { return kRyImageRepTypeCompressed; }
    uint32_t GetCompression() override { return kRyImageCompressionNone; }
    uint32_t GetFrameCount() override { return 1; }
    const RyCompressedBitmap *GetRecord() const { return m_record; }

  protected:
    bool LoadHeader(uint32_t &r_width, uint32_t &r_height, uint32_t &r_count) override
    {
        r_width = m_record->width;
        r_height = m_record->height;
        r_count = 1;
        return true;
    }
    bool LoadFrames(RyBitmapFrame *&r_frames, uint32_t &r_count, bool &r_premultiplied) override
    {
        RyBitmap *bitmap;
        if (!RyCompressedBitmapDecodeLegacy(m_record, bitmap)) return false;
        r_premultiplied = false;
        return SingleFrame(bitmap, r_frames, r_count);
    }

  private:
    RyCompressedBitmap *m_record;
};

// Accepts the result of a nothrow new directly: for null it returns false and leaves both the
// cache and r_rep alone. Otherwise the caller receives its own reference through Retain and must
// release it.
template <typename Rep> bool Register(Rep *rep, RyImageRep *&r_rep)
{
    if (rep == nullptr) return false;
    RyImageRepCacheAdd(rep);
    r_rep = rep->Retain();
    return true;
}

} // namespace

// Takes over the bytes, which must come from malloc because the destructor returns them with free.
RyVectorImageRep::RyVectorImageRep(uint8_t *bytes, uint32_t length)
    : m_bytes(bytes), m_length(length)
{
}

RyVectorImageRep::~RyVectorImageRep()
{
    std::free(m_bytes);
}

bool RyVectorImageRep::LoadHeader(uint32_t &r_width, uint32_t &r_height, uint32_t &r_count)
{
    if (!RyVectorDataReadHeader(m_bytes, m_length, r_width, r_height)) return false;
    r_count = 1;
    return true;
}

// Fails without writing its outputs, so code that needs pixels must be ready for a vector
// representation to have none.
bool RyVectorImageRep::LoadFrames(RyBitmapFrame *&, uint32_t &, bool &)
{
    return false;
}

// Needs 12 bytes: a four-byte tag, then width and height as little-endian 32-bit floats. The bytes
// 00 00 20 41 form 0x41200000, which is 10.0.
bool RyVectorDataReadHeader(const uint8_t *bytes, size_t length, uint32_t &r_width,
                            uint32_t &r_height)
{
    if (bytes == nullptr || length < 12 || std::memcmp(bytes, "VND\0", 4) != 0) return false;
    float size[2];
    for (int i = 0; i < 2; i++)
    {
        // Assembling the value by shifts gives the same result on any byte order and needs no
        // alignment; memcpy then reinterprets the bits without breaking aliasing rules.
        uint32_t bits = uint32_t(bytes[4 + 4 * i]) | uint32_t(bytes[5 + 4 * i]) << 8 |
                        uint32_t(bytes[6 + 4 * i]) << 16 | uint32_t(bytes[7 + 4 * i]) << 24;
        std::memcpy(&size[i], &bits, 4);
        // Outside data: a size no picture can have is refused rather than converted.
        if (!(size[i] >= 0 && size[i] <= float(kRyImageMaxSide))) return false;
    }
    // Rounds up so that a fractional edge still fits: 10.2 becomes 11. The range check above has
    // already refused NaN, for which both comparisons are false, so the conversion to an integer
    // is defined.
    r_width = uint32_t(std::ceil(size[0]));
    r_height = uint32_t(std::ceil(size[1]));
    return true;
}

bool RyImageRepCreateVector(const void *bytes, uint32_t length, RyImageRep *&r_rep)
{
    auto *copy = static_cast<uint8_t *>(std::malloc(length + 1));
    if (copy == nullptr) return false;
    if (length != 0) std::memcpy(copy, bytes, length);
    auto *rep = new (std::nothrow) RyVectorImageRep(copy, length);
    // Until the representation exists the copy belongs to this function. After the free, Register
    // sees the null and reports the failure.
    if (rep == nullptr) std::free(copy);
    return Register(rep, r_rep);
}

bool RyImageRepCreateCompressed(const RyCompressedBitmap *record, RyImageRep *&r_rep)
{
    RyCompressedBitmap *copy;
    // The record is copied because the representation destroys its record, while the caller keeps
    // the one passed in.
    if (record == nullptr || !RyCompressedBitmapCopy(record, copy)) return false;
    auto *rep = new (std::nothrow) RyCompressedImageRep(copy);
    if (rep == nullptr) RyCompressedBitmapDestroy(copy);
    return Register(rep, r_rep);
}

bool RyImageRepCreateWithPixels(RyDataRef data, uint32_t width, uint32_t height,
                                uint32_t word_order, bool premultiplied, RyImageRep *&r_rep)
{
    return Register(
        new (std::nothrow) RyPixelsImageRep(data, width, height, word_order, premultiplied), r_rep);
}

bool RyImageRepCreateWithData(RyDataRef data, RyImageRep *&r_rep)
{
    uint32_t length = RyDataGetLength(data);
    const uint8_t *bytes = RyDataGetBytePtr(data);
    // The length test keeps memcmp inside the data. Three bytes choose the vector kind; the fourth
    // byte and the size are examined only when the header is read.
    if (length > 2 && std::memcmp(bytes, "VND", 3) == 0)
        return RyImageRepCreateVector(bytes, length, r_rep);
    return RyImageRepCreateResident(bytes, length, r_rep);
}

bool RyImageRepGetCompressedRecord(RyImageRep *rep, const RyCompressedBitmap *&r_record)
{
    // The type code is what makes the cast below valid, so no other class may answer with it. The
    // record is lent, not copied, and lasts only as long as the representation.
    if (rep == nullptr || rep->GetType() != kRyImageRepTypeCompressed) return false;
    r_record = static_cast<RyCompressedImageRep *>(rep)->GetRecord();
    return true;
}

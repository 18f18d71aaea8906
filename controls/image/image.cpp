/*
 * Keeps an image control's content as a reference-counted representation and swaps it when encoded
 * bytes, a stored record or a file name supplies a new one. The paths that set content end in
 * SetRep, which takes its own reference, drops what was derived from the old content and tells the
 * referrers. The setters then bring the content flags and the file name into line with it, so
 * flags, name and representation must change together. The content can be read back as bytes or
 * turned into a pattern for others to paint with.
 */
#include "controls/image/image.h"

#include "controls/image/bitmap_edit.h"

#include <cstdlib>
#include <new>

#include "controls/image/bitmap_edit.h"
#include "controls/image/image_codecs.h"
#include "controls/image/image_rep.h"
#include "controls/image/image_rep_files.h"
#include "foundation/values/error.h"
#include "objects/io/handle.h"
#include "stack/control/kinds.h"
#include "stack/core/stack.h"

namespace
{

// The image's own colour and focus border and its place in the tab order are off until set.
constexpr uint32_t kClearedControlFlags = kRyObjectFlagShowBorder | kRyObjectFlagTraversalOn;

// The pattern filter for each resize quality: normal, good, best.
constexpr uint32_t kQualityFilters[] = {0, 2, 3};

// Frame 0 of the representation as PNG bytes.
bool EncodeAsPNG(RyImageRep *rep, RyDataRef &r_data)
{
    RyBitmap *bitmap = nullptr;
    // The bitmap is only borrowed, so it is unlocked with the same frame number whether or not the
    // encoding worked.
    if (!RyImageRepLockBitmapFrame(rep, 0, 1.0f, bitmap)) return false;
    bool encoded = RyBitmapEncodePNGData(bitmap, r_data);
    RyImageRepUnlockBitmapFrame(rep, 0, bitmap);
    return encoded;
}

} // namespace

RyImage::RyImage()
{
    SetFlags(GetFlags() & ~kClearedControlFlags);
}

// The copy shares the representation by taking a reference, so no pixels are duplicated. State
// that belongs to one object, such as the lent bitmap, the resampled representation and the
// current frame, is not taken over here.
RyImage::RyImage(const RyImage &source)
    : RyImageControl(source), m_rep(source.m_rep != nullptr ? source.m_rep->Retain() : nullptr),
      m_resize_quality(source.m_resize_quality), m_x_hot(source.m_x_hot), m_y_hot(source.m_y_hot),
      m_angle(source.m_angle), m_flip_flags(source.m_flip_flags),
      m_repeat_count(source.m_repeat_count), m_has_center_rect(source.m_has_center_rect),
      m_center_rect(source.m_center_rect),
      m_file_name(source.m_file_name != nullptr ? RyValueRetain(source.m_file_name.get()) : nullptr)
{
}

// A bitmap still lent out is unlocked first, while the representation it may come from is still
// held; the references are released after that.
RyImage::~RyImage()
{
    NotifyReferrers(true);
    if (m_lent_bitmap != nullptr) UnlockBitmap(m_lent_bitmap);
    DropResampledRep();
    if (m_rep != nullptr) m_rep->Release();
    if (m_rep_before_editing != nullptr) m_rep_before_editing->Release();
    DropLoadedPalette();
}

// The caller keeps its own reference and must release it if it made the representation just for
// this call. Setting the same one again does nothing, and the referrers are not told.
void RyImage::SetRep(RyImageRep *rep)
{
    if (rep == m_rep) return;
    if (rep != nullptr) rep->Retain();
    DropResampledRep();
    if (m_rep != nullptr) m_rep->Release();
    m_rep = rep;
    // The frame stays where it was when the new content has it; the first frame always has
    // it, so new content read from a file is not asked for its frames (which reads its header).
    if (m_current_frame != 0)
    {
        // A frame number beyond the new content moves to its last frame: frame 4 with 3 new frames
        // becomes 2. Without content it becomes 0.
        uint32_t frames = m_rep != nullptr ? m_rep->GetFrameCount() : 0;
        if (uint32_t(m_current_frame) >= frames)
            m_current_frame = int16_t(frames > 0 ? frames - 1 : 0);
    }
    NotifyReferrers(false);
}

bool RyImage::SetRepFromEncodedData(const void *bytes, uint32_t length)
{
    RyImageRep *rep = nullptr;
    if (!RyImageRepCreateResident(bytes, length, rep)) return RyErrorThrowOutOfMemory();
    SetRep(rep);
    // This gives up the reference from creation. The pointer can still be used on the next line
    // because SetRep holds one of its own.
    rep->Release();
    uint32_t compression = rep->GetCompression() & kRyImageFlagCompressionMask;
    SetFlags((GetFlags() & ~(kRyImageFlagContentMask | kRyImageFlagFileReferenced)) | compression);
    m_file_name.reset();
    return true;
}

// Builds the representation that suits the record's compression. An unknown kind or a failed
// creation returns false before anything is changed, so the image keeps its old content.
bool RyImage::SetRepFromCompressedBitmap(const RyCompressedBitmap &record)
{
    RyImageRep *rep = nullptr;
    bool made = false;
    switch (record.compression)
    {
    case kRyImageCompressionNone:
        made = RyImageRepCreateCompressed(&record, rep);
        break;
    case kRyImageCompressionGIF:
    case kRyImageCompressionJPEG:
    case kRyImageCompressionPNG:
        made = RyImageRepCreateResident(record.data, record.data_size, rep);
        break;
    case kRyImageCompressionVector:
        made = RyImageRepCreateVector(record.data, record.data_size, rep);
        break;
    default:
        return false;
    }
    if (!made) return false;
    ShowRecordRep(rep, record);
    return true;
}

// Only the three encoded kinds go to the creation call that takes the bytes; the others use the
// ordinary path, which receives the record as const.
bool RyImage::TakeRepFromCompressedBitmap(RyCompressedBitmap &record)
{
    if (record.compression != kRyImageCompressionGIF &&
        record.compression != kRyImageCompressionJPEG &&
        record.compression != kRyImageCompressionPNG)
        return SetRepFromCompressedBitmap(record);
    RyImageRep *rep = nullptr;
    if (!RyImageRepCreateResidentTaking(record.data, record.data_size, rep)) return false;
    ShowRecordRep(rep, record);
    return true;
}

// Uses up the caller's reference to the representation: SetRep adds one and the release here
// removes the one from creation.
void RyImage::ShowRecordRep(RyImageRep *rep, const RyCompressedBitmap &record)
{
    SetRep(rep);
    rep->Release();
    uint32_t flags = GetFlags() & ~(kRyImageFlagContentMask | kRyImageFlagFileReferenced);
    flags |= record.compression;
    // An uncompressed record without colours is marked as having no palette; for the encoded kinds
    // the count is not looked at.
    if (record.compression == kRyImageCompressionNone && record.color_count == 0)
        flags |= kRyImageFlagNoPalette;
    SetFlags(flags);
    m_file_name.reset();
}

bool RyImage::SetFileName(RyStringRef name)
{
    // The old content goes first, so a name that can't be resolved leaves the image empty. The
    // name and the referenced flag are stored all the same, and only the result tells that nothing
    // was found.
    SetRep(nullptr);
    SetFlags(GetFlags() & ~kRyImageFlagContentMask);
    // An empty name ends the reference to a file and counts as success.
    if (RyStringIsEmpty(name))
    {
        SetFlags(GetFlags() & ~kRyImageFlagFileReferenced);
        m_file_name.reset();
        return true;
    }
    RyObject *owner = GetStack();
    // The owner may be missing or of another type, so the cast is made only after the type test,
    // and the lookup gets null otherwise.
    const RyStack *stack = owner != nullptr && owner->GetType() == kRyTypeStack
                               ? static_cast<const RyStack *>(owner)
                               : nullptr;
    RyImageRep *rep = nullptr;
    bool found = RyImageRepGetForFileName(name, stack, rep) && rep != nullptr;
    if (found)
    {
        SetRep(rep);
        rep->Release();
    }
    SetFlags(GetFlags() | kRyImageFlagFileReferenced);
    m_file_name.reset(RyValueRetain(name));
    return found;
}

uint32_t RyImage::GetCompression() const
{
    return m_rep != nullptr ? m_rep->GetCompression() : 0;
}

bool RyImage::GetGeometry(uint32_t &r_width, uint32_t &r_height) const
{
    return m_rep != nullptr && m_rep->GetGeometry(r_width, r_height);
}

// Gives stored bytes unchanged where there are any, and otherwise the first frame as PNG, so an
// uncompressed image comes out in an encoded form. Without content it returns false.
bool RyImage::CopyImageData(RyDataRef &r_data)
{
    if (m_rep == nullptr) return false;
    if (m_rep->GetCompression() != kRyImageCompressionNone)
    {
        // Stored bytes go as they are; a file the image refers to gives none.
        const uint8_t *bytes = nullptr;
        uint32_t length = 0;
        return RyImageRepGetStoredData(m_rep, bytes, length) &&
               RyDataCreateWithBytes(bytes, length, r_data);
    }
    return EncodeAsPNG(m_rep, r_data);
}

// The representation is open only for the length of this call, and both branches reach CloseRep.
// An image without content still gives a pattern, a clear one of the image's size.
bool RyImage::CreatePattern(RyPatternRef &r_pattern)
{
    OpenRep();
    // Qualities 0, 1 and 2 give filters 0, 2 and 3; any higher value falls back to filter 0 and
    // doesn't index past the table.
    uint32_t filter = kQualityFilters[m_resize_quality < 3 ? m_resize_quality : 0];
    bool made;
    if (m_rep != nullptr)
        made =
            RyPatternCreateWithImageRep(m_rep, RyGAffineTransformMakeIdentity(), filter, r_pattern);
    else
    {
        const RyRectangle &rect = GetRect();
        uint32_t stride = uint32_t(rect.width) * 4;
        // Zeroed memory makes each pixel clear. The four extra bytes keep the request above zero
        // for an image with no width or height, where null would look like a failure.
        void *pixels = std::calloc(size_t{stride} * rect.height + 4, 1);
        RyGRaster raster = {kRyGRasterFormatARGB, rect.width, rect.height, stride, pixels};
        made = pixels != nullptr && RyPatternCreateWithImage(raster, 1, filter, r_pattern);
        std::free(pixels);
    }
    CloseRep();
    return made;
}

bool RyImage::ResolveFontOrAdopt(RyFont *, bool)
{
    return false;
}

// Images are not drawn yet: the card shows what lies under them.
RyControl *RyImage::Clone(bool attach, uint32_t placement, bool invisible)
{
    // Returns null if memory is short. The copy is placed only when asked for; otherwise it is
    // handed back unattached.
    RyImage *copy = new (std::nothrow) RyImage(*this);
    if (copy != nullptr && attach) copy->Place(placement, invisible);
    return copy;
}

void RyImageRegisterKind()
{
    // The factory may return null when memory is short, so code that creates controls by kind must
    // allow for that.
    RyControlKindRegister(kRyKindImage, []() -> RyControl * { return new (std::nothrow) RyImage; });
}

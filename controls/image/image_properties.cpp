// The image table over the control table: the hot spot within the picture, the file name,
// the flags, the content's size and frames, its bytes, pixels, alpha and metadata, the repeat
// count, angle, resize quality, stored compression and centre rectangle.
#include <cstdlib>
#include <iterator>

#include "controls/image/image.h"
#include "controls/image/image_rep.h"
#include "foundation/strings/string_compare.h"
#include "foundation/values/error.h"
#include "objects/properties/property_table.h"
#include "script/enum_tables.h"
#include "script/exec_context.h"
#include "stack/control/properties.h"

namespace
{

// The cast is unchecked, so these accessors may only be given a target whose object is a RyImage.
// RyImage::GetPropertyTable below hands out the table that holds them.
RyImage &ImageOf(const RyPropertyTarget &target)
{
    return *static_cast<RyImage *>(target.object);
}

// Clamps a hot spot coordinate to 1..most, with most itself held to 32767 so that the result fits
// int16_t. A size of 0 counts as 1, so the range is never empty. For example, Limit(500, 200)
// gives 200, Limit(-3, 200) gives 1 and Limit(5, 0) gives 1.
int16_t Limit(int32_t value, uint32_t most)
{
    // The comparison is made while most is still unsigned; casting first would turn a size above
    // INT32_MAX negative.
    int32_t top = most > 0 ? int32_t(most < 32767 ? most : 32767) : 1;
    return int16_t(value < 1 ? 1 : value > top ? top : value);
}

void GetXHot(RyExecContext &, const RyPropertyTarget &target, void *r_value)
{
    *static_cast<int32_t *>(r_value) = ImageOf(target).GetXHot();
}

void SetXHot(RyExecContext &, const RyPropertyTarget &target, const void *value)
{
    RyImage &image = ImageOf(target);
    // Left uninitialised because GetSourceSize fills both whether or not the picture's size can be
    // had.
    uint32_t width, height;
    image.GetSourceSize(width, height);
    // SetHotSpot takes both coordinates, so the one not being set is passed back as it stands,
    // without being clamped again.
    image.SetHotSpot(Limit(*static_cast<const int32_t *>(value), width), image.GetYHot());
}

void GetYHot(RyExecContext &, const RyPropertyTarget &target, void *r_value)
{
    *static_cast<int32_t *>(r_value) = ImageOf(target).GetYHot();
}

void SetYHot(RyExecContext &, const RyPropertyTarget &target, const void *value)
{
    RyImage &image = ImageOf(target);
    uint32_t width, height;
    image.GetSourceSize(width, height);
    image.SetHotSpot(image.GetXHot(), Limit(*static_cast<const int32_t *>(value), height));
}

void GetHotSpot(RyExecContext &, const RyPropertyTarget &target, void *r_value)
{
    *static_cast<RyPoint *>(r_value) = {ImageOf(target).GetXHot(), ImageOf(target).GetYHot()};
}

void SetHotSpot(RyExecContext &, const RyPropertyTarget &target, const void *value)
{
    RyImage &image = ImageOf(target);
    uint32_t width, height;
    image.GetSourceSize(width, height);
    const auto &point = *static_cast<const RyPoint *>(value);
    // Each coordinate is clamped on its own: in a 32 by 16 picture the point 40,0 becomes 32,1.
    image.SetHotSpot(Limit(point.x, width), Limit(point.y, height));
}

void GetFileName(RyExecContext &, const RyPropertyTarget &target, void *r_value)
{
    RyImage &image = ImageOf(target);
    // The name counts only while the image is flagged as referring to a file; otherwise the empty
    // string is returned, whatever GetFileName holds. Either string is retained, so the receiver
    // of r_value gets a reference of its own.
    bool referenced = (image.GetFlags() & kRyImageFlagFileReferenced) != 0;
    *static_cast<RyStringRef *>(r_value) =
        RyValueRetain(referenced ? image.GetFileName() : kRyEmptyString);
}

void SetFileName(RyExecContext &context, const RyPropertyTarget &target, const void *value)
{
    ImageOf(target).SetFileNameProperty(context, *static_cast<const RyStringRef *>(value));
}

// One body serves formattedWidth (true) and formattedHeight (false). Unlike GetSourceSize, it does
// not fall back to the control's rectangle: a picture without a geometry reports 0.
template <bool Width>
void GetFormattedSize(RyExecContext &, const RyPropertyTarget &target, void *r_value)
{
    uint32_t width = 0, height = 0;
    // Both are zeroed again in case the failed call had written to one of them.
    if (!ImageOf(target).GetGeometry(width, height)) width = height = 0;
    *static_cast<int32_t *>(r_value) = int32_t(Width ? width : height);
}

void GetFrameCount(RyExecContext &, const RyPropertyTarget &target, void *r_value)
{
    RyImageRep *rep = ImageOf(target).GetRep();
    // A still picture reports 0 rather than 1, so a non-zero count means there is something to
    // animate: 1 frame gives 0, 5 frames give 5. No representation also gives 0.
    uint32_t count = rep != nullptr ? rep->GetFrameCount() : 0;
    *static_cast<int32_t *>(r_value) = count > 1 ? int32_t(count) : 0;
}

// Scripts count frames from 1 while the image counts from 0, so one is added here and taken off
// again in SetCurrentFrame.
void GetCurrentFrame(RyExecContext &, const RyPropertyTarget &target, void *r_value)
{
    *static_cast<uint32_t *>(r_value) = uint32_t(ImageOf(target).GetCurrentFrame()) + 1;
}

void SetCurrentFrame(RyExecContext &, const RyPropertyTarget &target, const void *value)
{
    uint32_t frame = *static_cast<const uint32_t *>(value);
    // The test is made on the unsigned value, so a huge number cannot turn negative in the cast. 3
    // is passed on as 2, 32767 as 32766, anything larger as 32767, and 0 as -1.
    ImageOf(target).SetCurrentFrame(frame > 32767 ? 32767 : int32_t(frame) - 1);
}

void GetRepeatCount(RyExecContext &, const RyPropertyTarget &target, void *r_value)
{
    *static_cast<int32_t *>(r_value) = ImageOf(target).GetRepeatCount();
}

void SetRepeatCount(RyExecContext &, const RyPropertyTarget &target, const void *value)
{
    int32_t count = *static_cast<const int32_t *>(value);
    // Clamped to -1..32767 before narrowing; without that, 40000 would wrap to -25536 in an
    // int16_t. Everything below -1 becomes -1.
    ImageOf(target).SetRepeatCount(int16_t(count < -1 ? -1 : count > 32767 ? 32767 : count));
}

void GetAngle(RyExecContext &, const RyPropertyTarget &target, void *r_value)
{
    *static_cast<int32_t *>(r_value) = ImageOf(target).GetAngle();
}

void SetAngle(RyExecContext &, const RyPropertyTarget &target, const void *value)
{
    // No range check is needed here, since the image wraps any angle into 0..359 itself.
    ImageOf(target).SetAngle(*static_cast<const int32_t *>(value));
}

// The numbers are what the image stores as its resize quality, so they must stay within the
// uint8_t that SetResizeQuality narrows to.
const RyEnumElement kQualities[] = {{"normal", 0, false}, {"good", 1, false}, {"best", 2, false}};
const RyEnumTable kQualityEnum = {"Interface.ImageResizeQuality", std::size(kQualities),
                                  kQualities};

void GetResizeQuality(RyExecContext &, const RyPropertyTarget &target, void *r_value)
{
    *static_cast<uint32_t *>(r_value) = ImageOf(target).GetResizeQuality();
}

void SetResizeQuality(RyExecContext &, const RyPropertyTarget &target, const void *value)
{
    ImageOf(target).SetResizeQuality(uint8_t(*static_cast<const uint32_t *>(value)));
}

// Names for the compression the image reports. The paintCompression row has no setter, so this
// table only turns a stored value into its name; "rle" names pixels stored with
// kRyImageCompressionNone.
const RyEnumElement kCompressions[] = {{"png", kRyImageCompressionPNG, true},
                                       {"jpeg", kRyImageCompressionJPEG, true},
                                       {"gif", kRyImageCompressionGIF, true},
                                       {"pict", kRyImageCompressionVector, true},
                                       {"rle", kRyImageCompressionNone, true}};
const RyEnumTable kCompressionEnum = {"Interface.ImagePaintCompression", std::size(kCompressions),
                                      kCompressions};

void GetPaintCompression(RyExecContext &, const RyPropertyTarget &target, void *r_value)
{
    *static_cast<uint32_t *>(r_value) = ImageOf(target).GetCompression();
}

void GetCenterRect(RyExecContext &, const RyPropertyTarget &target, void *r_value)
{
    // For an optional rectangle, r_value points to a pointer that already leads to the caller's
    // rectangle. It is filled in place when there is a centre rectangle, and the pointer is nulled
    // when there is none.
    auto **slot = static_cast<RyRectangle **>(r_value);
    if (!ImageOf(target).GetCenterRect(**slot)) *slot = nullptr;
}

void SetCenterRect(RyExecContext &, const RyPropertyTarget &target, const void *value)
{
    RyImage &image = ImageOf(target);
    const auto *given = static_cast<const RyRectangle *>(value);
    // A null value is how the optional type says empty, and it removes the centre rectangle.
    if (given == nullptr)
        image.SetCenterRect(nullptr);
    else
    {
        // The given value is const, so the adjustment is made on a copy. Negative origins become 0
        // while the width and height stay as given: x -5 with width 20 becomes x 0 with width 20.
        RyRectangle rect = *given;
        if (rect.x < 1) rect.x = 0;
        if (rect.y < 1) rect.y = 0;
        image.SetCenterRect(&rect);
    }
    // Referrers are told even when the image itself is closed, as they may be showing it
    // elsewhere; only the image's own redraw depends on its being open.
    image.NotifyReferrers(false);
    if (image.GetOpenCount() != 0) image.RedrawAll();
}

// Shared by the getters whose image call returns false. The pending error is cleared and the
// failure is carried by the context's status instead.
void Failed(RyExecContext &context)
{
    RyErrorReset();
    context.SetStatus(kRyExecStatusError);
}

// The image's flags: a change redraws the image when it is open, except for dontDither, which
// only matters when pixels are next stored.
template <uint32_t Flag>
void GetFlag(RyExecContext &, const RyPropertyTarget &target, void *r_value)
{
    *static_cast<bool *>(r_value) = (ImageOf(target).GetFlags() & Flag) != 0;
}

template <uint32_t Flag>
void SetFlag(RyExecContext &, const RyPropertyTarget &target, const void *value)
{
    RyImage &image = ImageOf(target);
    // ChangeFlag must stay first in this condition: it does the setting, and the later tests only
    // decide about the redraw. Behind them, dontDither, or any flag of a closed image, would never
    // be changed.
    if (image.ChangeFlag(*static_cast<const bool *>(value), Flag) &&
        Flag != kRyImageFlagDontDither && image.GetOpenCount() != 0)
        image.RedrawIfOpen();
}

void GetMagnify(RyExecContext &, const RyPropertyTarget &target, void *r_value)
{
    *static_cast<bool *>(r_value) = ImageOf(target).HasState(kRyImageStateMagnify);
}

// The state changes first, so without a "Magnify" stack the image still magnifies: its ants
// frame shows, though nothing opens.
void SetMagnify(RyExecContext &, const RyPropertyTarget &target, const void *value)
{
    RyImage &image = ImageOf(target);
    bool on = *static_cast<const bool *>(value);
    // Setting the value it already has must not start or end magnifying a second time.
    if (image.HasState(kRyImageStateMagnify) == on) return;
    image.ChangeState(on, kRyImageStateMagnify);
    const RyRectangle &rect = image.GetRect();
    if (on)
        image.StartMagnify(int16_t(rect.width / 2), int16_t(rect.height / 2));
    else
        image.EndMagnify(true);
    image.RedrawIfOpen();
}

// The pixmap ids of old are always empty, and setting them does nothing.
void GetNoPixmap(RyExecContext &, const RyPropertyTarget &, void *r_value)
{
    *static_cast<uint32_t **>(r_value) = nullptr;
}

void SetNoPixmap(RyExecContext &, const RyPropertyTarget &, const void *) {}

void GetSize(RyExecContext &, const RyPropertyTarget &target, void *r_value)
{
    *static_cast<uint32_t *>(r_value) = ImageOf(target).GetDataSize();
}

void GetText(RyExecContext &context, const RyPropertyTarget &target, void *r_value)
{
    if (!ImageOf(target).GetText(*static_cast<RyDataRef *>(r_value))) Failed(context);
}

void SetText(RyExecContext &context, const RyPropertyTarget &target, const void *value)
{
    ImageOf(target).SetText(context, *static_cast<const RyDataRef *>(value));
}

void GetImageData(RyExecContext &context, const RyPropertyTarget &target, void *r_value)
{
    if (!ImageOf(target).GetImageData(*static_cast<RyDataRef *>(r_value))) Failed(context);
}

void SetImageData(RyExecContext &context, const RyPropertyTarget &target, const void *value)
{
    ImageOf(target).SetImageData(context, *static_cast<const RyDataRef *>(value));
}

// One body serves both rows: alphaData instantiates it with true, maskData with false.
template <bool Alpha>
void GetAlphaOrMask(RyExecContext &context, const RyPropertyTarget &target, void *r_value)
{
    if (!ImageOf(target).GetAlphaOrMaskData(Alpha, *static_cast<RyDataRef *>(r_value)))
        Failed(context);
}

template <bool Alpha>
void SetAlphaOrMask(RyExecContext &context, const RyPropertyTarget &target, const void *value)
{
    ImageOf(target).SetAlphaOrMaskData(context, Alpha, *static_cast<const RyDataRef *>(value));
}

void GetMetadata(RyExecContext &context, const RyPropertyTarget &target, void *r_value)
{
    if (!ImageOf(target).GetMetadataProperty(target.key, *static_cast<RyValueRef *>(r_value)))
        Failed(context);
}

void GetMetadataArray(RyExecContext &context, const RyPropertyTarget &target, void *r_value)
{
    // GetMetadataProperty returns a value of any type, but this row is declared as an array, so
    // the result goes through a local and is converted before it is stored.
    RyValueRef value = nullptr;
    // A null key asks for the whole metadata; GetMetadata above passes the key from the brackets
    // instead.
    if (!ImageOf(target).GetMetadataProperty(nullptr, value))
    {
        Failed(context);
        return;
    }
    *static_cast<RyArrayRef *>(r_value) = RyValueAs<RyArray>(value);
}

// The metadata row read with a key between brackets.
constexpr RyPropertyInfo RyKeyedRow(uint32_t id, RyPropertyGetter getter)
{
    // What one key holds may be of any type, hence kRyPropertyTypeAny. There is no setter, so
    // single entries are read-only, as the whole array is.
    return {id,    false, kRyPropertyTypeAny,   nullptr, getter, nullptr,
            false, true,  kRyPropertyModeObject};
}

// Getters and setters work through void pointers, so the compiler cannot check a row: its declared
// type must match what its functions cast to, such as int32_t for kRyPropertyTypeInt32 or a
// pointer to a pointer for the optional types. A null setter makes a property read-only. Metadata
// has two rows under one id, one read with a key and one for the whole array.
constexpr RyPropertyInfo kImageRows[] = {
    RyPropertyRow(kRyPropertyXHot, kRyPropertyTypeInt32, nullptr, GetXHot, SetXHot),
    RyPropertyRow(kRyPropertyYHot, kRyPropertyTypeInt32, nullptr, GetYHot, SetYHot),
    RyPropertyRow(kRyPropertyHotSpot, kRyPropertyTypePoint, nullptr, GetHotSpot, SetHotSpot),
    RyPropertyRow(kRyPropertyFileName, kRyPropertyTypeString, nullptr, GetFileName, SetFileName),
    RyPropertyRow(kRyPropertyAlwaysBuffer, kRyPropertyTypeBool, nullptr,
                  GetFlag<kRyImageFlagAlwaysBuffer>, SetFlag<kRyImageFlagAlwaysBuffer>),
    RyPropertyRow(kRyPropertyImagePixmapId, kRyPropertyTypeOptionalUInt32, nullptr, GetNoPixmap,
                  SetNoPixmap),
    RyPropertyRow(kRyPropertyMaskPixmapId, kRyPropertyTypeOptionalUInt32, nullptr, GetNoPixmap,
                  SetNoPixmap),
    RyPropertyRow(kRyPropertyMagnify, kRyPropertyTypeBool, nullptr, GetMagnify, SetMagnify),
    RyPropertyRow(kRyPropertyDontDither, kRyPropertyTypeBool, nullptr,
                  GetFlag<kRyImageFlagDontDither>, SetFlag<kRyImageFlagDontDither>),
    RyPropertyRow(kRyPropertySize, kRyPropertyTypeUInt32, nullptr, GetSize, nullptr),
    RyPropertyRow(kRyPropertyCurrentFrame, kRyPropertyTypeUInt32, nullptr, GetCurrentFrame,
                  SetCurrentFrame),
    RyPropertyRow(kRyPropertyFrameCount, kRyPropertyTypeInt32, nullptr, GetFrameCount, nullptr),
    RyPropertyRow(kRyPropertyPalindromeFrames, kRyPropertyTypeBool, nullptr,
                  GetFlag<kRyImageFlagPalindromeFrames>, SetFlag<kRyImageFlagPalindromeFrames>),
    RyPropertyRow(kRyPropertyConstantMask, kRyPropertyTypeBool, nullptr,
                  GetFlag<kRyImageFlagConstantMask>, SetFlag<kRyImageFlagConstantMask>),
    RyPropertyRow(kRyPropertyRepeatCount, kRyPropertyTypeInt32, nullptr, GetRepeatCount,
                  SetRepeatCount),
    RyPropertyRow(kRyPropertyFormattedHeight, kRyPropertyTypeInt32, nullptr,
                  GetFormattedSize<false>, nullptr),
    RyPropertyRow(kRyPropertyFormattedWidth, kRyPropertyTypeInt32, nullptr, GetFormattedSize<true>,
                  nullptr),
    RyPropertyRow(kRyPropertyText, kRyPropertyTypeData, nullptr, GetText, SetText),
    RyPropertyRow(kRyPropertyImageData, kRyPropertyTypeData, nullptr, GetImageData, SetImageData),
    RyPropertyRow(kRyPropertyMaskData, kRyPropertyTypeData, nullptr, GetAlphaOrMask<false>,
                  SetAlphaOrMask<false>),
    RyPropertyRow(kRyPropertyAlphaData, kRyPropertyTypeData, nullptr, GetAlphaOrMask<true>,
                  SetAlphaOrMask<true>),
    RyPropertyRow(kRyPropertyResizeQuality, kRyPropertyTypeEnum, &kQualityEnum, GetResizeQuality,
                  SetResizeQuality),
    RyPropertyRow(kRyPropertyPaintCompression, kRyPropertyTypeEnum, &kCompressionEnum,
                  GetPaintCompression, nullptr),
    RyPropertyRow(kRyPropertyAngle, kRyPropertyTypeInt32, nullptr, GetAngle, SetAngle),
    RyPropertyRow(kRyPropertyCenterRectangle, kRyPropertyTypeOptionalRectangle, nullptr,
                  GetCenterRect, SetCenterRect),
    RyKeyedRow(kRyPropertyMetadata, GetMetadata),
    RyPropertyRow(kRyPropertyMetadata, kRyPropertyTypeArray, nullptr, GetMetadataArray, nullptr),
};

// Built at compile time from the rows above and the control table, whose index_count fixes its
// size, so a change to the rows needs no matching edit here.
constexpr auto kImageIndex =
    RyPropertyIndexMake<kRyControlPropertyTable.index_count>(kImageRows, kRyControlPropertyTable);
constexpr RyPropertyTable kImageTable = RyPropertyTableMake(kImageRows, kImageIndex);

} // namespace

const RyPropertyTable *RyImage::GetPropertyTable() const
{
    return &kImageTable;
}

// Wraps the angle into 0..359 and does nothing if the image already has it: 450 on an image at 90
// returns early, without a redraw.
void RyImage::SetAngle(int32_t angle)
{
    // Maps negative angles without a negative remainder: -90 gives 359 - 89 = 270, -1 gives 359
    // and -360 gives 0. The widening to int64_t lets INT32_MIN be negated without overflow.
    if (angle < 0) angle = 359 - int32_t((-int64_t(angle) - 1) % 360);
    uint16_t angle_value = uint16_t(angle % 360);
    if (angle_value == m_angle) return;
    // Copied before the transform is computed, because that can change the rectangle and the
    // redraw needs the old one to cover the area left behind.
    RyRectangle old = GetRect();
    ComputeRotationTransform(angle_value);
    m_angle = angle_value;
    SetFlag(m_angle != 0, kRyImageFlagAngle);
    // An image without an owner, such as a scratch one, is not redrawn, but its referrers are
    // still told.
    if (GetOwner() != nullptr) RedrawForRectChange(old, false);
    NotifyReferrers(false);
}

void RyImage::Flip(bool horizontal)
{
    // Toggles one bit, so flipping twice the same way restores the picture, and the two directions
    // combine freely. The bit must change before UpdateTransform, which takes no argument and
    // works from the image's state.
    m_flip_flags ^= horizontal ? kRyImageFlipHorizontal : kRyImageFlipVertical;
    RyRectangle old = GetRect();
    UpdateTransform();
    if (GetOwner() != nullptr) RedrawForRectChange(old, false);
    NotifyReferrers(false);
}

// The picture's own size, or the control's rectangle when the picture has no geometry. The hot
// spot setters thus have a range even for an empty image: one sized 40 by 30 gives 40 and 30.
void RyImage::GetSourceSize(uint32_t &r_width, uint32_t &r_height) const
{
    if (GetGeometry(r_width, r_height)) return;
    r_width = GetRect().width;
    r_height = GetRect().height;
}

void RyImage::SetFileNameProperty(RyExecContext &context, RyStringRef name)
{
    // Comes before anything is altered, so a busy image keeps its name and content.
    if (!CheckNotBusy(context)) return;
    bool referenced = (GetFlags() & kRyImageFlagFileReferenced) != 0;
    // The same name is skipped only while the image refers to its file. If it holds its own
    // content, setting the remembered name again must still switch it to the file. The result is
    // left untouched on this path.
    if (referenced && RyStringIsEqualTo(name, GetFileName(), kRyStringOptionExact)) return;
    bool found = SetFileName(name);
    // Runs whether or not the file was found, since the former content is replaced in both cases.
    ContentChanged();
    // An empty name is a request for no file, so failing to find one is not reported as an error.
    if (found || RyStringIsEmpty(name))
        context.SetTheResultToEmpty();
    else
        context.SetTheResultToStaticCString("could not open image");
}

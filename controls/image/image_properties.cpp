// The image table over the control table: the hot spot within the picture, the file name,
// the content's size and frames, the repeat count, angle, resize quality, stored compression
// and centre rectangle.
#include <cstdlib>
#include <iterator>

#include "controls/image/image.h"
#include "controls/image/image_rep.h"
#include "foundation/strings/string_compare.h"
#include "objects/properties/property_table.h"
#include "script/enum_tables.h"
#include "script/exec_context.h"
#include "stack/control/properties.h"

namespace
{

RyImage &ImageOf(const RyPropertyTarget &target)
{
    return *static_cast<RyImage *>(target.object);
}

int16_t Limit(int32_t value, uint32_t most)
{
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
    uint32_t width, height;
    image.GetSourceSize(width, height);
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
    image.SetHotSpot(Limit(point.x, width), Limit(point.y, height));
}

void GetFileName(RyExecContext &, const RyPropertyTarget &target, void *r_value)
{
    RyImage &image = ImageOf(target);
    bool referenced = (image.GetFlags() & kRyImageFlagFileReferenced) != 0;
    *static_cast<RyStringRef *>(r_value) =
        RyValueRetain(referenced ? image.GetFileName() : kRyEmptyString);
}

void SetFileName(RyExecContext &context, const RyPropertyTarget &target, const void *value)
{
    ImageOf(target).SetFileNameProperty(context, *static_cast<const RyStringRef *>(value));
}

template <bool Width>
void GetFormattedSize(RyExecContext &, const RyPropertyTarget &target, void *r_value)
{
    uint32_t width = 0, height = 0;
    if (!ImageOf(target).GetGeometry(width, height)) width = height = 0;
    *static_cast<int32_t *>(r_value) = int32_t(Width ? width : height);
}

void GetFrameCount(RyExecContext &, const RyPropertyTarget &target, void *r_value)
{
    RyImageRep *rep = ImageOf(target).GetRep();
    uint32_t count = rep != nullptr ? rep->GetFrameCount() : 0;
    *static_cast<int32_t *>(r_value) = count > 1 ? int32_t(count) : 0;
}

void GetCurrentFrame(RyExecContext &, const RyPropertyTarget &target, void *r_value)
{
    *static_cast<uint32_t *>(r_value) = uint32_t(ImageOf(target).GetCurrentFrame()) + 1;
}

void GetRepeatCount(RyExecContext &, const RyPropertyTarget &target, void *r_value)
{
    *static_cast<int32_t *>(r_value) = ImageOf(target).GetRepeatCount();
}

void SetRepeatCount(RyExecContext &, const RyPropertyTarget &target, const void *value)
{
    int32_t count = *static_cast<const int32_t *>(value);
    ImageOf(target).SetRepeatCount(int16_t(count < -1 ? -1 : count > 32767 ? 32767 : count));
}

void GetAngle(RyExecContext &, const RyPropertyTarget &target, void *r_value)
{
    *static_cast<int32_t *>(r_value) = ImageOf(target).GetAngle();
}

void SetAngle(RyExecContext &, const RyPropertyTarget &target, const void *value)
{
    ImageOf(target).SetAngle(*static_cast<const int32_t *>(value));
}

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
    auto **slot = static_cast<RyRectangle **>(r_value);
    if (!ImageOf(target).GetCenterRect(**slot)) *slot = nullptr;
}

void SetCenterRect(RyExecContext &, const RyPropertyTarget &target, const void *value)
{
    RyImage &image = ImageOf(target);
    const auto *given = static_cast<const RyRectangle *>(value);
    if (given == nullptr)
        image.SetCenterRect(nullptr);
    else
    {
        RyRectangle rect = *given;
        if (rect.x < 1) rect.x = 0;
        if (rect.y < 1) rect.y = 0;
        image.SetCenterRect(&rect);
    }
    image.NotifyReferrers(false);
    if (image.GetOpenCount() != 0) image.RedrawAll();
}

constexpr RyPropertyInfo kImageRows[] = {
    RyPropertyRow(kRyPropertyXHot, kRyPropertyTypeInt32, nullptr, GetXHot, SetXHot),
    RyPropertyRow(kRyPropertyYHot, kRyPropertyTypeInt32, nullptr, GetYHot, SetYHot),
    RyPropertyRow(kRyPropertyHotSpot, kRyPropertyTypePoint, nullptr, GetHotSpot, SetHotSpot),
    RyPropertyRow(kRyPropertyFileName, kRyPropertyTypeString, nullptr, GetFileName, SetFileName),
    RyPropertyRow(kRyPropertyCurrentFrame, kRyPropertyTypeUInt32, nullptr, GetCurrentFrame,
                  nullptr),
    RyPropertyRow(kRyPropertyFrameCount, kRyPropertyTypeInt32, nullptr, GetFrameCount, nullptr),
    RyPropertyRow(kRyPropertyRepeatCount, kRyPropertyTypeInt32, nullptr, GetRepeatCount,
                  SetRepeatCount),
    RyPropertyRow(kRyPropertyFormattedHeight, kRyPropertyTypeInt32, nullptr,
                  GetFormattedSize<false>, nullptr),
    RyPropertyRow(kRyPropertyFormattedWidth, kRyPropertyTypeInt32, nullptr, GetFormattedSize<true>,
                  nullptr),
    RyPropertyRow(kRyPropertyResizeQuality, kRyPropertyTypeEnum, &kQualityEnum, GetResizeQuality,
                  SetResizeQuality),
    RyPropertyRow(kRyPropertyPaintCompression, kRyPropertyTypeEnum, &kCompressionEnum,
                  GetPaintCompression, nullptr),
    RyPropertyRow(kRyPropertyAngle, kRyPropertyTypeInt32, nullptr, GetAngle, SetAngle),
    RyPropertyRow(kRyPropertyCenterRectangle, kRyPropertyTypeOptionalRectangle, nullptr,
                  GetCenterRect, SetCenterRect),
};

constexpr auto kImageIndex =
    RyPropertyIndexMake<kRyControlPropertyTable.index_count>(kImageRows, kRyControlPropertyTable);
constexpr RyPropertyTable kImageTable = RyPropertyTableMake(kImageRows, kImageIndex);

} // namespace

const RyPropertyTable *RyImage::GetPropertyTable() const
{
    return &kImageTable;
}

void RyImage::SetAngle(int32_t angle)
{
    if (angle < 0) angle = 359 - int32_t((-int64_t(angle) - 1) % 360);
    uint16_t angle_value = uint16_t(angle % 360);
    if (angle_value == m_angle) return;
    m_angle = angle_value;
    SetFlag(m_angle != 0, kRyImageFlagAngle);
    NotifyReferrers(false);
}

void RyImage::GetSourceSize(uint32_t &r_width, uint32_t &r_height) const
{
    if (GetGeometry(r_width, r_height)) return;
    r_width = GetRect().width;
    r_height = GetRect().height;
}

void RyImage::SetFileNameProperty(RyExecContext &context, RyStringRef name)
{
    bool referenced = (GetFlags() & kRyImageFlagFileReferenced) != 0;
    if (referenced && RyStringIsEqualTo(name, GetFileName(), kRyStringOptionExact)) return;
    bool found = SetFileName(name);
    ContentChanged();
    if (found || RyStringIsEmpty(name))
        context.SetTheResultToEmpty();
    else
        context.SetTheResultToStaticCString("could not open image");
}

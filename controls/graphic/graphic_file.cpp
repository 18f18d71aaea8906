// The graphic's record in a stack file: kind byte 18, the object record, the angle and line
// size, then only the fields the stored style uses, the dashes, the label and the custom
// property sets; and its extension section of a miter limit and margins. Counts are checked
// against what the stream still holds before anything is allocated for them.
#include "controls/graphic/graphic.h"
#include "foundation/strings/strings.h"
#include "objects/appearance/geometry.h"
#include "objects/io/handle.h"
#include "objects/io/object_stream.h"
#include "objects/io/primitives.h"
#include "objects/io/stored_attributes.h"
#include "stack/control/kinds.h"

namespace
{

enum : uint32_t
{
    // Formats before this one had no antialiasing.
    kAntialiasFormat = 2700,
    // Formats up to this one kept no arrow size of their own, and before it the dashes were
    // written whatever the flag said.
    kArrowSizeFormat = 1400,
    kUnicodeFormat = 7000,
};

// Bits of the extension section's tag.
enum : uint32_t
{
    kMiterLimitSection = 1,
    kFillGradientSection = 2,
    kStrokeGradientSection = 4,
    kMarginsSection = 8,
};

constexpr int16_t kStoredDefaultMargin = 4;
constexpr float kDefaultMiterLimit = 10.0f;
// The margins go out left, top, right, bottom; the control keeps them left, right, top, bottom.
constexpr uint32_t kMarginOrder[4] = {0, 2, 1, 3};

RyIOStatus WritePoints(const std::vector<RyPoint> &points, RyPoint offset, RyIOHandle *handle)
{
    RY_IO_TRY(RyIOWriteUInt16(uint16_t(points.size()), handle));
    for (const RyPoint &point : points)
    {
        // A separator moved by a group's scroll would read back as a point.
        bool separator = point.x == kRyPointSeparator && point.y == kRyPointSeparator;
        RyPoint shift = separator ? RyPoint{0, 0} : offset;
        RY_IO_TRY(RyIOWriteInt16(int16_t(point.x + shift.x), handle));
        RY_IO_TRY(RyIOWriteInt16(int16_t(point.y + shift.y), handle));
    }
    return kRyIOStatusNormal;
}

RyIOStatus ReadPoints(std::vector<RyPoint> &r_points, RyIOHandle *handle)
{
    uint16_t count = 0;
    RY_IO_TRY(RyIOReadUInt16(count, handle));
    if (!RyIOHandleHasBytes(handle, uint64_t(count) * 4)) return kRyIOStatusError;
    std::vector<RyPoint> points(count);
    for (RyPoint &point : points)
    {
        RY_IO_TRY(RyIOReadInt16(point.x, handle));
        RY_IO_TRY(RyIOReadInt16(point.y, handle));
    }
    r_points = std::move(points);
    return kRyIOStatusNormal;
}

} // namespace

bool RyGraphic::NeedsExtensions() const
{
    if (m_miter_limit != kDefaultMiterLimit) return true;
    if (m_fill_gradient != nullptr || m_stroke_gradient != nullptr) return true;
    for (int16_t margin : GetMargins())
        if (margin != kStoredDefaultMargin) return true;
    return false;
}

RyIOStatus RyGraphic::Save(RyIOHandle *handle, uint32_t part, bool force_extensions,
                           uint32_t version)
{
    RY_IO_TRY(RyIOWriteUInt8(kRyKindGraphic, handle));
    SetFlag(!RyStringIsEmpty(GetLabel()), kRyGraphicFlagLabel);
    uint32_t flags = GetFlags();
    if (version < kAntialiasFormat) SetFlag(false, kRyGraphicFlagAntialiased);
    RyIOStatus status =
        RyControl::Save(handle, part, force_extensions || NeedsExtensions(), version);
    SetFlags(flags);
    RY_IO_TRY(status);
    RY_IO_TRY(RyIOWriteUInt16(m_angle, handle));
    RY_IO_TRY(RyIOWriteUInt16(m_line_size, handle));
    uint32_t style = GetStyle();
    if (style == kRyGraphicRoundRect) RY_IO_TRY(RyIOWriteUInt16(m_round_radius, handle));
    if (style == kRyGraphicPolygon)
    {
        RY_IO_TRY(RyIOWriteUInt16(m_marker_line_size, handle));
        RY_IO_TRY(WritePoints(m_marker_points, {0, 0}, handle));
    }
    if (IsPointStyle(style))
    {
        RY_IO_TRY(RyIOWriteUInt16(m_arrow_size, handle));
        RY_IO_TRY(WritePoints(m_points, RySaveOffset, handle));
    }
    if (style == kRyGraphicOval)
    {
        RY_IO_TRY(RyIOWriteUInt16(m_start_angle, handle));
        RY_IO_TRY(RyIOWriteUInt16(m_arc_angle, handle));
    }
    if (style == kRyGraphicRegular) RY_IO_TRY(RyIOWriteUInt16(m_poly_sides, handle));
    bool dashes = (flags & kRyGraphicFlagDashes) != 0;
    // The oldest formats read the dash fields of a point style whatever the flag says.
    if (dashes || (version < kArrowSizeFormat && IsPointStyle(style)))
    {
        RY_IO_TRY(RyIOWriteUInt16(uint16_t(m_dashes.size()), handle));
        for (uint8_t length : m_dashes)
            RY_IO_TRY(RyIOWriteUInt8(length, handle));
    }
    if ((flags & kRyGraphicFlagLabel) != 0)
    {
        if (version >= kUnicodeFormat)
            RY_IO_TRY(RyIOWriteStringRef(GetLabel(), handle, true, 2));
        else
            RY_IO_TRY(RyIOWriteEncodedString(GetLabel(), handle, HasUnicodeText(), 2));
    }
    return GetCustomPropertySets().SaveCustomPropertySets(handle, version);
}

RyIOStatus RyGraphic::Load(RyIOHandle *handle, uint32_t version)
{
    RY_IO_TRY(RyControl::Load(handle, version));
    if (version < kAntialiasFormat) SetFlag(false, kRyGraphicFlagAntialiased);
    RY_IO_TRY(RyIOReadUInt16(m_angle, handle));
    RY_IO_TRY(RyIOReadUInt16(m_line_size, handle));
    uint32_t style = GetStyle();
    if (style == kRyGraphicRoundRect) RY_IO_TRY(RyIOReadUInt16(m_round_radius, handle));
    if (style == kRyGraphicPolygon)
    {
        RY_IO_TRY(RyIOReadUInt16(m_marker_line_size, handle));
        RY_IO_TRY(ReadPoints(m_marker_points, handle));
    }
    if (IsPointStyle(style))
    {
        RY_IO_TRY(RyIOReadUInt16(m_arrow_size, handle));
        if (version <= kArrowSizeFormat) m_arrow_size = 3;
        RY_IO_TRY(ReadPoints(m_points, handle));
    }
    if (style == kRyGraphicOval)
    {
        RY_IO_TRY(RyIOReadUInt16(m_start_angle, handle));
        RY_IO_TRY(RyIOReadUInt16(m_arc_angle, handle));
    }
    if (style == kRyGraphicRegular) RY_IO_TRY(RyIOReadUInt16(m_poly_sides, handle));
    m_dashes.clear();
    if ((GetFlags() & kRyGraphicFlagDashes) != 0 ||
        (version < kArrowSizeFormat && IsPointStyle(style)))
    {
        uint16_t count = 0;
        RY_IO_TRY(RyIOReadUInt16(count, handle));
        if (!RyIOHandleHasBytes(handle, count)) return kRyIOStatusError;
        std::vector<uint8_t> lengths(count);
        bool any = false;
        for (uint8_t &length : lengths)
        {
            RY_IO_TRY(RyIOReadUInt8(length, handle));
            any = any || length != 0;
        }
        if (any) m_dashes = std::move(lengths);
        SetFlag(any, kRyGraphicFlagDashes);
    }
    m_label.reset();
    if ((GetFlags() & kRyGraphicFlagLabel) != 0)
    {
        RyStringRef label = nullptr;
        RyIOStatus status = version >= kUnicodeFormat
                                ? RyIOReadStringRef(label, handle, true, 2)
                                : RyIOReadEncodedString(label, handle, HasUnicodeText(), 2);
        m_label.reset(label);
        RY_IO_TRY(status);
    }
    m_snapshot.clear();
    ClearVertexCache();
    return GetCustomPropertySets().LoadCustomPropertySets(handle, version);
}

RyIOStatus RyGraphic::SaveExtensions(RyObjectOutputStream &stream, uint32_t part, uint32_t version)
{
    bool miter = m_miter_limit != kDefaultMiterLimit;
    bool margins = false;
    for (int16_t margin : GetMargins())
        margins = margins || margin != kStoredDefaultMargin;
    uint32_t kind = (miter ? kMiterLimitSection : 0u) | (margins ? kMarginsSection : 0u) |
                    (m_fill_gradient == nullptr ? 0u : kFillGradientSection) |
                    (m_stroke_gradient == nullptr ? 0u : kStrokeGradientSection);
    uint32_t length = (miter ? 4u : 0u) + (margins ? 8u : 0u);
    for (const RyGraphicGradient *gradient : {m_fill_gradient.get(), m_stroke_gradient.get()})
        if (gradient != nullptr) length += gradient->GetSavedSize();
    RY_IO_TRY(stream.WriteTag(kind, length));
    if (miter) RY_IO_TRY(stream.WriteFloat32(m_miter_limit));
    for (const RyGraphicGradient *gradient : {m_fill_gradient.get(), m_stroke_gradient.get()})
        if (gradient != nullptr) RY_IO_TRY(gradient->Save(stream));
    if (margins)
        for (uint32_t which : kMarginOrder)
            RY_IO_TRY(stream.WriteUInt16(uint16_t(GetMargins()[which])));
    return RyControl::SaveExtensions(stream, part, version);
}

// A gradient starts as the default for the graphic's rectangle and takes the record over it.
RyIOStatus RyGraphic::LoadGradient(RyObjectInputStream &stream,
                                   std::unique_ptr<RyGraphicGradient> &r_gradient)
{
    auto gradient =
        std::make_unique<RyGraphicGradient>(RyGraphicGradient::CreateDefault(GetRect()));
    RY_IO_TRY(gradient->Load(stream));
    r_gradient = std::move(gradient);
    return kRyIOStatusNormal;
}

RyIOStatus RyGraphic::LoadExtensions(RyObjectInputStream &stream, uint32_t version,
                                     uint32_t byte_count)
{
    if (byte_count == 0) return RyControl::LoadExtensions(stream, version, 0);
    uint32_t kind = 0, length = 0, header = 0;
    RY_IO_TRY(stream.ReadTag(kind, length, header));
    stream.BeginSection();
    // A stored limit is kept as read, so that it is written back the same; drawing copes.
    if ((kind & kMiterLimitSection) != 0) RY_IO_TRY(stream.ReadFloat32(m_miter_limit));
    m_fill_gradient.reset();
    m_stroke_gradient.reset();
    if ((kind & kFillGradientSection) != 0) RY_IO_TRY(LoadGradient(stream, m_fill_gradient));
    if ((kind & kStrokeGradientSection) != 0) RY_IO_TRY(LoadGradient(stream, m_stroke_gradient));
    if ((kind & kMarginsSection) != 0)
        for (uint32_t which : kMarginOrder)
        {
            int16_t margin = 0;
            RY_IO_TRY(stream.ReadInt16(margin));
            SetMargin(which, margin);
        }
    uint64_t used = header;
    if (length != 0)
    {
        RY_IO_TRY(stream.SkipSection(length));
        used += length;
    }
    else
    {
        // A section that gives no length is as long as what was read of it.
        used +=
            ((kind & kMiterLimitSection) != 0 ? 4 : 0) + ((kind & kMarginsSection) != 0 ? 8 : 0);
        for (const RyGraphicGradient *gradient : {m_fill_gradient.get(), m_stroke_gradient.get()})
            if (gradient != nullptr) used += gradient->GetSavedSize();
    }
    if (used > byte_count) return kRyIOStatusError;
    return RyControl::LoadExtensions(stream, version, uint32_t(byte_count - used));
}

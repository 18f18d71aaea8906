// The EPS object's record in a stack file: kind byte 19, the object record, the PostScript
// text with its size, the prolog, the scales, the bounding box, the preview image when kept,
// the current page, the page offsets and the custom property sets. Counts are checked against
// what the stream still holds before anything is allocated for them.
#include <cmath>
#include <memory>

#include "controls/eps/eps.h"
#include "controls/image/image.h"
#include "foundation/values/memory.h"
#include "objects/io/handle.h"
#include "objects/io/primitives.h"
#include "stack/control/kinds.h"

namespace
{

enum : uint32_t
{
    kPagelessFormat = 1300,
};

constexpr double kScaleUnit = 65535;

// A scale read back is the stored integer over 65535, which times 65535 may land a rounding
// error short of that integer: the nudge away from zero writes it as it was read.
int32_t StoredScale(double scale)
{
    double product = scale * kScaleUnit;
    double stored = std::trunc(product + product * 1e-9);
    if (!(std::fabs(stored) < 2147483647.0)) return 0;
    return int32_t(stored);
}

} // namespace

RyIOStatus RyEPS::Save(RyIOHandle *handle, uint32_t part, bool force_extensions, uint32_t version)
{
    RY_IO_TRY(RyIOWriteUInt8(kRyKindEps, handle));
    SetFlag(m_image != nullptr, kRyEPSFlagRetainImage);
    RY_IO_TRY(RyControl::Save(handle, part, force_extensions, version));
    RY_IO_TRY(RyIOWriteUInt32(uint32_t(m_postscript.size()), handle));
    if (!m_postscript.empty())
        RY_IO_TRY(RyIOWriteBytes(m_postscript.data(), m_postscript.size(), 1, handle));
    RY_IO_TRY(RyIOWriteCString(m_prolog.c_str(), handle));
    RY_IO_TRY(RyIOWriteInt32(StoredScale(m_x_scale), handle));
    if ((GetFlags() & kRyEPSFlagScaleIndependently) != 0)
        RY_IO_TRY(RyIOWriteInt32(StoredScale(m_y_scale), handle));
    for (int16_t value : {m_reserved, m_x_offset, m_y_offset})
        RY_IO_TRY(RyIOWriteInt16(value, handle));
    RY_IO_TRY(RyIOWriteUInt16(m_x_extent, handle));
    RY_IO_TRY(RyIOWriteUInt16(m_y_extent, handle));
    if (m_image != nullptr) RY_IO_TRY(m_image->Save(handle, part, force_extensions, version));
    if (version > kPagelessFormat)
    {
        RY_IO_TRY(RyIOWriteUInt16(m_current_page, handle));
        RY_IO_TRY(RyIOWriteUInt16(uint16_t(m_page_offsets.size()), handle));
        for (uint32_t offset : m_page_offsets)
            RY_IO_TRY(RyIOWriteUInt32(offset, handle));
    }
    return GetCustomPropertySets().SaveCustomPropertySets(handle, version);
}

RyIOStatus RyEPS::Load(RyIOHandle *handle, uint32_t version)
{
    RY_IO_TRY(RyControl::Load(handle, version));
    uint32_t size = 0;
    RY_IO_TRY(RyIOReadUInt32(size, handle));
    if (!RyIOHandleHasBytes(handle, size)) return kRyIOStatusError;
    m_postscript.assign(size, '\0');
    if (size != 0) RY_IO_TRY(RyIOReadBytes(m_postscript.data(), size, handle));
    char *prolog = nullptr;
    RyIOStatus status = RyIOReadRawCString(prolog, handle);
    m_prolog = prolog != nullptr ? prolog : "";
    RyMemoryDeallocate(prolog);
    RY_IO_TRY(status);
    int32_t scale = 0;
    RY_IO_TRY(RyIOReadInt32(scale, handle));
    m_x_scale = m_y_scale = scale / kScaleUnit;
    if ((GetFlags() & kRyEPSFlagScaleIndependently) != 0)
    {
        RY_IO_TRY(RyIOReadInt32(scale, handle));
        m_y_scale = scale / kScaleUnit;
    }
    for (int16_t *value : {&m_reserved, &m_x_offset, &m_y_offset})
        RY_IO_TRY(RyIOReadInt16(*value, handle));
    RY_IO_TRY(RyIOReadUInt16(m_x_extent, handle));
    RY_IO_TRY(RyIOReadUInt16(m_y_extent, handle));
    m_image.reset();
    if ((GetFlags() & kRyEPSFlagRetainImage) != 0)
    {
        uint8_t kind = 0;
        RY_IO_TRY(RyIOReadUInt8(kind, handle));
        if (kind != kRyKindImage) return kRyIOStatusError;
        auto image = std::make_unique<RyImage>();
        image->SetOwner(this);
        RY_IO_TRY(image->Load(handle, version));
        m_image = std::move(image);
    }
    m_page_offsets.clear();
    if (version > kPagelessFormat)
    {
        RY_IO_TRY(RyIOReadUInt16(m_current_page, handle));
        uint16_t count = 0;
        RY_IO_TRY(RyIOReadUInt16(count, handle));
        if (!RyIOHandleHasBytes(handle, uint64_t(count) * 4)) return kRyIOStatusError;
        m_page_offsets.resize(count);
        for (uint32_t &offset : m_page_offsets)
            RY_IO_TRY(RyIOReadUInt32(offset, handle));
    }
    return GetCustomPropertySets().LoadCustomPropertySets(handle, version);
}

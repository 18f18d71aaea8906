// The scrollbar's record in a stack file: kind byte 15, the object record, then, when the
// values are saved, the position, thumb size and increments scaled onto 0 to 65535, and with a
// custom range its two texts and the number format; the custom property sets close it. A
// record without values (older files, and the bars groups wrote before) reads as the defaults.
#include <cmath>

#include "controls/scrollbar/scrollbar.h"
#include "foundation/values/error.h"
#include "objects/io/handle.h"
#include "objects/io/primitives.h"
#include "objects/utilities/numbers.h"
#include "stack/control/kinds.h"
#include "stack/window/engine_view.h"

namespace
{

enum : uint32_t
{
    kUnicodeFormat = 7000,
    kOldestRectFormat = 2000,
    kShowValueInset = 4,
};

constexpr double kScale = 65535;

// The low 16 bits of the truncated value, as the format has always kept them; a value past
// what 64 bits hold keeps none. A value read back is the stored integer times d, then times
// 1 / d on the way out, which may land a rounding error short of that integer: the nudge away
// from zero keeps a loaded record writing the bytes it was read from.
uint16_t Low16(double value)
{
    if (!(std::fabs(value) < 9.0e18)) return 0;
    return uint16_t(int64_t(value + value * 1e-9));
}

double TextValue(RyStringRef text, double fallback)
{
    // A custom range set only through the number format writes empty texts; they stand for the
    // default ends, not for a range of 0 to 0.
    if (RyStringIsEmpty(text)) return fallback;
    double value = 0;
    if (!RyParseRealString(text, value, false))
    {
        RyErrorReset();
        return 0;
    }
    return value;
}

RyRectangle Shrink(const RyRectangle &rect, int32_t amount)
{
    int32_t width = int32_t(rect.width) - 2 * amount;
    int32_t height = int32_t(rect.height) - 2 * amount;
    return {int16_t(rect.x + amount), int16_t(rect.y + amount), uint16_t(width > 0 ? width : 0),
            uint16_t(height > 0 ? height : 0)};
}

} // namespace

RyIOStatus RyScrollbar::Save(RyIOHandle *handle, uint32_t part, bool force_extensions,
                             uint32_t version)
{
    RY_IO_TRY(RyIOWriteUInt8(kRyKindScrollbar, handle));
    RY_IO_TRY(RyControl::Save(handle, part, force_extensions, version));
    uint32_t flags = GetFlags();
    if ((flags & kRyScrollbarFlagValuesSaved) != 0)
    {
        double range = m_end_value - m_start_value;
        double e = range == 0 ? 0 : kScale / range;
        for (double value : {(m_thumb_pos - m_start_value) * e, m_thumb_size * e,
                             m_line_increment * e, m_page_increment * e})
            RY_IO_TRY(RyIOWriteUInt16(Low16(value), handle));
        if ((flags & kRyScrollbarFlagCustomRange) != 0)
        {
            for (RyStringRef text : {GetStartText(), GetEndText()})
                RY_IO_TRY(version >= kUnicodeFormat
                              ? RyIOWriteStringRef(text, handle, true, 2)
                              : RyIOWriteEncodedString(text, handle, HasUnicodeText(), 2));
            for (int16_t number : m_number_format)
                RY_IO_TRY(RyIOWriteInt16(number, handle));
        }
    }
    return GetCustomPropertySets().SaveCustomPropertySets(handle, version);
}

RyIOStatus RyScrollbar::Load(RyIOHandle *handle, uint32_t version)
{
    RY_IO_TRY(RyControl::Load(handle, version));
    // A bar from a file keeps the size it was saved with.
    m_opened_once = true;
    uint32_t flags = GetFlags();
    if ((flags & kRyScrollbarFlagValuesSaved) != 0)
    {
        uint16_t stored[4];
        for (uint16_t &value : stored)
            RY_IO_TRY(RyIOReadUInt16(value, handle));
        if ((flags & kRyScrollbarFlagCustomRange) != 0)
        {
            for (RyOwned<RyString> *text : {&m_start_text, &m_end_text})
            {
                RyStringRef read = nullptr;
                RyIOStatus status = version >= kUnicodeFormat
                                        ? RyIOReadStringRef(read, handle, true, 2)
                                        : RyIOReadEncodedString(read, handle, HasUnicodeText(), 2);
                text->reset(read);
                RY_IO_TRY(status);
            }
            m_start_value = TextValue(GetStartText(), 0);
            m_end_value = TextValue(GetEndText(), kScale);
            for (int16_t &number : m_number_format)
                RY_IO_TRY(RyIOReadInt16(number, handle));
        }
        double d = (m_end_value - m_start_value) / kScale;
        m_thumb_pos = d * stored[0] + m_start_value;
        // A reversed range wrote its positive thumb size scaled by a negative factor, so the
        // stored bits are the low 16 of a negative number.
        if (d < 0 && stored[1] != 0)
            m_thumb_size = (65536.0 - stored[1]) * -d;
        else
            m_thumb_size = stored[1] * d;
        m_line_increment = stored[2] * d;
        m_page_increment = stored[3] * d;
    }
    if (version <= kOldestRectFormat)
    {
        // Those formats kept the focus border, and a horizontal value text's room, inside it.
        int32_t amount = (flags & kRyObjectFlagTraversalOn) != 0 ? RyFocusBorderWidth : 0;
        if ((flags & kRyScrollbarFlagShowValue) != 0 && (flags & kRyScrollbarFlagHorizontal) != 0)
            amount += kShowValueInset;
        if (amount != 0) RyObject::SetRect(Shrink(GetRect(), amount));
    }
    return GetCustomPropertySets().LoadCustomPropertySets(handle, version);
}

// The gradient record itself: its defaults, the ramp's text form, the stack-file record and the
// way its points follow the graphic's content rectangle.
#include "controls/graphic/gradient.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "objects/utilities/numbers.h"
#include "script/number_text.h"

namespace
{

// Colours are packed with alpha in the top byte, then red, green and blue, the same layout
// ParseRamp builds and FormatRamp takes apart.
constexpr uint32_t kOpaqueBlack = 0xFF000000u;
constexpr uint32_t kOpaqueWhite = 0xFFFFFFFFu;

// The stored flag byte packs the fields the other way round from the one kept in memory.
uint8_t StoredFlags(uint8_t flags)
{
    // Stored, the kind takes the high four bits, the quality bits 2 and 3, mirror bit 1 and wrap
    // bit 0. Kind 2 with quality 1, mirrored and not wrapped, gives 32 + 4 + 2 = 0x26, which
    // KeptFlags splits back into the same fields.
    uint32_t kind = flags & RyGradientFill::kKindMask;
    uint32_t quality =
        uint32_t(flags & RyGradientFill::kQualityMask) >> RyGradientFill::kQualityShift;
    uint32_t mirror = (flags & RyGradientFill::kMirror) != 0 ? 1 : 0;
    uint32_t wrap = (flags & RyGradientFill::kWrap) != 0 ? 1 : 0;
    return uint8_t(kind << 4 | quality << 2 | mirror << 1 | wrap);
}

uint8_t KeptFlags(uint8_t stored)
{
    // The kind is not checked against the known ones, so a record with an unnamed kind loads and
    // keeps that number.
    uint32_t kind = stored >> 4, quality = (stored >> 2) & 3;
    uint32_t mirror = (stored & 2) != 0 ? RyGradientFill::kMirror : 0;
    uint32_t wrap = (stored & 1) != 0 ? RyGradientFill::kWrap : 0;
    return uint8_t(kind | quality << RyGradientFill::kQualityShift | mirror | wrap);
}

bool StartsNumber(char c)
{
    // ParseRamp uses this to find where the next line's position begins.
    return RyNumberCharIsDigit(c) || c == '+' || c == '-';
}

uint32_t ClampByte(int32_t value)
{
    // Out-of-range channels go to the nearer end: 300 becomes 255 and -5 becomes 0.
    return uint32_t(std::clamp(value, 0, 255));
}

int16_t Scale(int32_t origin, int16_t captured, uint16_t side, uint16_t capture_side)
{
    // The product is taken in 64 bits and the division drops the fraction. A point captured 50
    // into a side of 200 lands at 10 + 50 * 300 / 200 = 85 for an origin of 10 and a side of 300.
    // The captured side must not be zero; FollowContent checks that before calling.
    return int16_t(origin + int64_t(captured) * side / capture_side);
}

} // namespace

RyGraphicGradient RyGraphicGradient::CreateDefault(const RyRectangle &rect)
{
    RyGraphicGradient gradient;
    // For a rectangle of 100 by 80 at the origin, from is (50,40), to is (87,40) and via is
    // (50,70), the halves being dropped by whole-number division.
    int32_t x = rect.x, y = rect.y, w = rect.width, h = rect.height;
    gradient.m_points[kFrom] = {int16_t(x + w / 2), int16_t(y + h / 2)};
    gradient.m_points[kTo] = {int16_t(x + (7 * w) / 8), int16_t(y + h / 2)};
    gradient.m_points[kVia] = {int16_t(x + w / 2), int16_t(y + (7 * h) / 8)};
    gradient.m_stops = {{0, kOpaqueBlack}, {kRampEnd, kOpaqueWhite}};
    return gradient;
}

RyGraphicGradient RyGraphicGradient::Copy() const
{
    RyGraphicGradient copy = *this;
    // Dropping the flag is enough: the captured points and rectangle are copied too, but nothing
    // reads them until FollowContent has overwritten them.
    copy.m_captured = false;
    return copy;
}

void RyGraphicGradient::SetKind(uint32_t kind)
{
    // Masking keeps a kind that is too large from spilling into the quality, mirror and wrap bits
    // beside it.
    m_flags = uint8_t((m_flags & ~RyGradientFill::kKindMask) | (kind & RyGradientFill::kKindMask));
}

void RyGraphicGradient::SetQuality(uint32_t quality)
{
    m_flags = uint8_t((m_flags & ~RyGradientFill::kQualityMask) |
                      ((quality << RyGradientFill::kQualityShift) & RyGradientFill::kQualityMask));
}

void RyGraphicGradient::SetRepeat(uint32_t repeat)
{
    // Clamping comes before the narrowing to a byte, or 256 would turn into 0. Here 0 gives 1 and
    // 256 gives 255.
    m_repeat = uint8_t(std::clamp<uint32_t>(repeat, 1, 255));
}

void RyGraphicGradient::SetPoint(Handle which, RyPoint point)
{
    m_points[which] = point;
    // With the capture kept, the next FollowContent would work from the old captured positions and
    // overwrite the point just set.
    m_captured = false;
}

void RyGraphicGradient::Offset(int32_t dx, int32_t dy)
{
    // The capture stays valid through a move, as its points are relative to the content
    // rectangle's corner and FollowContent adds the new corner itself.
    for (RyPoint &point : m_points)
        point = {int16_t(point.x + dx), int16_t(point.y + dy)};
}

bool RyGraphicGradient::ParseRamp(std::string_view text, std::vector<RyGradientStop> &r_stops)
{
    std::vector<RyGradientStop> stops;
    const char *const start = text.data();
    const char *cursor = start;
    uint32_t length = uint32_t(text.size());
    bool all = true;
    // The cap matches the single byte Save writes for the count; text after the 255th stop is
    // ignored.
    while (length != 0 && stops.size() < kMaxStops)
    {
        bool ok = false;
        double position = RyParseRealChars(cursor, length, ',', ok, false);
        all = all && ok;
        // The test is written as a negation so that a position that is not a number also becomes
        // 0.
        if (!(position >= 0.0)) position = 0.0;
        position = std::min(position, 1.0);
        // The small addition makes up for the five decimals of the text before the fraction is
        // cut: 0.50001 gives 32768.48 and so 32768, the stop FormatRamp prints that way. At 1.0
        // the result is still 65535.
        uint32_t offset = uint32_t(std::trunc((position + 0.000005) * kRampEnd));
        uint32_t channels[4] = {0, 0, 0, 255};
        for (uint32_t i = 0; i < 3; i++)
        {
            channels[i] = ClampByte(RyParseIntegerChars(cursor, length, ',', ok, false, false));
            all = all && ok;
        }
        // A line that goes on past its blue has an alpha.
        if (length != 0 && cursor != start && cursor[-1] != '\n')
        {
            channels[3] = ClampByte(RyParseIntegerChars(cursor, length, ',', ok, false, false));
            all = all && ok;
        }
        // Blank lines, spaces and other leftovers are passed over until something that can begin a
        // number.
        while (length != 0 && !StartsNumber(*cursor))
            cursor++, length--;
        uint32_t color = channels[3] << 24 | channels[0] << 16 | channels[1] << 8 | channels[2];
        stops.push_back({offset, color});
    }
    // The sort is stable so that two stops at the same offset, a hard edge between colours, keep
    // the order of the text.
    std::stable_sort(stops.begin(), stops.end(),
                     [](const RyGradientStop &a, const RyGradientStop &b)
                     { return a.offset < b.offset; });
    r_stops = std::move(stops);
    return all;
}

// The position is printed to five decimals after adding half a unit of the fifth, rounded in
// whole numbers (half to even) so that no binary rounding moves it: each position then reads
// back as its stop.
std::string RyGraphicGradient::FormatRamp(const std::vector<RyGradientStop> &stops)
{
    std::string text;
    for (const RyGradientStop &stop : stops)
    {
        // (offset / 65535 + 0.000005) × 100000 as a fraction.
        const uint64_t denominator = 2 * uint64_t(kRampEnd);
        // Multiplied out, the sum is (200000 × offset + 65535) / 131070. Offset 32768 gives 50001
        // and a rest of 34465, under half, so it prints as 0.50001.
        uint64_t numerator = uint64_t(200000) * stop.offset + kRampEnd;
        uint64_t units = numerator / denominator, twice_rest = 2 * (numerator % denominator);
        // Both ends of the ramp are exact ties: offset 0 gives 0.5 and 65535 gives 100000.5.
        // Rounding to even prints them as 0.00000 and 1.00000.
        if (twice_rest > denominator || (twice_rest == denominator && units % 2 == 1)) units++;
        uint32_t alpha = stop.color >> 24;
        char line[64];
        int written =
            alpha == 255
                ? std::snprintf(line, sizeof line, "%u.%05u,%u,%u,%u", unsigned(units / 100000),
                                unsigned(units % 100000), (stop.color >> 16) & 0xFF,
                                (stop.color >> 8) & 0xFF, stop.color & 0xFF)
                : std::snprintf(line, sizeof line, "%u.%05u,%u,%u,%u,%u", unsigned(units / 100000),
                                unsigned(units % 100000), (stop.color >> 16) & 0xFF,
                                (stop.color >> 8) & 0xFF, stop.color & 0xFF, alpha);
        if (!text.empty()) text += '\n';
        text.append(line, size_t(written));
    }
    return text;
}

RyIOStatus RyGraphicGradient::Save(RyObjectOutputStream &stream) const
{
    RY_IO_TRY(stream.WriteUInt8(StoredFlags(m_flags)));
    RY_IO_TRY(stream.WriteUInt8(m_repeat));
    // The count has to fit one byte, or the record would announce fewer stops than follow it.
    RY_IO_TRY(stream.WriteUInt8(uint8_t(m_stops.size())));
    for (const RyPoint &point : m_points)
    {
        RY_IO_TRY(stream.WriteUInt16(uint16_t(point.x)));
        RY_IO_TRY(stream.WriteUInt16(uint16_t(point.y)));
    }
    for (const RyGradientStop &stop : m_stops)
    {
        RY_IO_TRY(stream.WriteUInt16(uint16_t(stop.offset)));
        RY_IO_TRY(stream.WriteUInt32(stop.color));
    }
    return kRyIOStatusNormal;
}

RyIOStatus RyGraphicGradient::Load(RyObjectInputStream &stream)
{
    // A read that fails part way may already have replaced the repeat and some points, while the
    // stops and flags change only once the whole record has been read.
    uint8_t flags = 0, count = 0;
    RY_IO_TRY(stream.ReadUInt8(&flags));
    RY_IO_TRY(stream.ReadUInt8(&m_repeat));
    RY_IO_TRY(stream.ReadUInt8(&count));
    for (RyPoint &point : m_points)
    {
        RY_IO_TRY(stream.ReadInt16(point.x));
        RY_IO_TRY(stream.ReadInt16(point.y));
    }
    // At most 255 stops of 6 bytes: small enough to take before reading them.
    std::vector<RyGradientStop> stops(count);
    for (RyGradientStop &stop : stops)
    {
        uint16_t offset = 0;
        RY_IO_TRY(stream.ReadUInt16(offset));
        RY_IO_TRY(stream.ReadUInt32(stop.color));
        stop.offset = offset;
    }
    m_stops = std::move(stops);
    m_flags = KeptFlags(flags);
    m_captured = false;
    return kRyIOStatusNormal;
}

void RyGraphicGradient::FollowContent(const RyRectangle &current_content,
                                      const RyRectangle &new_content)
{
    // Later calls scale from this first capture and not from the current points. A point 33 into a
    // width of 100 goes to 3 at width 10 and back to 33 at 100; scaling the 3 would give 30.
    if (!m_captured)
    {
        m_captured = true;
        m_capture_rect = current_content;
        for (uint32_t i = 0; i < 3; i++)
            m_captured_points[i] = {int16_t(m_points[i].x - current_content.x),
                                    int16_t(m_points[i].y - current_content.y)};
    }
    for (uint32_t i = 0; i < 3; i++)
    {
        // A side captured as zero has no proportion to keep, so that coordinate stays as it is and
        // the division is avoided.
        if (m_capture_rect.width != 0)
            m_points[i].x = Scale(new_content.x, m_captured_points[i].x, new_content.width,
                                  m_capture_rect.width);
        if (m_capture_rect.height != 0)
            m_points[i].y = Scale(new_content.y, m_captured_points[i].y, new_content.height,
                                  m_capture_rect.height);
    }
}

void RyGraphicGradient::FlipCaptureHorizontally()
{
    // Only the capture is mirrored, so 30 in a width of 100 becomes 70; the current points move
    // when FollowContent next runs. Without a capture there is nothing to turn over.
    if (!m_captured) return;
    for (RyPoint &point : m_captured_points)
        point.x = int16_t(m_capture_rect.width - point.x);
}

void RyGraphicGradient::FlipCaptureVertically()
{
    if (!m_captured) return;
    for (RyPoint &point : m_captured_points)
        point.y = int16_t(m_capture_rect.height - point.y);
}

const RyGradientFill &RyGraphicGradient::GetFill()
{
    // A record may hold a repeat of 0 and stops out of order; neither reaches the shader, and
    // the record keeps them as read so that it writes back the same.
    auto by_offset = [](const RyGradientStop &a, const RyGradientStop &b)
    { return a.offset < b.offset; };
    // The view points into one of the two stop vectors, so after the stops change it must be
    // fetched again before its ramp is read.
    const RyGradientStop *ramp = m_stops.data();
    if (!std::is_sorted(m_stops.begin(), m_stops.end(), by_offset))
    {
        m_drawn_stops = m_stops;
        std::stable_sort(m_drawn_stops.begin(), m_drawn_stops.end(), by_offset);
        ramp = m_drawn_stops.data();
    }
    // The same member is refilled on each call, so a reference from an earlier call sees the new
    // values.
    m_fill = {m_flags,
              std::max<uint8_t>(m_repeat, 1),
              uint8_t(m_stops.size()),
              m_points[kFrom],
              m_points[kTo],
              m_points[kVia],
              m_stops.empty() ? nullptr : ramp};
    return m_fill;
}

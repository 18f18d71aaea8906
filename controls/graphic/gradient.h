// A graphic's fill or stroke gradient: the kind and how it repeats, the three points that place
// it over the graphic, the ramp of colour stops, and the capture that lets the points keep
// their places in the content rectangle through resizes without piling up rounding. The
// drawing context sees it through the RyGradientFill view it keeps beside the stops.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "objects/io/object_stream.h"
#include "stack/drawing/gradient_fill.h"

class RyExecContext;
struct RyExecValue;

enum RyGradientQuality : uint8_t
{
    kRyGradientQualityNormal = 0,
    kRyGradientQualityGood = 1,
};

class RyGraphicGradient
{
  public:
    // The bytes of a record before its stops, and of each stop.
    static constexpr uint32_t kRecordHeaderSize = 15;
    static constexpr uint32_t kRecordStopSize = 6;
    static constexpr uint32_t kMaxStops = 255;
    // The last stop's offset.
    static constexpr uint32_t kRampEnd = 65535;

    // Linear, black to white, from the centre to seven eighths across and down.
    static RyGraphicGradient CreateDefault(const RyRectangle &rect);
    // Everything but the capture, which a copy has to take afresh.
    RyGraphicGradient Copy() const;

    uint32_t GetKind() const { return m_flags & RyGradientFill::kKindMask; }
    void SetKind(uint32_t kind);
    uint32_t GetQuality() const
    {
        return uint32_t(m_flags & RyGradientFill::kQualityMask) >> RyGradientFill::kQualityShift;
    }
    void SetQuality(uint32_t quality);
    bool IsMirrored() const { return (m_flags & RyGradientFill::kMirror) != 0; }
    void SetMirrored(bool on) { SetFlag(RyGradientFill::kMirror, on); }
    bool IsWrapped() const { return (m_flags & RyGradientFill::kWrap) != 0; }
    void SetWrapped(bool on) { SetFlag(RyGradientFill::kWrap, on); }
    uint8_t GetRepeat() const { return m_repeat; }
    // 1 to 255.
    void SetRepeat(uint32_t repeat);

    // Handles: 0 from (the origin), 1 to, 2 via.
    enum Handle : uint32_t
    {
        kFrom = 0,
        kTo = 1,
        kVia = 2,
    };
    RyPoint GetPoint(Handle which) const { return m_points[which]; }
    // Any change of a point by hand drops the capture.
    void SetPoint(Handle which, RyPoint point);
    void Offset(int32_t dx, int32_t dy);

    const std::vector<RyGradientStop> &GetStops() const { return m_stops; }
    void SetStops(std::vector<RyGradientStop> stops) { m_stops = std::move(stops); }
    // One "position,red,green,blue[,alpha]" line per stop; false when any number did not
    // parse, with every stop that was read in r_stops, sorted.
    [[nodiscard]] static bool ParseRamp(std::string_view text,
                                        std::vector<RyGradientStop> &r_stops);
    static std::string FormatRamp(const std::vector<RyGradientStop> &stops);

    // The script form. No gradient reads as the empty array, and each key as empty; an
    // unknown key is 664. The sets work on a copy and install it only when something
    // changed; an empty value or array removes the gradient. False, with the context failed,
    // when the set is refused.
    static void GetArray(RyExecContext &context, const RyGraphicGradient *gradient,
                         RyExecValue &r_value);
    static void GetKey(RyExecContext &context, const RyGraphicGradient *gradient, RyNameRef key,
                       RyExecValue &r_value);
    [[nodiscard]] static bool SetArray(RyExecContext &context,
                                       std::unique_ptr<RyGraphicGradient> &x_slot,
                                       const RyRectangle &rect, const RyExecValue &value,
                                       bool &r_changed);
    [[nodiscard]] static bool SetKey(RyExecContext &context,
                                     std::unique_ptr<RyGraphicGradient> &x_slot, RyNameRef key,
                                     const RyRectangle &rect, const RyExecValue &value,
                                     bool &r_changed);

    // The record, big-endian: flags, repeat, stop count, the three points, then each stop's
    // offset and colour. Load keeps every byte as read, so a record writes back the same.
    RyIOStatus Save(RyObjectOutputStream &stream) const;
    RyIOStatus Load(RyObjectInputStream &stream);
    uint32_t GetSavedSize() const
    {
        return kRecordHeaderSize + kRecordStopSize * uint32_t(m_stops.size());
    }

    // Points follow a move of the graphic's rectangle as they are, and a resize from the
    // positions they had in the content rectangle when the first resize captured them.
    bool IsCaptured() const { return m_captured; }
    void ReleaseCapture() { m_captured = false; }
    void FollowContent(const RyRectangle &current_content, const RyRectangle &new_content);
    void FlipCaptureHorizontally();
    void FlipCaptureVertically();

    // What the drawing context draws; the view lives as long as the gradient, as a recording
    // context may keep it.
    const RyGradientFill &GetFill();

  private:
    void SetFlag(uint8_t bit, bool on)
    {
        m_flags = on ? uint8_t(m_flags | bit) : uint8_t(m_flags & ~bit);
    }

    uint8_t m_flags = kRyGradientLinear;
    uint8_t m_repeat = 1;
    RyPoint m_points[3] = {};
    bool m_captured = false;
    RyPoint m_captured_points[3] = {};
    RyRectangle m_capture_rect = {0, 0, 0, 0};
    std::vector<RyGradientStop> m_stops;
    // The stops in order for drawing, when the record holds them out of order.
    std::vector<RyGradientStop> m_drawn_stops;
    RyGradientFill m_fill = {};
};

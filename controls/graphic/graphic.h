// The graphic control: a vector shape on a card. One of seven stored shapes (rectangle,
// rounded rectangle, polygon, free-hand curve, oval or arc, regular polygon, line), with a
// fill, a stroke with dashes, caps, joins, arrow heads and vertex markers, and a text label.
// Point styles keep their own point lists, in card coordinates; a point whose x and y are both
// -32768 splits a list into separate runs.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "controls/graphic/edit_tool.h"
#include "controls/graphic/gradient.h"
#include "foundation/values/owned.h"
#include "stack/control/control.h"

// The styles scripts name; only rectangle to line are stored.
enum RyGraphicStyle : uint32_t
{
    kRyGraphicRectangle = 0,
    kRyGraphicRoundRect = 1,
    kRyGraphicPolygon = 2,
    kRyGraphicCurve = 3,
    kRyGraphicOval = 4,
    kRyGraphicRegular = 5,
    kRyGraphicLine = 6,
    kRyGraphicText = 7,
    kRyGraphicArc = 8,
};

enum RyGraphicFillRule : uint32_t
{
    kRyGraphicFillRuleNone = 0,
    kRyGraphicFillRuleNonZero = 1,
    kRyGraphicFillRuleEvenOdd = 2,
};

// Cap and join styles in the numbering of their properties.
enum RyGraphicCapStyle : uint32_t
{
    kRyGraphicCapButt = 1,
    kRyGraphicCapRound = 2,
    kRyGraphicCapSquare = 3,
};
enum RyGraphicJoinStyle : uint32_t
{
    kRyGraphicJoinRound = 0,
    kRyGraphicJoinMiter = 1,
    kRyGraphicJoinBevel = 2,
};

// Graphic bits of the object flags word.
enum : uint32_t
{
    kRyGraphicFlagStyle = 0x7,
    kRyGraphicFlagRoundEnds = 0x4000,
    kRyGraphicFlagJoinRound = 0x8000,
    kRyGraphicFlagJoinMiter = 0x10000,
    kRyGraphicFlagMarkerDrawn = 0x20000,
    kRyGraphicFlagMarkerFilled = 0x40000,
    kRyGraphicFlagDontResize = 0x80000,
    kRyGraphicFlagDashes = 0x100000,
    kRyGraphicFlagStartArrow = 0x200000,
    kRyGraphicFlagEndArrow = 0x400000,
    kRyGraphicFlagShowName = 0x800000,
    kRyGraphicFlagAntialiased = 0x1000000,
    kRyGraphicFlagLabel = 0x2000000,
    kRyGraphicFlagSquareCaps = 0x4000000,
    kRyGraphicFlagFillNone = 0x10000000,
    kRyGraphicFlagFillNonZero = 0x20000000,
};

// The longest point list a graphic keeps.
constexpr uint32_t kRyGraphicMaxPoints = 65535;

class RyGraphic : public RyControl
{
  public:
    RyGraphic();
    ~RyGraphic() override;

    uint32_t GetType() const override { return kRyTypeGraphic; }
    const char *GetTypeName() const override { return "graphic"; }
    const RyPropertyTable *GetPropertyTable() const override;

    // The stored style, 0 to 6.
    uint32_t GetStyle() const { return GetFlags() & kRyGraphicFlagStyle; }
    // The style scripts read: "text" for a rectangle that shows its name with no stroke.
    uint32_t GetScriptStyle() const;
    // "text" and "arc" are stored as a rectangle and an oval with their settings.
    void SetStyle(uint32_t style);
    static bool IsPointStyle(uint32_t style)
    {
        return style == kRyGraphicPolygon || style == kRyGraphicCurve || style == kRyGraphicLine;
    }
    uint32_t GetCapStyle() const;
    void SetCapStyle(uint32_t cap);
    uint32_t GetJoinStyle() const;
    void SetJoinStyle(uint32_t join);
    uint32_t GetFillRule() const;
    void SetFillRule(uint32_t rule);

    uint16_t GetLineSize() const { return m_line_size; }
    void SetLineSize(uint16_t size);
    uint16_t GetAngle() const { return m_angle; }
    uint16_t GetStartAngle() const { return m_start_angle; }
    uint16_t GetArcAngle() const { return m_arc_angle; }
    // The oval's start angle or, for other styles, the regular polygon's turn; any value is
    // taken modulo 360.
    void SetAngle(int64_t angle);
    void SetStartAngle(int64_t angle);
    // 0 to 360.
    void SetArcAngle(int64_t angle);
    uint16_t GetRoundRadius() const { return m_round_radius; }
    void SetRoundRadius(uint16_t radius);
    uint16_t GetArrowSize() const { return m_arrow_size; }
    void SetArrowSize(uint16_t size);
    uint16_t GetPolySides() const { return m_poly_sides; }
    // Fewer than 3 sides become 3.
    void SetPolySides(uint32_t sides);
    uint16_t GetMarkerLineSize() const { return m_marker_line_size; }
    void SetMarkerLineSize(uint16_t size);
    float GetMiterLimit() const { return m_miter_limit; }
    // Raised to at least 1.
    void SetMiterLimit(double limit);
    const std::vector<uint8_t> &GetDashes() const { return m_dashes; }
    // Lengths above 255 are refused; only zeros mean no dashes.
    [[nodiscard]] bool SetDashes(const uint32_t *lengths, uint32_t count);
    // A flag bit of the graphic's own, redrawing when it changed; with recompute the rectangle
    // follows the points first.
    void ChangeGraphicFlag(uint32_t flag, bool on, bool recompute);

    const std::vector<RyPoint> &GetPoints() const { return m_points; }
    const std::vector<RyPoint> &GetMarkerPoints() const { return m_marker_points; }
    // Replaces the points, relative ones given from the content rectangle's top-left; false
    // for more than 65535 points or a filled list whose closed runs would be more.
    [[nodiscard]] bool SetPoints(const RyPoint *points, uint32_t count, bool relative);
    // An empty list turns the markers off, any other on.
    [[nodiscard]] bool SetMarkerPoints(const RyPoint *points, uint32_t count);
    // Turns the filled flag on or off; false when closing the runs fails.
    [[nodiscard]] bool SetFilled(bool filled);
    // Moves one point; with recompute the rectangle follows and the graphic redraws.
    void SetPoint(uint32_t index, int16_t x, int16_t y, bool recompute);
    // Appends each run's first point to a run of a polygon that does not end on it; false
    // when the list would grow past 65535 points.
    [[nodiscard]] bool CloseRuns(std::vector<RyPoint> &x_points) const;

    RyStringRef GetLabel() const { return m_label != nullptr ? m_label.get() : kRyEmptyString; }
    void SetLabel(RyStringRef label);
    // The label, or the name when the label is empty; retained for the caller.
    RyStringRef GetEffectiveLabel() const;

    // The room around the content rectangle that the stroke, caps, arrows and markers need.
    RyRectangle GetOuterRect(const RyRectangle &content) const;
    RyRectangle GetContentRect(const RyRectangle &outer) const;
    void ComputeRectFromPoints();
    void ClearVertexCache() { m_vertices.clear(); }
    // The redraw that ends every change, from the rectangle before it.
    void Changed(const RyRectangle &old);

    // Outlines of the shape styles.
    std::vector<RyPoint> ComputeRegularVertices() const;
    std::vector<RyPoint> GetRectanglePoints() const;
    [[nodiscard]] bool GetRoundRectPoints(std::vector<RyPoint> &r_points) const;
    [[nodiscard]] bool GetOvalPoints(std::vector<RyPoint> &r_points) const;

    RyGraphicGradient *GetFillGradient() const { return m_fill_gradient.get(); }
    RyGraphicGradient *GetStrokeGradient() const { return m_stroke_gradient.get(); }
    // The fillGradient or strokeGradient property, whole (a null key) or one key of it.
    void GetGradientProperty(RyExecContext &context, bool stroke, RyNameRef key,
                             RyExecValue &r_value) const;
    // A set that leaves a gradient clears the colour and pattern it stands in for, so that
    // the gradient is what is drawn; false, with the context failed, when it is refused.
    [[nodiscard]] bool SetGradientProperty(RyExecContext &context, bool stroke, RyNameRef key,
                                           const RyExecValue &value);
    // Installs a gradient as it stands, as a record read from a file does.
    void SetGradient(bool stroke, RyGraphicGradient gradient);
    // A colour or pattern set takes the gradient it replaces away.
    void RemoveGradient(bool stroke);
    // Moves with the rectangle, or keeps its place in the content rectangle through a resize.
    void RelayoutGradient(RyGraphicGradient &gradient, const RyRectangle &rect) const;

    // The edit mode's tool, or none; a gradient mode without its gradient makes no tool.
    uint32_t GetEditMode() const
    {
        return m_edit_tool != nullptr ? m_edit_tool->GetEditMode() : kRyGraphicEditNone;
    }
    void SetEditMode(uint32_t mode);
    RyEditTool *GetEditTool() const { return m_edit_tool.get(); }

    bool MouseMove(int16_t x, int16_t y) override;
    bool MouseDown(uint32_t button) override;
    bool MouseUp(uint32_t button, bool released_outside) override;
    bool MouseDoubleUp(uint32_t button) override;
    // While a polygon, curve or line is drawn point by point.
    bool IsAddingPoints() const { return m_adding_points; }

    void SetRect(const RyRectangle &rect) override;
    bool Intersects(const RyRectangle &probe) override;
    void FlipHorizontally() override;
    void FlipVertically() override;
    void Draw(RyContext &context, const RyRectangle &dirty, bool isolated, bool sprite) override;
    RyControl *Clone(bool attach, uint32_t placement, bool invisible) override;

    RyIOStatus Save(RyIOHandle *handle, uint32_t part, bool force_extensions,
                    uint32_t version) override;
    RyIOStatus SaveExtensions(RyObjectOutputStream &stream, uint32_t part,
                              uint32_t version) override;
    RyIOStatus Load(RyIOHandle *handle, uint32_t version) override;
    RyIOStatus LoadExtensions(RyObjectInputStream &stream, uint32_t version,
                              uint32_t byte_count) override;

  private:
    RyGraphic(const RyGraphic &source);
    RyIOStatus LoadGradient(RyObjectInputStream &stream,
                            std::unique_ptr<RyGraphicGradient> &r_gradient);
    // The extent for the content rectangle's sides, from the style, stroke, caps and arrows.
    int32_t GetExtent() const;
    // Bounding box of the marker points, separators left out; false when there are none.
    bool GetMarkerBox(int32_t &r_left, int32_t &r_top, int32_t &r_right, int32_t &r_bottom) const;
    // One coordinate of a snapshot point in a content rectangle's side.
    int16_t RescaleSnapshot(int16_t value, size_t index, uint16_t side, int16_t origin,
                            uint16_t target, bool horizontal) const;
    bool HitsShape(int16_t px, int16_t py);
    void FillShape(RyContext &context, const RyRectangle &frame);
    void StrokeShape(RyContext &context, const RyRectangle &frame);
    void DrawMarkers(RyContext &context);
    // The effective label, a line per line feed, aligned by the text-alignment bits.
    void DrawLabel(RyContext &context, const RyRectangle &frame);
    void FillPoints(RyContext &context, const std::vector<RyPoint> &points);
    void StrokePoints(RyContext &context, const std::vector<RyPoint> &points);
    void DrawArrowHead(RyContext &context, RyPoint from, RyPoint to);
    // The stored limit, or 10 for one that is not a number of at least 1 (a record may hold
    // any).
    double GetDrawnMiterLimit() const
    {
        return m_miter_limit >= 1.0f && m_miter_limit <= 1e30f ? double(m_miter_limit) : 10.0;
    }
    // The first move of a new point-style graphic starts its points at the rectangle's corner.
    void StartPoints();
    void MovePoint(int16_t x, int16_t y);
    // The press that ends a polygon's entry, as a release of the pointer tool.
    void EndPolygon();
    // Redraws where the edit tool's handles are, when the graphic shows.
    void RedrawEditHandles();
    // A gradient tool ends with its gradient: the mode reads "none" again.
    void EndGradientTool(bool stroke);
    // Whether the extension section has anything to hold.
    bool NeedsExtensions() const;

    uint16_t m_line_size = 1;
    uint16_t m_angle = 0;
    uint16_t m_start_angle = 0;
    uint16_t m_arc_angle = 360;
    uint16_t m_round_radius = 15;
    uint16_t m_arrow_size = 3;
    uint16_t m_poly_sides = 4;
    uint16_t m_marker_line_size = 1;
    std::vector<uint8_t> m_dashes;
    std::vector<RyPoint> m_vertices;
    std::vector<RyPoint> m_points;
    std::vector<RyPoint> m_marker_points;
    // The points relative to the snapshot rectangle's top-left, made by the first rescale, so
    // that resizing back and forth never works from rounded points.
    std::vector<RyPoint> m_snapshot;
    RyRectangle m_snapshot_rect = {0, 0, 0, 0};
    RyOwned<RyString> m_label;
    float m_miter_limit = 10.0f;
    std::unique_ptr<RyGraphicGradient> m_fill_gradient;
    std::unique_ptr<RyGraphicGradient> m_stroke_gradient;
    std::unique_ptr<RyEditTool> m_edit_tool;
    // Point entry: the most points it takes, and where the segment being drawn starts.
    bool m_adding_points = false;
    uint32_t m_capacity = 0;
    RyPoint m_anchor = {0, 0};
};

// Makes the stack-file readers build graphics for their kind byte.
void RyGraphicRegisterKind();

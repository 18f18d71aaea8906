// The graphic's edit modes: handles on the card that drag the three points of a gradient or the
// graphic's own points. A tool belongs to its graphic, which hands it presses, moves and
// releases in card coordinates, asks it for hits and for the area its handles cover, and ends
// it when the mode changes or the gradient it edits goes away.
#pragma once

#include <cstdint>

#include "controls/graphic/gradient.h"
#include "platform/interface/screen_types.h"

class RyContext;
class RyGraphic;

enum RyGraphicEditMode : uint32_t
{
    kRyGraphicEditNone = 0,
    kRyGraphicEditFillGradient = 1,
    kRyGraphicEditStrokeGradient = 2,
    kRyGraphicEditPolygon = 3,
};

class RyEditTool
{
  public:
    virtual ~RyEditTool() = default;
    // Starts a drag when a handle is under the point.
    virtual bool MouseDown(int16_t x, int16_t y, uint32_t button) = 0;
    // While dragging moves the handle; otherwise whether the point is over a handle.
    virtual bool MouseMove(int16_t x, int16_t y) = 0;
    // Ends the drag; false when none was in progress.
    virtual bool MouseUp(int16_t x, int16_t y, uint32_t button) = 0;
    virtual void Draw(RyContext &context) = 0;
    // The handle containing the point, or -1.
    virtual int32_t HitHandle(int16_t x, int16_t y) = 0;
    // Every handle's square together.
    virtual RyRectangle GetBounds() = 0;
    virtual uint32_t GetEditMode() const = 0;

  protected:
    // A handle: the selection handle's square centred on the point.
    static RyRectangle HandleAt(RyPoint point);
};

// Handles 0 from, 1 to and 2 via of the fill or stroke gradient. The tool finds its gradient
// through the graphic each time, so it never holds on to one that is gone.
class RyGradientEditTool : public RyEditTool
{
  public:
    RyGradientEditTool(RyGraphic &graphic, uint32_t mode) : m_mode(mode), m_graphic(graphic) {}

    bool MouseDown(int16_t x, int16_t y, uint32_t button) override;
    bool MouseMove(int16_t x, int16_t y) override;
    bool MouseUp(int16_t x, int16_t y, uint32_t button) override;
    void Draw(RyContext &context) override;
    int32_t HitHandle(int16_t x, int16_t y) override;
    RyRectangle GetBounds() override;
    uint32_t GetEditMode() const override { return m_mode; }

    // Where via goes when to moves from a remembered to: turned and scaled with to about from,
    // in 64 bits so that no span of 16-bit coordinates overflows.
    static RyPoint TurnVia(RyPoint from, RyPoint old_to, RyPoint old_via, RyPoint new_to);

  private:
    RyGraphicGradient *Gradient() const;

    uint32_t m_mode;
    RyGraphic &m_graphic;
    int32_t m_dragged = -1;
    int32_t m_offset_x = 0;
    int32_t m_offset_y = 0;
    RyPoint m_old_to = {0, 0};
    RyPoint m_old_via = {0, 0};
};

// A handle per point of the graphic; the shared end of a closed run drags both its ends.
class RyPointEditTool : public RyEditTool
{
  public:
    explicit RyPointEditTool(RyGraphic &graphic) : m_graphic(graphic) {}

    bool MouseDown(int16_t x, int16_t y, uint32_t button) override;
    bool MouseMove(int16_t x, int16_t y) override;
    bool MouseUp(int16_t x, int16_t y, uint32_t button) override;
    void Draw(RyContext &context) override;
    int32_t HitHandle(int16_t x, int16_t y) override;
    RyRectangle GetBounds() override;
    uint32_t GetEditMode() const override { return kRyGraphicEditPolygon; }

  private:
    RyGraphic &m_graphic;
    int32_t m_dragged = -1;
    int32_t m_partner = -1;
    int32_t m_offset_x = 0;
    int32_t m_offset_y = 0;
};

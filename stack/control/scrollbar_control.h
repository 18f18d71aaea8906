// What a group asks of its built-in scrollbars. The scrollbar class lives with the other
// controls, which build on this library, so the group sees it through this interface and gets
// new ones from the kind table (kind byte 15) the controls library fills at start-up.
#pragma once

#include "stack/control/control.h"

class RyScrollbarControl : public RyControl
{
  public:
    uint32_t GetType() const override { return kRyTypeScrollbar; }
    const char *GetTypeName() const override { return "scrollbar"; }

    virtual double GetThumbPos() const = 0;
    // Moves the thumb, redrawing when it changed.
    virtual void SetThumbPos(double position) = 0;
    // The range starts at 0; the thumb size is also the page increment.
    virtual void Configure(double position, double thumb_size, double line_increment,
                           double end) = 0;
    // An embedded scrollbar redraws through its owner.
    virtual void SetEmbedded(bool embedded) = 0;
    // Kind byte 15 and the object record: what a bar without saved values writes. The scrollbar
    // control writes its values after it; stand-ins for tests write just this.
    RyIOStatus Save(RyIOHandle *handle, uint32_t part, bool force_extensions,
                    uint32_t version) override;

  protected:
    RyScrollbarControl() = default;
    RyScrollbarControl(const RyScrollbarControl &source) : RyControl(source) {}
};

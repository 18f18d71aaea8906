// The scrollbar control: a thumb over a range, moved by lines and pages. This holds what groups
// and fields need of it so far (its values, copies, the thumb, the range set in one call and the
// embedded flag); its drawing is the plain track and thumb, and it has no record of its own yet.
#pragma once

#include "foundation/values/owned.h"
#include "stack/control/scrollbar_control.h"

class RyScrollbar : public RyScrollbarControl
{
  public:
    // The range 0 to 65535, the thumb at 0, 8192 wide, a line 512 and a page 8192.
    RyScrollbar();
    ~RyScrollbar() override = default;

    double GetThumbPos() const override { return m_thumb_pos; }
    void SetThumbPos(double position) override;
    void Configure(double position, double thumb_size, double line_increment, double end) override;
    void SetEmbedded(bool embedded) override { m_embedded = embedded; }
    bool IsEmbedded() const { return m_embedded; }

    double GetThumbSize() const { return m_thumb_size; }
    double GetLineIncrement() const { return m_line_increment; }
    double GetPageIncrement() const { return m_page_increment; }
    double GetStartValue() const { return m_start_value; }
    double GetEndValue() const { return m_end_value; }
    RyStringRef GetStartLabel() const { return m_start_label.get(); }
    RyStringRef GetEndLabel() const { return m_end_label.get(); }
    // The labels shown at the ends of the range; null shows none.
    void SetLabels(RyStringRef start, RyStringRef end);

    void Draw(RyContext &context, const RyRectangle &dirty, bool isolated, bool sprite) override;
    RyControl *Clone(bool attach, uint32_t placement, bool invisible) override;

  private:
    // Position, thumb size, increments, range and labels; never embedded.
    RyScrollbar(const RyScrollbar &source);
    void Redraw();

    double m_thumb_pos = 0;
    double m_thumb_size = 8192;
    double m_line_increment = 512;
    double m_page_increment = 8192;
    double m_start_value = 0;
    double m_end_value = 65535;
    RyOwned<RyString> m_start_label;
    RyOwned<RyString> m_end_label;
    bool m_embedded = false;
};

// Makes the stack-file readers build scrollbars for their kind byte.
void RyScrollbarRegisterKind();

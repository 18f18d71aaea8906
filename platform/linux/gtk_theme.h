// The desktop's native look: widgets drawn by GTK 3 style contexts, one chain of CSS nodes per
// widget type, opened on first use and kept until the theme unloads. It loads only where a
// display is open and GTK can start on it; otherwise the engine draws every widget itself. GTK
// starts when the theme is first asked about a widget; a start that fails then leaves every
// widget to the engine.
#pragma once

#include <array>
#include <string>

#include "platform/interface/native_theme.h"
#include "platform/linux/theme_layout.h"

struct HostGtkStyle;

class RyGtkTheme : public RyNativeTheme
{
  public:
    RyGtkTheme() = default;
    ~RyGtkTheme() override;

    bool Load() override;
    void Finalize() override;
    uint32_t GetLookAndFeel() const override { return 5; }
    bool DrawWidget(RyGContext *context, uint32_t type, const RyThemeDrawInfo &info) override;

    uint32_t GetThemeId() const override { return 6; }
    int32_t GetMetric(uint32_t id) override;
    bool IsSupported(uint32_t type) override;
    bool GetWidgetRect(const RyWidgetInfo &info, uint32_t which, const RyRectangle &rect,
                       RyRectangle &r_rect) override;
    bool DrawWidgetInRect(RyGContext *context, const RyWidgetInfo &info,
                          const RyRectangle &rect) override;
    uint32_t HitTest(const RyWidgetInfo &info, int32_t x, int32_t y,
                     const RyRectangle &rect) override;
    bool HasFeature(uint32_t id) override { return id == 0; }
    bool DrawMenuBarBackground(RyGContext *context, const RyRectangle &rect, bool current) override;
    bool GetPropertyString(const RyWidgetInfo &info, uint32_t index, const char *&r_text) override;
    uint32_t GetWidgetInfoSize() override { return sizeof(RyWidgetInfo); }
    uint32_t GetToolTipPadding() override { return 3; }

  private:
    // Every widget type's style, by type.
    static constexpr size_t kStyleCount = 65;

    // Starts GTK and reads the menu colours once, on the first question that needs GTK.
    bool Started();
    HostGtkStyle *Style(uint32_t type);
    RyScrollbarMetrics BarMetrics(const RyWidgetInfo &info);
    void LayOutBar(const RyWidgetInfo &info, const RyRectangle &rect, RyScrollbarLayout &r_bar);
    bool DrawScrollbar(RyGContext *context, const RyWidgetInfo &info, const RyRectangle &rect);
    bool DrawProgress(RyGContext *context, const RyWidgetInfo &info, const RyRectangle &rect);
    bool DrawSlider(RyGContext *context, const RyWidgetInfo &info, const RyRectangle &rect);
    RyRectangle Content(uint32_t type, uint32_t state, const RyRectangle &rect);
    // One element of the type over rect, clipped to clip and leaving out leave_out when set.
    bool DrawElement(RyGContext *context, uint32_t type, uint32_t state, const RyRectangle &rect,
                     const RyRectangle &clip, const RyRectangle *leave_out);

    bool m_loaded = false;
    bool m_start_tried = false;
    bool m_started = false;
    std::array<HostGtkStyle *, kStyleCount> m_styles = {};
    // The menu colours read at load: text, highlight, menu, button shadow.
    std::array<std::string, 4> m_menu_colors;
};

// The desktop's native look: widgets drawn by GTK 3 style contexts, one chain of CSS nodes per
// widget type, opened on first use and kept until the theme unloads. It loads only where a
// display is open and GTK can start on it; otherwise the engine draws every widget itself. GTK
// starts when the theme is first asked about a widget; a start that fails then leaves every
// widget to the engine.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/values/name.h"
#include "foundation/values/owned.h"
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
    // Makes every style again after the desktop's theme changed, reading the menu colours and
    // the tool tips' font anew; false, changing nothing, while GTK has not started for the theme
    // (its start reads the desktop's settings as they are then).
    bool Reload();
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
    bool DrawMenuBackground(RyGContext *context, const RyRectangle &rect, bool gutter) override;
    bool DrawMenuBarItem(RyGContext *context, const RyRectangle &rect, uint32_t item) override;
    bool DrawMenuItem(RyGContext *context, const RyRectangle &rect, uint32_t item) override;
    bool GetMenuItemTextColor(uint32_t item, RyColor &r_color) override;
    bool GetPropertyString(const RyWidgetInfo &info, uint32_t index, const char *&r_text) override;
    uint32_t GetWidgetInfoSize() override { return sizeof(RyWidgetInfo); }
    uint32_t GetToolTipPadding() override { return 3; }
    bool DrawToolTipBackground(RyGContext *context, const RyRectangle &rect) override;
    bool GetToolTipTextColor(RyColor &r_color) override;
    // Without a compositing manager the tip's window is cut to the pixels of GTK's tip
    // background that are at least half opaque (its rounded corners left out).
    bool ShapeToolTipWindow(const RyPlatformWindow *window, const RyRectangle &rect) override;
    // The look's font for tool tips (theme class 20), the face borrowed from the theme; false
    // for other classes, which keep the engine's own fonts.
    bool GetFont(uint32_t theme_class, RyNameRef &r_name, uint16_t &r_size,
                 uint16_t &r_style) override;

    // The look's defaults for a control type (RyControlType's numbers), read from the GTK style
    // of its widget; false when GTK does not run or the look has none. See the free functions
    // below for the properties and metrics.
    bool GetControlColor(uint32_t type, uint32_t state, uint32_t property, RyColor &r_color);
    bool GetControlFont(uint32_t type, std::string &r_face, uint16_t &r_size);

    // Private style slots after the widget types: a window's background, a pop-up menu's and
    // the text of a tool tip (whose colour the look gives the tip's children, not the tip).
    static constexpr uint32_t kWindowStyle = 65;
    static constexpr uint32_t kMenuStyle = 66;
    static constexpr uint32_t kToolTipTextStyle = 67;
    // A menu's separator, an item's check mark, radio mark and cascade arrow, a bar's item.
    static constexpr uint32_t kMenuSeparatorStyle = 68;
    static constexpr uint32_t kMenuCheckStyle = 69;
    static constexpr uint32_t kMenuRadioStyle = 70;
    static constexpr uint32_t kMenuArrowStyle = 71;
    static constexpr uint32_t kMenuBarItemStyle = 72;

  private:
    // Every widget type's style, by type, then the private slots.
    static constexpr size_t kStyleCount = 73;

    // Starts GTK once, on the first question that needs it.
    bool Started();
    // Reads the menu colours once, when a menu first asks: each is a style of its own to
    // resolve, which a first window without menus does not need.
    void ReadMenuColors();
    HostGtkStyle *Style(uint32_t type);
    RyScrollbarMetrics BarMetrics(const RyWidgetInfo &info);
    void LayOutBar(const RyWidgetInfo &info, const RyRectangle &rect, RyScrollbarLayout &r_bar);
    bool DrawScrollbar(RyGContext *context, const RyWidgetInfo &info, const RyRectangle &rect);
    bool DrawProgress(RyGContext *context, const RyWidgetInfo &info, const RyRectangle &rect);
    bool DrawSlider(RyGContext *context, const RyWidgetInfo &info, const RyRectangle &rect);
    RyRectangle Content(uint32_t type, uint32_t state, const RyRectangle &rect);
    // The element of the type in the state over the whole of width × height pixels of its own,
    // premultiplied; false when GTK does not draw it.
    bool RenderElement(uint32_t type, uint32_t state, int32_t width, int32_t height,
                       std::vector<uint32_t> &r_pixels);
    // One element of the type over rect, clipped to clip and leaving out leave_out when set.
    bool DrawElement(RyGContext *context, uint32_t type, uint32_t state, const RyRectangle &rect,
                     const RyRectangle &clip, const RyRectangle *leave_out);

    bool m_loaded = false;
    bool m_start_tried = false;
    bool m_started = false;
    std::array<HostGtkStyle *, kStyleCount> m_styles = {};
    // The menu colours: text, highlight, menu, button shadow.
    bool m_menu_colors_read = false;
    std::array<std::string, 4> m_menu_colors;
    // The face of the tool tips' font, once asked for.
    RyOwned<RyName> m_tool_tip_face;
};

// The engine's control types, as the theme defaults take them.
enum RyControlType : uint32_t
{
    kRyControlTypeButton = 1,
    kRyControlTypeInputField = 7,
    kRyControlTypeList = 8,
    kRyControlTypeMenu = 9,
    kRyControlTypeMenuItem = 10,
    kRyControlTypeOptionMenu = 11,
    kRyControlTypePulldownMenu = 12,
    kRyControlTypeComboBox = 13,
    kRyControlTypePopupMenu = 14,
    kRyControlTypeToolTip = 20,
};

// The state bit of a selected (highlighted) control for the theme defaults.
constexpr uint32_t kRyThemeStateSelected = 0x100;

// Theme defaults of the look in effect. The colour of a property (1 text, 3 background, 8 and
// 10 the light edge, 9 and 11 the shadow) for a control type and state; false when there is
// none: fields, lists, option menus and combo boxes have no background of their own unless
// selected, and without GTK no property has a colour.
bool RyPlatformGetControlColor(uint32_t type, uint32_t part, uint32_t state, uint32_t property,
                               RyColor &r_color);
// The text size in pixels (metric 2 only): the menu font's for menus, the tool tip's for tool
// tips, the window's otherwise; 12 without GTK.
bool RyPlatformGetControlTextSize(uint32_t type, uint32_t part, uint32_t state, uint32_t metric,
                                  int32_t &r_size);
// The face and size of the same font; "sans-serif" at 12 without GTK.
bool RyPlatformGetControlFont(uint32_t type, uint32_t part, uint32_t state, uint32_t flag,
                              std::string &r_face, uint16_t &r_size);

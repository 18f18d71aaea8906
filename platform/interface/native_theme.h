// The native theme: what the platform's look answers for an object's colours and fonts, and the
// drawing of widgets (a check box, a scrollbar arrow, a tab) in that look. The engine's own theme
// answers nothing and draws nothing, so every caller falls back to its own drawing; a platform
// look replaces it.
#pragma once

#include <cstdint>

#include "foundation/api.h"
#include "platform/interface/screen_types.h"

struct RyGContext;
struct RyThemeDrawInfo;

// The widget types a theme draws.
enum RyWidgetType : uint32_t
{
    kRyWidgetCheckBox = 2,
    kRyWidgetPushButton = 3,
    kRyWidgetRadioButton = 5,
    kRyWidgetComboBox = 6,
    kRyWidgetComboButton = 7,
    kRyWidgetComboText = 8,
    kRyWidgetComboFieldBox = 9,
    kRyWidgetDropDownButton = 10,
    kRyWidgetTextField = 11,
    kRyWidgetTextFieldFrame = 12,
    kRyWidgetTabPane = 14,
    kRyWidgetTab = 15,
    kRyWidgetListField = 16,
    kRyWidgetComboField = 17,
    kRyWidgetTextFieldContent = 18,
    kRyWidgetLittleArrows = 19,
    kRyWidgetSpinUp = 20,
    kRyWidgetSpinDown = 21,
    kRyWidgetSpinUpHorizontal = 22,
    kRyWidgetSpinDownHorizontal = 23,
    kRyWidgetScrollbar = 24,
    kRyWidgetTrackVertical = 25,
    kRyWidgetTrackHorizontal = 26,
    kRyWidgetArrowUp = 27,
    kRyWidgetArrowDown = 28,
    kRyWidgetArrowLeft = 29,
    kRyWidgetArrowRight = 30,
    kRyWidgetThumbVertical = 31,
    kRyWidgetThumbHorizontal = 32,
    kRyWidgetGripperVertical = 33,
    kRyWidgetGripperHorizontal = 34,
    kRyWidgetHeader = 35,
    kRyWidgetHeaderSort = 36,
    kRyWidgetListItem = 37,
    kRyWidgetListItemPlain = 38,
    kRyWidgetListRow = 41,
    kRyWidgetListRowPlain = 42,
    kRyWidgetListCell = 43,
    kRyWidgetProgressBar = 44,
    kRyWidgetProgressBarHorizontal = 45,
    kRyWidgetProgressBarVertical = 46,
    kRyWidgetProgressFillHorizontal = 47,
    kRyWidgetProgressFillVertical = 48,
    kRyWidgetSlider = 49,
    kRyWidgetSliderTrackVertical = 50,
    kRyWidgetSliderTrackHorizontal = 51,
    kRyWidgetSliderThumbBottom = 52,
    kRyWidgetSliderThumbRight = 53,
    kRyWidgetToolTip = 54,
    kRyWidgetGroupBox = 56,
    kRyWidgetGroupBoxSecondary = 57,
    kRyWidgetGroupBoxTertiary = 58,
    kRyWidgetGroupBoxPlain = 59,
    kRyWidgetMenu = 60,
    kRyWidgetSpinPart = 61,
};

// The state bits of a widget; pressed counts only together with mouse over.
enum RyWidgetState : uint32_t
{
    kRyWidgetStateDisabled = 1u << 0,
    kRyWidgetStatePressed = 1u << 1,
    kRyWidgetStateChecked = 1u << 2,
    kRyWidgetStateDefault = 1u << 3,
    kRyWidgetStateMouseOver = 1u << 4,
    kRyWidgetStateFocused = 1u << 5,
    kRyWidgetStateHover = 1u << 6,
};

// Attributes: the widget lies vertically; tabs of a side row.
enum : uint32_t
{
    kRyWidgetAttributeTabRight = 0x2000,
    kRyWidgetAttributeVertical = 0x4000,
};

// What the data pointer of a widget carries.
enum RyWidgetDataKind : uint32_t
{
    kRyWidgetDataNone = 0,
    kRyWidgetDataRange = 1,
    kRyWidgetDataLeaveOut = 4,
};

// The parts of a scrollbar, progress bar or slider, for the part word, GetWidgetRect and
// HitTest.
enum RyWidgetPart : uint32_t
{
    kRyWidgetPartNone = 0,
    kRyWidgetPartEndArrow = 2,
    kRyWidgetPartStartArrow = 3,
    kRyWidgetPartTrackAfter = 4,
    kRyWidgetPartTrackBefore = 5,
    kRyWidgetPartThumb = 6,
};

// The range of a scrollbar, progress bar or slider (data kind 1).
struct RyWidgetRange
{
    double start;
    double value;
    double end;
    double thumb_size;
};

// One widget to measure or draw: copied whole when drawing is recorded.
struct RyWidgetInfo
{
    uint32_t type;
    uint32_t state;
    uint32_t attributes;
    uint32_t part;
    uint32_t data_kind;
    // A RyWidgetRange for data kind 1, a RyRectangle to leave undrawn for 4.
    const void *data;
    const void *extra;
};

// Which rectangle GetWidgetRect answers.
enum RyWidgetRectKind : uint32_t
{
    kRyWidgetRectTrueSize = 7,
    kRyWidgetRectDrawSize = 8,
    kRyWidgetRectContent = 9,
    kRyWidgetRectPart = 10,
};

// What a menu item is and how it stands, for drawing it in the look.
enum RyThemeMenuItemFlags : uint32_t
{
    kRyThemeMenuItemSeparator = 1u << 0,
    kRyThemeMenuItemDisabled = 1u << 1,
    // Under the mouse, or for a menu bar's item, the one whose menu is open.
    kRyThemeMenuItemHot = 1u << 2,
    kRyThemeMenuItemCheckBox = 1u << 3,
    kRyThemeMenuItemRadio = 1u << 4,
    // A check-box or radio item that is on.
    kRyThemeMenuItemHilited = 1u << 5,
    kRyThemeMenuItemCascade = 1u << 6,
};

class RyNativeTheme
{
  public:
    RyNativeTheme() = default;
    RyNativeTheme(const RyNativeTheme &) = delete;
    RyNativeTheme &operator=(const RyNativeTheme &) = delete;
    virtual ~RyNativeTheme() = default;

    // The colour of a kind (1 text, 3 background, 5 shadow, 6 border, 7 focus, 8 top, 9
    // bottom) for a theme class, sub-part and state; false when the theme has none.
    virtual bool GetColor(uint32_t theme_class, uint32_t subpart, uint32_t state, uint32_t kind,
                          RyColor &r_color);
    // The font the look gives objects of a theme class: name (borrowed), size in points and
    // text style; false when the theme has none.
    virtual bool GetFont(uint32_t, RyNameRef &, uint16_t &, uint16_t &) { return false; }
    // Whether a platform look was found; the engine's own theme finds none.
    virtual bool Load() { return false; }
    // The "lookandfeel" the theme stands for: the classic look of the target platform when no
    // platform look loads.
    virtual uint32_t GetLookAndFeel() const { return 5; }
    // Draws a theme element of the type, in the state the record gives, into the graphics
    // context; false when the theme has no such element and the caller draws its own.
    virtual bool DrawWidget(RyGContext *, uint32_t, const RyThemeDrawInfo &) { return false; }
    // Lets go of what Load took.
    virtual void Finalize() {}

    // Which look the theme is (0 none).
    virtual uint32_t GetThemeId() const { return 0; }
    // A metric of the look by id (the control classes give the ids their meaning).
    virtual int32_t GetMetric(uint32_t) { return 0; }
    // Whether the theme draws the widget type.
    virtual bool IsSupported(uint32_t) { return false; }
    virtual int32_t GetWidgetMetric(const RyWidgetInfo &) { return 0; }
    // A rectangle of the widget at rect, by kind; false, with r_rect untouched, when the theme
    // has none.
    virtual bool GetWidgetRect(const RyWidgetInfo &, uint32_t, const RyRectangle &, RyRectangle &)
    {
        return false;
    }
    // Draws the widget over rect (card coordinates) into the graphics context; false when the
    // theme does not draw it and the caller draws its own.
    virtual bool DrawWidgetInRect(RyGContext *, const RyWidgetInfo &, const RyRectangle &)
    {
        return false;
    }
    // The part of the widget at rect under the point (a RyWidgetPart for bars, 1 inside for
    // others), 0 for none.
    virtual uint32_t HitTest(const RyWidgetInfo &, int32_t, int32_t, const RyRectangle &)
    {
        return 0;
    }
    virtual bool HasFeature(uint32_t) { return false; }
    // Draws the background of a menu bar over rect (card coordinates) into the graphics
    // context, as the bar in use when current; false when the look has none and the group
    // draws its own.
    virtual bool DrawMenuBarBackground(RyGContext *, const RyRectangle &, bool) { return false; }
    // Draws a pop-up menu's background over rect (card coordinates), with the gutter of its
    // check marks when asked; false when the menu draws its own.
    virtual bool DrawMenuBackground(RyGContext *, const RyRectangle &, bool) { return false; }
    // Draws a menu bar's item over rect (RyThemeMenuItemFlags); false when the bar draws its own.
    virtual bool DrawMenuBarItem(RyGContext *, const RyRectangle &, uint32_t) { return false; }
    // Draws a pop-up menu's item over rect (RyThemeMenuItemFlags): a separator, or the item with
    // its check mark and its cascade arrow; the label is the caller's. False when the menu draws
    // its own.
    virtual bool DrawMenuItem(RyGContext *, const RyRectangle &, uint32_t) { return false; }
    // The colour of the label of a pop-up menu's item drawn by the look (RyThemeMenuItemFlags),
    // for its highlighted or disabled item; false when the item's own text colour stands.
    virtual bool GetMenuItemTextColor(uint32_t, RyColor &) { return false; }
    // Draws the metal look's background of an object over its rectangle (the second, card
    // coordinates) within the dirty one (the first); false when the look has none.
    virtual bool DrawMetalBackground(RyGContext *, const RyRectangle &, const RyRectangle &)
    {
        return false;
    }
    // Draws a control's keyboard-focus border around the border rectangle (card coordinates)
    // within the dirty one; false when the engine draws its own.
    virtual bool DrawFocusBorder(RyGContext *, const RyRectangle &, const RyRectangle &)
    {
        return false;
    }
    // Whether a look of kind 7 shows its alternative style, whose focus border keeps the whole
    // border rectangle.
    virtual bool HasAlternativeStyle() const { return false; }
    // A text the look keeps for the widget (menu colours as "r,g,b"), borrowed from the theme;
    // false when there is none.
    virtual bool GetPropertyString(const RyWidgetInfo &, uint32_t, const char *&) { return false; }
    // The bytes of a widget record as the theme copies it when drawing is recorded; 0 when the
    // theme draws nothing.
    virtual uint32_t GetWidgetInfoSize() { return 0; }
    // The room around a tool tip's text.
    virtual uint32_t GetToolTipPadding() { return 0; }
    // Cuts an open tool tip's window to the outline of the look's tip background over rect (the
    // tip's own coordinates), where the screen cannot blend its transparent parts; false when
    // the window keeps its whole rectangle.
    virtual bool ShapeToolTipWindow(const RyPlatformWindow *, const RyRectangle &) { return false; }
    // Draws a tool tip's background over rect (card coordinates) into the graphics context;
    // false when the look has none and the tip fills its own background colour.
    virtual bool DrawToolTipBackground(RyGContext *, const RyRectangle &) { return false; }
    // The colour of a tool tip's text over the look's background; false when the look has none
    // and the tip's text is the screen's black.
    virtual bool GetToolTipTextColor(RyColor &) { return false; }
};

// The platform's theme, which start-up makes and loads: new, null when out of memory. Set by the
// application to the desktop's (RyDesktopInstall) before start-up; left null, start-up makes
// the theme without colours, which loads no platform look.
extern RyNativeTheme *(*RyPlatformThemeCreate)();
// A new theme, not yet loaded: the installed maker's, else the one without colours; null when
// out of memory.
RyNativeTheme *RyNativeThemeMake();

// The engine's theme: the one installed, else the one without colours.
RyNativeTheme &RyNativeThemeGet();
// Installs the theme (null goes back to the one without colours); the caller keeps ownership.
void RyNativeThemeSet(RyNativeTheme *theme);
// The colour of the theme in effect.
inline bool RyNativeThemeGetColor(uint32_t theme_class, uint32_t subpart, uint32_t state,
                                  uint32_t kind, RyColor &r_color)
{
    return RyNativeThemeGet().GetColor(theme_class, subpart, state, kind, r_color);
}

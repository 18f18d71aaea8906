// A button drawn by the engine in its four looks or through the native theme: the face fill,
// the default ring, the border of each style, the menu decorations, the icon, the label lines
// with their accelerator text and mnemonic underline, the focus rectangle and the check-box and
// radio indicators. The engine's own shapes are whole-pixel lines and rectangles, so each look
// is exact to the pixel.
#include <cmath>

#include "controls/button/button.h"
#include "controls/button/button_draw_state.h"
#include "controls/field/field.h"
#include "controls/image/image.h"
#include "objects/appearance/font_cache.h"
#include "objects/engine/event_queue.h"
#include "platform/interface/native_theme.h"
#include "stack/card/card.h"
#include "stack/window/engine_view.h"

namespace
{

using RyButtonPixels::I16;
using RyButtonPixels::kDarkGray;

// The alignment values are exact matches within kAlignmentMask, not separate flags: DrawLabel
// compares the masked bits with kAlignCentre and kAlignRight, and a label with neither bit, or
// with both, is laid out left-aligned. kIndicatorWidth has to match the 13-pixel box DrawIndicator
// draws, because left-aligned check-box and radio labels start after it.
enum : uint32_t
{
    kRaised = 1,
    kSunken = 2,
    kShadowFlag = 0x80,
    kAlignmentMask = 0x600,
    kAlignCentre = 0x200,
    kAlignRight = 0x400,
    kIndicatorWidth = 13,
    kModifierAlt = 4,
    kLegacyTheme = 2,
};

// A negative amount shrinks the rectangle. The corner still moves by the full amount when a side
// runs out, but the side stops at 0 instead of wrapping round in 16 bits: {10, 10, 20, 8} grown by
// -5 gives {15, 15, 10, 0}.
RyRectangle Grow(const RyRectangle &rect, int32_t by)
{
    int32_t width = int32_t(rect.width) + 2 * by, height = int32_t(rect.height) + 2 * by;
    return {I16(rect.x - by), I16(rect.y - by), uint16_t(width > 0 ? width : 0),
            uint16_t(height > 0 ? height : 0)};
}

// A span of the content rectangle: an empty one collapses to its midpoint.
void Span(int32_t from, int32_t to, int16_t &r_start, uint16_t &r_size)
{
    // Margins and border can together exceed the button's size, so the ends may cross. From 12 to
    // 8 gives a start of 10 and a size of 0, which keeps an aligned icon near the middle; the
    // plain subtraction below would wrap to a huge unsigned size.
    if (to <= from)
    {
        r_start = I16((from + to) / 2);
        r_size = 0;
        return;
    }
    r_start = I16(from);
    r_size = uint16_t(to - from);
}

} // namespace

// Each colour slot has one bit in the mask. The drawing steps ask this before letting the theme,
// or a fixed grey, white or black, stand in for a colour, so that a colour set on the button
// itself wins.
bool RyButton::SetsOwnColor(uint32_t slot) const
{
    return (GetColorPatternMask() & (1u << slot)) != 0;
}

// When isolated is set the caller owns the context's layer: opacity, ink, Begin and End are all
// left alone here. With sprite set, only opacity and ink are left to the caller. Everything else
// is worked out once into a RyButtonDrawState and then drawn in an order the steps depend on, each
// leaving results in the state for later ones.
void RyButton::Draw(RyContext &context, const RyRectangle &dirty, bool isolated, bool sprite)
{
    // This comes before any step looks at m_icon_image; the drawing methods only test that pointer
    // for null and use it as it stands.
    UpdateIcon();
    if (!isolated)
    {
        if (!sprite)
        {
            // Opacity is held as a percentage and the context takes 0 to 255, so 50 becomes 50 *
            // 255 / 100 = 127. The product is worked out in 32 bits before it is cut to a byte.
            context.SetOpacity(uint8_t(uint32_t(GetOpacity()) * 255 / 100));
            context.SetInk(GetInk());
        }
        // The area given to the effects is grown by the focus outset because the default ring and
        // the Motif focus border lie outside the button's rectangle and would otherwise be cut
        // off. The early return below comes before Save, so it leaves no Restore or End owing.
        if (const RyBitmapEffects *effects = GetBitmapEffects())
        {
            // A context that cannot take the effects draws nothing of the button.
            if (!context.BeginWithEffects(*effects, Grow(GetRect(), GetFocusOutset()))) return;
            context.ClipToRect(dirty);
        }
        else
            (void)context.Begin(false);
    }
    context.Save();
    uint32_t flags = GetFlags();
    uint32_t style = flags & kRyButtonStyleMask;
    // The state's face is a copy that the next steps cut down for the side label and the shadow.
    // GetRect() keeps the full rectangle, and later code picks between the two on purpose.
    RyButtonDrawState state{context, GetRect()};
    RyRectangle &face = state.face;
    // The strip freed at the left holds the button's name, drawn at the end of DrawLabel. With x
    // 10, width 100 and a label width of 30, the face becomes x 40, width 70; a label wider than
    // the button leaves a face of width 0.
    if (m_label_width != 0)
    {
        int32_t width = int32_t(face.width) - m_label_width;
        face.x = I16(face.x + m_label_width);
        face.width = uint16_t(width > 0 ? width : 0);
    }
    if ((flags & kShadowFlag) != 0)
    {
        // The face gives up the room the shadow takes. An offset of 4 keeps the top left corner
        // and trims 4 from the right and bottom; an offset of -4 moves the face 4 right and down
        // and trims the same amount, which leaves the room at the left and top.
        int32_t offset = GetShadowOffset();
        if (offset < 0)
        {
            offset = -offset;
            face.x = I16(face.x + offset);
            face.y = I16(face.y + offset);
        }
        face.width = uint16_t(std::max(int32_t(face.width) - offset, 0));
        face.height = uint16_t(std::max(int32_t(face.height) - offset, 0));
    }
    // The margins are in the order left, right, top, bottom. The centre is that of the content
    // between them, not of the face: face x 10, width 100 and margins of 4 and 20 give 10 + 4 + 76
    // / 2 = 52.
    const int16_t(&margins)[4] = GetMargins();
    state.center_x = face.x + margins[0] + ((int32_t(face.width) - margins[0] - margins[1]) >> 1);
    state.center_y = face.y + margins[2] + ((int32_t(face.height) - margins[2] - margins[3]) >> 1);
    state.check_or_radio = style == kRyButtonStyleCheckbox || style == kRyButtonStyleRadio;
    // A mixed state counts as hilited, so the engine's own check box and radio shapes draw it
    // exactly like the chosen state.
    state.hilited = HasState(kRyButtonStateHilited) || HasState(kRyButtonStateMixed);
    state.armed = HasState(kRyButtonStateArmed);
    state.focused = HasState(kRyControlStateFocused);
    state.disabled = (flags & kRyObjectFlagDisabled) != 0;
    state.theme = RyThemeEmulatedLook != 0;
    state.vista_theme = state.theme;
    bool auto_arm = (flags & kRyButtonFlagAutoArm) != 0;
    bool border = (flags & kRyObjectFlagShowBorder) != 0;
    bool three_d = (flags & kRyObjectFlagThreeD) != 0;
    bool menu = style == kRyButtonStyleMenu;
    bool mac = RyLookAndFeel == kRyLookMacintosh;
    // Only a plain opaque push button with a three-dimensional border qualifies; a shadow,
    // auto-arm or another style keeps the engine's border. When the button sets its own background
    // colour, theme_background stays false and DrawFace fills and borders the face itself instead
    // of calling DrawThemedFace.
    if (three_d && border && !auto_arm && (flags & kRyObjectFlagOpaque) != 0 &&
        (flags & kShadowFlag) == 0 && style == kRyButtonStyleStandard &&
        ((mac && !state.theme) || ThemeSupports(kRyWidgetPushButton)))
    {
        state.themed_face = true;
        state.theme_background = !SetsOwnColor(kRyColorBack);
    }
    state.mac_option_entry =
        mac && !state.theme && menu &&
        (m_menu_mode == kRyMenuModeOption || m_menu_mode == kRyMenuModeComboBox);
    // The order of these tests matters: Motif and Macintosh option or combo entries are ruled out
    // before the menu mode is looked at. The result decides the highlighted fill and label colour
    // under the focus, the white mark of an armed entry, and whether the Windows 95 focus
    // rectangle is left out.
    if (state.mac_option_entry || RyLookAndFeel == kRyLookMotif)
        state.selected_entry = false;
    else if (menu && m_menu_mode == kRyMenuModeComboBox)
        state.selected_entry = true;
    else if (menu && m_menu_mode == kRyMenuModeOption)
        state.selected_entry = !state.vista_theme;
    else
        state.selected_entry = auto_arm && state.armed && !border;
    // The pressed look moves label and icon one pixel right and down. DrawFace also reads this
    // offset: when it is not 0, the hilite and arm fills are skipped, so the button shows the
    // press by movement and border instead of by colour.
    if (three_d && RyLookAndFeel == kRyLookWindows95 && state.hilited &&
        (style == kRyButtonStyleStandard ||
         (state.check_or_radio && (flags & kRyButtonFlagShowIcon) != 0)))
        state.press_offset = 1;
    // The clip starts as the whole rectangle, not the face. For an option menu DrawFace replaces
    // it with what DrawOptionDecoration returns, so DrawFace has to run before DrawLabel.
    state.label_clip = GetRect();
    // Motif rings the focused button outside its rectangle, before anything else is drawn;
    // an auto-arm button without a border shows its focus by arming, and tabs by their label.
    if (RyLookAndFeel == kRyLookMotif && state.focused && (!auto_arm || border) && !IsTabbed())
        DrawFocusBorder(context, dirty);

    // While a combo box has its entry field, the field shows the text, so only the frame is drawn
    // and then the field on top of it; label, indicator and icon are skipped.
    if (m_combo_field != nullptr)
    {
        DrawComboFrame(state);
        m_combo_field->Draw(context, dirty, false, false);
    }
    else
    {
        // A theme that draws the whole entry replaces DrawFace, while the label is still drawn
        // here in colours that depend on theme_drawn. DrawLooseIcon comes last because it relies
        // on icon_drawn, which the label step may set.
        if (state.theme) state.theme_drawn = DrawThemeMenuEntry(state);
        if (!state.theme_drawn) DrawFace(state);
        DrawLabel(state);
        DrawIndicator(state);
        DrawLooseIcon(state);
    }
    context.Restore();
    if (!isolated) context.End();
}

// Works in three stages: the background fill, the default ring outside the face, then the border
// or decoration that belongs to the style. The fill comes first so that borders and tabs lie over
// it.
void RyButton::DrawFace(RyButtonDrawState &state)
{
    RyContext &context = state.context;
    RyRectangle &face = state.face;
    uint32_t flags = GetFlags();
    uint32_t style = flags & kRyButtonStyleMask;
    bool border = (flags & kRyObjectFlagShowBorder) != 0;
    bool auto_arm = (flags & kRyButtonFlagAutoArm) != 0;
    bool motif = RyLookAndFeel == kRyLookMotif;
    uint16_t border_width = GetBorderWidth();
    bool theme_paints_face =
        state.theme_background && state.theme && border && (flags & kShadowFlag) == 0;
    if ((flags & kRyObjectFlagOpaque) != 0 && style != 2 && !theme_paints_face)
    {
        // The fill is pulled in so that it stays under the border. A round rectangle's outline is
        // a wide line centred on its path, so half the border width is enough there; other styles
        // step in by the whole width. The Macintosh face keeps the full size here and is pulled in
        // by one pixel further down.
        RyRectangle fill = face;
        if (border && style == kRyButtonStyleRoundRect)
            fill = Grow(face, -(border_width / 2));
        else if (border && !state.theme_background)
            fill = Grow(face, -border_width);
        bool menu_variant =
            state.selected_entry || (state.armed && !border && !state.mac_option_entry);
        // Three cases give the highlighted background: a hilited or armed button whose flags ask
        // for it, or that is armed without a border outside Motif; a selected entry with the focus
        // whose menu is still closed; and a Macintosh option entry whose menu is open. A check box
        // or radio button drawn with its indicator is left out of the first case, since the
        // indicator shows its state.
        bool hilite_fill =
            (state.press_offset == 0 &&
             ((flags & kRyButtonFlagShowIcon) != 0 || !state.check_or_radio) &&
             ((state.hilited && (flags & kRyButtonFlagHiliteFill) != 0) ||
              (state.armed && (flags & kRyButtonFlagArmFill) != 0) ||
              (state.armed && !border && !motif))) ||
            (state.selected_entry && state.focused && !HasState(kRyButtonStateMenuOpen)) ||
            (state.mac_option_entry && HasState(kRyButtonStateMenuOpen));
        // This sets the colour for whichever shape is filled below; only the hilited Macintosh
        // face changes it again before the border is drawn.
        SetDrawingColor(context, kRyColorBack, hilite_fill, menu_variant, false);
        if (style == kRyButtonStyleRoundRect)
            context.FillRoundRect(fill, 15, false);
        else if (style == kRyButtonStyleOval)
            context.FillSegment(fill, 0, 360, false);
        else if (IsTabbed())
        {
            // With no theme for tab panes, the pane's fill starts below the row of tabs, whose
            // height is taken from the font. An ascent of 11 gives a drop of 18, so a pane 100
            // high is filled from 18 down over 82 pixels. The font from GetFont is released as
            // soon as it has been measured.
            if (!(state.theme && ThemeSupports(kRyWidgetTabPane)))
            {
                RyFont *font = GetFont();
                int32_t drop = int32_t(RyFontGetAscent(font) + 7);
                RyFontRelease(font);
                fill.y = I16(fill.y + drop);
                fill.height = uint16_t(std::max(int32_t(fill.height) - drop, 0));
                context.FillRect(fill, false);
            }
        }
        else if (state.theme_background)
        {
            // This branch is reached only when no theme is present, because a theme painting the
            // face has already skipped the whole fill. A hilited face is filled a second time, in
            // the button's own hilite colour if it has one and in grey otherwise.
            fill = Grow(fill, -1);
            context.FillRect(fill, false);
            if (state.hilited)
            {
                if (SetsOwnColor(kRyColorHilite))
                    SetDrawingColor(context, kRyColorHilite, false, false, false);
                else
                    context.SetForeground(RyContext::GetGray());
                context.FillRect(fill, false);
            }
        }
        else
            context.FillRect(fill, false);
    }
    // With a theme present, the default look is passed on as a widget state in DrawThemedFace
    // instead. The rings here grow the face by 4, 3 or 1 pixels and must stay within
    // GetFocusOutset, which is 4, or 1 in the Windows 95 look; that outset sizes the redraw and
    // the effects area, so a wider ring would be cut or left behind.
    if (IsCurrentDefault() && !state.theme)
    {
        if (motif)
        {
            RyRectangle ring = Grow(face, 4);
            RyObject::Draw3DBorder(context, ring, kSunken, uint16_t(border_width / 2));
            DrawBorder(context, ring, uint16_t(border_width / 2));
        }
        else if (RyLookAndFeel == kRyLookMacintosh)
            DrawMacDefaultRing(context, Grow(face, 3), state.disabled);
        else if (RyLookAndFeel == kRyLookWindows95)
            DrawBorder(context, Grow(face, 1), 1);
    }
    // Having the focus counts as being armed for the border flag, so a button with that flag shows
    // its border under keyboard focus as well as under the pointer.
    bool hilite_border = state.hilited && (flags & kRyButtonFlagHiliteBorder) != 0;
    bool arm_border = (state.armed || state.focused) && (flags & kRyButtonFlagArmBorder) != 0;
    if (style == kRyButtonStyleStandard || state.check_or_radio ||
        style == kRyButtonStyleRectangle ||
        (style == kRyButtonStyleMenu && m_menu_mode == kRyMenuModeCascade && auto_arm))
    {
        // The shadow is given the full rectangle and the signed offset, since the face has already
        // been cut down to make room for it.
        if ((flags & kShadowFlag) != 0) DrawDropShadow(context, GetRect(), GetShadowOffset());
        if ((flags & kRyObjectFlagThreeD) != 0)
        {
            bool armed_motif = auto_arm && state.armed && (flags & kRyButtonFlagArmBorder) != 0 &&
                               !state.check_or_radio && motif;
            // Hilited normally means sunken. The exceptions are a themed face, which shows the
            // state itself; a default button with a 2-pixel border outside Motif, which gets a
            // flat outline in the bottom colour; and a button without a border, which is drawn
            // raised.
            if (hilite_border || armed_motif)
            {
                if (state.themed_face && state.theme_background)
                    DrawThemedFace(state);
                else if (!motif && IsCurrentDefault() && border_width == 2)
                {
                    SetDrawingColor(context, kRyColorBottom, false, false, false);
                    context.DrawRect(face, true);
                }
                else
                    RyObject::Draw3DBorder(context, face, border ? kSunken : kRaised, border_width);
            }
            else if (border || (motif && arm_border))
            {
                if (state.themed_face && state.theme_background)
                    DrawThemedFace(state);
                else
                {
                    // The hilited case was handled above, so the height decides here: with a
                    // border width of 2, a face 2 pixels high is drawn sunken and one 3 pixels
                    // high is drawn raised.
                    bool sunken = face.height <= border_width || hilite_border;
                    RyObject::Draw3DBorder(context, face, sunken ? kSunken : kRaised, border_width);
                }
            }
        }
        else if (hilite_border || border || arm_border)
            DrawBorder(context, face, border_width);
    }
    else if (style == kRyButtonStyleRoundRect)
    {
        // The outline depends on the border width alone, not on the show-border flag. Testing for
        // 0 matters because border_width - 1 would wrap to 65535. A width of 4 gives a line of 3
        // drawn on a path 1 pixel inside the face; the line attributes are then put back for the
        // shapes that follow.
        if (border_width != 0)
        {
            uint16_t line = uint16_t(border_width - 1);
            context.SetLineAttributes(line, 0, 0, 0);
            SetDrawingColor(context, kRyColorFore, false, false, false);
            context.DrawRoundRect(Grow(face, -(line / 2)), 15, true);
            context.SetLineAttributes(0, 0, 0, 0);
        }
    }
    else if (style == kRyButtonStyleOval)
    {
        if (hilite_border || border || arm_border)
        {
            SetDrawingColor(context, kRyColorFore, false, false, false);
            context.DrawArc(face, 0, 360, true);
        }
    }
    else if (style == kRyButtonStyleMenu && IsTabbed())
        DrawTabs(state);
    else if (style == kRyButtonStyleMenu && m_menu_mode == kRyMenuModePulldown)
    {
        if (border_width != 0 && (border || (state.armed && motif)))
            RyObject::Draw3DBorder(context, face, kRaised, border_width);
    }
    else if (style == kRyButtonStyleMenu && m_menu_mode == kRyMenuModeOption)
        state.label_clip = DrawOptionDecoration(state);
    else if (style == kRyButtonStyleMenu && m_menu_mode == kRyMenuModeComboBox)
        // Closed, a combo box has no entry field yet: its frame stands for it.
        DrawComboFrame(state);
}

// Called only when both themed_face and theme_background are set. Without a theme the face is the
// Macintosh emulation's. With one, the default state is added to the widget state, and if the
// theme fails to draw, the engine's own border takes its place, sunken when hilited.
void RyButton::DrawThemedFace(RyButtonDrawState &state)
{
    if (!state.theme)
    {
        DrawMacFace(state.context, state.face, state.hilited, state.disabled);
        return;
    }
    uint32_t widget_state = GetWidgetState(kRyWidgetPushButton);
    if (IsCurrentDefault()) widget_state |= kRyWidgetStateDefault;
    if (!DrawThemeWidget(state.context, kRyWidgetPushButton, widget_state, state.face,
                         kRyWidgetDataNone, nullptr))
        RyObject::Draw3DBorder(state.context, state.face, state.hilited ? kSunken : kRaised,
                               GetBorderWidth());
}

// Serves both an open combo box, before its field is drawn, and a closed one, as the last step of
// DrawFace. The arrow part is a square at the right end whose side is the face's height. If the
// theme does not support the widget or fails to draw it, the frame is drawn in the engine's look.
void RyButton::DrawComboFrame(RyButtonDrawState &state)
{
    RyContext &context = state.context;
    const RyRectangle &face = state.face;
    int32_t border = GetBorderWidth();
    int32_t right = face.x + int32_t(face.width);
    int32_t square = face.height;
    if (ThemeSupports(kRyWidgetComboFieldBox) &&
        DrawThemeWidget(context, kRyWidgetComboFieldBox, GetWidgetState(kRyWidgetComboFieldBox),
                        face, kRyWidgetDataNone, nullptr))
        return;
    if (RyLookAndFeel == kRyLookMotif)
    {
        SetDrawingColor(context, kRyColorBack, false, false, false);
        context.FillRect({I16(right - square), face.y, face.height, face.height}, false);
        // A height of 24 with a border of 2 gives an arrow of 24 - 4 - 6 = 14, set 5 pixels below
        // the top. When the box is too low the size is 0 or less and the arrow is left out, since
        // the cast would turn a negative size into a huge one.
        int32_t size = square - 2 * border - 6;
        if (size > 0)
            DrawArrow(context, I16(right + border - square), I16(face.y + 2 * border + 1),
                      uint16_t(size), kRyArrowDown, false, state.hilited);
    }
    else if (RyLookAndFeel == kRyLookMacintosh)
    {
        bool open = HasState(kRyButtonStateMenuOpen);
        // The field stops 2 pixels short of the arrow box: a face 100 wide and 20 high has a field
        // 78 wide and a box starting at 80. Each part gets its own frame, which is why this look
        // returns before the shared sunken border below.
        int32_t field_width = std::max(int32_t(face.width) - (square + 2), 0);
        DrawBorder(context, {face.x, face.y, uint16_t(field_width), face.height}, 1);
        RyRectangle box = {I16(right - square), face.y, uint16_t(square), uint16_t(square)};
        SetDrawingColor(context, kRyColorBack, open, false, false);
        context.FillRect(box, false);
        DrawMacBevelBox(context, box, state.disabled);
        DrawMacArrowsBox(context, Grow(box, -2), state.disabled, open);
        return;
    }
    else
    {
        // A height of 20 with a border of 2 gives a 16-pixel arrow starting 18 pixels from the
        // right edge, so it ends just inside the border that is drawn over the frame afterwards.
        int32_t size = square - 2 * border;
        if (size > 0)
            DrawArrow(context, I16(right + border - square), I16(face.y + border), uint16_t(size),
                      kRyArrowDown, true, state.hilited);
    }
    RyObject::Draw3DBorder(context, face, kSunken, uint16_t(border));
}

// Takes the icon's centre, not its corner. icon_drawn is set only when there is an image, and it
// stops DrawLooseIcon from drawing the icon a second time.
void RyButton::DrawIconAt(RyButtonDrawState &state, int32_t x, int32_t y)
{
    if (m_icon_image == nullptr) return;
    m_icon_image->DrawCentered(state.context, I16(x + state.press_offset),
                               I16(y + state.press_offset));
    state.icon_drawn = true;
}

// An icon with a gravity is aligned within the full rectangle less margins and border, not within
// the face. It does not depend on the show-icon flag and does not move with the press offset.
// Without an image or a gravity nothing happens, and the icon is left to DrawLabel or
// DrawLooseIcon.
void RyButton::DrawGravityIcon(RyButtonDrawState &state)
{
    if (m_icon_image == nullptr || m_icon_gravity == 0) return;
    const RyRectangle &rect = GetRect();
    const int16_t(&margins)[4] = GetMargins();
    int32_t border = GetBorderWidth();
    RyRectangle content;
    Span(rect.x + margins[0] + border, rect.x + rect.width - margins[1] - border, content.x,
         content.width);
    Span(rect.y + margins[2] + border, rect.y + rect.height - margins[3] - border, content.y,
         content.height);
    m_icon_image->DrawAligned(state.context, content, m_icon_gravity);
    state.icon_drawn = true;
}

// Covers the button whose label is hidden or empty: DrawLabel returned before placing the icon
// beside any text, so the icon goes to the centre of the content.
void RyButton::DrawLooseIcon(RyButtonDrawState &state)
{
    if (state.icon_drawn || (GetFlags() & kRyButtonFlagShowIcon) == 0 || m_icon_gravity != 0)
        return;
    DrawIconAt(state, state.center_x, state.center_y);
}

// Chooses the text colour, finds the first baseline from the number of lines, places an icon
// beside the text, then draws line by line. The name at the side and the focus rectangle come
// after the clip is lifted. The gravity icon is drawn before the tests for an empty label so that
// it shows without one, and so that text lies over it.
void RyButton::DrawLabel(RyButtonDrawState &state)
{
    RyContext &context = state.context;
    const RyRectangle &face = state.face;
    uint32_t flags = GetFlags();
    DrawGravityIcon(state);
    RyStringRef label = GetDisplayLabel();
    if ((flags & kRyButtonFlagShowName) == 0 || RyStringIsEmpty(label) ||
        m_item_kind == kRyButtonItemKindSeparator)
        return;
    bool motif = RyLookAndFeel == kRyLookMotif, win95 = RyLookAndFeel == kRyLookWindows95;
    uint32_t style = flags & kRyButtonStyleMask;
    bool menu = style == kRyButtonStyleMenu;
    bool option = menu && m_menu_mode == kRyMenuModeOption;
    bool cascade = menu && m_menu_mode == kRyMenuModeCascade;
    if (state.theme_drawn)
    {
        // This colour stays in use when the entry is neither hot nor disabled, or when the native
        // theme has no colour to give for that state.
        SetDrawingColor(context, 13, false, true, false);
        // Over the look's highlight, or greyed, the label takes the look's colour for it.
        RyColor look;
        if ((state.theme_item & (kRyThemeMenuItemHot | kRyThemeMenuItemDisabled)) != 0 &&
            RyNativeThemeGet().GetMenuItemTextColor(state.theme_item, look))
            context.SetForeground(look);
    }
    else if (state.disabled)
    {
        // Motif greys the text by drawing it at about half opacity, which is set back once the
        // lines are done. In the Windows 95 look the top colour chosen here is only the lower
        // layer; each line is drawn again over it in the bottom colour.
        if (motif)
        {
            SetDrawingColor(context, kRyColorFore, false, false, false);
            context.SetOpacity(127);
        }
        else if (RyLookAndFeel == kRyLookMacintosh)
            context.SetForeground(RyContext::GetGray());
        else
            SetDrawingColor(context, kRyColorTop, false, false, false);
    }
    else if ((state.selected_entry && state.focused && !HasState(kRyButtonStateMenuOpen)) ||
             (state.themed_face && state.theme_background && !state.theme && state.hilited) ||
             (!motif && menu && (flags & kRyObjectFlagOpaque) != 0 && state.armed &&
              (flags & kRyObjectFlagShowBorder) == 0))
        SetDrawingColor(context, 14, false, true, false);
    else
        SetDrawingColor(context, kRyColorFore, false, false, false);

    RyFont *font = GetFont();
    float ascent = RyFontGetAscent(font), descent = RyFontGetDescent(font);
    float leading = RyFontGetLeading(font);
    // The lines are counted first and found again one by one as they are drawn, rather than
    // listed in memory made and freed on every draw.
    uint32_t length = RyStringGetLength(label);
    // Returns the line that starts at the given index, without its newline. A line that ends
    // before the label does must be followed by a newline, and the loops below rely on that: "ab"
    // and a newline has length 3, so the first line is {0, 2}, the next is {3, 0}, and the label
    // counts as two lines.
    auto line_from = [&](uint32_t start)
    {
        uint32_t end = start;
        while (end < length && RyStringGetCharAtIndex(label, end) != u'\n')
            end++;
        return RyRange{start, end - start};
    };
    const RyRange first_line = line_from(0);
    uint32_t line_count = 1;
    for (RyRange line = first_line; line.offset + line.length < length; line_count++)
        line = line_from(line.offset + line.length + 1);
    float baseline, block;
    if (line_count == 1)
    {
        // A single line is centred by its ascent and descent and rounded to a whole pixel: ascent
        // 12, descent 3 and a centre of 50 give 54.5, so 55. Here block is the ascent only, which
        // the icon placement below counts on.
        float middle = (ascent - descent) / 2 + float(state.center_y);
        baseline = middle >= 0 ? std::floor(middle + 0.5f) : std::ceil(middle - 0.5f);
        block = ascent;
    }
    else
    {
        // Several lines are centred as one block. Three lines of ascent 12 and descent 3 without
        // leading are 45 high, so around a centre of 50 the first baseline is 50 - 22.5 + 12 =
        // 39.5; the fraction is dropped only when each line is drawn.
        block = float(line_count) * (leading + ascent + descent);
        baseline = float(state.center_y) - block / 2 + leading / 2 + ascent;
    }
    // Kept because the loop moves baseline on with every line, while the name at the side and the
    // focus rectangle need the first one.
    float first_baseline = baseline;
    const int16_t(&margins)[4] = GetMargins();
    int32_t border_width = GetBorderWidth();
    uint32_t alignment = flags & kAlignmentMask;
    context.Save();
    // Only text is drawn in the label's clip unless an icon, a cascade arrow or a mnemonic's
    // underline comes with it: then everything keeps to it.
    bool icon_beside =
        (flags & kRyButtonFlagShowIcon) != 0 && m_icon_image != nullptr && m_icon_gravity == 0;
    if (icon_beside || cascade || ShowsMnemonic())
        context.ClipToRect(state.label_clip);
    else
        context.ClipTextToRect(state.label_clip);
    // An icon beside the label: the alignment puts it at the other side, or above a centred
    // label.
    if (icon_beside)
    {
        int32_t icon_width = m_icon_image->GetRect().width;
        if (alignment == kAlignCentre)
        {
            // The icon is centred above the middle by half the text block and one more pixel, and
            // the text moves to the bottom. For one line with descent 3, a face from 0 to 60 and a
            // bottom margin of 4, the baseline is 60 - 4 - 3 - 1 = 52.
            DrawIconAt(state, state.center_x, int32_t(float(state.center_y) - (block / 2 + 1)));
            baseline = float(face.y + face.height - margins[3]) - block + ascent - descent - 1;
        }
        else if (alignment == kAlignRight)
            DrawIconAt(state, face.x + margins[0] + icon_width / 2, state.center_y);
        else
            DrawIconAt(state, face.x + face.width - margins[1] - icon_width / 2, state.center_y);
    }
    // Counts the characters of the lines already drawn, newlines left out, so that DrawLabelLine
    // can tell which line holds the mnemonic.
    uint32_t characters_before = 0;
    float first_x = 0;
    RyGAffineTransform identity = RyGAffineTransformMakeIdentity();
    // Disabled Windows 95 text is etched: one copy in the top colour a pixel right and down, then
    // one in the bottom colour in place. After each line the top colour is set again, ready for
    // the lower copy of the next.
    bool twice = state.disabled && win95 && !state.theme_drawn;
    RyRange range = first_line;
    for (uint32_t line = 0; line < line_count; line++)
    {
        if (line != 0) range = line_from(range.offset + range.length + 1);
        // A left-aligned line is placed without its width: it is measured only when needed.
        int32_t width = alignment == kAlignCentre || alignment == kAlignRight
                            ? RyFontMeasureTextSubstringRounded(font, label, range, identity)
                            : 0;
        float x;
        float y = baseline;
        if (alignment == kAlignCentre)
        {
            x = std::floor(float(state.center_x) - float(width) / 2);
            // An option menu or combo box shifts centred text 12 pixels left, away from the
            // decoration at the right. For an option menu in the Macintosh look, or in Windows 95
            // without the theme's entry, the position is worked out afresh from the narrowed clip
            // and replaces this shift.
            if (menu && (option || m_menu_mode == kRyMenuModeComboBox)) x -= 12;
            if (option && (RyLookAndFeel == kRyLookMacintosh || (win95 && !state.theme_drawn)))
            {
                const RyRectangle &clip = state.label_clip;
                x = float(clip.x + (int32_t(clip.width) - margins[0]) / 2 - width / 2);
            }
            if (cascade) x -= float(GetRect().height / 2);
        }
        else if (alignment == kAlignRight)
        {
            // The border term is 0 for a width of 2, so only a thicker or thinner border moves the
            // text: a width of 4 brings it 2 pixels further in. A cascade entry also gives up a
            // square as wide as the button is high.
            x = float(face.x + face.width - margins[1] - width - (border_width - 2));
            if (option) x -= 24;
            if (cascade) x -= float(GetRect().height);
        }
        else
        {
            x = float(face.x + margins[0] + border_width - 2);
            // With a left margin of 4 and a border of 2, the text moves from 4 to 4 + 13 + 4 = 21,
            // clear of the indicator box that covers 2 to 14. Nothing is added when an icon
            // replaces the indicator, since DrawIndicator then draws none.
            if (state.check_or_radio && (flags & kRyButtonFlagShowIcon) == 0)
            {
                x += float(kIndicatorWidth + margins[0]);
                if (win95)
                {
                    x -= 1;
                    y += 1;
                }
            }
        }
        if (line == 0) first_x = x;
        int16_t draw_x = int16_t(x + float(state.press_offset));
        int16_t draw_y = int16_t(y + float(state.press_offset));
        if (twice)
        {
            DrawLabelLine(context, font, draw_x + 1, int16_t(draw_y + 1), face, label, range,
                          characters_before);
            if (cascade) DrawCascadeArrow(state, 1);
            SetDrawingColor(context, kRyColorBottom, false, false, false);
        }
        DrawLabelLine(context, font, draw_x, draw_y, face, label, range, characters_before);
        if (cascade && !state.theme_drawn) DrawCascadeArrow(state, 0);
        if (twice || state.theme_drawn) SetDrawingColor(context, kRyColorTop, false, false, false);
        characters_before += range.length;
        baseline += leading + ascent + descent;
    }
    context.Restore();
    if (state.disabled && motif) context.SetOpacity(255);
    // The name shares the first line's baseline and stands in the strip that Draw took off the
    // face, which is why it is placed from the full rectangle.
    if (m_label_width != 0 && !RyNameIsEmpty(GetName()))
        context.DrawText(float(GetRect().x + margins[0]), int16_t(first_baseline),
                         RyNameGetString(GetName()), font, false, false, false, false);
    // The focus rectangle in the Windows 95 look: dotted, drawn by inverting.
    if (win95 && state.focused && (flags & kRyButtonFlagAutoArm) == 0 && !state.selected_entry)
    {
        // Normally the rectangle lies 3 pixels inside the face. A check box or radio button with a
        // one-line label has it round the text instead, one pixel wider on each side and as high
        // as ascent and descent together.
        RyRectangle ring = Grow(face, -3);
        if (state.check_or_radio && line_count == 1)
        {
            int32_t width = RyFontMeasureTextSubstringRounded(font, label, first_line, identity);
            ring = {I16(int32_t(first_x) - 1), I16(int32_t(first_baseline) - int32_t(ascent)),
                    uint16_t(width + 2), uint16_t(int32_t(ascent + descent))};
        }
        // One pixel on and one off gives the dotted line. The line attributes are put back after
        // the rectangle so that the indicator, drawn next, has solid lines.
        static const uint8_t kDots[] = {1, 1};
        context.SetForeground(RyContext::GetBlack());
        context.SetLineAttributes(1, 1, 0, 0);
        context.SetDashes(0, kDots, 2);
        context.SetInk(kRyInkSrcCopy);
        context.DrawRect({ring.x, ring.y, uint16_t(ring.width > 0 ? ring.width - 1 : 0),
                          uint16_t(ring.height > 0 ? ring.height - 1 : 0)},
                         true);
        context.SetLineAttributes(0, 0, 0, 0);
    }
    RyFontRelease(font);
}

// The mnemonic shows while Alt is held, which opens or presses the button, and always in the
// legacy theme.
bool RyButton::ShowsMnemonic()
{
    // A mnemonic of 0 means there is none, since positions count from 1. The answer also affects
    // clipping: DrawLabel clips all drawing, not just text, when an underline may be drawn.
    return m_mnemonic != 0 && RyLookAndFeel != kRyLookMacintosh &&
           ((RyInputState.modifiers & kModifierAlt) != 0 || GetEffectiveTheme() == kLegacyTheme);
}

// Draws one line with its accelerator and, if it falls in this line, the mnemonic's underline.
// Outside the Windows 95 look an option menu's text moves 2 pixels right here, so the underline,
// measured from the same x, moves along with it.
void RyButton::DrawLabelLine(RyContext &context, RyFont *font, int16_t x, int16_t y,
                             const RyRectangle &face, RyStringRef text, RyRange line,
                             uint32_t characters_before)
{
    if (RyLookAndFeel != kRyLookWindows95 &&
        (GetFlags() & kRyButtonStyleMask) == kRyButtonStyleMenu && m_menu_mode == kRyMenuModeOption)
        x = I16(x + 2);
    context.DrawTextSubstring(float(x), y, text, line, font, false, false, false, false);
    RyStringRef accelerator = GetAcceleratorText();
    RyGAffineTransform identity = RyGAffineTransformMakeIdentity();
    if (!RyStringIsEmpty(accelerator))
    {
        // A right margin of 4, or a button that is a menu item, has the accelerator end at the
        // margin: right edge 200, margin 4 and text 30 wide start it at 166. With any other margin
        // it starts at the margin's edge and runs into it, so 200 with a margin of 50 starts it at
        // 150.
        int32_t edge = face.x + face.width - GetMargins()[1];
        if (GetMargins()[1] == 4 || m_item_kind != kRyButtonItemKindNone)
            edge -= RyFontMeasureTextRounded(font, accelerator, identity);
        context.DrawText(float(edge), y, accelerator, font, false, false, false, false);
    }
    if (!ShowsMnemonic()) return;
    // The position counts from 1 across all lines without newlines. For the lines "ab" and "cd",
    // mnemonic 3 fails the test on the first line; on the second, 2 characters came before, so the
    // index is 0 and "c" is underlined.
    if (m_mnemonic <= characters_before || m_mnemonic > characters_before + line.length) return;
    uint32_t index = m_mnemonic - characters_before - 1;
    int32_t before = RyFontMeasureTextSubstringRounded(font, text, {line.offset, index}, identity);
    int32_t width =
        RyFontMeasureTextSubstringRounded(font, text, {line.offset + index, 1}, identity);
    context.DrawLine(I16(x + before - 1), I16(y + 1), I16(x + before + width - 2), I16(y + 1));
}

// Tries the theme first and then the look's own shape. An auto-arm button skips the theme, and
// outside Motif it gets just the tick or dot, without a box or ring. Nothing is drawn when an icon
// takes the indicator's place, or when the show-hilite flag is set and the button is not hilited.
void RyButton::DrawIndicator(RyButtonDrawState &state)
{
    uint32_t flags = GetFlags();
    if (!state.check_or_radio || (flags & kRyButtonFlagShowIcon) != 0) return;
    if (!state.hilited && (flags & kRyButtonFlagShowHilite) != 0) return;
    RyContext &context = state.context;
    const RyRectangle &face = state.face;
    const int16_t(&margins)[4] = GetMargins();
    // The pressed look follows the pointer: it goes when the last known mouse position is outside
    // the full rectangle, whose right and bottom edges do not count as inside.
    bool pressed = HasState(kRyControlStatePressed) && !HasState(kRyControlStateSelected) &&
                   GetLastMouseX() >= GetRect().x && GetLastMouseY() >= GetRect().y &&
                   GetLastMouseX() < GetRect().x + GetRect().width &&
                   GetLastMouseY() < GetRect().y + GetRect().height;
    bool auto_arm = (flags & kRyButtonFlagAutoArm) != 0;
    auto inside_colour = [&]()
    {
        if (SetsOwnColor(kRyColorBack))
            SetDrawingColor(context, kRyColorBack, false, false, false);
        else if (pressed)
            context.SetForeground(RyContext::GetGray());
        else
            context.SetForeground(RyContext::GetWhite());
    };
    bool mac = RyLookAndFeel == kRyLookMacintosh && !auto_arm;
    // The box is centred with one pixel added: in a face 20 high it starts at (20 - 13) / 2 + 1 =
    // 4. Starting 2 pixels left of the margin keeps it apart from the label, whose offset in
    // DrawLabel must change along with it.
    int32_t box_x = face.x + margins[0] - 2, box_y = face.y + (int32_t(face.height) - 13) / 2 + 1;
    RyRectangle box = {I16(box_x), I16(box_y), 13, 13};
    if ((flags & kRyButtonStyleMask) == kRyButtonStyleCheckbox)
    {
        if (!auto_arm && ThemeSupports(kRyWidgetCheckBox) &&
            DrawThemeWidget(context, kRyWidgetCheckBox, GetWidgetState(kRyWidgetCheckBox), box,
                            kRyWidgetDataNone, nullptr))
            return;
        if (mac)
        {
            DrawMacCheckBox(state, {I16(box_x + 1), I16(box_y + 1), 10, 10}, pressed);
            return;
        }
        if (RyLookAndFeel == kRyLookMotif)
        {
            // Motif draws no tick: the state shows in the sunken border and in the fill, which is
            // drawn on every pass.
            box.y = I16(box.y - 1);
            box.x = I16(box.x + 2);
            if ((flags & kRyObjectFlagThreeD) != 0)
                RyObject::Draw3DBorder(context, box, state.hilited ? kSunken : kRaised, 2);
            else
                DrawBorder(context, box, 2);
            SetDrawingColor(context, kRyColorBack, state.hilited, false, false);
            context.FillRect(Grow(box, -2), false);
            return;
        }
        // The 2-pixel border leaves a 9 by 9 inside, and the tick's points run from 0 to 8 within
        // it. A disabled box is left unfilled so that the face shows through.
        RyRectangle inside = Grow(box, -2);
        if (!auto_arm)
        {
            RyObject::Draw3DBorder(context, box, kSunken, 2);
            if (!state.disabled)
            {
                inside_colour();
                context.FillRect(inside, false);
            }
        }
        if (!state.hilited) return;
        int16_t cx = inside.x, cy = inside.y;
        // The tick is a band 3 pixels high at each of its points, going from the left down to x 3
        // and then up to x 8.
        const RyPoint check[6] = {{I16(cx + 1), I16(cy + 3)}, {I16(cx + 3), I16(cy + 5)},
                                  {I16(cx + 8), I16(cy + 0)}, {I16(cx + 8), I16(cy + 3)},
                                  {I16(cx + 3), I16(cy + 8)}, {I16(cx + 1), I16(cy + 6)}};
        context.SetForeground(state.selected_entry && state.armed ? RyContext::GetWhite()
                                                                  : RyContext::GetBlack());
        context.FillPolygon(check, 6);
        return;
    }
    // The radio shapes are given as offsets from the left margin and the face's middle line, so
    // at(0, 0) is on the ring's left side, not at its centre.
    int32_t d = face.x + margins[0], e = face.y + face.height / 2;
    auto at = [&](int32_t dx, int32_t dy) { return RyPoint{I16(d + dx), I16(e + dy)}; };
    if (!auto_arm && ThemeSupports(kRyWidgetRadioButton) &&
        DrawThemeWidget(context, kRyWidgetRadioButton, GetWidgetState(kRyWidgetRadioButton), box,
                        kRyWidgetDataNone, nullptr))
        return;
    if (RyLookAndFeel == kRyLookMotif)
    {
        const RyPoint diamond[4] = {at(0, -1), at(6, -6), at(12, -1), at(6, 5)};
        SetDrawingColor(context, kRyColorBack, state.hilited, false, false);
        context.FillPolygon(diamond, 4);
        bool three_d = (flags & kRyObjectFlagThreeD) != 0;
        // The two bevels share the diamond's left and right corners. With three dimensions the
        // upper one takes the top colour and the lower one the bottom colour; otherwise both use
        // the border colour.
        const RyPoint upper[6] = {at(0, -1), at(6, -6), at(12, -1),
                                  at(9, -1), at(6, -3), at(3, -1)};
        const RyPoint lower[6] = {at(12, -1), at(6, 5), at(0, -1), at(3, -1), at(6, 2), at(9, -1)};
        SetDrawingColor(context, three_d ? kRyColorTop : kRyColorBorder, state.hilited, false,
                        false);
        context.FillPolygon(upper, 6);
        SetDrawingColor(context, three_d ? kRyColorBottom : kRyColorBorder, state.hilited, false,
                        false);
        context.FillPolygon(lower, 6);
        return;
    }
    if (mac && !state.disabled)
    {
        // The picture already contains the dot, so drawing ends here. If there is no picture, an
        // enabled button goes on to the engine's own ring and dot below.
        uint32_t which = (state.hilited ? kRyRadioPictureOn : kRyRadioPictureOff) |
                         (pressed ? kRyRadioPicturePressed : 0u);
        if (RyImage *picture = RyButtonGetRadioPicture(which))
        {
            picture->DrawCentered(context, I16(d + 4), I16(e));
            return;
        }
    }
    if (mac && state.disabled)
    {
        const RyPoint outer_upper[12] = {at(0, 3),  at(0, 2),  at(-1, 1), at(-1, -2),
                                         at(0, -3), at(0, -4), at(1, -5), at(2, -5),
                                         at(3, -6), at(6, -6), at(7, -5), at(8, -5)};
        const RyPoint outer_lower[12] = {at(1, 4),  at(2, 4),   at(3, 5),  at(6, 5),
                                         at(7, 4),  at(8, 4),   at(9, 3),  at(9, 2),
                                         at(10, 1), at(10, -2), at(9, -3), at(9, -4)};
        context.SetForeground(RyContext::GetGray());
        context.DrawLines(outer_upper, 12, false);
        context.DrawLines(outer_lower, 12, false);
        return;
    }
    if (!auto_arm)
    {
        const RyPoint outer_upper[12] = {at(0, 3),  at(0, 2),  at(-1, 1), at(-1, -2),
                                         at(0, -3), at(0, -4), at(1, -5), at(2, -5),
                                         at(3, -6), at(6, -6), at(7, -5), at(8, -5)};
        const RyPoint outer_lower[12] = {at(1, 4),  at(2, 4),   at(3, 5),  at(6, 5),
                                         at(7, 4),  at(8, 4),   at(9, 3),  at(9, 2),
                                         at(10, 1), at(10, -2), at(9, -3), at(9, -4)};
        const RyPoint inner[10] = {at(1, 2),  at(0, 1),  at(0, -2), at(1, -3), at(1, -4),
                                   at(2, -4), at(3, -5), at(6, -5), at(7, -4), at(8, -4)};
        const RyPoint octagon[8] = {at(1, 1),  at(1, -2), at(3, -4), at(6, -4),
                                    at(8, -2), at(8, 1),  at(6, 3),  at(3, 3)};
        // The upper left arc in the bottom colour, the lower right arc in the top colour and a
        // black inner arc make the ring look sunken. The octagon inside is filled only when the
        // button is enabled, and outlined in the same colour so that its edge is covered too.
        SetDrawingColor(context, kRyColorBottom, false, false, false);
        context.DrawLines(outer_upper, 12, false);
        SetDrawingColor(context, kRyColorTop, false, false, false);
        context.DrawLines(outer_lower, 12, false);
        context.SetForeground(RyContext::GetBlack());
        context.DrawLines(inner, 10, false);
        if (!state.disabled)
        {
            inside_colour();
            context.FillPolygon(octagon, 8);
            context.DrawLines(octagon, 8, true);
        }
    }
    if (!state.hilited) return;
    // The button's own hilite colour comes first, even when it is disabled. White is for an armed
    // selected entry, whose background is highlighted.
    if (SetsOwnColor(kRyColorHilite))
        SetDrawingColor(context, kRyColorHilite, false, false, false);
    else if (state.disabled)
        SetDrawingColor(context, kRyColorBottom, false, false, false);
    else
        context.SetForeground(state.selected_entry && state.armed ? RyContext::GetWhite()
                                                                  : RyContext::GetBlack());
    // Two overlapping bars, 4 by 2 and 2 by 4, make a 4 by 4 dot without its corners, covering
    // offsets 3 to 6 across and -2 to 1 down, in the middle of the octagon.
    const RyRectangle dot[2] = {{I16(d + 3), I16(e - 1), 4, 2}, {I16(d + 4), I16(e - 2), 2, 4}};
    context.FillRects(dot, 2);
}

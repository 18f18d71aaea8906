// The pieces of a button's face that belong to one look: the Macintosh emulation's bevel box,
// arrows box, default ring and push-button face; the option menu's decoration in each look; the
// cascade arrow; and the way to the native theme, which draws a widget of a type in a state
// over a rectangle when it supports that type.
#include "controls/button/button.h"
#include "controls/button/button_draw_state.h"
#include "platform/interface/native_theme.h"
#include "stack/core/stack.h"
#include "stack/drawing/context.h"
#include "stack/window/engine_view.h"

namespace
{

using RyButtonPixels::I16;
using RyButtonPixels::kDarkGray;
using RyButtonPixels::P;
using RyButtonPixels::Polyline;

} // namespace

// Gates every use of the native theme in a button's drawing. With RyThemeEmulatedLook at zero the
// theme isn't even asked, so the answer is no for each type and callers go on to their own layout
// or drawing, as LayoutComboField and DrawOptionDecoration do.
bool RyButton::ThemeSupports(uint32_t type) const
{
    return RyThemeEmulatedLook != 0 && RyNativeThemeGet().IsSupported(type);
}

// Builds the state bits that DrawThemeWidget passes on. Disabled and pressed are alternatives in
// the first choice; checked, mouse-over and focused are then added on top of either. A selected
// button shows neither a mouse press nor the mouse-over state.
uint32_t RyButton::GetWidgetState(uint32_t type)
{
    const RyRectangle &rect = GetRect();
    int32_t x = GetLastMouseX(), y = GetLastMouseY();
    // The right and bottom edges are outside: a button at x 10 and 20 wide takes 10 to 29.
    bool inside = x >= rect.x && y >= rect.y && x < rect.x + rect.width && y < rect.y + rect.height;
    bool selected = HasState(kRyControlStateSelected);
    // A mixed button counts as hilited, so the theme gets the same checked bit for both.
    bool hilited = HasState(kRyButtonStateHilited) || HasState(kRyButtonStateMixed);
    uint32_t state = 0;
    // A press needs the pointer over the button but not over a combo box's entry field, which
    // would otherwise push in the arrow when text is clicked. A push button that doesn't hilite is
    // left unpressed too.
    if ((GetFlags() & kRyObjectFlagDisabled) != 0)
        state = kRyWidgetStateDisabled;
    else if (HasState(kRyControlStatePressed) && !selected && inside &&
             !ComboFieldContains(I16(x), I16(y)) && !(type == kRyWidgetPushButton && !hilited))
        state = kRyWidgetStatePressed;
    if (hilited) state |= kRyWidgetStateChecked;
    if (!selected && inside && m_hover) state |= kRyWidgetStateMouseOver;
    if (HasState(kRyControlStateFocused)) state |= kRyWidgetStateFocused;
    // A hilited push button is down whatever the mouse does; the theme shows it pressed while
    // the mouse is over it.
    if (type == kRyWidgetPushButton && hilited) state |= kRyWidgetStatePressed;
    return state;
}

// Draws through the graphics context, which has to be locked for the theme and given back whether
// or not the widget was drawn. False means nothing came from the theme, so the caller can draw the
// piece itself.
bool RyButton::DrawThemeWidget(RyContext &context, uint32_t type, uint32_t state,
                               const RyRectangle &rect, uint32_t data_kind, const void *data)
{
    RyGContext *graphics = nullptr;
    if (!context.LockGraphicsContext(graphics)) return false;
    RyWidgetInfo info = {type, state, 0, 0, data_kind, data, this};
    bool drawn = RyNativeThemeGet().DrawWidgetInRect(graphics, info, rect);
    context.UnlockGraphicsContext(graphics);
    return drawn;
}

// A menu bar entry is a pulldown menu button owned directly by the group that the stack names as
// its menubar; a button in a group nested within that one doesn't count.
bool RyButton::IsMenuBarEntry()
{
    if ((GetFlags() & kRyButtonStyleMask) != kRyButtonStyleMenu ||
        m_menu_mode != kRyMenuModePulldown)
        return false;
    RyObject *owner = GetOwner();
    RyStack *stack = GetControlStack();
    // A button may have no stack, and a stack no menubar. Null and empty names both end in false
    // before the group's name is compared.
    RyNameRef menubar = stack != nullptr ? stack->GetMenubar() : nullptr;
    return owner != nullptr && owner->GetType() == kRyTypeGroup && menubar != nullptr &&
           !RyNameIsEmpty(menubar) && owner->HasName(menubar);
}

// Draws the button as a bar entry or as an item of an open menu. False leaves the draw state as it
// came, both for a button that is neither and for a failed lock or draw, so other drawing can
// still follow.
bool RyButton::DrawThemeMenuEntry(RyButtonDrawState &state)
{
    bool bar = IsMenuBarEntry();
    if (!bar && m_item_kind == kRyButtonItemKindNone) return false;
    uint32_t item = 0;
    // A separator is disabled only so that it cannot be chosen: it is drawn as any other.
    if (state.disabled && m_item_kind != kRyButtonItemKindSeparator)
        item |= kRyThemeMenuItemDisabled;
    // The order matters: being in the bar wins over the item kind, and a separator gets no hot,
    // check or cascade bits.
    if (bar)
    {
        // The bar's item is hot while its menu is open, or under the pointer.
        if (HasState(kRyButtonStateMenuOpen) || state.armed || m_hover) item |= kRyThemeMenuItemHot;
    }
    else if (m_item_kind == kRyButtonItemKindSeparator)
        item |= kRyThemeMenuItemSeparator;
    else
    {
        // The style is one value under a mask, not a set of bits, so it is compared whole and at
        // most one of check box, radio and cascade is set.
        uint32_t style = GetFlags() & kRyButtonStyleMask;
        if (state.armed) item |= kRyThemeMenuItemHot;
        if (style == kRyButtonStyleCheckbox) item |= kRyThemeMenuItemCheckBox;
        if (style == kRyButtonStyleRadio) item |= kRyThemeMenuItemRadio;
        if (state.hilited) item |= kRyThemeMenuItemHilited;
        // The cascade bit needs the menu style as well as the mode, since the mode alone doesn't
        // make the button a menu.
        if (style == kRyButtonStyleMenu && m_menu_mode == kRyMenuModeCascade)
            item |= kRyThemeMenuItemCascade;
    }
    RyGContext *graphics = nullptr;
    if (!state.context.LockGraphicsContext(graphics)) return false;
    RyNativeTheme &theme = RyNativeThemeGet();
    bool drawn = bar ? theme.DrawMenuBarItem(graphics, state.face, item)
                     : theme.DrawMenuItem(graphics, state.face, item);
    state.context.UnlockGraphicsContext(graphics);
    // The look's item carries its own check mark and arrow.
    if (drawn && !bar)
    {
        state.check_or_radio = false;
        state.theme_item = item;
    }
    return drawn;
}

// Outlines the rectangle with its corners cut by two pixels. The ninth point repeats the first to
// close the line.
void RyButton::DrawMacBevelBox(RyContext &context, const RyRectangle &r, bool disabled)
{
    // Right and bottom are the last pixels inside: a box at 0 and 20 wide ends at 19, and its top
    // edge runs from 2 to 17.
    int32_t x = r.x, y = r.y, right = r.x + r.width - 1, bottom = r.y + r.height - 1;
    const RyPoint box[] = {P(x + 2, y),          P(right - 2, y),      P(right, y + 2),
                           P(right, bottom - 2), P(right - 2, bottom), P(x + 2, bottom),
                           P(x, bottom - 2),     P(x, y + 2),          P(x + 2, y)};
    context.SetForeground(disabled ? RyContext::GetGray() : RyContext::GetBlack());
    Polyline(context, box);
}

// Draws the square with the up and down arrows at the right of an option menu. It also draws one
// pixel beyond the rectangle, so the caller passes one inset by a pixel, as DrawOptionDecoration
// does.
void RyButton::DrawMacArrowsBox(RyContext &context, const RyRectangle &r, bool disabled, bool open)
{
    int32_t x = r.x, y = r.y, w = r.width, h = r.height;
    if (!disabled)
    {
        RyObject::Draw3DBorder(context, r, open ? 2u : 1u, 1);
        // The shadow lies just outside, on row y + h and column x + w. For a face 100 by 20 at the
        // origin the arrows box is 18 square at 81, 1, so these are row 19 and column 99, the
        // face's last.
        const RyPoint shadow[] = {P(x, y + h), P(x + w - 1, y + h), P(x + w - 1, y + h - 1),
                                  P(x + w, y + h - 1), P(x + w, y)};
        context.SetForeground(kDarkGray);
        Polyline(context, shadow);
    }
    else
    {
        // A disabled box keeps only a dividing line at its left, over the full height of the face.
        context.SetForeground(RyContext::GetGray());
        context.DrawLine(I16(x), I16(y - 1), I16(x), I16(y + h));
    }
    // The arrows take three quarters of the width: for 18, a size of 14 set in by 2, with the down
    // arrow 6 pixels below the up one. Only a zero width returns here.
    int32_t size = w - w / 4;
    if (size <= 0) return;
    int32_t arrow_x = x + (w / 4) / 2;
    DrawArrow(context, I16(arrow_x), I16(y - 1), uint16_t(size), kRyArrowUp, false, open);
    DrawArrow(context, I16(arrow_x), I16(y + w / 4 + 1), uint16_t(size), kRyArrowDown, false, open);
}

// Draws the ring round a default button: an outline with corners cut by three pixels and, unless
// disabled, a band inside it and a dark edge at the lower right.
void RyButton::DrawMacDefaultRing(RyContext &context, const RyRectangle &r, bool disabled)
{
    int32_t x = r.x, y = r.y, right = r.x + r.width - 1, bottom = r.y + r.height - 1;
    const RyPoint ring[] = {P(x + 3, y),          P(right - 3, y),      P(right, y + 3),
                            P(right, bottom - 3), P(right - 3, bottom), P(x + 3, bottom),
                            P(x, bottom - 3),     P(x, y + 3),          P(x + 3, y)};
    context.SetForeground(disabled ? RyContext::GetGray() : RyContext::GetBlack());
    Polyline(context, ring);
    if (disabled) return;
    // The band runs two pixels inside the outline, and the extra points step it round the cut
    // corners.
    const RyPoint inner[] = {
        P(x + 4, y + 2),          P(right - 4, y + 2),      P(right - 4, y + 3),
        P(right - 3, y + 3),      P(right - 3, y + 4),      P(right - 2, y + 3),
        P(right - 2, bottom - 3), P(right - 3, bottom - 4), P(right - 3, bottom - 3),
        P(right - 4, bottom - 3), P(right - 3, bottom - 2), P(x + 2, bottom - 2),
        P(x + 4, bottom - 3),     P(x + 3, bottom - 3),     P(x + 3, bottom - 4),
        P(x + 2, bottom - 3),     P(x + 2, y + 4),          P(x + 3, y + 4),
        P(x + 3, y + 3),          P(x + 4, y + 3)};
    SetDrawingColor(context, kRyColorBottom, false, false, false);
    Polyline(context, inner);
    // Left open on purpose of shape: it covers just the bottom and right, one pixel inside the
    // outline, between that and the band.
    const RyPoint shade[] = {P(x + 3, bottom - 1), P(right - 3, bottom - 1),
                             P(right - 1, bottom - 3), P(right - 1, y + 3)};
    context.SetForeground(kDarkGray);
    Polyline(context, shade);
}

// Draws a push button's edges as nested lines inside the bevel box. A hilited face swaps the
// colours of the two lower right lines and omits the light upper left one, which makes it look
// sunken. A disabled face is the outline alone.
void RyButton::DrawMacFace(RyContext &context, const RyRectangle &face, bool hilited, bool disabled)
{
    DrawMacBevelBox(context, face, disabled);
    if (disabled) return;
    // Here r and b are one past the last pixel, unlike in DrawMacBevelBox. With a face 20 high at
    // 0, the outline is on row 19, the outer line on 18 and the lower line on 17.
    int32_t x = face.x, y = face.y, r = face.x + face.width, b = face.y + face.height;
    const RyPoint lower[] = {P(x + 1, b - 3), P(r - 4, b - 3), P(r - 4, b - 4), P(r - 3, b - 4),
                             P(r - 3, y + 1)};
    if (hilited)
        context.SetForeground(kDarkGray);
    else
        SetDrawingColor(context, kRyColorBottom, false, false, false);
    Polyline(context, lower);
    if (!hilited)
    {
        // The line steps in to x + 3, y + 3 and back to thicken the corner by one pixel. It
        // follows the lower line, so the ends they share take the top colour.
        const RyPoint upper[] = {P(x + 2, b - 3), P(x + 2, y + 2), P(x + 3, y + 3), P(x + 2, y + 2),
                                 P(r - 3, y + 2)};
        SetDrawingColor(context, kRyColorTop, false, false, false);
        Polyline(context, upper);
    }
    const RyPoint outer[] = {P(x + 2, b - 2), P(r - 3, b - 2), P(r - 3, b - 3), P(r - 2, b - 3),
                             P(r - 2, y + 2)};
    if (hilited)
        SetDrawingColor(context, kRyColorBottom, false, false, false);
    else
        context.SetForeground(kDarkGray);
    Polyline(context, outer);
}

// Draws the option menu's frame and mark for the current look and returns the button's rectangle
// less the room they take, which is what remains for the label.
RyRectangle RyButton::DrawOptionDecoration(RyButtonDrawState &state)
{
    RyContext &context = state.context;
    const RyRectangle &face = state.face;
    RyRectangle clip = GetRect();
    int32_t border = GetBorderWidth();
    bool open = HasState(kRyButtonStateMenuOpen);
    // The width is clamped before it becomes unsigned: 10 less 25 would otherwise wrap to 65521
    // instead of giving 0.
    auto narrow = [&clip](int32_t by)
    { clip.width = uint16_t(std::max(int32_t(clip.width) - by, 0)); };
    if (state.vista_theme && ThemeSupports(kRyWidgetComboBox))
    {
        narrow(RyNativeThemeGet().GetMetric(12));
        if (DrawThemeWidget(context, kRyWidgetComboBox, GetWidgetState(kRyWidgetComboBox),
                            GetRect(), kRyWidgetDataNone, nullptr))
            return clip;
    }
    if (RyLookAndFeel == kRyLookMotif)
    {
        bool three_d = (GetFlags() & kRyObjectFlagThreeD) != 0;
        // The mark is 12 by 8, centred in height and 4 pixels clear of the right border. With a
        // width of 100 and a border of 2 it covers 82 to 93, while the label keeps 73 pixels.
        RyRectangle mark = {I16(face.x + face.width - border - 16),
                            I16(face.y + (int32_t(face.height) - 8) / 2), 12, 8};
        if (three_d)
        {
            RyObject::Draw3DBorder(context, mark, 1, 2);
            RyObject::Draw3DBorder(context, face, 1, uint16_t(border));
        }
        else
        {
            DrawBorder(context, mark, 2);
            DrawBorder(context, face, uint16_t(border));
        }
        narrow(border + 25);
    }
    else if (RyLookAndFeel == kRyLookMacintosh)
    {
        // The arrows take a square as wide as the face is high, and the inner border gets the
        // rest. The clamps keep a face narrower than that square from wrapping to a huge width.
        int32_t square = face.height;
        RyRectangle inner = {I16(face.x + 1), I16(face.y + 1),
                             uint16_t(std::max(int32_t(face.width) - 2 - square, 0)),
                             uint16_t(std::max(int32_t(face.height) - 2, 0))};
        if (!state.disabled) RyObject::Draw3DBorder(context, inner, open ? 2u : 1u, 1);
        DrawMacBevelBox(context, face, state.disabled);
        RyRectangle arrows = {I16(face.x + face.width - square + 1), I16(face.y + 1),
                              uint16_t(std::max(square - 2, 0)), uint16_t(std::max(square - 2, 0))};
        DrawMacArrowsBox(context, arrows, state.disabled, open);
        narrow(GetRect().height);
    }
    else
    {
        DrawComboFrame(state);
        // The extra 4 pays for the move to the right, so the clip still ends where the square
        // begins: 100 by 20 gives 76 pixels from 4 to 79.
        narrow(GetRect().height + 4);
        clip.x = I16(clip.x + 4);
    }
    return clip;
}

// Draws the arrow of a cascade entry, sized from the face's height in the Motif look and fixed in
// the others. The shift moves it down, and outside Motif to the right as well.
void RyButton::DrawCascadeArrow(RyButtonDrawState &state, int32_t shift)
{
    RyContext &context = state.context;
    const RyRectangle &face = state.face;
    int32_t h = face.height, right = face.x + face.width;
    int32_t middle = face.y + h / 2 + shift;
    if (RyLookAndFeel == kRyLookMotif)
    {
        // For a face 24 high the tip is 7 pixels from the right end, the base 9 to its left, and
        // the wedge reaches 4 above and below the middle.
        int32_t tip = right - h / 4 - 1, base = tip - (h / 2 - 3), half = h / 4 - 2;
        bool lit = state.armed || state.focused;
        if (lit)
        {
            const RyPoint wedge[] = {P(tip, middle), P(base, middle - half),
                                     P(base, middle + half)};
            SetDrawingColor(context, kRyColorHilite, false, false, false);
            context.FillPolygon(wedge, 3);
        }
        // Each pass is one pixel larger than the last, so the outline gets as thick as the border.
        // The three points leave the lower edge open for the line in the bottom colour. A zero
        // border leaves just the lit wedge, if there is one.
        for (int32_t i = 0; i < GetBorderWidth(); i++)
        {
            const RyPoint outline[] = {P(base - i, middle + half + i),
                                       P(base - i, middle - half - i), P(tip + i, middle)};
            SetDrawingColor(context, kRyColorTop, lit, false, false);
            Polyline(context, outline);
            SetDrawingColor(context, kRyColorBottom, lit, false, false);
            context.DrawLine(I16(tip + i), I16(middle), I16(base - i), I16(middle + half + i));
        }
    }
    else
    {
        int32_t tip = right - 9 + shift;
        const RyPoint wedge[] = {P(tip, middle), P(tip - 4, middle - 4), P(tip - 4, middle + 4)};
        // No colour is set on this path, so the wedge takes the foreground the caller left in the
        // context.
        context.FillPolygon(wedge, 3);
    }
    // The border belongs to the unshifted arrow alone; a shifted one adds no second border.
    if ((GetFlags() & kRyObjectFlagShowBorder) != 0 && shift == 0)
        RyObject::Draw3DBorder(context, face, 1, GetBorderWidth());
}

// Draws the check box in the order fill, border, mark and outline. A disabled box is a gray
// outline only and shows no mark even when hilited.
void RyButton::DrawMacCheckBox(RyButtonDrawState &state, const RyRectangle &box, bool pressed)
{
    RyContext &context = state.context;
    int32_t x = box.x, y = box.y;
    if (state.disabled)
    {
        context.SetForeground(RyContext::GetGray());
        context.DrawRect(box, true);
        return;
    }
    if (pressed)
        context.SetForeground(kDarkGray);
    else
        SetDrawingColor(context, kRyColorBack, false, false, false);
    context.FillRect(box, false);
    RyObject::Draw3DBorder(context, box, pressed ? 2u : 1u, 1);
    if (state.hilited)
    {
        // The mark has fixed offsets from the top left corner and doesn't scale with the box; with
        // its shadow it reaches x + 12 and y + 8.
        const RyPoint check[] = {P(x + 1, y + 4), P(x + 4, y + 7), P(x + 11, y),
                                 P(x + 10, y),    P(x + 4, y + 6), P(x + 2, y + 4)};
        context.SetForeground(RyContext::GetBlack());
        Polyline(context, check);
        const RyPoint shadow[] = {P(x + 2, y + 6), P(x + 4, y + 8), P(x + 5, y + 8),
                                  P(x + 12, y + 1)};
        SetDrawingColor(context, kRyColorShadow, false, false, false);
        Polyline(context, shadow);
        context.SetForeground(kDarkGray);
        // Drawn after the shadow, this dark line sits one pixel below the mark's long stroke,
        // between it and the lighter shadow.
        context.DrawLine(I16(x + 4), I16(y + 8), I16(x + 11), I16(y + 1));
    }
    context.SetForeground(RyContext::GetBlack());
    // The outline goes one pixel outside the box, 14 by 14 for a box of 12, so that it doesn't
    // cover the border; the caller has to leave room for it.
    context.DrawRect({I16(x - 1), I16(y - 1), uint16_t(box.width + 2), uint16_t(box.height + 2)},
                     true);
}

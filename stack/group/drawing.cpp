// The group on the screen: its background when opaque, its children clipped to the viewport,
// its built-in scrollbars and its border, or the frame broken by its label; and which points
// and rectangles hit it. The group's own background is never hit through its children: only
// an opaque group answers for a point that none of its children takes.
#include <algorithm>

#include "objects/appearance/font_cache.h"
#include "objects/appearance/geometry.h"
#include "platform/interface/native_theme.h"
#include "stack/control/scrollbar_control.h"
#include "stack/core/decorations.h"
#include "stack/core/stack.h"
#include "stack/group/group.h"
#include "stack/window/engine_view.h"

namespace
{

enum : uint32_t
{
    kSunkenBorder = 2,
};

RyControl *NextChild(RyControl *control)
{
    return static_cast<RyControl *>(control->Next());
}

bool IsEmpty(const RyRectangle &rect)
{
    return rect.width == 0 || rect.height == 0;
}

RyPoint Point(int32_t x, int32_t y)
{
    return {int16_t(x), int16_t(y)};
}

// The frame of a labelled group, an open ring that leaves the gap from lx to gx in its top
// edge; half the border width gives the rings, and threeD draws it as a groove.
void DrawLabelledFrame(RyGroup &group, RyContext &context, const RyRectangle &frame, int32_t lx,
                       int32_t gx)
{
    bool three_d = (group.GetFlags() & kRyObjectFlagThreeD) != 0;
    int32_t bw = group.GetBorderWidth();
    int32_t h = bw / 2;
    int32_t left = frame.x, top = frame.y;
    int32_t right = left + frame.width - h - 1, bottom = top + frame.height - h - 1;
    // From the gap's left end round the frame to its right end.
    RyPoint points[6] = {Point(lx, top),       Point(left, top),  Point(left, bottom),
                         Point(right, bottom), Point(right, top), Point(gx, top)};
    if (h == 0)
    {
        if (!three_d)
        {
            group.SetDrawingColor(context, kRyColorBorder, false, true, false);
            context.DrawLines(points, 6, false);
            return;
        }
        // Sunken: the top and left edges dark, the bottom and right ones light.
        group.SetDrawingColor(context, kRyColorBottom, false, true, false);
        context.DrawLines(points, 3, false);
        context.DrawLines(points + 4, 2, false);
        group.SetDrawingColor(context, kRyColorTop, false, true, false);
        context.DrawLines(points + 2, 3, false);
        return;
    }
    group.SetDrawingColor(context, three_d ? kRyColorBottom : kRyColorBorder, false, true, false);
    // Each pass draws one ring, the next lies one pixel further in.
    static const int16_t kInward[6][2] = {{0, 1}, {1, 1}, {1, -1}, {-1, -1}, {-1, 1}, {0, 1}};
    for (int32_t pass = 0; pass < h; pass++)
    {
        context.DrawLines(points, 6, false);
        for (uint32_t i = 0; i < 6; i++)
            points[i] = Point(points[i].x + kInward[i][0], points[i].y + kInward[i][1]);
    }
    if (!three_d) return;
    // The light edges of the groove: inside the dark band at the top and left, outside it at
    // the bottom and right.
    int32_t frame_bottom = top + frame.height, frame_right = left + frame.width;
    RyPoint segments[5][2] = {
        {Point(lx, top + h), Point(left + h, top + h)},
        {Point(left + h, top + bw), Point(left + h, frame_bottom - bw - 1)},
        {Point(left, frame_bottom - 1), Point(frame_right - 1, frame_bottom - 1)},
        {Point(frame_right - 1, frame_bottom - h - 1), Point(frame_right - 1, top)},
        {Point(frame_right - bw - 1, top + h), Point(gx, top + h)}};
    static const int16_t kSegmentInward[5][2] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}, {0, 1}};
    group.SetDrawingColor(context, kRyColorTop, false, true, false);
    for (int32_t pass = 0; pass < h; pass++)
        for (uint32_t i = 0; i < 5; i++)
        {
            context.DrawLines(segments[i], 2, false);
            for (RyPoint &point : segments[i])
                point = Point(point.x + kSegmentInward[i][0], point.y + kSegmentInward[i][1]);
        }
}

} // namespace

void RyGroup::Draw(RyContext &context, const RyRectangle &dirty, bool isolated, bool sprite)
{
    RyRectangle clip = dirty;
    if (!isolated)
    {
        context.Save();
        // A group drawn into its own layer has its opacity and ink applied with the layer.
        if (!sprite)
        {
            context.SetOpacity(uint8_t(uint32_t(GetOpacity()) * 255 / 100));
            context.SetInk(GetInk());
        }
        // The children are drawn into one layer, so that the group's opacity and ink apply to
        // them together; an ink other than copy always needs one. With effects the layer
        // draws them around the group, and a layer that cannot begin draws nothing.
        if (const RyBitmapEffects *effects = GetBitmapEffects())
        {
            if (!context.BeginWithEffects(*effects, GetRect()))
            {
                context.Restore();
                return;
            }
        }
        else
            (void)context.Begin(!sprite && GetInk() != kRyInkSrcCopy);
    }
    // Over an opaque background the children draw as on an opaque surface.
    bool opaque = (GetFlags() & kRyObjectFlagOpaque) != 0;
    bool was_opaque = false;
    bool changed_opaque = false;
    if (DrawMenuBarBackground(context))
    {
        was_opaque = context.ChangeOpaque(true);
        changed_opaque = true;
    }
    else if (opaque && !(!HasOwnBackground() && DrawThemedBox(context, GetRect(), false)))
    {
        if (!DrawMetalBackground(context, dirty))
        {
            SetDrawingColor(context, kRyColorBack, false, true, false);
            context.FillRect(sprite ? dirty : GetRect(), false);
        }
        was_opaque = context.ChangeOpaque(true);
        changed_opaque = true;
    }
    RyRectangle children = sprite ? clip : RyRectangleIntersect(GetViewportRect(), clip);
    if (!IsEmpty(children) && m_controls != nullptr)
    {
        context.Save();
        context.ClipToRect(children);
        RyControl *child = m_controls;
        do
        {
            child->DrawIfVisible(context, children);
            child = NextChild(child);
        } while (child != m_controls);
        context.Restore();
    }
    if (changed_opaque) (void)context.ChangeOpaque(was_opaque);
    RyRectangle bars = RyRectangleIntersect(GetRect(), clip);
    context.Save();
    context.ClipToRect(bars);
    if (m_h_scrollbar != nullptr && (GetFlags() & kRyGroupFlagHScrollbar) != 0)
        m_h_scrollbar->DrawIfVisible(context, bars);
    if (m_v_scrollbar != nullptr && (GetFlags() & kRyGroupFlagVScrollbar) != 0)
        m_v_scrollbar->DrawIfVisible(context, bars);
    context.Restore();
    context.SetOpacity(255);
    context.SetInk(kRyInkSrcCopy);
    DrawBorderAndLabel(context, clip);
    if (isolated) return;
    context.End();
    context.Restore();
}

void RyGroup::DrawBorderAndLabel(RyContext &context, const RyRectangle &)
{
    if (DrawThemedBox(context, GetRect(), true)) return;
    // The text shown is the label, or the name while the label is empty.
    RyStringRef text = GetLabel();
    if (RyStringIsEmpty(text)) text = RyNameGetString(GetName());
    if ((GetFlags() & kRyGroupFlagShowName) == 0 || RyStringIsEmpty(text))
    {
        if ((GetFlags() & kRyObjectFlagShowBorder) == 0) return;
        if ((GetFlags() & kRyObjectFlagThreeD) != 0)
            RyObject::Draw3DBorder(context, GetRect(), kSunkenBorder, GetBorderWidth());
        else
            DrawBorder(context, GetRect(), GetBorderWidth());
        return;
    }
    RyFont *font = GetFont();
    int32_t ascent = int32_t(RyFontGetAscent(font));
    int32_t text_width = RyFontMeasureTextRounded(font, text, RyGAffineTransformMakeIdentity());
    const RyRectangle &rect = GetRect();
    int32_t bw = GetBorderWidth();
    // The frame hangs from the middle of the text's ascent and leaves a gap for it.
    int32_t lx = rect.x + bw + 6;
    if ((GetFlags() & kRyObjectFlagShowBorder) != 0)
    {
        int32_t top = rect.y + ascent / 2;
        int32_t height = std::max(int32_t(rect.height) - ascent / 2, 0);
        DrawLabelledFrame(*this, context, {rect.x, int16_t(top), rect.width, uint16_t(height)}, lx,
                          lx + text_width + 4);
    }
    SetDrawingColor(context, kRyColorFore, false, true, false);
    context.DrawText(float(lx + 2), int16_t(rect.y + bw / 2 - 2 + ascent), text, font, false, false,
                     false, false);
    RyFontRelease(font);
}

bool RyGroup::DrawMenuBarBackground(RyContext &context)
{
    if (RyThemeEmulatedLook == 0) return false;
    RyStack *stack = GetControlStack();
    RyNameRef menubar = stack != nullptr ? stack->GetMenubar() : nullptr;
    if (menubar == nullptr || RyNameIsEmpty(menubar) || !HasName(menubar)) return false;
    RyGContext *graphics = nullptr;
    if (!context.LockGraphicsContext(graphics)) return false;
    bool drawn = RyNativeThemeGet().DrawMenuBarBackground(graphics, GetRect(),
                                                          RyObjectHandle::Get(RyMenubar) == this);
    context.UnlockGraphicsContext(graphics);
    return drawn;
}

bool RyGroup::HasOwnBackground() const
{
    uint32_t index;
    return GetColorIndex(kRyColorBack, index) || GetPatternIndex(kRyColorBack, index);
}

bool RyGroup::DrawMetalBackground(RyContext &context, const RyRectangle &dirty)
{
    RyStack *stack = GetControlStack();
    if (RyThemeEmulatedLook == 0 || stack == nullptr ||
        (stack->GetDecorations() & kRyDecorationMetal) == 0)
        return false;
    RyGContext *graphics = nullptr;
    if (!context.LockGraphicsContext(graphics)) return false;
    bool drawn = RyNativeThemeGet().DrawMetalBackground(graphics, dirty, GetRect());
    context.UnlockGraphicsContext(graphics);
    return drawn;
}

bool RyGroup::UsesThemedBox() const
{
    constexpr uint32_t kBox = kRyObjectFlagShowBorder | kRyObjectFlagThreeD;
    return RyThemeEmulatedLook != 0 && GetBorderWidth() == 2 && (GetFlags() & kBox) == kBox &&
           RyNativeThemeGet().IsSupported(kRyWidgetGroupBox);
}

bool RyGroup::DrawThemedBox(RyContext &context, const RyRectangle &rect, bool with_label)
{
    if (!UsesThemedBox()) return false;
    RyThemeDrawInfo theme;
    GetThemeState(theme);
    uint32_t state = 0;
    if ((theme.state & kRyThemeDrawDisabled) != 0) state |= kRyWidgetStateDisabled;
    if ((theme.state & kRyThemeDrawPressed) != 0)
        state |= kRyWidgetStatePressed | kRyWidgetStateMouseOver;
    // A box inside a bordered group is drawn as the theme draws a nested one.
    RyObject *owner = GetOwner();
    bool nested = owner != nullptr && owner->GetType() == kRyTypeGroup &&
                  (owner->GetFlags() & kRyObjectFlagShowBorder) != 0;
    // The text shown is the label, or the name while the label is empty; the box hangs from the
    // middle of its ascent and leaves it a gap.
    RyStringRef text = GetLabel();
    if (RyStringIsEmpty(text)) text = RyNameGetString(GetName());
    bool labelled = (GetFlags() & kRyGroupFlagShowName) != 0 && !RyStringIsEmpty(text);
    RyFont *font = labelled ? GetFont() : nullptr;
    int32_t ascent = 0, bw = GetBorderWidth();
    RyRectangle box = rect, gap = {0, 0, 0, 0};
    if (labelled)
    {
        ascent = int32_t(RyFontGetAscent(font));
        int32_t descent = int32_t(RyFontGetDescent(font));
        int32_t width = RyFontMeasureTextRounded(font, text, RyGAffineTransformMakeIdentity());
        gap = {int16_t(rect.x + bw + 6), int16_t(rect.y + bw / 2 - 2), uint16_t(width + 4),
               uint16_t(ascent + descent)};
        box.y = int16_t(rect.y + ascent / 2);
        box.height = uint16_t(std::max(int32_t(rect.height) - ascent / 2 - bw / 2, 0));
    }
    // An opaque group's box was its background, unless the group fills its own colour there;
    // the border pass then only adds the label.
    bool background = (GetFlags() & kRyObjectFlagOpaque) != 0 && !HasOwnBackground();
    if (!with_label || !background)
    {
        uint32_t type = with_label ? (nested ? kRyWidgetGroupBoxTertiary : kRyWidgetGroupBox)
                                   : (nested ? kRyWidgetGroupBoxPlain : kRyWidgetGroupBoxSecondary);
        RyGContext *graphics = nullptr;
        if (context.LockGraphicsContext(graphics))
        {
            RyWidgetInfo info = {type,
                                 state,
                                 0,
                                 0,
                                 labelled ? kRyWidgetDataLeaveOut : kRyWidgetDataNone,
                                 labelled ? &gap : nullptr,
                                 this};
            (void)RyNativeThemeGet().DrawWidgetInRect(graphics, info, box);
            context.UnlockGraphicsContext(graphics);
        }
    }
    if (with_label && labelled)
    {
        SetDrawingColor(context, kRyColorFore, false, true, false);
        context.DrawText(float(gap.x + 2), int16_t(gap.y + ascent), text, font, false, false, false,
                         false);
    }
    RyFontRelease(font);
    return true;
}

bool RyGroup::Intersects(const RyRectangle &rect)
{
    if (!RyControl::Intersects(rect)) return false;
    if (m_h_scrollbar != nullptr && (GetFlags() & kRyGroupFlagHScrollbar) != 0 &&
        m_h_scrollbar->Intersects(rect))
        return true;
    if (m_v_scrollbar != nullptr && (GetFlags() & kRyGroupFlagVScrollbar) != 0 &&
        m_v_scrollbar->Intersects(rect))
        return true;
    // An empty group can only be picked up with the editing tools.
    if (m_controls == nullptr) return GetEffectiveTool() != kRyToolBrowse;
    RyControl *child = m_controls;
    do
    {
        if (child->Intersects(rect)) return true;
        child = NextChild(child);
    } while (child != m_controls);
    return false;
}

RyControl *RyGroup::FindAtPoint(int16_t x, int16_t y)
{
    if (!IsVisible(false) && !GetShowInvisibles()) return nullptr;
    if ((GetFlags() & kRyObjectFlagDisabled) != 0 && GetEffectiveTool() == kRyToolBrowse)
        return nullptr;
    const RyRectangle &rect = GetRect();
    if (x < rect.x || y < rect.y || x >= rect.x + rect.width || y >= rect.y + rect.height)
        return nullptr;
    if (m_controls != nullptr)
    {
        RyControl *top = static_cast<RyControl *>(m_controls->Prev());
        RyControl *child = top;
        do
        {
            if (RyControl *hit = child->FindAtPoint(x, y)) return hit;
            child = static_cast<RyControl *>(child->Prev());
        } while (child != top);
    }
    return (GetFlags() & kRyObjectFlagOpaque) != 0 ? this : nullptr;
}

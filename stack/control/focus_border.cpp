// The keyboard-focus border every control kind draws last, when it has the focus. Outside the
// rectangle in the "Motif" look (the control's effective rectangle grows to hold it), one pixel
// closer in the "Macintosh" look, and left to the theme where the theme draws focus rings.
#include "platform/interface/native_theme.h"
#include "stack/control/control.h"
#include "stack/window/engine_view.h"

namespace
{

// The theme kind whose usual style draws the focus ring one pixel inside.
constexpr uint32_t kThemeKindInsetRing = 7;

RyRectangle Grown(const RyRectangle &rect, int32_t by)
{
    int32_t width = int32_t(rect.width) + 2 * by, height = int32_t(rect.height) + 2 * by;
    return {int16_t(rect.x - by), int16_t(rect.y - by), uint16_t(width > 0 ? width : 0),
            uint16_t(height > 0 ? height : 0)};
}

} // namespace

void RyControl::DrawFocusBorder(RyContext &context, const RyRectangle &dirty)
{
    uint32_t look = GetLook();
    if (look == kRyLookWindows95 || (GetExtraFlags() & kRyObjectExtraHideFocusBorder) != 0) return;
    RyRectangle border = Grown(GetRect(), RyFocusBorderWidth);
    bool theme = RyThemeEmulatedLook != 0;
    RyNativeTheme &native = RyNativeThemeGet();
    if (theme)
    {
        RyGContext *graphics = nullptr;
        if (context.LockGraphicsContext(graphics))
        {
            bool drawn = native.DrawFocusBorder(graphics, dirty, border);
            context.UnlockGraphicsContext(graphics);
            if (drawn) return;
        }
    }
    if ((look == kRyLookMacintosh && !theme) ||
        (theme && native.GetThemeId() == kThemeKindInsetRing && !native.HasAlternativeStyle()))
        border = Grown(border, -1);
    DrawBorder(context, border, RyFocusBorderWidth, kRyColorFocus);
}

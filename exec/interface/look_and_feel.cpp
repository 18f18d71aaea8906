// "lookandfeel": the look controls are drawn in. While a platform theme is current it reads
// "Appearance Manager". Choosing that look makes the platform's theme anew, unless the current one
// is already a platform look (theme kinds 6 to 8); a theme that does not load keeps the old one.
// Any other look drops the theme. A field with the keyboard focus loses it while the look changes
// and has it back after, so that it takes the new look's focus border and caret.
#include "exec/interface/interface.h"
#include "objects/engine/startup.h"
#include "objects/object/owned_handle.h"
#include "objects/object/type_codes.h"
#include "platform/interface/native_theme.h"
#include "stack/card/card.h"
#include "stack/control/control.h"
#include "stack/core/stack.h"
#include "stack/window/engine_view.h"
#include "stack/window/redraw.h"

namespace
{

// The theme kinds of the platform's own looks: a theme of one of these is kept when the
// platform's look is chosen again.
constexpr uint32_t kFirstPlatformThemeKind = 6;
constexpr uint32_t kLastPlatformThemeKind = 8;

RyControl *FocusedField()
{
    auto *stack = dynamic_cast<RyStack *>(RyObjectHandle::Get(RyFocusedStack));
    RyCard *card = stack != nullptr ? stack->GetCurrentCard() : nullptr;
    RyControl *control = card != nullptr ? card->GetFocusedControl() : nullptr;
    return control != nullptr && control->GetType() == kRyTypeField ? control : nullptr;
}

void Destroy(RyNativeTheme *theme)
{
    if (theme == nullptr) return;
    theme->Finalize();
    delete theme;
}

// The platform's theme, made and loaded; null when it does not load.
RyNativeTheme *LoadPlatformTheme()
{
    RyNativeTheme *theme = RyNativeThemeMake();
    if (theme != nullptr && !theme->Load())
    {
        delete theme;
        return nullptr;
    }
    return theme;
}

void ChangeLook(uint32_t look)
{
    RyNativeTheme *old_theme = RyEngineTheme;
    uint32_t old_look = RyLookAndFeel;
    if (look == kRyLookAppearanceManager)
    {
        if (old_theme != nullptr && old_theme->GetThemeId() >= kFirstPlatformThemeKind &&
            old_theme->GetThemeId() <= kLastPlatformThemeKind)
            return;
        RyNativeTheme *theme = LoadPlatformTheme();
        if (theme == nullptr) return;
        RyEngineThemeMakeCurrent(theme);
        RyLookAndFeel = theme->GetLookAndFeel();
    }
    else
    {
        RyEngineThemeMakeCurrent(nullptr);
        RyLookAndFeel = look;
    }
    if (RyEngineTheme == old_theme && RyLookAndFeel == old_look) return;
    if (RyEngineTheme != old_theme) Destroy(old_theme);
    RyRedrawDirtyAllStacks();
}

} // namespace

void RyExecInterface::GetLookAndFeel(RyExecContext &, uint32_t &r_value)
{
    r_value = RyEngineTheme != nullptr ? uint32_t(kRyLookAppearanceManager) : RyLookAndFeel;
}

void RyExecInterface::SetLookAndFeel(RyExecContext &, uint32_t value)
{
    RyControl *field = FocusedField();
    RyOwnedHandle held = RyOwnedHandle::Retaining(field != nullptr ? field->GetHandle() : nullptr);
    if (field != nullptr) field->KeyFocusOut();
    ChangeLook(value);
    // The field's own focus-out handler may have deleted it.
    if (auto *still = static_cast<RyControl *>(held.Resolve())) still->KeyFocusIn();
}

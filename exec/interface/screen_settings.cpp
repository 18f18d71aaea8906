// The settings the screen keeps or acts on: the beep, the application and status icons and the
// pointer's place. The icons are remembered here too, so that scripts read back what they set
// whatever the screen does with it.
#include "exec/interface/interface.h"
#include "foundation/values/value.h"
#include "platform/interface/screen_context.h"

namespace
{

// The screen's beep values.
constexpr uint32_t kBeepLoudness = 37;
constexpr uint32_t kBeepPitch = 38;
constexpr uint32_t kBeepDuration = 39;

uint32_t s_icon = 0;
RyStringRef s_icon_menu = nullptr;
uint32_t s_status_icon = 0;
RyStringRef s_status_icon_menu = nullptr;
RyStringRef s_status_icon_tooltip = nullptr;

void Assign(RyStringRef &x_stored, RyStringRef value)
{
    if (value != nullptr) RyValueRetain(value);
    if (x_stored != nullptr) RyValueRelease(x_stored);
    x_stored = value;
}

void Answer(RyStringRef stored, RyStringRef &r_value)
{
    r_value = RyValueRetain(stored != nullptr ? stored : kRyEmptyString);
}

void ShowStatusIcon()
{
    RyScreenContextGet().SetStatusIcon(
        s_status_icon, s_status_icon_menu != nullptr ? s_status_icon_menu : kRyEmptyString,
        s_status_icon_tooltip != nullptr ? s_status_icon_tooltip : kRyEmptyString);
}

int16_t BeepValue(uint32_t which)
{
    int32_t value = 0;
    RyScreenContextGet().GetBeepProperty(which, value);
    return int16_t(value < INT16_MIN ? INT16_MIN : value > INT16_MAX ? INT16_MAX : value);
}

} // namespace

void RyInterfaceScreenSettingsReset()
{
    s_icon = 0;
    s_status_icon = 0;
    Assign(s_icon_menu, nullptr);
    Assign(s_status_icon_menu, nullptr);
    Assign(s_status_icon_tooltip, nullptr);
}

void RyExecInterface::GetBeepLoudness(RyExecContext &, int16_t &r_value)
{
    r_value = BeepValue(kBeepLoudness);
}

void RyExecInterface::SetBeepLoudness(RyExecContext &, int16_t value)
{
    RyScreenContextGet().SetBeepProperty(kBeepLoudness, value);
}

void RyExecInterface::GetBeepPitch(RyExecContext &, int16_t &r_value)
{
    r_value = BeepValue(kBeepPitch);
}

void RyExecInterface::SetBeepPitch(RyExecContext &, int16_t value)
{
    RyScreenContextGet().SetBeepProperty(kBeepPitch, value);
}

void RyExecInterface::GetBeepDuration(RyExecContext &, int16_t &r_value)
{
    r_value = BeepValue(kBeepDuration);
}

void RyExecInterface::SetBeepDuration(RyExecContext &, int16_t value)
{
    RyScreenContextGet().SetBeepProperty(kBeepDuration, value);
}

void RyExecInterface::GetBeepSound(RyExecContext &context, RyStringRef &r_value)
{
    if (!RyScreenContextGet().GetBeepSound(r_value)) context.SetStatus(kRyExecStatusError);
}

// A sound the screen does not know fails the setting without an error number of its own.
void RyExecInterface::SetBeepSound(RyExecContext &context, RyStringRef value)
{
    if (!RyScreenContextGet().SetBeepSound(value)) context.SetStatus(kRyExecStatusError);
}

void RyExecInterface::GetIcon(RyExecContext &, uint32_t &r_value)
{
    r_value = s_icon;
}

void RyExecInterface::SetIcon(RyExecContext &, uint32_t value)
{
    s_icon = value;
    RyScreenContextGet().SetApplicationIcon(value);
}

void RyExecInterface::GetIconMenu(RyExecContext &, RyStringRef &r_value)
{
    Answer(s_icon_menu, r_value);
}

void RyExecInterface::SetIconMenu(RyExecContext &, RyStringRef value)
{
    Assign(s_icon_menu, value);
    RyScreenContextGet().SetIconMenu(value);
}

void RyExecInterface::GetStatusIcon(RyExecContext &, uint32_t &r_value)
{
    r_value = s_status_icon;
}

// The icon is shown again only when it changes; the menu and tool tip always show.
void RyExecInterface::SetStatusIcon(RyExecContext &, uint32_t value)
{
    if (value == s_status_icon) return;
    s_status_icon = value;
    ShowStatusIcon();
}

void RyExecInterface::GetStatusIconMenu(RyExecContext &, RyStringRef &r_value)
{
    Answer(s_status_icon_menu, r_value);
}

void RyExecInterface::SetStatusIconMenu(RyExecContext &, RyStringRef value)
{
    Assign(s_status_icon_menu, value);
    ShowStatusIcon();
}

void RyExecInterface::GetStatusIconToolTip(RyExecContext &, RyStringRef &r_value)
{
    Answer(s_status_icon_tooltip, r_value);
}

void RyExecInterface::SetStatusIconToolTip(RyExecContext &, RyStringRef value)
{
    Assign(s_status_icon_tooltip, value);
    ShowStatusIcon();
}

void RyExecInterface::GetScreenMouseLoc(RyExecContext &, RyPoint &r_value)
{
    RyScreenContextGet().QueryMouse(r_value.x, r_value.y);
}

void RyExecInterface::SetScreenMouseLoc(RyExecContext &, RyPoint value)
{
    RyScreenContextGet().SetMouse(value.x, value.y);
}

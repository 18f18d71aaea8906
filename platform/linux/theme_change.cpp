// A change of the desktop's theme. GTK is given the settings first, whether or not its theme is
// the current one, so that a theme made later (the look chosen again) starts from them too.
#include "platform/linux/theme_change.h"

#include "platform/host/host_gtk.h"
#include "platform/host/host_x11_settings.h"
#include "platform/interface/native_theme.h"
#include "platform/linux/gtk_theme.h"
#include "stack/window/redraw.h"

void RyDesktopThemeChanged()
{
    (void)HostGtkFollowSettings(HostX11GetSettings());
    if (auto *theme = dynamic_cast<RyGtkTheme *>(&RyNativeThemeGet())) (void)theme->Reload();
    RyRedrawDirtyAllStacks();
}

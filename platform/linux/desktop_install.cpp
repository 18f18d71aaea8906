// What the desktop puts into the interface floor's slots.
#include "platform/linux/desktop_install.h"

#include <new>

#include "controls/player/platform_player.h"
#include "controls/sound_device.h"
#include "platform/interface/font_list.h"
#include "platform/interface/native_theme.h"
#include "platform/interface/relaunch.h"
#include "platform/interface/screen_context.h"
#include "platform/linux/gstreamer_player.h"
#include "platform/linux/gstreamer_sound.h"
#include "platform/linux/native_view_x11.h"
#include "platform/linux/platform_fonts.h"
#include "platform/linux/system_services_relaunch.h"
#include "platform/linux/system_services_windows.h"
#include "platform/linux/windows_screen.h"
#include "platform/linux/windows_theme.h"

namespace
{

RyScreenContext *CreateScreen()
{
    // Without memory this gives null rather than throwing, so a caller going through the slot sees
    // a null screen.
    return new (std::nothrow) RyWindowsScreen;
}

} // namespace

bool RyDesktopInstall()
{
    // The services come first because they are the one step here that can fail: returning now
    // leaves every slot below as it was.
    if (!RySystemServicesCreate()) return false;
    // The slot takes the function, not a screen: CreateScreen runs only when something calls
    // through it, so installing opens nothing.
    RyPlatformScreenCreate = CreateScreen;
    RyPlatformThemeCreate = RyWindowsThemeCreate;
    RyNativeViewCreate = RyNativeViewX11Create;
    RyPlatformFontLayer = kRyDesktopFontHooks;
    RyRelaunchInstanceHook = RyRelaunchOfferOrListen;
    // Players and sounds load GStreamer on first use; nothing is loaded here.
    RyPlatformSetPlayerFactory(RyGStreamerPlayerCreate);
    RySoundSetDeviceFactory(RyGStreamerSoundPlay);
    return true;
}

// Installing the desktop fills every slot the interface floor keeps for it with the desktop's
// own: the services, the screen and theme makers, the platform fonts and relaunch.
#include <gtest/gtest.h>

#include <memory>

#include "platform/interface/font_list.h"
#include "platform/interface/native_theme.h"
#include "platform/interface/relaunch.h"
#include "platform/interface/screen_context.h"
#include "platform/interface/system_services.h"
#include "platform/linux/desktop_install.h"
#include "platform/linux/platform_fonts.h"
#include "platform/linux/system_services_relaunch.h"
#include "platform/linux/system_services_windows.h"
#include "platform/linux/windows_screen.h"

namespace
{

TEST(DesktopInstall, FillsEverySlotWithTheDesktops)
{
    RyPlatformScreenCreate = nullptr;
    RyPlatformThemeCreate = nullptr;
    RyPlatformFontLayer = {};
    RyRelaunchInstanceHook = nullptr;
    ASSERT_TRUE(RyDesktopInstall());
    EXPECT_NE(dynamic_cast<RyWindowsSystemServices *>(RySystemServicesInstance), nullptr);
    ASSERT_NE(RyPlatformScreenCreate, nullptr);
    std::unique_ptr<RyScreenContext> screen(RyPlatformScreenCreate());
    EXPECT_NE(dynamic_cast<RyWindowsScreen *>(screen.get()), nullptr);
    ASSERT_NE(RyPlatformThemeCreate, nullptr);
    std::unique_ptr<RyNativeTheme> theme(RyPlatformThemeCreate());
    ASSERT_NE(theme, nullptr);
    // No platform look here: the theme finds none and stands for the classic look.
    EXPECT_FALSE(theme->Load());
    EXPECT_EQ(theme->GetLookAndFeel(), 5u);
    EXPECT_EQ(RyPlatformFontLayer.create, kRyDesktopFontHooks.create);
    EXPECT_EQ(RyPlatformFontLayer.destroy, kRyDesktopFontHooks.destroy);
    EXPECT_EQ(RyPlatformFontLayer.get_names, kRyDesktopFontHooks.get_names);
    EXPECT_EQ(RyRelaunchInstanceHook, RyRelaunchOfferOrListen);
}

TEST(DesktopInstall, KeepsTheServicesAlreadyInstalled)
{
    ASSERT_TRUE(RyDesktopInstall());
    RySystemServices *services = RySystemServicesInstance;
    ASSERT_TRUE(RyDesktopInstall());
    EXPECT_EQ(RySystemServicesInstance, services);
}

} // namespace

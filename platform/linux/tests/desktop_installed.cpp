// The platform beneath the engine, installed for the tests, benchmarks and fuzz targets that run
// the engine, as the program installs it before start-up: the screen base's engine half, which
// the object model gives, and the desktop of this host with its system services (every message
// sent arms their alarm), its screen, theme and fonts. Each such target links this file beside
// its own sources.
#include "objects/system/screen_engine.h"
#include "platform/linux/desktop_install.h"

namespace
{

bool InstallPlatform()
{
    RyScreenInstallEngineHooks();
    return RyDesktopInstall();
}

// Installed before main: neither needs anything started, and every target's own set-up runs
// after.
[[maybe_unused]] const bool kPlatformInstalled = InstallPlatform();

} // namespace

// The desktop of this host as the application installs it, before the engine starts: the
// system services, the screen start-up opens with a user interface, the theme, the platform
// fonts and single-instance relaunch, each into the slot the interface floor keeps for it.
#pragma once

// Makes the system services (RySystemServicesCreate) and sets the other slots; false when the
// services cannot be made.
[[nodiscard]] bool RyDesktopInstall();

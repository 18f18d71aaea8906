// The desktop's theme, fonts or colours changed, as its hidden window hears.
#pragma once

// GTK, when it runs, takes the desktop's new settings; the GTK theme, when it is the engine's
// current theme, is made again from them; then every open stack is redrawn.
void RyDesktopThemeChanged();

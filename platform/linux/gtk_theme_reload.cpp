// The GTK theme after the desktop's theme changed: styles made before the change keep what they
// computed, so every one is let go and made again on its next use, and what was read once at the
// start (the menu colours, the tool tips' font) is read again.
#include "platform/linux/gtk_theme.h"

bool RyGtkTheme::Reload()
{
    if (!m_started) return false;
    Finalize();
    m_loaded = true;
    return Started();
}

// Following the desktop's settings manager. Its window is watched for changes of the settings
// property and for its end; a new manager announces itself to the root window (MANAGER), and
// anyone can send that, so the owner of the selection is asked rather than the message believed.
// The input is selected on the manager's window before its property is read, so no change falls
// between the read and the watch.
#include <X11/Xlib.h>
#include <string>

#include "platform/host/host_messages.h"
#include "platform/host/host_x11_internal.h"
#include "platform/host/host_x11_settings.h"

namespace
{

// A generous bound for the property: a desktop's settings take a few kilobytes.
constexpr uint32_t kLargestProperty = 65536;

Atom SettingsSelection()
{
    std::string name = "_XSETTINGS_S" + std::to_string(DefaultScreen(g_host_x11.display));
    return HostX11Atom(name.c_str());
}

// Finds the manager and reads its settings; true when their values differ from the last ones.
bool Refresh()
{
    HostX11State &x = g_host_x11;
    Window manager = g_x11.XGetSelectionOwner(x.display, SettingsSelection());
    if (manager != None && manager != x.settings_manager)
        g_x11.XSelectInput(x.display, manager, PropertyChangeMask | StructureNotifyMask);
    x.settings_manager = manager;
    HostXSettings settings;
    HostX11Property property;
    // A manager that has not written its property yet has no settings so far.
    if (manager != None &&
        HostX11GetProperty(manager, "_XSETTINGS_SETTINGS", kLargestProperty / 4, property) &&
        (property.format != 8 ||
         !HostXSettingsRead(property.data.data(), property.data.size(), settings)))
        return false;
    if (HostXSettingsSameValues(settings, x.settings)) return false;
    x.settings = std::move(settings);
    return true;
}

void RefreshAndTell()
{
    if (Refresh())
        (void)HostMessagesPost(g_host_x11.display_change_window, kHostMessageThemeChanged, 0, 0);
}

} // namespace

void HostX11SettingsWatch(void)
{
    Display *display = g_host_x11.display;
    // The managers' announcements come to the root as structure events.
    g_x11.XSelectInput(display, DefaultRootWindow(display),
                       PropertyChangeMask | StructureNotifyMask);
    (void)Refresh();
}

void HostX11SettingsFollowEvent(const XEvent &event)
{
    Window manager = g_host_x11.settings_manager;
    if (manager == 0) return;
    if (event.type == PropertyNotify && event.xproperty.window == manager &&
        event.xproperty.atom == HostX11Atom("_XSETTINGS_SETTINGS"))
        RefreshAndTell();
    else if (event.type == DestroyNotify && event.xdestroywindow.window == manager)
    {
        // Its window is gone with it; another manager may already hold the selection.
        g_host_x11.settings_manager = 0;
        RefreshAndTell();
    }
}

bool HostX11SettingsHandleMessage(const XClientMessageEvent &event)
{
    if (event.message_type != HostX11Atom("MANAGER") || event.format != 32 ||
        Atom(event.data.l[1]) != SettingsSelection())
        return false;
    RefreshAndTell();
    return true;
}

const HostXSettings &HostX11GetSettings(void)
{
    return g_host_x11.settings;
}

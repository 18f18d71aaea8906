// GTK's settings object, set by name through GObject's property setter. Only text settings are
// followed: the ones that change what a style looks like. Setting a value makes it the
// application's, above what GTK itself read; a value the desktop takes away is reset, so that
// GTK goes back to its own source for it.
#include "platform/host/host_gtk_settings.h"

#include <cstddef>

#include "platform/host/host_gtk_internal.h"
#include "platform/host/host_library.h"

namespace
{

struct Binding
{
    void *(*gtk_settings_get_default)(void);
    void (*g_object_set)(void *, const char *, ...);
    void (*gtk_settings_reset_property)(void *, const char *);
    int (*g_utf8_validate)(const char *, ptrdiff_t, const char **);
};

struct Followed
{
    const char *setting;
    const char *property;
    // Whether the value is the one set from the desktop's settings.
    bool set;
};

Followed s_followed[] = {
    {"Net/ThemeName", "gtk-theme-name", false},
    {"Net/IconThemeName", "gtk-icon-theme-name", false},
    {"Gtk/FontName", "gtk-font-name", false},
};

bool Bind(Binding &r_binding)
{
    static Binding s_binding = {};
    static bool s_bound = false;
    void *library = HostGtkRunningLibrary();
    if (library == nullptr) return false;
    if (!s_bound)
    {
        s_binding.gtk_settings_get_default = reinterpret_cast<void *(*)(void)>(
            HostLibraryLookup(library, "gtk_settings_get_default"));
        s_binding.g_object_set = reinterpret_cast<void (*)(void *, const char *, ...)>(
            HostLibraryLookup(library, "g_object_set"));
        s_binding.gtk_settings_reset_property = reinterpret_cast<void (*)(void *, const char *)>(
            HostLibraryLookup(library, "gtk_settings_reset_property"));
        s_binding.g_utf8_validate =
            reinterpret_cast<int (*)(const char *, ptrdiff_t, const char **)>(
                HostLibraryLookup(library, "g_utf8_validate"));
        s_bound = true;
    }
    if (s_binding.gtk_settings_get_default == nullptr || s_binding.g_object_set == nullptr ||
        s_binding.gtk_settings_reset_property == nullptr || s_binding.g_utf8_validate == nullptr)
        return false;
    r_binding = s_binding;
    return true;
}

} // namespace

bool HostGtkFollowSettings(const HostXSettings &settings)
{
    Binding gtk;
    if (!Bind(gtk)) return false;
    void *object = gtk.gtk_settings_get_default();
    if (object == nullptr) return false;
    for (Followed &followed : s_followed)
    {
        const HostXSetting *setting = HostXSettingsFind(settings, followed.setting);
        // GTK takes text as a C string in UTF-8: one with a zero byte inside, or not UTF-8,
        // is no value for it.
        bool usable =
            setting != nullptr && setting->type == kHostXSettingString && !setting->text.empty() &&
            gtk.g_utf8_validate(setting->text.data(), ptrdiff_t(setting->text.size()), nullptr) !=
                0;
        if (usable)
        {
            gtk.g_object_set(object, followed.property, setting->text.c_str(), nullptr);
            followed.set = true;
        }
        else if (followed.set)
        {
            gtk.gtk_settings_reset_property(object, followed.property);
            followed.set = false;
        }
    }
    return true;
}

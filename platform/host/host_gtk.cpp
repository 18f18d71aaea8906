// GTK 3 bound by name. Only the few entry points the theme needs are declared here, with the
// types GTK gives them in its headers (opaque pointers, gboolean as int, GType as size_t), so the
// build needs no GTK headers and a start without the native look loads nothing. Cairo is taken
// from the library GTK loaded, since the cairo_t GTK draws on must be of its own Cairo.
#include "platform/host/host_gtk.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "platform/host/host_library.h"
#include "platform/host/host_x11.h"

namespace
{

using GType = size_t;
struct GdkRGBA
{
    double red, green, blue, alpha;
};
struct GtkBorder
{
    int16_t left, right, top, bottom;
};

// GTK's state flags, as its headers number them.
enum : uint32_t
{
    kGtkActive = 1u << 0,
    kGtkPrelight = 1u << 1,
    kGtkSelected = 1u << 2,
    kGtkInsensitive = 1u << 3,
    kGtkFocused = 1u << 5,
    kGtkChecked = 1u << 11,
};
// CAIRO_FORMAT_ARGB32, CAIRO_FILL_RULE_EVEN_ODD.
constexpr int kCairoArgb32 = 0;
constexpr int kCairoEvenOdd = 1;

#define RY_HOST_GTK_FUNCTIONS(X)                                                                   \
    X(void, gtk_disable_setlocale, (void))                                                         \
    X(int, gtk_init_check, (int *, char ***))                                                      \
    X(GType, gtk_widget_get_type, (void))                                                          \
    X(void *, gtk_widget_path_new, (void))                                                         \
    X(int, gtk_widget_path_append_type, (void *, GType))                                           \
    X(void, gtk_widget_path_iter_set_object_name, (void *, int, const char *))                     \
    X(void, gtk_widget_path_iter_add_class, (void *, int, const char *))                           \
    X(void, gtk_widget_path_unref, (void *))                                                       \
    X(void *, gtk_style_context_new, (void))                                                       \
    X(void, gtk_style_context_set_path, (void *, void *))                                          \
    X(void, gtk_style_context_set_parent, (void *, void *))                                        \
    X(void, gtk_style_context_set_state, (void *, uint32_t))                                       \
    X(void, gtk_style_context_add_class, (void *, const char *))                                   \
    X(void, gtk_style_context_remove_class, (void *, const char *))                                \
    X(void, gtk_style_context_get_border, (void *, uint32_t, GtkBorder *))                         \
    X(void, gtk_style_context_get_padding, (void *, uint32_t, GtkBorder *))                        \
    X(void, gtk_style_context_get_color, (void *, uint32_t, GdkRGBA *))                            \
    X(void, gtk_style_context_get, (void *, uint32_t, ...))                                        \
    X(void, gtk_render_background, (void *, void *, double, double, double, double))               \
    X(void, gtk_render_frame, (void *, void *, double, double, double, double))                    \
    X(void, gtk_render_check, (void *, void *, double, double, double, double))                    \
    X(void, gtk_render_option, (void *, void *, double, double, double, double))                   \
    X(void, gtk_render_slider, (void *, void *, double, double, double, double, int))              \
    X(void, gtk_render_arrow, (void *, void *, double, double, double, double))                    \
    X(void, g_object_unref, (void *))                                                              \
    X(void, gdk_rgba_free, (void *))                                                               \
    X(const char *, pango_font_description_get_family, (const void *))                             \
    X(int, pango_font_description_get_size, (const void *))                                        \
    X(void, pango_font_description_free, (void *))                                                 \
    X(void *, cairo_image_surface_create_for_data, (unsigned char *, int, int, int, int))          \
    X(void *, cairo_create, (void *))                                                              \
    X(void, cairo_destroy, (void *))                                                               \
    X(void, cairo_surface_destroy, (void *))                                                       \
    X(void, cairo_surface_flush, (void *))                                                         \
    X(void, cairo_rectangle, (void *, double, double, double, double))                             \
    X(void, cairo_set_fill_rule, (void *, int))                                                    \
    X(void, cairo_clip, (void *))                                                                  \
    X(void *, gtk_settings_get_default, (void))                                                    \
    X(void, g_object_set, (void *, const char *, ...))                                             \
    X(void, gtk_settings_reset_property, (void *, const char *))                                   \
    X(int, g_utf8_validate, (const char *, ptrdiff_t, const char **))

struct Gtk
{
#define RY_HOST_GTK_ENTRY(result, name, parameters) result(*name) parameters;
    RY_HOST_GTK_FUNCTIONS(RY_HOST_GTK_ENTRY)
#undef RY_HOST_GTK_ENTRY
};

Gtk s_gtk;
const char *s_soname = "libgtk-3.so.0";
bool s_tried = false;
bool s_started = false;

// An environment setting GTK reads as it starts.
struct ForGtkStart
{
    const char *name;
    const char *value;
};

bool Bind(void *library)
{
#define RY_HOST_GTK_LOOKUP(result, name, parameters)                                               \
    s_gtk.name = reinterpret_cast<result(*) parameters>(HostLibraryLookup(library, #name));        \
    if (s_gtk.name == nullptr) return false;
    RY_HOST_GTK_FUNCTIONS(RY_HOST_GTK_LOOKUP)
#undef RY_HOST_GTK_LOOKUP
    return true;
}

uint32_t GtkFlags(uint32_t state)
{
    uint32_t flags = 0;
    if ((state & kHostGtkStateActive) != 0) flags |= kGtkActive;
    if ((state & kHostGtkStatePrelight) != 0) flags |= kGtkPrelight;
    if ((state & kHostGtkStateSelected) != 0) flags |= kGtkSelected;
    if ((state & kHostGtkStateInsensitive) != 0) flags |= kGtkInsensitive;
    if ((state & kHostGtkStateFocused) != 0) flags |= kGtkFocused;
    if ((state & kHostGtkStateChecked) != 0) flags |= kGtkChecked;
    return flags;
}

// A desktop setting GTK is handed while it runs, and the GTK property it sets. GTK reads the
// desktop's settings itself only as it starts, and later only while its own event loop runs,
// which the engine does not run for it.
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

} // namespace

struct HostGtkStyle
{
    // Every node's context, the last one the style's; each holds its parent.
    std::vector<void *> contexts;
};

bool RyGtkStart(void)
{
    if (s_tried) return s_started;
    s_tried = true;
    void *library = HostLibraryOpen(s_soname);
    if (library == nullptr) return false;
    if (!Bind(library))
    {
        s_gtk = Gtk{};
        HostLibraryClose(library);
        return false;
    }
    // GTK would otherwise set the process locale from the environment, under the engine's feet.
    s_gtk.gtk_disable_setlocale();
    // Two settings hold for GTK's start alone, each only where the user set none, so that the
    // engine's children inherit the environment as it was. GDK would probe the display's GL as
    // it opens it, loading the GL library and its driver (about half of GTK's start), only to
    // pick visuals for GL drawing in windows of its own; GTK draws for the engine into image
    // surfaces, and the engine's windows are its own. And the accessibility bridge would open a
    // connection of its own to the display and to the accessibility bus (starting a session bus
    // where none runs) to offer assistive technologies GTK's widgets, of which the engine makes
    // none: its own controls are what a reader would need.
    const ForGtkStart settings[] = {{"GDK_GL", "disable"}, {"NO_AT_BRIDGE", "1"}};
    bool set[2] = {};
    for (size_t i = 0; i < 2; i++)
        set[i] = getenv(settings[i].name) == nullptr &&
                 setenv(settings[i].name, settings[i].value, 0) == 0;
    // The library stays loaded: GTK cannot be unloaded once it has started, and it is asked
    // again for every drawing.
    s_started = s_gtk.gtk_init_check(nullptr, nullptr) != 0;
    for (size_t i = 0; i < 2; i++)
        if (set[i]) (void)unsetenv(settings[i].name);
    // GDK sets its X error handlers for the process as it opens its display, and would drop the
    // errors of the engine's own connection and end the engine its own way when the server goes.
    HostX11ReclaimErrorHandlers();
    return s_started;
}

bool HostGtkCanStart(void)
{
    if (s_tried) return s_started;
    return HostLibraryIsOnSearchPath(s_soname) || RyGtkStart();
}

void HostGtkSetLibraryName(const char *soname)
{
    if (!s_tried) s_soname = soname != nullptr ? soname : "libgtk-3.so.0";
}

HostGtkStyle *HostGtkStyleCreate(const HostGtkNode *nodes, size_t count)
{
    if (!s_started || count == 0) return nullptr;
    auto *style = new (std::nothrow) HostGtkStyle;
    if (style == nullptr) return nullptr;
    void *path = s_gtk.gtk_widget_path_new();
    void *parent = nullptr;
    for (size_t i = 0; i < count; i++)
    {
        s_gtk.gtk_widget_path_append_type(path, s_gtk.gtk_widget_get_type());
        s_gtk.gtk_widget_path_iter_set_object_name(path, -1, nodes[i].name);
        if (nodes[i].classes != nullptr)
        {
            std::string classes = nodes[i].classes;
            for (char *word = strtok(classes.data(), " "); word != nullptr;
                 word = strtok(nullptr, " "))
                s_gtk.gtk_widget_path_iter_add_class(path, -1, word);
        }
        void *context = s_gtk.gtk_style_context_new();
        s_gtk.gtk_style_context_set_path(context, path);
        if (parent != nullptr) s_gtk.gtk_style_context_set_parent(context, parent);
        style->contexts.push_back(context);
        parent = context;
    }
    s_gtk.gtk_widget_path_unref(path);
    return style;
}

void HostGtkStyleDestroy(HostGtkStyle *style)
{
    if (style == nullptr) return;
    for (auto it = style->contexts.rbegin(); it != style->contexts.rend(); ++it)
        s_gtk.g_object_unref(*it);
    delete style;
}

bool HostGtkDraw(HostGtkStyle *style, const HostGtkPixels &target, const HostGtkDrawing &drawing)
{
    if (style == nullptr || !s_started) return false;
    void *surface = s_gtk.cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char *>(target.pixels), kCairoArgb32, target.width, target.height,
        target.stride);
    void *cr = s_gtk.cairo_create(surface);
    const HostGtkBox &clip = drawing.clip;
    s_gtk.cairo_rectangle(cr, clip.x, clip.y, clip.width, clip.height);
    s_gtk.cairo_clip(cr);
    if (drawing.leave_out != nullptr)
    {
        const HostGtkBox &box = drawing.box;
        const HostGtkBox &out = *drawing.leave_out;
        s_gtk.cairo_set_fill_rule(cr, kCairoEvenOdd);
        s_gtk.cairo_rectangle(cr, box.x, box.y, box.width, box.height);
        s_gtk.cairo_rectangle(cr, out.x, out.y, out.width, out.height);
        s_gtk.cairo_clip(cr);
    }
    void *context = style->contexts.back();
    void *parent =
        style->contexts.size() >= 2 ? style->contexts[style->contexts.size() - 2] : nullptr;
    if (parent != nullptr)
        s_gtk.gtk_style_context_set_state(parent, GtkFlags(drawing.parent_state));
    s_gtk.gtk_style_context_set_state(context, GtkFlags(drawing.state));
    if (drawing.extra_class != nullptr)
        s_gtk.gtk_style_context_add_class(context, drawing.extra_class);
    const HostGtkBox &b = drawing.box;
    uint32_t paint = drawing.paint;
    if ((paint & kHostGtkPaintBackground) != 0)
        s_gtk.gtk_render_background(context, cr, b.x, b.y, b.width, b.height);
    if ((paint & kHostGtkPaintFrame) != 0)
        s_gtk.gtk_render_frame(context, cr, b.x, b.y, b.width, b.height);
    if ((paint & kHostGtkPaintCheck) != 0)
        s_gtk.gtk_render_check(context, cr, b.x, b.y, b.width, b.height);
    if ((paint & kHostGtkPaintOption) != 0)
        s_gtk.gtk_render_option(context, cr, b.x, b.y, b.width, b.height);
    if ((paint & kHostGtkPaintSlider) != 0)
        s_gtk.gtk_render_slider(context, cr, b.x, b.y, b.width, b.height,
                                b.width >= b.height ? 0 : 1);
    // The arrow's angle, in radians from pointing up, and its size the smaller side.
    const struct
    {
        uint32_t bit;
        double angle;
    } arrows[] = {{kHostGtkPaintArrowUp, 0},
                  {kHostGtkPaintArrowRight, 3.14159265358979 / 2},
                  {kHostGtkPaintArrowDown, 3.14159265358979},
                  {kHostGtkPaintArrowLeft, 3.14159265358979 * 1.5}};
    for (const auto &arrow : arrows)
    {
        if ((paint & arrow.bit) == 0) continue;
        double size = (b.width < b.height ? b.width : b.height) / 2;
        s_gtk.gtk_render_arrow(context, cr, arrow.angle, b.x + (b.width - size) / 2,
                               b.y + (b.height - size) / 2, size);
    }
    if (drawing.extra_class != nullptr)
        s_gtk.gtk_style_context_remove_class(context, drawing.extra_class);
    s_gtk.cairo_destroy(cr);
    s_gtk.cairo_surface_flush(surface);
    s_gtk.cairo_surface_destroy(surface);
    return true;
}

HostGtkInsets HostGtkStyleInsets(HostGtkStyle *style, uint32_t state, bool with_padding)
{
    if (style == nullptr || !s_started) return {0, 0, 0, 0};
    void *context = style->contexts.back();
    GtkBorder border = {}, padding = {};
    s_gtk.gtk_style_context_get_border(context, GtkFlags(state), &border);
    if (with_padding) s_gtk.gtk_style_context_get_padding(context, GtkFlags(state), &padding);
    return {border.left + padding.left, border.top + padding.top, border.right + padding.right,
            border.bottom + padding.bottom};
}

void HostGtkStyleMinimumSize(HostGtkStyle *style, uint32_t state, int32_t &r_width,
                             int32_t &r_height)
{
    r_width = r_height = 0;
    if (style == nullptr || !s_started) return;
    int width = 0, height = 0;
    s_gtk.gtk_style_context_get(style->contexts.back(), GtkFlags(state), "min-width", &width,
                                "min-height", &height, nullptr);
    r_width = width;
    r_height = height;
}

bool HostGtkStyleColor(HostGtkStyle *style, uint32_t state, bool background, uint8_t r_rgb[3])
{
    if (style == nullptr || !s_started) return false;
    GdkRGBA colour = {};
    void *context = style->contexts.back();
    if (background)
    {
        GdkRGBA *boxed = nullptr;
        s_gtk.gtk_style_context_get(context, GtkFlags(state), "background-color", &boxed, nullptr);
        if (boxed == nullptr) return false;
        colour = *boxed;
        s_gtk.gdk_rgba_free(boxed);
    }
    else
        s_gtk.gtk_style_context_get_color(context, GtkFlags(state), &colour);
    if (colour.alpha <= 0) return false;
    const double components[3] = {colour.red, colour.green, colour.blue};
    for (int i = 0; i < 3; i++)
    {
        double c = components[i] < 0 ? 0 : components[i] > 1 ? 1 : components[i];
        r_rgb[i] = uint8_t(c * 255 + 0.5);
    }
    return true;
}

bool HostGtkStyleFont(HostGtkStyle *style, const char *&r_family, double &r_points)
{
    static char s_family[128];
    if (style == nullptr || !s_started) return false;
    void *font = nullptr;
    s_gtk.gtk_style_context_get(style->contexts.back(), 0, "font", &font, nullptr);
    if (font == nullptr) return false;
    const char *family = s_gtk.pango_font_description_get_family(font);
    snprintf(s_family, sizeof s_family, "%s", family != nullptr ? family : "");
    r_points = s_gtk.pango_font_description_get_size(font) / 1024.0;
    s_gtk.pango_font_description_free(font);
    r_family = s_family;
    return s_family[0] != 0;
}

// Setting a value makes it the application's, above what GTK itself read; a value the desktop
// takes away is reset, so that GTK goes back to its own source for it.
bool HostGtkFollowSettings(const HostXSettings &settings)
{
    if (!s_started) return false;
    void *object = s_gtk.gtk_settings_get_default();
    if (object == nullptr) return false;
    for (Followed &followed : s_followed)
    {
        const HostXSetting *setting = HostXSettingsFind(settings, followed.setting);
        // GTK takes text as a C string in UTF-8: one with a zero byte inside, or not UTF-8,
        // is no value for it.
        bool usable =
            setting != nullptr && setting->type == kHostXSettingString && !setting->text.empty() &&
            s_gtk.g_utf8_validate(setting->text.data(), ptrdiff_t(setting->text.size()), nullptr) !=
                0;
        if (usable)
        {
            s_gtk.g_object_set(object, followed.property, setting->text.c_str(), nullptr);
            followed.set = true;
        }
        else if (followed.set)
        {
            s_gtk.gtk_settings_reset_property(object, followed.property);
            followed.set = false;
        }
    }
    return true;
}

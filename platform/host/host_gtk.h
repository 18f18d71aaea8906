// GTK 3, for drawing widgets with the desktop's look. The library is bound by name when the
// native look first starts (RyGtkStart), never linked, so a process that draws everything itself
// maps none of it. GTK starts once per process and leaves the process locale as the engine set
// it. Style contexts are handed out as opaque styles, one per chain of CSS nodes, and draw into
// pixels the caller owns through the Cairo that GTK itself loaded.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/host/host_xsettings.h"

// Starts GTK once: disables its setlocale, then gtk_init_check on the current display. True
// when GTK is running; a failed start is remembered and answered again.
bool RyGtkStart(void);

// Whether RyGtkStart can be expected to start GTK, without starting it where that can be known:
// true once GTK runs, false once a start failed, true while the library is on the library
// search path, and otherwise the answer of a start.
bool HostGtkCanStart(void);

// For tests: the library file RyGtkStart opens (null: libgtk-3.so.0). Only before the first start.
void HostGtkSetLibraryName(const char *soname);

// One CSS node of a style's chain: its name ("button") and its classes, blank-separated
// ("vertical horizontal"), or null for none.
struct HostGtkNode
{
    const char *name;
    const char *classes;
};

struct HostGtkStyle;

// The style of the last node of the chain, each node the child of the one before; null when GTK
// has not started or the chain is empty.
HostGtkStyle *HostGtkStyleCreate(const HostGtkNode *nodes, size_t count);
void HostGtkStyleDestroy(HostGtkStyle *style);

// The state a piece is drawn in.
enum HostGtkState : uint32_t
{
    kHostGtkStateNormal = 0,
    kHostGtkStateActive = 1u << 0,
    kHostGtkStatePrelight = 1u << 1,
    kHostGtkStateSelected = 1u << 2,
    kHostGtkStateInsensitive = 1u << 3,
    kHostGtkStateFocused = 1u << 4,
    kHostGtkStateChecked = 1u << 5,
};

// What gtk_render_* draws of a piece.
enum HostGtkPaint : uint32_t
{
    kHostGtkPaintBackground = 1u << 0,
    kHostGtkPaintFrame = 1u << 1,
    kHostGtkPaintCheck = 1u << 2,
    kHostGtkPaintOption = 1u << 3,
    kHostGtkPaintSlider = 1u << 4,
    kHostGtkPaintArrowUp = 1u << 5,
    kHostGtkPaintArrowDown = 1u << 6,
    kHostGtkPaintArrowLeft = 1u << 7,
    kHostGtkPaintArrowRight = 1u << 8,
};

// A rectangle in the pixels' coordinates.
struct HostGtkBox
{
    double x, y, width, height;
};

// Premultiplied ARGB pixels, native-endian, that a style draws into.
struct HostGtkPixels
{
    uint32_t *pixels;
    int32_t width;
    int32_t height;
    int32_t stride;
};

// One drawing of a piece: what, in which state, with an extra class for the time of the drawing
// ("default", or null), clipped to clip and, when leave_out is set, not inside it. A piece drawn
// in its parent's state (a menu item's check mark under the mouse) names that state as well.
struct HostGtkDrawing
{
    uint32_t paint;
    uint32_t state;
    const char *extra_class;
    HostGtkBox box;
    HostGtkBox clip;
    const HostGtkBox *leave_out;
    uint32_t parent_state;
};

// Draws the piece into the pixels; false when GTK or its Cairo is not there.
bool HostGtkDraw(HostGtkStyle *style, const HostGtkPixels &target, const HostGtkDrawing &drawing);

// The style's border plus padding in the state, each side in pixels.
struct HostGtkInsets
{
    int32_t left, top, right, bottom;
};
HostGtkInsets HostGtkStyleInsets(HostGtkStyle *style, uint32_t state, bool with_padding);

// The style's minimum width and height (the CSS min-width and min-height), 0 where unset.
void HostGtkStyleMinimumSize(HostGtkStyle *style, uint32_t state, int32_t &r_width,
                             int32_t &r_height);

// The style's foreground or background colour in the state, each component 0 to 255; false when
// it has none (a transparent background).
bool HostGtkStyleColor(HostGtkStyle *style, uint32_t state, bool background, uint8_t r_rgb[3]);

// The style's font: family (in a static buffer until the next call) and size in points.
bool HostGtkStyleFont(HostGtkStyle *style, const char *&r_family, double &r_points);

// Sets the theme's name, the icon theme's and the font GTK draws with from the desktop's
// settings, so that the styles made after a change follow it; a setting that is missing, not
// text or not UTF-8 hands that value back to GTK's own source. False, doing nothing, while GTK
// does not run.
bool HostGtkFollowSettings(const HostXSettings &settings);
